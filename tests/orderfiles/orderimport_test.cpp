/*
 * Runs order imports against a fresh SQLite file for each test and checks either the row that
 * reaches table zakaz or the reason it was refused. A test takes the acceptable lines of Order(),
 * changes the few it is about and hands them to InsertOrderLines through Import(). Where the
 * importer needs a decision it calls back into ScriptedQuestions, which answers from values set
 * beforehand and records what was asked. The database and those records last for the whole test,
 * so a second import sees the rows and notices of the first, and answers have to be set before the
 * import that uses them.
 */
#include "orderfiles/orderimport.h"

#include "orderfiles/orderfile.h"
#include "platform/dataset.h"
#include "platform/sqlitedb.h"
#include "session/schema.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>

namespace {

using Fault = orderfiles::RefusedLine::Fault;

using orderfiles::ClashAnswer;
using orderfiles::ImportEnd;

// Answers from a script; records what the user was shown.
class ScriptedQuestions : public orderfiles::ImportQuestions {
public:
    std::vector<int> notices;
    // One entry is used up per question, textures and colours alike, in the order they are asked.
    // An entry of nullopt declines that question, and so does an empty queue, so a test that sets
    // nothing declines every pick.
    std::deque<std::optional<int>> picks;
    // Entry i here and entry i of lists belong to the same question.
    std::vector<QString> prompts;
    std::vector<QStringList> lists;
    ClashAnswer clash = ClashAnswer::Continue;
    int clashes = 0;
    // Three answers are possible: no value at all, a value holding a null string, and a text.
    // TheClashAnswers tries each of them.
    std::optional<QString> version;
    QString versionShown;

    void Notice(int slot) override { notices.push_back(slot); }
    std::optional<int> PickTexture(const QString &prompt, const QStringList &names) override
    {
        return Pick(prompt, names);
    }
    std::optional<int> PickColour(const QString &prompt, const QStringList &names) override
    {
        return Pick(prompt, names);
    }
    ClashAnswer AskClash() override
    {
        ++clashes;
        return clash;
    }
    std::optional<QString> AskVersion(const QString &shown) override
    {
        versionShown = shown;
        return version;
    }

private:
    // Both pick questions end here, so their order relative to each other is kept: for a missing
    // texture the texture's entry comes first and the colour's second.
    std::optional<int> Pick(const QString &prompt, const QStringList &names)
    {
        prompts.push_back(prompt);
        lists.push_back(names);
        if (picks.empty())
            return std::nullopt;
        // Copied out before pop_front, which destroys the element.
        const std::optional<int> pick = picks.front();
        picks.pop_front();
        return pick;
    }
};

// A catalogue of two live clients, three textures (one deleted, one not in use) and colours.
class OrderImportTest : public testing::Test {
protected:
    // Runs before each test, so no test sees another's rows. The ids are given explicitly, which
    // lets tests compare against fixed numbers such as 10 for Matt or 20 for White.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        db = platform::CreateDatabaseFile(m_dir.filePath("kvdb.sqlite"), "import test");
        // a file of this test alone: no need to wait for the disk
        platform::ExecStatement(db, "PRAGMA synchronous=OFF");
        session::CreateSchema(db);
        // Each texture covers one case: Matt and Satin can be offered, Gloss has status 1
        // (deleted), Old has vfakt 1 (not in use). The links in faktwc give Matt White and Ivory,
        // and Satin Black and Ivory; Satin's link to White has status 1, so White is not offered
        // for it.
        for (const char *statement : {
                 "insert into client(id_server, nik, status) values(70, 'O''Brien', 0)",
                 "insert into client(id_server, nik, status) values(71, 'K2', 0)",
                 "insert into faktura(id_server, name, status, vfakt) values(10, 'Matt', 0, 0)",
                 "insert into faktura(id_server, name, status, vfakt) values(11, 'Gloss', 1, 0)",
                 "insert into faktura(id_server, name, status, vfakt) values(12, 'Satin', 0, 0)",
                 "insert into faktura(id_server, name, status, vfakt) values(13, 'Old', 0, 1)",
                 "insert into mcolor(id_server, name) values(20, 'White')",
                 "insert into mcolor(id_server, name) values(21, 'Ivory')",
                 "insert into mcolor(id_server, name) values(22, 'Black')",
                 "insert into faktwc(id_faktura, id_color, status) values(10, 20, 0)",
                 "insert into faktwc(id_faktura, id_color, status) values(10, 21, 0)",
                 "insert into faktwc(id_faktura, id_color, status) values(12, 22, 0)",
                 "insert into faktwc(id_faktura, id_color, status) values(12, 21, 0)",
                 "insert into faktwc(id_faktura, id_color, status) values(12, 20, 1)"})
            platform::ExecStatement(db, statement);
    }
    void TearDown() override
    {
        // The order matters: Qt wants no QSqlDatabase object left on a connection when it is
        // removed, so the member is closed and replaced by an empty one first. It also leaves the
        // file closed before m_dir deletes its directory.
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("import test");
    }

    // An order of K2 with number 5 in texture Matt and colour White.
    static QStringList Order(int count = 57)
    {
        QStringList lines(count, QStringLiteral("null"));
        lines[1] = "5";
        lines[2] = "999";
        lines[4] = "1";
        lines[6] = "45000";
        lines[7] = "2";
        lines[10] = "1";
        // Texts carry their own single quotes, as in the file, and an apostrophe inside one is
        // written twice. Numbers stand bare.
        lines[11] = "'Last=4;0_1=300;1_2=400;2_3=300;0_3=400;'";
        lines[15] = "7";
        lines[16] = "0";
        lines[17] = "0.05";
        lines[22] = "'K2'";
        lines[36] = "'Matt'";
        lines[40] = "'White'";
        return lines;
    }
    orderfiles::ImportResult Import(const QStringList &lines, const QString &extension = "nts")
    {
        // The pair {3, 4} ends up in id_man and id_group of the stored row.
        return orderfiles::InsertOrderLines(db, lines, extension, {3, 4}, questions);
    }
    QVariant Value(const QString &sql, const QVariantList &params = {}) const
    {
        return platform::QueryValue(db, sql, params);
    }
    // Counts orders of any status, including those a test inserted itself.
    int Rows() const { return Value("select count(*) from zakaz").toInt(); }

    QSqlDatabase db;
    ScriptedQuestions questions;

private:
    QTemporaryDir m_dir;
};

// Follows one import from lines to columns. The ids must come from the catalogue, while texts and
// numbers must come from the file.
TEST_F(OrderImportTest, ClientTextureAndColourAreFoundByNameAndTheRowTakesTheLines)
{
    QStringList lines = Order();
    lines[22] = "'o''brien'"; // case does not matter, the apostrophe does no harm
    // The doubled apostrophe is one character of the text. Pasted into a statement it would close
    // the literal and start a second command; the test expects the note to be stored as plain
    // text.
    lines[19] = "'x'');drop table zakaz;--'";
    lines[41] = "'B'";
    lines[43] = "3";
    const orderfiles::ImportResult result = Import(lines);
    ASSERT_EQ(result.end, ImportEnd::Inserted);
    EXPECT_TRUE(questions.notices.empty());
    EXPECT_FALSE(result.loadedFromFile);
    QSqlQuery row = platform::RunStatement(
        db,
        "select id_client, id_faktura, id_color, numzak, nik, prim, dvers, id_man, id_group, "
        "zakdate, steps, kusad, kusady, dang from zakaz where id_zakaz=?",
        {result.idZakaz}, "test");
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toInt(), 70);
    EXPECT_EQ(row.value(1).toInt(), 10);
    EXPECT_EQ(row.value(2).toInt(), 20);
    EXPECT_EQ(row.value(3).toInt(), 5);
    // The name keeps the file's spelling, although the client it matched is written O'Brien.
    EXPECT_EQ(row.value(4).toString(), "o'brien");
    EXPECT_EQ(row.value(5).toString(), "x');drop table zakaz;--");
    EXPECT_EQ(row.value(6).toString(), "B");
    EXPECT_EQ(row.value(7).toInt(), 3);
    EXPECT_EQ(row.value(8).toInt(), 4);
    EXPECT_DOUBLE_EQ(row.value(9).toDouble(), 45000);
    EXPECT_EQ(row.value(10).toInt(), 7);
    EXPECT_DOUBLE_EQ(row.value(11).toDouble(), 0.05);
    EXPECT_DOUBLE_EQ(row.value(12).toDouble(), 0); // line 51 of the file
    EXPECT_EQ(row.value(13).toInt(), 3);
}

struct CountCase {
    const char *name;
    int lineCount;
    bool inserted;
    bool longForm; // namezamer and spayk written
    double kusady;
};

class LineCountTest : public OrderImportTest, public testing::WithParamInterface<CountCase> {};

// Files of different lengths are different layouts. Below 47 lines nothing is stored; from there
// on, each longer layout fills more columns, and the checks show what the columns hold when their
// line is absent.
TEST_P(LineCountTest, TooShortIsBadDataAndShortLayoutsLeaveTheNewestColumns)
{
    const CountCase &c = GetParam();
    QStringList lines = Order(c.lineCount);
    // A decimal comma is accepted here and must be stored as 0.25.
    lines[17] = "0,25";
    if (c.lineCount > 48)
        lines[48] = "'Ann'";
    if (c.lineCount > 51)
        lines[51] = "0.5";
    if (c.lineCount > 52)
        lines[52] = "True";
    const orderfiles::ImportResult result = Import(lines);
    ASSERT_EQ(result.end == ImportEnd::Inserted, c.inserted);
    ASSERT_EQ(Rows(), c.inserted ? 1 : 0);
    if (!c.inserted) {
        // For this fault the first field holds how many lines the file had, not the index of one.
        EXPECT_EQ(result.refused, (orderfiles::RefusedLine{c.lineCount, Fault::TooFewLines}));
        return;
    }
    // A NULL column reads as an empty string, so this doesn't tell an unwritten name from an empty
    // one.
    EXPECT_EQ(Value("select namezamer from zakaz").toString(), c.longForm ? "Ann" : "");
    EXPECT_DOUBLE_EQ(Value("select kusad from zakaz").toDouble(), 0.25);
    EXPECT_DOUBLE_EQ(Value("select kusady from zakaz").toDouble(), c.kusady);
    EXPECT_EQ(Value("select spayk from zakaz").toInt(), c.lineCount > 52 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(OrderLines, LineCountTest,
                         testing::Values(CountCase{"lines45", 45, false, false, 0},
                                         CountCase{"lines46", 46, false, false, 0},
                                         CountCase{"lines47", 47, true, false, 0.25},
                                         CountCase{"lines50", 50, true, false, 0.25},
                                         CountCase{"lines51", 51, true, true, 0.25},
                                         CountCase{"lines52", 52, true, true, 0.5},
                                         CountCase{"lines57", 57, true, true, 0.5}),
                         [](const auto &row) { return std::string(row.param.name); });

struct RangeCase {
    const char *name;
    int line;
    const char *text;
};

class OutOfRangeTest : public OrderImportTest, public testing::WithParamInterface<RangeCase> {};

// All values are checked before the user is asked anything, so nobody picks a texture for a file
// that is then refused. The unknown texture makes this visible: had the check come later, a notice
// would have been recorded.
TEST_P(OutOfRangeTest, IsRefusedNamingItsLineBeforeAnyQuestion)
{
    QStringList lines = Order();
    lines[36] = "'Unknown'"; // a texture to pick: no question may come first
    lines[GetParam().line] = GetParam().text;
    const orderfiles::ImportResult result = Import(lines);
    EXPECT_EQ(result.end, ImportEnd::BadData);
    ASSERT_TRUE(result.refused);
    EXPECT_EQ(result.refused->line, GetParam().line);
    // a script names the statement at fault, a column the range its value missed
    EXPECT_EQ(result.refused->fault, GetParam().line == 11 ? Fault::ScriptValue
                                                            : Fault::OutOfRange);
    if (GetParam().line != 11) {
        // The text is reported as the file has it, for instance 1e23, not as a converted number.
        EXPECT_EQ(result.refused->found, GetParam().text);
    }
    EXPECT_TRUE(questions.notices.empty());
    EXPECT_EQ(Rows(), 0);
}

// Several values target a particular slip in checking. 4294967296 is 2^32 and would become 0 if
// cut to 32 bits; 1e999 is too large for a double; nan compares false with both ends of a range,
// so a test for "below or above" alone would let it through.
INSTANTIATE_TEST_SUITE_P(
    OrderLines, OutOfRangeTest,
    testing::Values(RangeCase{"numzakBeyondAnInt", 1, "1e23"},
                    RangeCase{"numzakAtTheTop", 1, "9223372036854775807"},
                    RangeCase{"numzakNegative", 1, "-5"},
                    RangeCase{"clientKeyBeyondAnInt", 2, "4294967296"},
                    RangeCase{"zakdateHuge", 6, "1e308"},
                    RangeCase{"zakdateBeforeTheDays", 6, "-3"},
                    RangeCase{"kusadHuge", 17, "1e308"},
                    RangeCase{"kusadNegative", 17, "-0.1"},
                    RangeCase{"kusadyHalfOrMore", 51, "0.75"},
                    RangeCase{"cutArea", 44, "1e300"},
                    RangeCase{"seamShift", 55, "-1e6"},
                    RangeCase{"scriptLength", 11, "'Last=4;0_1=1e308;1_2=400;'"},
                    RangeCase{"scriptShape", 11, "'Last=4;0_1=300;Form1(2,0,0,0,1e308,40);'"},
                    RangeCase{"scriptPictureKey", 11,
                              "'Last=4;0_1=300;Form1(16,0,0,0,10,10,0,50,1,1e10);'"},
                    RangeCase{"scriptSeamOffset", 11, "'Last=4;0_1=300;Shov(0,0,1,1,0,1e300);'"},
                    RangeCase{"scriptSideNan", 11, "'Last=4;0_1=nan;1_2=300.0000;2_3=400;'"},
                    RangeCase{"scriptSideUpperNaN", 11, "'Last=4;0_1=300;1_2=NaN;'"},
                    RangeCase{"scriptDiagonalInf", 11, "'Last=4;0_1=300;1_2=400;0_2=-inf;'"},
                    RangeCase{"scriptSideEmpty", 11, "'Last=4;0_1=;1_2=400;'"},
                    RangeCase{"scriptSideBeyondADouble", 11, "'Last=4;0_1=1e999;1_2=400;'"},
                    RangeCase{"scriptShapeNan", 11, "'Last=4;0_1=300;Form1(2,0,0,0,nan,40);'"},
                    RangeCase{"scriptSeamOffsetInf", 11, "'Last=4;0_1=300;Shov(0,0,1,1,0,inf);'"}),
    [](const auto &row) { return std::string(row.param.name); });

// The text is a QString rather than a char pointer because some cases are built by repetition, up
// to 1 << 20 characters.
struct LengthCase {
    const char *name;
    int line;
    QString text; // the text of the literal
    int longest;  // the column's size when refused; 0: inserted
};

class TextLengthTest : public OrderImportTest, public testing::WithParamInterface<LengthCase> {};

// A text longer than its column is refused naming its line: a note of a megabyte went in and
// froze every start after it. A memo (the script) takes what the file holds.
TEST_P(TextLengthTest, ATextLongerThanItsColumnIsRefusedBeforeAnyQuestion)
{
    const LengthCase &c = GetParam();
    QStringList lines = Order();
    lines[36] = "'Unknown'"; // a texture to pick: no question may come first
    // The quotes are not part of the measured length: a note of 150 letters is accepted although
    // its line has 152 characters.
    lines[c.line] = "'" + c.text + "'";
    const orderfiles::ImportResult result = Import(lines);
    if (c.longest > 0) {
        EXPECT_EQ(result.end, ImportEnd::BadData);
        // The fields after the fault are the text found, the two ends of a range and the column's
        // size. Here only the size is set, so the long text itself is not carried in the result.
        EXPECT_EQ(result.refused,
                  (orderfiles::RefusedLine{c.line, Fault::TextTooLong, {}, 0, 0, c.longest}));
        EXPECT_TRUE(questions.notices.empty());
        EXPECT_EQ(Rows(), 0);
    } else {
        // Not Inserted, because the unknown texture leads to a pick that the empty queue declines.
        // Any end other than BadData shows that the length was accepted.
        EXPECT_NE(result.end, ImportEnd::BadData);
        EXPECT_FALSE(result.refused);
    }
}

// Limits are tried at the edge where that is cheap: 150 passes and 151 fails, 1608 is the limit
// and 1609 fails. The largest outlines stay well inside: 402 values of 12 characters make 4824 of
// the 10452 allowed, and 201 values of 4 make 804 of 1608. The script has no size of its own here,
// so 20000 repeats of an 8-character statement pass.
INSTANTIATE_TEST_SUITE_P(
    OrderLines, TextLengthTest,
    testing::Values(LengthCase{"noteOfAMegabyte", 19, QString(1 << 20, QChar(0x0416)), 150},
                    LengthCase{"noteOf151", 19, QString(151, 'n'), 150},
                    LengthCase{"noteOf150", 19, QString(150, 'n'), 0},
                    LengthCase{"shortNameOf51", 22, QString(51, 'k'), 50},
                    LengthCase{"versionOf51", 41, QString(51, 'v'), 50},
                    LengthCase{"madeByOf51", 50, QString(51, 'm'), 50},
                    LengthCase{"scriptOfManyMeasurements", 11,
                               "Last=4;0_1=300;1_2=400;2_3=300;0_3=400;"
                                   + QString("0_2=500;").repeated(20000),
                               0},
                    // the drawing's side columns hold what 201 corners and the cuts across a
                    // kilometre give them; a megabyte of them was read at every start
                    LengthCase{"cornersOfAMegabyte", 42, QString(1 << 20, '1'), 10452},
                    LengthCase{"cornersOfTheLargestOutline", 42,
                               QString("-99999.9999;").repeated(402), 0},
                    LengthCase{"queriedCornersOf1609", 46, QString(1609, '1'), 1608},
                    LengthCase{"manualCutsOfAMegabyte", 18, QString(1 << 20, '1'), 520000},
                    // twenty million characters of curved sides held every start for seconds
                    LengthCase{"curvedSidesOf1609", 54, QString(1609, '1'), 1608},
                    LengthCase{"curvedSidesOfTheLargestOutline", 54,
                               QString("200;").repeated(201), 0}),
    [](const auto &row) { return std::string(row.param.name); });

// A script beyond what a ceiling's holds is refused naming its line: 32,258 additions in a file
// under its size limit held every start of the program after the import for 18 s.
TEST_F(OrderImportTest, AScriptBeyondACeilingsIsRefusedBeforeAnyQuestion)
{
    QString script = "Last=4;0_1=300;1_2=400;2_3=300;0_3=400;";
    // Every statement gets its own number, so none repeats an earlier one.
    for (int id = 1; id <= 32258; ++id)
        script += QStringLiteral("Form%1(1,0,4,0,1,1,1,9,9);").arg(id);
    // Keeps the script below a megabyte, so that it is refused for its number of statements. One
    // addition takes at most 29 characters, which makes about 935,000 in total.
    ASSERT_LT(script.size(), 1 << 20);
    QStringList lines = Order();
    lines[36] = "'Unknown'"; // a texture to pick: no question may come first
    lines[11] = "'" + script + "'";
    const orderfiles::ImportResult result = Import(lines);
    EXPECT_EQ(result.end, ImportEnd::BadData);
    // The last group says which bound was passed, how many the script had and how many are
    // allowed: 32258 against 500.
    EXPECT_EQ(result.refused, (orderfiles::RefusedLine{
                                  11, Fault::ScriptTooLarge, {}, 0, 0, 0,
                                  {outline::ScriptExcess::Bound::FormStatements, 32258, 500}}));
    EXPECT_TRUE(questions.notices.empty());
    EXPECT_EQ(Rows(), 0);
}

// One shape of 480,000 numbers in a 960 KB file cost every start and every page after the
// import.
TEST_F(OrderImportTest, AStatementOfMoreNumbersThanACeilingsIsRefusedNamingItsLine)
{
    // Five numbers are written out and 480000 - 5 are appended, so the one statement holds exactly
    // 480000. At two characters each they stay under the megabyte checked below.
    const QString script = "Last=4;0_1=300;1_2=400;2_3=300;0_3=400;Form1(1,0,4,0,1" +
                           QString(",1").repeated(480000 - 5) + ");";
    ASSERT_LT(script.size(), 1 << 20);
    QStringList lines = Order();
    lines[36] = "'Unknown'"; // a texture to pick: no question may come first
    lines[11] = "'" + script + "'";
    const orderfiles::ImportResult result = Import(lines);
    EXPECT_EQ(result.end, ImportEnd::BadData);
    // Besides the count and the limit this bound also reports 6, which matches the place of Form1
    // in the script: Last=4 is the first statement and the four lengths are the second to fifth.
    EXPECT_EQ(result.refused,
              (orderfiles::RefusedLine{
                  11, Fault::ScriptTooLarge, {}, 0, 0, 0,
                  {outline::ScriptExcess::Bound::StatementValues, 480000, 59711, 6}}));
    EXPECT_TRUE(questions.notices.empty());
    EXPECT_EQ(Rows(), 0);
}

struct CutsCase {
    const char *name;
    int count;   // manual cuts "1;1;" in line 18
    bool refused;
};
class ManualCutsTest : public OrderImportTest, public testing::WithParamInterface<CutsCase> {};

// More manual cuts than a layout takes are refused naming their line: 130,000 of them fit the
// column, and every start after the import said the figure needed more than 10000 seams.
TEST_P(ManualCutsTest, MoreThanALayoutTakesAreRefusedBeforeAnyQuestion)
{
    const CutsCase &c = GetParam();
    QStringList lines = Order();
    lines[36] = "'Unknown'"; // a texture to pick: no question may come first
    // One cut is a pair of values in 4 characters. 130000 of them make 520000, exactly the size of
    // the column, so the length check passes and only the count can refuse them.
    lines[18] = "'" + QString("1;1;").repeated(c.count) + "'";
    const orderfiles::ImportResult result = Import(lines);
    if (c.refused) {
        EXPECT_EQ(result.end, ImportEnd::BadData);
        // The text found is the number of cuts, not the line itself, and the range is 0 to 10000.
        EXPECT_EQ(result.refused, (orderfiles::RefusedLine{18, Fault::TooManyCuts,
                                                           QString::number(c.count), 0, 10000}));
        EXPECT_TRUE(questions.notices.empty());
        EXPECT_EQ(Rows(), 0);
    } else {
        // An accepted file still ends without a row, since the pick for the unknown texture is
        // declined.
        EXPECT_NE(result.end, ImportEnd::BadData);
        EXPECT_FALSE(result.refused);
    }
}

INSTANTIATE_TEST_SUITE_P(OrderLines, ManualCutsTest,
                         testing::Values(CutsCase{"asManyAsSeams", 10000, false},
                                         CutsCase{"oneMore", 10001, true},
                                         CutsCase{"filledColumn", 130000, true}),
                         [](const auto &row) { return std::string(row.param.name); });

// A new number is one above the highest in use, so it can leave the permitted range even when the
// file's own number is fine. This refusal comes after a question, because the clash answer is what
// asks for the number.
TEST_F(OrderImportTest, TheNewNumberOfAClashStopsAtTheLastOrderNumber)
{
    // The same number and the same client as the file, still live: this is what makes the import
    // ask.
    platform::ExecStatement(db, "insert into zakaz(numzak, id_client, status) values(5, 70, 0)");
    // stored by an older import: adding one to it overflowed
    platform::ExecStatement(db, "insert into zakar(numzak, id_client) "
                                "values(9223372036854775807, 70)");
    questions.clash = orderfiles::ClashAnswer::NewNumber;
    QStringList lines = Order();
    lines[22] = "'o''brien'";
    const orderfiles::ImportResult result = Import(lines);
    EXPECT_EQ(result.end, ImportEnd::BadData);
    // The number reported is 1000000000, one past the last permitted 999999999, and not the stored
    // 9223372036854775807 plus one, which a signed 64-bit integer can't hold.
    EXPECT_EQ(result.refused, (orderfiles::RefusedLine{1, Fault::OutOfRange, "1000000000", 0,
                                                       999999999}));
    EXPECT_EQ(questions.clashes, 1);
    // The one row is the order inserted above.
    EXPECT_EQ(Rows(), 1);
}

// A line can fail in two ways: it is no literal at all, or it is a well-formed literal of the
// wrong kind, like the quoted 5 where a number is due.
TEST_F(OrderImportTest, AMalformedLineIsBadDataBeforeAnyQuestion)
{
    struct Malformed {
        int line;
        QString text;
        Fault fault;
    };
    for (const Malformed &c : std::vector<Malformed>{{1, "'5'", Fault::NumberDue},
                                                     {11, "", Fault::NotALiteral},
                                                     {43, "3,5", Fault::NotALiteral},
                                                     {36, "Matt", Fault::NotALiteral},
                                                     {19, "'unclosed", Fault::NotALiteral}}) {
        QStringList lines = Order();
        lines[36] = "'Unknown'";
        lines[c.line] = c.text;
        const orderfiles::ImportResult result = Import(lines);
        EXPECT_EQ(result.end, ImportEnd::BadData) << c.line;
        EXPECT_EQ(result.refused, (orderfiles::RefusedLine{c.line, c.fault, c.text})) << c.line;
    }
    // Checked once after the loop: the records add up over all the imports, so one question in any
    // round would show.
    EXPECT_TRUE(questions.notices.empty());
    EXPECT_TRUE(questions.prompts.empty());
    EXPECT_EQ(Rows(), 0);
}

// Choosing a texture settles the colour too: both are asked, but only the texture's notice is
// shown. The prompts carry the names the file used, so the user sees what is being replaced.
TEST_F(OrderImportTest, AMissingTextureIsPickedAmongLiveTexturesInUseAndThenItsColour)
{
    QStringList lines = Order();
    lines[36] = "'Gloss'"; // deleted here: counts as missing
    // The answers are positions in the lists offered, which are sorted by name. 1 in Matt, Satin
    // is id 12, and 0 in Black, Ivory is id 22.
    questions.picks = {1, 0}; // Satin, then its first colour by name: Black
    const orderfiles::ImportResult result = Import(lines);
    ASSERT_EQ(result.end, ImportEnd::Inserted);
    EXPECT_EQ(questions.notices, std::vector<int>{orderfiles::ReplaceTextureSlot});
    // Stops the test here if a list is missing, before the two lines below index into the vector.
    ASSERT_EQ(questions.lists.size(), 2u);
    EXPECT_EQ(questions.lists[0], QStringList({"Matt", "Satin"}));
    EXPECT_EQ(questions.lists[1], QStringList({"Black", "Ivory"}));
    EXPECT_EQ(questions.prompts, std::vector<QString>({"Gloss", "White"}));
    EXPECT_EQ(Value("select id_faktura from zakaz").toInt(), 12);
    EXPECT_EQ(Value("select id_color from zakaz").toInt(), 22);
}

// A split ceiling saved by another installation numbers its parts' textures and colours as that
// database does (Matt 1, White 2): a part of the ceiling's own texture takes the texture and
// colour this database gives the order, found by name or picked; other parts stay as written.
TEST_F(OrderImportTest, PartsOfTheCeilingsTextureTakeItsIdsHere)
{
    struct Road {
        const char *texture; // the ceiling's texture as the file names it
        std::vector<int> picks;
        const char *plan;    // as stored here
    };
    // The two literals join without a separator, so the text runs on as b1;7;2. Its parts carry
    // the texture and colour pairs 1;2, then 7;2, then 1;9. Only ids equal to the ceiling's own
    // change: with Matt they become 10;20, 7;2 and 10;9. The part of texture 7 keeps its colour 2,
    // and colour 9 stays as well. The numbers 41;9041 and 42 become 0 on both roads.
    const char *const file = "5.0000;6.0000;a0;1;2;0.0100;41;9041;0.0200;0;1;2;b"
                             "1;7;2;0.0000;42;0;0.0000;1;2;3;b2;1;9;0.0000;0;0;0.0000;0;2;3;b";
    for (const Road &road :
         {Road{"'Matt'", {}, // found by name: Matt 10, White 20
               "5.0000;6.0000;a0;10;20;0.0100;0;0;0.0200;0;1;2;b"
               "1;7;2;0.0000;0;0;0.0000;1;2;3;b2;10;9;0.0000;0;0;0.0000;0;2;3;b"},
          Road{"'Gloss'", {1, 0}, // missing here: Satin 12 picked, then Black 22
               "5.0000;6.0000;a0;12;22;0.0100;0;0;0.0200;0;1;2;b"
               "1;7;2;0.0000;0;0;0.0000;1;2;3;b2;12;9;0.0000;0;0;0.0000;0;2;3;b"}}) {
        SCOPED_TRACE(road.texture);
        // Replaces the whole queue, so nothing left from one road can answer a question of the
        // next.
        questions.picks.assign(road.picks.begin(), road.picks.end());
        QStringList lines = Order();
        lines[36] = road.texture;
        lines[52] = "True";
        lines[53] = QStringLiteral("'%1'").arg(file);
        const orderfiles::ImportResult result = Import(lines);
        ASSERT_EQ(result.end, ImportEnd::Inserted);
        // Reads by id because the order of the first road is still in the table during the second.
        EXPECT_EQ(Value("select fpoint from zakaz where id_zakaz=?", {result.idZakaz}).toString(),
                  road.plan);
    }
}

// Black exists in the catalogue, but a colour only counts as found when it is linked to the
// order's texture. Matt stays, and the user chooses from Matt's colours alone.
TEST_F(OrderImportTest, AColourNotOfTheTextureIsPickedAmongItsColours)
{
    QStringList lines = Order();
    lines[40] = "'Black'"; // a colour of Satin, not of Matt
    questions.picks = {1};
    ASSERT_EQ(Import(lines).end, ImportEnd::Inserted);
    EXPECT_EQ(questions.notices, std::vector<int>{orderfiles::SelectColorSlot});
    EXPECT_EQ(questions.lists.at(0), QStringList({"Ivory", "White"}));
    EXPECT_EQ(Value("select id_color from zakaz").toInt(), 20);
}

// Goes through the ways an import can stop at the texture or the colour. The steps build on each
// other: the updates to the catalogue stay in force for those that follow.
TEST_F(OrderImportTest, ADeclinedPickOrNothingToPickStoresNothing)
{
    QStringList lines = Order();
    lines[40] = "'Black'";
    questions.picks = {std::nullopt};
    EXPECT_EQ(Import(lines).end, ImportEnd::Declined);
    lines[36] = "'Gloss'";
    questions.picks = {0, std::nullopt};
    EXPECT_EQ(Import(lines).end, ImportEnd::Declined);
    EXPECT_EQ(Rows(), 0);

    // Satin itself stays live and can be picked; only its links to colours are closed, so the
    // import finds nothing to offer after the pick.
    platform::ExecStatement(db, "update faktwc set status=1 where id_faktura=12");
    lines = Order();
    lines[36] = "'Gloss'";
    questions.picks = {1};
    EXPECT_EQ(Import(lines).end, ImportEnd::NoColours);
    platform::ExecStatement(db, "update faktura set status=1");
    // No answer is queued because none is needed: with every texture deleted there is no list to
    // show.
    EXPECT_EQ(Import(lines).end, ImportEnd::NoTextures);
    EXPECT_EQ(Rows(), 0);
}

// The same file is imported again and again over a live order 5 of K2, each time with a different
// answer. The running counts at the end show which imports asked and which stored a row.
TEST_F(OrderImportTest, TheClashAnswers)
{
    platform::ExecStatement(db, "insert into zakaz(numzak, id_client, status) values(5, 71, 0)");
    platform::ExecStatement(db, "insert into zakaz(numzak, id_client, status) values(12, 71, 0)");
    platform::ExecStatement(db, "insert into zakaz(numzak, id_client, status) values(40, 71, 1)");
    platform::ExecStatement(db, "insert into zakar(numzak, id_client, status) values(15, 71, 0)");
    const int before = Rows();
    QStringList lines = Order();
    lines[41] = "'B'";

    questions.clash = ClashAnswer::Cancel;
    // Cancelling a clash ends as BadData, not as Declined, which is how a cancelled pick ends.
    EXPECT_EQ(Import(lines).end, ImportEnd::BadData);
    EXPECT_EQ(Rows(), before);

    questions.clash = ClashAnswer::NewNumber;
    int id = Import(lines).idZakaz;
    // The highest number counted is 15, from zakar, so the new one is 16. Order 40 is deleted and
    // doesn't count; if it did, the result would be 41.
    EXPECT_EQ(Value("select numzak from zakaz where id_zakaz=?", {id}).toInt(), 16);

    questions.clash = ClashAnswer::Continue;
    id = Import(lines).idZakaz;
    EXPECT_EQ(Value("select numzak from zakaz where id_zakaz=?", {id}).toInt(), 5);
    EXPECT_EQ(Value("select dvers from zakaz where id_zakaz=?", {id}).toString(), "B");

    questions.clash = ClashAnswer::NewVersion;
    questions.version = "A2";
    id = Import(lines).idZakaz;
    EXPECT_EQ(questions.versionShown, "B");
    EXPECT_EQ(Value("select dvers from zakaz where id_zakaz=?", {id}).toString(), "A2");
    // A null string is still an answer, but the row keeps the file's version B.
    questions.version = QString();
    id = Import(lines).idZakaz;
    EXPECT_EQ(Value("select dvers from zakaz where id_zakaz=?", {id}).toString(), "B");
    // Now there is no answer at all, and the file has no version either. The order is stored all
    // the same, with NULL in the column, and the user was shown an empty text.
    questions.version.reset();
    lines[41] = "null";
    id = Import(lines).idZakaz;
    EXPECT_EQ(questions.versionShown, "");
    EXPECT_TRUE(Value("select dvers from zakaz where id_zakaz=?", {id}).isNull());
    EXPECT_EQ(questions.clashes, 6);
    // Six imports asked and five stored a row: only the cancelled one did not.
    EXPECT_EQ(Rows(), before + 5);

    // a deleted order of the number, or another client's, is no clash
    lines[1] = "40";
    Import(lines);
    lines[22] = "'O''Brien'";
    lines[1] = "5";
    Import(lines);
    // Still six: neither of the last two imports asked. The first has the number of K2's deleted
    // order 40, the second has number 5 but belongs to the other client.
    EXPECT_EQ(questions.clashes, 6);
}

// The extension decides the treatment: td2 marks the result as loaded from a file and shows a
// notice, while the nts import of the first test did neither.
TEST_F(OrderImportTest, ADesignerDrawingGetsItsFixesAndItsNotice)
{
    QStringList lines = Order();
    lines[15] = "63";
    lines[5] = "null";
    lines[6] = "40848,5";
    lines[53] = "3";
    lines[54] = "105";
    const orderfiles::ImportResult result = Import(lines, "td2");
    ASSERT_EQ(result.end, ImportEnd::Inserted);
    EXPECT_TRUE(result.loadedFromFile);
    EXPECT_EQ(questions.notices, std::vector<int>{orderfiles::CheckDesignSlot});
    EXPECT_EQ(Value("select steps from zakaz").toInt(), 8255);
    EXPECT_EQ(Value("select id_garpun from zakaz").toInt(), 1);
    EXPECT_DOUBLE_EQ(Value("select zakdate from zakaz").toDouble(), 40848.5);
}

TEST_F(OrderImportTest, RandomBytesAndCutFilesStoreNothing)
{
    const QByteArray whole = orderfiles::OrderFileBytes(Order());
    // A fixed seed gives the same bytes in every run, so a failing round can be repeated by its
    // number.
    QRandomGenerator random(33);
    // Scrambling a second time with the same key is relied on to give back the plain text at the
    // same positions, so offsets found in it can be used to cut the scrambled bytes.
    const QByteArray plain = orderfiles::Scramble(whole, orderfiles::OrderFileKey);
    // a file cut after a whole line, or a number, is an older layout or an unterminated one;
    // a cut inside a text leaves its quote open
    const int script = static_cast<int>(plain.indexOf("'Last"));
    const int scriptLength = static_cast<int>(plain.indexOf("\r\n", script)) - script;
    for (int round = 0; round < 200; ++round) {
        // The script's literal is 41 characters long with its quotes, so the draw is 0 to 38. The
        // cut keeps at least the opening quote and always loses the closing one.
        const int cut = script + 1 + random.bounded(scriptLength - 2);
        // Odd rounds cut a real file; even rounds take up to 3999 random bytes, and a length of 0
        // is possible.
        QByteArray bytes = round % 2 ? whole.left(cut) : QByteArray(random.bounded(4000), '\0');
        if (round % 2 == 0)
            for (char &byte : bytes)
                byte = static_cast<char>(random.bounded(256));
        // Refusing the bytes outright is as good a result as reading them: the import is tried
        // only if lines come back, and then it must not store an order.
        const std::optional<QStringList> lines = orderfiles::ReadOrderTextLines(bytes, "nts");
        if (lines) {
            EXPECT_NE(Import(*lines).end, ImportEnd::Inserted) << round;
        }
    }
    EXPECT_EQ(Rows(), 0);
}

} // namespace
