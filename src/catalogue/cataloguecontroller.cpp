#include "catalogue/cataloguecontroller.h"

#include "app/ordersession.h"
#include "catalogue/cataloguecommands.h"
#include "catalogue/tformadmin.h"
#include "catalogue/tformclient.h"
#include "catalogue/tformfaktura.h"
#include "catalogue/tformqstatus.h"

#include "platform/tforminfo.h"

#include <functional>

namespace {

// Reopens the lists when it goes, also when the work before it throws: a half-done import
// rolled back, and the lists show what the database holds.
class ReopenLists {
public:
    explicit ReopenLists(std::function<void()> reopen) : m_reopen(std::move(reopen)) {}
    ~ReopenLists()
    {
        try {
            m_reopen();
        } catch (const std::exception &error) {
            qWarning("Reopening the texture lists: %s", error.what());
        }
    }
    ReopenLists(const ReopenLists &) = delete;
    ReopenLists &operator=(const ReopenLists &) = delete;

private:
    std::function<void()> m_reopen;
};

} // namespace

CatalogueController::CatalogueController(app::OrderSession &session, QWidget &window)
    : m_session(session), m_window(window)
{
}

CatalogueController::~CatalogueController() = default;

void CatalogueController::ReopenTextureLists()
{
    for (platform::DataSet *list :
         {m_session.Faktura, m_session.QueryFaktura, m_session.QueryArt}) {
        list->Close();
        list->Open();
    }
}

void CatalogueController::N23Click()
{
    const ReopenLists reopen([this] { ReopenTextureLists(); });
    catalogue::ImportCatalogue(m_session.ADOConnection, {m_session.LangIndex, m_session.MsgText},
                               m_session.Dialogs(), m_session.Settings().SharedFilesDir,
                               *m_session.FormInfo);
}

void CatalogueController::BitBtn11Click()
{
    const ReopenLists reopen([this] { ReopenTextureLists(); });
    catalogue::ImportNamedCatalogue(m_session.ADOConnection,
                                    {m_session.LangIndex, m_session.MsgText},
                                    m_session.Dialogs(), m_session.Settings().SharedFilesDir,
                                    *m_session.FormInfo);
}

void CatalogueController::N19Click()
{
    catalogue::ExportCatalogue(m_session.ADOConnection, {m_session.LangIndex, m_session.MsgText},
                               m_session.Dialogs(), m_session.Settings().OrderFilesDir);
}

void CatalogueController::ToolButton57Click()
{
    catalogue::ExportNamedCatalogue(m_session.ADOConnection,
                                    {m_session.LangIndex, m_session.MsgText},
                                    m_session.Dialogs(), m_session.Settings().OrderFilesDir);
}

void CatalogueController::MenuFaktClick()
{
    auto *editor = new catalogue::TFormFaktura(
        m_session.ADOConnection, {m_session.LangIndex, m_session.MsgText}, m_session.Dialogs(),
        &m_window);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->TextureExportDir = m_session.Settings().TextureExportDir;
    platform::ConnectGuarded(m_session.Dialogs(), editor,
                             &catalogue::TFormFaktura::CatalogueChanged, this,
                             [this] { ReopenTextureLists(); });
    platform::ConnectGuarded(m_session.Dialogs(), editor, &catalogue::TFormFaktura::Closed, this,
                             [this] {
                                 emit TextureEditorShown(false);
                                 ReopenTextureLists();
                             });
    emit TextureEditorShown(true);
    m_textureEditor = editor;
    editor->show();
}

void CatalogueController::N9Click()
{
    catalogue::TFormQStatus usage(m_session.ADOConnection,
                                  {m_session.LangIndex, m_session.MsgText}, m_session.Dialogs(),
                                  &m_window);
    if (usage.Run())
        ReopenTextureLists();
}

void CatalogueController::N14Click()
{
    {
        catalogue::TFormClient clients(m_session.ADOConnection,
                                       {m_session.LangIndex, m_session.MsgText},
                                       m_session.Dialogs(), &m_window);
        clients.ClientExportDir = m_session.Settings().ClientExportDir;
        emit ClientsWindowShown(true);
        clients.exec();
    }
    if (m_session.Zakaz->Active()) {
        emit ClientsWindowShown(false);
        // both client lists the order header offers, as a new order's client reopens them
        for (platform::DataSet *list :
             {m_session.QueryClient, m_session.QueryC, m_session.Client}) {
            list->Close();
            list->Open();
        }
        if (m_session.HasOrderRow())
            m_session.Client->Locate(QStringLiteral("id_client"),
                                     m_session.TableZakaz->Field(QStringLiteral("Id_client")));
    }
    if (m_links.loadOrder)
        m_links.loadOrder();
}

void CatalogueController::N22Click()
{
    if (!m_users)
        m_users = std::make_unique<catalogue::TFormAdmin>(
            m_session.ADOConnection, m_session.Dialogs(), m_session.Settings(),
            *m_session.FormInfo, nullptr);
    m_users->OpenList();
    m_users->exec();
    m_users->QueryUsers->Close();
}
