/*
 * Builds ceiling figures from an outline and a script of additions and checks the contours, curve
 * lengths, names and messages that come out. Most tests are tables: a row gives an outline and
 * statements, Assemble runs them, and the result is compared with points worked out by hand.
 * Contour 0 is the outline, which splices and transforms change, and cut-outs follow it in script
 * order. Later tests feed in damaged or oversized scripts, cancel a long build, count the searches
 * of the side polygon cache and measure what is left of a cut-out that crosses a wall.
 */
#include "assemblyfixture.h"

#include <numbers>
#include <optional>
#include <random>
#include <string>

namespace {

using namespace assemblytest;

// Given as the steps argument of Assemble. With it the cut-outs below are placed by offsets from
// the side, even where the same values would otherwise be read as distances, unless an explicit
// last value of 0 asks for distances.
constexpr int Imported = 8192;
// Also a steps value. It makes the whole outline count as a curve: the square then reports 4 * 400
// = 1600 cm and its 4 corners, where it reports 0 and 0 without it.
constexpr int EllipseOutline = 4096;

// The extra point in the middle of the first side lets the deletedCorner row remove point 2, (0,
// 400), and still leave four points.
const Contour SquareWithMidpoint{{0, 0}, {0, 200}, {0, 400}, {400, 400}, {400, 0}};
// The square's first side, and room to the right and below for the placements by distances:
// a cut-out takes off only what lies inside its ceiling.
const Contour Wide{{0, 0}, {0, 400}, {600, 400}, {600, -100}};
// The square's first side, and room left of it for a cut-out turned about corner A.
const Contour Surround{{0, 0},      {0, 400},     {400, 400}, {400, -400},
                       {-400, -400}, {-400, 300}, {-10, 300}, {-10, 0}};
const Contour Wedge{{0, 0}, {0, 400}, {300, 0}}; // a corner of about 37 degrees at (0, 400)

// The square with a fifth point on its last side, so that the closing side back to (0, 0) is
// exactly gap long. The clean-up rows use it to test the length up to which a side is dropped.
Contour WithCloseCorner(double gap)
{
    return {{0, 0}, {0, 400}, {400, 400}, {400, 0}, {gap, 0}};
}

// The expected set starts with the outline, followed by the cut-outs in the order they were added.
// The order of the points matters too when writing a row: it follows the walk round the contour,
// starting from its first point.
struct ContourCase {
    const char *name;
    Contour outline;
    std::string statements;
    ContourSet expected;
    int steps = 0;
};

// The three tables Splices, CutOuts and Transforms all run through this one suite, so a change to
// its test body affects each of them.
class AssemblyContoursTest : public testing::TestWithParam<ContourCase> {};

TEST_P(AssemblyContoursTest, BuildsEveryContourOfTheFigure)
{
    const ContourCase &c = GetParam();
    ExpectContours(Assemble(c.outline, c.statements, c.steps).contours, c.expected);
}

// The three corners of the square that an addition on its first side leaves alone.
const Contour SquareTail{{0, 400}, {400, 400}, {400, 0}};

// Takes the head by value because it appends to it and returns it. A row can then list only the
// points up to the end of the changed first side.
Contour SquareAfter(Contour head)
{
    head.insert(head.end(), SquareTail.begin(), SquareTail.end());
    return head;
}

// The first side runs from (0, 0) up to (0, 400) with the inside towards +x, so outward points
// have a negative x. In rectangleOutward the values 100, 0, 0, 200, 50 leave the side at (0, 100),
// go 50 out to (-50, 100), run 200 along to (-50, 300) and come back at (0, 300). The cut corner
// of 50 and 30 starts 30 before the corner, at (0, 370), and ends 50 after it, at (50, 400). An
// addition that lacks a needed length or has no anchor leaves the outline as it was.
INSTANTIATE_TEST_SUITE_P(
    Splices, AssemblyContoursTest,
    testing::Values(
        ContourCase{"rectangleOutward", Square, "Form1(1,0,0,0,100,0,0,200,50);",
                    {SquareAfter({{0, 0}, {0, 100}, {-50, 100}, {-50, 300}, {0, 300}})}},
        ContourCase{"rectangleInward", Square, "Form1(1,1,0,0,100,0,0,200,50);",
                    {SquareAfter({{0, 0}, {0, 100}, {50, 100}, {50, 300}, {0, 300}})}},
        // at a right corner the notch starts on the arriving side: the corner is replaced
        ContourCase{"rectangleInwardAtRightCorner", Square, "Form1(1,1,0,0,0,0,0,200,50);",
                    {SquareAfter({{50, 0}, {50, 200}, {0, 200}})}},
        ContourCase{"rectangleOutwardAtCorner", Square, "Form1(1,0,0,0,0,0,0,200,50);",
                    {SquareAfter({{0, 0}, {-50, 0}, {-50, 200}, {0, 200}})}},
        // at a sharp corner the corner stays in front of the notch
        ContourCase{"rectangleInwardAtSharpCorner", Wedge, "Form1(1,1,0,1,0,0,0,100,20);",
                    {{{0, 0}, {0, 400}, {-16, 388}, {44, 308}, {60, 320}, {300, 0}}}},
        ContourCase{"triangleOutwardAtCorner", Square, "Form1(0,0,0,0,0,0,0,200,250,150);",
                    {SquareAfter({{0, 0}, {-150, 0}, {0, 200}})}},
        ContourCase{"triangleOutward", Square, "Form1(0,0,0,0,100,0,0,200,250,150);",
                    {SquareAfter({{0, 0}, {0, 100}, {-150, 100}, {0, 300}})}},
        ContourCase{"triangleEndingAtNextCorner", Square, "Form1(0,0,0,0,200,0,0,200,250,150);",
                    {SquareAfter({{0, 0}, {0, 200}, {-150, 200}})}},
        ContourCase{"triangleInward", Square, "Form1(0,1,0,0,100,0,0,200,250,150);",
                    {SquareAfter({{0, 0}, {0, 100}, {150, 100}, {0, 300}})}},
        // b > a + c cannot close: a right angle at the base's near end
        ContourCase{"triangleImpossible", Square, "Form1(0,0,0,0,100,0,0,100,300,100);",
                    {SquareAfter({{0, 0}, {0, 100}, {-100, 100}, {0, 200}})}},
        ContourCase{"triangleEndingAtNextCornerOfShortSide", Rectangle,
                    "Form1(0,0,0,1,100,0,0,200,250,150);",
                    {{{0, 0}, {0, 400}, {100, 400}, {100, 550}, {300, 400}, {300, 0}}}},
        ContourCase{"parallelogramOutward", Square, "Form1(2,0,0,0,50,80,20,0,200,0);",
                    {SquareAfter({{0, 0}, {0, 20}, {-80, 50}, {-80, 250}, {0, 220}})}},
        ContourCase{"trapezoidOutward", Square, "Form1(3,0,0,0,50,80,20,0,300,0,100);",
                    {SquareAfter({{0, 0}, {0, 20}, {-80, 50}, {-80, 150}, {0, 300}})}},
        ContourCase{"cutCorner", Square, "Form1(5,1,0,1,50,30);",
                    {{{0, 0}, {0, 370}, {50, 400}, {400, 400}, {400, 0}}}},
        ContourCase{"cutCornerOnRectangle", Rectangle, "Form1(5,0,0,2,50,30);",
                    {{{0, 0}, {0, 400}, {270, 400}, {300, 350}, {300, 0}}}},
        ContourCase{"cutCornerWithoutSecondLength", Square, "Form1(5,1,0,1,50,0);", {Square}},
        ContourCase{"segmentHalfCircle", Square, "Form1(4,0,0,0,100,200,100,5);",
                    {SquareAfter({{0, 0},
                                  {0, 100},
                                  {-70.71, 129.29},
                                  {-100, 200},
                                  {-70.71, 270.71},
                                  {0, 300}})}},
        ContourCase{"segmentInward", Square, "Form1(4,1,0,0,100,200,100,5);",
                    {SquareAfter({{0, 0},
                                  {0, 100},
                                  {70.71, 129.29},
                                  {100, 200},
                                  {70.71, 270.71},
                                  {0, 300}})}},
        // no chord: the whole side; the arc's ends fall on A and S and merge with them
        ContourCase{"segmentWholeSide", Square, "Form1(4,0,0,0,200,0,0,3);",
                    {{{0, 0}, {-200, 200}, {0, 400}, {400, 400}, {400, 0}}}},
        ContourCase{"roundCornerConvex", Square, "Form1(17,0,0,1,100,100,3);",
                    {{{0, 0}, {0, 300}, {29.29, 370.71}, {100, 400}, {400, 400}, {400, 0}}}},
        ContourCase{"roundCornerConcave", Square, "Form1(17,1,0,1,100,100,3);",
                    {{{0, 0}, {0, 300}, {70.71, 329.29}, {100, 400}, {400, 400}, {400, 0}}}},
        ContourCase{"roundCornerOfOnePoint", Square, "Form1(17,0,0,1,100,100,1);", {Square}},
        ContourCase{"roundCornerWithoutSecondLength", Square, "Form1(17,0,0,1,100,0,3);",
                    {Square}},
        ContourCase{"spliceIntoCutOut", Square,
                    "Form1(1,2,0,0,100,50,50,200,100,1);Form2(5,1,0,5,20,10);",
                    {Square, {{50, 100}, {50, 290}, {70, 300}, {150, 300}, {150, 100}}}},
        ContourCase{"anchorBeyondLastPoint", Square, "Form1(1,0,0,4,100,0,0,200,50);",
                    {Square}},
        ContourCase{"circleOutwardAddsNothing", Square, "Form1(6,1,0,0,100,50,0,20,2,4);",
                    {Square}}),
    [](const auto &row) { return std::string(row.param.name); });

// Offsets 100 along the side and 50 across it, then 200 along and 100 across. Several kinds of
// cut-out give this same shape, so their rows share it.
const Contour Rect50{{50, 100}, {50, 300}, {150, 300}, {150, 100}};

// Two ways of placing are covered. By offsets, 100 and 50 mean 100 along the side and 50 across,
// giving (50, 100). By distances, 300 and 500 are measured from the side's two ends (0, 0) and (0,
// 400), which meet at (300, 0). For rectangleByDistances the next corner (384, 288) lies 400 from
// the far end and 300 from the first corner. Side polygons list point, point, distance: 1,2,80 and
// 0,2,60 put point 2 at (98, 136), which is 80 from (50, 200) and 60 from (50, 100).
INSTANTIATE_TEST_SUITE_P(
    CutOuts, AssemblyContoursTest,
    testing::Values(
        ContourCase{"circleAroundOffsetPoint", Square, "Form1(6,2,0,0,100,50,0,20,2,4);",
                    {Square, {{30, 100}, {50, 120}, {70, 100}, {50, 80}}}},
        ContourCase{"circleFromOffsetPoint", Square, "Form1(6,2,0,0,100,50,0,20,1,4);",
                    {Square, {{50, 100}, {70, 120}, {90, 100}, {70, 80}}}},
        ContourCase{"circleOnShortSide", Rectangle, "Form1(6,2,0,1,100,50,0,20,2,4);",
                    {Rectangle, {{100, 370}, {120, 350}, {100, 330}, {80, 350}}}},
        ContourCase{"circleByDistances", Wide, "Form1(6,2,0,0,300,500,0,20,0,4);",
                    {Wide, {{300, 0}, {320, 20}, {340, 0}, {320, -20}}}},
        // an imported order places every circle by offsets, a mode 3 one from its edge
        ContourCase{"circleImportedModeThree", Square, "Form1(6,2,0,0,100,50,0,20,3,4);",
                    {Square, {{50, 100}, {70, 120}, {90, 100}, {70, 80}}},
                    Imported},
        ContourCase{"ellipseOfNoSecondAxis", Square, "Form1(8,2,0,0,100,50,0,20,0,4);",
                    {Square, {{50, 100}, {70, 120}, {90, 100}, {70, 80}}},
                    Imported},
        ContourCase{"ellipseTurned", Square, "Form1(8,2,0,0,100,50,90,20,0,4);",
                    {Square, {{50, 100}, {30, 120}, {50, 140}, {70, 120}}},
                    Imported},
        ContourCase{"ellipseLongAcross", Square, "Form1(8,2,0,0,100,50,0,40,20,4);",
                    {Square, {{90, 120}, {50, 100}, {90, 80}, {130, 100}}},
                    Imported},
        ContourCase{"ellipseLongAlong", Square, "Form1(8,2,0,0,100,50,0,20,40,4);",
                    {Square, {{50, 100}, {70, 140}, {90, 100}, {70, 60}}},
                    Imported},
        ContourCase{"ellipseAroundOffsetPoint", Square, "Form1(8,2,0,0,100,50,0,20,0,4,2);",
                    {Square, {{30, 100}, {50, 120}, {70, 100}, {50, 80}}}},
        ContourCase{"ellipseByDistancesInImportedOrder", Wide,
                    "Form1(8,2,0,0,300,500,0,20,0,4,0);",
                    {Wide, {{300, 0}, {320, 20}, {340, 0}, {320, -20}}},
                    Imported},
        ContourCase{"rectangleByOffsets", Square, "Form1(1,2,0,0,100,50,50,200,100,1);",
                    {Square, Rect50}},
        ContourCase{"rectangleByDistances", Wide, "Form1(1,2,0,0,300,500,400,300,100);",
                    {Wide, {{300, 0}, {384, 288}, {480, 260}, {396, -28}}}},
        ContourCase{"rectangleOfFiveValuesImported", Square, "Form1(1,2,0,0,100,50,50,200,100);",
                    {Square, Rect50},
                    Imported},
        ContourCase{"rectangleFlaggedDistancesImported", Wide,
                    "Form1(1,2,0,0,300,500,400,300,100,0);",
                    {Wide, {{300, 0}, {384, 288}, {480, 260}, {396, -28}}},
                    Imported},
        ContourCase{"triangleByOffsets", Square, "Form1(0,2,0,0,100,50,50,200,223.6068,100);",
                    {Square, {{50, 100}, {50, 300}, {150, 100}}},
                    Imported},
        ContourCase{"parallelogram", Square, "Form1(2,2,0,0,100,50,100,150,300,150);",
                    {Square, Rect50}},
        ContourCase{"trapezoid", Square, "Form1(3,2,0,0,100,50,50,150,350,150,200);",
                    {Square, {{50, 100}, {50, 300}, {150, 350}, {150, 50}}}},
        ContourCase{"rhombusSquare", Square, "Form1(9,2,0,0,100,50,50,100,141.42136);",
                    {Square, {{50, 100}, {50, 200}, {150, 200}, {150, 100}}}},
        // a pair is (across, along); an odd last value is no pair
        ContourCase{"polygonByPoints", Square, "Form1(15,2,3,0,3,0,50,50,0,50,50,7);",
                    {Square, {{0, 50}, {50, 0}, {50, 50}}}},
        ContourCase{"polygonWithoutPoints", Square, "Form1(15,2,0,0,0);", {Square, {}}},
        ContourCase{"sidePolygonOfThree", Square,
                    "Form1(7,2,3,0,100,50,50,0,1,100,1,2,80,0,2,60,555,555,1);",
                    {Square, {{50, 100}, {50, 200}, {98, 136}}}},
        ContourCase{"sidePolygonWithoutFirstSide", Square,
                    "Form1(7,2,3,0,100,50,50,1,2,80,0,2,60,555,555,1);", {Square}},
        ContourCase{"sidePolygonOfNoPoints", Square, "Form1(7,2,0,0,100,50,50,555,555,1);",
                    {Square}},
        // the marker is no distance; the imported order still places by offsets
        ContourCase{"sidePolygonMarkerZeroImported", Square,
                    "Form1(7,2,3,0,100,50,50,0,1,100,1,2,80,0,2,60,555,555,0);",
                    {Square, {{50, 100}, {50, 200}, {98, 136}}},
                    Imported},
        ContourCase{"sidePolygonSolvedSquare", Square,
                    "Form1(7,2,4,0,100,50,50,0,1,100,1,2,100,2,3,100,3,0,100,0,2,141.42136,"
                    "555,555,1);",
                    {Square, {{50, 100}, {50, 200}, {150, 200}, {150, 100}}}}),
    [](const auto &row) { return std::string(row.param.name); });

// Points are numbered from 0 through the outline and on into the cut-outs, so point 5 in
// shiftPointOfCutOut is the second corner of the cut-out after the outline's four. Side 3 joins
// the last point to the first, so shifting it moves both ends. A pivot that does not exist turns
// the contour about (0, 0): (0, 400) goes to (-400, 0). A shift by 0, 0 moves nothing and is there
// only because the clean-up of short sides needs a statement to run; it drops sides up to and
// including 1 cm.
INSTANTIATE_TEST_SUITE_P(
    Transforms, AssemblyContoursTest,
    testing::Values(
        ContourCase{"shiftSideOnLastPoint", Square, "Form1(18,3,0,3,10,20);",
                    {{{10, 20}, {0, 400}, {400, 400}, {410, 20}}}},
        ContourCase{"shiftPoint", Square, "Form1(12,3,0,1,10,-20);",
                    {{{0, 0}, {10, 380}, {400, 400}, {400, 0}}}},
        ContourCase{"shiftPointWithOneValue", Square, "Form1(12,3,0,1,10);", {Square}},
        ContourCase{"shiftContourThatIsMissing", Square, "Form1(13,3,0,5,10,10);", {Square}},
        ContourCase{"shiftCutOut", Square,
                    "Form1(1,2,0,0,100,50,50,200,100,1);Form2(13,3,0,1,10,-10);",
                    {Square, {{60, 90}, {60, 290}, {160, 290}, {160, 90}}}},
        ContourCase{"rotateAboutMissingPivot", Square, "Form1(14,3,0,99,0,90);",
                    {{{0, 0}, {-400, 0}, {-400, 400}, {0, 400}}}},
        ContourCase{"rotateCutOutAboutOutlineCorner", Surround,
                    "Form1(1,2,0,0,100,50,50,200,100,1);Form2(14,3,0,0,1,90);",
                    {Surround, {{-100, 50}, {-300, 50}, {-300, 150}, {-100, 150}}}},
        ContourCase{"deletedCorner", SquareWithMidpoint, "Form1(10,1,0,2);",
                    {{{0, 0}, {0, 200}, {400, 400}, {400, 0}}}},
        // after a triangle at corner 0 the old corner 1 is point 4
        ContourCase{"pointNumbersCountThePreviousSet", Square,
                    "Form1(0,0,0,0,100,0,0,200,250,150);Form2(12,3,0,4,10,0);",
                    {{{0, 0}, {0, 100}, {-150, 100}, {0, 300}, {10, 400}, {400, 400}, {400, 0}}}},
        ContourCase{"shiftPointOfCutOut", Square,
                    "Form1(1,2,0,0,100,50,50,200,100,1);Form2(12,3,0,5,10,0);",
                    {Square, {{50, 100}, {60, 300}, {150, 300}, {150, 100}}}},
        ContourCase{"sidesOfHalfACentimetreGo", WithCloseCorner(0.5), "Form1(12,3,0,0,0,0);",
                    {Square}},
        ContourCase{"sidesOfOneCentimetreGo", WithCloseCorner(1.0), "Form1(12,3,0,0,0,0);",
                    {Square}},
        ContourCase{"sidesOfJustOverOneCentimetreStay", WithCloseCorner(1.01),
                    "Form1(12,3,0,0,0,0);", {WithCloseCorner(1.01)}},
        ContourCase{"withoutStatementsNothingIsCleanedUp", WithCloseCorner(0), "",
                    {WithCloseCorner(0)}},
        // the zero radius leaves its points at the origin, where the clean-up removes them
        ContourCase{"circleOfNoRadius", Square, "Form1(6,2,0,0,100,50,0,0,2,4);", {Square, {}}}),
    [](const auto &row) { return std::string(row.param.name); });

// The perimeter here is the length of the curved parts only, in cm, so a figure of straight sides
// expects 0. The steps have no default, so each row names them.
struct CurveCase {
    const char *name;
    std::string statements;
    int steps;
    double perimeter;
    int outlineCornerCount;
};

// Has its own suite because these rows compare totals and not points.
class CurveTotalsTest : public testing::TestWithParam<CurveCase> {};

// Always starts from the square, which keeps the expected sums easy to work out by hand.
TEST_P(CurveTotalsTest, SumsCurvedLengthsAndPointsOnCurves)
{
    const CurveCase &c = GetParam();
    const plan::AssemblyResult result = Assemble(Square, c.statements, c.steps);
    EXPECT_NEAR(result.perimeter, c.perimeter, 0.001);
    EXPECT_EQ(result.outlineCornerCount, c.outlineCornerCount);
}

// A curve is measured along its chords, not along the true arc. A chord of 45 degrees on a radius
// of 100 is 2 * 100 * sin(22.5°) = 76.537 long, so the round corner of three points gives two of
// them, 153.0734. The circle of four points on a radius of 20 gives 4 * 28.284 = 113.1371. The
// outline corner count may fall below the number of points on the curve, as the round corner's 3
// points less 2 give 1.
INSTANTIATE_TEST_SUITE_P(
    Plan, CurveTotalsTest,
    testing::Values(
        CurveCase{"ellipseToolOutline", "", EllipseOutline, 1600, 4},
        CurveCase{"straightOutline", "", 0, 0, 0},
        // four chords of 45 degrees on a radius of 100; the chord starts past A and ends
        // short of S (two corners less), five arc points
        CurveCase{"segmentHalfCircle", "Form1(4,0,0,0,100,200,100,5);", 0, 306.1467, 3},
        // A and S merge with the arc's ends: one point more, and the chord covers the side
        CurveCase{"segmentWholeSide", "Form1(4,0,0,0,200,0,0,3);", 0, 565.6854, 0},
        CurveCase{"roundCorner", "Form1(17,0,0,1,100,100,3);", 0, 153.0734, 1},
        CurveCase{"circle", "Form1(6,2,0,0,100,50,0,20,2,4);", 0, 113.1371, 4},
        CurveCase{"circleOfNoRadius", "Form1(6,2,0,0,100,50,0,0,2,4);", 0, 0, 0},
        CurveCase{"rectangleIsNoCurve", "Form1(1,0,0,0,100,0,0,200,50);", 0, 0, 0},
        CurveCase{"levelTransitionIsNoCurve", "Form1(19,0,0,0,10);", EllipseOutline, 1600, 4}),
    [](const auto &row) { return std::string(row.param.name); });

// Too small a count falls back to ten points, but the limits differ: the circle is tried with 0,
// the segment with 2.
TEST(AssemblyCounts, CircleOfZeroPointsHasTenAndSegmentBelowThreeHasTen)
{
    const plan::AssemblyResult circle = Assemble(Square, "Form1(6,2,0,0,100,50,0,20,2,0);");
    ASSERT_EQ(circle.contours.size(), 2u);
    EXPECT_EQ(circle.contours[1].size(), 10u);
    const plan::AssemblyResult segment = Assemble(Square, "Form1(4,0,0,0,50,200,100,2);");
    // The chord runs from 100 to 300, away from both corners, so none of the ten arc points merges
    // with the square's four.
    EXPECT_EQ(segment.contours[0].size(), 4u + 10u);
}

// The last value is the length of the arc over a chord of 200. An arc of 150 or of 200 cannot
// bulge over that chord, so both are built as one of 1.5 * 200 = 300, and the three figures must
// be the same.
TEST(AssemblyCounts, SegmentByArcLengthNoLongerThanItsChordTakesHalfAsMuchAgain)
{
    const plan::AssemblyResult shortArc = Assemble(Square, "Form1(4,0,0,0,0,200,100,50,150);");
    const plan::AssemblyResult chordArc = Assemble(Square, "Form1(4,0,0,0,0,200,100,50,200);");
    const plan::AssemblyResult longArc = Assemble(Square, "Form1(4,0,0,0,0,200,100,50,300);");
    ExpectContours(shortArc.contours, longArc.contours);
    ExpectContours(chordArc.contours, longArc.contours);
    EXPECT_NEAR(longArc.perimeter, 300, 0.5); // fifty points run close to their arc
    // Also guards the indexes below: point 0 is the corner at (0, 0), so the arc takes up points 1
    // to 50.
    ASSERT_EQ(longArc.contours[0].size(), 4u + 50u);
    EXPECT_NEAR(longArc.contours[0][1].y, 100, 0.5); // the chord from 100 to 300 along the side
    EXPECT_NEAR(longArc.contours[0][50].y, 300, 0.5);
}

// The slot is the number of the message text. An empty slot means that the distances could be met
// and no message is expected.
struct ErrorCase {
    const char *name;
    std::string statements;
    std::optional<int> slot;
    Contour outline = Square;
};

// Kept apart from the contour tables because only the message and the presence of a cut-out are
// checked, not where the cut-out lands.
class CutOutErrorTest : public testing::TestWithParam<ErrorCase> {};

// An input error is not a refusal: the statement still has to give a contour.
TEST_P(CutOutErrorTest, ShowsTheLastInputErrorAndStillBuilds)
{
    const ErrorCase &c = GetParam();
    const plan::AssemblyResult result = Assemble(c.outline, c.statements);
    EXPECT_EQ(result.errorSlot, c.slot);
    EXPECT_GE(result.contours.size(), 2u); // the figure is built all the same
}

// Its first side has no length, so an addition on side 0 has no direction to follow and no two
// ends to measure from.
const Contour RepeatedFirstCorner{{0, 0}, {0, 0}, {400, 400}, {400, 0}};

// Distances fail when they cannot meet over the 400 cm side: 100 from one end reaches at most 500
// from the other, so 600 is out of reach, while 300 and 500 meet at a right angle. A length of 0
// fails as well. The number depends on the kind of shape and, for the rectangle, on which point
// fails: 9 for the first and 10 for the second. In lastMessageStays the triangle alone would give
// 8, but the rectangle after it sets 9, and the later one is kept.
INSTANTIATE_TEST_SUITE_P(
    Plan, CutOutErrorTest,
    testing::Values(
        ErrorCase{"triangleWithoutFirstLength", "Form1(0,2,0,0,0,100,100,100,100,100);", 8},
        ErrorCase{"triangleOutOfReach", "Form1(0,2,0,0,100,600,100,100,100,100);", 7},
        ErrorCase{"triangleWithoutBase", "Form1(0,2,0,0,300,500,400,0,100,100);", 8},
        ErrorCase{"triangleOnEmptySide", "Form1(0,2,0,0,100,100,100,100,100,100);", 8,
                  RepeatedFirstCorner},
        ErrorCase{"rectangleWithoutFirstLength", "Form1(1,2,0,0,0,100,100,100,100);", 10},
        ErrorCase{"rectangleOutOfReach", "Form1(1,2,0,0,100,600,400,100,100);", 10},
        ErrorCase{"rectangleFirstPointOutOfReach", "Form1(1,2,0,0,100,600,500,400,100);", 9},
        ErrorCase{"circleWithoutFirstLength", "Form1(6,2,0,0,0,100,0,20,0,4);", 11},
        ErrorCase{"ellipseOutOfReach", "Form1(8,2,0,0,100,600,0,20,0,4);", 13},
        ErrorCase{"sidePolygonWithoutSecondLength",
                  "Form1(7,2,3,0,100,0,50,0,1,100,1,2,80,0,2,60,555,555,0);", 12},
        ErrorCase{"distancesThatMeet", "Form1(1,2,0,0,300,500,400,300,100);", std::nullopt},
        ErrorCase{"lastMessageStays",
                  "Form1(0,2,0,0,0,100,100,100,100,100);Form2(1,2,0,0,100,600,500,400,100);",
                  9}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(AssemblyFrame, TriangleOnEmptySideLeavesAlongTheDefaultDirection)
{
    // the square with its first corner typed twice: the triangle lies inside it
    const Contour repeatedCorner{{0, 0}, {0, 0}, {0, 400}, {400, 400}, {400, 0}};
    const plan::AssemblyResult result =
        Assemble(repeatedCorner, "Form1(0,2,0,0,100,100,100,100,100,100);");
    ASSERT_EQ(result.contours.size(), 2u);
    // The next lines read the first point, and a cut-out can be present as an empty contour.
    ASSERT_FALSE(result.contours[1].empty());
    EXPECT_NEAR(result.contours[1][0].x, 100, Near); // l1 along dir(0)
    EXPECT_NEAR(result.contours[1][0].y, 0, Near);
}

// Form2 has no distance between points 0 and 1 and so adds no contour, and Form4 is a circle that
// is not a cut-out and adds none either. Neither may leave a name behind, or the names after it
// would slip against their contours.
TEST(AssemblyNames, EveryContourHasItsNameAtItsNumber)
{
    // the polygon takes a name too, so the circle after it keeps number and name together
    const plan::AssemblyResult result = Assemble(
        Square, "Form1(15,2,2,0,2,0,50,50,0,50,50);Form2(7,2,3,1,100,50,50,1,2,80,555,555,1);"
                "Form3(6,2,0,2,100,50,0,20,2,4);Form4(6,1,0,2,100,50,0,20,2,4);");
    ASSERT_EQ(result.contours.size(), 3u);
    // A contour's name is its entry in the additions list without the bracketed values.
    EXPECT_EQ(result.contourNames,
              (QStringList{"Main Contour", "Polygon from A", "Circle -cut-CD"}));
}

TEST(AssemblyNames, CutOutOfTrianglePositionGivesItsName)
{
    const plan::AssemblyResult result = Assemble(Square, "Form7(0,2,0,2,0,10,10,40,30,50);");
    EXPECT_EQ(result.contourNames, (QStringList{"Main Contour", "Triangle -cut-CD"}));
    EXPECT_EQ(result.contours.size(), 2u);
}

// None of these statements may add a contour or report a problem. Form5 has just one of the two
// values a shift needs, so it moves nothing.
TEST(AssemblyDamage, ShortAndDamagedStatementsNeverStopTheBuild)
{
    // a triangle without its side c, a rectangle without values, an unknown kind, a mounting
    // element, text after the last ";"
    const plan::AssemblyResult result =
        Assemble(Square, "Form1(0,0,0,0,100,0,0,200,250);Form2(1,0,0,1);Form3(99,0,0,0,1);"
                         "Form4(20,0,0,2,10,10,1);Form5(12,3,0,2,10");
    ASSERT_EQ(result.contours.size(), 1u);
    // The first triangle may still change the outline, so only its presence is checked and not its
    // points.
    EXPECT_FALSE(result.contours[0].empty());
    EXPECT_TRUE(result.problems.empty());
}

// The same shift as the shiftPoint row but without the closing ";", and it must give the same
// outline.
TEST(AssemblyDamage, TextAfterTheLastSeparatorIsAStatementToo)
{
    const plan::AssemblyResult result = Assemble(Square, "Form1(12,3,0,1,10,-20)");
    ExpectContours(result.contours, {{{0, 0}, {10, 380}, {400, 400}, {400, 0}}});
}

// Each part uses a different id, and each bad count has to give exactly one problem while the
// figure is still built.
TEST(AssemblyDamage, PointCountsOutOfRangeAreBroughtIntoRangeAndReported)
{
    // 5000 points are cut to 1000. The radius of 170 matters: each side is then 2 * 170 * sin(180°
    // / 1000), about 1.07 cm, just above the 1 cm up to which the clean-up drops sides. A smaller
    // circle would lose points and break the count.
    const plan::AssemblyResult many = Assemble(Square, "Form1(6,2,0,0,200,200,0,170,2,5000);");
    ASSERT_EQ(many.contours.size(), 2u);
    EXPECT_EQ(many.contours[1].size(), 1000u);
    ASSERT_EQ(many.problems.size(), 1u);
    EXPECT_TRUE(many.problems[0].contains("Form1")) << many.problems[0].toStdString();

    // A negative count ends at the same ten points as a missing one in the circle test above, but
    // here a problem is reported.
    const plan::AssemblyResult negative = Assemble(Square, "Form2(8,2,0,0,200,200,0,50,0,-7,2);");
    ASSERT_EQ(negative.contours.size(), 2u);
    EXPECT_EQ(negative.contours[1].size(), 10u);
    EXPECT_EQ(negative.problems.size(), 1u);

    const plan::AssemblyResult round = Assemble(Square, "Form3(17,0,0,1,100,100,99999);");
    EXPECT_FALSE(round.contours[0].empty());
    EXPECT_EQ(round.problems.size(), 1u);

    // a side polygon of 500 points is searched as one of 200; without distances it fails
    const plan::AssemblyResult polygon = Assemble(Square, "Form4(7,2,500,0,100,50,50,0,1,100);");
    EXPECT_EQ(polygon.contours.size(), 1u);
    ASSERT_EQ(polygon.problems.size(), 1u);
    // The message gives the count as it was typed, not the one used for the search.
    EXPECT_TRUE(polygon.problems[0].contains("500"));
}

// Each value fits a double, but the start plus the length, 1e308 + 1e308, is beyond its largest
// value of about 1.8e308. Only that statement is dropped; the shift after it still runs on the
// unchanged square.
TEST(AssemblyDamage, StatementBeyondTheNumberRangeIsLeftOut)
{
    const plan::AssemblyResult result =
        Assemble(Square, "Form1(1,0,0,0,1e308,0,0,1e308,1e308);Form2(12,3,0,1,10,-20);");
    ExpectContours(result.contours, {{{0, 0}, {10, 380}, {400, 400}, {400, 0}}});
    ASSERT_EQ(result.problems.size(), 1u);
    EXPECT_TRUE(result.problems[0].contains("Form1"));
}

// A long walk over the statements shows the progress window of long builds; its Cancel ends the
// build with nothing built, the window closed.
TEST(AssemblyProgress, ALongWalkShowsTheProgressWindowAndItsCancelStopsIt)
{
    // The rectangles are anchored at point 4, which the square with points 0 to 3 does not have.
    // They take up steps of the walk without changing the outline, which keeps the result at one
    // contour.
    std::string statements;
    for (int id = 1; id <= 40; ++id)
        statements += "Form" + std::to_string(id) + "(1,0,4,0,10,10,10,50,50,0);";
    std::vector<int> shown;
    int steps = 0;
    int asked = 0;
    int closed = 0;
    plan::AssemblyInput input;
    input.corners = Square;
    input.script = "Last=4;" + statements;
    input.msgText = Messages();
    input.progressAfterMs = 0; // as a walk that has run long already
    // The callbacks hold references to the local counters, which are declared before the input and
    // so outlive it.
    input.progress.show = [&](int slot) { shown.push_back(slot); };
    input.progress.step = [&](int) { ++steps; };
    input.progress.close = [&] { ++closed; };
    // Counts the question before comparing, so the first nine answers are false and the tenth is
    // true.
    input.progress.cancelled = [&] { return ++asked == 10; }; // Cancel at the tenth statement
    plan::SidePolygonCache cache;
    const plan::AssemblyResult result = plan::AssembleContours(input, cache);
    EXPECT_TRUE(result.cancelled);
    // The window is shown once for the whole walk, not once for each statement.
    EXPECT_EQ(shown, std::vector<int>{135}); // "Construction"
    EXPECT_EQ(asked, 10);
    // The statement at which Cancel is noticed has already made its step, so steps and questions
    // are equal.
    EXPECT_EQ(steps, 10);
    EXPECT_EQ(closed, 1);
    // A cancelled build hands back no contours at all, not even the plain outline, so callers have
    // to look at the cancelled flag first.
    EXPECT_TRUE(result.contours.empty());

    // Only the answer to Cancel is replaced. The other callbacks go on counting into the same
    // variables, so the second build brings closed to 2.
    input.progress.cancelled = [] { return false; };
    const plan::AssemblyResult whole = plan::AssembleContours(input, cache);
    EXPECT_FALSE(whole.cancelled);
    EXPECT_EQ(whole.contours.size(), 1u);
    EXPECT_EQ(closed, 2);
}

// A script beyond any ceiling's, as another database may hold it: the outline alone, and why.
TEST(AssemblyDamage, AScriptBeyondACeilingsLeavesTheOutlineAlone)
{
    // One more than the limit of 500 named in the message. The statements would add nothing to the
    // square anyway, so it is the empty list of entries and the message that show they were not
    // processed.
    std::string statements;
    for (int id = 1; id <= 501; ++id)
        statements += "Form" + std::to_string(id) + "(1,0,4,0,10,10,10,50,50,0);";
    const plan::AssemblyResult result = Assemble(Square, statements);
    ExpectContours(result.contours, {Square});
    EXPECT_TRUE(result.additions.entries.isEmpty());
    ASSERT_EQ(result.problems.size(), 1u);
    EXPECT_EQ(result.problems[0],
              "The additions are not built: the script holds 501 additions; a ceiling has at "
              "most 500.");
}

// The key of the cache is the polygon's own shape and not its place: rebuilding or moving it must
// not start a search, while a changed distance must.
TEST(SidePolygonCache, SolvesEachPolygonOnceAcrossRebuilds)
{
    // Four points with sides of 100 and one diagonal of 141.42136, which fixes them as a square.
    const std::string polygon =
        "Form1(7,2,4,0,100,50,50,0,1,100,1,2,100,2,3,100,3,0,100,0,2,141.42136,555,555,1);";
    plan::SidePolygonCache cache;
    const plan::AssemblyResult first = Assemble(Square, polygon, 0, &cache);
    const plan::AssemblyResult again = Assemble(Square, polygon, 0, &cache);
    EXPECT_EQ(cache.Searches(), 1u);
    ExpectContours(again.contours, first.contours);
    // The details of the solution must be there for a result taken from the cache as well. The
    // assertion also guards the access on the next line.
    ASSERT_TRUE(again.lastSolve);
    EXPECT_EQ(again.lastSolve->label, "Погрешность 0%");

    // moved elsewhere: the same distances, no new search
    const plan::AssemblyResult moved =
        Assemble(Square, "Form1(7,2,4,0,150,50,50,0,1,100,1,2,100,2,3,100,3,0,100,0,2,"
                         "141.42136,555,555,1);",
                 0, &cache);
    EXPECT_EQ(cache.Searches(), 1u);
    // Raising the first offset from 100 to 150 moves each point 50 along the side, so the cached
    // shape is placed anew on each build.
    ExpectContours(moved.contours, {Square, {{50, 150}, {50, 250}, {150, 250}, {150, 150}}});

    // another distance or another crossing setting is another polygon
    Assemble(Square, "Form1(7,2,4,0,100,50,50,0,1,100,1,2,100,2,3,100,3,0,100,0,2,141.5,"
                     "555,555,1);",
             0, &cache);
    // The diagonal changed from 141.42136 to 141.5 is enough to count as another polygon.
    EXPECT_EQ(cache.Searches(), 2u);
}

} // namespace

namespace beyondthewall {

using namespace assemblytest;

// Rectangle: anchor A (0, 0), successor (0, 400): offsets run along +y and across towards +x.
struct BeyondCase {
    // The area and the curve length are those of the part that stays, so a cut-out wholly beyond
    // the wall has 0 for both.
    const char *name;
    std::string statements;
    double keptArea;     // cm² of the cut-out left inside the ceiling
    double curveLength;  // cm
    const char *message; // the start of the problem said, or none
};

// Shoelace formula: each pair of neighbours adds a.x * b.y - b.x * a.y, and the sum is twice the
// signed area. For (0, 0), (0, 2), (3, 2), (3, 0) the terms are 0, -6, -6, 0, which gives 12 / 2 =
// 6. Taking the absolute value makes the direction of the walk irrelevant, and an empty contour
// gives 0.
double AreaOf(const Contour &points)
{
    double twice = 0;
    for (std::size_t k = 0; k < points.size(); ++k) {
        const PlanPoint &a = points[k];
        const PlanPoint &b = points[(k + 1) % points.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) / 2;
}

// Uses the 300 by 400 rectangle for each row, so the wall that the cut-outs cross is the one at x
// = 0.
class CutOutBeyondTheWallTest : public testing::TestWithParam<BeyondCase> {};

TEST_P(CutOutBeyondTheWallTest, TakesOffOnlyWhatLiesInsideAndSaysWhatItLeftOut)
{
    const BeyondCase &c = GetParam();
    const plan::AssemblyResult result = Assemble(Rectangle, c.statements);
    // The cut-out keeps its place in the list even when nothing of it is left, so there are two
    // contours in the wholly beyond row as well.
    ASSERT_EQ(result.contours.size(), 2u);
    EXPECT_NEAR(AreaOf(result.contours[1]), c.keptArea, 0.5);
    EXPECT_NEAR(result.perimeter, c.curveLength, 0.5);
    // Checks the points too, because a contour of the right area could still stick out. The rows
    // cross only the side wall, so x is enough here.
    for (const PlanPoint &point : result.contours[1]) {
        EXPECT_GE(point.x, -1e-6);
        EXPECT_LE(point.x, 300 + 1e-6);
    }
    if (c.message) {
        ASSERT_EQ(result.problems.size(), 1u);
        // Only the start is compared: the name of the addition with its values, and whether it
        // lies wholly beyond or just reaches beyond.
        EXPECT_TRUE(result.problems[0].startsWith(QString::fromUtf8(c.message)))
            << result.problems[0].toStdString();
    } else {
        EXPECT_TRUE(result.problems.empty());
    }
}

// a 40-point circle of radius 20: area 20 * 400 * sin(9°) = 1251.5, length 40 * 2 * 20 *
// sin(4.5°) = 125.5
INSTANTIATE_TEST_SUITE_P(
    Plan, CutOutBeyondTheWallTest,
    testing::Values(
        BeyondCase{"circleInside", "Form1(6,2,0,0,100,50,0,20,2,40);", 1251.5, 125.5, nullptr},
        BeyondCase{"circleWhollyBeyond", "Form1(6,2,0,0,100,-100,0,20,2,40);", 0, 0,
                   "\"Circle -cut-AB=[l1=100.0,l2=-100.0,a=0.0,R=20.0,N=40]\" lies wholly "
                   "beyond"},
        // the centre on the wall: the half inside stays, with half of the curve
        BeyondCase{"circleHalfBeyond", "Form1(6,2,0,0,100,0,0,20,2,40);", 625.7, 62.7,
                   "\"Circle -cut-AB=[l1=100.0,l2=0.0,a=0.0,R=20.0,N=40]\" reaches beyond"},
        // a rectangle 100 along the wall and 60 across it, 20 of them beyond the wall
        BeyondCase{"rectangleAcrossTheWall", "Form1(1,2,0,0,100,-20,-20,100,60,1);", 4000, 0,
                   "\"Rectangle -cut-AB=[l1=100.0,l2=-20.0,l3=-20.0,a=100.0,b=60.0]\" reaches "
                   "beyond"}),
    [](const auto &row) { return std::string(row.param.name); });

// Circles placed anywhere about a rectangle: what they take off is their part inside it,
// worked out by clipping each against the rectangle's four walls.
Contour ClippedToRectangle(Contour points, double width, double height)
{
    // Keeps the part of the polygon on one side of a wall. It walks the edges from a to b, adds
    // the crossing point where an edge changes sides, and then b if b is inside; that order keeps
    // the points in sequence. It works on the captured points, so each call cuts what the one
    // before it left. This is enough here because a convex circle cut by straight walls stays in
    // one piece.
    const auto clip = [&points](auto inside, auto cross) {
        Contour kept;
        for (std::size_t k = 0; k < points.size(); ++k) {
            const PlanPoint &a = points[k];
            const PlanPoint &b = points[(k + 1) % points.size()];
            if (inside(a) != inside(b))
                kept.push_back(cross(a, b));
            if (inside(b))
                kept.push_back(b);
        }
        // Replaced only after the loop, which still reads the old points and wraps round to the
        // first of them.
        points = kept;
    };
    // Makes the function that finds where an edge meets the wall. With the wall at x = 0, a =
    // (-10, 100) and b = (30, 140), t is 10 / 40 = 0.25 and the point is (0, 110). It is called
    // only for edges whose ends lie on different sides, so the divisor is not zero.
    const auto at = [](double along, auto of) {
        return [along, of](const PlanPoint &a, const PlanPoint &b) {
            const double t = (along - of(a)) / (of(b) - of(a));
            return PlanPoint{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
        };
    };
    const auto x = [](const PlanPoint &p) { return p.x; };
    const auto y = [](const PlanPoint &p) { return p.y; };
    clip([](const PlanPoint &p) { return p.x >= 0; }, at(0, x));
    clip([width](const PlanPoint &p) { return p.x <= width; }, at(width, x));
    clip([](const PlanPoint &p) { return p.y >= 0; }, at(0, y));
    clip([height](const PlanPoint &p) { return p.y <= height; }, at(height, y));
    return points;
}

// Compares the build with an independent calculation, so that walls, corners and circles wholly
// outside are covered without a row for each.
TEST(CutOutBeyondTheWall, GeneratedCirclesTakeOffTheirPartInsideTheCeiling)
{
    // The fixed seed makes a failing circle come back on the next run with the same library.
    std::mt19937 random(93);
    for (int seed = 0; seed < 300; ++seed) {
        // Both ranges reach 150 cm past the 400 by 300 rectangle at each end, so the centres fall
        // inside, near the walls and well beyond them.
        std::uniform_real_distribution<double> along(-150, 550);
        std::uniform_real_distribution<double> across(-150, 450);
        std::uniform_real_distribution<double> radius(15, 120); // sides above 1 cm
        const double l1 = along(random), l2 = across(random), r = radius(random);
        // Mode 2 takes the two offsets as the circle's centre, l1 along the side and l2 across it,
        // which is why x and y appear swapped in the points below.
        const std::string statement = "Form1(6,2,0,0," + std::to_string(l1) + ","
                                      + std::to_string(l2) + ",0," + std::to_string(r) + ",2,36);";
        const plan::AssemblyResult result = Assemble(Rectangle, statement);
        ASSERT_GE(result.contours.size(), 2u) << statement;
        Contour whole;
        for (int k = 0; k < 36; ++k) { // the circle as placed, centre (l2, l1)
            // Starts at the point nearest the first side, as the built circles do. The same 36
            // points have to be used on both sides, since a polygon of 36 corners has a smaller
            // area than the true circle.
            const double t = 2 * std::numbers::pi * k / 36;
            whole.push_back({l2 - r * std::cos(t), l1 + r * std::sin(t)});
        }
        const double truth = AreaOf(ClippedToRectangle(whole, 300, 400));
        double taken = 0;
        // Adds up each contour after the outline, so the comparison does not depend on how many
        // pieces a cut-out leaves.
        for (std::size_t c = 1; c < result.contours.size(); ++c)
            taken += AreaOf(result.contours[c]);
        // The fixed half square centimetre is for circles that barely touch the rectangle, where
        // one percent of the area would be next to nothing.
        EXPECT_NEAR(taken, truth, 0.01 * truth + 0.5) << statement;
        // A circle with nothing inside must be reported once. Those that lie partly inside are not
        // checked for messages here.
        if (truth < 0.01) {
            EXPECT_EQ(result.problems.size(), 1u) << statement;
        }
        for (std::size_t c = 1; c < result.contours.size(); ++c)
            for (const PlanPoint &point : result.contours[c]) {
                // Unlike the table above, these circles can cross any of the four walls, so both
                // coordinates are checked.
                EXPECT_TRUE(point.x > -1e-6 && point.x < 300 + 1e-6) << statement;
                EXPECT_TRUE(point.y > -1e-6 && point.y < 400 + 1e-6) << statement;
            }
    }
}

} // namespace beyondthewall
