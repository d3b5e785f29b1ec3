/*
 * Checks how SVG text becomes contours and how those are cleaned for use as an outline with
 * cut-outs. ReadSvgContours takes a whole text and can also report through its optional arguments
 * that the drawing has too many points or at which line a shape was cut short. ReadSvgPath takes
 * just the data of a path and returns one contour per subpath. CleanSvgContours works on contours
 * already read, dropping needless points and contours that are too small, and returns nothing when
 * no outline is left. The tests share the tolerance, the comparing helper and the sample rectangle
 * below.
 */
#include "orderfiles/svgreader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using orderfiles::CleanSvgContours;
using orderfiles::ReadSvgContours;
using orderfiles::ReadSvgPath;
using orderfiles::SvgContour;
using orderfiles::SvgContours;
using orderfiles::SvgPoint;

// The expected circle points are written to four decimals, so they are off by up to 0.00005; this
// leaves room for that and for rounding in the curves.
constexpr double Near = 1e-4;

// The sizes are asserted first so that the loop can't index past a shorter contour. A failed
// ASSERT leaves this helper and not the calling test, which goes on to its next check.
void ExpectContour(const SvgContour &actual, const SvgContour &expected, const std::string &what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, Near) << what << " point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, Near) << what << " point " << i;
    }
}

// It is 100 wide and 50 high. The start is not repeated at the end: a contour is closed
// implicitly, and z in a path adds no point.
const SvgContour Square{{0, 0}, {100, 0}, {100, 50}, {0, 50}};

struct FormCase {
    // Also becomes the suffix of the test's name, so it must be unique in the table and hold
    // letters, digits or underscores.
    const char *name;
    const char *svg;
    SvgContour first; // the first contour as read
};

class SvgForms : public testing::TestWithParam<FormCase> {};

// The forms in which common editors write the same outline.
TEST_P(SvgForms, ReadAsDrawn)
{
    const FormCase &c = GetParam();
    const SvgContours contours = ReadSvgContours(c.svg);
    // front() on an empty vector is undefined, so the test must stop here when nothing was read.
    ASSERT_FALSE(contours.empty());
    ExpectContour(contours.front(), c.first, c.name);
}

// A rect starts at its corner (x, y + height): for y 20 and height 50 that is (10, 70). Its rx is
// ignored, and so are the units, 100px and 50mm giving 100 and 50. The odd 7 after the last
// polygon pair is dropped. In the compact path a minus sign separates numbers as a blank would.
// The circle of radius 100 has a rim of 628 units, and 628 / 30 gives 20 points, 18 degrees apart
// from (100, 0) on.
INSTANTIATE_TEST_SUITE_P(
    Svg, SvgForms,
    testing::Values(
        FormCase{"polygonPairs", "<svg><polygon points=\"0,0 100,0 100,50 0,50\"/></svg>", Square},
        FormCase{"polygonSpaces", "<polygon points=\"0 0 100 0\n100 50\t0 50 \"/>", Square},
        FormCase{"polygonCommaSpace", "<polygon points='0, 0, 100, 0, 100, 50, 0, 50'/>", Square},
        FormCase{"polygonOddNumber", "<polygon points=\"0,0 100,0 100,50 0,50 7\"/>", Square},
        FormCase{"pathCommasImplicit", "<path d=\"M0,0 100,0 100,50 0,50z\"/>", Square},
        FormCase{"pathBlankAfterLetter", "<path d=\"M 0 0 L 100 0 L 100 50 L 0 50 Z\"/>", Square},
        FormCase{"pathRelative", "<path d=\"m0 0l100 0 0 50 -100 0z\"/>", Square},
        FormCase{"pathHorizontalVertical", "<path d=\"M0,0H100V50h-100z\"/>", Square},
        FormCase{"pathCompactNumbers", "<path d=\"M0-0L1e2,0,100,5e1-0 50\"/>", Square},
        FormCase{"pathIdBeforeD", "<path id=\"path1\" style=\"fill:red\" d=\"M0 0H100V50H0Z\"/>",
                 Square},
        FormCase{"pathAfterComment",
                 "<!-- <path d=\"M5 5 L9 9 9 5\"/> --><path d=\"M0 0H100V50H0Z\"/>", Square},
        FormCase{"rectAnyOrder",
                 "<rect height=\"50\" rx=\"3\" width=\"100\" y=\"20\" x=\"10\"/>",
                 {{10, 70}, {10, 20}, {110, 20}, {110, 70}}},
        FormCase{"rectDefaultsAndUnits", "<rect width='100px' height=\"50mm\"/>",
                 {{0, 50}, {0, 0}, {100, 0}, {100, 50}}},
        FormCase{"circleSecondPoint", "<circle r=\"100\" cx=\"0\" cy=\"0\"/>",
                 {{100, 0}, {95.1057, 30.9017}, {80.9017, 58.7785}, {58.7785, 80.9017},
                  {30.9017, 95.1057}, {0, 100}, {-30.9017, 95.1057}, {-58.7785, 80.9017},
                  {-80.9017, 58.7785}, {-95.1057, 30.9017}, {-100, 0}, {-95.1057, -30.9017},
                  {-80.9017, -58.7785}, {-58.7785, -80.9017}, {-30.9017, -95.1057},
                  {0, -100}, {30.9017, -95.1057}, {58.7785, -80.9017}, {80.9017, -58.7785},
                  {95.1057, -30.9017}}}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(SvgReader, RoundShapesGetOnePointPer30Units)
{
    // The rim is about 251 units, which would give 8 points, yet ten are expected: small circles
    // get more than the spacing asks for. The ellipse below fits π(100 + 50) / 30 = 15.7, cut to
    // 15.
    EXPECT_EQ(ReadSvgContours("<circle cx='5' cy='5' r='40'/>").front().size(), 10u);
    EXPECT_EQ(ReadSvgContours("<ellipse rx='100' ry='50'/>").front().size(), 15u);
    EXPECT_EQ(ReadSvgContours("<ellipse cx='1' cy='2' rx='100' ry='50'/>").front()[0],
              (SvgPoint{101, 2}));
    // a huge radius stays within the cap
    EXPECT_EQ(ReadSvgContours("<circle r='1e12'/>").front().size(),
              orderfiles::SvgMaxElementPoints);
}

// The whole drawing holds no more points than a ceiling's script: a hundred huge circles in
// 1.9 KB made a million before, 2,000 of them twenty million. Reading stops at the first
// element beyond.
TEST(SvgReader, TheDrawingStopsBeyondTheLargestCeiling)
{
    const std::string huge = "<circle r='99999'/>\n";   // SvgMaxElementPoints points
    const std::string square = "<rect width='50' height='50'/>\n"; // 4
    std::string hundred;
    for (int k = 0; k < 100; ++k)
        hundred += huge;
    std::string full = huge; // 10,000 + 50 x 4 = 10,200 of 10,201
    for (int k = 0; k < 50; ++k)
        full += square;
    // The contour that crosses the bound is still returned. Two huge circles make 20,000 points,
    // so reading ends with 2 contours out of a hundred; a 51st square brings 10,200 to 10,204 and
    // is counted as the 52nd contour.
    const struct {
        const char *name;
        std::string svg;
        bool tooMany;
        std::size_t contours;
    } cases[] = {{"hundredHugeCircles", hundred, true, 2},
                 {"atTheBound", full, false, 51},
                 {"onePointBeyond", full + square, true, 52}};
    for (const auto &c : cases) {
        // Starts as the opposite of the expected value, so the reader has to write the flag in
        // both cases.
        bool tooMany = !c.tooMany;
        std::vector<std::size_t> lines;
        EXPECT_EQ(ReadSvgContours(c.svg, &lines, &tooMany).size(), c.contours) << c.name;
        EXPECT_EQ(tooMany, c.tooMany) << c.name;
    }
}

// A polygon or path drawing more points than the bound stops the reading at its line; a
// round shape is drawn with fewer points, and closing a full path adds none.
TEST(SvgReader, AShapeBeyondThePointBoundNamesItsLine)
{
    // Builds a staircase of unit steps. The move gives the first point, so count steps draw count
    // + 1 points, and bound - 1 steps land exactly on the bound.
    const auto steps = [](int count) {
        std::string data = "M0 0";
        for (int k = 0; k < count; ++k)
            data += k % 2 ? " v1" : " h1";
        return data;
    };
    // One point per pair, with no extra one for a start, so here count itself is the number of
    // points.
    const auto pairs = [](int count) {
        std::string points;
        for (int k = 0; k < count; ++k)
            points += std::to_string(k) + "," + std::to_string(k % 2) + " ";
        return points;
    };
    const std::size_t bound = orderfiles::SvgMaxElementPoints;
    const struct {
        const char *name;
        std::string svg;
        std::size_t cutLine;
    } cases[] = {
        {"pathAtTheBound", "<svg>\n<path d='" + steps(int(bound) - 1) + " Z z '/>", 0},
        {"pathOnePointBeyond", "<svg>\n\n<path d='" + steps(int(bound)) + "'/>", 3},
        {"pathOf130000Segments", "<path d='" + steps(130000) + "'/>", 1},
        {"polygonAtTheBound", "<polygon points='" + pairs(int(bound)) + "'/>", 0},
        {"polygonOnePairBeyond", "<rect width='5' height='5'/>\n<polygon points='" +
                                     pairs(int(bound) + 1) + "'/>", 2},
        {"hugeCircle", "<circle r='1e12'/>", 0},
    };
    for (const auto &c : cases) {
        // 99 is a value no row expects, so a reader that leaves the argument untouched fails even
        // where 0 is due.
        std::size_t cutLine = 99;
        const SvgContours read = ReadSvgContours(c.svg, nullptr, nullptr, &cutLine);
        EXPECT_EQ(cutLine, c.cutLine) << c.name;
        // An uncut shape here has exactly the bound's number of points: the two closings of the
        // path add none, and the huge circle is drawn with fewer points instead of being cut.
        if (c.cutLine == 0) {
            EXPECT_EQ(read.back().size(), bound) << c.name;
        }
    }
}

TEST(SvgReader, ElementsWithoutTheirSizeAreSkipped)
{
    // A size that is absent, zero or negative drops the element, and so does a path that doesn't
    // begin with a move. Tag names must match whole: neither rectangle nor svg:rect counts as
    // rect. The last rect shows that reading goes on after the skipped ones, with x and y taken as
    // 0.
    const SvgContours contours = ReadSvgContours(
        "<rect x='1' y='1' width='10'/><circle cx='3'/><ellipse rx='4'/><rect width='-5' "
        "height='5'/><path id='p'/><polygon/><circle r='0'/><path d='L10 10 20 0'/>"
        "<rectangle width='5' height='5'/><svg:rect width='5' height='5'/>"
        "<rect width=\"3\" height=\"4\"/>");
    ASSERT_EQ(contours.size(), 1u);
    ExpectContour(contours.front(), {{0, 4}, {0, 0}, {3, 0}, {3, 4}}, "the one full rect");
}

TEST(SvgReader, TextEndingInsideATagReadsWhatCameBefore)
{
    // The second rect breaks off inside its attribute value and is dropped, although the digit 3
    // was already there.
    EXPECT_EQ(ReadSvgContours("<rect width='3' height='4'/><rect width='3").size(), 1u);
    EXPECT_TRUE(ReadSvgContours("").empty());
    EXPECT_TRUE(ReadSvgContours("<<<<").empty());
}

TEST(SvgPath, SubpathsAndClosing)
{
    // after z the current point is the subpath's start, so m20 20 starts at (20, 20)
    const SvgContours contours = ReadSvgPath("M0 0l100 0 0 100 -100 0zm20 20l10 0 0 10 -10 0z");
    ASSERT_EQ(contours.size(), 2u);
    ExpectContour(contours[1], {{20, 20}, {30, 20}, {30, 30}, {20, 30}}, "hole");
    // a drawing command after z starts a new subpath at the closed one's start
    const SvgContours again = ReadSvgPath("M10 10 20 10 20 20z l5 0 0 5");
    ASSERT_EQ(again.size(), 2u);
    ExpectContour(again[1], {{10, 10}, {15, 10}, {15, 15}}, "after close");
}

TEST(SvgPath, ErrorsEndThePathWhereTheyStand)
{
    // The points before the # stay, while the pair 0 50 behind it is lost. In the next check the
    // last 100 has no partner and makes no point.
    ExpectContour(ReadSvgPath("M0 0L100 0 100 50 # 0 50").front(), {{0, 0}, {100, 0}, {100, 50}},
                  "stray character");
    ExpectContour(ReadSvgPath("M0 0L100 0 100").front(), {{0, 0}, {100, 0}}, "half a pair");
    EXPECT_TRUE(ReadSvgPath("L0 0 10 10 10 0").empty());
    // 1e999 is beyond the range of a double. The move fails, so the pair after it has no subpath
    // to join and the result is empty.
    EXPECT_TRUE(ReadSvgPath("M1e999 0 10 10").empty());
}

// The arc's flags may stand without separators: in "0110" they are 0 and 1, followed by x = 10.
// Misreading them would shift the end points that the later relative commands build on.
TEST(SvgPath, UnsupportedCommandsKeepTheirEndPoints)
{
    // arc, quadratic and smooth curves end where they should; the following relative line too
    ExpectContour(
        ReadSvgPath("M0 0a5 5 0 0110 0q5 5 0 10t-10 0s1 1 0-10l0 -1").front(),
        {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {0, -1}}, "end points");
}

TEST(SvgCurve, FlatteningByEstimatedLength)
{
    // estimate about 47: B(0), B(0.5) and the end point
    ExpectContour(ReadSvgPath("M0 0c0,-20 30,-20 30,0z").front(),
                  {{0, 0}, {0, 0}, {15, -15}, {30, 0}}, "short");
    // estimate about 94: eleven steps of 0.1 and the end point
    const SvgContour medium = ReadSvgPath("M0 0c0,-40 60,-40 60,0z").front();
    // The start, eleven samples from t = 0 to t = 1 and the end point make 13. Index 6 is
    // therefore t = 0.5, where x is 30 and y is 0.75 x -40 = -30.
    ASSERT_EQ(medium.size(), 13u);
    EXPECT_NEAR(medium[6].x, 30, Near);
    EXPECT_NEAR(medium[6].y, -30, Near);
    EXPECT_EQ(medium.back(), (SvgPoint{60, 0}));
    // estimate about 727: 24 segments
    const SvgContour longer = ReadSvgPath("M0 0c0,-200 600,-200 600,0z").front();
    // 26 is the start, the samples at 0/24 to 23/24 and the end; 27 has a sample at t = 1 as well.
    // Both counts are accepted.
    ASSERT_GE(longer.size(), 26u);
    ASSERT_LE(longer.size(), 27u);
    // Index 2 is the second sample, t = 1/24, after the start and B(0). The x coordinates are
    // passed from the curve's end back to its start.
    EXPECT_NEAR(longer[2].x, orderfiles::BezierPoint(1.0 / 24, 600, 600, 0, 0), Near);
    EXPECT_EQ(longer.back(), (SvgPoint{600, 0}));
    // the cleaning leaves the short arc as three points, the medium one as eleven
    ExpectContour(CleanSvgContours({ReadSvgPath("M0 0c0,-20 30,-20 30,0z").front()})->front(),
                  {{0, 0}, {15, -15}, {30, 0}}, "short cleaned");
    // The start and the end each stand twice in the 13 points, and cleaning leaves one of each.
    EXPECT_EQ(CleanSvgContours({medium})->front().size(), 11u);
}

TEST(SvgCurve, HugeCurveStaysWithinTheCap)
{
    // Coordinates of 1e12 would ask for billions of points at the usual spacing. The cap must hold
    // without the sums turning into NaN.
    const SvgContour contour = ReadSvgPath("M0 0C0 -1e12 1e12 -1e12 1e12 0").front();
    EXPECT_LE(contour.size(), orderfiles::SvgMaxElementPoints);
    for (const SvgPoint &point : contour)
        EXPECT_FALSE(std::isnan(point.x) || std::isnan(point.y));
}

TEST(SvgClean, MidpointsAndClosePoints)
{
    const auto clean = [](const char *path) {
        return CleanSvgContours({ReadSvgPath(path).front()})->front();
    };
    ExpectContour(clean("M0 0L100 0 100 100 0 100 0 0z"), {{0, 0}, {100, 0}, {100, 100}, {0, 100}},
                  "repeated start");
    ExpectContour(clean("M0 0L25 0 50 0 75 0 100 0 100 100 0 100z"),
                  {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, "points on a side");
    // The points at 100, 100.5 and 101 lie half a unit apart, and the true corner (101, 0) is the
    // one that must survive, or the right side would slant.
    ExpectContour(clean("M0 0L100 0 100.5 0 101 0 101 100 0 100z"),
                  {{0, 0}, {101, 0}, {101, 100}, {0, 100}}, "close points");
}

TEST(SvgClean, OutlineNeedsThreePointsAndSmallCutOutsGo)
{
    EXPECT_FALSE(CleanSvgContours({}));
    EXPECT_FALSE(CleanSvgContours({{{0, 0}, {10, 0}}}));
    // Four points, but the sides are half a unit long, so too few remain apart to form an outline.
    EXPECT_FALSE(CleanSvgContours({{{0, 0}, {0.5, 0}, {0.5, 0.5}, {0, 0.5}}}));
    // a first contour of two points is no contour: the next one becomes the outline
    const std::optional<SvgContours> kept = CleanSvgContours(
        {{{0, 0}, {10, 0}}, Square, {{1, 1}, {1.2, 1}, {1.2, 1.2}}, {{0, 0}, {5, 0}, {0, 5}}});
    // Must hold before kept is dereferenced. Of the four contours, the pair and the triangle of
    // 0.2 units go; Square moves up to be the outline and the triangle of 5 units stays as its
    // cut-out.
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->size(), 2u);
    EXPECT_EQ(kept->front(), Square);
}

} // namespace
