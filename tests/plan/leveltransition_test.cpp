/*
 * Checks statements of kind 11, which move a stretch of an outline sideways, and of kind 19, which
 * move a whole contour, both recording where the line ran before. Each table row holds an outline
 * and statement text; Assemble runs them, and the new contours, the old line and its length are
 * compared with the row. In kind 11 the two numbers after the mode are the first and last point of
 * the stretch, counted from 0 and wrapping past the last point, with one offset for each point on
 * the way. Kind 19 takes one point, which picks the contour, and one offset.
 */
#include "assemblyfixture.h"

#include <string>

namespace {

using namespace assemblytest;

// (0, 200) lies inside a straight wall: the offset lines of its two sides coincide, so they have
// no single crossing point to move it to.
const Contour SquareWithMidpoint{{0, 0}, {0, 200}, {0, 400}, {400, 400}, {400, 0}};
const Contour Rect50{{50, 100}, {50, 300}, {150, 300}, {150, 100}}; // a cut-out, clockwise
// Run first, it adds Rect50 as the second contour. Point numbers run on from the square's 0 to 3,
// so 4 to 7 belong to the cut-out: in onCutOut, 4 and 5 are (50, 100) and (50, 300).
const std::string Rect50Statement = "Form1(1,2,0,0,100,50,50,200,100,1);";

struct LevelCase {
    const char *name;
    Contour outline;
    std::string statements;
    // Old end points stay next to the moved ones, so the outline steps out and back: points 2 to 5
    // of the L-shape give (300, 400), (310, 400) at one end and (510, 0), (500, 0) at the other.
    ContourSet contours;
    // The old line in path order, one row for each statement of kind 11 or 19. A statement that
    // moves nothing still leaves an empty row, hence {{}}; a whole contour repeats its first point
    // to close the line.
    ContourSet levels;
    // Length of the old line under kind 11: points 2 to 5 of the L-shape give 200 + 200 + 200 =
    // 600, and 4 round to 1 gives 200 + 500 + 400 = 1100. The kind 19 rows expect 0 although they
    // record a level.
    double planGlobalA;
};

class LevelTransitionTest : public testing::TestWithParam<LevelCase> {};

TEST_P(LevelTransitionTest, MovesTheLineAndKeepsTheOldOneAsLevel)
{
    const LevelCase &c = GetParam();
    const plan::AssemblyResult result = Assemble(c.outline, c.statements);
    ExpectContours(result.contours, c.contours);
    ExpectContours(result.levelContours, c.levels);
    EXPECT_NEAR(result.planGlobalA, c.planGlobalA, 0.001);
}

// By orthogonals (mode 2) a point moves square to the side that follows it, and the last one
// square to the side before it: (300, 200) goes up to (300, 210), not to the equidistant corner
// (310, 210). Keeping length, the moved line of orthogonalsKeepingLength is about 190.263 +
// 210.238 + 200 = 600.501 long, 0.501 over the old 600, so each end steps in by 0.2505 and (510,
// 0) becomes (510, 0.2505).
INSTANTIATE_TEST_SUITE_P(
    Plan, LevelTransitionTest,
    testing::Values(
        // L-shape 0 (0,0) 1 (0,400) 2 (300,400) 3 (300,200) 4 (500,200) 5 (500,0)
        LevelCase{"orthogonalsTwoToFive", LShape, "Form1(11,0,2,2,5,10,10,10,10,);",
                  {{{0, 0}, {0, 400}, {300, 400}, {310, 400}, {300, 210}, {510, 200},
                    {510, 0}, {500, 0}}},
                  {{{300, 400}, {300, 200}, {500, 200}, {500, 0}}},
                  600},
        LevelCase{"equidistantTwoToFive", LShape, "Form1(11,0,0,2,5,10,10,10,10,);",
                  {{{0, 0}, {0, 400}, {300, 400}, {310, 400}, {310, 210}, {510, 210},
                    {510, 0}, {500, 0}}},
                  {{{300, 400}, {300, 200}, {500, 200}, {500, 0}}},
                  600},
        // a mode of 5 is the equidistant one
        LevelCase{"unknownModeIsEquidistant", LShape, "Form1(11,0,5,2,5,10,10,10,10,);",
                  {{{0, 0}, {0, 400}, {300, 400}, {310, 400}, {310, 210}, {510, 210},
                    {510, 0}, {500, 0}}},
                  {{{300, 400}, {300, 200}, {500, 200}, {500, 0}}},
                  600},
        LevelCase{"orthogonalsFourToOneWrap", LShape, "Form1(11,0,2,4,1,10,10,10,10,);",
                  {{{-10, 0}, {-10, 400}, {0, 400}, {300, 400}, {300, 200}, {500, 200},
                    {510, 200}, {500, -10}}},
                  {{{500, 200}, {500, 0}, {0, 0}, {0, 400}}},
                  1100},
        LevelCase{"orthogonalsThreeToZero", LShape, "Form1(11,0,2,3,0,10,10,10,10,);",
                  {{{0, 0}, {0, 400}, {300, 400}, {300, 200}, {300, 210}, {510, 200},
                    {500, -10}, {0, -10}}},
                  {{{300, 200}, {500, 200}, {500, 0}, {0, 0}}},
                  900},
        // the keep-length correction: moved ends step towards the line by half the gain
        LevelCase{"orthogonalsKeepingLength", LShape, "Form1(11,1,2,2,5,10,10,10,10,);",
                  {{{0, 0}, {0, 400}, {300, 400}, {309.9868, 399.7499}, {300, 210},
                    {510, 200}, {510, 0.2505}, {500, 0}}},
                  {{{300, 400}, {300, 200}, {500, 200}, {500, 0}}},
                  600},
        LevelCase{"keepLengthOnlyAtOne", LShape, "Form1(11,2,2,2,5,10,10,10,10,);",
                  {{{0, 0}, {0, 400}, {300, 400}, {310, 400}, {300, 210}, {510, 200},
                    {510, 0}, {500, 0}}},
                  {{{300, 400}, {300, 200}, {500, 200}, {500, 0}}},
                  600},
        // the whole loop by bisectors: the moved loop alone remains
        LevelCase{"wholeLoopByBisectors", Square, "Form1(11,0,1,0,0,10,10,10,10,10,);",
                  {{{-7.07, -7.07}, {-7.07, 407.07}, {407.07, 407.07}, {407.07, -7.07}}},
                  {{{0, 0}, {0, 400}, {400, 400}, {400, 0}, {0, 0}}},
                  1600},
        // by orthogonals the old start point stays between the moved end and the moved start
        LevelCase{"wholeLoopByOrthogonals", Square, "Form1(11,0,2,0,0,10,10,10,10,10,);",
                  {{{0, 0}, {-10, 0}, {0, 410}, {410, 400}, {400, -10}, {0, -10}}},
                  {{{0, 0}, {0, 400}, {400, 400}, {400, 0}, {0, 0}}},
                  1600},
        // a point between collinear sides moves with them
        LevelCase{"equidistantOverStraightPoint", SquareWithMidpoint,
                  "Form1(11,0,0,0,2,10,10,10,);",
                  {{{0, 0}, {-10, 0}, {-10, 200}, {-10, 400}, {0, 400}, {400, 400}, {400, 0}}},
                  {{{0, 0}, {0, 200}, {0, 400}}},
                  400},
        LevelCase{"endBeyondLastPoint", Square, "Form1(11,0,2,1,9,10,10,);", {Square}, {{}}, 0},
        LevelCase{"endInAnotherContour", Square, Rect50Statement + "Form2(11,0,2,1,5,10,10,);",
                  {Square, Rect50},
                  {{}},
                  0},
        // a cut-out's offsets act the other way: into the hole's film
        LevelCase{"onCutOut", Square, Rect50Statement + "Form2(11,0,2,4,5,10,10,);",
                  {Square, {{50, 100}, {60, 100}, {60, 300}, {50, 300}, {150, 300}, {150, 100}}},
                  {{{50, 100}, {50, 300}}},
                  200},
        LevelCase{"wholeContourOffset", Square, "Form1(19,0,0,2,10);",
                  {{{-10, -10}, {-10, 410}, {410, 410}, {410, -10}}},
                  {{{0, 0}, {0, 400}, {400, 400}, {400, 0}, {0, 0}}},
                  0},
        LevelCase{"wholeCutOutOffset", Square, Rect50Statement + "Form2(19,0,0,5,10);",
                  {Square, {{60, 110}, {60, 290}, {140, 290}, {140, 110}}},
                  {{{50, 100}, {50, 300}, {150, 300}, {150, 100}, {50, 100}}},
                  0},
        // a point between collinear sides moves by the offset with them, no spike to the wall
        LevelCase{"wholeContourOverStraightPoint", SquareWithMidpoint, "Form1(19,0,0,0,10);",
                  {{{-10, -10}, {-10, 200}, {-10, 410}, {410, 410}, {410, -10}}},
                  {{{0, 0}, {0, 200}, {0, 400}, {400, 400}, {400, 0}, {0, 0}}},
                  0},
        LevelCase{"wholeContourOfMissingPoint", Square, "Form1(19,0,0,4,10);", {Square}, {{}},
                  0}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(LevelTransition, EachStatementAddsOneLevelRowAndTheTotalsSum)
{
    // The second statement ends at a point the contour lacks and moves nothing. The third still
    // finds the 400 long left wall at 0 and 1, because the first statement inserted its points
    // after them.
    const plan::AssemblyResult result =
        Assemble(LShape, "Form1(11,0,2,2,5,10,10,10,10,);Form2(11,0,2,1,99,10,10,);"
                         "Form3(11,0,2,0,1,10,10,);");
    // Stops the test on a wrong row count, since the next line indexes the rows.
    ASSERT_EQ(result.levelContours.size(), 3u);
    EXPECT_EQ(result.levelContours[1].size(), 0u);
    EXPECT_NEAR(result.planGlobalA, 600 + 400, 0.001);
}

} // namespace
