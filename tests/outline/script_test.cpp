/*
 * Checks the text form of an outline: a script is cut at its semicolons, each statement is sorted
 * by its head, and its text is then read as a corner count, a measure, a shape or a seam. The
 * writers are checked against exact text, and where the format loses nothing the result is read
 * back. Further tests find the first value a script is refused for, or the first size limit it
 * exceeds, and turn that finding into a message. The last ones turn corner indices into letters
 * and back. Most tests are tables of input and expected result, and they need no order among
 * themselves.
 */
#include "outline/cornername.h"
#include "outline/script.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

namespace {

using outline::FormTokens;
using outline::StatementKind;
using Statements = std::vector<std::string>;

// The semicolon stays part of its statement, so joining the pieces gives the text back, except for
// an unterminated tail. A lone ";" counts as a statement of its own, which keeps the positions of
// those after it.
TEST(Script, SplitKeepsEachSemicolonAndDropsTheUnterminatedTail)
{
    struct Case {
        const char *script;
        Statements statements;
    };
    for (const Case &c : {
             Case{"", {}},
             Case{"Last=5", {}}, // no complete statement at all
             Case{"Last=5;", {"Last=5;"}},
             Case{"Last=5;0_1=3.0000;tail", {"Last=5;", "0_1=3.0000;"}},
             Case{"Last=5;;0_1=3;", {"Last=5;", ";", "0_1=3;"}},
         }) {
        EXPECT_EQ(outline::SplitStatements(c.script), c.statements) << c.script;
    }
    EXPECT_EQ(outline::JoinStatements(outline::SplitStatements("Last=4;0_1=2.0000;junk")),
              "Last=4;0_1=2.0000;");
}

TEST(Script, AppendingClosesALastStatementTypedWithoutItsSemicolon)
{
    const std::pair<std::string, std::string> cases[] = {
        {"Last=4;0_1=300", "Last=4;0_1=300;Form1(10,1,0,2);"},
        {"Last=4;0_1=300 \r\n", "Last=4;0_1=300; \r\nForm1(10,1,0,2);"},
        {"Last=4;", "Last=4;Form1(10,1,0,2);"},
        {"Last=4; ", "Last=4; Form1(10,1,0,2);"},
        {"Last=4", "Last=4;Form1(10,1,0,2);"},
        {"", "Form1(10,1,0,2);"},
    };
    // The missing semicolon goes right behind the last visible character, before trailing blanks
    // and line ends. Without it "0_1=300" and the new shape would run together into one statement.
    // The added text is 16 characters long, so cutting 16 off the expected result leaves what
    // CloseLastStatement alone must return.
    for (const auto &[script, appended] : cases) {
        EXPECT_EQ(outline::AppendStatement(script, "Form1(10,1,0,2);"), appended) << script;
        // closed, nothing is appended: the statement is read again, nothing else changes
        const std::string closed = appended.substr(0, appended.size() - 16);
        EXPECT_EQ(outline::CloseLastStatement(script), closed) << script;
    }
}

// MeasureStatement is also the kind for everything with no known head, such as "Las;" or ";". It
// does not promise a readable measure; ReadMeasure decides that.
TEST(Script, KindIsTheTrimmedHeadComparedCaseSensitively)
{
    struct Case {
        const char *statement;
        StatementKind kind;
    };
    for (const Case &c : {
             Case{"Last=12;", StatementKind::LastStatement},
             Case{" Last=12;", StatementKind::LastStatement},
             Case{"Form1(5,0,2,1,20.0000,20.0000);", StatementKind::FormStatement},
             Case{"\t Form1(5,0,2,1);", StatementKind::FormStatement},
             Case{"Shov(0,0,1,1,0,0);", StatementKind::ShovStatement},
             Case{"form1(5,0,2,1);", StatementKind::MeasureStatement},
             Case{"0_1=300.0000;", StatementKind::MeasureStatement},
             Case{"Las;", StatementKind::MeasureStatement},
             Case{";", StatementKind::MeasureStatement},
         }) {
        EXPECT_EQ(outline::ClassifyStatement(c.statement), c.kind) << c.statement;
    }
}

// Leading blanks are skipped and reading stops at the first character that does not fit, so "
// 12.9mm" gives 12. Fractions are cut towards zero, -3.7 to -3, and text without a number gives 0.
// A value beyond int is held at its limit, because converting such a double directly is undefined
// in C++.
TEST(Script, IntegersAreReadLeniently)
{
    struct Case {
        const char *text;
        int value;
    };
    for (const Case &c : {Case{"12", 12}, Case{" 12.9mm", 12}, Case{"-3.7", -3}, Case{"abc", 0},
                          Case{"", 0}, Case{"1e20", INT_MAX}, Case{"-1e20", INT_MIN}}) {
        EXPECT_EQ(outline::ReadInteger(c.text), c.value) << c.text;
    }
}

// The count is read from the first statement and accepted from 3 to 201. Everything else gives 0,
// which callers can take as no usable outline: 2 and 202 both do, and so does a "Last=5;" in
// second place.
TEST(Script, CornerCountIsStatementZeroWithinTheBoxRange)
{
    struct Case {
        Statements statements;
        int count;
    };
    for (const Case &c : {
             Case{{"Last=12;"}, 12},
             Case{{" Last=12;"}, 12},
             Case{{"Last=3;", "0_1=1;"}, 3},
             Case{{"Last=201;"}, 201},
             Case{{"Xxxx=7;"}, 7}, // the prefix is not checked
             Case{{}, 0},
             Case{{"Last=0;"}, 0},
             Case{{"Last=-4;"}, 0},
             Case{{"Last=2;"}, 0},
             Case{{"Last=202;"}, 0},
             Case{{"Last=2000000000;"}, 0}, // would allocate a matrix without bound
             Case{{"Last;"}, 0},
             Case{{"0_1=300;", "Last=5;"}, 0},
         }) {
        // front() on an empty vector is undefined, and one of the rows has no statements, hence
        // the check in the message.
        EXPECT_EQ(outline::ReadCornerCount(c.statements), c.count)
            << (c.statements.empty() ? "" : c.statements.front());
    }
    EXPECT_EQ(outline::WriteLastStatement(12), "Last=12;");
}

// The pieces are split at "_" and "=". The separators must be there but the number may be missing:
// "0_2=;" is a measure of 0, while "0_1;" is none. The corners keep their written order, as in
// "4_0=300;", and negative ones are refused.
TEST(Script, MeasureStatementsNeedThreePiecesAndNonNegativeCorners)
{
    struct Case {
        const char *statement;
        std::optional<outline::Measure> measure;
    };
    for (const Case &c : {
             Case{"3_7=250.5;", outline::Measure{3, 7, 250.5}},
             Case{"4_0=300;", outline::Measure{4, 0, 300}},
             Case{"0_2=12.34cm;", outline::Measure{0, 2, 12.34}},
             Case{"0_2=;", outline::Measure{0, 2, 0}},
             Case{"0_1;", std::nullopt},
             Case{"01=5;", std::nullopt},
             Case{"abc;", std::nullopt},
             Case{";", std::nullopt},
             Case{"-1_2=5;", std::nullopt},
             Case{"1_-2=5;", std::nullopt},
         }) {
        EXPECT_EQ(outline::ReadMeasure(c.statement), c.measure) << c.statement;
    }
    EXPECT_EQ(outline::WriteMeasureStatement(0, 1, 300), "0_1=300.0000;");
    EXPECT_EQ(outline::WriteMeasureStatement(2, 5, 12.345678), "2_5=12.3457;");
}

TEST(Script, LevelTransitionReadsTheExtraValueAfterItsTrailingComma)
{
    const std::optional<FormTokens> form = outline::ReadFormTokens("Form4(11,0,1,2,5,10,12,);");
    ASSERT_TRUE(form);
    // The tokens are the id 4, the kind 11, three leading numbers and then the values. Nothing
    // stands behind the trailing comma, so a fourth value of 0 is read. Writing three values gives
    // the same text, which is why text and tokens do not match one to one for this kind.
    EXPECT_EQ(*form, (FormTokens{4, 11, 0, 1, 2, {5, 10, 12, 0}}));
    EXPECT_EQ(outline::WriteFormStatement(FormTokens{4, 11, 0, 1, 2, {5, 10, 12}}),
              "Form4(11,0,1,2,5,10,12,);");
}

// Each kind's number formats, and the tokens it reads back as.
TEST(Script, FormStatementsAreWrittenWithTheirKindsFormats)
{
    // A third has no finite decimal form, so the written text shows how many digits each place
    // gets. Cut to 15 digits it reads back as a different double, so the rows that use it are left
    // out of the comparison of tokens.
    const double third = 1.0 / 3.0;
    struct Case {
        FormTokens tokens;
        const char *text;
        bool exactRoundTrip;
    };
    for (const Case &c : {
             // Number formats depend on the place, not on the value: here 20 is written as
             // 20.0000, while whole-number places such as the 12 in the kind 4 row stay bare. A
             // changed format would alter the text of stored shapes.
             Case{{1, 5, 0, 2, 1, {20, 20}}, "Form1(5,0,2,1,20.0000,20.0000);", true},
             Case{{3, 10, 1, 0, 7, {}}, "Form3(10,1,0,7);", true},
             Case{{2, 1, 0, 4, 3, {10, 20, 30, 100, 50, 1}},
                  "Form2(1,0,4,3,10.0000,20.0000,30.0000,100.0000,50.0000,1);", true},
             Case{{4, 4, 1, 4, 2, {15, 200, 100, 12, 230.5}},
                  "Form4(4,1,4,2,15.0000,200.0000,100.0000,12,230.5000);", true},
             Case{{8, 6, 2, 2, 1, {10, 20, 45, 30, 1, 36}},
                  "Form8(6,2,2,1,10.0000,20.0000,45.0000,30.0000,1,36);", true},
             Case{{6, 7, 2, 4, 0, {1, 2, 3, 0, 1, 100, 1, 2, 150.5, 555, 555, 1}},
                  "Form6(7,2,4,0,1.0000,2.0000,3.0000,0,1,100.0000,1,2,150.5000,555,555,1);",
                  true},
             Case{{9, 8, 2, 2, 0, {5, 6, 30, 40, 20, 24, 2}},
                  "Form9(8,2,2,0,5.0000,6.0000,30.0000,40.0000,20.0000,24,2);", true},
             Case{{10, 14, 3, 0, 5, {1, 90}}, "Form10(14,3,0,5,1,90.0000);", true},
             Case{{11, 16, 2, 4, 0, {1, 2, 15, 40, 1.5, 77}},
                  "Form11(16,2,4,0,1.0000,2.0000,15.0000,40.0000,1.5000,77);", true},
             Case{{12, 17, 0, 3, 2, {30, 30, 8}}, "Form12(17,0,3,2,30.0000,30.0000,8);", true},
             Case{{5, 22, 0, 0, 2, {30, 40, 4}}, "Form5(22,0,0,2,30.0000,40.0000,4);", true},
             Case{{13, 25, 0, 0, 0, {1.5, 2, 3, 4}},
                  "Form13(25,0,0,0,1.5000,2.0000,3.0000,4.0000);", true},
             // the last point carries 16 significant digits, every other point 15
             Case{{7, 15, 2, 2, 0, {2, third, 0, 100, third}},
                  "Form7(15,2,2,0,2,0.333333333333333,0,100,0.3333333333333333);", false},
             Case{{14, 11, 1, 2, 3, {6, 10.25, third}},
                  "Form14(11,1,2,3,6,10.25,0.333333333333333,);", false},
         }) {
        EXPECT_EQ(outline::WriteFormStatement(c.tokens), c.text);
        if (c.exactRoundTrip) {
            EXPECT_EQ(outline::ReadFormTokens(c.text), c.tokens) << c.text;
        }
    }
}

// A shape of more numbers than any ceiling's statement is none: one of ten million numbers held
// every page that reads the shapes for seconds.
TEST(Script, AShapeOfMoreNumbersThanAStatementHoldsIsNone)
{
    const auto polygon = [](int values) { // the kind and three leading numbers among them
        std::string statement = "Form1(15,0,0,0";
        for (int k = 4; k < values; ++k)
            statement += ",1";
        return statement + ");";
    };
    // The limit itself is still accepted and one number more gives no tokens at all, rather than a
    // shortened shape.
    EXPECT_TRUE(outline::ReadFormTokens(polygon(outline::MaxStatementValues)));
    EXPECT_FALSE(outline::ReadFormTokens(polygon(outline::MaxStatementValues + 1)));
}

TEST(Script, DamagedFormStatementsReadAsZerosWithoutThrowing)
{
    // a rectangle cut short: its missing values read as 0
    const std::optional<FormTokens> shortRectangle =
        outline::ReadFormTokens("Form2(1,0,4,3,10,20);");
    ASSERT_TRUE(shortRectangle);
    // A known kind is padded with zeros to its full number of values, here from two to six, and
    // Value() gives 0 beyond the end. Code that uses a shape can therefore ask for a value by
    // position without checking the length.
    EXPECT_EQ(shortRectangle->values, (std::vector<double>{10, 20, 0, 0, 0, 0}));
    EXPECT_EQ(shortRectangle->Value(40), 0);

    const std::optional<FormTokens> bare = outline::ReadFormTokens("Form;");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->id, 0);
    EXPECT_EQ(bare->kind, 0);
    EXPECT_EQ(bare->values.size(), 6u); // a triangle's six values

    const std::optional<FormTokens> unknownKind = outline::ReadFormTokens("Form3(99,1,2,3,4);");
    ASSERT_TRUE(unknownKind);
    // For a kind without a known layout there is no length to pad to, so the one value that was
    // written is kept as it is.
    EXPECT_EQ(*unknownKind, (FormTokens{3, 99, 1, 2, 3, {4}}));

    // leading blanks: classified by the trimmed text, tokens read from the untrimmed fifth
    const std::optional<FormTokens> blanks = outline::ReadFormTokens("  Form1(5,0,2,1,20,20);");
    ASSERT_TRUE(blanks);
    EXPECT_EQ(blanks->id, 0);
    EXPECT_EQ(blanks->kind, 5);

    EXPECT_FALSE(outline::ReadFormTokens("Shov(0,0,1,1,0,0);"));
    EXPECT_FALSE(outline::ReadFormTokens("0_1=300.0000;"));
}

// A stored script is read as an order file is: the first statement the file reader refuses is
// named, a measure by its corners and its length as it stands.
struct RefusedCase {
    const char *name;
    const char *script;
    // Holds the statement without its semicolon, the two corners, the value's text and whether
    // that text fails as a number. A shape or seam has no measured pair, so its corners are -1 and
    // the text is empty. Nothing refused is nullopt.
    std::optional<outline::RefusedValue> refused;
};

class FirstRefusedValueTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(FirstRefusedValueTest, NamesTheFirstValueTheFileReaderRefuses)
{
    const RefusedCase &c = GetParam();
    EXPECT_EQ(outline::FirstRefusedValue(c.script), c.refused);
}

const char *const LRoom = "Last=6;0_1=400.0000;1_2=300.0000;2_3=200.0000;3_4=200.0000;"
                          "4_5=200.0000;0_5=500.0000;0_2=500.0000;";

// Script order decides: "0_1=nan" is named although "2_3=inf" follows it. 1e999 does not fit a
// double and counts as no number, while 1e200 is a finite double and is refused for its size, with
// the flag false. A blank value is reported with empty text, but its statement keeps the blank.
INSTANTIATE_TEST_SUITE_P(
    Script, FirstRefusedValueTest,
    testing::Values(
        RefusedCase{"sound", LRoom, std::nullopt},
        RefusedCase{"notANumber", "Last=6;1_2=300;0_1=nan;2_3=inf;",
                    outline::RefusedValue{"0_1=nan", 0, 1, "nan", true}},
        RefusedCase{"infinity", "Last=6;2_3=inf;",
                    outline::RefusedValue{"2_3=inf", 2, 3, "inf", true}},
        RefusedCase{"beyondADouble", "Last=6;0_5=1e999;",
                    outline::RefusedValue{"0_5=1e999", 0, 5, "1e999", true}},
        RefusedCase{"empty", "Last=6;0_1=;", outline::RefusedValue{"0_1=", 0, 1, "", true}},
        RefusedCase{"blankOnly", "Last=6;0_1= ;", outline::RefusedValue{"0_1= ", 0, 1, "", true}},
        // a number beyond any room: the plan names it with its length
        RefusedCase{"beyondAnyRoom", "Last=6;0_1=1e200;",
                    outline::RefusedValue{"0_1=1e200", 0, 1, "1e200", false}},
        RefusedCase{"seamOffset", "Last=4;Shov(0,0,1,1,0,nan);",
                    outline::RefusedValue{"Shov(0,0,1,1,0,nan)", -1, -1, "", false}},
        RefusedCase{"formValue", "Last=4;Form1(20,0,0,1,nan,10,0);",
                    outline::RefusedValue{"Form1(20,0,0,1,nan,10,0)", -1, -1, "", false}},
        RefusedCase{"unterminatedTailIsNoStatement", "Last=4;0_1=300;0_2=nan",
                    std::nullopt}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(Script, RefusedValuesAreToldByTheirMeasurementOrStatement)
{
    // The table is indexed by message number, so it must reach past 351. The flag selects 350, a
    // corner pair without the flag selects 305, and corners of -1 select 351. The length is
    // repeated as typed, 1e200, and not written out in digits.
    std::vector<QString> msg(360);
    msg[305] = "the length %1 of %2 is larger than any room.";
    msg[350] = "the measurement %1 holds \"%2\", which is not a number.";
    msg[351] = "the stored statement \"%1\" is refused.";
    EXPECT_EQ(outline::RefusedValueText({"0_1=nan", 0, 1, "nan", true}, msg),
              "the measurement AB holds \"nan\", which is not a number.");
    EXPECT_EQ(outline::RefusedValueText({"0_1=", 0, 1, "", true}, msg),
              "the measurement AB holds \"\", which is not a number.");
    EXPECT_EQ(outline::RefusedValueText({"1_3=1e200", 1, 3, "1e200", false}, msg),
              "the length 1e200 of BD is larger than any room.");
    EXPECT_EQ(outline::RefusedValueText({"Shov(0,0,1,1,0,nan)", -1, -1, "", false}, msg),
              "the stored statement \"Shov(0,0,1,1,0,nan)\" is refused.");
}

// ReadFormTokens pads this rectangle to six values, and afterwards a written 0 cannot be told from
// a filled one. The count therefore comes from the text: two values here, and four where the last
// is the empty place behind a trailing comma.
TEST(Script, WrittenValueCountIsTheValuesBeforePadding)
{
    EXPECT_EQ(outline::WrittenValueCount("Form2(1,0,4,3,10,20);"), 2u);
    EXPECT_EQ(outline::WrittenValueCount("Form4(11,0,1,2,5,10,12,);"), 4u); // trailing ","
    EXPECT_EQ(outline::WrittenValueCount("Form;"), 0u);
    EXPECT_EQ(outline::WrittenValueCount("0_1=300.0000;"), 0u);
}

// A script holds no more than a ceiling's: every pair of 201 corners measured once, 500 shapes
// and lamps, 10,000 points of curves and polygons.
struct BoundsCase {
    const char *name;
    int measures;
    int lamps;      // mounting elements: no points
    int circles;    // of 1000 points each
    int extra;      // a statement of extra points, 0 for none
    bool damaged;   // the lamps carry a value beyond any room
    std::optional<outline::ScriptExcess> excess;
    // These two stand last and have defaults, so the rows that do not need typed circles can leave
    // them out.
    int typedCircles = 0; // circles of typedPoints points each, as the editor writes them
    int typedPoints = 0;
};
std::string BoundsScript(const BoundsCase &c)
{
    std::string script = "Last=201;";
    // The measures serve to reach a number of statements: k = 0 gives 0_1 and k = 200 gives 0_2.
    // The corner numbers stay within the 201 corners of the first statement.
    for (int k = 0; k < c.measures; ++k)
        script += std::to_string(k % 200) + "_" + std::to_string(k / 200 + 1) + "=100;";
    script += "Shov(0,0,0,1,0,0);";
    int id = 0;
    for (int k = 0; k < c.lamps; ++k)
        script += "Form" + std::to_string(++id) + (c.damaged ? "(20,0,0,0,1e99,0,5);"
                                                             : "(20,0,0,0,10,20,5);");
    for (int k = 0; k < c.circles; ++k)
        script += "Form" + std::to_string(++id) + "(6,2,2,0,10,10,0,20,0,1000);";
    for (int k = 0; k < c.typedCircles; ++k)
        script += "Form" + std::to_string(++id) + "(6,2,2,0,10,10,0,20,0," +
                  std::to_string(c.typedPoints) + ");";
    if (c.extra > 0) { // a polygon of that many points
        // The polygon writes its point count first and then an x and y for each point, so 1000
        // points take 2001 values after the leading numbers.
        script += "Form" + std::to_string(++id) + "(15,2,2,0," + std::to_string(c.extra);
        for (int k = 0; k < c.extra; ++k)
            script += "," + std::to_string(k) + ",0";
        script += ");";
    }
    return script;
}
class ScriptBoundsTest : public testing::TestWithParam<BoundsCase> {};
TEST_P(ScriptBoundsTest, TheFirstBoundBeyondIsNamedWithWhatTheScriptHolds)
{
    EXPECT_EQ(outline::ScriptBeyondBounds(BoundsScript(GetParam())), GetParam().excess);
}
using Bound = outline::ScriptExcess::Bound;
// The statement limit is 1 + 20100 + 1 + 500 = 20602: the corner count, the 201 * 200 / 2 pairs,
// the seam and the shapes. Ten circles of 1000 points fill the 10000 points, so a polygon of one
// point goes over. Nine circles and a polygon of 1000 points just fit, and would not if x and y
// counted separately. Six circles typed with 2000 count 6000, not 12000.
INSTANTIATE_TEST_SUITE_P(Script, ScriptBoundsTest, testing::Values(
    BoundsCase{"atEveryBound", 20100, 490, 10, 0, false, std::nullopt},
    BoundsCase{"oneStatementMore", 20101, 490, 10, 0, false,
               outline::ScriptExcess{Bound::Statements, 20603, 20602}},
    BoundsCase{"oneLampMore", 0, 491, 10, 0, false,
               outline::ScriptExcess{Bound::FormStatements, 501, 500}},
    BoundsCase{"damagedLampsCountToo", 0, 501, 0, 0, true,
               outline::ScriptExcess{Bound::FormStatements, 501, 500}},
    BoundsCase{"onePointMore", 0, 0, 10, 1, false,
               outline::ScriptExcess{Bound::Points, 10001, 10000}},
    BoundsCase{"polygonPointsAreItsPairs", 0, 0, 9, 1000, false, std::nullopt},
    // six circles typed with 2000 points each are built with 1000 each
    BoundsCase{"curvesCountAsBuilt", 0, 0, 0, 0, false, std::nullopt, 6, 2000}),
    [](const auto &row) { return std::string(row.param.name); });

// Each kind keeps its point count in a different place, so a new kind with points needs its own
// rule here. The result is held between 0 and 1000: -5 gives 0 and 5000 gives 1000. Otherwise a
// negative count could hide the points of other shapes in the script's total.
TEST(Script, PointCountsOfTheShapesThatCarryThem)
{
    const std::pair<const char *, long long> shapes[] = {
        {"Form1(4,0,4,0,30,100,0,25,0);", 25},          // segment: N is its fourth value
        {"Form1(6,2,2,0,10,10,0,20,0,36);", 36},         // circle: the sixth
        {"Form1(8,2,2,0,10,10,0,20,30,48,0);", 48},      // ellipse: the sixth
        {"Form1(17,0,3,0,10,10,12);", 12},               // rounded corner: the third
        {"Form1(7,2,5,0,0,0,0,0,1,100,555,555,0);", 5},  // side polygon: q
        {"Form1(15,2,3,0,3,0,0,10,0,10,10);", 3},        // polygon: its pairs
        {"Form1(6,2,2,0,10,10,0,20,0,-5);", 0},          // no negative counts
        // the editor writes a count as typed; the plan builds 1000 points of it and says so
        {"Form1(6,2,2,0,10,10,0,20,0,2000);", 1000},
        {"Form1(4,0,4,0,30,100,0,5000,0);", 1000},
        {"Form1(1,0,4,0,10,10,10,100,50,0);", 0},        // a rectangle: its own few
        {"Form1(20,0,0,0,10,20,5);", 0}};                // a lamp adds none
    for (const auto &[statement, points] : shapes) {
        const std::optional<FormTokens> form = outline::ReadFormTokens(statement);
        ASSERT_TRUE(form) << statement;
        EXPECT_EQ(outline::FormPointCount(*form, outline::WrittenValueCount(statement)), points)
            << statement;
    }
}

// One statement holds no more numbers than the longest a window writes: a side polygon of 200
// points with every pair measured. A lamp of 480,000 numbers was taken before.
TEST(Script, OneStatementHoldsNoMoreNumbersThanTheLongestAWindowWrites)
{
    // 200 points have 200 * 199 / 2 = 19900 pairs of three numbers each, 59700 in all. With the 8
    // numbers in front and the 3 at the end that makes 59711, exactly the limit used in the cases
    // below.
    std::string sides = "Form2(7,2,200,0,0,0,0,0";
    for (int i = 0; i < 200; ++i)
        for (int j = i + 1; j < 200; ++j)
            sides += "," + std::to_string(i) + "," + std::to_string(j) + ",100";
    sides += ",555,555,0);";
    const auto lamp = [](int values) { // five leading numbers, then zeros
        std::string statement = "Form3(20,0,0,0,10";
        for (int k = 5; k < values; ++k)
            statement += ",0";
        return statement + ");";
    };
    const std::string head = "Last=4;0_1=300;";
    // The head takes 15 bytes and this statement 9 besides its zeros, 24 together. MaxScriptBytes
    // - 24 zeros thus fill the limit of 2097152 exactly, in a script of three statements with few
    // numbers, so that no other bound is met first.
    const auto zeros = [](long long count) {
        return "0_2=300." + std::string(static_cast<std::size_t>(count), '0') + ";";
    };
    const struct {
        const char *name;
        std::string script;
        std::optional<outline::ScriptExcess> excess;
    } cases[] = {
        {"sidePolygonOfEveryPair", head + sides, std::nullopt},
        {"lampAtTheBound", head + lamp(59711), std::nullopt},
        {"lampOneNumberMore", head + sides + lamp(59712),
         outline::ScriptExcess{Bound::StatementValues, 59712, 59711, 4}},
        {"lampOf480000", head + lamp(480000),
         outline::ScriptExcess{Bound::StatementValues, 480000, 59711, 3}},
        // one measure of a length written with two million zeros: its bytes are the bound
        {"bytesAtTheBound", head + zeros(outline::MaxScriptBytes - 24), std::nullopt},
        {"oneByteMore", head + zeros(outline::MaxScriptBytes - 23),
         outline::ScriptExcess{Bound::Bytes, 2097153, 2097152}},
    };
    // The last field of the excess is the statement's position counted from 1. The long lamp is
    // the fourth behind the two of the head and the side polygon, which is itself at the limit and
    // passes, and the third when it follows the head directly.
    for (const auto &c : cases)
        EXPECT_EQ(outline::ScriptBeyondBounds(c.script), c.excess) << c.name;
    std::vector<QString> msgText(403);
    msgText[394] = "%3: %1 of %2";
    EXPECT_EQ(outline::ScriptExcessText({Bound::StatementValues, 59712, 59711, 4}, msgText),
              "4: 59712 of 59711");
}

TEST(Script, TheExcessIsSaidWithWhatTheScriptHoldsAndTheMost)
{
    std::vector<QString> msgText(390);
    msgText[382] = "%1 of %2";
    EXPECT_EQ(outline::ScriptExcessText({Bound::FormStatements, 501, 500}, msgText),
              "501 of 500");
    // Each bound has its own message number, 382 for shapes and 454 for bytes, so the table has to
    // grow before the second is set. resize keeps the entries already there.
    msgText.resize(455);
    msgText[454] = "%1 bytes of %2";
    EXPECT_EQ(outline::ScriptExcessText({Bound::Bytes, 2097153, 2097152}, msgText),
              "2097153 bytes of 2097152");
}

// The new id is the largest plus one, not the number of shapes or the last id plus one: 3, 12 and
// 7 give 13. The first statement is passed over because it is the place of the corner count, so
// the Form99 there does not matter and the answer is 4.
TEST(Script, NextFormIdIsOneAboveTheLargestFromStatementOneOn)
{
    EXPECT_EQ(outline::NextFormId({}), 1);
    EXPECT_EQ(outline::NextFormId({"Last=5;", "0_1=300.0000;"}), 1);
    EXPECT_EQ(outline::NextFormId({"Form99(5,0,2,1,1,1);", "Form3(5,0,2,1,1,1);"}), 4);
    EXPECT_EQ(outline::NextFormId({"Last=5;", "Form3(5,0,2,1,1,1);", "0_1=1;",
                                   "Form12(20,0,0,1,1,1,4);", "Form7(10,1,0,2);"}),
              13);
}

TEST(Script, SeamStatementWritesAndReadsItsSixFields)
{
    // The struct has five fields and the text six: the fourth number in the text is a fixed 1 that
    // is written each time and not kept on reading. The last number is written without padding
    // zeros, as 12 or 12.5, unlike the four decimals of a measure.
    const outline::SeamStatement seam{1, 3, 5, 1, 12};
    EXPECT_EQ(outline::WriteShovStatement(seam), "Shov(1,3,5,1,1,12);");
    EXPECT_EQ(outline::ReadShovStatement("Shov(1,3,5,1,1,12);"), seam);
    EXPECT_EQ(outline::WriteShovStatement({0, 0, 2, 0, 12.5}), "Shov(0,0,2,1,0,12.5);");
    // the importer's literal heads
    EXPECT_EQ(outline::ReadShovStatement("Shov(1,6,4,1,0,0);"),
              (outline::SeamStatement{1, 6, 4, 0, 0}));
    // Numbers missing from a seam are read as 0, as with a shape that is cut short. Another head
    // gives nullopt.
    EXPECT_EQ(outline::ReadShovStatement("Shov(1);"), (outline::SeamStatement{1, 0, 0, 0, 0}));
    EXPECT_FALSE(outline::ReadShovStatement("Form1(5,0,2,1,1,1);"));
}

// The letter is index % 26 and the round index / 26, left out when it is 0. For 100 that is 3 * 26
// + 22, so W3. A negative index has no name.
TEST(CornerName, LettersThenLetterAndRound)
{
    struct Case {
        int index;
        const char *name;
    };
    for (const Case &c : {Case{0, "A"}, Case{25, "Z"}, Case{26, "A1"}, Case{27, "B1"},
                          Case{51, "Z1"}, Case{52, "A2"}, Case{77, "Z2"}, Case{78, "A3"},
                          Case{100, "W3"}, Case{-1, ""}}) {
        EXPECT_EQ(outline::CornerName(c.index), c.name) << c.index;
    }
    EXPECT_EQ(outline::PairName(25, 26), "ZA1");
    EXPECT_EQ(outline::PairName(3, 0), "DA");
}

// A name is read back into the corners whose made name it is, and only those, for names whose
// digits run into the next corner's ("A1B", "AB1", "A10") and for a missing corner.
TEST(CornerName, PairNameReadBackIntoItsCorners)
{
    const std::vector<std::string> typed = {"",    "A",    "AB",   "BA",   "A1B", "AB1", "A1B1",
                                            "A10", "A10B", "AA10", "W3A",  "A01", "AB ", "ab",
                                            "Z9",  "ZA1",  "A1",   "B1A1", "AJ9", "A1A"};
    // -1 is the missing corner. Indices run singly to 59, past two full rounds of letters, and
    // then in steps of 7 up to 298. That reaches round 11, so names with two-digit rounds are
    // covered without trying every pair up to 300.
    std::vector<int> indices = {-1};
    for (int k = 0; k <= 300; k += k < 60 ? 1 : 7)
        indices.push_back(k);
    for (int i : indices)
        for (int j : indices) {
            const std::string made = outline::PairName(i, j);
            // A missing corner adds nothing to the name and must not appear in the result:
            // PairName(-1, 3) is "D" and has to read back as the single corner 3.
            std::vector<int> corners;
            for (const int corner : {i, j})
                if (corner >= 0)
                    corners.push_back(corner);
            ASSERT_EQ(outline::CornersOfName(made), corners) << made;
            // The check runs both ways: a typed name gives these corners exactly when it is the
            // name made from them. With both corners missing the list is empty and the name is "",
            // so "A01", "ab" or "AB " must not read as an empty list; a name that cannot be read
            // has to differ from the empty one.
            for (const std::string &name : typed)
                ASSERT_EQ(outline::CornersOfName(name) == corners, made == name)
                    << i << " " << j << " " << name;
        }
}

} // namespace
