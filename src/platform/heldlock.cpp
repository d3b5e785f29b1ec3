#include "platform/heldlock.h"

#include <QByteArrayList>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QtGlobal>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The name of the program running as this process id; empty when none runs.
QString ProgramNameOf(qint64 pid)
{
    char target[4096];
    const QByteArray link = "/proc/" + QByteArray::number(pid) + "/exe";
    const ssize_t length = ::readlink(link.constData(), target, sizeof target);
    if (length <= 0)
        return {};
    QByteArray path(target, length);
    if (path.endsWith(" (deleted)")) // the program file replaced while it runs
        path.chop(10);
    return QFileInfo(QFile::decodeName(path)).fileName();
}

// A file alone is left only by a program that made it on a full disk and ended: one that runs
// holds it. QLockFile and Make hold a new file just after making it: a file this young may be
// in those few instants.
constexpr int BareFileAgeSeconds = 2;

bool OldEnough(const struct stat &file)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const time_t age = now.tv_sec - file.st_mtim.tv_sec;
    return age > BareFileAgeSeconds || age < -BareFileAgeSeconds; // a clock set back, too
}

// QLockFile's own lines: process id, program name, host name, machine id, boot id. An empty
// file is no program's that runs once it is old enough.
bool OwnerHasEnded(const QByteArray &contents, const struct stat &file)
{
    if (contents.isEmpty())
        return OldEnough(file);
    const QByteArrayList lines = contents.split('\n');
    bool isNumber = false;
    const qint64 pid = lines.value(0).toLongLong(&isNumber);
    if (!isNumber || pid <= 0)
        return false; // not a lock QLockFile wrote: left to it
    const QByteArray host = lines.value(2), machine = lines.value(3), boot = lines.value(4);
    const bool sameMachine = machine.isEmpty()
                                 ? host.isEmpty() || host == QSysInfo::machineHostName().toUtf8()
                                 : machine == QSysInfo::machineUniqueId();
    if (!sameMachine)
        return false; // a program elsewhere on a shared folder: nothing here tells it ended
    if (!boot.isEmpty() && boot != QSysInfo::bootUniqueId())
        return true;
    if (::kill(static_cast<pid_t>(pid), 0) == -1 && errno == ESRCH)
        return true;
    // the number taken meanwhile by another program
    const QString name = ProgramNameOf(pid);
    return !name.isEmpty() && name != QFileInfo(QString::fromUtf8(lines.value(1))).fileName();
}

QByteArray ThisProgramsLines()
{
    const qint64 pid = QCoreApplication::applicationPid();
    return QByteArray::number(pid) + '\n' + ProgramNameOf(pid).toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
           QSysInfo::bootUniqueId() + '\n';
}

QByteArray ReadAll(int descriptor)
{
    QByteArray contents;
    char buffer[512];
    for (off_t at = 0;;) {
        const ssize_t read = ::pread(descriptor, buffer, sizeof buffer, at);
        if (read <= 0 || contents.size() > 4096) // a lock file holds five short lines
            return contents;
        contents.append(buffer, read);
        at += read;
    }
}

// Written over what the file holds, in the room the file has: a full disk has no more. A short
// write is taken back, so that no start reads a cut number as this program's.
bool WriteThisProgram(int descriptor)
{
    const QByteArray lines = ThisProgramsLines();
    if (::pwrite(descriptor, lines.constData(), static_cast<size_t>(lines.size()), 0) ==
            lines.size() &&
        ::ftruncate(descriptor, lines.size()) == 0)
        return true;
    if (::ftruncate(descriptor, 0) != 0)
        qWarning("The lock file could not be emptied after a short write: %s",
                 std::strerror(errno));
    return false;
}

} // namespace

std::unique_ptr<HeldLock> HeldLock::TakeOver(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    int descriptor = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    const bool writable = descriptor >= 0;
    if (!writable) // a read-only folder: the start goes on, and the database step tells it
        descriptor = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return nullptr;
    // the holder keeps this lock on its file as long as it runs, and so does a start that took
    // the file over: of two starts at once, one takes it
    struct stat opened {}, named {};
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0 || ::fstat(descriptor, &opened) != 0 ||
        ::stat(name.constData(), &named) != 0 || opened.st_ino != named.st_ino ||
        opened.st_dev != named.st_dev || !OwnerHasEnded(ReadAll(descriptor), opened)) {
        ::close(descriptor);
        return nullptr;
    }
    const bool rewritten = writable && WriteThisProgram(descriptor);
    return std::unique_ptr<HeldLock>(new HeldLock(descriptor, path, rewritten));
}

std::unique_ptr<HeldLock> HeldLock::Make(const QString &path, MakeFault *fault)
{
    const auto failed = [fault](MakeFault why) {
        if (fault)
            *fault = why;
        return nullptr;
    };
    const QByteArray name = QFile::encodeName(path);
    // an empty file takes no room of the disk's blocks, only a name in the folder
    const int descriptor = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return failed(errno == EEXIST                      ? MakeFault::Exists
                      : errno == ENOENT || errno == ENOTDIR ? MakeFault::NoFolder
                                                            : MakeFault::NotMade);
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) { // taken over in this instant: not ours
        ::close(descriptor);
        return failed(MakeFault::Exists);
    }
    if (fault)
        *fault = MakeFault::None;
    const bool written = WriteThisProgram(descriptor);
    return std::unique_ptr<HeldLock>(new HeldLock(descriptor, path, written));
}

HeldLock::HeldLock(int descriptor, QString path, bool rewritten)
    : m_descriptor(descriptor), m_path(std::move(path)), m_rewritten(rewritten)
{
}

HeldLock::~HeldLock()
{
    // removed while still locked, as QLockFile removes its own
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_descriptor);
}

} // namespace platform
