// The program entry: the application, the main window and the message loop.
#include "app/tformmain.h"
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

// The command line as the shell writes it: the quoted program path, then a quoted file path.
QString CommandLine(const QStringList &arguments)
{
    QString line = QLatin1Char('"') + QCoreApplication::applicationFilePath() + QLatin1Char('"');
    if (arguments.size() > 1)
        line += QStringLiteral(" \"") + QDir(arguments[1]).absolutePath() + QLatin1Char('"');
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
    platform::QtDialogs dialogs;
    // what escapes the windows' own handling is shown, and the program ends normally
    try {
        TFormMain form(dialogs, CommandLine(QCoreApplication::arguments()));
        dialogs.SetParent(&form);
        form.showMaximized();
        application.exec();
    } catch (const std::exception &error) {
        QMessageBox::critical(nullptr, application.applicationName(),
                              QString::fromUtf8(error.what()));
    } catch (...) {
        QMessageBox::critical(nullptr, application.applicationName(), QString());
    }
    return 0;
}
