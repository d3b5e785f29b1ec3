/*
 * Gives a test its own SQLite database in a temporary directory, with the schema in place before
 * the first statement runs. Statements go through one named connection that lives as long as the
 * object, and whole tables come back as lists of strings, so a test can take a snapshot, run an
 * import and compare. The path of the sample catalogue comes from the macro SAMPLE_CATALOGUE.
 */
#pragma once

#include "platform/dataset.h"
#include "platform/sqlitedb.h"
#include "session/schema.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A database file with the program's schema and its SQL functions, removed with the object.
class TestDb {
public:
    TestDb()
    {
        static int count = 0;
        // The counter keeps connection names apart when one test holds two databases at once.
        m_name = QStringLiteral("catalogue_test_%1").arg(++count);
        db = platform::CreateDatabaseFile(m_dir.filePath("kvdb.sqlite"), m_name);
        session::CreateSchema(db);
    }
    ~TestDb()
    {
        db.close();
        // removeDatabase needs the last handle gone, so the member lets go first; otherwise Qt
        // warns that the connection is still in use.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    TestDb(const TestDb &) = delete;
    TestDb &operator=(const TestDb &) = delete;

    void Exec(const QString &sql, const QVariantList &params = {})
    {
        platform::ExecStatement(db, sql, params);
    }
    QVariant Value(const QString &sql, const QVariantList &params = {})
    {
        return platform::QueryValue(db, sql, params);
    }
    int Count(const QString &table) { return Value("select count(*) from " + table).toInt(); }
    // Every column of every row of a table, in key order: for "nothing changed".
    QStringList Rows(const QString &table)
    {
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec("select * from " + table + " order by 1"));
        QStringList rows;
        while (query.next()) {
            QStringList values;
            // Nulls get a text of their own, so a null and an empty string do not compare equal.
            for (int i = 0; i < query.record().count(); ++i)
                values << (query.isNull(i) ? QStringLiteral("<null>") : query.value(i).toString());
            rows << values.join('|');
        }
        return rows;
    }
    QStringList CatalogueRows()
    {
        QStringList rows;
        for (const char *table : {"faktura", "mcolor", "mart", "faktwc"})
            rows << Rows(table);
        return rows;
    }

    QSqlDatabase db;

private:
    QTemporaryDir m_dir;
    QString m_name;
};

inline QString SamplePath()
{
    return QStringLiteral(SAMPLE_CATALOGUE);
}
