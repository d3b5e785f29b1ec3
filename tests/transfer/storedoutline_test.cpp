// The outline of a stored order as the pickers rebuild it: the shared geometry of the plan in its
// stored-outline mode, then levelled, measured and drawn.
#include "plan/assembly.h"
#include "transfer/storedoutline.h"

#include "outline/script.h"
#include "outline/sidecolumns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using plan::PlanPoint;
using Contour = std::vector<PlanPoint>;

// Checks the outline functions directly, without a window or a database. PickOutline is given
// stored corners and a script and has to return a levelled outline with its sizes, which then go
// through range check, preview scale, screen points and labels. RebuildStoredOutline is tested one
// step earlier, from tables of small scripts whose contours are compared in the stored
// coordinates, before any turning or shifting. Both report through ExpectPoints or plain
// expectations on the returned values.
constexpr int Imported = 8192; // the stage bit of orders taken from a td2 drawing

// The first side from (0, 0) to (100, 0), the outline counter-clockwise.
const Contour Square{{0, 0}, {100, 0}, {100, 100}, {0, 100}};

void ExpectPoints(const Contour &actual, const Contour &expected, const char *what)
{
    // Fatal, so that the loop does not read past the end of a shorter result; the label says which
    // contour or step failed.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The margin admits expected values rounded to four decimals, such as -22.3205 for -(5 +
        // 20 * sin 60°).
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-4) << what << " point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-4) << what << " point " << i;
    }
}

TEST(PickOutline, StoredRectangleIsLevelledSizedAndLabelled)
{
    const std::optional<transfer::PickedOutline> picked =
        transfer::PickOutline("0;0;500;0;500;300;0;300;", "Last=4;", 0);
    ASSERT_TRUE(picked);
    // The first side runs right, so the outline is turned a quarter to (0,0), (0,500), (-300,500),
    // (-300,0) and moved right by 300.
    ExpectPoints(picked->outline, {{300, 0}, {300, 500}, {0, 500}, {0, 0}}, "levelled");
    // Width and height are those of the turned outline, so the 500 stored along x is now the
    // height.
    EXPECT_DOUBLE_EQ(picked->width, 300);
    EXPECT_DOUBLE_EQ(picked->height, 500);
    EXPECT_DOUBLE_EQ(picked->sideAB, 500);

    const double scale = transfer::PreviewScale(300, 500, 245, 243);
    // The height decides here: 243 less a margin of 5 at both ends leaves 233 pixels for 500 cm, a
    // scale of 0.466.
    EXPECT_DOUBLE_EQ(scale, 233.0 / 500);
    const std::vector<QPoint> screen = transfer::PreviewPoints(picked->outline, scale, 243);
    // Screen y grows downwards, so y = 0 lands at 243 - 5 = 238 and y = 500 at 5. The right edge
    // is 5 + 300 * 0.466 = 144.8, cut to 144.
    EXPECT_EQ(screen, (std::vector<QPoint>{{144, 238}, {144, 5}, {5, 5}, {5, 238}}));

    const std::optional<transfer::SizeTexts> english = transfer::SizeLabels(300, 500, 1);
    ASSERT_TRUE(english);
    EXPECT_EQ(english->width, "Width:300.00 sm");
    EXPECT_EQ(english->height, "Height:500.00 sm");
    const std::optional<transfer::SizeTexts> italian = transfer::SizeLabels(300, 500, 2);
    ASSERT_TRUE(italian);
    EXPECT_EQ(italian->width, "Larghezza:300.00 cm");
    EXPECT_EQ(italian->height, "Altezza:500.00 cm");
    EXPECT_FALSE(transfer::SizeLabels(300, 500, 0)); // Russian keeps the labels as they were
    // Languages are numbered 0 to 4, so 5 is the first number past the end and yields no labels
    // instead of an index out of range.
    EXPECT_FALSE(transfer::SizeLabels(300, 500, 5));
}

TEST(PickOutline, FirstSideUpIsOnlyShiftedAndEqualSidesScaleByHeight)
{
    const std::optional<transfer::PickedOutline> picked =
        transfer::PickOutline("50;20;50;220;250;220;250;20;", "Last=4;", 0);
    ASSERT_TRUE(picked);
    // The first side from (50,20) to (50,220) already points up, so nothing is turned and 50 and
    // 20 are subtracted.
    ExpectPoints(picked->outline, {{0, 0}, {0, 200}, {200, 200}, {200, 0}}, "shifted");
    // For equal sides the factor comes from the 233 pixels of height, not from the 235 that the
    // width would leave; with the latter the outline would overrun the bottom margin.
    EXPECT_DOUBLE_EQ(transfer::PreviewScale(200, 200, 245, 243), 233.0 / 200);
    // An outline without extent gets scale 1, which avoids a division by zero.
    EXPECT_DOUBLE_EQ(transfer::PreviewScale(0, 0, 245, 243), 1);
}

// Stored corners beyond any room are refused, not shown with a 309-digit size and AB=inf.
TEST(PickOutline, CornersOutOfRangeAreRefused)
{
    const struct {
        const char *dKoord;
        bool within;
    } cases[] = {{"0;0;500;0;500;300;0;300;", true},
                 {"0;0;1e308;0;1e308;300;0;300;", false},
                 {"0;0;500;0;500;200000;0;300;", false}};
    for (const auto &c : cases) {
        const std::optional<transfer::PickedOutline> picked =
            transfer::PickOutline(c.dKoord, "Last=4;", 0);
        // Picking succeeds even for huge corners. The range is a separate question that a caller
        // has to ask through WithinRange before showing the result.
        ASSERT_TRUE(picked) << c.dKoord;
        EXPECT_EQ(transfer::WithinRange(*picked), c.within) << c.dKoord;
    }
}

TEST(PickOutline, NoOutlineWithoutTwoStoredCorners)
{
    // No number, half a corner, and one corner with a spare x, with and without the closing ";":
    // none of them reaches two full pairs.
    for (const char *dKoord : {"", "5;", "1;2;3;", "1;2;3"})
        EXPECT_FALSE(transfer::PickOutline(dKoord, "Last=4;", 0)) << dKoord;
    // two corners: an outline without a first side to scale by
    const std::optional<transfer::PickedOutline> two = transfer::PickOutline("0;0;0;80;", "", 0);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->outline.size(), 2u);
    // The length from (0,0) to (0,80) is reported as 0, so a caller must test sideAB before
    // dividing by it.
    EXPECT_DOUBLE_EQ(two->sideAB, 0);
    // an unpaired last x is left out
    const std::optional<transfer::PickedOutline> odd =
        transfer::PickOutline("0;0;0;80;60;80;70;", "", 0);
    ASSERT_TRUE(odd);
    // Seven numbers make three corners, and the trailing 70 is dropped.
    EXPECT_EQ(odd->outline.size(), 3u);
}

// Corners or a script longer than any ceiling's, left unread as their own order leaves them:
// nothing to show, where a script of 40 MB held the list for seconds.
TEST(PickOutline, NoOutlineFromCornersOrAScriptLongerThanACeilings)
{
    const std::string rectangle = "0;0;0;300;400;300;400;0;";
    const std::string script = "Last=4;";
    // blanks after the last ";" are no statement and no corner, but they count
    const std::string longScript = script + std::string(outline::MaxScriptBytes - 6, ' ');
    // Built the same way: the rectangle's text plus blanks is one character longer than the limit.
    const std::string longCorners =
        rectangle + std::string(outline::MaxCornerCoordinatesLength - rectangle.size() + 1, ' ');
    // One character shorter is exactly the limit and still accepted, so the limit itself is
    // allowed. The same pair of checks follows for the corners.
    ASSERT_TRUE(transfer::PickOutline(rectangle, longScript.substr(0, longScript.size() - 1), 0));
    EXPECT_FALSE(transfer::PickOutline(rectangle, longScript, 0));
    ASSERT_TRUE(transfer::PickOutline(longCorners.substr(0, longCorners.size() - 1), script, 0));
    EXPECT_FALSE(transfer::PickOutline(longCorners, script, 0));
}

// A stored outline rebuilt with its statements: every contour, as worked out by hand.
struct RebuildCase {
    // Becomes part of the test name through the generators below, so it has to be unique within
    // its suite and free of blanks.
    const char *name;
    Contour corners;
    // "Last=" gives the corner count, and the numbered Form statements after it act one by one on
    // the result so far. "Form1(12,3,0,2,10,-5)" moves point 2 of the square by (10,-5), from
    // (100,100) to (110,95).
    const char *script;
    // Stage bits of the order; 0 in the tables except for the one case that passes Imported.
    int steps;
    // The outline comes first and cut-outs follow in script order. A cut-out without points still
    // counts as a contour, so an empty list in the table is not the same as a missing one.
    plan::ContourSet expected;
};

class RebuildTest : public testing::TestWithParam<RebuildCase> {};

TEST_P(RebuildTest, GivesTheContoursWorkedOutByHand)
{
    const RebuildCase &c = GetParam();
    // The result stays in the stored coordinates, so the tables can be read against the corners
    // directly. A rotation by 90 about point 0, for example, takes (100,0) to (0,100),
    // counter-clockwise.
    const plan::ContourSet contours = plan::RebuildStoredOutline(c.corners, c.script, c.steps);
    // The number of contours is settled first, because the loop indexes both sets by the same
    // position.
    ASSERT_EQ(contours.size(), c.expected.size());
    for (std::size_t k = 0; k < contours.size(); ++k)
        ExpectPoints(contours[k], c.expected[k], ("contour " + std::to_string(k)).c_str());
}

// Points 0 and 1 lie 0.8 apart. A script without a Form statement leaves both, while a statement
// that adds no shape still sets off the clean-up, which drops (0,0) and keeps (0.8,0).
const Contour NearCorners{{0, 0}, {0.8, 0}, {100, 0}, {100, 100}, {0, 100}};
// Used for renumbering: once point 3 at (200,150) is deleted, the old point 4 at (100,200) becomes
// point 3, so a following shift of point 3 by (1,1) takes it to (101,201).
const Contour Hexagon{{0, 0}, {100, 0}, {200, 50}, {200, 150}, {100, 200}, {0, 200}};

// The item loop: numbering, clean-ups, transforms and deleted corners.
INSTANTIATE_TEST_SUITE_P(ItemLoop, RebuildTest, testing::Values(
    RebuildCase{"noStatementKeepsNearCorners", NearCorners, "Last=5;", 0, {NearCorners}},
    RebuildCase{"lampCleansNearCorners", NearCorners, "Last=5;Form1(20,0,0,0,0);", 0,
                {{{0.8, 0}, {100, 0}, {100, 100}, {0, 100}}}},
    RebuildCase{"shiftPoint", Square, "Last=4;Form1(12,3,0,2,10,-5);", 0,
                {{{0, 0}, {100, 0}, {110, 95}, {0, 100}}}},
    RebuildCase{"shiftOfNoPoint", Square, "Last=4;Form1(12,3,0,99,10,-5);", 0, {Square}},
    RebuildCase{"shiftContour", Square, "Last=4;Form1(13,3,0,0,10,20);", 0,
                {{{10, 20}, {110, 20}, {110, 120}, {10, 120}}}},
    RebuildCase{"rotateAboutPoint0", Square, "Last=4;Form1(14,3,0,0,0,90);", 0,
                {{{0, 0}, {0, 100}, {-100, 100}, {-100, 0}}}},
    RebuildCase{"rotateWithOneValue", Square, "Last=4;Form1(14,3,0,0,0);", 0, {Square}},
    RebuildCase{"deletedCornerRenumbers", Hexagon,
                "Last=6;Form1(10,1,0,3);Form2(12,3,0,3,1,1);", 0,
                {{{0, 0}, {100, 0}, {200, 50}, {101, 201}, {0, 200}}}},
    RebuildCase{"cutOutPointsNumberedAfterTheOutline", Square,
                "Last=4;Form1(15,2,2,0,3,0,0,0,50,50,50);Form2(12,3,0,5,10,0);", 0,
                {Square, {{0, 0}, {60, 0}, {50, -50}}}},
    RebuildCase{"insertedPointsRenumber", Square,
                "Last=4;Form1(0,0,3,1,0,0,0,40,50,30);Form2(12,3,0,4,1,1);", 0,
                {{{0, 0}, {100, 0}, {70, 0}, {100, 40}, {101, 101}, {0, 100}}}},
    RebuildCase{"blankBeforeFormIsAStatement", Square, "Last=4; Form1(13,3,0,0,5,5);", 0,
                {{{5, 5}, {105, 5}, {105, 105}, {5, 105}}}},
    RebuildCase{"lowerCaseFormIsNone", Square, "Last=4;form1(13,3,0,0,5,5);", 0, {Square}},
    // the pickers solve no side polygon and shift no side
    RebuildCase{"shiftSideChangesNothing", Square, "Last=4;Form1(18,3,0,0,10,10);", 0, {Square}},
    RebuildCase{"sidePolygonAddsNone", Square,
                "Last=4;Form1(7,2,3,0,0,0,0,0,1,50,1,2,50,0,2,50);", 0, {Square}}),
    [](const auto &row) { return std::string(row.param.name); });

// A first side of 60, on which a triangle placed by distances comes out in whole numbers. The
// values 50, 50, 40 place (30,-40) at 50 from both ends of the side and (60,-40) at 40 from its
// end (60,0). The values 30, 40, 50 are the triangle's own sides, which puts the third point at
// (60,-80).
const Contour ShortSide{{0, 0}, {60, 0}, {60, 60}, {0, 60}};

// Cut-outs at P = (0, 0) with P' = (100, 0) unless said otherwise.
INSTANTIATE_TEST_SUITE_P(CutOuts, RebuildTest, testing::Values(
    RebuildCase{"triangleByOffsets", Square, "Last=4;Form1(0,2,3,0,10,5,5,20,20,20);", Imported,
                {Square, {{10, -5}, {30, -5}, {20, -22.3205}}}},
    RebuildCase{"triangleByDistances", ShortSide, "Last=4;Form1(0,2,3,0,50,50,40,30,40,50);", 0,
                {ShortSide, {{30, -40}, {60, -40}, {60, -80}}}},
    RebuildCase{"rectangleByOffsets", Square, "Last=4;Form1(1,2,4,0,10,5,5,20,10,1);", 0,
                {Square, {{10, -5}, {30, -5}, {30, -15}, {10, -15}}}},
    RebuildCase{"parallelogram", Square, "Last=4;Form1(2,2,4,0,10,5,20,15,40,15);", 0,
                {Square, {{10, -5}, {30, -5}, {40, -15}, {20, -15}}}},
    RebuildCase{"trapezoid", Square, "Last=4;Form1(3,2,4,0,10,5,15,15,45,15,20);", 0,
                {Square, {{10, -5}, {30, -5}, {45, -15}, {15, -15}}}},
    RebuildCase{"circleCentredOnTheCorner", Square, "Last=4;Form1(6,2,2,0,0,0,0,10,2,4);", 0,
                {Square, {{0, 10}, {10, 0}, {0, -10}, {-10, 0}}}},
    RebuildCase{"circleThroughTheCorner", Square, "Last=4;Form1(6,2,2,0,0,0,0,10,1,4);", 0,
                {Square, {{0, 0}, {10, -10}, {0, -20}, {-10, -10}}}},
    RebuildCase{"ellipseOfEqualRadii", Square, "Last=4;Form1(8,2,2,0,0,0,0,10,10,4,1);", 0,
                {Square, {{0, 0}, {10, -10}, {0, -20}, {-10, -10}}}},
    RebuildCase{"polygonByPairs", Square, "Last=4;Form1(15,2,2,0,3,0,0,0,100,50,50);", 0,
                {Square, {{0, 0}, {100, 0}, {50, -50}}}},
    RebuildCase{"polygonUnpairedValue", Square, "Last=4;Form1(15,2,2,0,3,0,0,0,100,50,50,7);",
                0, {Square, {{0, 0}, {100, 0}, {50, -50}}}},
    RebuildCase{"polygonWithoutPairs", Square, "Last=4;Form1(15,2,2,0,3);", 0, {Square, {}}}),
    [](const auto &row) { return std::string(row.param.name); });

// Splices and level transitions on the square.
INSTANTIATE_TEST_SUITE_P(Splices, RebuildTest, testing::Values(
    RebuildCase{"rectangleOutward", Square, "Last=4;Form1(1,0,4,0,10,0,0,20,30);", 0,
                {{{0, 0}, {10, 0}, {10, 30}, {30, 30}, {30, 0}, {100, 0}, {100, 100},
                  {0, 100}}}},
    RebuildCase{"rectangleInward", Square, "Last=4;Form1(1,1,4,0,10,0,0,20,30);", 0,
                {{{0, 0}, {10, 0}, {10, -30}, {30, -30}, {30, 0}, {100, 0}, {100, 100},
                  {0, 100}}}},
    RebuildCase{"rectangleNotchedOutOfARightCorner", Square,
                "Last=4;Form1(1,1,4,0,0,0,0,20,30);", 0,
                {{{0, -30}, {20, -30}, {20, 0}, {100, 0}, {100, 100}, {0, 100}}}},
    RebuildCase{"cutCorner", Square, "Last=4;Form1(5,0,0,0,10,20);", 0,
                {{{0, 20}, {10, 0}, {100, 0}, {100, 100}, {0, 100}}}},
    RebuildCase{"equidistantTransition", Square, "Last=4;Form1(11,0,0,0,2,10,10,10,);", 0,
                {{{0, 0}, {0, 10}, {90, 10}, {90, 100}, {100, 100}, {0, 100}}}},
    RebuildCase{"transitionKeepingItsLength", Square, "Last=4;Form1(11,1,0,0,2,10,10,10,);", 0,
                {{{0, 0}, {10, 10}, {90, 10}, {90, 90}, {100, 100}, {0, 100}}}},
    RebuildCase{"contourTransition", Square, "Last=4;Form1(19,0,3,0,10);", 0,
                {{{10, 10}, {90, 10}, {90, 90}, {10, 90}}}},
    RebuildCase{"contourTransitionOfNoLength", Square, "Last=4;Form1(19,0,3,0,0);", 0,
                {Square}}),
    [](const auto &row) { return std::string(row.param.name); });

// Point counts of circles that the script cannot mean are brought into range.
TEST(RebuildStoredOutline, CirclePointCountsAreBroughtIntoRange)
{
    // Builds a script around the given count and returns the number of points in the circle, the
    // second contour.
    const auto points = [](const char *count) {
        const std::string script =
            std::string("Last=4;Form1(6,2,2,0,50,50,0,20,2,") + count + ");";
        const plan::ContourSet contours = plan::RebuildStoredOutline(Square, script, 0);
        // The large number stands for a missing circle, so that it cannot be mistaken for the 0
        // points expected in the last check.
        return contours.size() == 2 ? contours[1].size() : std::size_t{999999};
    };
    // Zero and negative counts fall back to 10 points.
    EXPECT_EQ(points("0"), 10u);
    // A fraction is cut off, not rounded up.
    EXPECT_EQ(points("7.5"), 7u);
    EXPECT_EQ(points("-3"), 10u);
    // The circle stays as an empty contour: with radius 20 its length is about 125.7, and a
    // thousandth of that is closer than the clean-up lets neighbours be.
    EXPECT_EQ(points("5000"), 0u); // 1000 points 0.13 cm apart: the clean-ups drop them all
}

} // namespace
