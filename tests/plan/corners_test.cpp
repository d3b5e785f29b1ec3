/*
 * Builds plan outlines from measured distances or stored coordinates and checks the corners
 * placed, the grids and texts written and the stage bits left behind. Many tests take Input() or a
 * ready figure such as Square() or House(), change a field or two and pass it to
 * plan::BuildCorners. The steps bits decide whether a build is attempted, figureChanged and dKoord
 * whether stored corners are used, and autoBuild whether corners may be placed anew. Other tests
 * call the text readers, the minimiser and the early start of a placement directly. Expected
 * outlines run clockwise, with A at the origin and B straight up.
 */
#include "plan/corners.h"

#include "plan/minimiser.h"
#include "plan/solverdistances.h"
#include "plan/triangulation.h"
#include "plan/triangulationahead.h"
#include "session/stagebits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

using plan::CornerBuildInput;
using plan::CornerBuildResult;
using plan::DistanceMatrix;
using plan::PlanPoint;

namespace {

// The bit in steps that a build needs: without it BuildCorners attempts nothing and keeps
// autoBuild for later.
constexpr int GeometryEntered = 4;
// Both bits are added to steps by a successful build. A failed build neither sets nor clears them.
constexpr int OutlineBuiltBits = 8 + 16;

// The window's matrix: (n + 1) x (n + 1), symmetric.
DistanceMatrix Matrix(int n, const std::vector<std::tuple<int, int, double>> &pairs)
{
    // Zero means not measured, so a test leaves out a diagonal simply by not listing it.
    DistanceMatrix d(n + 1, std::vector<double>(n + 1, 0.0));
    for (const auto &[i, j, v] : pairs)
        d[i][j] = d[j][i] = v;
    return d;
}

// Sets up an order whose corners must be placed from the measurements: autoBuild allows it, and
// figureChanged keeps stored coordinates from being used instead. Tests of stored outlines
// therefore switch figureChanged off and fill dKoord.
CornerBuildInput Input(int n, const DistanceMatrix &d)
{
    CornerBuildInput input;
    input.cornerCount = n;
    input.distMatrix = d;
    input.steps = GeometryEntered;
    input.autoBuild = true;
    input.figureChanged = true;
    input.noSelfCrossing = true;
    input.texts.triangleError = QStringLiteral("Triangles sides error");
    input.texts.angleHeader = QStringLiteral("Angle");
    input.texts.degreeHeader = QStringLiteral("Degree");
    return input;
}

const double Root2 = std::sqrt(2.0);

// One diagonal, AC, is enough to fix the shape; BD is left unmeasured so that a test can see the
// build derive it.
DistanceMatrix Square()
{
    return Matrix(4, {{0, 1, 400}, {1, 2, 400}, {2, 3, 400}, {3, 0, 400}, {0, 2, 400 * Root2}});
}

// Compares positions and not just lengths, so it also fails on an outline that is turned or
// mirrored. The size check returns from this helper only; the calling test goes on after it.
void ExpectCorners(const std::vector<PlanPoint> &actual, const std::vector<PlanPoint> &expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_NEAR(actual[k].x, expected[k].x, 1e-6) << "corner " << k;
        EXPECT_NEAR(actual[k].y, expected[k].y, 1e-6) << "corner " << k;
    }
}

TEST(BuildCorners, TriangleOfThreeFourFive)
{
    const CornerBuildResult r =
        plan::BuildCorners(Input(3, Matrix(3, {{0, 1, 3}, {1, 2, 4}, {0, 2, 5}})));
    // figureReady is an optional, so this fails both when the build failed and when none was
    // attempted.
    ASSERT_EQ(r.figureReady, true);
    EXPECT_EQ(r.source, plan::CornerSource::Triangle);
    // A goes to the origin and B straight up by AB = 3. C must then lie 5 from A and 4 from B,
    // which on the clockwise side is (4, 3), with the right angle at B.
    ExpectCorners(r.corners, {{0, 0}, {0, 3}, {4, 3}});
    // Row 0 of the grids holds the headers, so corner k stands in row k + 1.
    EXPECT_EQ(r.anglesGrid[2], (QStringList{"B", "90.0"}));
    EXPECT_EQ(r.anglesGrid[0], (QStringList{"Angle", "Degree"}));
    EXPECT_EQ(r.pointsGrid[3], (QStringList{"C", "4.0", "0.0"})); // y counts from the top
    EXPECT_EQ(r.dKoord, QStringLiteral("0.0000;0.0000;0.0000;3.0000;4.0000;3.0000;"));
    EXPECT_FALSE(r.figureChanged);
    EXPECT_FALSE(r.autoBuild);
    EXPECT_EQ(r.steps, GeometryEntered + OutlineBuiltBits);
}

TEST(BuildCorners, TriangleThatCannotCloseShowsTheMessage)
{
    // 1 + 1 is less than 3, so no triangle has these sides. The message joins the error text, the
    // three corner letters and the tail with spaces.
    CornerBuildInput input = Input(3, Matrix(3, {{0, 1, 1}, {1, 2, 1}, {0, 2, 3}}));
    input.texts.triangleErrorTail = QStringLiteral("заданы с ошибками");
    const CornerBuildResult r = plan::BuildCorners(input);
    EXPECT_EQ(r.figureReady, false);
    EXPECT_EQ(r.messages,
              (std::vector<QString>{"Triangles sides error ABC заданы с ошибками"}));
    EXPECT_TRUE(r.clearErrorCaption);
    EXPECT_EQ(r.steps, GeometryEntered);
    EXPECT_FALSE(r.dKoord.has_value());
}

TEST(BuildCorners, SquareWithOneDiagonalIsBuiltClockwiseByTheFirstStart)
{
    const CornerBuildResult r = plan::BuildCorners(Input(4, Square()));
    ASSERT_EQ(r.figureReady, true);
    EXPECT_EQ(r.acceptedStart, 0);
    ExpectCorners(r.corners, {{0, 0}, {0, 400}, {400, 400}, {400, 0}});
    EXPECT_EQ(r.dKoord, QStringLiteral(
        "0.0000;0.0000;0.0000;400.0000;400.0000;400.0000;400.0000;0.0000;"));
    // The ones stand at A and C, the two ends of the only diagonal.
    EXPECT_EQ(r.planIntsA, (std::vector<int>{1, 0, 1, 0}));
    ASSERT_TRUE(r.queriedCorners.has_value());
    // B and D have no diagonal of their own, so each could lie on either side of AC. The letters
    // in brackets name the line it would turn across.
    EXPECT_EQ(r.queriedCorners->items, (QStringList{"B (AC)", "D (AC)"}));
    EXPECT_TRUE(r.queriedCorners->panelVisible);
    EXPECT_TRUE(r.messages.empty());
    // the derived distance B-D is filled for the corner placed last only
    EXPECT_NEAR(r.distMatrixWork[1][3], 400 * Root2, 1e-9);
    EXPECT_EQ(r.distMatrixWork[3][1], 0);
}

TEST(BuildCorners, QuadrilateralWithoutDiagonalIsNotBuilt)
{
    // Four sides alone can lean into any rhombus, so there is no single outline to build. The
    // build fails without a message and still uses up autoBuild.
    const CornerBuildResult r = plan::BuildCorners(
        Input(4, Matrix(4, {{0, 1, 400}, {1, 2, 400}, {2, 3, 400}, {3, 0, 400}})));
    EXPECT_EQ(r.figureReady, false);
    EXPECT_TRUE(r.messages.empty());
    EXPECT_FALSE(r.dKoord.has_value());
    EXPECT_FALSE(r.autoBuild);
}

TEST(BuildCorners, LShapedRoomIsBuiltExactlyByTheFirstStart)
{
    // walked clockwise: up, right, down, right, down, back left
    const std::vector<PlanPoint> room{{0, 0}, {0, 400}, {200, 400}, {200, 200}, {500, 200},
                                      {500, 0}};
    std::vector<std::tuple<int, int, double>> pairs;
    for (int i = 0; i < 6; ++i)
        pairs.emplace_back(i, (i + 1) % 6, plan::Distance(room[i], room[(i + 1) % 6]));
    // Three diagonals from A split the six corners into the triangles ABC, ACD, ADE and AEF, which
    // fixes the room once each triangle's side is chosen.
    for (int k : {2, 3, 4})
        pairs.emplace_back(0, k, plan::Distance(room[0], room[k]));
    const CornerBuildResult r = plan::BuildCorners(Input(6, Matrix(6, pairs)));
    ASSERT_EQ(r.figureReady, true);
    EXPECT_EQ(r.acceptedStart, 0);
    ExpectCorners(r.corners, room);
    // The inner angle at D is 270 degrees; the grid shows the angle between the two sides, which
    // never exceeds 180.
    EXPECT_EQ(r.anglesGrid[4], (QStringList{"D", "90.0"})); // the reflex corner shows 90
}

TEST(BuildCorners, CounterClockwiseStoredOutlineIsMirrored)
{
    CornerBuildInput input = Input(4, Square());
    input.figureChanged = false;
    // The stored square runs A, right, up, left, which is counter-clockwise. Each corner keeps its
    // letter and is moved: B goes from (400, 0) to (0, 400), as if x and y were swapped. autoBuild
    // is still on here, so the turned outline is written back to dKoord.
    input.dKoord = QStringLiteral("0;0;400;0;400;400;0;400;");
    const CornerBuildResult r = plan::BuildCorners(input);
    ASSERT_EQ(r.figureReady, true);
    EXPECT_EQ(r.source, plan::CornerSource::Stored);
    ExpectCorners(r.corners, {{0, 0}, {0, 400}, {400, 400}, {400, 0}});
    EXPECT_EQ(r.dKoord, QStringLiteral(
        "0.0000;0.0000;0.0000;400.0000;400.0000;400.0000;400.0000;0.0000;"));
}

TEST(BuildCorners, StoredCoordinatesReadDecimalCommaAndShortTextAsksForTriangulation)
{
    CornerBuildInput input = Input(4, Square());
    input.figureChanged = false;
    input.autoBuild = false;
    input.dKoord = QStringLiteral("0;0;0;400;400,5;400;400;0;");
    CornerBuildResult r = plan::BuildCorners(input);
    ASSERT_EQ(r.figureReady, true);
    EXPECT_DOUBLE_EQ(r.corners[2].x, 400.5);
    EXPECT_FALSE(r.dKoord.has_value()); // written only when the corners may be placed anew

    // Four corners need eight numbers and this text holds six. Nothing is placed, and
    // figureChanged is set so that a later build places the corners from the measurements instead
    // of reading this text again.
    input.dKoord = QStringLiteral("0;0;0;400;400;400;");
    r = plan::BuildCorners(input);
    EXPECT_EQ(r.figureReady, false);
    EXPECT_TRUE(r.figureChanged);
    EXPECT_EQ(r.placed, std::vector<bool>(4, false));
}

TEST(BuildCorners, ReadsStoredNumbersAndQueriedPositions)
{
    // A number counts only once its separator follows, so the closing 7 is dropped. Both the comma
    // and the point are read as decimal marks.
    EXPECT_EQ(plan::ReadStoredNumbers("0,5;1.25;7"), (std::vector<double>{0.5, 1.25}));
    EXPECT_EQ(plan::ReadStoredNumbers(""), std::vector<double>{});
    // the older list's positions count the corners without a diagonal (here B, D, F, G)
    const std::vector<int> diagonals{2, 0, 1, 0, 3, 0, 0};
    // Positions 0 to 3 stand for corners 1, 3, 5 and 6, so 1 and 3 give corners 3 and 6. Without
    // the last comma, the 3 is not read.
    EXPECT_EQ(plan::ReadTurnedCorners("1,3,", diagonals), (std::vector<int>{3, 6}));
    EXPECT_EQ(plan::ReadTurnedCorners("1,3", diagonals), (std::vector<int>{3}));
    // Text that is no number reads as 0 and trailing letters are ignored: x is position 0, corner
    // 1, and 2a is position 2, corner 5.
    EXPECT_EQ(plan::ReadTurnedCorners("x,2a,", diagonals), (std::vector<int>{1, 5}));
    EXPECT_EQ(plan::ReadTurnedCorners("4,-1,", diagonals), std::vector<int>{}); // no such item
    // a corner written as itself may have a diagonal; the two forms mix
    EXPECT_EQ(plan::ReadTurnedCorners("#4,#2,0,#9,", diagonals), (std::vector<int>{1, 2, 4}));
    // What TurnedCornersText writes must read back as the same corners, whether or not they have a
    // diagonal.
    EXPECT_EQ(plan::ReadTurnedCorners(plan::TurnedCornersText({2, 4}), diagonals),
              (std::vector<int>{2, 4}));
}

// An octagon braced by diagonals between every second corner: B, D, F and H have none, and
// AE leaves E, F, G turning as one across it, named by G.
CornerBuildInput Octagon(const QString &qAng)
{
    std::vector<PlanPoint> ring;
    for (int k = 0; k < 8; ++k) {
        // Starting at the top and lowering the angle by 45 degrees a step walks the ring
        // clockwise, the direction a build produces.
        const double a = std::numbers::pi / 2 - k * std::numbers::pi / 4; // clockwise
        ring.push_back({300 * std::cos(a), 300 * std::sin(a)});
    }
    std::vector<std::tuple<int, int, double>> pairs;
    for (int i = 0; i < 8; ++i)
        pairs.emplace_back(i, (i + 1) % 8, plan::Distance(ring[i], ring[(i + 1) % 8]));
    for (auto [i, j] : {std::pair{0, 2}, {2, 4}, {4, 6}, {6, 0}, {0, 4}})
        pairs.emplace_back(i, j, plan::Distance(ring[i], ring[j]));
    CornerBuildInput input = Input(8, Matrix(8, pairs));
    input.qAng = qAng;
    return input;
}

TEST(BuildCorners, QueriedCornersCheckListPositions)
{
    CornerBuildResult r = plan::BuildCorners(Octagon("1,3,"));
    ASSERT_TRUE(r.queriedCorners.has_value());
    // G has diagonals but is listed too: F, G and H hang on AE together, and its row names all
    // three. The list is thus longer than the count of corners without a diagonal, so a position
    // in the old text is not a row number here.
    EXPECT_EQ(r.queriedCorners->items,
              (QStringList{"B (AC)", "D (CE)", "F (EG)", QStringLiteral("G (AE) \u2192 F, G, H"),
                           "H (AG)"}));
    // the older positions count the corners without a diagonal: D and H
    EXPECT_EQ(r.queriedCorners->checked, (std::vector<bool>{false, true, false, false, true}));
    r = plan::BuildCorners(Octagon("1,3"));
    EXPECT_EQ(r.queriedCorners->checked, (std::vector<bool>{false, true, false, false, false}));
    r = plan::BuildCorners(Octagon("7,-1,"));
    EXPECT_EQ(r.queriedCorners->checked, (std::vector<bool>(5, false)));
}

// A house: the roof corner C has no diagonal; B and D are joined by one.
CornerBuildInput House()
{
    CornerBuildInput input = Input(5, Matrix(5, {{0, 1, 300}, {1, 2, 223.6068}, {2, 3, 223.6068},
                                                 {3, 4, 300}, {4, 0, 400}, {1, 3, 400},
                                                 {1, 4, 500}}));
    input.figureChanged = false;
    input.autoBuild = false;
    input.dKoord = QStringLiteral("0;0;0;300;200;400;400;300;400;0;");
    input.qAng = QStringLiteral("1,");
    return input;
}

TEST(BuildCorners, CheckedQueriedCornerIsFlippedAcrossItsNeighbours)
{
    // Position 1 among the corners without a diagonal, A and C, is C. Mirrored in BD, which lies
    // at height 300, the roof corner drops from 400 to 200 while the others stay.
    const CornerBuildResult r = plan::BuildCorners(House());
    ASSERT_EQ(r.figureReady, true);
    EXPECT_EQ(r.queriedCorners->items, (QStringList{"A (BE)", "C (BD)"}));
    ExpectCorners(r.corners, {{0, 0}, {0, 300}, {200, 200}, {400, 300}, {400, 0}});
}

TEST(BuildCorners, StoredCoordinatesKeptBitStopsWriteBackAndFlips)
{
    CornerBuildInput input = House();
    // This bit outranks both the tick in qAng and autoBuild: the stored corners are used as they
    // are, C stays at 400, and no list of turnable corners is made.
    input.steps = GeometryEntered + session::BitValue(session::StepBit::StoredCoordinatesKept);
    input.autoBuild = true;
    const CornerBuildResult r = plan::BuildCorners(input);
    ASSERT_EQ(r.figureReady, true);
    EXPECT_FALSE(r.dKoord.has_value());
    EXPECT_FALSE(r.queriedCorners.has_value());
    ExpectCorners(r.corners, {{0, 0}, {0, 300}, {200, 400}, {400, 300}, {400, 0}});
    EXPECT_FALSE(r.autoBuild);
}

TEST(BuildCorners, StageBitsGateTheBuild)
{
    CornerBuildInput input = Input(4, Square());
    input.steps = 0; // geometry not entered
    CornerBuildResult r = plan::BuildCorners(input);
    EXPECT_FALSE(r.attempted);
    // No value means that no build was attempted, which differs from false, a build that failed.
    EXPECT_FALSE(r.figureReady.has_value());
    EXPECT_TRUE(r.clearErrorCaption);
    EXPECT_TRUE(r.autoBuild); // kept for a later rebuild
    EXPECT_EQ(r.steps, 0);

    input.steps = GeometryEntered + 8; // outline built before: only bit 4 is added
    r = plan::BuildCorners(input);
    EXPECT_EQ(r.steps, GeometryEntered + OutlineBuiltBits);

    // A single side cannot give an outline, so this build is attempted and fails.
    input = Input(4, Matrix(4, {{0, 1, 400}}));
    input.steps = GeometryEntered + OutlineBuiltBits; // a failed build clears no bit
    r = plan::BuildCorners(input);
    EXPECT_EQ(r.figureReady, false);
    EXPECT_EQ(r.steps, GeometryEntered + OutlineBuiltBits);

    // minimiseActive follows the bit in steps even though this build still fails.
    input.steps = GeometryEntered + session::BitValue(session::StepBit::MinimiserOn);
    EXPECT_TRUE(plan::BuildCorners(input).minimiseActive);

    input.orderRows = false;
    r = plan::BuildCorners(input);
    EXPECT_FALSE(r.attempted);
    EXPECT_TRUE(r.corners.empty());
}

TEST(BuildCorners, WithoutAutoBuildNothingIsTriangulated)
{
    CornerBuildInput input = Input(4, Square());
    input.autoBuild = false;
    // There are no stored coordinates and no leave to place corners, so no source remains and the
    // build reports failure.
    const CornerBuildResult r = plan::BuildCorners(input);
    EXPECT_EQ(r.figureReady, false);
    EXPECT_EQ(r.source, plan::CornerSource::None);
}

TEST(BuildCorners, ProgressWindowAboveTwentyCorners)
{
    const int n = 24;
    std::vector<PlanPoint> ring;
    for (int k = 0; k < n; ++k) {
        const double a = -k * 2 * std::numbers::pi / n;
        ring.push_back({500 * std::cos(a), 500 * std::sin(a)});
    }
    std::vector<std::tuple<int, int, double>> pairs;
    for (int i = 0; i < n; ++i) {
        pairs.emplace_back(i, (i + 1) % n, plan::Distance(ring[i], ring[(i + 1) % n]));
        // Sides plus the distance to the corner after next brace the ring with a closed strip of
        // triangles.
        pairs.emplace_back(i, (i + 2) % n, plan::Distance(ring[i], ring[(i + 2) % n]));
    }
    CornerBuildInput input = Input(n, Matrix(n, pairs));
    std::vector<int> shown;
    int closed = 0;
    input.progress.show = [&](int slot) { shown.push_back(slot); };
    input.progress.close = [&] { ++closed; };
    const CornerBuildResult r = plan::BuildCorners(input);
    EXPECT_EQ(r.figureReady, true);
    // The window is shown once with slot 135, for the placing, and closed once. Minimising is off,
    // so its own slot does not appear.
    EXPECT_EQ(shown, std::vector<int>{135});
    EXPECT_EQ(closed, 1);
}

// A ring of n corners measured on its sides and to the corner after next, the first side long.
CornerBuildInput Ring(int n);

// An edit starts the placement its build will leave to "Построение" at once, and only that one:
// the build then finds it running.
TEST(BuildCorners, AnEditStartsAheadExactlyThePlacementItsBuildStarts)
{
    // An input altered by change, and whether a placement should then be running. The default of
    // 24 corners lies above the limit of twenty, so a case that expects no start fails to start
    // for its own reason.
    struct Case {
        const char *what;
        void (*change)(CornerBuildInput &);
        bool starts;
        int corners = 24;
    };
    const Case cases[] = {
        {"left to the button", [](CornerBuildInput &) {}, true},
        {"twenty corners", [](CornerBuildInput &) {}, false, 20},
        {"twenty-one corners", [](CornerBuildInput &) {}, true, 21},
        {"built at once", [](CornerBuildInput &input) { input.autoBuild = true; }, false},
        {"stored corners, unchanged",
         [](CornerBuildInput &input) {
             // The stored text counts by being there and unchanged; that it is too short for 24
             // corners does not matter to the start.
             input.dKoord = QStringLiteral("1;2;");
             input.figureChanged = false;
         },
         false},
        {"stored corners, changed since",
         [](CornerBuildInput &input) { input.dKoord = QStringLiteral("1;2;"); }, true},
        {"no measurements entered", [](CornerBuildInput &input) { input.steps = 0; }, false},
        {"no order row", [](CornerBuildInput &input) { input.orderRows = false; }, false},
        {"a damaged length", [](CornerBuildInput &input) { input.distMatrix[2][3] = -5; },
         false},
        {"a side not measured",
         [](CornerBuildInput &input) { input.distMatrix[2][3] = input.distMatrix[3][2] = 0; },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool edit : {true, false}) {
            // A fresh object for each run keeps a placement started by an earlier case or by the
            // other branch from being counted here.
            plan::TriangulationAhead ahead;
            CornerBuildInput input = Ring(c.corners);
            input.autoBuild = false;
            input.triangulations = &ahead;
            // Applied after the defaults above, so a case can turn autoBuild back on.
            c.change(input);
            if (edit)
                plan::StartTriangulationAhead(input);
            else
                plan::BuildCorners(input);
            std::vector<QString> problems;
            const plan::SolverDistances m =
                plan::SolverDistancesOf(input.distMatrix, input.cornerCount, problems);
            // The placement is looked up by its measurements, diagonal counts and crossing rule.
            // The true must match noSelfCrossing as Input() sets it, or a running placement would
            // not be found.
            EXPECT_EQ(ahead.RunsFor(m, plan::DiagonalCounts(m), true), c.starts)
                << (edit ? "the edit" : "the build");
        }
    }
}

CornerBuildInput Ring(int n)
{
    std::vector<PlanPoint> ring;
    for (int k = 0; k < n; ++k) {
        const double a = -k * 2 * std::numbers::pi / n;
        ring.push_back({500 * std::cos(a), 500 * std::sin(a)});
    }
    std::vector<std::tuple<int, int, double>> pairs;
    for (int i = 0; i < n; ++i) {
        pairs.emplace_back(i, (i + 1) % n,
                           plan::Distance(ring[i], ring[(i + 1) % n]) * (i == 0 ? 1.02 : 1));
        // Only the first side is lengthened, by 2 %, so the regular ring that fits all the other
        // lengths misses that one. This leaves an error to work on, unlike a ring with exact
        // lengths.
        pairs.emplace_back(i, (i + 2) % n, plan::Distance(ring[i], ring[(i + 2) % n]));
    }
    return Input(n, Matrix(n, pairs));
}

TEST(BuildCorners, CancelLeavesTheOutlineUnbuiltAndWritesNothing)
{
    for (const bool minimise : {false, true}) {
        SCOPED_TRACE(minimise ? "while minimising" : "while placing");
        CornerBuildInput input = Ring(24);
        input.minimiseActive = minimise;
        int closed = 0;
        bool minimising = false;
        input.progress.show = [&](int slot) { minimising = slot == 125; };
        input.progress.close = [&] { ++closed; };
        // While placing, this is true from the first call. For the minimising case it stays false
        // until slot 125 is shown, so the placement finishes and the cancel falls in the second
        // stage.
        input.progress.cancelled = [&] { return minimising == minimise; };
        const CornerBuildResult r = plan::BuildCorners(input);
        EXPECT_TRUE(r.cancelled);
        EXPECT_EQ(r.figureReady, false);
        EXPECT_FALSE(r.dKoord.has_value());
        EXPECT_EQ(r.steps, GeometryEntered); // no stage bit set
        EXPECT_FALSE(r.autoBuild);
        EXPECT_TRUE(r.figureChanged); // the next build places the corners again
        // Placing and minimising each close the progress window, so a cancel in the second stage
        // has seen two closings.
        EXPECT_EQ(closed, minimise ? 2 : 1);
        // Even when the cancel comes after the corners were placed, none of their positions may be
        // left in the result.
        for (const PlanPoint &corner : r.corners)
            EXPECT_EQ(corner, PlanPoint{});
    }
}

TEST(Minimiser, LowersTheWorstErrorAndLeavesGoodCornersAlone)
{
    DistanceMatrix d = Matrix(4, {{0, 1, 404}, {1, 2, 400}, {2, 3, 400}, {3, 0, 400},
                                  {0, 2, 400 * Root2}});
    std::vector<QString> problems;
    const plan::SolverDistances m = plan::SolverDistancesOf(d, 4, problems);
    std::vector<PlanPoint> corners{{0, 0}, {0, 400}, {400, 400}, {400, 0}};
    // The largest relative error over the measured pairs. At the start only AB is off: built 400
    // against 404 measured, about 0.99 %.
    const auto worst = [&](const std::vector<PlanPoint> &c) {
        double w = 0;
        for (const plan::MeasuredPair &p : m.pairs)
            w = std::max(w, std::abs(plan::Distance(c[p.i], c[p.j]) - p.length) / p.length);
        return w;
    };
    const double before = worst(corners);
    plan::MinimiseError(corners, m, m.distance);
    // The minimiser moves the corners in place. Spreading the 4 over several lengths must bring
    // the worst error down by more than a fifth; it cannot reach zero by moving AB alone without
    // disturbing the others.
    EXPECT_LT(worst(corners), before * 0.8);

    const plan::SolverDistances exact = plan::SolverDistancesOf(Square(), 4, problems);
    std::vector<PlanPoint> good{{0, 0}, {0, 400}, {400, 400}, {400.1, 0}};
    const std::vector<PlanPoint> copy = good;
    plan::MinimiseError(good, exact, exact.distance);
    EXPECT_EQ(good, copy); // 0.025 % summed is below the 0.2 % it works for
}

TEST(BuildCorners, NegativeZeroIsWrittenWithoutSign)
{
    // Rounding -0.00001 to four decimals would print as -0.0000, so the sign is dropped when
    // nothing but zeros is left. A value such as -0.5 keeps it.
    EXPECT_EQ(plan::FixedText(-0.00001, 4), "0.0000");
    EXPECT_EQ(plan::FixedText(-0.5, 1), "-0.5");
    EXPECT_EQ(plan::StoredCoordinatesText({{-1e-12, 2.5}}), "0.0000;2.5000;");
}

// An L-shaped room typed with its six sides and three diagonals: nothing fixes D on one side
// of CE. Inward it makes the L of 16 m², six right angles; outward a 500 x 400 rectangle with C
// and E on its walls.
CornerBuildInput LShapedRoom(const QString &qAng)
{
    // CE and AE are typed to two decimals, as a person would enter them, so the built areas are
    // only close to whole numbers and the tests below allow 50.
    CornerBuildInput input =
        Input(6, Matrix(6, {{0, 1, 400}, {1, 2, 300}, {2, 3, 200}, {3, 4, 200}, {4, 5, 200},
                            {5, 0, 500}, {0, 2, 500}, {2, 4, 282.84}, {0, 4, 538.52}}));
    input.qAng = qAng;
    input.texts.turnable = QStringLiteral("open: %1");
    input.texts.turnedCrosses = QStringLiteral("%1 ticked in %2 cross");
    input.texts.queriedList = QStringLiteral("Questions");
    return input;
}

// Sums the cross products of neighbouring corners and halves the total; the modulo joins the last
// corner to the first, and the absolute value makes the direction irrelevant. The area shows which
// side of CE D took: 160000 inward, 200000 outward.
double Area(const std::vector<PlanPoint> &corners)
{
    double twice = 0;
    for (std::size_t k = 0; k < corners.size(); ++k) {
        const PlanPoint &a = corners[k];
        const PlanPoint &b = corners[(k + 1) % corners.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) / 2;
}

TEST(BuildCorners, AnOpenCornerTakesTheSideOfRightAnglesAndTheListTurnsIt)
{
    CornerBuildResult r = plan::BuildCorners(LShapedRoom(""));
    ASSERT_EQ(r.figureReady, true);
    EXPECT_NEAR(Area(r.corners), 160000, 50); // the L: right angles at every corner
    ASSERT_TRUE(r.queriedCorners.has_value());
    EXPECT_EQ(r.queriedCorners->items, (QStringList{"B (AC)", "D (CE)", "F (AE)"}));
    // Corner numbers count from 0, so these are B, D and F, in the same order as the items above.
    EXPECT_EQ(r.turnList, (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(r.turnableText, "open: B (AC), D (CE), F (AE)");
    EXPECT_EQ(r.messages, std::vector<QString>{}); // nothing in a box

    // D ticked, as the list writes it: the rectangle
    r = plan::BuildCorners(LShapedRoom(plan::TurnedCornersText({3})));
    ASSERT_EQ(r.figureReady, true);
    // The tick turns D across CE, from (300, 200) to (500, 400), which adds the missing 200 x 200
    // square.
    EXPECT_NEAR(Area(r.corners), 200000, 50);
    EXPECT_EQ(r.queriedCorners->checked, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(r.turnableText, "open: B (AC), D (CE), F (AE)");

    // B ticked: the outline crosses itself, and the text beside the list says so
    r = plan::BuildCorners(LShapedRoom(plan::TurnedCornersText({1})));
    // A crossing caused by a tick does not stop the build. Mirrored in AC, B moves from (0, 400)
    // to (384, 112), and the side BC then cuts DE near (358, 200).
    ASSERT_EQ(r.figureReady, true);
    EXPECT_EQ(r.turnableText, "open: B (AC), D (CE), F (AE)\nB ticked in Questions cross");
    EXPECT_EQ(r.messages, std::vector<QString>{});
}

// Orders stored before keep their corners and their ticks: an item position of the older list
// (corners without a diagonal) turns the corner it turned, on the stored corners as they were.
TEST(BuildCorners, AnOlderOrdersTickTurnsTheStoredCornerItTurned)
{
    CornerBuildInput input = LShapedRoom("1,"); // the second item: D
    input.dKoord = QStringLiteral("0;0;0;400;300;400;500;400;500;200;500;0;"); // the rectangle
    input.figureChanged = false;
    CornerBuildResult r = plan::BuildCorners(input);
    ASSERT_EQ(r.figureReady, true);
    EXPECT_EQ(r.source, plan::CornerSource::Stored);
    EXPECT_NEAR(Area(r.corners), 160000, 50);
    // The old position comes back as the corner number itself, 3 for D.
    EXPECT_EQ(r.qAngList, std::vector<int>{3});
    EXPECT_EQ(r.queriedCorners->checked, (std::vector<bool>{false, true, false}));
    input.qAng.clear();
    // Without the tick the stored rectangle stays: the preference for right angles applies when
    // corners are placed, not to stored ones.
    EXPECT_NEAR(Area(plan::BuildCorners(input).corners), 200000, 50);
}

} // namespace
