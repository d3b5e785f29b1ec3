// The program entry: the application, the main window and the message loop.
#include "app/programstart.h"
#include "app/tformmain.h"
#include "platform/filenames.h"
#include "platform/qtdialogs.h"
#include "session/programfolders.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QStorageInfo>

#include <exception>

namespace {

// The last net: an exception that escapes a handler is shown, never a crash.
class Application : public QApplication {
public:
    using QApplication::QApplication;
    // Once set, escaped errors are told as the handlers tell them: a database file that another
    // program holds or that is damaged is named in the interface language.
    platform::Dialogs *dialogs = nullptr;
    bool notify(QObject *receiver, QEvent *event) override
    {
        if (dialogs) {
            bool handled = false;
            platform::Guarded(*dialogs,
                              [&] { handled = QApplication::notify(receiver, event); });
            return handled;
        }
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception &error) {
            QMessageBox::critical(nullptr, applicationName(), QString::fromUtf8(error.what()));
        } catch (...) {
            QMessageBox::critical(nullptr, applicationName(), QString());
        }
        return false;
    }
};

// The order file the desktop started the program with, as an absolute path; empty without one.
// Read from its own bytes: Qt's arguments turn a name that is no UTF-8 into another one.
QString FileArgument(int argc, char **argv)
{
    return argc > 1 ? QDir(platform::DecodeFileName(argv[1])).absolutePath() : QString();
}

} // namespace

int main(int argc, char **argv)
{
    Application application(argc, argv);
    application.setApplicationName(session::ProgramName);
    app::TakeTestLanguage();
    const QString file = FileArgument(argc, argv);
    // beside the database, wherever it lives; held as long as the program runs, and taken over
    // from a program that has ended
    const QString databaseDir = session::DatabaseFolder(QCoreApplication::applicationDirPath());
    QDir().mkpath(databaseDir); // a first start: the data folder is made for the lock
    const QString database = databaseDir + session::DatabaseFileName;
    app::DatabaseLock lock(database + QStringLiteral(".lock"));
    platform::QtDialogs dialogs;
    switch (app::StartsHere(lock, file)) {
    case app::StartOutcome::Here:
        break;
    case app::StartOutcome::HandedOver:
        return 0;
    case app::StartOutcome::HeldElsewhere:
        dialogs.Message(app::HeldElsewhereText(database));
        return 0;
    case app::StartOutcome::Unsure: {
        const QStorageInfo disk(databaseDir);
        dialogs.Message(app::NoLockText(database, disk.bytesAvailable(), disk.rootPath()));
        return 0;
    }
    }
    // the orders still open on a full disk; the user learns why nothing will save, and where
    const QStorageInfo disk(databaseDir);
    const QString full = app::FullDiskText(database, disk.bytesAvailable(), disk.rootPath());
    if (disk.isValid() && !full.isEmpty())
        dialogs.Message(full);
    // what escapes the windows' own handling is shown, and the program ends normally
    try {
        TFormMain form(dialogs, app::CommandLine(file));
        dialogs.SetParent(&form);
        application.dialogs = &dialogs;
        form.showMaximized();
        // the file reaches the program it started as it reaches a running one
        if (!file.isEmpty())
            QMetaObject::invokeMethod(
                &form,
                [&form, &dialogs, file] {
                    platform::Guarded(dialogs, [&form, &file] { form.DdeExecute(file); });
                },
                Qt::QueuedConnection);
        application.exec();
        application.dialogs = nullptr;
    } catch (const std::exception &error) {
        QMessageBox::critical(nullptr, application.applicationName(),
                              QString::fromUtf8(error.what()));
    } catch (...) {
        QMessageBox::critical(nullptr, application.applicationName(), QString());
    }
    return 0;
}
