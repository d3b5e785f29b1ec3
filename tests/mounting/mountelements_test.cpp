// Mounting statements as the pages and the mouse write them, and positions from a corner.
#include "mounting/mountelements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using mounting::PageValues;

// A 300 x 400 room, clockwise from the origin, and a square cut-out inside it.
const plan::ContourSet Room{{{0, 0}, {0, 400}, {300, 400}, {300, 0}},
                            {{100, 100}, {100, 200}, {200, 200}, {200, 100}}};

// One set of page values and the three statements made from it; they differ only in how a size of
// zero or less is treated.
struct WriterCase {
    const char *name;
    PageValues page;
    const char *added;    // by "New"
    const char *accepted; // by "Accept"
    const char *placed;   // by a click of the tool
};

class MountWriterTest : public testing::TestWithParam<WriterCase> {};

// The 7 is the element's id and comes back as "Form7". Whole strings are compared, so the four
// decimals and the number of values written for each kind are fixed here too.
TEST_P(MountWriterTest, NewAcceptAndPlacementApplyTheirOwnDefaults)
{
    const WriterCase &c = GetParam();
    EXPECT_EQ(mounting::NewElementStatement(7, c.page), c.added);
    EXPECT_EQ(mounting::AcceptedElementStatement(7, c.page), c.accepted);
    EXPECT_EQ(mounting::PlacedElementStatement(7, c.page), c.placed);
}

// "New" replaces a lamp's radius only when it is 0 and keeps -3, while the other two writers turn
// both into 4. For the round chandelier "New" fills the radius alone, "Accept" fills nothing and a
// placement fills the length as well. The hook's radius is "4.0000" from "New" but a bare "4" from
// the others. A pipe's 0 and a split unit's -2 become 4 only on placement, and the split unit's
// second value is written as 0 though the page holds 1.
INSTANTIATE_TEST_SUITE_P(
    Mounting, MountWriterTest,
    testing::Values(
        WriterCase{"lampRadiusMinus3", {20, 0, 1, 2, 10, 20, -3, 0, 0},
                   "Form7(20,0,1,2,10.0000,20.0000,-3.0000);",
                   "Form7(20,0,1,2,10.0000,20.0000,4.0000);",
                   "Form7(20,0,1,2,10.0000,20.0000,4.0000);"},
        WriterCase{"lampRadius0", {20, 0, 0, 1, 10, 20, 0, 0, 0},
                   "Form7(20,0,0,1,10.0000,20.0000,4.0000);",
                   "Form7(20,0,0,1,10.0000,20.0000,4.0000);",
                   "Form7(20,0,0,1,10.0000,20.0000,4.0000);"},
        WriterCase{"roundChandelierWidth0", {21, 1, 1, 0, 5, 6, 0, 0, 30},
                   "Form7(21,1,1,0,5.0000,6.0000,4.0000,0.0000,30.0000);",
                   "Form7(21,1,1,0,5.0000,6.0000,0.0000,0.0000,30.0000);",
                   "Form7(21,1,1,0,5.0000,6.0000,4.0000,4.0000,30.0000);"},
        WriterCase{"hookChandelier", {22, 0, 1, 3, 1.5, 2.25, 0, 0, 0},
                   "Form7(22,0,1,3,1.5000,2.2500,4.0000);",
                   "Form7(22,0,1,3,1.5000,2.2500,4);",
                   "Form7(22,0,1,3,1.5000,2.2500,4);"},
        WriterCase{"pipeRadius0", {23, 0, 1, 0, 5, 6, 0, 0, 0},
                   "Form7(23,0,1,0,5.0000,6.0000,0.0000);",
                   "Form7(23,0,1,0,5.0000,6.0000,0.0000);",
                   "Form7(23,0,1,0,5.0000,6.0000,4.0000);"},
        WriterCase{"splitUnit", {24, 1, 1, 0, 5, 6, 100, -2, 45},
                   "Form7(24,0,1,0,5.0000,6.0000,100.0000,-2.0000,45.0000);",
                   "Form7(24,0,1,0,5.0000,6.0000,100.0000,-2.0000,45.0000);",
                   "Form7(24,0,1,0,5.0000,6.0000,100.0000,4.0000,45.0000);"}),
    [](const auto &row) { return std::string(row.param.name); });

// Form1 is of kind 10, a shape, and is passed over together with the entries that are no Form
// statements. An element keeps its statement's number as its id, and its values start after the
// four leading numbers. The dimension from (0, 0) to (30, 40) is 50 long.
TEST(MountElements, ReadsOnlyMountingKindsAndPadsShortStatements)
{
    const auto elements = mounting::MountElements(
        std::string("Last=4;0_1=300;Form1(10,1,0,2);Form2(20,0,1,0,10,20);Form3(25,0,0,0,0,0,30,40);"));
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0].id, 2);
    EXPECT_EQ(elements[0].values, (std::vector<double>{10, 20, 0})); // the radius read as 0
    EXPECT_DOUBLE_EQ(mounting::DimensionLength(elements[1]), 50);
}

struct FrameCase {
    const char *name;
    int corner;
    double x, y;            // across and along the side
    plan::PlanPoint planned; // worked out by hand
};

class CornerFrameTest : public testing::TestWithParam<FrameCase> {};

// The plan point is compared with a hand-worked one before it is converted back, so two
// conversions that are wrong in the same way cannot pass by cancelling out.
TEST_P(CornerFrameTest, ConvertsBothWays)
{
    const FrameCase &c = GetParam();
    const mounting::PlacedPoint placed = mounting::CornerFrameToPlan(Room, c.corner, c.x, c.y);
    EXPECT_NEAR(placed.point.x, c.planned.x, 1e-9);
    EXPECT_NEAR(placed.point.y, c.planned.y, 1e-9);
    const std::optional<plan::PlanPoint> back =
        mounting::PlanToCornerFrame(Room, c.corner, placed.point);
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->x, c.x, 1e-9);
    EXPECT_NEAR(back->y, c.y, 1e-9);
}

// A positive x lies to the right of the side's direction. From corner 1 at (0, 400) the side runs
// along +X, so 20 along and 10 across give (20, 390). From corner 3 at (300, 0) it runs back along
// -X, giving (250, 10). Corner 5 at (100, 200) has x = -10, which lies to the left, so y rises to
// 210.
INSTANTIATE_TEST_SUITE_P(
    Mounting, CornerFrameTest,
    testing::Values(FrameCase{"sideUpY", 0, 10, 50, {10, 50}},
                    FrameCase{"sideAlongX", 1, 10, 20, {20, 390}},
                    // the last point of a contour measures along the side back to its first
                    FrameCase{"lastPointClosesContour", 3, 10, 50, {250, 10}},
                    // running numbers go on into the cut-out: 5 is its second point
                    FrameCase{"cutOutPoint", 5, -10, 30, {130, 210}}),
    [](const auto &row) { return std::string(row.param.name); });

// The outline and the cut-out have eight points, numbered 0 to 7, so 8 is the first number past
// the end.
TEST(CornerFrame, NoSuchCornerGivesTheOriginAndNoFrameValues)
{
    const mounting::PlacedPoint placed = mounting::CornerFrameToPlan(Room, 8, 10, 20);
    EXPECT_EQ(placed.point, (plan::PlanPoint{0, 0}));
    EXPECT_EQ(placed.direction, 0);
    EXPECT_FALSE(mounting::PlanToCornerFrame(Room, 8, {1, 1}));
    EXPECT_FALSE(mounting::PlanToCornerFrame(Room, -1, {1, 1}));
}

// Half of 40 is 20 each way from the centre, and corner 2 is the one diagonally opposite corner 0.
TEST(Rectangle, AbsoluteChandelierHasItsFirstCornerDownLeft)
{
    const auto corners = mounting::RectangleCorners({100, 50}, 40, 40, 0);
    EXPECT_EQ(corners[0], (plan::PlanPoint{80, 30}));
    EXPECT_EQ(corners[2], (plan::PlanPoint{120, 70}));
}

TEST(Dimension, RescaledKeepsItsDirectionFromTheStart)
{
    const auto dimension = mounting::ReadMountElement("Form4(25,0,0,0,0,0,30,40);");
    ASSERT_TRUE(dimension);
    // The length grows from 50 to 100, so both offsets double and the id stays 4.
    EXPECT_EQ(mounting::RescaledDimension(*dimension, {0, 0}, 100),
              "Form4(25,0,0,0,0.0000,0.0000,60.0000,80.0000);");
    // An upright dimension has no run in X: its 40 become 100 in Y alone, and X stays exactly 10.
    const auto upright = mounting::ReadMountElement("Form4(25,0,0,0,10,10,10,50);");
    EXPECT_EQ(mounting::RescaledDimension(*upright, {10, 10}, 100),
              "Form4(25,0,0,0,10.0000,10.0000,10.0000,110.0000);");
}

// The odd radius 2.57 shows that the size is neither rounded to what a page displays nor replaced
// by a default; the hook's last value has to stay the bare "4".
TEST(Dragged, KeepsEverySizeAndTheHookTextAndMovesOnlyThePosition)
{
    const auto lamp = mounting::ReadMountElement("Form3(20,0,1,0,100,200,2.57);");
    EXPECT_EQ(mounting::MovedElementStatement(*lamp, 115, 200),
              "Form3(20,0,1,0,115.0000,200.0000,2.5700);");
    const auto hook = mounting::ReadMountElement("Form5(22,0,0,2,1,2,4);");
    EXPECT_EQ(mounting::MovedElementStatement(*hook, 3, 4), "Form5(22,0,0,2,3.0000,4.0000,4);");
}

TEST(Script, EditsTouchOnlyMountingStatementsOfTheId)
{
    const std::string script = "Last=4;Form1(10,1,0,2);Form2(20,0,1,0,1,2,3);"
                               "Form3(25,0,0,0,0,0,1,1);Form4(25,0,0,0,0,0,2,2);";
    EXPECT_EQ(mounting::DeleteElement(script, 1), script); // a shape is never a mounting element
    EXPECT_EQ(mounting::DeleteElement(script, 2),
              "Last=4;Form1(10,1,0,2);Form3(25,0,0,0,0,0,1,1);Form4(25,0,0,0,0,0,2,2);");
    EXPECT_EQ(mounting::DeleteDimensions(script), "Last=4;Form1(10,1,0,2);Form2(20,0,1,0,1,2,3);");
    // The text returned by the callback takes the place of the whole statement, its semicolon
    // included, so it has to bring its own.
    EXPECT_EQ(mounting::RewriteElement(script, 2, [](const auto &) { return std::optional<std::string>("X;"); }),
              "Last=4;Form1(10,1,0,2);X;Form3(25,0,0,0,0,0,1,1);Form4(25,0,0,0,0,0,2,2);");
    // The script has no closing semicolon here, so one is put in before the new statement to keep
    // the two apart.
    EXPECT_EQ(mounting::AppendMountStatement("Last=4;0_1=3", "Form1(22,0,1,0,0,0,4);"),
              "Last=4;0_1=3;Form1(22,0,1,0,0,0,4);");
}

struct TypedCase {
    const char *typed;
    std::optional<double> read;
};

TEST(PageNumber, ReadsCommasAndBlanksAndRefusesTextAndValuesOutOfRange)
{
    // A comma counts as the decimal point and blanks are dropped even between digits. The whole
    // text has to be a number: "5OO" with letters O is refused, not read as 5. 1e5 is still in
    // range, -1e6 is not.
    const TypedCase positions[] = {
        {"", std::nullopt},  {"  ", std::nullopt},  {"12,5", 12.5},        {" 1 200.5 ", 1200.5},
        {"-3", -3.0},        {"7cm", std::nullopt}, {"abc", std::nullopt}, {"-", std::nullopt},
        {"5OO", std::nullopt}, {"3O", std::nullopt}, {"1e5O", std::nullopt}, {"1e5", 100000.0},
        {"1e300", std::nullopt}, {"-1e6", std::nullopt}, {"1e9", std::nullopt},
        {"1,5,5", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt}};
    for (const TypedCase &c : positions)
        EXPECT_EQ(mounting::ReadPageNumber(c.typed, mounting::PageRange), c.read) << c.typed;
    // -0.0 compares equal to 0.0, so only the sign bit shows that the minus is gone.
    EXPECT_FALSE(std::signbit(*mounting::ReadPageNumber("-0", mounting::PageRange)));
    // Sizes have to be above zero, and an empty box is no number here either.
    const TypedCase sizes[] = {{"4", 4.0}, {"0,5", 0.5}, {"0", std::nullopt},
                               {"-4", std::nullopt}, {"", std::nullopt}};
    for (const TypedCase &c : sizes)
        EXPECT_EQ(mounting::ReadPageNumber(c.typed, mounting::PageSizeRange), c.read) << c.typed;
}

TEST(OnCeiling, InsideTheOutlineOrOnItsSides)
{
    // an L: 400 x 400 with a 200 x 200 notch at the far corner, clockwise
    const plan::ContourSet room = {
        {{0, 0}, {0, 400}, {200, 400}, {200, 200}, {400, 200}, {400, 0}}};
    // The point at y = 200.005 is 0.005 off the notch's side and still counts as on it, while y =
    // 201 is outside.
    const std::pair<plan::PlanPoint, bool> cases[] = {
        {{100, 100}, true},  {{300, 100}, true},  {{100, 300}, true},
        {{300, 300}, false}, // the notch
        {{200, 200}, true},  {{0, 250}, true},    {{300, 200.005}, true}, // on the outline
        {{-1, 100}, false},  {{300, 201}, false}, {{500, 500}, false}};
    for (const auto &[point, on] : cases)
        EXPECT_EQ(mounting::OnCeiling(room, point), on) << point.x << ", " << point.y;
    EXPECT_TRUE(mounting::OnCeiling({}, {300, 300})); // no outline to tell
    // a 100 x 100 cut-out in the L's foot; a row of two points cuts nothing
    plan::ContourSet withCutOut = room;
    // The cut-out's inside is off the ceiling but its own edge is not: (100, 100) fails and (50,
    // 100) passes. The notch stays outside as before.
    withCutOut.push_back({{50, 50}, {50, 150}, {150, 150}, {150, 50}});
    withCutOut.push_back({{250, 50}, {350, 150}});
    for (const auto &[point, on] : {std::pair<plan::PlanPoint, bool>{{100, 100}, false},
                                    {{50, 100}, true}, {{300, 100}, true}, {{300, 300}, false}})
        EXPECT_EQ(mounting::OnCeiling(withCutOut, point), on) << point.x << ", " << point.y;
}

} // namespace
