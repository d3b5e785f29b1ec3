#include "cutting/cutdrawing.h"
#include "cutting/cutlayout.h"
#include "cutting/seamsearch.h"

#include "benchmain.h"
#include "benchshapes.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

using bench::TwelveCornersWithCircle;
using bench::WavyOutline;

cutting::CutInput Input(const plan::ContourSet &contours)
{
    cutting::CutInput input = bench::BuiltCutInput(contours);
    input.shrinkY = 0.05;
    input.seamShift = 1;
    input.seam.line = 3;
    input.seam.modeText = " Seam from the side";
    input.curves.autoCurves = true;
    return input;
}

// One layout as a seam page control computes it: every value, label and column.
void Layout(benchmark::State &state, plan::ContourSet contours)
{
    const cutting::CutInput input = Input(contours);
    cutting::CutResult result;
    for (auto _ : state) {
        if (!cutting::ComputeCutLayout(input, result))
            state.SkipWithError("no layout");
        benchmark::DoNotOptimize(result.filmArea);
    }
}

// One step of the seam optimisation: the film area of the next seam line.
void OptimisationStep(benchmark::State &state, plan::ContourSet contours)
{
    cutting::CutInput input = Input(contours);
    input.optimising = true;
    const long long lines = cutting::SeamPairCount(static_cast<int>(input.sideTable.size()));
    cutting::CutResult result;
    long long line = 0;
    for (auto _ : state) {
        input.seam.line = line;
        line = (line + 1) % lines;
        if (!cutting::ComputeCutLayout(input, result))
            state.SkipWithError("no layout");
        benchmark::DoNotOptimize(result.filmArea);
    }
}

// The whole seam search: one layout per seam line, 781 of them for 40 points, 19901 for 200.
void SeamSearch(benchmark::State &state, plan::ContourSet contours)
{
    const cutting::CutInput input = Input(contours);
    const long long lines = cutting::SeamPairCount(static_cast<int>(input.sideTable.size()));
    cutting::CutResult scratch;
    for (auto _ : state)
        benchmark::DoNotOptimize(cutting::LeastFilmSeamLine(input, lines, scratch));
}

// The picture of the layout on the seam page.
void Drawing(benchmark::State &state, plan::ContourSet contours)
{
    const cutting::CutResult result = cutting::ComputeCutLayout(Input(contours)).value();
    QImage image(900, 700, QImage::Format_RGB32);
    cutting::CutView view;
    view.gridOn = true;
    for (auto _ : state) {
        cutting::DrawCutLayout(image, result, view);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// A hall `width` cm long and 300 deep whose long walls have `wallPoints` points each, laid out
// on a roll of `roll` cm: width / roll seams, each crossing both walls.
plan::ContourSet Hall(double width, int wallPoints)
{
    std::vector<plan::PlanPoint> points;
    for (int k = 0; k < wallPoints; ++k) // the back wall, left to right
        points.push_back({width * k / (wallPoints - 1), 300 + 5 * std::sin(k)});
    for (int k = wallPoints - 1; k >= 0; --k) // the front wall, back
        points.push_back({width * k / (wallPoints - 1), -5 * std::cos(k)});
    return {points};
}

// The layout of a hall (room cm, points per wall, roll cm) as a seam page control computes it,
// the seams along the hall's depth. Reports the seams laid.
void WideLayout(benchmark::State &state)
{
    cutting::CutInput input = Input(Hall(static_cast<double>(state.range(0)),
                                         static_cast<int>(state.range(1))));
    input.rollWidth = static_cast<double>(state.range(2));
    input.shrinkX = 0;
    input.seamShift = 0;
    input.seam.line = 0; // the first piece of the back wall: the seams cross the hall
    input.seam.perpendicular = true;
    cutting::CutResult result;
    bool laid = true;
    for (auto _ : state) {
        laid = cutting::ComputeCutLayout(input, result);
        benchmark::DoNotOptimize(result.filmArea);
    }
    state.counters["seams"] = laid ? result.seamCount : -1; // -1: refused
}

BENCHMARK(WideLayout)
    ->Args({2000, 50, 320})
    ->Args({100000, 50, 320})
    ->Args({100000, 2000, 320})
    ->Args({99000, 50, 10})
    ->Args({1000000, 50, 320})
    ->Args({10000000, 50, 320})
    ->Args({100000000, 50, 320})
    ->Unit(benchmark::kMillisecond);

// A room laid out in manual cuts, the first of a texture narrower than any rounding.
void NarrowManualCut(benchmark::State &state)
{
    cutting::CutInput input = Input(TwelveCornersWithCircle());
    input.hasManualCuts = true;
    input.manualCuts = {{"Thread", 1e-20, 0, {}}, {"Film", 320, 0, {}}, {"Film", 320, 0, {}}};
    cutting::CutResult result;
    for (auto _ : state) {
        if (!cutting::ComputeCutLayout(input, result))
            state.SkipWithError("no layout");
        benchmark::DoNotOptimize(result.filmArea);
    }
}

BENCHMARK(NarrowManualCut);

BENCHMARK_CAPTURE(Layout, twelveCornersCircle, TwelveCornersWithCircle());
BENCHMARK_CAPTURE(Layout, outline200, WavyOutline(200));
BENCHMARK_CAPTURE(OptimisationStep, twelveCornersCircle, TwelveCornersWithCircle());
BENCHMARK_CAPTURE(OptimisationStep, outline200, WavyOutline(200));
BENCHMARK_CAPTURE(SeamSearch, outline40, WavyOutline(40))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SeamSearch, outline200, WavyOutline(200))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Drawing, twelveCornersCircle, TwelveCornersWithCircle())
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Drawing, outline200, WavyOutline(200))->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::RunWithApplication<QGuiApplication>(argc, argv);
}
