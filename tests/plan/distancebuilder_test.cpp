#include "plan/distancebuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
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
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_NEAR(actual[k].x, expected[k].x, 0.001) << "point " << k;
        EXPECT_NEAR(actual[k].y, expected[k].y, 0.001) << "point " << k;
    }
}

const double Diagonal = 100 * std::numbers::sqrt2;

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
    EXPECT_NEAR(result.error, (146 - Diagonal) * 100 / 146, 0.001);
    ExpectPoints(result.trial, {{0, 0}, {0, 100}, {100, 100}, {100, 0}});
}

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
    const char *name;
    std::vector<PlanPoint> points;
    std::vector<PlanPoint> expected;
};

class NormalPositionTest : public testing::TestWithParam<NormalCase> {};

TEST_P(NormalPositionTest, PointZeroAtTheOriginPointOneAboveItClockwise)
{
    std::vector<PlanPoint> points = GetParam().points;
    plan::NormalPosition(points);
    ExpectPoints(points, GetParam().expected);
}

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

TEST(BuildFromDistances, ProgressWindowAboveTwentyPoints)
{
    for (const int n : {20, 21}) {
        std::vector<Measured> measured;
        for (int k = 0; k < n; ++k) {
            const double a = -2 * std::numbers::pi * k / n;
            const double b = -2 * std::numbers::pi * (k + 1) / n;
            const double c = -2 * std::numbers::pi * (k + 2) / n;
            measured.push_back({k, (k + 1) % n, 200 * std::hypot(std::cos(a) - std::cos(b),
                                                                 std::sin(a) - std::sin(b))});
            measured.push_back({k, (k + 2) % n, 200 * std::hypot(std::cos(a) - std::cos(c),
                                                                 std::sin(a) - std::sin(c))});
        }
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
