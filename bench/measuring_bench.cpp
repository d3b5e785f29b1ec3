// One mouse move of the ruler while a pair is half done redraws the whole measuring form.
#include "cutting/cutlayout.h"
#include "outline/measuring.h"

#include "benchmain.h"
#include "benchshapes.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

using bench::TwelveCornersWithCircle;
using bench::WavyOutline;

// Both benchmarks draw from this one state, so they differ in the drawing and not in the ruler's
// position.
outline::MeasureView HalfDonePair(double scale)
{
    outline::MeasureView view;
    view.scale = scale;
    view.ruler = true;
    view.gridOn = true;
    view.figureHeight = 460;
    // An odd number of picks: the first two make a finished pair, the third still waits for its
    // partner.
    view.picks = {{0, 0}, {0, 5}, {0, 8}};
    view.mouse = QPoint(400, 300);
    return view;
}

// The view never changes between passes, so each iteration repeats the same drawing.
void PlanRubberBand(benchmark::State &state, plan::ContourSet contours)
{
    QImage image(900, 700, QImage::Format_RGB32);
    const outline::MeasureView view = HalfDonePair(0.8);
    for (auto _ : state) {
        outline::DrawPlanMeasureView(image, contours, view, true);
        // constBits() hands over the pixels without detaching the image, so no copy can slip into
        // the time.
        benchmark::DoNotOptimize(image.constBits());
    }
}

void CutRubberBand(benchmark::State &state, plan::ContourSet contours)
{
    const cutting::CutInput input = bench::BuiltCutInput(contours);
    // Laid out once, ahead of the loop: a mouse move redraws the layout but does not compute it.
    const cutting::CutResult layout = cutting::ComputeCutLayout(input).value();
    QImage image(900, 700, QImage::Format_RGB32);
    const outline::MeasureView view = HalfDonePair(0.8);
    for (auto _ : state) {
        outline::DrawCutMeasureView(image, layout.film, layout.seamCount, 0.93, view);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// The captured expression runs on each call of the function, before its timed loop.
BENCHMARK_CAPTURE(PlanRubberBand, twelveCornersCircle, TwelveCornersWithCircle())
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlanRubberBand, outline200, WavyOutline(200))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CutRubberBand, twelveCornersCircle, TwelveCornersWithCircle())
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CutRubberBand, outline200, WavyOutline(200))->Unit(benchmark::kMillisecond);

} // namespace

// QGuiApplication is enough, as the pictures are QImages and no widget is made here.
int main(int argc, char **argv)
{
    return bench::RunWithApplication<QGuiApplication>(argc, argv);
}
