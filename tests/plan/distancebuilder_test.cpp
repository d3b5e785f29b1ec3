/*
 * Checks that a polygon rebuilt from a matrix of pairwise lengths has the right shape, error and
 * status, and that its search can be watched and cancelled. Each case is turned into a symmetric
 * matrix, in which 0 stands for a pair that was not measured, and handed to the builder. Small
 * figures are compared with known coordinates, after the result has been moved to one normal
 * position. Larger generated ones are compared exactly with a plain implementation given the same
 * matrix. The last test also runs the cache in front of the search, where the order of the calls
 * matters because each depends on what the one before it left.
 */
#include "plan/distancebuilder.h"
#include "plan/sidepolygoncache.h"

#include "plaindistancebuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using plan::DistanceMatrix;
using plan::PlanPoint;

struct Measured {
    int i;
    int j;
    double length;
};

// Each length goes into both mirrored cells, so a pair may be given in either order, as {3, 0} is
// below. Pairs not listed stay 0. Indices must be below n, as nothing checks them here.
DistanceMatrix Matrix(int n, const std::vector<Measured> &measured)
{
    const std::size_t size = static_cast<std::size_t>(n);
    DistanceMatrix d(size, std::vector<double>(size));
    for (const Measured &m : measured) {
        d[static_cast<std::size_t>(m.i)][static_cast<std::size_t>(m.j)] = m.length;
        d[static_cast<std::size_t>(m.j)][static_cast<std::size_t>(m.i)] = m.length;
    }
    return d;
}

void ExpectPoints(const std::vector<PlanPoint> &actual, const std::vector<PlanPoint> &expected)
{
    // The assertion leaves only this helper, not the test that called it, but it keeps the loop
    // from reading past the end of a shorter result.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_NEAR(actual[k].x, expected[k].x, 0.001) << "point " << k;
        EXPECT_NEAR(actual[k].y, expected[k].y, 0.001) << "point " << k;
    }
}

// Left unrounded, about 141.42, so that the square's measured lengths agree with each other to
// double precision.
const double Diagonal = 100 * std::numbers::sqrt2;

// The five lengths alone would also fit point 3 lying on point 1, since both are 100 from points 0
// and 2. The expected points require it on the other side of the diagonal.
TEST(BuildFromDistances, SquareWithOneDiagonalIsExactAtTheFirstStart)
{
    const plan::DistanceBuildResult result = plan::BuildFromDistances(
        Matrix(4, {{0, 1, 100}, {1, 2, 100}, {2, 3, 100}, {3, 0, 100}, {0, 2, Diagonal}}),
        false);
    EXPECT_TRUE(result.busy);
    EXPECT_EQ(result.label, "Погрешность 0%");
    EXPECT_EQ(result.speedPogrVisible, false);
    EXPECT_EQ(result.placed, std::vector<bool>(4, true));
    ExpectPoints(result.trial, {{0, 0}, {0, 100}, {100, 100}, {100, 0}});
}

TEST(BuildFromDistances, SquareWithOneWrongDiagonalKeepsTheLeastTotalError)
{
    // the square itself is the best: only the diagonal 1-3 errs, by 4.58 of 146
    const plan::DistanceBuildResult result = plan::BuildFromDistances(
        Matrix(4, {{0, 1, 100}, {1, 2, 100}, {2, 3, 100}, {3, 0, 100}, {0, 2, Diagonal},
                   {1, 3, 146}}),
        false);
    EXPECT_TRUE(result.busy);
    EXPECT_EQ(result.label, "Погрешность 3.14%");
    EXPECT_EQ(result.speedPogrVisible, true);
    // The error is a share of the measured length, not of the built one: (146 - 141.42) * 100 /
    // 146 = 3.136, which the label shows as 3.14. The other five pairs fit exactly and add
    // nothing.
    EXPECT_NEAR(result.error, (146 - Diagonal) * 100 / 146, 0.001);
    ExpectPoints(result.trial, {{0, 0}, {0, 100}, {100, 100}, {100, 0}});
}

// Five sides without a diagonal leave the figure free to flex, so no shape follows from them. The
// result still holds five entries in both vectors, with nothing placed and every point at zero.
TEST(BuildFromDistances, PentagonWithoutDiagonalsIsNotBuilt)
{
    const plan::DistanceBuildResult result = plan::BuildFromDistances(
        Matrix(5, {{0, 1, 100}, {1, 2, 100}, {2, 3, 100}, {3, 4, 100}, {4, 0, 100}}), true);
    EXPECT_FALSE(result.busy);
    EXPECT_EQ(result.label, "Фигура не построена");
    EXPECT_FALSE(result.speedPogrVisible);
    EXPECT_EQ(result.placed, std::vector<bool>(5, false));
    ExpectPoints(result.trial, std::vector<PlanPoint>(5));
}

TEST(BuildFromDistances, PointOneLeftOfPointZeroIsTurnedAboveIt)
{
    // side 0-1 unmeasured: the first start fails, the second places 0 right of 1
    const plan::DistanceBuildResult result = plan::BuildFromDistances(
        Matrix(4, {{1, 2, 100}, {2, 3, 100}, {3, 0, 100}, {0, 2, Diagonal}, {1, 3, Diagonal}}),
        true);
    ASSERT_TRUE(result.busy);
    ExpectPoints(result.trial, {{0, 0}, {0, 100}, {100, 100}, {100, 0}});
}

struct NormalCase {
    // Becomes the suffix of the test's name, so it must be unique within the suite and hold only
    // letters, digits and underscores.
    const char *name;
    std::vector<PlanPoint> points;
    std::vector<PlanPoint> expected;
};

class NormalPositionTest : public testing::TestWithParam<NormalCase> {};

TEST_P(NormalPositionTest, PointZeroAtTheOriginPointOneAboveItClockwise)
{
    // A copy, because the parameter is const and NormalPosition changes the points in place.
    std::vector<PlanPoint> points = GetParam().points;
    plan::NormalPosition(points);
    ExpectPoints(points, GetParam().expected);
}

// In pointOneLeftOfPointZero, moving point 0 to the origin puts point 1 at (-100, 0) and point 2
// at (-100, 100). A quarter turn clockwise takes (x, y) to (y, -x), giving (0, 100) and (100,
// 100).
INSTANTIATE_TEST_SUITE_P(
    Plan, NormalPositionTest,
    testing::Values(
        // point 1 already straight above point 0: no turn, but still to the origin
        NormalCase{"noTurnNeeded",
                   {{0, -100}, {0, 0}, {0, 100}, {100, 50}},
                   {{0, 0}, {0, 100}, {0, 200}, {100, 150}}},
        NormalCase{"pointOneLeftOfPointZero",
                   {{100, 0}, {0, 0}, {0, 100}, {100, 100}},
                   {{0, 0}, {0, 100}, {100, 100}, {100, 0}}},
        // counter-clockwise: points 2 to 4 mirrored across the vertical through point 0
        NormalCase{"counterClockwisePentagon",
                   {{0, 0}, {0, 100}, {-100, 150}, {-200, 100}, {-200, 0}},
                   {{0, 0}, {0, 100}, {100, 150}, {200, 100}, {200, 0}}},
        NormalCase{"clockwisePentagonStays",
                   {{0, 0}, {0, 100}, {100, 150}, {200, 100}, {200, 0}},
                   {{0, 0}, {0, 100}, {100, 150}, {200, 100}, {200, 0}}},
        NormalCase{"triangleIsNeverMirrored",
                   {{0, 0}, {0, 100}, {-50, 50}},
                   {{0, 0}, {0, 100}, {-50, 50}}}),
    [](const auto &row) { return std::string(row.param.name); });

// Runs the sizes on both sides of the limit: 20 points must leave the callbacks alone, 21 must use
// them. The points lie on a circle of radius 200, each measured to the next two, which is enough
// to fix the shape without error.
TEST(BuildFromDistances, ProgressWindowAboveTwentyPoints)
{
    for (const int n : {20, 21}) {
        std::vector<Measured> measured;
        for (int k = 0; k < n; ++k) {
            const double a = -2 * std::numbers::pi * k / n;
            const double b = -2 * std::numbers::pi * (k + 1) / n;
            const double c = -2 * std::numbers::pi * (k + 2) / n;
            // Only the index wraps round at n. The angles may run past a full turn, as sine and
            // cosine repeat.
            measured.push_back({k, (k + 1) % n, 200 * std::hypot(std::cos(a) - std::cos(b),
                                                                 std::sin(a) - std::sin(b))});
            measured.push_back({k, (k + 2) % n, 200 * std::hypot(std::cos(a) - std::cos(c),
                                                                 std::sin(a) - std::sin(c))});
        }
        // Declared inside the loop so that each size starts from zero. The callbacks hold
        // references to these, so they must outlive the build.
        std::vector<int> shown;
        int steps = 0;
        int closed = 0;
        plan::CornerProgress progress;
        progress.show = [&](int slot) { shown.push_back(slot); };
        progress.step = [&](int) { ++steps; };
        progress.close = [&] { ++closed; };
        const plan::DistanceBuildResult result =
            plan::BuildFromDistances(Matrix(n, measured), true, progress);
        EXPECT_TRUE(result.busy) << n;
        EXPECT_EQ(result.label, "Погрешность 0%") << n;
        if (n > 20) {
            EXPECT_EQ(shown, std::vector<int>{135});
            EXPECT_GE(steps, 2); // the bar at 0, then once per start
            EXPECT_EQ(closed, 1);
        } else {
            EXPECT_TRUE(shown.empty());
            EXPECT_EQ(steps, 0);
            EXPECT_EQ(closed, 0);
        }
    }
}

} // namespace

namespace {

// Polygons of points round an oval or a star, measured to the given number after each (0: every
// pair), lengths off by up to the given share and rounded to a millimetre when off; or every pair
// of one length, or of random lengths.
enum class Sides { Oval, Star, AllEqual, AllRandom };

struct SidesCase {
    const char *name;
    Sides kind;
    int n;
    int reach;
    double noise;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SidesCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const SidesCase &c, std::ostream *out)
{
    *out << c.name;
}

DistanceMatrix SidesMatrix(const SidesCase &c)
{
    // Seeded from the case itself, so a failure comes back with the same lengths on the next run.
    std::mt19937 random(static_cast<unsigned>(c.n * 7 + c.reach));
    std::uniform_real_distribution<double> off(-c.noise, c.noise);
    std::uniform_real_distribution<double> any(100, 600);
    const std::size_t size = static_cast<std::size_t>(c.n);
    DistanceMatrix d(size, std::vector<double>(size));
    std::vector<PlanPoint> points;
    for (int k = 0; k < c.n; ++k) {
        // A star steps n / 2 places round the oval for each point, 5 of 11 for star11, so its
        // sides cross. Star cases need an odd n: with 12 the step would be half a turn and the
        // points would fall on just two places.
        const double a = -2 * std::numbers::pi * k * (c.kind == Sides::Star ? c.n / 2 : 1) / c.n;
        points.push_back({300 * std::cos(a), 200 * std::sin(a)});
    }
    // Half the way round reaches every pair: 9 points with 4 steps give all 36 once. With an even
    // n the opposite pairs come up twice, and the later length replaces the earlier in both cells,
    // so the matrix stays symmetric.
    const int reach = c.reach > 0 ? c.reach : c.n / 2;
    for (int i = 0; i < c.n; ++i)
        for (int step = 1; step <= reach; ++step) {
            const int j = (i + step) % c.n;
            double length = plan::Distance(points[static_cast<std::size_t>(i)],
                                           points[static_cast<std::size_t>(j)]);
            // The kind is tested first, so noise has no effect on the last two kinds. Twelve
            // points cannot all be 300 apart in a plane, so allEqual12 has many equal choices and
            // no exact answer. For the others, 123.456 off by 0.01 becomes 124.69056 and is
            // rounded to 124.7.
            if (c.kind == Sides::AllEqual)
                length = 300;
            else if (c.kind == Sides::AllRandom)
                length = std::round(any(random) * 10) / 10;
            else if (c.noise > 0)
                length = std::round(length * (1 + off(random)) * 10) / 10;
            d[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = length;
            d[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)] = length;
        }
    return d;
}

class SidePolygonPlainTest : public testing::TestWithParam<SidesCase> {};

// The search adds each candidate's errors to the placed pairs' sum, and stops a sum that has
// cleared what it is compared with; where that could part from the plain row-order sums it takes
// those. Whatever it keeps, the plain loops keep, bit for bit.
TEST_P(SidePolygonPlainTest, KeepsWhatThePlainLoopsKeep)
{
    const DistanceMatrix d = SidesMatrix(GetParam());
    for (bool noSelfCrossing : {true, false}) {
        SCOPED_TRACE(noSelfCrossing ? "crossing refused" : "crossing allowed");
        const plan::DistanceBuildResult fast = plan::BuildFromDistances(d, noSelfCrossing);
        const plan::DistanceBuildResult plain = plan::plain::BuildFromDistances(d, noSelfCrossing);
        EXPECT_EQ(fast.label, plain.label);
        // Compared exactly, unlike in ExpectPoints: a tolerance would hide a sum added in another
        // order, or a different candidate of nearly the same error.
        EXPECT_EQ(fast.error, plain.error);
        EXPECT_EQ(fast.busy, plain.busy);
        EXPECT_EQ(fast.placed, plain.placed);
        EXPECT_EQ(fast.speedPogrVisible, plain.speedPogrVisible);
        EXPECT_TRUE(fast.trial == plain.trial);
    }
}

// The cases mix exact and noisy lengths, few and all pairs measured, and sizes on both sides of
// the 20 points where progress starts to be shown.
INSTANTIATE_TEST_SUITE_P(
    Plan, SidePolygonPlainTest,
    testing::Values(SidesCase{"oval6", Sides::Oval, 6, 2, 0},
                    SidesCase{"oval9Off", Sides::Oval, 9, 0, 0.02},
                    SidesCase{"oval14Off", Sides::Oval, 14, 3, 0.01},
                    SidesCase{"oval22", Sides::Oval, 22, 3, 0},
                    SidesCase{"oval24Off", Sides::Oval, 24, 5, 0.005},
                    SidesCase{"oval18AllOff", Sides::Oval, 18, 0, 0.01},
                    SidesCase{"star11", Sides::Star, 11, 0, 0},
                    SidesCase{"star15Off", Sides::Star, 15, 0, 0.03},
                    SidesCase{"allEqual12", Sides::AllEqual, 12, 0, 0},
                    SidesCase{"allRandom13", Sides::AllRandom, 13, 0, 0},
                    SidesCase{"farOff16", Sides::Oval, 16, 4, 0.3}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(BuildFromDistances, CancelEndsTheSearchWithNothingKept)
{
    // long enough to be asked several times, on threads of their own or not
    for (const SidesCase c : {SidesCase{"oval20", Sides::Oval, 20, 4, 0.01},
                              SidesCase{"oval60", Sides::Oval, 60, 0, 0.001}}) {
        SCOPED_TRACE(c.name);
        const DistanceMatrix d = SidesMatrix(c);
        const std::size_t n = static_cast<std::size_t>(c.n);
        int asked = 0;
        int closed = 0;
        plan::CornerProgress progress;
        progress.close = [&] { ++closed; };
        // True on the third call only. A search that asked again would be told to go on and would
        // raise the count to 4, failing the check below.
        progress.cancelled = [&] { return ++asked == 3; };
        const plan::DistanceBuildResult result = plan::BuildFromDistances(d, true, progress);
        EXPECT_EQ(asked, 3); // not asked again once it said so
        EXPECT_TRUE(result.cancelled);
        EXPECT_FALSE(result.busy);
        EXPECT_EQ(result.placed, std::vector<bool>(n, false));
        EXPECT_EQ(result.trial, std::vector<PlanPoint>(n));
        // The progress window has to be closed after a cancelled search too, but only where there
        // are enough points for one to be shown.
        EXPECT_EQ(closed, c.n > 20 ? 1 : 0);
    }

    // the cache keeps no cancelled search: the next rebuild searches again
    const DistanceMatrix d = SidesMatrix({"oval30", Sides::Oval, 30, 4, 0.01});
    // Says yes the first time it is asked, so any search given it is cancelled.
    plan::CornerProgress cancel;
    cancel.cancelled = [] { return true; };
    plan::SidePolygonCache cache;
    EXPECT_TRUE(cache.Solve(d, true, cancel).cancelled);
    EXPECT_TRUE(cache.Solve(d, true).busy);
    // The cancelled search counts as well, so this is one for each call so far.
    EXPECT_EQ(cache.Searches(), 2u);
    // Succeeds although the callback would cancel, because the kept result is returned without a
    // search. The unchanged count below confirms it.
    EXPECT_TRUE(cache.Solve(d, true, cancel).busy);
    EXPECT_EQ(cache.Searches(), 2u);
}

} // namespace
