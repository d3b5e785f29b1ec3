#include "plan/triangulation.h"
#include "plan/triangulationahead.h"

#include "plan/selfcrossing.h"

#include "referencetriangulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <thread>
#include <utility>

using plan::DistanceMatrix;
using plan::PlanPoint;

namespace {

// A star-shaped room walked clockwise, measured on every side and from each corner to the one
// after next, some lengths optionally off by up to the given share.
DistanceMatrix RandomRoom(std::mt19937 &random, int n, double noise)
{
    std::uniform_real_distribution<double> angle(0, 2 * std::numbers::pi);
    std::uniform_real_distribution<double> radius(200, 600);
    std::uniform_real_distribution<double> off(-noise, noise);
    std::vector<double> angles(n);
    for (double &a : angles)
        a = angle(random);
    std::sort(angles.begin(), angles.end(), std::greater<>());
    std::vector<PlanPoint> corners;
    for (double a : angles) {
        const double r = radius(random);
        corners.push_back({r * std::cos(a), r * std::sin(a)});
    }
    DistanceMatrix d(n + 1, std::vector<double>(n + 1, 0.0));
    const auto measure = [&](int i, int j) {
        const double length = std::round(plan::Distance(corners[i], corners[j]) * (1 + off(random))
                                         * 10) / 10;
        d[i][j] = d[j][i] = length;
    };
    for (int i = 0; i < n; ++i) {
        measure(i, (i + 1) % n);
        if (n > 4 || i < 2)
            measure(i, (i + 2) % n);
    }
    return d;
}

// A room round the origin, each corner measured to the given number after it, every length
// off by up to the given share and rounded to a millimetre (or to the given steps of a cm; none
// for 0).
DistanceMatrix RoomMeasuredAhead(std::mt19937 &random, int n, int reach, double noise,
                                 double stepsPerCm = 10)
{
    std::uniform_real_distribution<double> radius(300, 700);
    std::uniform_real_distribution<double> off(-noise, noise);
    std::vector<PlanPoint> corners;
    for (int k = 0; k < n; ++k) {
        const double a = -2 * std::numbers::pi * k / n;
        const double r = radius(random);
        corners.push_back({r * std::cos(a), r * std::sin(a)});
    }
    DistanceMatrix d(n + 1, std::vector<double>(n + 1, 0.0));
    for (int i = 0; i < n; ++i)
        for (int step = 1; step <= reach; ++step) {
            const int j = (i + step) % n;
            const double length = plan::Distance(corners[i], corners[j]) * (1 + off(random));
            d[i][j] = d[j][i] =
                stepsPerCm > 0 ? std::round(length * stepsPerCm) / stepsPerCm : length;
        }
    return d;
}

plan::TriangulationResult ExpectSameAsReference(const DistanceMatrix &d, int n,
                                                bool noSelfCrossing)
{
    std::vector<QString> problems;
    const plan::SolverDistances measurements = plan::SolverDistancesOf(d, n, problems);
    const std::vector<int> diagonals = plan::DiagonalCounts(measurements);
    EXPECT_TRUE(plan::TriangulationPossible(measurements, diagonals));
    const plan::TriangulationResult fast = plan::Triangulate(measurements, diagonals,
                                                             noSelfCrossing);
    const ReferenceResult reference = ReferenceTriangulate(d, n, noSelfCrossing);
    EXPECT_EQ(fast.acceptedStart, reference.acceptedStart);
    EXPECT_EQ(fast.acceptedBackward, reference.acceptedBackward);
    EXPECT_EQ(fast.badTriangle, reference.badTriangle);
    EXPECT_EQ(fast.corners, reference.corners);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            EXPECT_EQ(fast.work[i * n + j], reference.work[i][j]) << i << " " << j;
    return fast;
}

TEST(Triangulation, PlacesEveryCornerAsThePlainLoopsDo)
{
    std::mt19937 random(20261212);
    int laterStarts = 0;
    int backward = 0;
    int rejected = 0;
    for (int n : {4, 5, 6, 8, 12, 20}) {
        for (double noise : {0.0, 0.005, 0.03}) {
            for (int round = 0; round < 6; ++round) {
                SCOPED_TRACE(testing::Message() << n << " corners, noise " << noise
                                                << ", round " << round);
                const DistanceMatrix d = RandomRoom(random, n, noise);
                const plan::TriangulationResult fast = ExpectSameAsReference(d, n, round % 2 == 0);
                laterStarts += fast.acceptedStart.value_or(0) > 0;
                backward += fast.acceptedBackward;
                rejected += !fast.acceptedStart.has_value();
            }
        }
    }
    // the rooms reach past the first start, into the backward pass and to outright failure
    EXPECT_GT(laterStarts, 0);
    EXPECT_GT(backward, 0);
    EXPECT_GT(rejected, 0);
}

// Every pair measured, the lengths unable to close: the attempts stall with most corners open,
// stacked on a few places, the work the triangulation passes over.
struct AllPairsCase {
    const char *name;
    int n;
    double length; // 0: a random length of 100 to 600 for each pair
};

class TriangulationAllPairsTest : public testing::TestWithParam<AllPairsCase> {};

TEST_P(TriangulationAllPairsTest, StallsAsThePlainLoopsDo)
{
    const AllPairsCase &c = GetParam();
    std::mt19937 random(static_cast<unsigned>(c.n));
    std::uniform_real_distribution<double> length(100, 600);
    DistanceMatrix d(c.n + 1, std::vector<double>(c.n + 1, 0.0));
    for (int i = 0; i < c.n; ++i)
        for (int j = i + 1; j < c.n; ++j)
            d[i][j] = d[j][i] = c.length > 0 ? c.length : std::round(length(random) * 10) / 10;
    for (bool noSelfCrossing : {true, false})
        ExpectSameAsReference(d, c.n, noSelfCrossing);
}

INSTANTIATE_TEST_SUITE_P(
    Plan, TriangulationAllPairsTest,
    testing::Values(AllPairsCase{"equal8", 8, 300}, AllPairsCase{"equal11", 11, 300},
                    AllPairsCase{"tiny9", 9, 1e-9}, AllPairsCase{"random8", 8, 0},
                    AllPairsCase{"random12", 12, 0}),
    [](const auto &row) { return std::string(row.param.name); });

// Every pair measured on a real outline: a star whose sides all cross, or a room with every
// length off by up to the given share and rounded to a millimetre, so that some attempts are
// given up part way, and some measured triangles cannot close.
struct DenseCase {
    const char *name;
    int n;
    bool star;
    double noise;
};

class TriangulationDenseTest : public testing::TestWithParam<DenseCase> {};

TEST_P(TriangulationDenseTest, GivesUpHopelessAttemptsYetEndsAsThePlainLoopsDo)
{
    const DenseCase &c = GetParam();
    std::mt19937 random(static_cast<unsigned>(c.n));
    std::uniform_real_distribution<double> radius(300, 700);
    std::uniform_real_distribution<double> off(-c.noise, c.noise);
    std::vector<PlanPoint> corners;
    for (int k = 0; k < c.n; ++k) {
        const double a = -2 * std::numbers::pi * k * (c.star ? c.n / 2 : 1) / c.n;
        const double r = c.star ? 500 : radius(random);
        corners.push_back({r * std::cos(a), r * std::sin(a)});
    }
    DistanceMatrix d(c.n + 1, std::vector<double>(c.n + 1, 0.0));
    for (int i = 0; i < c.n; ++i)
        for (int j = i + 1; j < c.n; ++j) {
            const double length = plan::Distance(corners[i], corners[j]) * (1 + off(random));
            d[i][j] = d[j][i] = c.noise > 0 ? std::round(length * 10) / 10 : length;
        }
    for (bool noSelfCrossing : {true, false})
        ExpectSameAsReference(d, c.n, noSelfCrossing);
}

INSTANTIATE_TEST_SUITE_P(
    Plan, TriangulationDenseTest,
    testing::Values(DenseCase{"star9", 9, true, 0}, DenseCase{"star15", 15, true, 0},
                    DenseCase{"star21", 21, true, 0}, DenseCase{"room8", 8, false, 0.01},
                    DenseCase{"room13", 13, false, 0.01}, DenseCase{"room17", 17, false, 0.03},
                    DenseCase{"room20", 20, false, 0.002}, DenseCase{"star41", 41, true, 0},
                    // from 12 placed partners on the scan closes in on the least error first
                    DenseCase{"room40", 40, false, 0.01}),
    [](const auto &row) { return std::string(row.param.name); });

// Rooms measured unevenly: the sides and the corner after next always, farther diagonals only
// now and then, so that a corner's placed partners are no longer a stretch of the outline in a
// row and its rows mix measured lengths with work distances; optionally two corners on one spot.
struct UnevenCase {
    const char *name;
    int n;
    int reach;
    double kept;  // the share of the diagonals past the corner after next that are measured
    bool stacked; // corner 0 moved onto corner 3
    double noise;
};

class TriangulationUnevenTest : public testing::TestWithParam<UnevenCase> {};

TEST_P(TriangulationUnevenTest, PlacesAsThePlainLoopsDo)
{
    const UnevenCase &c = GetParam();
    std::mt19937 random(static_cast<unsigned>(c.n * 131 + c.reach));
    std::uniform_real_distribution<double> radius(300, 700);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<PlanPoint> corners;
    for (int k = 0; k < c.n; ++k) {
        const double a = -2 * std::numbers::pi * k / c.n;
        const double r = radius(random);
        corners.push_back({r * std::cos(a), r * std::sin(a)});
    }
    if (c.stacked)
        corners[0] = corners[3];
    DistanceMatrix d(c.n + 1, std::vector<double>(c.n + 1, 0.0));
    for (int i = 0; i < c.n; ++i)
        for (int step = 1; step <= c.reach; ++step) {
            const int j = (i + step) % c.n;
            if (step > 2 && unit(random) >= c.kept)
                continue;
            d[i][j] = d[j][i] = std::round(plan::Distance(corners[i], corners[j])
                                           * (1 + c.noise * (2 * unit(random) - 1)) * 10)
                / 10;
        }
    for (bool noSelfCrossing : {true, false}) {
        SCOPED_TRACE(noSelfCrossing ? "crossing refused" : "crossing allowed");
        ExpectSameAsReference(d, c.n, noSelfCrossing);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Plan, TriangulationUnevenTest,
    testing::Values(UnevenCase{"sparse16", 16, 8, 0.5, false, 0.01},
                    UnevenCase{"stacked16", 16, 8, 0.7, true, 0.005},
                    UnevenCase{"exact24", 24, 10, 0.6, false, 0},
                    // enough placed partners to close in on the least error first
                    UnevenCase{"wide28", 28, 13, 0.8, false, 0.01},
                    UnevenCase{"stackedWide28", 28, 13, 0.8, true, 0.002}),
    [](const auto &row) { return std::string(row.param.name); });

// A smooth room of 201 corners, measured on its sides and to the two corners after next,
// rounded to a millimetre.
DistanceMatrix LargeRoom()
{
    const int n = 201;
    std::vector<PlanPoint> corners;
    for (int k = 0; k < n; ++k) {
        const double a = -2 * std::numbers::pi * k / n;
        const double r = 500 + 100 * std::sin(2 * std::numbers::pi * 3 * k / n);
        corners.push_back({r * std::cos(a), r * std::sin(a)});
    }
    DistanceMatrix d(n + 1, std::vector<double>(n + 1, 0.0));
    for (int i = 0; i < n; ++i)
        for (int step = 1; step <= 3; ++step) {
            const int j = (i + step) % n;
            d[i][j] = d[j][i] = std::round(plan::Distance(corners[i], corners[j]) * 10) / 10;
        }
    return d;
}

// FNV-1a over the bits of every value
template <typename Value>
std::uint64_t Fingerprint(const std::vector<Value> &values)
{
    std::uint64_t hash = 14695981039346656037u;
    const auto *bytes = reinterpret_cast<const unsigned char *>(values.data());
    for (std::size_t k = 0; k < values.size() * sizeof(Value); ++k)
        hash = (hash ^ bytes[k]) * 1099511628211u;
    return hash;
}

TEST(Triangulation, LargeRoomGetsTheCornersItGotBeforeTheWorkWasBounded)
{
    // the values of the triangulation that tried every placement to its end: its backward pass
    // kept start 103 and named the triangle A-D-C
    const DistanceMatrix d = LargeRoom();
    std::vector<QString> problems;
    const plan::SolverDistances m = plan::SolverDistancesOf(d, 201, problems);
    const std::vector<int> diagonals = plan::DiagonalCounts(m);
    const plan::TriangulationResult result = plan::Triangulate(m, diagonals, true);
    EXPECT_EQ(result.acceptedStart, 103);
    EXPECT_TRUE(result.acceptedBackward);
    EXPECT_EQ(result.bestError, 0x1.be5bdcc350603p+10);
    EXPECT_EQ(result.badTriangle, (plan::BadTriangle{0, 3, 2}));
    EXPECT_EQ(Fingerprint(result.corners), 0xf4e716dcfdbd353eu);
    EXPECT_FALSE(result.cancelled);
}

void ExpectSameResult(const plan::TriangulationResult &result,
                      const plan::TriangulationResult &expected)
{
    EXPECT_EQ(result.acceptedStart, expected.acceptedStart);
    EXPECT_EQ(result.acceptedBackward, expected.acceptedBackward);
    EXPECT_EQ(result.bestError, expected.bestError);
    EXPECT_EQ(result.badTriangle, expected.badTriangle);
    EXPECT_EQ(result.corners, expected.corners);
    EXPECT_EQ(result.work, expected.work);
    EXPECT_EQ(result.cancelled, expected.cancelled);
}

// Two searches at once, one on the kept workers and one on threads of its own, each end as it
// ends alone.
TEST(Triangulation, TwoSearchesAtOnceEachGiveTheirOwnResult)
{
    std::mt19937 random(7);
    const DistanceMatrix rooms[] = {LargeRoom(), RoomMeasuredAhead(random, 120, 5, 0.01)};
    const int sizes[] = {201, 120};
    std::vector<plan::SolverDistances> measured;
    std::vector<std::vector<int>> diagonals;
    plan::TriangulationResult alone[2];
    for (int k = 0; k < 2; ++k) {
        std::vector<QString> problems;
        measured.push_back(plan::SolverDistancesOf(rooms[k], sizes[k], problems));
        diagonals.push_back(plan::DiagonalCounts(measured.back()));
        alone[k] = plan::Triangulate(measured[k], diagonals[k], true);
    }
    for (int round = 0; round < 3; ++round) {
        plan::TriangulationResult together[2];
        std::thread other([&] { together[1] = plan::Triangulate(measured[1], diagonals[1], true); });
        together[0] = plan::Triangulate(measured[0], diagonals[0], true);
        other.join();
        for (int k = 0; k < 2; ++k) {
            SCOPED_TRACE(k);
            ExpectSameResult(together[k], alone[k]);
        }
    }
}

// A room measured from each corner to the sixteen after it, every length up to 30 % off: most
// attempts end a few corners short, where even the least error of a corner takes the outline
// past what a corner can be placed with; the backward pass keeps one just below that.
TEST(Triangulation, AttemptsEndingAtThePlaceableBoundKeepTheResultTheyGaveWhenWeighedWhole)
{
    const int n = 40;
    std::mt19937 random(1);
    const DistanceMatrix d = RoomMeasuredAhead(random, n, 16, 0.3);
    std::vector<QString> problems;
    const plan::SolverDistances m = plan::SolverDistancesOf(d, n, problems);
    const std::vector<int> diagonals = plan::DiagonalCounts(m);
    const plan::TriangulationResult result = plan::Triangulate(m, diagonals, true);
    // the values of the triangulation that weighed every candidate of such corners
    EXPECT_EQ(result.acceptedStart, 32);
    EXPECT_TRUE(result.acceptedBackward);
    EXPECT_EQ(result.bestError, 0x1.349ac7474915bp+13);
    EXPECT_EQ(result.badTriangle, (plan::BadTriangle{0, 1, 7}));
    EXPECT_EQ(Fingerprint(result.corners), 0x90d4d767aeecb39cu);
    EXPECT_EQ(Fingerprint(result.work), 0x633c4a720ff34317u);
}

// Whatever starts it is hinted, the search keeps what it keeps without a hint: every start of
// both passes (every so many in larger rooms), starts that are none of the search's, and
// several at once.
TEST(Triangulation, AnyHintsGiveTheResultOfNone)
{
    struct Room {
        DistanceMatrix d;
        int n;
        int every; // hint every so many starts
    };
    std::vector<Room> rooms;
    std::mt19937 random(20261213);
    for (int n : {5, 8, 12, 20})
        for (double noise : {0.0, 0.005, 0.03})
            rooms.push_back({RandomRoom(random, n, noise), n, 1});
    // given up part way at the placeable bound, kept by the backward pass, a triangle named
    std::mt19937 bound(1);
    rooms.push_back({RoomMeasuredAhead(bound, 40, 16, 0.3), 40, 3});
    // exact lengths: every attempt ends the search, the first one first
    std::mt19937 exact(3);
    rooms.push_back({RoomMeasuredAhead(exact, 30, 4, 0, 0), 30, 1});
    // to a micrometre: close enough to leave the backward pass out, though a start of it errs
    // less still
    std::mt19937 close(2);
    rooms.push_back({RoomMeasuredAhead(close, 16, 3, 0, 10000), 16, 1});
    // on threads of their own
    rooms.push_back({RoomMeasuredAhead(random, 120, 5, 0.01), 120, 13});
    rooms.push_back({LargeRoom(), 201, 29});
    int forwardKept = 0;
    int backwardKept = 0;
    int noneKept = 0;
    for (const Room &room : rooms) {
        std::vector<QString> problems;
        const plan::SolverDistances m = plan::SolverDistancesOf(room.d, room.n, problems);
        const std::vector<int> diagonals = plan::DiagonalCounts(m);
        for (bool noSelfCrossing : {true, false}) {
            const plan::TriangulationResult alone = plan::Triangulate(m, diagonals, noSelfCrossing);
            forwardKept += alone.acceptedStart && !alone.acceptedBackward;
            backwardKept += alone.acceptedBackward;
            noneKept += !alone.acceptedStart;
            std::vector<plan::TriangulationStart> hints = {
                {-1, false}, {room.n, false}, {room.n, true}, {0, true}};
            for (int s = 0; s < room.n; s += room.every)
                for (bool backward : {false, true})
                    hints.push_back({s, backward});
            if (alone.acceptedStart)
                hints.push_back({*alone.acceptedStart, alone.acceptedBackward});
            for (const plan::TriangulationStart &hint : hints) {
                SCOPED_TRACE(testing::Message()
                             << room.n << " corners, crossing " << noSelfCrossing << ", hint "
                             << hint.start << (hint.backward ? " backward" : " forward"));
                ExpectSameResult(plan::Triangulate(m, diagonals, noSelfCrossing, {}, {},
                                                   std::array{hint}),
                                 alone);
            }
            // several at once: all of them either way round, and runs of three with the kept
            // start last, where the two before it bound it
            std::vector<std::vector<plan::TriangulationStart>> lists = {
                hints, {hints.rbegin(), hints.rend()}};
            for (std::size_t k = 0; k + 2 < hints.size(); k += 3)
                lists.push_back({hints[k], hints[k + 1], hints.back()});
            for (const std::vector<plan::TriangulationStart> &list : lists) {
                SCOPED_TRACE(testing::Message() << room.n << " corners, crossing "
                                                << noSelfCrossing << ", hints from "
                                                << list.front().start << ", " << list.size());
                ExpectSameResult(plan::Triangulate(m, diagonals, noSelfCrossing, {}, {}, list),
                                 alone);
            }
        }
    }
    // the rooms reach every kind of result
    EXPECT_GT(forwardKept, 0);
    EXPECT_GT(backwardKept, 0);
    EXPECT_GT(noneKept, 0);
}

TEST(Triangulation, CancelWhileTheHintRunsEndsItWithNothingAccepted)
{
    // exact lengths: every measured triangle closes, so the hint is taken
    const int n = 201;
    std::mt19937 random(11);
    const DistanceMatrix d = RoomMeasuredAhead(random, n, 3, 0, 0);
    std::vector<QString> problems;
    const plan::SolverDistances m = plan::SolverDistancesOf(d, n, problems);
    const std::vector<int> diagonals = plan::DiagonalCounts(m);
    // the problem asks once a corner, the hint's attempt once a placement
    int asked = 0;
    const plan::TriangulationResult result =
        plan::Triangulate(m, diagonals, true, {}, [&] { return ++asked == n + 5; },
                          std::array{plan::TriangulationStart{5, false}});
    EXPECT_EQ(asked, n + 5);
    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(result.acceptedStart.has_value());
    EXPECT_EQ(result.corners, std::vector<PlanPoint>(n));
    EXPECT_EQ(result.work, m.distance);
}

TEST(Triangulation, CancelEndsItAtOnceWithNothingAccepted)
{
    const DistanceMatrix d = LargeRoom();
    std::vector<QString> problems;
    const plan::SolverDistances m = plan::SolverDistancesOf(d, 201, problems);
    const std::vector<int> diagonals = plan::DiagonalCounts(m);
    int asked = 0;
    const plan::TriangulationResult result =
        plan::Triangulate(m, diagonals, true, {}, [&] { return ++asked == 3; });
    EXPECT_EQ(asked, 3); // not asked again once it said so
    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(result.acceptedStart.has_value());
    EXPECT_FALSE(result.badTriangle.has_value());
    EXPECT_EQ(result.corners, std::vector<PlanPoint>(201));
    EXPECT_EQ(result.work, m.distance);
}

// The bar moves once an attempt, in the order of the starts, through both passes and never to
// the end: on the caller's thread and on the workers alike.
TEST(Triangulation, ProgressTakesEachAttemptOnceInOrder)
{
    std::mt19937 random(1);
    const struct {
        DistanceMatrix d;
        int n;
    } rooms[] = {{RoomMeasuredAhead(random, 40, 16, 0.3), 40}, {LargeRoom(), 201}};
    for (const auto &room : rooms) {
        SCOPED_TRACE(room.n);
        std::vector<QString> problems;
        const plan::SolverDistances m = plan::SolverDistancesOf(room.d, room.n, problems);
        const std::vector<int> diagonals = plan::DiagonalCounts(m);
        std::vector<int> shown;
        const plan::TriangulationResult result =
            plan::Triangulate(m, diagonals, true, [&](int percent) { shown.push_back(percent); });
        // each room's backward pass keeps a start: every start of both passes was tried
        ASSERT_TRUE(result.acceptedBackward);
        const int forward = static_cast<int>(
            std::count_if(diagonals.begin(), diagonals.end() - 1, [](int c) { return c > 0; }));
        const int backward = static_cast<int>(
            std::count_if(diagonals.begin() + 1, diagonals.end(), [](int c) { return c > 0; }));
        std::vector<int> expected;
        for (int k = 0; k < forward + backward; ++k)
            expected.push_back(k * 100 / (2 * room.n));
        EXPECT_EQ(shown, expected);
    }
}

TEST(Triangulation, MeasuredTriangleThatCannotCloseIsNamedAsThePlainLoopsDo)
{
    // a square whose diagonal is longer than two sides together
    DistanceMatrix d(5, std::vector<double>(5, 0.0));
    const auto set = [&](int i, int j, double v) { d[i][j] = d[j][i] = v; };
    set(0, 1, 400);
    set(1, 2, 400);
    set(2, 3, 400);
    set(3, 0, 400);
    set(0, 2, 900);
    ExpectSameAsReference(d, 4, true);
    std::vector<QString> problems;
    const plan::SolverDistances m = plan::SolverDistancesOf(d, 4, problems);
    const std::vector<int> diagonals = plan::DiagonalCounts(m);
    const plan::TriangulationResult result = plan::Triangulate(m, diagonals, true);
    EXPECT_TRUE(result.badTriangle.has_value());
    EXPECT_FALSE(result.acceptedStart.has_value());
    EXPECT_EQ(result.corners, std::vector<PlanPoint>(4));
}

TEST(Triangulation, DiagonalCountsBothEndsButNotTheClosingSide)
{
    DistanceMatrix d(6, std::vector<double>(6, 0.0));
    const auto set = [&](int i, int j, double v) { d[i][j] = d[j][i] = v; };
    for (int i = 0; i < 5; ++i)
        set(i, (i + 1) % 5, 100);
    set(0, 2, 150);
    set(1, 3, 150);
    std::vector<QString> problems;
    const plan::SolverDistances m = plan::SolverDistancesOf(d, 5, problems);
    EXPECT_EQ(plan::DiagonalCounts(m), (std::vector<int>{1, 1, 1, 1, 0}));
    EXPECT_TRUE(problems.empty());
}

TEST(Triangulation, DamagedMatrixIsReportedAndReadAsNotMeasured)
{
    DistanceMatrix d = {{0, 100}, {100}};
    std::vector<QString> problems;
    const plan::SolverDistances m = plan::SolverDistancesOf(d, 4, problems);
    EXPECT_EQ(m.At(0, 1), 100);
    EXPECT_EQ(m.At(2, 3), 0);
    EXPECT_EQ(problems.size(), 1u);
    EXPECT_FALSE(plan::TriangulationPossible(m, plan::DiagonalCounts(m)));
}

// A room of n corners round an oval 960 x 660 with a 7-wave ripple of 8 %, walked clockwise,
// measured exactly (4 decimals) on every side and from each corner to the given reach.
DistanceMatrix WavyRoomMeasured(int n, int reach, std::vector<PlanPoint> &corners)
{
    corners.clear();
    for (int k = 0; k < n; ++k) {
        const double a = 2 * std::numbers::pi * k / n;
        const double r = 1 + 0.08 * std::sin(7 * a);
        corners.push_back({500 + 480 * r * std::sin(a), 350 + 330 * r * std::cos(a)});
    }
    DistanceMatrix d(n + 1, std::vector<double>(n + 1, 0.0));
    for (int i = 0; i < n; ++i)
        for (int step = 1; step <= reach; ++step) {
            const int j = (i + step) % n;
            d[i][j] = d[j][i] = std::round(plan::Distance(corners[i], corners[j]) * 1e4) / 1e4;
        }
    return d;
}

// Measured only to the corner after next, a corner placed from the two before it meets both
// lengths at either mirror position, so the corner numbers choose: forward always the same turn,
// wrong at every inward corner. The true room does not cross itself; every trial built does, so
// with the test on nothing is accepted. This is how the search is meant to work, not a false
// crossing: one diagonal more per corner tells the mirrors apart in the smaller room.
TEST(Triangulation, WavyRoomMeasuredToTheCornerAfterNextFoldsAtItsInwardCorners)
{
    struct Case {
        int n;
        int firstInward; // the first corner after 1 whose true place is candidate 1
    };
    for (const Case &row : {Case{30, 4}, Case{100, 10}}) {
        SCOPED_TRACE(row.n);
        std::vector<PlanPoint> room;
        const DistanceMatrix d = WavyRoomMeasured(row.n, 2, room);
        EXPECT_FALSE(plan::OutlineSelfCrosses(room, true));

        // from corners c-2 and c-1 in place, the two mirror positions of c lie centimetres
        // apart and both meet the two lengths (to their rounding); the true one is candidate 1,
        // the tie takes 2
        const int c = row.firstInward;
        const PlanPoint &p = room[c - 2];
        const PlanPoint &q = room[c - 1];
        const double a = d[c - 1][c - 2];
        const double b = d[c - 2][c];
        const double cc = d[c - 1][c];
        const double alpha = std::acos((a * a + b * b - cc * cc) / (2 * b * a));
        const double theta = std::atan2(q.x - p.x, q.y - p.y);
        const PlanPoint first{p.x + b * std::sin(theta - alpha), p.y + b * std::cos(theta - alpha)};
        const PlanPoint second{p.x + b * std::sin(theta + alpha),
                               p.y + b * std::cos(theta + alpha)};
        EXPECT_LT(plan::Distance(first, room[c]), 0.001);
        EXPECT_GT(plan::Distance(second, room[c]), 3.0);
        for (const PlanPoint &mirror : {first, second}) {
            EXPECT_NEAR(plan::Distance(mirror, p), b, 1e-3);
            EXPECT_NEAR(plan::Distance(mirror, q), cc, 1e-3);
        }

        std::vector<QString> problems;
        const plan::SolverDistances m = plan::SolverDistancesOf(d, row.n, problems);
        const std::vector<int> diagonals = plan::DiagonalCounts(m);
        const plan::TriangulationResult on = plan::Triangulate(m, diagonals, true);
        EXPECT_FALSE(on.acceptedStart.has_value());
        EXPECT_EQ(on.corners, std::vector<PlanPoint>(static_cast<std::size_t>(row.n)));
        const plan::TriangulationResult off = plan::Triangulate(m, diagonals, false);
        ASSERT_TRUE(off.acceptedStart.has_value());
        EXPECT_TRUE(plan::OutlineSelfCrosses(off.corners, true));
        EXPECT_GT(off.bestError, 100);
    }
    std::vector<PlanPoint> room;
    ExpectSameAsReference(WavyRoomMeasured(30, 2, room), 30, true);

    // one diagonal more per corner: the 20-corner room builds whole without crossing
    const plan::TriangulationResult reach3 =
        ExpectSameAsReference(WavyRoomMeasured(20, 3, room), 20, true);
    ASSERT_TRUE(reach3.acceptedStart.has_value());
    EXPECT_LT(reach3.bestError, 0.1);
    EXPECT_FALSE(plan::OutlineSelfCrosses(reach3.corners, true));
}

// The memory of the last build gives the result of none, edit after edit as the window makes
// them: a side, a diagonal, several lengths, a length typed back, nothing changed, a pair no
// longer measured, the crossing test turned off. Its corners are taken on threads and on the
// caller's, with close-in state, and from starts the last build never tried.
TEST(Triangulation, TheLastBuildsMemoryGivesTheResultOfNone)
{
    struct Room {
        DistanceMatrix d;
        int n;
    };
    std::vector<Room> rooms;
    std::mt19937 random(20261214);
    for (int n : {6, 12, 30})
        rooms.push_back({RandomRoom(random, n, 0.005), n});
    rooms.push_back({RoomMeasuredAhead(random, 60, 20, 0.002), 60}); // scans close in
    rooms.push_back({RoomMeasuredAhead(random, 120, 5, 0.01), 120});
    std::vector<PlanPoint> wavy;
    rooms.push_back({WavyRoomMeasured(200, 3, wavy), 200});
    std::mt19937 exact(3);
    rooms.push_back({RoomMeasuredAhead(exact, 30, 4, 0, 0), 30}); // the first attempt ends it
    rooms.push_back({LargeRoom(), 201}); // names a triangle: nothing is kept
    std::size_t taken = 0;
    for (const Room &room : rooms) {
        const int n = room.n;
        // each edit on the matrix the one before it left
        std::vector<std::pair<std::string, std::function<void(DistanceMatrix &)>>> edits = {
            {"as it was", [](DistanceMatrix &) {}},
            {"the first side longer", [](DistanceMatrix &d) { d[0][1] = d[1][0] += 0.5; }},
            {"the first side back", [](DistanceMatrix &d) { d[0][1] = d[1][0] -= 0.5; }},
            {"nothing changed", [](DistanceMatrix &) {}},
            {"a side in the middle",
             [n](DistanceMatrix &d) { d[n / 2][n / 2 + 1] = d[n / 2 + 1][n / 2] -= 0.3; }},
            {"a diagonal", [n](DistanceMatrix &d) { d[n / 3][n / 3 + 2] = d[n / 3 + 2][n / 3] += 0.2; }},
            {"several lengths",
             [n](DistanceMatrix &d) {
                 for (int i = 1; i < n; i += 7)
                     d[i][i + 1] = d[i + 1][i] += 0.1;
             }},
            {"the last side", [n](DistanceMatrix &d) { d[0][n - 1] = d[n - 1][0] += 0.4; }},
            {"a diagonal no longer measured",
             [n](DistanceMatrix &d) { d[n / 3][n / 3 + 2] = d[n / 3 + 2][n / 3] = 0; }},
            {"measured again", [n](DistanceMatrix &d) { d[n / 3][n / 3 + 2] = d[n / 3 + 2][n / 3] = 77.7; }},
            {"as many pairs, one other",
             [n](DistanceMatrix &d) {
                 const int i = n / 4;
                 const double length = d[i][i + 2] > 0 ? d[i][i + 2] : d[i][i + 1];
                 d[i][i + 2] = d[i + 2][i] = 0;
                 if (d[i][i + 3] == 0)
                     d[i][i + 3] = d[i + 3][i] = length;
                 else
                     d[i][i + 1] = d[i + 1][i] = 0; // (a room this small loses a side instead)
             }},
        };
        for (bool noSelfCrossing : {true, false}) {
            plan::TriangulationMemory memory;
            DistanceMatrix d = room.d;
            for (const auto &[name, edit] : edits) {
                SCOPED_TRACE(testing::Message() << n << " corners, crossing " << noSelfCrossing
                                                << ", " << name);
                edit(d);
                std::vector<QString> problems;
                const plan::SolverDistances m = plan::SolverDistancesOf(d, n, problems);
                const std::vector<int> diagonals = plan::DiagonalCounts(m);
                if (!plan::TriangulationPossible(m, diagonals))
                    continue;
                const plan::TriangulationResult alone =
                    plan::Triangulate(m, diagonals, noSelfCrossing);
                const std::vector<plan::TriangulationStart> hints = {{n / 2, true}};
                ExpectSameResult(plan::Triangulate(m, diagonals, noSelfCrossing, {}, {}, hints,
                                                   &memory),
                                 alone);
                if (name == "a diagonal no longer measured" || name == "as many pairs, one other") {
                    EXPECT_EQ(memory.taken, 0u); // other partners: nothing is taken
                }
                taken += memory.taken;
            }
            // the crossing test turned the other way: nothing of the last build is taken
            std::vector<QString> problems;
            const plan::SolverDistances m = plan::SolverDistancesOf(d, n, problems);
            const std::vector<int> diagonals = plan::DiagonalCounts(m);
            if (plan::TriangulationPossible(m, diagonals)) {
                ExpectSameResult(plan::Triangulate(m, diagonals, !noSelfCrossing, {}, {}, {},
                                                   &memory),
                                 plan::Triangulate(m, diagonals, !noSelfCrossing));
                EXPECT_EQ(memory.taken, 0u);
            }
        }
    }
    EXPECT_GT(taken, 0u); // the memory was read
}

// A build of other lengths stopped part way, cancelled or by an exception (a throwing callback,
// as a failed allocation would be), after some attempts rewrote their records and before others
// did: the builds after it, of the lengths before and of its own, give the result of none.
TEST(Triangulation, TheLastBuildsMemoryAfterABuildStoppedPartWay)
{
    std::mt19937 random(63);
    struct Room {
        DistanceMatrix d;
        int n;
    };
    const Room rooms[] = {{RoomMeasuredAhead(random, 36, 4, 0.01), 36},   // on the caller's thread
                          {RoomMeasuredAhead(random, 120, 5, 0.01), 120}}; // on the workers
    struct Stopped {};
    for (const Room &room : rooms) {
        const int n = room.n;
        DistanceMatrix other = room.d;
        other[n / 2][n / 2 + 1] = other[n / 2 + 1][n / 2] += 0.5;
        std::vector<QString> problems;
        const plan::SolverDistances m = plan::SolverDistancesOf(room.d, n, problems);
        const plan::SolverDistances o = plan::SolverDistancesOf(other, n, problems);
        const std::vector<int> diagonals = plan::DiagonalCounts(m);
        ASSERT_EQ(plan::DiagonalCounts(o), diagonals);
        for (bool noSelfCrossing : {true, false}) {
            const plan::TriangulationResult alone = plan::Triangulate(m, diagonals, noSelfCrossing);
            const plan::TriangulationResult otherAlone =
                plan::Triangulate(o, diagonals, noSelfCrossing);
            // where the bar stands when it stops: early and late in the forward pass, and in the
            // backward one where that runs
            for (int at : {4, 20, 35, 48, 75})
                for (bool throws : {false, true}) {
                    SCOPED_TRACE(testing::Message() << n << " corners, crossing " << noSelfCrossing
                                                    << ", stopped at " << at
                                                    << (throws ? " by an exception" : " by Cancel"));
                    plan::TriangulationMemory memory;
                    plan::Triangulate(m, diagonals, noSelfCrossing, {}, {}, {}, &memory);
                    int position = 0;
                    const plan::TriangulationProgress progress = [&](int now) {
                        position = now;
                        if (throws && now >= at)
                            throw Stopped{};
                    };
                    const plan::TriangulationCancel cancel = [&] {
                        return !throws && position >= at;
                    };
                    try {
                        plan::Triangulate(o, diagonals, noSelfCrossing, progress, cancel, {},
                                          &memory);
                    } catch (const Stopped &) {
                    }
                    ExpectSameResult(
                        plan::Triangulate(m, diagonals, noSelfCrossing, {}, {}, {}, &memory),
                        alone);
                    ExpectSameResult(
                        plan::Triangulate(o, diagonals, noSelfCrossing, {}, {}, {}, &memory),
                        otherAlone);
                }
        }
    }
}

// Lengths typed one after another into small rooms, some far enough off that measured triangles
// no longer close or close again: the triangle named is the one named without the memory.
TEST(Triangulation, TheLastBuildsMemoryNamesTheTriangleNoneNames)
{
    std::mt19937 random(14);
    std::size_t taken = 0;
    int named = 0;
    const auto expectSameWithMemory = [&](const plan::SolverDistances &m,
                                          const std::vector<int> &diagonals, bool noSelfCrossing,
                                          plan::TriangulationMemory &memory) {
        const plan::TriangulationResult alone = plan::Triangulate(m, diagonals, noSelfCrossing);
        ExpectSameResult(
            plan::Triangulate(m, diagonals, noSelfCrossing, {}, {}, {}, &memory), alone);
        taken += memory.taken;
        named += alone.badTriangle.has_value();
    };
    for (int n : {7, 10, 16})
        for (double noise : {0.0, 0.02}) {
            DistanceMatrix d = RandomRoom(random, n, noise);
            for (bool noSelfCrossing : {true, false}) {
                plan::TriangulationMemory memory;
                for (int edit = 0; edit < 40; ++edit) {
                    std::vector<QString> problems;
                    plan::SolverDistances m = plan::SolverDistancesOf(d, n, problems);
                    const plan::MeasuredPair pair =
                        m.pairs[std::uniform_int_distribution<std::size_t>(0, m.pairs.size() - 1)(
                            random)];
                    const double factor = std::uniform_real_distribution<double>(0.6, 1.5)(random);
                    d[pair.i][pair.j] = d[pair.j][pair.i] =
                        std::round(d[pair.i][pair.j] * factor * 10) / 10;
                    m = plan::SolverDistancesOf(d, n, problems);
                    const std::vector<int> diagonals = plan::DiagonalCounts(m);
                    SCOPED_TRACE(testing::Message() << n << " corners, crossing " << noSelfCrossing
                                                    << ", edit " << edit << ": " << pair.i << "-"
                                                    << pair.j);
                    expectSameWithMemory(m, diagonals, noSelfCrossing, memory);
                }
            }
        }
    EXPECT_GT(taken, 0u);
    EXPECT_GT(named, 0);
    // A diagonal over a corner made longer than the two sides beside it: the one triangle that
    // cannot close, named by the corner between when it is placed before the diagonal's far end,
    // which reads no length changed.
    for (int n : {9, 12, 15}) {
        const DistanceMatrix room = RandomRoom(random, n, 0.004);
        for (bool noSelfCrossing : {true, false}) {
            plan::TriangulationMemory memory;
            DistanceMatrix d = room;
            for (int i = 0; i < n; ++i)
                for (bool over : {true, false}) {
                    const int j = (i + 2) % n;
                    const int between = (i + 1) % n;
                    d[i][j] = d[j][i] = over ? d[i][between] + d[between][j] + 0.5 : room[i][j];
                    std::vector<QString> problems;
                    const plan::SolverDistances m = plan::SolverDistancesOf(d, n, problems);
                    const std::vector<int> diagonals = plan::DiagonalCounts(m);
                    SCOPED_TRACE(testing::Message() << n << " corners, crossing "
                                                    << noSelfCrossing << ", " << i << "-" << j
                                                    << (over ? " over" : " back"));
                    expectSameWithMemory(m, diagonals, noSelfCrossing, memory);
                }
        }
    }
    EXPECT_GT(taken, 0u);
    EXPECT_GT(named, 0);
}

// A run started ahead gives the result of the build that takes it, whatever came between: the
// same measurements taken, a start superseded by another, a take of other measurements or of
// the crossing test turned, a stop, and a room whose triangle cannot close.
TEST(Triangulation, ARunAheadGivesTheResultOfTheTriangulationAskedFor)
{
    struct Room {
        DistanceMatrix d;
        int n;
    };
    std::mt19937 random(8);
    std::vector<PlanPoint> wavy;
    const Room rooms[] = {{RoomMeasuredAhead(random, 30, 3, 0.005), 30},
                          {RoomMeasuredAhead(random, 120, 5, 0.01), 120},
                          {WavyRoomMeasured(200, 3, wavy), 200},
                          {LargeRoom(), 201}};
    for (const Room &room : rooms) {
        const int n = room.n;
        const auto measured = [&](double longer) {
            DistanceMatrix d = room.d;
            d[0][1] = d[1][0] += longer;
            std::vector<QString> problems;
            return std::make_shared<const plan::SolverDistances>(
                plan::SolverDistancesOf(d, n, problems));
        };
        const auto alone = [](const auto &m, bool crossing) {
            return plan::Triangulate(*m, plan::DiagonalCounts(*m), crossing);
        };
        plan::TriangulationAhead ahead;
        const auto start = [&](const auto &m, bool crossing) {
            ahead.Start(m, plan::DiagonalCounts(*m), crossing, {{n / 2, false}});
        };
        const auto take = [&](const auto &m, bool crossing) {
            const std::vector<int> diagonals = plan::DiagonalCounts(*m);
            return ahead.Take(*m, diagonals, crossing, {}, {}, {});
        };
        std::size_t taken = 0;
        for (const double longer : {0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 3.5}) {
            const std::shared_ptr<const plan::SolverDistances> m = measured(longer);
            SCOPED_TRACE(testing::Message() << n << " corners, first side " << longer);
            if (longer == 0.0 || longer == 0.5) { // started and taken
                start(m, true);
                ExpectSameResult(take(m, true), alone(m, true));
            } else if (longer == 1.0) { // started twice
                start(m, true);
                start(measured(longer), true);
                ExpectSameResult(take(m, true), alone(m, true));
            } else if (longer == 1.5) { // superseded while it runs
                start(measured(9), true);
                start(m, true);
                ExpectSameResult(take(m, true), alone(m, true));
            } else if (longer == 2.0) { // other measurements taken
                start(measured(9), true);
                ExpectSameResult(take(m, true), alone(m, true));
            } else if (longer == 2.5) { // the crossing test turned before the build
                start(m, true);
                ExpectSameResult(take(m, false), alone(m, false));
            } else if (longer == 3.0) { // stopped
                start(m, true);
                ahead.Stop();
                ExpectSameResult(take(m, true), alone(m, true));
            } else { // taken without a start
                ExpectSameResult(take(m, true), alone(m, true));
            }
            taken += ahead.Memory().taken;
        }
        if (n != 201) { // (a room naming a triangle keeps nothing)
            EXPECT_GT(taken, 0u);
        }
        start(measured(4), true); // left running: it ends with the object
    }
}

// A run dropped for the measurements of an edit that failed stops and is not taken; one for
// other measurements goes on, and what is taken after either is the triangulation's.
TEST(Triangulation, ARunDroppedForItsMeasurementsIsNotTaken)
{
    std::vector<PlanPoint> wavy;
    const DistanceMatrix room = WavyRoomMeasured(200, 3, wavy);
    const auto measured = [&](double longer) {
        DistanceMatrix d = room;
        d[0][1] = d[1][0] += longer;
        std::vector<QString> problems;
        return std::make_shared<const plan::SolverDistances>(
            plan::SolverDistancesOf(d, 200, problems));
    };
    const auto failed = measured(0.5);
    const auto kept = measured(0);
    plan::TriangulationAhead ahead;
    const std::vector<int> diagonals = plan::DiagonalCounts(*failed);
    ahead.Start(failed, diagonals, true, {});
    ahead.Drop(*kept); // another's: it goes on
    EXPECT_TRUE(ahead.RunsFor(*failed, diagonals, true));
    ahead.Drop(*measured(0.5)); // the same lengths read anew
    EXPECT_FALSE(ahead.RunsFor(*failed, diagonals, true));
    EXPECT_FALSE(ahead.Ready(*failed, diagonals, true));
    int steps = 0; // none reported: the run dropped is not waited for as this one's
    ExpectSameResult(ahead.Take(*kept, diagonals, true, {}, {}, {}),
                     plan::Triangulate(*kept, diagonals, true));
    ExpectSameResult(ahead.Take(*failed, diagonals, true, [&](int) { ++steps; }, {}, {}),
                     plan::Triangulate(*failed, diagonals, true));
    EXPECT_GT(steps, 0); // triangulated here, nothing kept of the run dropped
    ahead.Drop(*failed); // nothing under way: nothing happens
}

// Measurements typed back, or undone, take the result kept of their last triangulation, with
// nothing triangulated again; the result is the triangulation's all the same, also once other
// measurements pushed it out, or the crossing test turned.
TEST(Triangulation, MeasurementsTypedBackTakeTheResultKept)
{
    std::vector<PlanPoint> wavy;
    const DistanceMatrix room = WavyRoomMeasured(200, 3, wavy);
    const int n = 200;
    const auto measured = [&](double longer) {
        DistanceMatrix d = room;
        d[0][1] = d[1][0] += longer;
        std::vector<QString> problems;
        return std::make_shared<const plan::SolverDistances>(
            plan::SolverDistancesOf(d, n, problems));
    };
    plan::TriangulationAhead ahead;
    int steps = 0; // progress reported: a triangulation ran here
    const auto take = [&](const auto &m, bool crossing, bool startAhead) {
        const std::vector<int> diagonals = plan::DiagonalCounts(*m);
        if (startAhead)
            ahead.Start(m, diagonals, crossing, {});
        steps = 0;
        return ahead.Take(*m, diagonals, crossing, [&](int) { ++steps; }, {}, {});
    };
    const auto alone = [](const auto &m, bool crossing) {
        return plan::Triangulate(*m, plan::DiagonalCounts(*m), crossing);
    };
    const auto first = measured(0);
    const auto longer = measured(0.5);
    struct Step {
        double longer;
        bool crossing;
        bool startAhead;
        bool kept;
    };
    const Step sequence[] = {
        {0, true, true, false},   {0.5, true, true, false}, {0, true, true, true},
        {0.5, true, false, true}, {0, false, false, false}, {0, true, false, true},
        {1, true, true, false},   {1.5, true, false, false}, {0.5, true, true, false}};
    for (const Step &step : sequence) {
        SCOPED_TRACE(testing::Message() << "first side " << step.longer << ", crossing "
                                        << step.crossing << (step.startAhead ? ", ahead" : ""));
        const auto m = step.longer == 0 ? first : step.longer == 0.5 ? longer
                                                                     : measured(step.longer);
        // equal lengths read anew are the same measurements
        ExpectSameResult(take(step.startAhead ? measured(step.longer) : m, step.crossing,
                              step.startAhead),
                         alone(m, step.crossing));
        if (!step.startAhead) { // (a run ahead may end before it is waited for)
            EXPECT_EQ(steps == 0, step.kept);
        }
    }
}

// A Cancel while the build waits for the run ahead ends it unbuilt, as a Cancel ends the
// triangulation; one given before the build holds even when the run has ended.
TEST(Triangulation, ACancelWhileARunAheadIsWaitedForEndsItWithNothingAccepted)
{
    std::mt19937 random(30);
    const int n = 201;
    std::vector<QString> problems;
    const auto m = std::make_shared<const plan::SolverDistances>(
        plan::SolverDistancesOf(RoomMeasuredAhead(random, n, 30, 0.01), n, problems));
    const std::vector<int> diagonals = plan::DiagonalCounts(*m);
    const auto expectUnbuilt = [&](const plan::TriangulationResult &result) {
        EXPECT_TRUE(result.cancelled);
        EXPECT_FALSE(result.acceptedStart.has_value());
        EXPECT_EQ(result.corners, std::vector<PlanPoint>(n));
        EXPECT_EQ(result.work, m->distance);
    };
    plan::TriangulationAhead ahead;
    ahead.Start(m, diagonals, true, {});
    std::vector<int> shown;
    int asked = 0;
    // the second ask comes while the run is waited for: it takes far longer than a wait
    expectUnbuilt(ahead.Take(*m, diagonals, true, [&](int at) { shown.push_back(at); },
                             [&] { return ++asked == 2; }, {}));
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(std::ranges::is_sorted(shown));

    ahead.Start(m, diagonals, true, {});
    const plan::TriangulationResult built = ahead.Take(*m, diagonals, true, {}, {}, {});
    ExpectSameResult(built, plan::Triangulate(*m, diagonals, true));

    // a Cancel that answers once, given before the build: the run is not asked it again
    for (const int ended : {0, 50}) {
        ahead.Start(m, diagonals, true, {});
        std::this_thread::sleep_for(std::chrono::milliseconds(ended));
        bool given = false;
        expectUnbuilt(ahead.Take(*m, diagonals, true, {}, [&] { return !std::exchange(given, true); },
                                 {}));
    }

    // a Cancel seen once the run has ended, before it was told (a run without a memory: it
    // outlasts the first wait)
    plan::TriangulationAhead fresh;
    fresh.Start(m, diagonals, true, {});
    asked = 0;
    expectUnbuilt(fresh.Take(*m, diagonals, true, {},
                             [&] {
                                 if (++asked < 2)
                                     return false;
                                 std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                                 return true;
                             },
                             {}));
}

} // namespace
