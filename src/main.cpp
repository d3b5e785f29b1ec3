// The program entry: the application, the main window and the message loop.
#include "app/tformmain.h"
#include "platform/localservice.h"
#include "platform/qtdialogs.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

#include <exception>

namespace {

// The last net: an exception that escapes a handler is shown, never a crash.
class Application : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override
    {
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

} // namespace

int main(int argc, char **argv)
{
    Application application(argc, argv);
    application.setApplicationName(QStringLiteral("RurEzovizAzoroZezudaDil"));
    // RUREZO_TEST_LANG=<n> starts in interface language n instead of 2: tests and screenshots.
    bool hasTestLanguage = false;
    const int testLanguage = qEnvironmentVariableIntValue("RUREZO_TEST_LANG", &hasTestLanguage);
    if (hasTestLanguage)
        TFormMain::TestLanguageOverride = testLanguage;
    // A start with an order file while the program runs hands the file over and ends.
    const QString file = FileArgument(QCoreApplication::arguments());
    if (!file.isEmpty() && platform::SendToService(TFormMain::DdeServiceName, file))
        return 0;
    platform::QtDialogs dialogs;
    // what escapes the windows' own handling is shown, and the program ends normally
    try {
        TFormMain form(dialogs, CommandLine(file));
        dialogs.SetParent(&form);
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
    } catch (const std::exception &error) {
        QMessageBox::critical(nullptr, application.applicationName(),
                              QString::fromUtf8(error.what()));
    } catch (...) {
        QMessageBox::critical(nullptr, application.applicationName(), QString());
    }
    return 0;
}
