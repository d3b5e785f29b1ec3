#include "app/programstart.h"

#include "app/tformmain.h"
#include "platform/localservice.h"

#include <QCoreApplication>
#include <QLockFile>
#include <QThread>

namespace app {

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

QString CommandLine(const QString &file)
{
    QString line = QLatin1Char('"') + QCoreApplication::applicationFilePath() + QLatin1Char('"');
    if (!file.isEmpty())
        line += QStringLiteral(" \"") + file + QLatin1Char('"');
    return line;
}

void TakeTestLanguage()
{
    bool hasTestLanguage = false;
    const int testLanguage = qEnvironmentVariableIntValue("RUREZO_TEST_LANG", &hasTestLanguage);
    if (hasTestLanguage)
        TFormMain::TestLanguageOverride = testLanguage;
}

} // namespace app
