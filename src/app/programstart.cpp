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

DatabaseLock::DatabaseLock(const QString &lockPath) : path(lockPath), file(lockPath)
{
    file.setStaleLockTime(0); // a lock is stale only when its program has ended
}

StartOutcome StartsHere(DatabaseLock &lock, const QString &file, int serveWaitMs)
{
    using platform::HandOverResult;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (!file.isEmpty() &&
            platform::HandOver(TFormMain::DdeServiceName, file) == HandOverResult::Confirmed)
            return StartOutcome::HandedOver;
        if (lock.file.tryLock(0))
            return StartOutcome::Here;
        // a lock that cannot be made at all was waited for without end: the start goes on,
        // and the database step says what is wrong with its folder
        if (lock.file.error() != QLockFile::LockFailedError)
            return StartOutcome::Here;
        // a program that ended left its file, and QLockFile could write none in its place: after
        // a crash on a full disk the orders were told held by another program
        lock.takenOver = platform::StaleLock::TakeOver(lock.path);
        if (lock.takenOver)
            return StartOutcome::Here;
        if (file.isEmpty() &&
            platform::HandOver(TFormMain::DdeServiceName, QString()) == HandOverResult::Confirmed)
            return StartOutcome::HandedOver;
        if (waited.hasExpired(serveWaitMs))
            return StartOutcome::HeldElsewhere;
        QThread::msleep(100);
    }
}

namespace {

// A message of the table in the language of the settings, before any window reads them.
QString StartMessage(int slot)
{
    const int lang = TFormMain::TestLanguageOverride.value_or(
        session::ReadLanguage(platform::RegistryKey(platform::SettingsKey)).value_or(2));
    for (const auto &[number, text] : texts::MessageTexts(texts::EmbeddedTable("messages"), lang))
        if (number == slot)
            return text;
    return {};
}

} // namespace

QString HeldElsewhereText(const QString &databasePath)
{
    constexpr int InUseSlot = 298; // "... is in use by another program: close it and start again"
    return StartMessage(InUseSlot).arg(QDir::toNativeSeparators(databasePath));
}

QString FullDiskText(const QString &databasePath, qint64 bytesFree, const QString &diskRoot)
{
    if (bytesFree >= RoomForAChange)
        return {};
    constexpr int DiskFullSlot = 390; // "... is full (%2 KB free) ... mounted at %3 ..."
    return StartMessage(DiskFullSlot)
        .arg(QDir::toNativeSeparators(databasePath), QString::number(bytesFree / 1024),
             QDir::toNativeSeparators(diskRoot));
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
