#include "app/programstart.h"

#include "app/tformmain.h"
#include "platform/localservice.h"
#include "platform/settings.h"
#include "session/settings.h"
#include "texts/texttable.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLockFile>
#include <QThread>

namespace app {

StartOutcome StartsHere(QLockFile &lock, const QString &file, int serveWaitMs)
{
    using platform::HandOverResult;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (!file.isEmpty() &&
            platform::HandOver(TFormMain::DdeServiceName, file) == HandOverResult::Confirmed)
            return StartOutcome::HandedOver;
        if (lock.tryLock(0))
            return StartOutcome::Here;
        // a lock that cannot be made at all was waited for without end: the start goes on,
        // and the database step says what is wrong with its folder
        if (lock.error() != QLockFile::LockFailedError)
            return StartOutcome::Here;
        if (file.isEmpty() &&
            platform::HandOver(TFormMain::DdeServiceName, QString()) == HandOverResult::Confirmed)
            return StartOutcome::HandedOver;
        if (waited.hasExpired(serveWaitMs))
            return StartOutcome::HeldElsewhere;
        QThread::msleep(100);
    }
}

QString HeldElsewhereText(const QString &databasePath)
{
    constexpr int InUseSlot = 298; // "... is in use by another program: close it and start again"
    const int lang = TFormMain::TestLanguageOverride.value_or(
        session::ReadLanguage(platform::RegistryKey(platform::SettingsKey)).value_or(2));
    for (const auto &[slot, text] : texts::MessageTexts(texts::EmbeddedTable("messages"), lang))
        if (slot == InUseSlot)
            return text.arg(QDir::toNativeSeparators(databasePath));
    return {};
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
