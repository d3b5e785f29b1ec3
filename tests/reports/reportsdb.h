/*
 * Gives each test its own SQLite file with the program's schema in a temporary directory; derived
 * fixtures call this SetUp first, then insert rows through Add.
 */
#pragma once

#include "platform/dataset.h"
#include "platform/sqlitedb.h"
#include "session/schema.h"

#include <QTemporaryDir>
#include <QVariantMap>

#include <gtest/gtest.h>

// A database file with the program's schema, for the reports' statements.
class ReportsDb : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        db = platform::CreateDatabaseFile(m_dir.filePath("kvdb.sqlite"), "reports_test");
        session::CreateSchema(db);
    }
    void TearDown() override
    {
        db.close();
        // Qt wants no QSqlDatabase handle left on a connection when it is removed, so the member
        // is emptied first; the name is then free for the next test.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("reports_test");
    }
    // A row; columns not given keep the table's defaults.
    void Add(const QString &table, const QVariantMap &columns)
    {
        // The map iterates in key order, so names, marks and values line up: name "Satin" with
        // id_server 10 gives "(id_server,name) values(?,?)" bound to 10, "Satin".
        QStringList names, marks;
        QVariantList values;
        for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
            names << it.key();
            marks << "?";
            values << it.value();
        }
        platform::ExecStatement(db, QString("insert into %1(%2) values(%3)")
                                        .arg(table, names.join(','), marks.join(',')),
                                values);
    }
    QString Dir() const { return m_dir.path(); }

    QSqlDatabase db;

private:
    // Deletes the directory when the fixture is destroyed, after TearDown has closed the file.
    QTemporaryDir m_dir;
};
