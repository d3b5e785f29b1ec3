#include "platform/heldlock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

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

// Back-dates the file, as if made before the last boot.
bool MadeLongAgo(const QString &path)
{
    const timespec longAgo[2] = {{1, 0}, {1, 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), longAgo, 0) == 0;
}

TEST(HeldLock, TheFileOfAnEndedProgramIsTakenOverAndNamesThisOne)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("kvdb.sqlite.lock"));
    WriteLock(path, EndedPid(), QSysInfo::machineUniqueId());
    {
        const std::unique_ptr<platform::HeldLock> taken = platform::HeldLock::TakeOver(path);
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
        EXPECT_FALSE(platform::HeldLock::TakeOver(path));
    }
    EXPECT_FALSE(QFile::exists(path)); // removed with its holder
}

// A lock that is no ended program's of this machine stays as it is.
TEST(HeldLock, ALockOfARunningProgramOrAnotherMachineIsLeftAlone)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("kvdb.sqlite.lock"));
    QLockFile running(path);
    ASSERT_TRUE(running.tryLock(0));
    EXPECT_FALSE(platform::HeldLock::TakeOver(path));
    running.unlock();

    WriteLock(path, EndedPid(), "another machine");
    EXPECT_FALSE(platform::HeldLock::TakeOver(path));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_FALSE(platform::HeldLock::TakeOver(folder.filePath(QStringLiteral("none.lock"))));
}

// Where QLockFile can write no lines, the file alone is the lock: held against QLockFile and
// other starts while its program runs, removed when it ends, and taken over when left behind by
// a crash, though not while it may be a start's that has only just made it.
TEST(HeldLock, AFileAloneHoldsOffOtherStartsAndIsTakenOverOnceLeftBehind)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("kvdb.sqlite.lock"));
    platform::HeldLock::MakeFault fault = platform::HeldLock::MakeFault::NotMade;
    {
        const std::unique_ptr<platform::HeldLock> made = platform::HeldLock::Make(path, &fault);
        ASSERT_TRUE(made);
        EXPECT_EQ(fault, platform::HeldLock::MakeFault::None);
        EXPECT_TRUE(made->NamesThisProgram());
        QFile::resize(path, 0); // as on a full disk, where no line went in
        ASSERT_TRUE(MadeLongAgo(path));
        QLockFile next(path);
        next.setStaleLockTime(0);
        EXPECT_FALSE(next.tryLock(0));
        EXPECT_FALSE(platform::HeldLock::TakeOver(path)); // held, however old
        EXPECT_FALSE(platform::HeldLock::Make(path, &fault));
        EXPECT_EQ(fault, platform::HeldLock::MakeFault::Exists);
    }
    EXPECT_FALSE(QFile::exists(path));

    QFile left(path); // a crash left the file alone, unheld
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.close();
    EXPECT_FALSE(platform::HeldLock::TakeOver(path)) << "a start may be about to hold it";
    ASSERT_TRUE(MadeLongAgo(path));
    const std::unique_ptr<platform::HeldLock> taken = platform::HeldLock::TakeOver(path);
    ASSERT_TRUE(taken);
    EXPECT_TRUE(taken->NamesThisProgram());

    EXPECT_FALSE(platform::HeldLock::Make(folder.filePath(QStringLiteral("none/x.lock")), &fault));
    EXPECT_EQ(fault, platform::HeldLock::MakeFault::NoFolder);
}

} // namespace
