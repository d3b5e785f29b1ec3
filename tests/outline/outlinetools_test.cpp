// The corner angle and the ellipse tool as plain functions: the statements they write.
#include "outline/cornerangle.h"
#include "outline/measuretree.h"
#include "outline/roundoutline.h"
#include "outline/script.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using outline::AngleNode;
using outline::AngleSide;
using outline::BuiltCorners;
using outline::CornerPoint;

double Degrees(double degrees)
{
    return degrees * std::numbers::pi / 180;
}

// A matrix of N + 1 rows, as the window keeps it, with the given pairs measured.
outline::DistanceMatrix Matrix(int n, std::initializer_list<outline::Measure> measured)
{
    outline::DistanceMatrix matrix(n + 1, std::vector<double>(n + 1, 0.0));
    for (const outline::Measure &m : measured)
        matrix[m.i][m.j] = matrix[m.j][m.i] = m.value;
    return matrix;
}

// The 300 x 400 room walked clockwise: A(0, 0), B(0, 300), C(400, 300), D(400, 0).
const char *RoomScript = "Last=4;0_1=300.0000;1_2=400.0000;2_3=300.0000;0_3=400.0000;0_2=500.0000;";
const outline::DistanceMatrix RoomMatrix =
    Matrix(4, {{0, 1, 300}, {1, 2, 400}, {2, 3, 300}, {0, 3, 400}, {0, 2, 500}});
BuiltCorners Room(bool ready = true)
{
    return {{{0, 0}, {0, 300}, {400, 300}, {400, 0}}, {true, true, true, true}, ready};
}

struct AngleCase {
    const char *name;
    const char *script;
    outline::DistanceMatrix distances;
    BuiltCorners built;
    AngleNode node;
    double degrees;
    const char *expected; // the script written
};

class SetCornerAngleTest : public testing::TestWithParam<AngleCase> {};

TEST_P(SetCornerAngleTest, WritesTheDistancesOfTheAngle)
{
    const AngleCase &c = GetParam();
    const std::optional<outline::DrawingEdit> edit = outline::SetCornerAngle(
        c.script, 7, 4, c.distances, c.built, c.node, Degrees(c.degrees));
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->script, c.expected);
    EXPECT_EQ(edit->emptied, std::vector<std::string>{"DKoord"});
    EXPECT_EQ(edit->steps, 7); // the stages stay as they are
    EXPECT_TRUE(edit->undoable);
}

const char *TwoSides = "Last=4;0_1=300.0000;1_2=400.0000;";
const outline::DistanceMatrix TwoSidesMatrix = Matrix(4, {{0, 1, 300}, {1, 2, 400}});

INSTANTIATE_TEST_SUITE_P(
    Outline, SetCornerAngleTest,
    testing::Values(
        // no plan: the diagonal across the corner from the two sides meeting there
        AngleCase{"rightAngleAtB", TwoSides, TwoSidesMatrix, {}, {AngleSide::Other, 1}, 90,
                  "Last=4;0_1=300.0000;1_2=400.0000;0_2=500.0000;"},
        AngleCase{"straightAtB", TwoSides, TwoSidesMatrix, {}, {AngleSide::Other, 1}, 180,
                  "Last=4;0_1=300.0000;1_2=400.0000;0_2=700.0000;"},
        AngleCase{"halfRightAtB", "Last=4;0_1=100.0000;1_2=100.0000;",
                  Matrix(4, {{0, 1, 100}, {1, 2, 100}}), {}, {AngleSide::Other, 1}, 45,
                  "Last=4;0_1=100.0000;1_2=100.0000;0_2=76.5367;"},
        AngleCase{"rightAngleAtA", "Last=4;0_1=300.0000;0_3=400.0000;",
                  Matrix(4, {{0, 1, 300}, {0, 3, 400}}), {}, {AngleSide::First, 0}, 90,
                  "Last=4;0_1=300.0000;0_3=400.0000;1_3=500.0000;"},
        AngleCase{"rightAngleAtD", "Last=4;2_3=300.0000;0_3=400.0000;",
                  Matrix(4, {{2, 3, 300}, {0, 3, 400}}), {}, {AngleSide::Last, 0}, 90,
                  "Last=4;2_3=300.0000;0_3=400.0000;0_2=500.0000;"},
        // appended after all, also when the pair is there: the later statement wins
        AngleCase{"pairAlreadyMeasured", "Last=4;0_1=300.0000;0_2=123.0000;1_2=400.0000;",
                  TwoSidesMatrix, {}, {AngleSide::Other, 1}, 90,
                  "Last=4;0_1=300.0000;0_2=123.0000;1_2=400.0000;0_2=500.0000;"},
        AngleCase{"sideNotMeasured", "Last=4;0_1=300.0000;", Matrix(4, {{0, 1, 300}}), {},
                  {AngleSide::Other, 1}, 90, "Last=4;0_1=300.0000;"},
        // a diagonal under the first side has no side before its corner: nothing to read
        AngleCase{"diagonalUnderTheFirstSide", TwoSides, TwoSidesMatrix, Room(),
                  {AngleSide::Other, 0}, 90, TwoSides},
        // corner arrays shorter than the outline: the corner counts as not placed
        AngleCase{"cornersOfAnEarlierOutline", TwoSides, TwoSidesMatrix,
                  {{{0, 0}, {0, 300}}, {true, true}, true}, {AngleSide::Other, 1}, 90,
                  "Last=4;0_1=300.0000;1_2=400.0000;0_2=500.0000;"},
        AngleCase{"noDistanceRows", TwoSides, {}, {}, {AngleSide::Other, 1}, 90, TwoSides},
        // built plan: C moves to make 60 degrees at B; BC keeps 400, CD and AC follow
        AngleCase{"builtSixtyAtB", RoomScript, RoomMatrix, Room(), {AngleSide::Other, 1}, 60,
                  "Last=4;0_1=300.0000;1_2=400.0000;2_3=113.4543;0_3=400.0000;0_2=360.5551;"},
        // D turns about A to (346.4102, 200)
        AngleCase{"builtSixtyAtA", RoomScript, RoomMatrix, Room(), {AngleSide::First, 0}, 60,
                  "Last=4;0_1=300.0000;1_2=400.0000;2_3=113.4543;0_3=400.0000;0_2=500.0000;"},
        // D turns about A keeping AD, so that the triangle A C D has 60 degrees at D
        AngleCase{"builtSixtyAtD", RoomScript, RoomMatrix, Room(), {AngleSide::Last, 0}, 60,
                  "Last=4;0_1=300.0000;1_2=400.0000;2_3=560.5551;0_3=400.0000;0_2=500.0000;"},
        // corners placed but the build failed: rewritten, and the diagonal appended too
        AngleCase{"placedButNotReady", RoomScript, RoomMatrix, Room(false),
                  {AngleSide::Other, 1}, 60,
                  "Last=4;0_1=300.0000;1_2=400.0000;2_3=113.4543;0_3=400.0000;0_2=360.5551;"
                  "0_2=360.5551;"},
        // AD longer than AC: the triangle cannot close, D stays and its pairs are rewritten
        // from where it is
        AngleCase{"triangleDoesNotClose",
                  "Last=4;0_1=100.0000;1_2=50.0000;2_3=364.0000;0_3=399.0000;Form1(10,1,0,2);",
                  Matrix(4, {{0, 1, 100}, {1, 2, 50}, {2, 3, 364}, {0, 3, 399}}),
                  {{{0, 0}, {0, 100}, {50, 100}, {400, 0}}, {true, true, true, true}, true},
                  {AngleSide::Last, 0}, 90,
                  "Last=4;0_1=100.0000;1_2=50.0000;2_3=364.0055;0_3=400.0000;"
                  "Form1(10,1,0,2);"}),
    [](const auto &row) { return std::string(row.param.name); });

// Every writer of the script keeps a last statement typed without its ";": it is closed
// before the writer's own statements follow it.
TEST(ScriptWriters, KeepALastStatementTypedWithoutItsSemicolon)
{
    const std::string open = "Last=4;0_1=300.0000;1_2=400.0000;Form1(10,1,0,2)";
    const std::optional<outline::DrawingEdit> angle = outline::SetCornerAngle(
        open, 7, 4, TwoSidesMatrix, {}, {AngleSide::Other, 1}, Degrees(90));
    ASSERT_TRUE(angle);
    EXPECT_EQ(angle->script, "Last=4;0_1=300.0000;1_2=400.0000;Form1(10,1,0,2);0_2=500.0000;");

    const std::optional<outline::DrawingEdit> measured =
        outline::EnterMeasurement(open, 2, 3, 300, 7);
    ASSERT_TRUE(measured);
    EXPECT_EQ(measured->script,
              "Last=4;0_1=300.0000;1_2=400.0000;Form1(10,1,0,2);2_3=300.0000;");

    const std::optional<outline::DrawingEdit> circle = outline::RoundOutline(
        "Last=4;0_1=100.0000;Form1(5,0,2,1,20.0000,20.0000)", 100, 0, 7);
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->script, "Last=4;0_1=141.4214;1_2=141.4214;2_3=141.4214;0_2=200.0000;"
                              "0_3=141.4214;Form1(5,0,2,1,20.0000,20.0000);");

    EXPECT_EQ(outline::ApplyCornerCount("Last=5;0_1=300.0000;1_2=400", 4, 7).script,
              "Last=4;0_1=300.0000;1_2=400;");
}

TEST(SetCornerAngle, AnEmptyScriptStoresNothing)
{
    EXPECT_FALSE(outline::SetCornerAngle("", 7, 4, RoomMatrix, Room(), {AngleSide::Other, 1},
                                         Degrees(90)));
}

TEST(AngleNodes, TheUpDownChoosesTheSideFromTheCornerAndTheClosingSideLast)
{
    outline::Measurements four;
    four.cornerCount = 4;
    four.distances.assign(4, std::vector<double>(4, 0.0));
    const std::vector<outline::MeasureNode> nodes = outline::BuildMeasureTree(four, 1);
    ASSERT_EQ(nodes.size(), 6u); // AB (AC), BC (BD), CD, DA
    EXPECT_EQ(outline::CornerNode(nodes, 0), 0u);
    EXPECT_EQ(outline::CornerNode(nodes, 1), 2u);
    EXPECT_EQ(outline::CornerNode(nodes, 2), 4u);
    EXPECT_EQ(outline::CornerNode(nodes, 3), 5u);
    EXPECT_EQ(outline::CornerNode(nodes, 4), std::nullopt);

    EXPECT_EQ(outline::AngleNodeOf(nodes, 0), (AngleNode{AngleSide::First, 0}));
    EXPECT_EQ(outline::AngleNodeOf(nodes, 5), (AngleNode{AngleSide::Last, 0}));
    EXPECT_EQ(outline::AngleNodeOf(nodes, 2), (AngleNode{AngleSide::Other, 1}));
    EXPECT_EQ(outline::AngleNodeOf(nodes, 3), (AngleNode{AngleSide::Other, 1})); // BD
    EXPECT_EQ(outline::AngleNodeOf(nodes, 1), (AngleNode{AngleSide::Other, 0})); // AC
}

struct RoundCase {
    const char *name;
    const char *script;
    double r1, r2;
    int steps;
    const char *expected;
    int expectedSteps;
};

class RoundOutlineTest : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundOutlineTest, ReplacesTheDistancesKeepingShapesAndSeams)
{
    const RoundCase &c = GetParam();
    const std::optional<outline::DrawingEdit> edit =
        outline::RoundOutline(c.script, c.r1, c.r2, c.steps);
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->script, c.expected);
    EXPECT_EQ(edit->steps, c.expectedSteps);
    EXPECT_EQ(edit->emptied, std::vector<std::string>{"QAng"});
    EXPECT_TRUE(edit->undoable);
}

INSTANTIATE_TEST_SUITE_P(
    Outline, RoundOutlineTest,
    testing::Values(
        RoundCase{"circle",
                  "Last=4;0_1=100.0000;1_2=100.0000;2_3=100.0000;0_3=100.0000;0_2=141.4214;"
                  "Form1(5,0,2,1,20.0000,20.0000);",
                  100, 0, 7,
                  "Last=4;0_1=141.4214;1_2=141.4214;2_3=141.4214;0_2=200.0000;0_3=141.4214;"
                  "Form1(5,0,2,1,20.0000,20.0000);",
                  7 + 4096},
        // (0, 200), (-100, 0), (0, -200), (100, 0)
        RoundCase{"ellipseR1Larger", "Last=4;", 200, 100, 3 + 64,
                  "Last=4;0_1=223.6068;1_2=223.6068;2_3=223.6068;0_2=400.0000;0_3=223.6068;",
                  3 + 4 + 4096},
        // (100, 0), (0, 200), (-100, 0), (0, -200)
        RoundCase{"ellipseR2Larger", "Last=4;", 100, 200, 4 + 4096,
                  "Last=4;0_1=223.6068;1_2=223.6068;2_3=223.6068;0_2=200.0000;0_3=223.6068;",
                  4 + 4096},
        RoundCase{"equalRadiiAreACircle", "Last=4;", 50, 50, 0,
                  "Last=4;0_1=70.7107;1_2=70.7107;2_3=70.7107;0_2=100.0000;0_3=70.7107;",
                  4 + 4096},
        RoundCase{"negativeR2IsACircle", "Last=4;", 50, -10, 0,
                  "Last=4;0_1=70.7107;1_2=70.7107;2_3=70.7107;0_2=100.0000;0_3=70.7107;",
                  4 + 4096},
        // every measure goes, shapes and the seam stay in their order
        RoundCase{"shapesAndSeamKept",
                  "Last=3;Shov(0,0,1,1,0,0);0_1=5.0000;Form2(10,1,0,2);1_2=7.0000;"
                  "Form1(5,0,2,1,20.0000,20.0000);",
                  100, 0, 0,
                  "Last=3;0_1=173.2051;1_2=173.2051;0_2=173.2051;Shov(0,0,1,1,0,0);"
                  "Form2(10,1,0,2);Form1(5,0,2,1,20.0000,20.0000);",
                  4 + 4096},
        RoundCase{"noCornerCount", "Last=2;0_1=5.0000;Form1(10,1,0,2);", 100, 0, 0,
                  "Last=2;Form1(10,1,0,2);", 4 + 4096}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(RoundOutline, NothingWithoutAStatementOrAFirstRadius)
{
    EXPECT_FALSE(outline::RoundOutline("", 100, 0, 0));
    EXPECT_FALSE(outline::RoundOutline(" \r\n", 100, 0, 0));
    // a corner count typed without its ";" is closed, not lost
    EXPECT_EQ(outline::RoundOutline("Last=3", 100, 0, 0)->script.substr(0, 7), "Last=3;");
    EXPECT_FALSE(outline::RoundOutline("Last=4;", 0, 100, 0));
    EXPECT_FALSE(outline::RoundOutline("Last=4;", -5, 100, 0));
}

TEST(RoundOutline, TheEllipsePointsFollowEqualStepsOfThePolarAngle)
{
    EXPECT_EQ(outline::RoundFigureOf(100, 200), outline::RoundFigure::Ellipse);
    EXPECT_EQ(outline::RoundFigureOf(100, 100), outline::RoundFigure::Circle);
    EXPECT_EQ(outline::RoundFigureOf(100, 0), outline::RoundFigure::Circle);
    // R1 = 100 along x, R2 = 200 along y: at 45 degrees rho = sqrt(40000 / 2.5)
    const std::vector<CornerPoint> points =
        outline::RoundOutlinePoints(outline::RoundFigure::Ellipse, 100, 200, 8);
    ASSERT_EQ(points.size(), 8u);
    EXPECT_NEAR(points[0].x, 100, 1e-9);
    EXPECT_NEAR(points[0].y, 0, 1e-9);
    EXPECT_NEAR(points[1].x, 89.4427191, 1e-6);
    EXPECT_NEAR(points[1].y, 89.4427191, 1e-6);
    EXPECT_NEAR(points[2].y, 200, 1e-9);
    EXPECT_NEAR(points[5].x, -89.4427191, 1e-6);
    EXPECT_NEAR(points[5].y, -89.4427191, 1e-6);
    // the circle starts at the origin and is centred at (R1, 0)
    const std::vector<CornerPoint> circle =
        outline::RoundOutlinePoints(outline::RoundFigure::Circle, 100, 0, 4);
    ASSERT_EQ(circle.size(), 4u);
    EXPECT_EQ(circle[0], (CornerPoint{0, 0}));
    EXPECT_NEAR(circle[1].x, 100, 1e-9);
    EXPECT_NEAR(circle[1].y, 100, 1e-9);
    EXPECT_NEAR(circle[2].x, 200, 1e-9);
}

} // namespace
