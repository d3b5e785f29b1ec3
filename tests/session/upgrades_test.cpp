#include "session/upgrades.h"

#include "platform/dataset.h"
#include "platform/sqlitedb.h"
#include "session/schema.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iterator>
#include <map>

namespace {

// Texts an earlier build stored beyond their columns are cut to them once: the next start
// finds nothing to cut. A text as long as its column stays; a drawing longer than a ceiling's
// is left as stored, as cutting it would make another drawing.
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
    const QString corners = QString("1.0000;").repeated(2000);
    platform::ExecStatement(db, "insert into zakaz(prim, nik, dkoord, qang) values(?, ?, ?, ?)",
                            {QString(151, 'p'), QString(1000000, 'n'), corners, "1,2,"});
    platform::ExecStatement(db, "insert into zakar(id_zakaz, dvers) values(9, ?)",
                            {QString(60, 'v')});
    const session::BoundedColumn drawings[] = {{{}, "DKoord", 10452}, {{}, "QAng", 1608}};

    const std::vector<session::CutText> cut = session::CutOverlongTexts(db, drawings);
    const std::vector<session::CutText> expected = {
        {"client", "Nik", 7, 51, 50, QString(30, 'k')},
        {"faktura", "Name", 3, 1000005, 50, "Matt " + QString(25, QChar(0x0416))},
        {"printpar", "namefont", 2, 101, 100, QString(30, 'f')},
        {"zakaz", "prim", 1, 151, 150, QString(30, 'p')},
        {"zakaz", "nik", 1, 1000000, 50, QString(30, 'n')},
        {"zakar", "Dvers", 9, 60, 50, QString(30, 'v')},
        {"zakaz", "DKoord", 1, 14000, 10452, corners.left(30), true},
    };
    EXPECT_EQ(cut, expected);
    EXPECT_EQ(platform::QueryValue(db, "select name from faktura").toString(), texture.left(50));
    EXPECT_EQ(platform::QueryValue(db, "select codfakt from faktura").toString(), QString(50, 'c'));
    EXPECT_EQ(platform::QueryValue(db, "select nik from client").toString(), QString(50, 'k'));
    EXPECT_EQ(platform::QueryValue(db, "select namefont from printpar where id_par=2").toString(),
              QString(100, 'f'));
    EXPECT_EQ(platform::QueryValue(db, "select prim from zakaz").toString(), QString(150, 'p'));
    EXPECT_EQ(platform::QueryValue(db, "select nik from zakaz").toString(), QString(50, 'n'));
    EXPECT_EQ(platform::QueryValue(db, "select dvers from zakar").toString(), QString(50, 'v'));
    EXPECT_EQ(platform::QueryValue(db, "select dkoord from zakaz").toString(), corners);
    EXPECT_EQ(platform::QueryValue(db, "select qang from zakaz").toString(), "1,2,");
    // the orders once per file: the kept drawing is not said again
    EXPECT_TRUE(session::CutOverlongTexts(db, drawings).empty());
    platform::ExecStatement(db, "update client set nik=? where id_client=7", {QString(51, 'k')});
    EXPECT_EQ(session::CutOverlongTexts(db, drawings).size(), 1u); // the catalogue at every start
    // an order's texts written too long since, by an earlier build: the list's name cut at the
    // next start (the drawing not said again), the note as the order is opened
    platform::ExecStatement(db, "update zakaz set nik=?, prim=?",
                            {QString(51, QChar(0x0416)), QString(2000000, 'p')});
    const std::vector<session::CutText> again = session::CutOverlongTexts(db, drawings);
    const std::vector<session::CutText> expectedAgain = {
        {"zakaz", "prim", 1, 2000000, 150, QString(30, 'p')},
        {"zakaz", "nik", 1, 51, 50, QString(30, QChar(0x0416))},
    };
    EXPECT_EQ(again, expectedAgain);
    EXPECT_EQ(platform::QueryValue(db, "select nik from zakaz").toString(),
              QString(50, QChar(0x0416)));
    EXPECT_TRUE(session::CutOverlongTexts(db, drawings).empty());
    platform::ExecStatement(db, "update zakaz set prim=?", {QString(2000000, 'q')});
    EXPECT_TRUE(session::CutOverlongTexts(db, drawings).empty());
    const qint64 order = platform::QueryValue(db, "select id_zakaz from zakaz").toLongLong();
    const std::vector<session::CutText> opened =
        session::CutOverlongOrderTexts(db, "zakaz", order);
    const std::vector<session::CutText> expectedOpened = {
        {"zakaz", "prim", 1, 2000000, 150, QString(30, 'q')}};
    EXPECT_EQ(opened, expectedOpened);
    EXPECT_EQ(platform::QueryValue(db, "select prim from zakaz").toString(), QString(150, 'q'));
    EXPECT_TRUE(session::CutOverlongOrderTexts(db, "zakaz", order).empty());
    EXPECT_TRUE(session::CutOverlongOrderTexts(db, "client", 7).empty());

    std::vector<QString> texts(400);
    texts[392] = "Cut:\n%1";
    texts[393] = "\"%1...\" (%2, row %3): %4 characters, now %5";
    texts[395] = "Kept:\n%1";
    texts[396] = "\"%1...\" (%2, row %3): %4 characters, at most %5";
    std::vector<session::CutText> many(11, {"mcolor", "name", 1, 60, 50, "100%2 %5 red"});
    EXPECT_EQ(session::CutTextsText(many, texts),
              "Cut:\n" + QString("\"100%2 %5 red...\" (mcolor.name, row 1): 60 characters, now "
                                 "50\n").repeated(10) + "…");
    many.resize(1);
    many.push_back({"zakaz", "DKoord", 4, 20000, 10452, "1;2;", true});
    EXPECT_EQ(session::CutTextsText(many, texts),
              "Cut:\n\"100%2 %5 red...\" (mcolor.name, row 1): 60 characters, now 50\n\n"
              "Kept:\n\"1;2;...\" (zakaz.DKoord, row 4): 20000 characters, at most 10452");
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("cut");
}

// A cut counts characters as SQLite does, letters beyond two bytes and pairs of UTF-16 units
// alike. The orders' indexes that
// hold a cut name are made anew and find the order by its cut name; an order column given with
// its bound (the split) is cut like the schema's; the file's own way of freeing pages and the
// connection's cache stay.
TEST(CutOverlongTexts, CutsByCharactersAndKeepsTheIndexes)
{
    QTemporaryDir folder;
    QSqlDatabase db = platform::CreateDatabaseFile(folder.filePath("kvdb.sqlite"), "chars");
    session::CreateSchema(db);
    session::UpgradeSchema(db);
    const QString wide = QString::fromUtf8("\U0001F600Ж€").repeated(40); // 4, 2, 3 bytes
    const QString split = QString("a1;12;7;0.0700;0;0;0.0650;0;3;5;4;b").repeated(1000);
    platform::ExecStatement(db, "insert into zakaz(status, nik, prim, fpoint) "
                                "values(0, ?, ?, ?)",
                            {wide, wide + wide, split});
    const int indexes = platform::QueryValue(db, "select count(*) from sqlite_master where "
                                                 "type='index' and tbl_name='zakaz'")
                            .toInt();
    const int secureDelete = platform::SecureDelete(db);
    const int mapped = platform::QueryValue(db, "pragma mmap_size").toInt();
    platform::ExecStatement(db, "pragma cache_size=-65536"); // the session's
    const session::BoundedColumn plans[] = {{{}, "fpoint", 1000}};

    const std::vector<session::CutText> cut = session::CutOverlongTexts(db, {}, plans);
    ASSERT_EQ(cut.size(), 3u); // the row of state 5 the upgrade makes is the first
    const QString thirty = QString::fromUtf8("\U0001F600Ж€").repeated(10);
    EXPECT_EQ(cut[0], (session::CutText{"zakaz", "prim", 2, 240, 150, thirty}));
    EXPECT_EQ(cut[1], (session::CutText{"zakaz", "nik", 2, 120, 50, thirty}));
    EXPECT_EQ(cut[2], (session::CutText{"zakaz", "fpoint", 2, 35000, 1000, split.left(30)}));
    // 50 characters: 16 whole triples and the first two of the next
    const QString name = wide.left(16 * 4) + QString::fromUtf8("\U0001F600Ж");
    EXPECT_EQ(platform::QueryValue(db, "select nik from zakaz where status=0").toString(), name);
    EXPECT_EQ(platform::QueryValue(db, "select length(prim) from zakaz where status=0").toInt(),
              150);
    EXPECT_EQ(platform::QueryValue(db, "select fpoint from zakaz where status=0").toString(),
              split.left(1000));
    EXPECT_EQ(platform::QueryValue(db, "select count(*) from sqlite_master where type='index' "
                                       "and tbl_name='zakaz'")
                  .toInt(),
              indexes);
    EXPECT_EQ(platform::QueryValue(db, "select count(*) from zakaz indexed by zakaz_list where "
                                       "status=0 and nik=?",
                                   {name})
                  .toInt(),
              1);
    EXPECT_EQ(platform::QueryValue(db, "pragma integrity_check").toString(), "ok");
    EXPECT_EQ(platform::SecureDelete(db), secureDelete);
    // the file read through a map while cutting, as before afterwards
    EXPECT_EQ(platform::QueryValue(db, "pragma mmap_size").toInt(), mapped);
    EXPECT_EQ(platform::QueryValue(db, "pragma cache_size").toInt(), -65536);
    EXPECT_NE(platform::QueryValue(db, "pragma cache_spill").toInt(), 0);
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("chars");
}

// A text's characters counted as SQLite counts them, though only texts of more bytes than
// their column holds characters are read: a name of two-byte letters within its 50 characters
// stays, a NUL ends a text, a byte 10xxxxxx after a plain one is a character of its own, a
// blob's length is its bytes, and a letter split between two pieces read is one.
struct CountedName {
    const char *name;
    const char *stored; // an SQL expression
    qint64 length;      // worked out by hand; 0: not beyond the column's 50
};
TEST(CutOverlongTexts, CountsCharactersAsSqliteDoes)
{
    const CountedName names[] = {
        {"fortyTwoByteLetters", "'ЖЖЖЖЖЖЖЖЖЖ'"
                                " || substr(replace(hex(zeroblob(30)), '0', 'Ж'), 1, 30)",
         0},
        {"fiftyTwoTwoByteLettersAndOne", "replace(hex(zeroblob(26)), '0', 'Ж') || 'x'", 53},
        {"nulAfterTen", "cast(x'3031323334353637383900' || zeroblob(90) as text)", 0},
        {"plainThenLoneContinuations",
         "cast(x'41' || replace(hex(zeroblob(30)), '0', x'80') as text)", 61},
        {"blob", "zeroblob(60)", 60},
        {"letterAcrossPieces", "'a' || replace(hex(zeroblob(300000)), '0', 'Ж')", 600001},
        // eight bytes are looked at together: a byte 10xxxxxx first in its eight after a plain
        // one, or after a lead one with more of its kind, and one far into a long name
        {"loneContinuationAfterEightPlain",
         "cast(x'6161616161616161' || x'80' || hex(zeroblob(30)) as text)", 69},
        {"leadAcrossEightWithItsContinuations",
         "cast(x'61616161616161' || x'c3' || x'808080' || hex(zeroblob(30)) as text)", 68},
        {"loneContinuationFarIn",
         "'a' || replace(hex(zeroblob(2000)), '0', 'Ж') || 'b' || cast(x'80' as text) || "
         "hex(zeroblob(5))",
         4013},
    };
    QTemporaryDir folder;
    QSqlDatabase db = platform::CreateDatabaseFile(folder.filePath("kvdb.sqlite"), "count");
    session::CreateSchema(db);
    for (std::size_t k = 0; k < std::size(names); ++k)
        platform::ExecStatement(db,
                                QStringLiteral("insert into client(id_client, nik) values(%1, %2)")
                                    .arg(k + 1)
                                    .arg(names[k].stored));
    std::map<qint64, qint64> found;
    for (const session::CutText &text : session::CutOverlongTexts(db, {}))
        if (text.table == "client")
            found[text.row] = text.length;
    for (std::size_t k = 0; k < std::size(names); ++k) {
        const auto length = found.find(static_cast<qint64>(k + 1));
        EXPECT_EQ(length == found.end() ? 0 : length->second, names[k].length) << names[k].name;
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("count");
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
