// Puts an empty order database with the full schema at the given path, only when none is there:
// rebuilding the program never touches an existing database.
#include "app/schema.h"
#include "platform/sqlitedb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: makedb <database file>\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    if (QFileInfo::exists(path))
        return 0;
    // built under a temporary name and moved in whole, so a failure leaves no half database
    const QString temporary = path + QStringLiteral(".new");
    QFile::remove(temporary);
    try {
        {
            QSqlDatabase db = platform::CreateDatabaseFile(temporary, QStringLiteral("makedb"));
            app::CreateSchema(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("makedb"));
        if (!QFile::rename(temporary, path))
            throw std::runtime_error("moving the new database into place");
    } catch (const std::exception &error) {
        QFile::remove(temporary);
        std::fprintf(stderr, "makedb: %s\n", error.what());
        return 1;
    }
    return 0;
}
