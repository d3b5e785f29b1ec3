/*
 * Gives each order test its own SQLite file in a temporary directory, opened under one fixed
 * connection name and filled with the program's schema. Tests add rows through the insert helpers,
 * which return the new row's id, and read results back over the same connection.
 */
#pragma once

#include "platform/dataset.h"
#include "platform/sqlitedb.h"
#include "session/schema.h"

#include <QDate>
#include <QTemporaryDir>
#include <QVariantMap>

#include <gtest/gtest.h>

// A database file with the program's schema, for the order statements.
class OrderDb : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        db = platform::CreateDatabaseFile(m_dir.filePath("kvdb.sqlite"), "orders_test");
        session::CreateSchema(db);
    }
    void TearDown() override
    {
        db.close();
        // Qt wants no handle left on a connection when it is removed, so the member is emptied
        // first.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("orders_test");
    }

    // An order row; columns not given keep the table's defaults.
    int AddOrder(const QString &table, QVariantMap columns)
    {
        QStringList names, marks;
        QVariantList values;
        // Names, marks and values grow in one pass, which keeps them aligned. At least one column
        // is needed, since SQLite rejects an empty column list.
        for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
            names << it.key();
            marks << "?";
            values << it.value();
        }
        platform::ExecStatement(db,
                                QString("insert into %1(%2) values(%3)")
                                    .arg(table, names.join(','), marks.join(',')),
                                values);
        // The id is that of the connection's latest insert, so it is read before another one runs.
        return platform::QueryValue(db, "select last_insert_rowid()").toInt();
    }
    int AddClient(const QString &nik, const QString &company, int idServer)
    {
        platform::ExecStatement(db, "insert into client(nik,company,id_server) values(?,?,?)",
                                {nik, company, idServer});
        return platform::QueryValue(db, "select last_insert_rowid()").toInt();
    }
    QVariant Value(const QString &sql, const QVariantList &params = {})
    {
        return platform::QueryValue(db, sql, params);
    }
    int Count(const QString &sql, const QVariantList &params = {})
    {
        return Value(sql, params).toInt();
    }
    static double Day(int y, int m, int d, int hour = 0)
    {
        return platform::DayNumber(QDateTime(QDate(y, m, d), QTime(hour, 0)));
    }

    QSqlDatabase db;

private:
    QTemporaryDir m_dir;
};
