// The program entry: the application, the main window and the message loop.
#include "app/programfolders.h"
#include "app/tformmain.h"
#include "platform/localservice.h"
#include "platform/qtdialogs.h"

#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QMessageBox>
#include <QThread>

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
QString FileArgument(const QStringList &arguments)
{
    return arguments.size() > 1 ? QDir(arguments[1]).absolutePath() : QString();
}

// The command line as the shell writes it: the quoted program path, then a quoted file path.
QString CommandLine(const QString &file)
{
    QString line = QLatin1Char('"') + QCoreApplication::applicationFilePath() + QLatin1Char('"');
    if (!file.isEmpty())
        line += QStringLiteral(" \"") + file + QLatin1Char('"');
    return line;
}

// Whether this start runs the program: one program per database. A start with an order file
// hands it to the running program; a start without one brings that program to the front. Both
// wait as long as the lock's holder lives, also while it starts and does not serve yet.
bool StartsHere(QLockFile &lock, const QString &file)
{
    using platform::HandOverResult;
    for (;;) {
        if (!file.isEmpty() &&
            platform::HandOver(TFormMain::DdeServiceName, file) == HandOverResult::Confirmed)
            return false;
        if (lock.tryLock(0))
            return true;
        // a lock that cannot be made at all was waited for without end: the start goes on,
        // and the database step says what is wrong with its folder
        if (lock.error() != QLockFile::LockFailedError)
            return true;
        if (file.isEmpty() &&
            platform::HandOver(TFormMain::DdeServiceName, QString()) == HandOverResult::Confirmed)
            return false;
        QThread::msleep(100);
    }
}

} // namespace

int main(int argc, char **argv)
{
    Application application(argc, argv);
    application.setApplicationName(app::ProgramName);
    // RUREZO_TEST_LANG=<n> starts in interface language n instead of 2: tests and screenshots.
    bool hasTestLanguage = false;
    const int testLanguage = qEnvironmentVariableIntValue("RUREZO_TEST_LANG", &hasTestLanguage);
    if (hasTestLanguage)
        TFormMain::TestLanguageOverride = testLanguage;
    const QString file = FileArgument(QCoreApplication::arguments());
    // beside the database, wherever it lives; held as long as the program runs, and taken over
    // from a program that has ended
    const QString databaseDir = app::DatabaseFolder(QCoreApplication::applicationDirPath());
    QDir().mkpath(databaseDir); // a first start: the data folder is made for the lock
    QLockFile lock(databaseDir + app::DatabaseFileName + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    if (!StartsHere(lock, file))
        return 0;
    platform::QtDialogs dialogs;
    // what escapes the windows' own handling is shown, and the program ends normally
    try {
        TFormMain form(dialogs, CommandLine(file));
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
