/*
 * Checks the script statements written from the shape pages, and the message numbers given when a
 * page cannot be written. AddStatement picks the shape from the page shown and, on page 12, from
 * the inner page; EditStatement goes by the kind of the stored statement instead. Both read the
 * boxes of an EditFState as typed text and return a BuiltStatement. The two paths differ in some
 * constants and checks, so each has its own table of cases, and a rule changed in one is not
 * thereby changed in the other.
 */
#include "additions/statementtexts.h"

#include "additions/editfrules.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using additions::BuiltStatement;
using additions::EditFState;

// a 300 x 200 room: A (0, 0), B (0, 300), C (200, 300), D (200, 0); BC is 200 long
const plan::ContourSet Room = {{{0, 0}, {0, 300}, {200, 300}, {200, 0}}};

// Sets just the id and the kind, so the measures expected from an edit have to come from the page
// state.
outline::FormTokens Stored(int id, int kind)
{
    outline::FormTokens tokens;
    tokens.id = id;
    tokens.kind = kind;
    return tokens;
}

// One row of the adding table: fill types into a fresh state, and id becomes the N of FormN. An
// empty added text with a slot is a refusal with a message; an empty text without a slot is a
// silent one.
struct TextCase {
    const char *name;
    std::function<void(EditFState &)> fill;
    int id;
    std::string added; // the statement adding writes; empty: refused
    // Number of the message shown; empty when there is none.
    std::optional<int> slot;
};

class AddStatementTest : public testing::TestWithParam<TextCase> {};

TEST_P(AddStatementTest, WritesThePageOrRefusesIt)
{
    const TextCase &c = GetParam();
    EditFState state;
    c.fill(state);
    // The 7 is the picture number, seen again as the last value of the picture row; the other rows
    // do not write it.
    const BuiltStatement built = additions::AddStatement(state, c.id, {Room, 7});
    // value_or turns a missing text into "", so a row cannot tell a missing text from an empty
    // one.
    EXPECT_EQ(built.text.value_or(""), c.added);
    EXPECT_EQ(built.messageSlot, c.slot);
}

void Page(EditFState &s, int page)
{
    s.PageControl2 = page;
}

INSTANTIATE_TEST_SUITE_P(
    Additions, AddStatementTest,
    testing::Values(
        TextCase{"triangle345", [](EditFState &s) {
                     // The sides close, as 3 + 4 > 5. The offsets left blank are written as 0.0000
                     // and keep their places before the sides.
                     Page(s, 0);
                     s.EditF1_a = "5", s.EditF1_b = "3", s.EditF1_c = "4", s.EditF1_l1 = "12.5";
                 }, 3, "Form3(0,0,3,0,12.5000,0.0000,0.0000,5.0000,3.0000,4.0000);", {}},
        TextCase{"triangleThatDoesNotClose", [](EditFState &s) {
                     // 4 + 5 = 9 does not reach 10.
                     Page(s, 0);
                     s.EditF1_a = "10", s.EditF1_b = "4", s.EditF1_c = "5";
                 }, 3, "", 139},
        TextCase{"triangleSideWrittenAsZero", [](EditFState &s) {
                     // As typed, the sides would close, but 0.00001 is written with four decimals
                     // as 0.0000, and a side of zero is refused.
                     Page(s, 0);
                     s.EditF1_a = "0.00001", s.EditF1_b = "3", s.EditF1_c = "3";
                 }, 3, "", 139},
        TextCase{"triangleSideMissing", [](EditFState &s) {
                     Page(s, 0);
                     s.EditF1_a = "5", s.EditF1_b = "3";
                 }, 3, "", 139},
        TextCase{"rectangleCutOutOrthogonal", [](EditFState &s) {
                     // A decimal comma is read as a point, and a negative offset is kept.
                     Page(s, 1);
                     s.RadioGroupF2 = 2, s.UpDownF2 = 2, s.CheckBoxF2 = true;
                     s.EditF2_a = "12,5", s.EditF2_b = "40", s.EditF2_l2 = "-3";
                 }, 1, "Form1(1,2,4,2,0.0000,-3.0000,0.0000,12.5000,40.0000,1);", {}},
        TextCase{"rectangleWithoutSide", [](EditFState &s) {
                     Page(s, 1);
                     s.EditF2_a = "12";
                 }, 1, "", 153},
        TextCase{"parallelogramWithoutL2", [](EditFState &s) {
                     // The same page with only this box filled gives 140 when a stored statement
                     // is edited.
                     Page(s, 2);
                     s.EditF3_a = "10";
                 }, 1, "", 141},
        TextCase{"trapezoid", [](EditFState &s) {
                     // Blank boxes still hold their places as 0.0000, so the position of a value
                     // in the statement never depends on what was typed.
                     Page(s, 3);
                     s.EditF4_l2 = "10", s.EditF4_l5 = "20", s.EditF4_a = "50";
                 }, 2, "Form2(3,0,4,0,0.0000,10.0000,0.0000,0.0000,20.0000,0.0000,50.0000);", {}},
        TextCase{"segmentChordFromTheSide", [](EditFState &s) {
                     // No chord is typed, so the length of the side at corner 1, BC, is written:
                     // 200.
                     Page(s, 4);
                     s.UpDownF5 = 1, s.EditF5_h = "20", s.EditF5_N = "9";
                 }, 4, "Form4(4,0,4,1,20.0000,200.0000,0.0000,9,0.0000);", {}},
        TextCase{"segmentPastTheLastPoint", [](EditFState &s) {
                     // Room has corners 0 to 3, so corner 9 has no side to measure: the chord
                     // becomes 0.0000 and the statement is still written.
                     Page(s, 4);
                     s.UpDownF5 = 9, s.EditF5_h = "20";
                 }, 4, "Form4(4,0,4,9,20.0000,0.0000,0.0000,10,0.0000);", {}},
        TextCase{"segmentArcNotLongerThanChord", [](EditFState &s) {
                     // The arc must be strictly longer than a typed chord; equal lengths are
                     // refused.
                     Page(s, 4);
                     s.EditF5_S = "100", s.EditF5_l1 = "100";
                 }, 4, "", 142},
        // the chord of the side it stands on is written whatever the arc's length
        TextCase{"segmentArcShorterThanItsSide", [](EditFState &s) {
                     Page(s, 4);
                     s.UpDownF5 = 1, s.EditF5_S = "150"; // side BC is 200 long
                 }, 4, "Form4(4,0,4,1,0.0000,200.0000,0.0000,10,150.0000);", {}},
        TextCase{"segmentArcLongerOnlyBeyondTheWrittenDecimals", [](EditFState &s) {
                     // The comparison holds for the written values: 100.00001 becomes 100.0000,
                     // equal to the chord.
                     Page(s, 4);
                     s.EditF5_S = "100.00001", s.EditF5_l1 = "100";
                 }, 4, "", 142},
        TextCase{"segmentWithoutArcOrHeight", [](EditFState &s) { Page(s, 4); }, 4, "", 143},
        TextCase{"cutCorner", [](EditFState &s) {
                     Page(s, 5);
                     s.UpDownF6 = 3, s.EditF6_l1 = "30", s.EditF6_l2 = "40";
                 }, 5, "Form5(5,0,2,3,30.0000,40.0000);", {}},
        TextCase{"circleHalfACentimetre", [](EditFState &s) {
                     // Adding refuses a radius of 0.5, while editing a stored circle accepts it;
                     // the next circle row shows that 1 is enough.
                     Page(s, 6);
                     s.EditF7_r1 = "0.5";
                 }, 6, "", 144},
        TextCase{"circle", [](EditFState &s) {
                     // The count is cut, not rounded: 8.7 gives 8. It stands after the radio
                     // choice 3.
                     Page(s, 6);
                     s.EditF7_r1 = "1", s.RadioGroupF7 = 3, s.EditF7_N = "8.7";
                 }, 6, "Form6(6,2,2,0,0.0000,0.0000,0.0000,1.0000,3,8);", {}},
        TextCase{"ellipse", [](EditFState &s) {
                     // Here the count 9 stands before the radio choice 1, the reverse of the
                     // circle's order.
                     Page(s, 8);
                     s.EditF9_r1 = "50", s.EditF9_r2 = "40", s.EditF9_N = "9", s.RadioGroupF9 = 1;
                 }, 8, "Form8(8,2,2,0,0.0000,0.0000,0.0000,50.0000,40.0000,9,1);", {}},
        TextCase{"rhombusDiagonalOfTwoSides", [](EditFState &s) {
                     // A diagonal of 20 equals two sides of 10, so the rhombus would be flat; it
                     // must stay below that, as 19.99 does in the next row.
                     Page(s, 9);
                     s.EditF10_a = "10", s.EditF10_b = "20";
                 }, 9, "", 18},
        TextCase{"rhombus", [](EditFState &s) {
                     Page(s, 9);
                     s.EditF10_a = "10", s.EditF10_b = "19.99";
                 }, 9, "Form9(9,2,4,0,0.0000,0.0000,0.0000,10.0000,19.9900);", {}},
        TextCase{"deletedCorner", [](EditFState &s) {
                     // This kind carries a corner but no measures, so the statement ends after its
                     // fourth field.
                     Page(s, 10);
                     s.UpDownF11 = 2;
                 }, 10, "Form10(10,1,0,2);", {}},
        TextCase{"levelTransitionWithoutOffsets", [](EditFState &s) {
                     // One row is the heading alone, so no offsets are written; the comma after
                     // the last corner stays before the bracket.
                     Page(s, 11);
                     s.StringOtst.resize(1);
                     s.UpDownF12_1 = 1, s.UpDownF12_2 = 3;
                 }, 2, "Form2(11,0,0,1,3,);", {}},
        TextCase{"shiftContourWithoutContour", [](EditFState &s) {
                     // No contour is chosen: nothing is added and no message is given. Editing
                     // writes the -1 instead.
                     Page(s, 12);
                     s.PageControl5 = 1, s.ComboCont = -1;
                 }, 2, "", {}},
        TextCase{"rotateContour", [](EditFState &s) {
                     // On page 12 the inner page selects the kind: 2 gives 14 here, and 3 gives 18
                     // in the next row.
                     Page(s, 12);
                     s.PageControl5 = 2, s.ComboCont1 = 1, s.UpDownF14 = 4, s.EditF14_l1 = "90";
                 }, 2, "Form2(14,3,0,4,1,90.0000);", {}},
        TextCase{"shiftSide", [](EditFState &s) {
                     Page(s, 12);
                     s.PageControl5 = 3, s.UpDownF18 = 1, s.EditF18_l1 = "5", s.EditF18_l2 = "-5";
                 }, 2, "Form2(18,3,0,1,5.0000,-5.0000);", {}},
        TextCase{"polygonWithoutPoints", [](EditFState &s) {
                     Page(s, 13);
                     s.EditF15_N = "0";
                 }, 2, "", 147},
        TextCase{"polygonOfOneRow", [](EditFState &s) {
                     // Row 0 is the heading, so one point needs two rows. Coordinates are written
                     // in short form, 0.1 and 2, without the four decimals of other measures.
                     Page(s, 13);
                     s.EditF15_N = "1";
                     s.StringF15 = {{"", "x", "y"}, {"A", "0.1", "2"}};
                 }, 2, "Form2(15,2,2,0,1,0.1,2);", {}},
        TextCase{"pictureOfNoHeight", [](EditFState &s) { Page(s, 14); }, 2, "", 149},
        TextCase{"picture", [](EditFState &s) {
                     Page(s, 14);
                     s.EditF16_a = "100", s.EditF16_b = "1.5000";
                 }, 2, "Form2(16,2,4,0,0.0000,0.0000,0.0000,100.0000,1.5000,7);", {}},
        TextCase{"roundCornerWithoutCount", [](EditFState &s) {
                     // A count of 0 gives 141, whereas a count that is no number gives 146.
                     Page(s, 15);
                     s.EditF17_l1 = "10", s.EditF17_l2 = "10", s.EditF17_l3 = "0";
                 }, 2, "", 141},
        TextCase{"roundCornerWithoutOffset", [](EditFState &s) {
                     Page(s, 15);
                     s.EditF17_l1 = "10", s.EditF17_l3 = "6";
                 }, 2, "", 141},
        TextCase{"roundCorner", [](EditFState &s) {
                     Page(s, 15);
                     s.EditF17_l1 = "10", s.EditF17_l2 = "10", s.EditF17_l3 = "6";
                     s.RadioGroupF17 = 1;
                 }, 2, "Form2(17,1,3,0,10.0000,10.0000,6);", {}},
        TextCase{"contourLevel", [](EditFState &s) {
                     // Adding writes 0,3 after the kind; editing the same shape writes 2,0.
                     Page(s, 16);
                     s.EditF19_l1 = "5";
                 }, 2, "Form2(19,0,3,0,5.0000);", {}},
        TextCase{"contourLevelWithoutOffset", [](EditFState &s) { Page(s, 16); }, 2, "", 141},
        // a box that holds letters inside its number is no number: its message, nothing added
        TextCase{"rectangleSideWithLetters", [](EditFState &s) {
                     // The last character is the letter O. Reading just the leading digits would
                     // turn the side into 3.
                     Page(s, 1);
                     s.EditF2_a = "3O", s.EditF2_b = "40";
                 }, 1, "", 153},
        TextCase{"rectangleOffsetWithLetters", [](EditFState &s) {
                     // The sides are good here, so the message is the one for offsets, 140, not
                     // the 153 for sides.
                     Page(s, 1);
                     s.EditF2_a = "30", s.EditF2_b = "40", s.EditF2_l1 = "1O";
                 }, 1, "", 140},
        TextCase{"circleRadiusWithLetters", [](EditFState &s) {
                     Page(s, 6);
                     s.EditF7_r1 = "5O";
                 }, 6, "", 144},
        TextCase{"cutCornerWithLetters", [](EditFState &s) {
                     Page(s, 5);
                     s.EditF6_l1 = "30", s.EditF6_l2 = "4O";
                 }, 5, "", 140},
        TextCase{"roundCornerCountWithLetters", [](EditFState &s) {
                     Page(s, 15);
                     s.EditF17_l1 = "10", s.EditF17_l2 = "10", s.EditF17_l3 = "6x";
                 }, 2, "", 146},
        TextCase{"levelTransitionOffsetWithLetters", [](EditFState &s) {
                     // The first row is the heading; the bad value stands in the first row that is
                     // read.
                     Page(s, 11);
                     s.StringOtst = {{"", ""}, {"l1", "1O"}};
                 }, 2, "", 140},
        TextCase{"shiftWithLetters", [](EditFState &s) {
                     Page(s, 12);
                     s.PageControl5 = 0, s.EditF12_l1 = "5,5", s.EditF12_l2 = "x";
                 }, 2, "", 141},
        // a number beyond a room's reach was written, and the plan refused the statement
        TextCase{"rectangleSideBeyondAnyRoom", [](EditFState &s) {
                     Page(s, 1);
                     s.EditF2_a = "1e300", s.EditF2_b = "40";
                 }, 1, "", 153},
        TextCase{"cutCornerOffsetBeyondAnyRoom", [](EditFState &s) {
                     // The bound applies to the size of the number, so a large negative offset is
                     // refused although small negative ones are allowed.
                     Page(s, 5);
                     s.EditF6_l1 = "30", s.EditF6_l2 = "-1e6";
                 }, 5, "", 140},
        TextCase{"blanksAndACommaAreANumber", [](EditFState &s) {
                     // An empty box reads as zero and is accepted, unlike a box with letters.
                     Page(s, 5);
                     s.EditF6_l1 = " 30,5 ", s.EditF6_l2 = "";
                 }, 5, "Form5(5,0,2,0,30.5000,0.0000);", {}}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(AddStatement, APictureWithoutAnyImageIsRefusedOnceItHasAHeight)
{
    EditFState state;
    state.PageControl2 = additions::PicturePage;
    // The height is checked before the picture: with both missing, the answer is 149, and 148
    // comes once a height is typed.
    EXPECT_EQ(additions::AddStatement(state, 1, {Room, std::nullopt}).messageSlot, 149);
    state.EditF16_a = "10";
    EXPECT_EQ(additions::AddStatement(state, 1, {Room, std::nullopt}).messageSlot, 148);
}

TEST(AddStatement, SidePolygonWritesItsCountAsANumberAndOnlyWithinItsRange)
{
    EditFState state;
    state.PageControl2 = additions::SidePolygonPage;
    state.UpDownF8 = 2;
    state.EditF8_l1 = "10";
    state.EditF8_N = "3";
    // The lengths are stored in tree nodes, so the tree must be built from the count before they
    // can be set. Three points have no diagonals, so nodes 0 to 2 are AB, BC and CA.
    additions::RebuildSidesTree(state);
    state.TreeViewF9[0].Rec.Length = 200;
    state.TreeViewF9[1].Rec.Length = 150;
    state.TreeViewF9[2].Rec.Length = 180;
    // After the offsets come triples of two corners and a length. The closing side is written as
    // 0,2, the lower corner first, with its length of 180.
    EXPECT_EQ(additions::AddStatement(state, 9, {Room, {}}).text,
              "Form9(7,2,3,2,10.0000,0.0000,0.0000,0,1,200.0000,1,2,150.0000,0,2,180.0000,"
              "555,555,0);");
    // a typed ";" never reaches the script: the count is no number as a whole
    for (const char *count : {"2", "201", "", "x", "3;Form1("}) {
        // The tree still holds the three measured sides, so the refusal comes from the typed count
        // alone.
        state.EditF8_N = count;
        const BuiltStatement built = additions::AddStatement(state, 9, {Room, {}});
        EXPECT_FALSE(built.text) << count;
        EXPECT_EQ(built.messageSlot, 146) << count;
    }
}

TEST(AddStatement, LevelTransitionAndPolygonWriteTheirListsInTheirOwnForms)
{
    EditFState level;
    level.PageControl2 = additions::LevelTransitionPage;
    level.CheckL = true;
    level.RadioOtstV = 2;
    level.UpDownF12_1 = 4;
    level.UpDownF12_2 = 7;
    level.StringOtst = {{"Indents", "Value"}, {"Indent l1", "10"}, {"Indent l2", "12,0"}};
    // Offsets are written in short form, so "12,0" becomes 12, and a comma follows each one, the
    // last included.
    EXPECT_EQ(additions::AddStatement(level, 3, {Room, {}}).text, "Form3(11,1,2,4,7,10,12,);");

    EditFState polygon;
    polygon.PageControl2 = additions::PolygonPage;
    polygon.EditF15_N = "2";
    polygon.StringF15 = {{"", "x", "y"}, {"A", "10", "20"}, {"B", "30.5", "40"}};
    EXPECT_EQ(additions::AddStatement(polygon, 4, {Room, {}}).text,
              "Form4(15,2,2,0,2,10,20,30.5,40);");
    // every row but the last with 15 significant digits, the last with 16
    polygon.EditF15_N = "3";
    // Row 1 is point A, below the heading, so the long fraction stands once in an early row and
    // once in the last row, C. The same number is therefore written with 15 digits in one place
    // and 16 in the other.
    polygon.StringF15[1][1] = "0.3333333333333333";
    polygon.StringF15.push_back({"C", "0.3333333333333333", "1e-7"});
    EXPECT_EQ(additions::AddStatement(polygon, 4, {Room, {}}).text,
              "Form4(15,2,2,0,3,0.333333333333333,20,30.5,40,0.3333333333333333,1e-07);");
}

TEST(EditStatement, WritesTheStoredKindWhateverPageIsShown)
{
    EditFState state;
    // If the page shown decided the shape, this would ask for a circle, whose radius box is empty.
    state.PageControl2 = additions::CirclePage; // shown; the statement is a cut corner
    state.UpDownF6 = 2;
    state.EditF6_l1 = "35";
    state.EditF6_l2 = "40";
    EXPECT_EQ(additions::EditStatement(state, Stored(7, 5), {Room, {}}).text,
              "Form7(5,0,4,2,35.0000,40.0000);");
}

// One row of the editing table. It has a kind in place of a page, and a suffix for text added
// after the numbered message, such as ": r1" for the missing radius of an ellipse.
struct EditCase {
    const char *name;
    int kind;
    std::function<void(EditFState &)> fill;
    std::string written;
    std::optional<int> slot;
    std::string suffix;
};

class EditStatementTest : public testing::TestWithParam<EditCase> {};

TEST_P(EditStatementTest, WritesTheEditPathsConstantsAndChecks)
{
    const EditCase &c = GetParam();
    EditFState state;
    c.fill(state);
    // The stored id is 5 in every row, so each written statement is Form5, whatever its kind.
    const BuiltStatement built = additions::EditStatement(state, Stored(5, c.kind), {Room, {}});
    EXPECT_EQ(built.text.value_or(""), c.written);
    EXPECT_EQ(built.messageSlot, c.slot);
    EXPECT_EQ(built.messageSuffix, c.suffix);
}

INSTANTIATE_TEST_SUITE_P(
    Additions, EditStatementTest,
    testing::Values(
        EditCase{"circleOfHalfACentimetre", 6, [](EditFState &s) {
                     // Accepted here though adding refuses it. The third field is 0, where adding
                     // a circle writes 2.
                     s.EditF7_r1 = "0.5", s.EditF7_N = "8";
                 }, "Form5(6,2,0,0,0.0000,0.0000,0.0000,0.5000,0,8);", {}, ""},
        EditCase{"circleWithoutRadius", 6, [](EditFState &) {}, "", 144, ""},
        EditCase{"ellipseWithoutRadius", 8, [](EditFState &) {}, "", 18, ": r1"},
        EditCase{"ellipse", 8, [](EditFState &s) { s.EditF9_r1 = "30"; },
                 "Form5(8,2,0,0,0.0000,0.0000,0.0000,30.0000,0.0000,0,0);", {}, ""},
        EditCase{"parallelogramWithoutIndent", 2, [](EditFState &s) { s.EditF3_a = "1"; }, "",
                 140, ""},
        EditCase{"cutCornerWithLetters", 5, [](EditFState &s) {
                     s.EditF6_l1 = "4O";
                 }, "", 140, ""},
        EditCase{"triangleThatDoesNotClose", 0, [](EditFState &s) {
                     s.EditF1_a = "10", s.EditF1_b = "4", s.EditF1_c = "5";
                 }, "", 139, ""},
        EditCase{"shiftContourWithoutContour", 13, [](EditFState &s) {
                     // The missing contour is written as -1 and the offset is kept, where adding
                     // writes nothing.
                     s.ComboCont = -1, s.EditF13_l1 = "5";
                 }, "Form5(13,3,0,-1,5.0000,0.0000);", {}, ""},
        EditCase{"contourLevel", 19, [](EditFState &s) { s.EditF19_l1 = "5"; },
                 "Form5(19,2,0,0,5.0000);", {}, ""},
        EditCase{"segmentArcLongerThanChord", 4, [](EditFState &s) {
                     // The arc of 50 is shorter than the typed chord of 60, so the rule of the
                     // adding path applies here too.
                     s.EditF5_S = "50", s.EditF5_l1 = "60";
                 }, "", 142, ""},
        EditCase{"segmentOfHeight", 4, [](EditFState &s) {
                     // With a height and no arc, the arc is written as 0.0000 and is not compared
                     // with the chord of 60.
                     s.EditF5_h = "5", s.EditF5_l1 = "60", s.EditF5_N = "7";
                 }, "Form5(4,0,4,0,5.0000,60.0000,0.0000,7,0.0000);", {}, ""},
        EditCase{"polygonOfNoPoints", 15, [](EditFState &s) { s.EditF15_N = "0"; }, "", 147, ""},
        EditCase{"mountingElement", 20, [](EditFState &) {}, "", {}, ""}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(EditStatement, ASegmentWithoutChordAtCornerBTakesSideBC)
{
    EditFState state;
    state.UpDownF5 = 1;
    // The arc of 500 is longer than the 200 taken from side BC, and no chord is typed.
    state.EditF5_S = "500";
    state.EditF5_N = "12";
    EXPECT_EQ(additions::EditStatement(state, Stored(2, 4), {Room, {}}).text,
              "Form2(4,0,4,1,0.0000,200.0000,0.0000,12,500.0000);");
}

} // namespace
