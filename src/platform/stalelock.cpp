#include "platform/stalelock.h"

#include <QByteArrayList>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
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

// QLockFile's own lines: process id, program name, host name, machine id, boot id.
bool OwnerHasEnded(const QByteArray &contents)
{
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

} // namespace

std::unique_ptr<StaleLock> StaleLock::TakeOver(const QString &path)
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
        opened.st_dev != named.st_dev || !OwnerHasEnded(ReadAll(descriptor))) {
        ::close(descriptor);
        return nullptr;
    }
    // written over the old lines, in the room the file has: a full disk has no more
    const QByteArray lines = ThisProgramsLines();
    const bool rewritten =
        writable &&
        ::pwrite(descriptor, lines.constData(), static_cast<size_t>(lines.size()), 0) ==
            lines.size() &&
        ::ftruncate(descriptor, lines.size()) == 0;
    return std::unique_ptr<StaleLock>(new StaleLock(descriptor, path, rewritten));
}

StaleLock::StaleLock(int descriptor, QString path, bool rewritten)
    : m_descriptor(descriptor), m_path(std::move(path)), m_rewritten(rewritten)
{
}

StaleLock::~StaleLock()
{
    // removed while still locked, as QLockFile removes its own
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_descriptor);
}

} // namespace platform
