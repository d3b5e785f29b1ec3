#include "platform/commitlog.h"

#include "platform/dataset.h"
#include "platform/errors.h"
#include "platform/sqlitedb.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// An order table in a file of its own, opened as the program opens its database.
class CommitLogTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_path = m_dir.filePath("kvdb.sqlite");
        QSqlDatabase db = platform::CreateDatabaseFile(m_path, "maker");
        platform::ExecStatement(db, "create table zakaz(id integer primary key, BForm text)");
        platform::ExecStatement(db, "insert into zakaz(BForm) values('Last=4;')");
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("maker");
        m_db = platform::OpenDatabaseFile(m_path, "program");
    }
    void TearDown() override
    {
        m_db = QSqlDatabase();
        for (const char *name : {"program", "other", "copy"}) {
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
    }
    QString Form(const QString &connection) const
    {
        return platform::QueryValue(QSqlDatabase::database(connection, false),
                                    "select BForm from zakaz")
            .toString();
    }
    QTemporaryDir m_dir;
    QString m_path;
    QSqlDatabase m_db;
};

// Commits go into the log without a sync; once synced beside, the file alone holds them (a copy
// of it without its log reads the last one). At the end the log is gone and the file is in its
// rollback journal again.
TEST_F(CommitLogTest, CommitsReachTheFileItselfOnceSyncedAndTheFileEndsInItsJournal)
{
    {
        platform::CommitLog commits(m_db);
        ASSERT_TRUE(commits.Logging());
        EXPECT_EQ(platform::QueryValue(m_db, "PRAGMA journal_mode").toString(), "wal");
        EXPECT_EQ(platform::QueryValue(m_db, "PRAGMA synchronous").toInt(), 1); // normal
        for (const char *form : {"Last=5;", "Last=6;", "Last=7;"})
            platform::ExecStatement(m_db, "update zakaz set BForm=?", {form});
        ASSERT_TRUE(commits.WaitSynced());
        const QString copy = m_dir.filePath("copy.sqlite");
        ASSERT_TRUE(QFile::copy(m_path, copy));
        platform::CreateDatabaseFile(copy, "copy");
        EXPECT_EQ(Form("copy"), "Last=7;");
        platform::CreateDatabaseFile(m_path, "other");
        EXPECT_EQ(Form("other"), "Last=7;");
        QSqlDatabase::database("other", false).close();
    }
    EXPECT_FALSE(QFileInfo::exists(m_path + "-wal"));
    EXPECT_EQ(platform::QueryValue(m_db, "PRAGMA journal_mode").toString(), "persist");
    EXPECT_EQ(platform::QueryValue(m_db, "PRAGMA synchronous").toInt(), 2); // full
    platform::ExecStatement(m_db, "update zakaz set BForm='Last=8;'");
    EXPECT_TRUE(QFileInfo::exists(m_path + "-journal"));
    EXPECT_EQ(Form("program"), "Last=8;");
}

// A file another program reads keeps its journal: each commit syncs it as before, and the end
// changes nothing of it.
TEST_F(CommitLogTest, AFileAnotherProgramHoldsKeepsItsJournal)
{
    QSqlDatabase other = platform::CreateDatabaseFile(m_path, "other");
    platform::ExecStatement(other, "BEGIN");
    EXPECT_EQ(Form("other"), "Last=4;"); // its read lock held until the rollback
    {
        platform::CommitLog commits(m_db);
        EXPECT_FALSE(commits.Logging());
        EXPECT_FALSE(commits.WaitSynced());
        platform::ExecStatement(other, "ROLLBACK");
        platform::ExecStatement(m_db, "update zakaz set BForm='Last=5;'");
        EXPECT_EQ(platform::QueryValue(m_db, "PRAGMA journal_mode").toString(), "persist");
        EXPECT_EQ(platform::QueryValue(m_db, "PRAGMA synchronous").toInt(), 2);
    }
    EXPECT_EQ(Form("other"), "Last=5;");
    EXPECT_FALSE(QFileInfo::exists(m_path + "-wal"));
}

// A file found damaged is written no more: the end leaves it in its log, as it stands.
TEST_F(CommitLogTest, AConnectionThatStoppedWritingLeavesTheFileAsItIs)
{
    {
        platform::CommitLog commits(m_db);
        ASSERT_TRUE(commits.Logging());
        platform::ExecStatement(m_db, "update zakaz set BForm='Last=5;'");
        ASSERT_TRUE(commits.WaitSynced());
        platform::StopWriting(m_db);
    }
    EXPECT_EQ(platform::QueryValue(m_db, "PRAGMA journal_mode").toString(), "wal");
    EXPECT_THROW(platform::ExecStatement(m_db, "update zakaz set BForm='Last=6;'"),
                 platform::DatabaseDamaged);
    EXPECT_EQ(Form("program"), "Last=5;");
}

} // namespace
