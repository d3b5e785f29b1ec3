#include "plan/corners.h"
#include "plan/triangulation.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace {

// A star-shaped room of n corners walked clockwise, measured on every side and from each corner
// to the two after next (the second brace tells the mirror positions at reflex corners apart);
// with noise every length is off by up to that share.
plan::DistanceMatrix Room(int n, double noise)
{
    std::mt19937 random(static_cast<unsigned>(n));
    std::uniform_real_distribution<double> radius(300, 700);
    std::uniform_real_distribution<double> off(-noise, noise);
    std::vector<plan::PlanPoint> corners;
    for (int k = 0; k < n; ++k) {
        const double a = -2 * std::numbers::pi * k / n;
        const double r = radius(random);
        corners.push_back({r * std::cos(a), r * std::sin(a)});
    }
    plan::DistanceMatrix d(n + 1, std::vector<double>(n + 1, 0.0));
    const auto measure = [&](int i, int j) {
        d[i][j] = d[j][i] = plan::Distance(corners[i], corners[j]) * (1 + off(random));
    };
    for (int i = 0; i < n; ++i) {
        measure(i, (i + 1) % n);
        if (n > 4 || i < 2)
            measure(i, (i + 2) % n);
        if (n > 6)
            measure(i, (i + 3) % n);
    }
    return d;
}

void Build(benchmark::State &state, double noise)
{
    const int n = static_cast<int>(state.range(0));
    plan::CornerBuildInput input;
    input.cornerCount = n;
    input.distMatrix = Room(n, noise);
    input.steps = 4;
    input.figureChanged = true;
    input.noSelfCrossing = true;
    for (auto _ : state) {
        input.autoBuild = true;
        plan::CornerBuildResult result = plan::BuildCorners(input);
        benchmark::DoNotOptimize(result.corners.data());
        if (result.figureReady != true)
            state.SkipWithError("outline not built");
    }
    state.SetLabel(noise > 0 ? "every start, both passes" : "first start exact");
}

// Exact lengths: the first start meets them and ends the search.
void BM_BuildCornersExact(benchmark::State &state)
{
    Build(state, 0);
}

// Lengths 1 % off: no start is exact, so every start of both passes is tried.
void BM_BuildCornersOnePercentOff(benchmark::State &state)
{
    Build(state, 0.01);
}

BENCHMARK(BM_BuildCornersExact)->Arg(4)->Arg(12)->Arg(40)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildCornersOnePercentOff)
    ->Arg(4)
    ->Arg(12)
    ->Arg(40)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
