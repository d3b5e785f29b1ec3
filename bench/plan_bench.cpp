#include "plan/assembly.h"
#include "plan/corners.h"
#include "plan/sidepolygoncache.h"
#include "plan/triangulation.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>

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

// A side polygon of n points on a circle, measured on its sides and from each point to the one
// after next, placed by offsets in the room.
std::string SidePolygon(int n)
{
    std::string statement = "Form11(7,2," + std::to_string(n) + ",0,150,150,150";
    const auto point = [n](int k) {
        const double a = -2 * std::numbers::pi * k / n;
        return plan::PlanPoint{100 * std::cos(a), 100 * std::sin(a)};
    };
    for (int k = 0; k < n; ++k)
        for (int step : {1, 2})
            statement += "," + std::to_string(k) + "," + std::to_string((k + step) % n) + ","
                       + std::to_string(plan::Distance(point(k), point((k + step) % n)));
    return statement + ",555,555,1);";
}

// A 600 x 500 room with a 30-point side polygon and ten other additions of every family.
plan::AssemblyInput Room()
{
    static const std::vector<QString> texts(300, QStringLiteral("text"));
    plan::AssemblyInput input;
    input.corners = {{0, 0}, {0, 500}, {600, 500}, {600, 0}};
    input.script = "Last=4;0_1=500.0000;1_2=600.0000;2_3=500.0000;3_0=600.0000;0_2=781.0250;"
                   "Form1(5,0,0,3,40,40);"                    // cut corner
                   "Form2(17,0,0,2,50,50,12);"                // rounded corner
                   "Form3(4,1,0,1,60,200,100,20);"            // segment inward
                   "Form4(0,1,0,0,300,0,0,150,130,120);"      // triangle inward
                   "Form5(1,0,0,0,100,0,0,150,40);"           // rectangle outward
                 + SidePolygon(30)
                 + "Form6(6,2,0,0,400,450,0,30,2,36);"        // circle
                   "Form7(8,2,0,0,100,450,30,40,25,36,2);"    // ellipse
                   "Form8(15,2,4,0,4,520,200,560,200,560,300,520,300);" // polygon
                   "Form9(19,0,0,0,5);"                       // level transition
                   "Form10(12,3,0,1,5,-5);";                  // shifted point
    input.steps = 4 + 8 + 16;
    input.noSelfCrossing = true;
    input.msgText = texts;
    return input;
}

void Assemble(benchmark::State &state, bool keepCache)
{
    const plan::AssemblyInput input = Room();
    plan::SidePolygonCache cache;
    for (auto _ : state) {
        if (!keepCache)
            cache.Clear();
        const plan::AssemblyResult result = plan::AssembleContours(input, cache);
        benchmark::DoNotOptimize(result.contours.data());
        if (result.contours.size() != 5 || result.contours[1].size() != 30)
            state.SkipWithError("side polygon not built");
    }
}

// A rebuild for a zoom or a grid click: the side polygon is already solved.
void BM_AssembleContoursRebuild(benchmark::State &state)
{
    Assemble(state, true);
}

// The first build of the order: the side polygon is searched.
void BM_AssembleContoursFirstBuild(benchmark::State &state)
{
    Assemble(state, false);
}

BENCHMARK(BM_AssembleContoursRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssembleContoursFirstBuild)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
