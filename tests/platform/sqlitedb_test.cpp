#include "platform/sqlitedb.h"

#include "platform/dataset.h"
#include "platform/errors.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(DayNumbers, CountFromThirtiethOfDecember1899)
{
    EXPECT_EQ(platform::DayNumber(QDate(1899, 12, 30)), 0);
    EXPECT_EQ(platform::DayNumber(QDate(1900, 1, 1)), 2);
    EXPECT_EQ(platform::DayNumber(QDate(2011, 12, 1)), 40878);
    EXPECT_DOUBLE_EQ(platform::DayNumber(QDateTime(QDate(2011, 12, 1), QTime(18, 0))), 40878.75);
    EXPECT_EQ(platform::DateTimeFromDayNumber(40878.75),
              QDateTime(QDate(2011, 12, 1), QTime(18, 0)));
    EXPECT_EQ(platform::DayNumberFromText("01/12/2011"), 40878);
    EXPECT_EQ(platform::DayNumberFromText("1/2/1900"), 33);
    EXPECT_FALSE(platform::DayNumberFromText("31/02/2011"));
    EXPECT_FALSE(platform::DayNumberFromText("2011-12-01"));
    EXPECT_EQ(platform::DateText(QDate(2011, 2, 3)), "03/02/2011");
}

class SqliteFunctions : public testing::Test {
protected:
    void SetUp() override
    {
        m_db = platform::CreateDatabaseFile(m_dir.filePath("f.sqlite"), "functions_test");
    }
    void TearDown() override
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase("functions_test");
    }
    QTemporaryDir m_dir;
    QSqlDatabase m_db;
};

TEST_F(SqliteFunctions, DateValueCStrAndUnicodeFold)
{
    EXPECT_EQ(platform::QueryValue(m_db, "select DateValue('01/12/2011')").toDouble(), 40878);
    EXPECT_EQ(platform::QueryValue(m_db, "select DateValue('02/12/2011') > 40878.75").toInt(), 1);
    EXPECT_THROW(platform::QueryValue(m_db, "select DateValue('xx')"), platform::DatabaseError);
    EXPECT_EQ(platform::QueryValue(m_db, "select CStr(12)").toString(), "12");
    EXPECT_EQ(platform::QueryValue(m_db, "select UFold('ЁЛКА Città')").toString(), "ёлка città");
    EXPECT_EQ(platform::QueryValue(m_db, "select UFold(?) like UFold(?)", {"ПЕТРОВ", "пет%"}).toInt(),
              1);
}

// Plain ASCII takes a shorter way than other text: both give what Qt's folding and the UTF-8
// round trip give.
TEST_F(SqliteFunctions, FoldAndTextOfAsciiAsOfAnyText)
{
    QString everyAscii;
    for (char16_t c = 1; c < 0x80; ++c)
        everyAscii += QChar(c);
    const QString texts[] = {everyAscii, "Client123-2", "AZ@[`{az", "", "MÜLLER", "ЁЛКА K1-7",
                             "ǅemal", "ẞ", "ﬁ", "😀 Smile"};
    for (const QString &text : texts) {
        EXPECT_EQ(platform::QueryValue(m_db, "select UFold(?)", {text}).toString(),
                  text.toCaseFolded())
            << text.toStdString();
        EXPECT_EQ(platform::QueryValue(m_db, "select CStr(?)", {text}).toString(), text)
            << text.toStdString();
    }
    EXPECT_EQ(platform::QueryValue(m_db, "select UFold('AbC')||UFold(12)||CStr(-3.5)").toString(),
              "abc12-3.5");
    EXPECT_TRUE(platform::QueryValue(m_db, "select UFold(null)").isNull());
    EXPECT_TRUE(platform::QueryValue(m_db, "select CStr(null)").isNull());
    // bytes that are no UTF-8 come back as Qt reads them
    EXPECT_EQ(platform::QueryValue(m_db, "select CStr(cast(x'41ff42' as text))").toString(),
              QString::fromUtf8("A\xff" "B"));
}

TEST(OpenDatabaseFile, AMissingFileIsAnErrorAndIsNotCreated)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("kvdb.sqlite");
    EXPECT_THROW(platform::OpenDatabaseFile(path, "missing_test"), platform::DatabaseError);
    EXPECT_FALSE(QFile::exists(path));
}

// The start of a stored text is read as SQLite counts characters, in a file of either encoding,
// letters of four bytes and pairs of UTF-16 units too; a number or a null has no stored text.
TEST(StoredTextStart, ReadsCharactersAsSQLiteCountsThemInEitherEncoding)
{
    for (const char *encoding : {"UTF-8", "UTF-16le", "UTF-16be"}) {
        SCOPED_TRACE(encoding);
        QTemporaryDir dir;
        QSqlDatabase db = platform::CreateDatabaseFile(dir.filePath("kvdb.sqlite"), "start");
        platform::ExecStatement(db, QStringLiteral("pragma encoding='%1'").arg(encoding));
        platform::ExecStatement(db, "create table t(a)"); // no affinity: the number stays one
        const QString letters = QString::fromUtf8("\U0001F600Жa€");
        platform::ExecStatement(db, "insert into t(a) values(?)", {letters.repeated(250000)});
        platform::ExecStatement(db, "insert into t(a) values(12345)");
        platform::ExecStatement(db, "insert into t(a) values(null)");
        for (const int count : {0, 1, 2, 5, 7}) {
            const QString expected =
                platform::QueryValue(db, "select substr(a, 1, ?) from t where rowid=1", {count})
                    .toString();
            EXPECT_EQ(platform::StoredTextStart(db, "t", "a", 1, count), expected) << count;
        }
        EXPECT_EQ(platform::StoredTextStart(db, "t", "a", 2, 3), std::nullopt);
        EXPECT_EQ(platform::StoredTextStart(db, "t", "a", 3, 3), std::nullopt);
        EXPECT_EQ(platform::StoredTextStart(db, "t", "a", 4, 3), std::nullopt);
        for (const int mode : {0, 2, 1}) {
            platform::SetSecureDelete(db, mode);
            EXPECT_EQ(platform::SecureDelete(db), mode);
        }
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("start");
    }
}

// Two connections on one file: the program's and another program's.
class DatabaseFaults : public testing::Test {
protected:
    void SetUp() override
    {
        m_path = m_dir.filePath("kvdb.sqlite");
        m_db = platform::CreateDatabaseFile(m_path, "program");
        platform::ExecStatement(m_db, "create table zakaz(id integer primary key, BForm text)");
        platform::ExecStatement(m_db, "insert into zakaz(BForm) values('Last=4;')");
        // rows enough for pages of their own after the orders' page
        platform::ExecStatement(m_db, "create table notes(text blob)");
        for (int i = 0; i < 20; ++i)
            platform::ExecStatement(m_db, "insert into notes values(zeroblob(1000))");
        m_pageSize = platform::QueryValue(m_db, "PRAGMA page_size").toLongLong();
    }
    void TearDown() override
    {
        m_db = QSqlDatabase();
        for (const char *name : {"program", "other"}) {
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
    }
    // The file's last page overwritten between two runs, its size kept: the notes' last rows
    // are lost. The program's connection opens it again.
    void DamageLastPage()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase("program");
        {
            QFile file(m_path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.seek(file.size() - m_pageSize));
            file.write(QByteArray(static_cast<int>(m_pageSize), '\x5a'));
        }
        m_db = platform::OpenDatabaseFile(m_path, "program");
    }
    QByteArray Checksum() const
    {
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly)
                   ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                   : QByteArray();
    }
    QTemporaryDir m_dir;
    QString m_path;
    QSqlDatabase m_db;
    qint64 m_pageSize = 0;
};

TEST_F(DatabaseFaults, AFileHeldByAnotherProgramFailsAfterAboutASecondNamingTheFile)
{
    EXPECT_EQ(platform::QueryValue(m_db, "PRAGMA busy_timeout").toInt(), 1000);
    QSqlDatabase other = platform::CreateDatabaseFile(m_path, "other");
    platform::ExecStatement(other, "BEGIN EXCLUSIVE");
    try {
        platform::ExecStatement(m_db, "update zakaz set BForm='Last=5;'");
        ADD_FAILURE() << "the write went through a lock";
    } catch (const platform::DatabaseBusy &error) {
        EXPECT_EQ(error.File(), m_path);
    }
    platform::ExecStatement(other, "ROLLBACK");
    platform::ExecStatement(m_db, "update zakaz set BForm='Last=5;'"); // free again
    EXPECT_EQ(platform::QueryValue(m_db, "select BForm from zakaz").toString(), "Last=5;");
}

// A disk that fills is told as a full disk, naming the file, not as any other failure.
TEST_F(DatabaseFaults, AFullDiskIsAFaultOfItsOwnAndChangesNothing)
{
    const int pages = platform::QueryValue(m_db, "PRAGMA page_count").toInt();
    platform::QueryValue(m_db, QString("PRAGMA max_page_count=%1").arg(pages));
    try {
        platform::ExecStatement(m_db, "insert into notes values(zeroblob(100000))");
        ADD_FAILURE() << "the file grew past its disk";
    } catch (const platform::DatabaseFull &error) {
        EXPECT_EQ(error.File(), m_path);
    }
    EXPECT_EQ(platform::QueryValue(m_db, "select count(*) from notes").toInt(), 20);
}

// Damage SQLite meets in a statement stops every later write: nothing more reaches the file.
TEST_F(DatabaseFaults, DamageMetInAStatementStopsTheWriting)
{
    DamageLastPage();
    const QByteArray damaged = Checksum();
    try {
        platform::QueryValue(m_db, "select sum(length(text)) from notes");
        ADD_FAILURE() << "the damaged page read as sound";
    } catch (const platform::DatabaseDamaged &error) {
        EXPECT_EQ(error.File(), m_path);
    }
    EXPECT_THROW(platform::ExecStatement(m_db, "update zakaz set BForm='Last=5;'"),
                 platform::DatabaseDamaged);
    EXPECT_EQ(Checksum(), damaged);
}

// The whole check finds damage in pages no statement has read yet, beside the program's own
// connection, which writes while the check's connection is open and after it stopped.
TEST_F(DatabaseFaults, TheWholeCheckFindsDamageNoStatementReadBesideTheProgramsConnection)
{
    using Outcome = platform::WholeFileCheck::Outcome;
    std::atomic<bool> stop = false;
    EXPECT_EQ(platform::CheckWholeFile(m_path, stop).outcome, Outcome::Sound);
    platform::ExecStatement(m_db, "update zakaz set BForm='Last=5;'");
    stop = true;
    EXPECT_EQ(platform::CheckWholeFile(m_path, stop).outcome, Outcome::Unfinished);
    stop = false;
    DamageLastPage();
    const QByteArray damaged = Checksum();
    EXPECT_EQ(platform::QueryValue(m_db, "select BForm from zakaz").toString(), "Last=5;");
    EXPECT_EQ(platform::CheckWholeFile(m_path, stop).outcome, Outcome::Damaged);
    EXPECT_EQ(Checksum(), damaged);
    const platform::WholeFileCheck missing =
        platform::CheckWholeFile(m_path + ".missing", stop);
    EXPECT_EQ(missing.outcome, Outcome::Failed);
    EXPECT_FALSE(missing.error.isEmpty());
}

// The program's connection keeps its journal file between commits; a large transaction's journal
// is cut back once committed, and another connection reads every commit.
TEST_F(DatabaseFaults, CommitsKeepASmallJournalAndReachOtherConnections)
{
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase("program");
    m_db = platform::OpenDatabaseFile(m_path, "program");
    platform::ExecStatement(m_db, "update zakaz set BForm='Last=5;'");
    for (int i = 0; i < 40; ++i)
        platform::ExecStatement(m_db, "insert into notes values(zeroblob(100000))");
    // every page of the notes is journaled before it is written over
    platform::ExecStatement(m_db, "BEGIN");
    platform::ExecStatement(m_db, "delete from notes where length(text) = 1000");
    platform::ExecStatement(m_db, "update notes set text = randomblob(100000)");
    platform::ExecStatement(m_db, "COMMIT");
    const QFileInfo journal(m_path + "-journal");
    EXPECT_LE(journal.exists() ? journal.size() : 0, 1048576);
    QSqlDatabase other = platform::CreateDatabaseFile(m_path, "other");
    EXPECT_EQ(platform::QueryValue(other, "select BForm from zakaz").toString(), "Last=5;");
    EXPECT_EQ(platform::QueryValue(other, "select count(*) from notes").toInt(), 40);
    std::atomic<bool> stop = false;
    EXPECT_EQ(platform::CheckWholeFile(m_path, stop).outcome,
              platform::WholeFileCheck::Outcome::Sound);
}

// Commits over the journal the last one kept, a transaction rolled back over it, and a commit
// after the journal is gone, which makes it again.
TEST_F(DatabaseFaults, CommitsOverAKeptJournalAndAfterItIsGone)
{
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase("program");
    m_db = platform::OpenDatabaseFile(m_path, "program");
    const QString journal = m_path + "-journal";
    const auto form = [this] {
        return platform::QueryValue(m_db, "select BForm from zakaz").toString();
    };
    platform::ExecStatement(m_db, "update zakaz set BForm='Last=3;'");
    EXPECT_TRUE(QFileInfo::exists(journal));
    platform::ExecStatement(m_db, "update zakaz set BForm='Last=5;'");
    EXPECT_EQ(form(), "Last=5;");
    platform::ExecStatement(m_db, "BEGIN");
    platform::ExecStatement(m_db, "update zakaz set BForm='Last=6;'");
    platform::ExecStatement(m_db, "update notes set text = randomblob(3000)");
    platform::ExecStatement(m_db, "ROLLBACK");
    EXPECT_EQ(form(), "Last=5;");
    EXPECT_EQ(platform::QueryValue(m_db, "select count(*) from notes where length(text) = 1000")
                  .toInt(),
              20);
    ASSERT_TRUE(QFile::remove(journal));
    platform::ExecStatement(m_db, "update zakaz set BForm='Last=7;'");
    EXPECT_TRUE(QFileInfo::exists(journal));
    QSqlDatabase other = platform::CreateDatabaseFile(m_path, "other");
    EXPECT_EQ(platform::QueryValue(other, "select BForm from zakaz").toString(), "Last=7;");
    std::atomic<bool> stop = false;
    EXPECT_EQ(platform::CheckWholeFile(m_path, stop).outcome,
              platform::WholeFileCheck::Outcome::Sound);
}

TEST(OpenDatabaseFile, AFolderInPlaceOfTheFileIsNamedAsSuch)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("kvdb.sqlite");
    ASSERT_TRUE(QDir().mkdir(path));
    const auto problem = platform::CheckDatabaseFile(path, {"zakaz"});
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->cause, platform::DatabaseFileProblem::Cause::Folder);
    EXPECT_THROW(platform::OpenDatabaseFile(path, "folder_test"), platform::DatabaseError);
}

} // namespace

// The pages a cut text freed go back to the disk only when they are most of the file and worth
// it; the rows stay, and a file under an open statement is left as it was.
TEST_F(DatabaseFaults, FreePagesGoBackOnlyWhenTheyAreMostOfTheFile)
{
    constexpr qint64 Least = 1 << 20;
    platform::ExecStatement(m_db, "insert into notes values(zeroblob(3000000))");
    const auto fileSize = [&] { return QFileInfo(m_path).size(); };
    const qint64 whole = fileSize();
    platform::ExecStatement(m_db, "update notes set text=zeroblob(10) where length(text) > 1000");
    EXPECT_FALSE(platform::CompactWhenMostlyFree(m_db, 4 * Least)); // under the least worth it
    EXPECT_EQ(fileSize(), whole);
    {
        QSqlQuery open = platform::RunStatement(m_db, "select text from notes", {}, "Reading");
        ASSERT_TRUE(open.next());
        EXPECT_FALSE(platform::CompactWhenMostlyFree(m_db, Least));
        EXPECT_EQ(fileSize(), whole);
    }
    EXPECT_TRUE(platform::CompactWhenMostlyFree(m_db, Least));
    EXPECT_LT(fileSize(), 100000);
    EXPECT_EQ(platform::QueryValue(m_db, "select count(*) from notes").toInt(), 21);
    EXPECT_EQ(platform::QueryValue(m_db, "select BForm from zakaz").toString(), "Last=4;");
    // a third free: the file stays
    platform::ExecStatement(m_db, "insert into notes values(zeroblob(2000000))");
    platform::ExecStatement(m_db, "insert into notes values(zeroblob(1500000))");
    platform::ExecStatement(m_db,
                            "update notes set text=zeroblob(10) where length(text) = 1500000");
    const qint64 third = fileSize();
    EXPECT_FALSE(platform::CompactWhenMostlyFree(m_db, Least));
    EXPECT_EQ(fileSize(), third);
}
