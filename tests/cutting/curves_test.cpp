#include "cutting/curves.h"
#include "cutting/storedtexts.h"
#include "outline/sidecolumns.h"

#include "shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using cuttingtest::Circle;
using cuttingtest::Rectangle;

// Ten points: a rectangle 500 x 300 with six more points along its top side.
std::vector<plan::PlanPoint> TenPoints()
{
    return {{0, 0},     {0, 300},   {100, 300}, {150, 300}, {200, 300},
            {300, 300}, {400, 300}, {450, 300}, {500, 300}, {500, 0}};
}

// A rectangle whose top left corner is an arc of `sides` sides of the given length, each
// turning 6 degrees to the right; 15 points for 12 sides.
std::vector<plan::PlanPoint> ArcRoom(int sides, double length)
{
    std::vector<plan::PlanPoint> points{{0, 0}, {0, 300}};
    for (int j = 0; j < sides; ++j) {
        const double bearing = (90.0 + 6.0 * j) * std::numbers::pi / 180;
        const plan::PlanPoint &last = points.back();
        points.push_back(
            {last.x + length * std::sin(bearing), last.y + length * std::cos(bearing)});
    }
    points.push_back({points.back().x, 0});
    return points;
}

const cutting::CurveSettings NoAuto{};

TEST(Curves, MarkedRunOfThreeSides)
{
    const plan::ContourSet work{TenPoints()};
    const cutting::Curves curves = cutting::CurvesOf(work, 10, NoAuto, "3;4;5;", 0, 0, false);
    EXPECT_EQ(curves.markedSides, (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(curves.outlineCornerCount, 2);
    EXPECT_EQ(curves.cornerCount, 8);
    EXPECT_DOUBLE_EQ(curves.perimeter, 50 + 100 + 100);
    EXPECT_EQ(curves.checked, (std::vector<bool>{false, false, false, true, true, true, false,
                                                 false, false, false}));
}

struct MarkedCase {
    const char *name;
    const char *curvedSides;
    int outlineCornerCount;
    int cornerCount;
};

class MarkedSidesTest : public testing::TestWithParam<MarkedCase> {};

// The ten-point outline and a circular cut-out of 24 points: 34 points.
TEST_P(MarkedSidesTest, RunsOfConsecutiveSidesOfOneContour)
{
    const MarkedCase &c = GetParam();
    const plan::ContourSet work{TenPoints(), Circle(250, 150, 50, 24)};
    const cutting::Curves curves = cutting::CurvesOf(work, 34, NoAuto, c.curvedSides, 0, 0, false);
    EXPECT_EQ(curves.outlineCornerCount, c.outlineCornerCount);
    EXPECT_EQ(curves.cornerCount, c.cornerCount);
}

std::string EveryCircleSide()
{
    std::string text;
    for (int side = 10; side < 34; ++side)
        text += std::to_string(side) + ";";
    return text;
}
const std::string CircleSides = EveryCircleSide();

INSTANTIATE_TEST_SUITE_P(
    Cutting, MarkedSidesTest,
    testing::Values(MarkedCase{"twoSingleSides", "3;5;", 0, 34},
                    MarkedCase{"unsorted", "5;3;4;", 2, 32},
                    MarkedCase{"wholeCircle", CircleSides.c_str(), 24, 10},
                    // 9 ends the outline and 10 begins the circle: two runs
                    MarkedCase{"acrossContours", "8;9;10;11;", 2, 32},
                    MarkedCase{"beyondTheLastSide", "3;4;99;", 1, 33},
                    MarkedCase{"damagedText", "x;;1;", 1, 33},
                    // a side listed again is one side: millions of them held the seams page
                    MarkedCase{"listedTwice", "3;4;3;4;", 1, 33}),
    [](const auto &row) { return std::string(row.param.name); });

// A list longer than a ceiling's is read to its bound: twenty million characters of it held
// every start for seconds. Each side counts once, however often it is listed.
TEST(Curves, AListBeyondACeilingsIsReadToItsBound)
{
    const plan::ContourSet work{TenPoints()};
    std::string listed;
    while (listed.size() < static_cast<std::size_t>(outline::MaxCurvedSidesLength))
        listed += "3;4;";
    const std::string beyond = "5;";
    EXPECT_EQ(cutting::ReadCurvedSides(listed + beyond).size(), listed.size() / 2);
    const cutting::Curves curves =
        cutting::CurvesOf(work, 10, NoAuto, listed + beyond, 0, 0, false);
    EXPECT_EQ(curves.markedSides, (std::vector<int>{3, 4}));
    EXPECT_DOUBLE_EQ(curves.perimeter, 50 + 100);
}

TEST(Curves, SideNamesRunOverAllContours)
{
    const plan::ContourSet work{Rectangle(400, 300), Rectangle(100, 100, 150, 150)};
    EXPECT_EQ(cutting::CurvesOf(work, 8, NoAuto, "", 0, 0, false).sideNames,
              (QStringList{"AB", "BC", "CD", "DA", "EF", "FG", "GH", "HE"}));
}

TEST(Curves, WithoutMarksThePlansCurvePointsCount)
{
    const plan::ContourSet work{TenPoints()};
    const cutting::Curves curves = cutting::CurvesOf(work, 10, NoAuto, "", 123.4, 3, false);
    EXPECT_EQ(curves.cornerCount, 7);
    EXPECT_EQ(curves.outlineCornerCount, 3);
    EXPECT_EQ(curves.perimeter, 123.4);
    EXPECT_EQ(cutting::CurvesOf(work, 10, NoAuto, "", 123.4, 3, true).cornerCount, 0);
    EXPECT_EQ(cutting::CurvesOf(work, 10, NoAuto, "3;4;5;", 0, 0, true).cornerCount, 0);
}

TEST(AutoCurves, ArcOfShortTurningSidesIsOneCorner)
{
    const cutting::CurveSettings automatic{true, 3, 30, 10};
    const plan::ContourSet arc{ArcRoom(12, 20)};
    ASSERT_EQ(arc[0].size(), 15u);
    cutting::Curves curves = cutting::CurvesOf(arc, 15, automatic, "", 0, 0, false);
    // the corners: the first point, the arc, its end and the last point
    EXPECT_EQ(curves.cornerCount, 4);
    EXPECT_NEAR(curves.perimeter, 12 * 20, 1e-9);
    EXPECT_FALSE(curves.autoMarks[0][0]);
    for (std::size_t p = 1; p <= 12; ++p)
        EXPECT_TRUE(curves.autoMarks[0][p]) << p;
    EXPECT_FALSE(curves.autoMarks[0][13]);

    const plan::ContourSet longSides{ArcRoom(12, 31)};
    curves = cutting::CurvesOf(longSides, 15, automatic, "", 0, 0, false);
    EXPECT_EQ(curves.cornerCount, 15);
    EXPECT_EQ(curves.perimeter, 0);

    // a contour of fewer points than the sides examined
    curves = cutting::CurvesOf({{{0, 0}, {0, 10}, {10, 10}}}, 3, {true, 4, 30, 10}, "", 0, 0,
                               false);
    EXPECT_EQ(curves.cornerCount, 3);
}

TEST(AutoCurves, OneCornerInAllShowsNone)
{
    const cutting::CurveSettings automatic{true, 3, 30, 10};
    // 40 sides of about 20 cm turning 9 degrees: every point lies on the curve
    const plan::ContourSet circle{Circle(0, 0, 20 / (2 * std::sin(std::numbers::pi / 40)), 40)};
    const cutting::Curves curves = cutting::CurvesOf(circle, 40, automatic, "", 0, 0, false);
    EXPECT_EQ(curves.cornerCount, 0);
    EXPECT_NEAR(curves.perimeter, 40 * 20, 1e-6);
}

} // namespace
