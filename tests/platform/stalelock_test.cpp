#include "platform/stalelock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The pid of a program that has ended: no process holds it any more.
qint64 EndedPid()
{
    QProcess ended;
    ended.start(QStringLiteral("true"), QStringList());
    EXPECT_TRUE(ended.waitForStarted(10000));
    const qint64 pid = ended.processId();
    EXPECT_TRUE(ended.waitForFinished(10000));
    return pid;
}

// A lock file as QLockFile writes it: pid, program name, host name, machine id, boot id.
void WriteLock(const QString &path, qint64 pid, const QByteArray &machine)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::number(pid) + "\nRurEzovizAzoroZezudaDil\n" +
               QSysInfo::machineHostName().toUtf8() + '\n' + machine + '\n' +
               QSysInfo::bootUniqueId() + '\n');
}

TEST(StaleLock, TheFileOfAnEndedProgramIsTakenOverAndNamesThisOne)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("kvdb.sqlite.lock"));
    WriteLock(path, EndedPid(), QSysInfo::machineUniqueId());
    {
        const std::unique_ptr<platform::StaleLock> taken = platform::StaleLock::TakeOver(path);
        ASSERT_TRUE(taken);
        EXPECT_TRUE(taken->NamesThisProgram());
        // to QLockFile the file is now a running program's: not stale, not removed
        QLockFile next(path);
        next.setStaleLockTime(0);
        EXPECT_FALSE(next.tryLock(0));
        EXPECT_EQ(next.error(), QLockFile::LockFailedError);
        qint64 pid = 0;
        ASSERT_TRUE(next.getLockInfo(&pid, nullptr, nullptr));
        EXPECT_EQ(pid, QCoreApplication::applicationPid());
        // nor does a second start take it over
        EXPECT_FALSE(platform::StaleLock::TakeOver(path));
    }
    EXPECT_FALSE(QFile::exists(path)); // removed with its holder
}

// A lock that is no ended program's of this machine stays as it is.
TEST(StaleLock, ALockOfARunningProgramOrAnotherMachineIsLeftAlone)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("kvdb.sqlite.lock"));
    QLockFile running(path);
    ASSERT_TRUE(running.tryLock(0));
    EXPECT_FALSE(platform::StaleLock::TakeOver(path));
    running.unlock();

    WriteLock(path, EndedPid(), "another machine");
    EXPECT_FALSE(platform::StaleLock::TakeOver(path));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_FALSE(platform::StaleLock::TakeOver(folder.filePath(QStringLiteral("none.lock"))));
}

} // namespace
