/*
 * Chooses a file name that can be written without disturbing another program. Names are tried in
 * the order given, and each is tested from the cheapest sign to the dearest: lock files,
 * existence, write permission, then a walk through the open descriptors under /proc.
 */
#include "reports/workfiles.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace reports {

namespace {

// Another process of this user with the file open: its descriptors name it under /proc.
bool OpenElsewhere(const std::filesystem::path &file)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const std::string self = std::to_string(::getpid());
    for (const fs::directory_entry &process : fs::directory_iterator("/proc", error)) {
        // Only all-digit entries of /proc are processes. This process is passed over, so a file it
        // has open itself does not count as held.
        const std::string pid = process.path().filename().string();
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos || pid == self)
            continue;
        std::error_code unreadable; // another user's process, or one just ended
        for (const fs::directory_entry &descriptor :
            fs::directory_iterator(process.path() / "fd", unreadable)) {
            std::error_code gone;
            // A link that cannot be read gives an empty path, which never equals the file.
            if (fs::read_symlink(descriptor.path(), gone) == file)
                return true;
        }
    }
    return false;
}

} // namespace

bool WorkbookInUse(const QString &path)
{
    const QFileInfo info(path);
    const QDir folder = info.dir();
    if (folder.exists(QStringLiteral(".~lock.") + info.fileName() + QLatin1Char('#')) ||
        folder.exists(QStringLiteral("~$") + info.fileName()))
        return true;
    // A missing file is free. This must come before the permission test, because isWritable is
    // false for a file that does not exist.
    if (!info.exists())
        return false;
    if (!info.isWritable())
        return true;
    // The links under /proc name the resolved file, so symbolic links in the path are resolved
    // before comparing.
    return OpenElsewhere(std::filesystem::path(info.canonicalFilePath().toStdString()));
}

std::optional<QString> FreeWorkbookPath(const QString &folder, const QStringList &names)
{
    for (const QString &name : names) {
        const QString path = QDir(folder).filePath(name);
        if (!WorkbookInUse(path))
            return path;
    }
    return std::nullopt;
}

QStringList NumberedWorkbookNames()
{
    QStringList names;
    for (int i = 1; i <= 9; ++i)
        names << QStringLiteral("temp%1.xlsx").arg(i);
    return names;
}

} // namespace reports
