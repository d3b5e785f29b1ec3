/*
 * Holds plan::MinimiseError to a slow reference that shifts one corner at a time on a small grid
 * to lower the worst relative error of the measured distances. Each case draws a random outline,
 * measures its sides and some diagonals with noise, may shift the corners, then runs both
 * minimisers from the same start and expects equal corners. The reference takes errors from d and
 * step sizes from work, so the two matrices may differ. A last test covers the cancel callback.
 */
#include "plan/minimiser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

using plan::DistanceMatrix;
using plan::PlanPoint;

namespace {

// The minimiser written as plain loops: every cycle runs its passes to the end of their count
// unless the score rises, and every grid cell is scored over all measured pairs.
void ReferenceMinimise(std::vector<PlanPoint> &corner, const DistanceMatrix &d,
                       const DistanceMatrix &work, int n)
{
    const auto length = [&](const std::vector<PlanPoint> &c, int i, int j) {
        return plan::Distance(c[i], c[j]);
    };
    // The worst pair alone counts, as its percent error squared: 408 measured as 400 is 2 % off
    // and scores 4. Pairs with a distance of 0 were not measured and are skipped, which also
    // avoids dividing by zero.
    const auto score = [&](const std::vector<PlanPoint> &c) {
        double largest = 0;
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j)
                if (d[i][j] > 0) {
                    const double e = (length(c, i, j) - d[i][j]) * 100 / d[i][j];
                    largest = std::max(largest, e * e);
                }
        return largest;
    };
    double s = 0;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (d[i][j] > 0)
                s += std::abs(length(corner, i, j) - d[i][j]) / d[i][j];
    // Corners that already fit are left untouched: a summed relative error of 0.0019 truncates to
    // 1 and returns, 0.002 gives 2 and goes on.
    if (std::trunc(1000 * s) <= 1)
        return;
    double r = 0;
    for (int cycle = 0; cycle < 100; ++cycle) {
        // Starts high so that the first pass normally counts as an improvement; only a worst error
        // above about 316 % scores more than this.
        double q = 100000;
        for (int pass = 0; pass < 100; ++pass) {
            std::vector<PlanPoint> poly = corner;
            // Stays 1 if no pair has an error above 0.
            int k = 1;
            double worst = 0;
            for (int i = 0; i < n; ++i)
                for (int j = i + 1; j < n; ++j)
                    if (d[i][j] > 0) {
                        const double e = std::abs((length(poly, i, j) - d[i][j]) / d[i][j]) * 100;
                        // Strictly greater, so the first of equally bad pairs wins. The corner
                        // moved is the pair's lower index i, and a different choice here would
                        // lead to other final corners.
                        if (e > worst) {
                            worst = e;
                            k = i;
                        }
                    }
            // The step follows the length of the side after the corner: 400 gives 0.2, so one pass
            // moves it by at most 0.4 along each axis. It is read from work because an unmeasured
            // side is 0 in d and would give a step of 0, pinning the corner.
            const double h = (k < n - 1 ? work[k][k + 1] : work[0][n - 1]) * 0.0005;
            double grid[5][5];
            for (int a = 0; a < 5; ++a)
                for (int b = 0; b < 5; ++b) {
                    // Offsets are taken from corner[k], which stays put until the whole grid is
                    // scored; poly is only the trial copy.
                    poly[k] = {corner[k].x + (a - 2) * h, corner[k].y + (b - 2) * h};
                    grid[a][b] = score(poly);
                }
            int bestA = 2;
            int bestB = 2;
            // Starting from the centre cell with a strict comparison keeps the corner in place on
            // a tie, and a pass can't end with a higher score than it began with. Among equal
            // better cells the first in a, then b, wins.
            double best = grid[2][2];
            for (int a = 0; a < 5; ++a)
                for (int b = 0; b < 5; ++b)
                    if (grid[a][b] < best) {
                        best = grid[a][b];
                        bestA = a;
                        bestB = b;
                    }
            if (bestA != 2 || bestB != 2) {
                corner[k].x += (bestA - 2) * h;
                corner[k].y += (bestB - 2) * h;
            }
            // An equal score doesn't stop the cycle, so passes that move nothing still run to the
            // count of 100. The move above has been made by the time this is checked and isn't
            // taken back.
            if (best > q)
                break;
            q = best;
        }
        const double cycleScore = score(corner);
        // r starts at 0, which almost any score exceeds, so the first two cycles can't end the
        // run; from the third on, a score above the previous cycle's does.
        if (cycleScore > r && cycle > 1)
            return;
        r = cycleScore;
    }
}

struct MinimiserCase {
    const char *name;
    int n;
    double noise;   // share each measured length is off by at most
    int diagonals;  // measured to this many corners after the next
    double shift;   // cm each corner starts off its place by at most
    unsigned seed = 0;
    // the work distances are those a triangulation leaves: the first side was not measured, and
    // every side is as built
    bool derivedWork = false;
};

class MinimiserTest : public testing::TestWithParam<MinimiserCase> {};

TEST_P(MinimiserTest, MovesTheCornersAsThePlainLoopsDo)
{
    const MinimiserCase &c = GetParam();
    // A fixed seed for each case makes the run repeatable. Radii, noise and shifts come from this
    // one engine in that order, so adding or moving a draw changes the figures after it.
    std::mt19937 random(static_cast<unsigned>(c.n * 100 + c.diagonals) + c.seed * 7919);
    std::uniform_real_distribution<double> radius(300, 600);
    std::uniform_real_distribution<double> off(-c.noise, c.noise);
    std::uniform_real_distribution<double> shift(-c.shift, c.shift);
    std::vector<PlanPoint> corners;
    for (int k = 0; k < c.n; ++k) {
        // The negative angle runs the corners clockwise with y up.
        const double a = -2 * std::numbers::pi * k / c.n;
        const double r = radius(random);
        corners.push_back({r * std::cos(a), r * std::sin(a)});
    }
    DistanceMatrix d(c.n + 1, std::vector<double>(c.n + 1, 0.0));
    // With four corners, step 2 reaches each diagonal from both ends: 0-2 is written at i = 0 and
    // again at i = 2, and the later noise stays.
    for (int i = 0; i < c.n; ++i)
        for (int step = 1; step <= 1 + c.diagonals; ++step) {
            const int j = (i + step) % c.n;
            d[i][j] = d[j][i] = plan::Distance(corners[i], corners[j]) * (1 + off(random));
        }
    // Shifted only after d is filled, so the distances still describe the outline before the
    // shift.
    for (PlanPoint &corner : corners)
        corner = {corner.x + shift(random), corner.y + shift(random)};
    DistanceMatrix work = d;
    // The copy in work is made first, so clearing side 0-1 in d leaves that pair unscored while
    // work still gives corner 0 a step, here from the shifted corners.
    if (c.derivedWork) {
        d[0][1] = d[1][0] = 0;
        for (int i = 0; i < c.n; ++i) {
            const int j = (i + 1) % c.n;
            work[i][j] = work[j][i] = plan::Distance(corners[i], corners[j]);
        }
    }
    std::vector<QString> problems;
    const plan::SolverDistances m = plan::SolverDistancesOf(d, c.n, problems);
    const plan::SolverDistances w = plan::SolverDistancesOf(work, c.n, problems);
    std::vector<PlanPoint> fast = corners;
    EXPECT_TRUE(plan::MinimiseError(fast, m, w.distance));
    std::vector<PlanPoint> plain = corners;
    ReferenceMinimise(plain, d, work, c.n);
    // Compared without a tolerance: the fast version has to pick the same corner and grid cell at
    // each pass, as one different choice carries into later passes.
    EXPECT_EQ(fast, plain);
    // Keeps the comparison from passing merely because both returned early.
    EXPECT_NE(fast, corners) << "nothing to minimise";
}

INSTANTIATE_TEST_SUITE_P(
    Plan, MinimiserTest,
    testing::Values(MinimiserCase{"quadrilateral", 4, 0.02, 1, 0},
                    MinimiserCase{"hexagonHalfPercent", 6, 0.005, 1, 0},
                    MinimiserCase{"octagonTwoPercent", 8, 0.02, 2, 0},
                    MinimiserCase{"twelveCornersFivePercent", 12, 0.05, 2, 0},
                    MinimiserCase{"twentyCornersOnePercent", 20, 0.01, 3, 0},
                    // long passes: every corner starts centimetres off
                    MinimiserCase{"twelveCornersShifted", 12, 0.05, 0, 10, 4},
                    MinimiserCase{"twentyCornersShifted", 20, 0.05, 0, 10, 0},
                    MinimiserCase{"fortyCornersShifted", 40, 0.05, 1, 10, 1},
                    MinimiserCase{"twelveCornersDerivedWork", 12, 0.05, 1, 5, 2, true},
                    MinimiserCase{"twentyCornersDerivedWork", 20, 0.02, 2, 3, 3, true}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(Minimiser, CancelEndsItAtOnce)
{
    const int n = 4;
    DistanceMatrix d(n + 1, std::vector<double>(n + 1, 0.0));
    const auto set = [&](int i, int j, double v) { d[i][j] = d[j][i] = v; };
    set(0, 1, 408); // 2 % long
    set(1, 2, 400);
    set(2, 3, 400);
    set(0, 3, 400);
    set(0, 2, 400 * std::sqrt(2.0));
    std::vector<QString> problems;
    const plan::SolverDistances m = plan::SolverDistancesOf(d, n, problems);
    const std::vector<PlanPoint> square{{0, 0}, {0, 400}, {400, 400}, {400, 0}};
    std::vector<PlanPoint> corners = square;
    int asked = 0;
    // Answers true to the first question only, so a minimiser that asked again instead of stopping
    // would be told to go on. The corners must be as they were, so nothing may move before that
    // first question.
    EXPECT_FALSE(plan::MinimiseError(corners, m, m.distance, {}, [&] { return ++asked == 1; }));
    EXPECT_EQ(corners, square);
    // The same start with a callback that never cancels must finish and move corners, which shows
    // that the cancel held them still above.
    EXPECT_TRUE(plan::MinimiseError(corners, m, m.distance, {}, [] { return false; }));
    EXPECT_NE(corners, square);
}

} // namespace
