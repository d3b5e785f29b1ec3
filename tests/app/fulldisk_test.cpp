// Starts on a disk that is really full: a small file system of its own, mounted for the test
// (root only), filled, and the lock of the orders made on it.
#include "app/programstart.h"
#include "app/tformmain.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace {

// A tmpfs of its own, unmounted with the object; Full() leaves it no room for another byte, or
// with inodes, for another file.
class SmallDisk {
public:
    explicit SmallDisk(const char *options)
    {
        if (::mount("tmpfs", QFile::encodeName(m_folder.path()).constData(), "tmpfs", 0,
                    options) == 0)
            m_mounted = true;
        else
            m_refusal = std::strerror(errno);
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool Mounted() const { return m_mounted; }
    std::string Refusal() const { return m_refusal; }
    QString Path() const { return m_folder.path() + QLatin1Char('/'); }

    // Bytes until the disk takes no more; then, with inodes, empty files until no name fits.
    void Fill(bool inodesToo)
    {
        const int filler = ::open(QFile::encodeName(Path() + "filler").constData(),
                                  O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(filler, 0);
        const std::vector<char> block(65536, 'x');
        while (::write(filler, block.data(), block.size()) > 0) {
        }
        while (::write(filler, block.data(), 1) > 0) {
        }
        EXPECT_EQ(errno, ENOSPC);
        ::close(filler);
        for (int i = 0; inodesToo; ++i) {
            const int file = ::open(QFile::encodeName(Path() + QString::number(i)).constData(),
                                    O_WRONLY | O_CREAT | O_EXCL, 0600);
            if (file < 0) {
                EXPECT_EQ(errno, ENOSPC);
                break;
            }
            ::close(file);
        }
    }

private:
    QTemporaryDir m_folder;
    bool m_mounted = false;
    std::string m_refusal;
};

// This process's starts look for a running program where none serves.
class NoServiceHere {
public:
    NoServiceHere() : m_saved(qgetenv("XDG_RUNTIME_DIR"))
    {
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
    }
    ~NoServiceHere() { qputenv("XDG_RUNTIME_DIR", m_saved); }
    NoServiceHere(const NoServiceHere &) = delete;
    NoServiceHere &operator=(const NoServiceHere &) = delete;

private:
    QTemporaryDir m_runtime;
    QByteArray m_saved;
};

constexpr int ShortWaitMs = 300; // for a program that serves where the start cannot see it

// After a crash on a full disk with no lock left, the first start made no lock and a second
// start, of another runtime folder, ran beside it: both wrote into the same orders. The first
// now holds a file alone; the second says the orders are in use, and so does every start until
// the first ends. A file alone left by a crash is taken over.
TEST(FullDisk, TwoStartsWithNoLockLeftTheSecondRefused)
{
    SmallDisk disk("size=2m");
    if (!disk.Mounted())
        GTEST_SKIP() << "no file system can be mounted here (" << disk.Refusal()
                     << "): the full-disk starts need root";
    disk.Fill(false);
    const NoServiceHere runtime;
    const QString lockPath = disk.Path() + "kvdb.sqlite.lock";

    auto first = std::make_unique<app::DatabaseLock>(lockPath);
    ASSERT_EQ(app::StartsHere(*first, QString(), ShortWaitMs), app::StartOutcome::Here);
    EXPECT_FALSE(first->file.isLocked()); // QLockFile could write no lines
    ASSERT_TRUE(first->held);
    EXPECT_FALSE(first->held->NamesThisProgram());
    EXPECT_TRUE(QFile::exists(lockPath));
    for (const QString &file : {QString(), disk.Path() + "1.nts"}) {
        app::DatabaseLock second(lockPath);
        EXPECT_EQ(app::StartsHere(second, file, ShortWaitMs), app::StartOutcome::HeldElsewhere)
            << file.toStdString();
        EXPECT_FALSE(second.held);
    }
    first.reset(); // the first program ends
    EXPECT_FALSE(QFile::exists(lockPath));

    // the program killed: its file stays, held by no one
    QFile left(lockPath);
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.close();
    const timespec longAgo[2] = {{1, 0}, {1, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(lockPath).constData(), longAgo, 0), 0);
    app::DatabaseLock next(lockPath);
    EXPECT_EQ(app::StartsHere(next, QString(), ShortWaitMs), app::StartOutcome::Here);
    EXPECT_TRUE(next.held);
    app::DatabaseLock another(lockPath);
    EXPECT_EQ(app::StartsHere(another, QString(), ShortWaitMs), app::StartOutcome::HeldElsewhere);
}

// Not even an empty file fits: nothing tells whether a program of another runtime folder runs
// on the orders, so the start does not open them and says what is full and what to free.
TEST(FullDisk, NoRoomForALockFileRefusesTheStart)
{
    SmallDisk disk("size=2m,nr_inodes=16");
    if (!disk.Mounted())
        GTEST_SKIP() << "no file system can be mounted here (" << disk.Refusal()
                     << "): the full-disk starts need root";
    disk.Fill(true);
    const NoServiceHere runtime;
    const QString lockPath = disk.Path() + "kvdb.sqlite.lock";
    app::DatabaseLock lock(lockPath);
    EXPECT_EQ(app::StartsHere(lock, QString(), ShortWaitMs), app::StartOutcome::Unsure);
    EXPECT_FALSE(lock.held);
    EXPECT_FALSE(QFile::exists(lockPath));

    const QString database = disk.Path() + "kvdb.sqlite";
    const QStorageInfo storage(disk.Path());
    TFormMain::TestLanguageOverride = 2;
    EXPECT_EQ(app::NoLockText(database, storage.bytesAvailable(), storage.rootPath()),
              "Il disco del database " + database +
                  " è pieno (0 KB liberi): il programma non può segnare il database come in uso "
                  "né sapere se un altro programma lo usa, quindi non lo apre. Liberare almeno 1 "
                  "MB su quel disco (montato in " +
                  QDir::toNativeSeparators(storage.rootPath()) +
                  ") eliminando i file che non servono più o spostandoli su un altro disco, poi "
                  "riavviare il programma.");
    TFormMain::TestLanguageOverride = 0;
    EXPECT_TRUE(app::NoLockText(database, 0, "/").startsWith("Диск с базой данных " + database));
    TFormMain::TestLanguageOverride.reset();
}

} // namespace
