#include "orderfiles/svgscript.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace {

using orderfiles::SvgContours;

// The rectangle (20,10) to (320,210) with the square (120,60) to (170,110) inside it, as the
// preview leaves them: shifted so that the outline's extents start at 0.
SvgContours RectangleWithSquare()
{
    SvgContours contours{{{20, 10}, {320, 10}, {320, 210}, {20, 210}},
                         {{120, 60}, {170, 60}, {170, 110}, {120, 110}}};
    const orderfiles::SvgExtents extents = orderfiles::ContourExtents(contours.front());
    EXPECT_DOUBLE_EQ(extents.width, 300);
    EXPECT_DOUBLE_EQ(extents.height, 200);
    orderfiles::ShiftSvgContours(contours, extents.minX, extents.minY);
    return contours;
}

TEST(SvgScript, RectangleWithSquareScaledToTypedLength)
{
    SvgContours contours = RectangleWithSquare();
    const double factor = orderfiles::RealSizeFactor(contours, "150");
    EXPECT_DOUBLE_EQ(factor, 0.5);
    orderfiles::ScaleSvgContours(contours, factor);
    EXPECT_EQ(orderfiles::SvgContoursToScript(contours),
              "Last=4;0_1=150.00;1_2=100.00;2_3=150.00;0_3=100.00;0_2=180.28;1_3=180.28;"
              "Form1(15,2,4,0,4,25.00,50.00,25.00,75.00,50.00,75.00,50.00,50.00);");
}

TEST(SvgScript, TypedLengthIsALengthAsAWhole)
{
    const SvgContours contours = RectangleWithSquare();
    struct {
        const char *typed;
        double factor;
        bool usable;
    } const cases[] = {{"", 1, true},          {"abc", 1, false},     {"-5", 1, false},
                       {"0", 1, false},        {"150,5", 150.5 / 300, true},
                       {"2e2", 2.0 / 3, true}, {" 600cm", 1, false},  {"5OO", 1, false},
                       {"1e400", 1, false},    {"1e300", 1, false},   {" 600 ", 2, true}};
    for (const auto &c : cases) {
        EXPECT_DOUBLE_EQ(orderfiles::RealSizeFactor(contours, c.typed), c.factor) << c.typed;
        EXPECT_EQ(orderfiles::TypedLengthUsable(c.typed), c.usable) << c.typed;
    }
    EXPECT_DOUBLE_EQ(orderfiles::RealSizeFactor({{{5, 5}, {5, 5}, {9, 9}}}, "100"), 1);
}

TEST(SvgScript, DiagonalFansByCornerCount)
{
    const auto script = [](SvgContours contours) {
        return orderfiles::SvgContoursToScript(contours);
    };
    EXPECT_EQ(script({{{0, 0}, {3, 0}, {0, 4}}}), "Last=3;0_1=3.00;1_2=5.00;0_2=4.00;");
    const std::string five = script({{{0, 0}, {10, 0}, {10, 10}, {5, 15}, {0, 10}}});
    EXPECT_NE(five.find("0_4=10.00;0_2=14.14;0_3=15.81;1_3=15.81;1_4=14.14;"), std::string::npos)
        << five;
}

// The plan builds every outline clockwise and lays a cut-out to the right of AB: a hole must
// come out on the inside of AB whichever way round the file draws the outline.
TEST(SvgScript, HoleLandsInsideWhicheverWayTheOutlineRuns)
{
    const SvgContours hole{{{40, 40}, {60, 40}, {60, 60}, {40, 60}}};
    SvgContours counterClockwise{{{0, 0}, {100, 0}, {100, 100}, {0, 100}}};
    SvgContours clockwise{{{0, 0}, {0, 100}, {100, 100}, {100, 0}}};
    counterClockwise.insert(counterClockwise.end(), hole.begin(), hole.end());
    clockwise.insert(clockwise.end(), hole.begin(), hole.end());
    // AB along x: the hole is 40 to 60 across; AB along y: the same, with along and across
    // swapped, and across positive on both
    EXPECT_TRUE(orderfiles::SvgContoursToScript(counterClockwise)
                    .ends_with("Form1(15,2,4,0,4,40.00,40.00,40.00,60.00,60.00,60.00,60.00,"
                               "40.00);"));
    EXPECT_TRUE(orderfiles::SvgContoursToScript(clockwise)
                    .ends_with("Form1(15,2,4,0,4,40.00,40.00,60.00,40.00,60.00,60.00,40.00,"
                               "60.00);"))
        << orderfiles::SvgContoursToScript(clockwise);
}

TEST(SvgScript, SmallCutOutsAreSkippedAndNumbersFollowOn)
{
    const std::string script = orderfiles::SvgContoursToScript(
        {{{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {{10, 10}, {20, 20}},
         {{10, 10}, {20, 10}, {20, 20}}, {{50, 50}, {60, 50}, {60, 60}}});
    EXPECT_NE(script.find("Form1(15,2,3,0,3,10.00,10.00,10.00,20.00,20.00,20.00);Form2("),
              std::string::npos)
        << script;
    EXPECT_EQ(script.find("Form3"), std::string::npos);
}

SvgContours Ring(std::size_t points, double radius)
{
    orderfiles::SvgContour ring;
    for (std::size_t k = 0; k < points; ++k) {
        const double angle = 2 * M_PI * static_cast<double>(k) / static_cast<double>(points);
        ring.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    return {ring};
}

// The outline, then as many copies of the cut-out as given.
SvgContours WithCutOuts(std::size_t count, const SvgContours &cutOut)
{
    SvgContours contours = Ring(4, 1e4);
    contours.insert(contours.end(), count, cutOut.front());
    return contours;
}

struct ExcessCase {
    const char *name;
    SvgContours (*contours)(); // made when the case runs
    std::optional<outline::ScriptExcess> excess;
};
class SvgScriptExcess : public testing::TestWithParam<ExcessCase> {};

// A huge ellipse of a 200-byte file made a script of 30,000 statements only to be refused: the
// bound is found by counting, and it is the one the written script goes beyond.
TEST_P(SvgScriptExcess, IsTheBoundTheWrittenScriptGoesBeyond)
{
    const SvgContours contours = GetParam().contours();
    EXPECT_EQ(orderfiles::SvgScriptExcess(contours), GetParam().excess);
    EXPECT_EQ(outline::ScriptBeyondBounds(orderfiles::SvgContoursToScript(contours)),
              GetParam().excess);
}

using Bound = outline::ScriptExcess::Bound;
INSTANTIATE_TEST_SUITE_P(
    SvgScript, SvgScriptExcess,
    testing::Values(
        ExcessCase{"rectangleWithSquare", [] { return RectangleWithSquare(); }, std::nullopt},
        // 3 x 6869 - 5 = 20,602 statements: the largest outline a script holds
        ExcessCase{"largestOutline", [] { return Ring(6869, 1e6); }, std::nullopt},
        ExcessCase{"outlineOfOneMore", [] { return Ring(6870, 1e6); },
                   outline::ScriptExcess{Bound::Statements, 20605, 20602}},
        ExcessCase{"hugeEllipse", [] { return Ring(10000, 1e6); },
                   outline::ScriptExcess{Bound::Statements, 29995, 20602}},
        ExcessCase{"tooManyCutOuts", [] { return WithCutOuts(501, Ring(3, 1)); },
                   outline::ScriptExcess{Bound::FormStatements, 501, 500}},
        ExcessCase{"mostCutOuts", [] { return WithCutOuts(500, Ring(3, 1)); }, std::nullopt},
        ExcessCase{"cutOutsOfTooManyPoints", [] { return WithCutOuts(11, Ring(1000, 100)); },
                   outline::ScriptExcess{Bound::Points, 11000, 10000}}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
