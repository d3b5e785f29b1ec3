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
        // a folder this user cannot write to: no program of this user writes the orders there,
        // so the start goes on, and the database step says the file is read-only
        if (lock.file.error() == QLockFile::PermissionError)
            return StartOutcome::Here;
        const auto toFront = [&file] {
            return file.isEmpty() && platform::HandOver(TFormMain::DdeServiceName, QString()) ==
                                         HandOverResult::Confirmed;
        };
        if (lock.file.error() != QLockFile::LockFailedError) {
            // QLockFile could write no lines (a full disk): the file alone holds the orders
            platform::HeldLock::MakeFault fault = platform::HeldLock::MakeFault::None;
            lock.held = platform::HeldLock::Make(lock.path, &fault);
            if (lock.held)
                return StartOutcome::Here;
            if (fault == platform::HeldLock::MakeFault::Exists)
                continue; // another start made it meanwhile: held or taken over as any other
            if (fault == platform::HeldLock::MakeFault::NoFolder)
                return StartOutcome::Here; // the database step says what its folder lacks
            // not even an empty file: only a program serving here can tell it runs on these
            // orders, and one of another runtime folder may
            return toFront() ? StartOutcome::HandedOver : StartOutcome::Unsure;
        }
        // a program that ended left its file, and QLockFile could write none in its place: after
        // a crash on a full disk the orders were told held by another program
        lock.held = platform::HeldLock::TakeOver(lock.path);
        if (lock.held)
            return StartOutcome::Here;
        if (toFront())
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

QString NoLockText(const QString &databasePath, qint64 bytesFree, const QString &diskRoot)
{
    constexpr int NoLockSlot = 391; // "... is full (%2 KB free) ... not opened ... %3 ..."
    return StartMessage(NoLockSlot)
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
