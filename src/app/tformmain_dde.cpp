// Order files from the desktop: the service another start hands them to, and the file
// association that makes the desktop start this program with them.
#include "app/tformmain.h"

#include "orderfiles/orderfilescontroller.h"
#include "platform/fileassociation.h"
#include "platform/localservice.h"
#include "session/orderfiletype.h"
#include "session/programfolders.h"

#include <QDir>

const QString TFormMain::DdeServiceName = QStringLiteral("VOZUvirev");

bool TFormMain::StartDdeServer()
{
    if (!m_ddeService) {
        m_ddeService = new platform::LocalService(this);
        connect(m_ddeService, &platform::LocalService::Received, this,
                [this](const QString &path) {
                    platform::Guarded(m_session.Dialogs(), [this, &path] { DdeExecute(path); });
                });
    }
    // without the service the program runs on; order files then cannot reach it
    return m_ddeService->Start(DdeServiceName);
}

bool TFormMain::StopDdeServer()
{
    if (m_ddeService)
        m_ddeService->Stop();
    return true;
}

void TFormMain::DdeExecute(const QString &path)
{
    if (path.isEmpty()) { // another start without a file: this program is the one
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        raise();
        activateWindow();
        return;
    }
    qDebug("Order file handed over: %s", qUtf8Printable(path));
    m_orderFiles->ImportOrderFile(path);
}

void TFormMain::WriteFileAssociation()
{
    // a folder that cannot be written is skipped, as a registry key that does not open
    platform::WriteFileAssociation(
        session::OrderFileAssociation(QDir(m_session.Settings().AppDir).filePath(session::ProgramName)));
}
