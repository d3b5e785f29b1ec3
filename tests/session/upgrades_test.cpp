#include "session/upgrades.h"

#include "platform/dataset.h"
#include "platform/sqlitedb.h"
#include "session/schema.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Texts an earlier build stored beyond their columns are cut to them once: the next start
// finds nothing to cut. A text as long as its column, and the orders' own rows, stay.
TEST(CutOverlongTexts, CutsEachTextToItsColumnOnce)
{
    QTemporaryDir folder;
    QSqlDatabase db = platform::CreateDatabaseFile(folder.filePath("kvdb.sqlite"), "cut");
    session::CreateSchema(db);
    const QString texture = "Matt " + QString(1000000, QChar(0x0416));
    platform::ExecStatement(db, "insert into faktura(id_faktura, name, codfakt) values(3, ?, ?)",
                            {texture, QString(50, 'c')});
    platform::ExecStatement(db, "insert into client(id_client, nik) values(7, ?)",
                            {QString(51, 'k')});
    platform::ExecStatement(db, "update printpar set namefont=? where id_par=2",
                            {QString(101, 'f')});
    platform::ExecStatement(db, "insert into zakaz(prim) values(?)", {QString(151, 'p')});

    const std::vector<session::CutText> cut = session::CutOverlongTexts(db);
    const std::vector<session::CutText> expected = {
        {"client", "Nik", 7, 51, 50, QString(30, 'k')},
        {"faktura", "Name", 3, 1000005, 50, "Matt " + QString(25, QChar(0x0416))},
        {"printpar", "namefont", 2, 101, 100, QString(30, 'f')},
    };
    EXPECT_EQ(cut, expected);
    EXPECT_EQ(platform::QueryValue(db, "select name from faktura").toString(), texture.left(50));
    EXPECT_EQ(platform::QueryValue(db, "select codfakt from faktura").toString(), QString(50, 'c'));
    EXPECT_EQ(platform::QueryValue(db, "select nik from client").toString(), QString(50, 'k'));
    EXPECT_EQ(platform::QueryValue(db, "select namefont from printpar where id_par=2").toString(),
              QString(100, 'f'));
    EXPECT_EQ(platform::QueryValue(db, "select length(prim) from zakaz").toInt(), 151);
    EXPECT_TRUE(session::CutOverlongTexts(db).empty());

    std::vector<QString> texts(400);
    texts[392] = "Cut:\n%1";
    texts[393] = "\"%1...\" (%2, row %3): %4 characters, now %5";
    std::vector<session::CutText> many(11, {"mcolor", "name", 1, 60, 50, "100%2 %5 red"});
    EXPECT_EQ(session::CutTextsText(many, texts),
              "Cut:\n" + QString("\"100%2 %5 red...\" (mcolor.name, row 1): 60 characters, now "
                                 "50\n").repeated(10) + "…");
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("cut");
}

// Values another program stored in the order's number columns, as SQL literals, and what the
// repair leaves: the type SQLite reports and the value as text.
struct StoredNumberCase {
    const char *name;
    const char *column;
    const char *stored;
    const char *type;
    const char *value;
};
const StoredNumberCase StoredNumberCases[] = {
    {"decimalCommaShrink", "kusad", "'0,05'", "real", "0.05"},
    {"decimalCommaDate", "zakdate", "'46000,5'", "real", "46000.5"},
    {"blanksAroundANumber", "sopl", "' 12.5 '", "real", "12.5"},
    {"wholeWithComma", "nang", "'4,0'", "integer", "4"},
    {"nullStateGetsItsDefault", "nsatzak", "null", "integer", "1"},
    {"nullStatusGetsItsDefault", "status", "null", "integer", "0"},
    {"nullDateStaysNull", "dateproiz", "null", "null", ""},
    {"soundRealStays", "pform", "14.25", "real", "14.25"},
    {"textThatIsNoNumberStays", "dcut", "'abc'", "text", "abc"},
    {"fractionalOrderNumberStays", "numzak", "7.5", "real", "7.5"},
};

// Whatever one column holds, the repair reads it alone: each case is one order of its own.
TEST(RepairStoredNumbers, MakesNumbersOfWhatAnotherProgramStoredOnce)
{
    QTemporaryDir folder;
    QSqlDatabase db = platform::CreateDatabaseFile(folder.filePath("kvdb.sqlite"), "numbers");
    session::CreateSchema(db);
    std::vector<qint64> keys;
    for (const StoredNumberCase &c : StoredNumberCases) {
        platform::ExecStatement(db, QStringLiteral("insert into zakaz(nik, %1) values('K', %2)")
                                        .arg(c.column, c.stored));
        keys.push_back(platform::QueryValue(db, "select max(id_zakaz) from zakaz").toLongLong());
    }
    platform::ExecStatement(db, "insert into faktura(id_server, name, sfakt) values(3, 'F', '320,0')");

    // the orders whose values stay no numbers are named, nothing else
    EXPECT_EQ(session::RepairStoredNumbers(db), (std::vector<qint64>{keys[8], keys[9]}));
    for (std::size_t k = 0; k < std::size(StoredNumberCases); ++k) {
        const StoredNumberCase &c = StoredNumberCases[k];
        const QString sql = QStringLiteral("select typeof(%1), %1 from zakaz where id_zakaz=?")
                                .arg(c.column);
        EXPECT_EQ(platform::QueryValue(db, sql, {keys[k]}).toString(), c.type) << c.name;
        QSqlQuery row = platform::RunStatement(db, sql, {keys[k]}, "test");
        ASSERT_TRUE(row.next());
        EXPECT_EQ(row.value(1).toString(), c.value) << c.name;
    }
    EXPECT_EQ(platform::QueryValue(db, "select typeof(sfakt) || sfakt from faktura").toString(),
              "real320.0");
    // once per file: a later value of another program is left to the readers
    platform::ExecStatement(db, "update zakaz set kusad='0,07' where id_zakaz=?", {keys[0]});
    EXPECT_TRUE(session::RepairStoredNumbers(db).empty());
    EXPECT_EQ(platform::QueryValue(db, "select kusad from zakaz where id_zakaz=?", {keys[0]}),
              "0,07");
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("numbers");
}

// A program that declared no column types kept every number as the text it wrote: "0" as an
// order's status matched no list's "status=0".
TEST(RepairStoredNumbers, TablesWithoutTypesGetNumbers)
{
    QTemporaryDir folder;
    QSqlDatabase db = platform::CreateDatabaseFile(folder.filePath("kvdb.sqlite"), "untyped");
    platform::ExecStatement(db, "create table zakaz(id_zakaz integer primary key, nik, status, "
                                "steps, numzak, kusad)");
    platform::ExecStatement(db, "insert into zakaz values(1, 'K', '0', '7', 3.0, '0.05')");
    EXPECT_TRUE(session::RepairStoredNumbers(db).empty());
    EXPECT_EQ(platform::QueryValue(db, "select count(*) from zakaz where status=0 and steps=7 and "
                                       "numzak=3 and typeof(numzak)='integer' and kusad=0.05")
                  .toInt(),
              1);
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("untyped");
}

} // namespace
