// The fast triangulation against the plain loops on large outlines, bit for bit. Each case costs
// the plain loops seconds: these run as a test program of their own, labelled "plain".

#include "plaintriangulation.h"

#include "plan/triangulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <random>
#include <string>

using plan::DistanceMatrix;
using plan::PlanPoint;

namespace {

DistanceMatrix Empty(int n)
{
    return DistanceMatrix(n + 1, std::vector<double>(n + 1, 0.0));
}

// Corners round the origin, clockwise: a star whose every side crosses others, or a room with
// radii between 300 and 700.
std::vector<PlanPoint> Corners(std::mt19937 &random, int n, bool star)
{
    std::uniform_real_distribution<double> radius(300, 700);
    std::vector<PlanPoint> corners;
    for (int k = 0; k < n; ++k) {
        const double a = -2 * std::numbers::pi * k * (star ? n / 2 : 1) / n;
        const double r = star ? 500 : radius(random);
        corners.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return corners;
}

// Each corner measured to the given number after it (n / 2: every pair), each length off by up
// to the given share; off lengths rounded to a millimetre.
DistanceMatrix Measured(std::mt19937 &random, const std::vector<PlanPoint> &corners, int reach,
                        double noise)
{
    const int n = static_cast<int>(corners.size());
    std::uniform_real_distribution<double> off(-noise, noise);
    DistanceMatrix d = Empty(n);
    for (int i = 0; i < n; ++i)
        for (int step = 1; step <= reach; ++step) {
            const int j = (i + step) % n;
            const double length = plan::Distance(corners[i], corners[j]) * (1 + off(random));
            d[i][j] = d[j][i] = noise > 0 ? std::round(length * 10) / 10 : length;
        }
    return d;
}

enum class Kind { Room, Star, AllEqual, AllRandom };

struct PlainCase {
    const char *name;
    Kind kind;
    int n;
    int reach; // 0: every pair
    double noise;
};

DistanceMatrix Input(const PlainCase &c)
{
    std::mt19937 random(static_cast<unsigned>(c.n * 31 + c.reach));
    const int reach = c.reach > 0 ? c.reach : c.n / 2;
    switch (c.kind) {
    case Kind::Room:
        return Measured(random, Corners(random, c.n, false), reach, c.noise);
    case Kind::Star:
        return Measured(random, Corners(random, c.n, true), reach, c.noise);
    case Kind::AllEqual:
    case Kind::AllRandom: {
        std::uniform_real_distribution<double> length(100, 600);
        DistanceMatrix d = Empty(c.n);
        for (int i = 0; i < c.n; ++i)
            for (int j = i + 1; j < c.n; ++j)
                d[i][j] = d[j][i] = c.kind == Kind::AllEqual
                    ? 300
                    : std::round(length(random) * 10) / 10;
        return d;
    }
    }
    return {};
}

void PrintTo(const PlainCase &c, std::ostream *out)
{
    *out << c.name;
}

class TriangulationPlainTest : public testing::TestWithParam<PlainCase> {};

void ExpectSame(const plan::TriangulationResult &fast, const plan::TriangulationResult &plain)
{
    EXPECT_EQ(fast.acceptedStart, plain.acceptedStart);
    EXPECT_EQ(fast.acceptedBackward, plain.acceptedBackward);
    EXPECT_EQ(fast.bestError, plain.bestError);
    EXPECT_EQ(fast.badTriangle, plain.badTriangle);
    EXPECT_TRUE(fast.corners == plain.corners);
    EXPECT_TRUE(fast.work == plain.work);
    EXPECT_FALSE(fast.cancelled);
}

TEST_P(TriangulationPlainTest, FastEqualsThePlainLoopsBitForBit)
{
    const PlainCase &c = GetParam();
    const DistanceMatrix d = Input(c);
    std::vector<QString> problems;
    const plan::SolverDistances m = plan::SolverDistancesOf(d, c.n, problems);
    ASSERT_TRUE(problems.empty());
    const std::vector<int> diagonals = plan::DiagonalCounts(m);
    for (bool noSelfCrossing : {true, false}) {
        SCOPED_TRACE(noSelfCrossing ? "crossing refused" : "crossing allowed");
        const plan::TriangulationResult fast = plan::Triangulate(m, diagonals, noSelfCrossing);
        const plan::TriangulationResult plain = plan::plain::Triangulate(m, noSelfCrossing);
        ExpectSame(fast, plain);
        // the same with what a build of one length off left, and with what it left itself
        plan::TriangulationMemory memory;
        DistanceMatrix off = d;
        const int i = c.n / 2;
        off[i][i + 1] = off[i + 1][i] = d[i][i + 1] + 0.3;
        const plan::SolverDistances offMeasured = plan::SolverDistancesOf(off, c.n, problems);
        plan::Triangulate(offMeasured, plan::DiagonalCounts(offMeasured), noSelfCrossing, {}, {},
                          {}, &memory);
        for (const char *memoryOf : {"one length off", "itself"}) {
            SCOPED_TRACE(memoryOf);
            ExpectSame(plan::Triangulate(m, diagonals, noSelfCrossing, {}, {}, {}, &memory),
                       plain);
            if (std::string(memoryOf) == "itself") {
                EXPECT_GT(memory.taken, 0u); // (a length read by every corner leaves none)
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Plan, TriangulationPlainTest,
    testing::Values(
        // every pair measured: dense rooms, placed or failing a few corners from the end
        PlainCase{"dense100", Kind::Room, 100, 0, 0.01},
        PlainCase{"dense201exact", Kind::Room, 201, 0, 0},
        PlainCase{"star101", Kind::Star, 101, 0, 0},
        PlainCase{"allEqual150", Kind::AllEqual, 150, 0, 0},
        PlainCase{"allRandom120", Kind::AllRandom, 120, 0, 0},
        // measured ahead: noisy rooms where the scans close in and prove corners unplaceable
        PlainCase{"noisy120", Kind::Room, 120, 16, 0.3},
        PlainCase{"noisy160", Kind::Room, 160, 40, 0.01},
        PlainCase{"noisy201", Kind::Room, 201, 10, 0.05},
        PlainCase{"smooth201", Kind::Room, 201, 3, 0.001},
        PlainCase{"star201", Kind::Star, 201, 3, 0},
        PlainCase{"star140", Kind::Star, 140, 35, 0},
        PlainCase{"random150", Kind::Room, 150, 30, 0.005},
        // from 12 placed partners on a scan closes in on the least error first
        PlainCase{"ahead40", Kind::Room, 40, 16, 0.3},
        PlainCase{"ahead48", Kind::Room, 48, 24, 0.01},
        PlainCase{"ahead60", Kind::Room, 60, 20, 0.08},
        PlainCase{"ahead70", Kind::Room, 70, 35, 0.002},
        PlainCase{"ahead80", Kind::Room, 80, 40, 0.01},
        PlainCase{"ahead90", Kind::Room, 90, 30, 0.05}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
