#include "session/programfolders.h"

#include "platform/errors.h"
#include "platform/sqlitedb.h"
#include "session/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace session {

namespace {

QString WithSeparator(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

QString UserDataFolder()
{
    // the place Qt gives the program as its application data; named here so that it does not
    // depend on the name of the process that asks (a test program)
    return WithSeparator(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
           + ProgramName + QLatin1Char('/');
}

QString DatabaseFolder(const QString &programDir)
{
    if (QFileInfo::exists(QDir(programDir).filePath(DatabaseFileName)))
        return WithSeparator(programDir);
    return UserDataFolder();
}

QString DocumentsFolder()
{
    const QString documents =
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt names ~/Documents also where it was never made: a file written there would fail
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return WithSeparator(documents);
    return WithSeparator(QDir::homePath());
}

QString SharedFilesFolder(const QString &programDir)
{
    const QDir bin(programDir);
    if (bin.dirName() == QLatin1String("bin")) {
        const QString shared = QDir::cleanPath(bin.absoluteFilePath(
            QStringLiteral("../share/") + ProgramName));
        if (QFileInfo(shared).isDir())
            return WithSeparator(shared);
    }
    return WithSeparator(programDir);
}

void MakeEmptyDatabase(const QString &path)
{
    if (QFileInfo::exists(path))
        return;
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw platform::DatabaseError(
            ("Making the database folder " + folder + ": it cannot be created").toStdString());
    // built under a temporary name and moved in whole, so a failure leaves no half database
    const QString temporary = path + QStringLiteral(".new");
    const QString connection = QStringLiteral("new database");
    QFile::remove(temporary);
    try {
        {
            QSqlDatabase db = platform::CreateDatabaseFile(temporary, connection);
            CreateSchema(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
        if (!QFile::rename(temporary, path))
            throw platform::DatabaseError(
                ("Moving the new database into place at " + path + " failed").toStdString());
    } catch (...) {
        QSqlDatabase::removeDatabase(connection);
        QFile::remove(temporary);
        throw;
    }
}

} // namespace session
