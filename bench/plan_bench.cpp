#include "plan/assembly.h"
#include "plan/corners.h"
#include "plan/minimiser.h"
#include "plan/opencorners.h"
#include "plan/plandrawing.h"
#include "plan/sidepolygoncache.h"
#include "plan/sidesearch.h"
#include "plan/triangulation.h"

#include "benchshapes.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <Eigen/Dense>
#include <unsupported/Eigen/NonLinearOptimization>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <random>
#include <string>

namespace {

// The processor time of the calling thread: the time between two asks for Cancel that the work
// itself takes, whatever else the machine runs.
double ThreadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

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

// An order opened from its stored corners, lengths 1 or 2 % off: the outlines its build told of
// beside them are worked out again. Two orders opened in turn, as the list is walked: neither is kept for the
// next opening.
void BM_OpenStoredOrder(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    plan::CornerBuildInput orders[2];
    for (int k = 0; k < 2; ++k) {
        plan::CornerBuildInput &input = orders[k];
        input.cornerCount = n;
        input.distMatrix = Room(n, 0.01 * (k + 1)); // the same room taped with other noise
        input.steps = 4;
        input.figureChanged = true;
        input.noSelfCrossing = true;
        input.autoBuild = true;
        const plan::CornerBuildResult built = plan::BuildCorners(input);
        if (built.figureReady != true || !built.dKoord) {
            state.SkipWithError("outline not built");
            return;
        }
        input.dKoord = *built.dKoord;
        input.figureChanged = false;
        input.autoBuild = false;
    }
    std::size_t opened = 0;
    for (auto _ : state) {
        plan::CornerBuildResult result = plan::BuildCorners(orders[opened++ % 2]);
        benchmark::DoNotOptimize(result.corners.data());
    }
}

BENCHMARK(BM_OpenStoredOrder)->Arg(12)->Arg(40)->Unit(benchmark::kMillisecond);

// ---- the open corners of a large built room: each corner's bend looked for on its own ----

// A wall of niches 100 wide and 50 deep, 100 apart (four corners each and four more), measured on
// its sides and each corner to the one after next; braced, from the fourth niche on also to the
// third after. Of the chain alone every niche turns across the wall, more than the list holds;
// braced, the first niches and the wall between them turn, and each corner's bend is looked for.
// The placing order is kept between builds, as an edit's builds keep it.
void OpenCornersOfNicheWall(benchmark::State &state, bool braced)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<plan::PlanPoint> room{{0, 0}, {0, 300}};
    double x = 100;
    for (int k = 0; k < (n - 4) / 4; ++k, x += 200)
        room.insert(room.end(), {{x, 300}, {x, 350}, {x + 100, 350}, {x + 100, 300}});
    room.insert(room.end(), {{x, 300}, {x, 0}});
    plan::DistanceMatrix d(n + 1, std::vector<double>(n + 1, 0.0));
    const auto measure = [&](int i, int j) {
        d[i][j] = d[j][i] = plan::Distance(room[i], room[j]);
    };
    for (int i = 0; i < n; ++i) {
        measure(i, (i + 1) % n);
        if (i + 2 < n)
            measure(i, i + 2);
        if (braced && i >= 12 && i + 3 < n)
            measure(i, i + 3);
    }
    std::vector<QString> problems;
    const plan::SolverDistances m = plan::SolverDistancesOf(d, n, problems);
    std::size_t items = 0;
    for (auto _ : state) {
        const std::vector<plan::OpenCorner> open = plan::OpenCornersOf(m, room);
        items = open.size();
        benchmark::DoNotOptimize(open.data());
    }
    state.SetLabel(std::to_string(items) + " open");
}

void BM_OpenCornersNicheChain(benchmark::State &state)
{
    OpenCornersOfNicheWall(state, false);
}

void BM_OpenCornersNicheBraced(benchmark::State &state)
{
    OpenCornersOfNicheWall(state, true);
}

// The wavy room of the window's edits, measured on its sides and to the `reach` corners after
// the next: nearly straight runs of three, where a corner's other side misses its lengths by
// little, so that many tails are placed whole before one misses.
void BM_OpenCornersWavy(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    const int reach = static_cast<int>(state.range(1));
    const std::vector<plan::PlanPoint> room = bench::WavyRoom(n);
    plan::DistanceMatrix d(n + 1, std::vector<double>(n + 1, 0.0));
    for (int i = 0; i < n; ++i)
        for (int step = 1; step <= 1 + reach; ++step)
            d[i][(i + step) % n] = d[(i + step) % n][i] =
                plan::Distance(room[i], room[(i + step) % n]);
    std::vector<QString> problems;
    const plan::SolverDistances m = plan::SolverDistancesOf(d, n, problems);
    std::size_t items = 0;
    for (auto _ : state) {
        const std::vector<plan::OpenCorner> open = plan::OpenCornersOf(m, room);
        items = open.size();
        benchmark::DoNotOptimize(open.data());
    }
    state.SetLabel(std::to_string(items) + " open");
}

BENCHMARK(BM_OpenCornersNicheChain)->Arg(60)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCornersNicheBraced)->Arg(60)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCornersWavy)->Args({200, 1})->Args({200, 2})->Unit(benchmark::kMillisecond);

// ---- inputs on which the placement cannot succeed, or only after every start ----

plan::DistanceMatrix Empty(int n)
{
    return plan::DistanceMatrix(n + 1, std::vector<double>(n + 1, 0.0));
}

// Every pair measured with the same length: no four corners can keep it.
plan::DistanceMatrix AllPairs(int n, double length)
{
    plan::DistanceMatrix d = Empty(n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (i != j)
                d[i][j] = length;
    return d;
}

// Every pair measured, each with a random length of 1 to 6 m.
plan::DistanceMatrix AllPairsRandom(int n)
{
    std::mt19937 random(static_cast<unsigned>(n));
    std::uniform_real_distribution<double> length(100, 600);
    plan::DistanceMatrix d = Empty(n);
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            d[i][j] = d[j][i] = std::round(length(random) * 10) / 10;
    return d;
}

// A star whose every side crosses others, measured exactly to the corners up to `reach` after.
plan::DistanceMatrix Star(int n, int reach)
{
    std::vector<plan::PlanPoint> corners;
    for (int k = 0; k < n; ++k) {
        const double a = -2 * std::numbers::pi * k * (n / 2) / n;
        corners.push_back({500 * std::cos(a), 500 * std::sin(a)});
    }
    plan::DistanceMatrix d = Empty(n);
    for (int i = 0; i < n; ++i)
        for (int step = 1; step <= reach; ++step) {
            const int j = (i + step) % n;
            d[i][j] = d[j][i] = plan::Distance(corners[i], corners[j]);
        }
    return d;
}

// A room whose every pair is measured, each length up to 1 % off.
plan::DistanceMatrix AllPairsMeasured(int n)
{
    std::mt19937 random(static_cast<unsigned>(n));
    std::uniform_real_distribution<double> radius(300, 700);
    std::uniform_real_distribution<double> off(-0.01, 0.01);
    std::vector<plan::PlanPoint> corners;
    for (int k = 0; k < n; ++k) {
        const double a = -2 * std::numbers::pi * k / n;
        const double r = radius(random);
        corners.push_back({r * std::cos(a), r * std::sin(a)});
    }
    plan::DistanceMatrix d = Empty(n);
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            d[i][j] = d[j][i] = plan::Distance(corners[i], corners[j]) * (1 + off(random));
    return d;
}

void Triangulate(benchmark::State &state, plan::DistanceMatrix (*input)(int))
{
    const int n = static_cast<int>(state.range(0));
    const plan::DistanceMatrix d = input(n);
    std::vector<QString> problems;
    const plan::SolverDistances m = plan::SolverDistancesOf(d, n, problems);
    const std::vector<int> diagonals = plan::DiagonalCounts(m);
    if (!plan::TriangulationPossible(m, diagonals))
        state.SkipWithError("not to be placed at all");
    bool accepted = false;
    double longestGap = 0; // between two asks for Cancel
    for (auto _ : state) {
        double last = ThreadMilliseconds();
        const auto cancel = [&] {
            const double now = ThreadMilliseconds();
            longestGap = std::max(longestGap, now - last);
            last = now;
            return false;
        };
        const plan::TriangulationResult result = plan::Triangulate(m, diagonals, true, {}, cancel);
        benchmark::DoNotOptimize(result.corners.data());
        accepted = result.acceptedStart.has_value();
    }
    state.SetLabel(accepted ? "placed" : "not placed");
    state.counters["cancelGapCpuMs"] = longestGap;
}

plan::DistanceMatrix Inconsistent(int n)
{
    return AllPairsRandom(n);
}
plan::DistanceMatrix AllTiny(int n)
{
    return AllPairs(n, 1e-9);
}
plan::DistanceMatrix AllEqual(int n)
{
    return AllPairs(n, 300);
}
plan::DistanceMatrix Crossing(int n)
{
    return Star(n, 3);
}
plan::DistanceMatrix CrossingAllPairs(int n)
{
    return Star(n, n / 2);
}

// The inputs that once took from 30 s to many minutes at 201 corners.
void BM_TriangulateInconsistent(benchmark::State &state)
{
    Triangulate(state, Inconsistent);
}
void BM_TriangulateAllTiny(benchmark::State &state)
{
    Triangulate(state, AllTiny);
}
void BM_TriangulateAllEqual(benchmark::State &state)
{
    Triangulate(state, AllEqual);
}
void BM_TriangulateSelfCrossing(benchmark::State &state)
{
    Triangulate(state, Crossing);
}
// The dearest, with every pair measured: each start places most corners before the error sum
// stops it. The attempts share the cores, so read the wall time.
void BM_TriangulateSelfCrossingAllPairs(benchmark::State &state)
{
    Triangulate(state, CrossingAllPairs);
}
// At 201 corners every start fails a few corners from the end: nothing is placed.
void BM_TriangulateAllPairsMeasured(benchmark::State &state)
{
    Triangulate(state, AllPairsMeasured);
}

// Another room of the same pairs after this one, every pair measured and every length other:
// the memory of the last build gives nothing, and looking it over must cost next to nothing.
void BM_TriangulateAllPairsAfterAnother(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<QString> problems;
    const plan::SolverDistances other = plan::SolverDistancesOf(AllPairsRandom(n), n, problems);
    const plan::SolverDistances m = plan::SolverDistancesOf(AllPairsMeasured(n), n, problems);
    const std::vector<int> diagonals = plan::DiagonalCounts(m);
    for (auto _ : state) {
        state.PauseTiming();
        plan::TriangulationMemory memory;
        plan::Triangulate(other, diagonals, true, {}, {}, {}, &memory);
        state.ResumeTiming();
        const plan::TriangulationResult result =
            plan::Triangulate(m, diagonals, true, {}, {}, {}, &memory);
        benchmark::DoNotOptimize(result.corners.data());
    }
}

// The gear of the edits benchmark: every side and each corner to the three after it measured,
// each length to four places as the window keeps it; with the second argument the first side
// is 0.5 cm longer. Every start of both passes is tried. With the third argument the search is
// hinted the start it keeps, as a rebuild after an edit that keeps it. Only the placement is
// timed.
void BM_TriangulateGearRoom(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<plan::PlanPoint> corners = bench::WavyRoom(n);
    plan::DistanceMatrix d = Empty(n);
    for (int i = 0; i < n; ++i)
        for (int step = 1; step <= 3; ++step) {
            const int j = (i + step) % n;
            double length = plan::Distance(corners[i], corners[j]);
            if (state.range(1) != 0 && i == 0 && step == 1)
                length += 0.5;
            char text[32];
            std::snprintf(text, sizeof text, "%.4f", length);
            d[i][j] = d[j][i] = std::strtod(text, nullptr);
        }
    std::vector<QString> problems;
    const plan::SolverDistances m = plan::SolverDistancesOf(d, n, problems);
    const std::vector<int> diagonals = plan::DiagonalCounts(m);
    std::vector<plan::TriangulationStart> hints;
    if (state.range(2) != 0)
        if (const plan::TriangulationResult kept = plan::Triangulate(m, diagonals, true);
            kept.acceptedStart)
            hints.push_back({*kept.acceptedStart, kept.acceptedBackward});
    bool accepted = false;
    timespec before{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &before);
    for (auto _ : state) {
        const plan::TriangulationResult result =
            plan::Triangulate(m, diagonals, true, {}, {}, hints);
        benchmark::DoNotOptimize(result.corners.data());
        accepted = result.acceptedStart.has_value();
    }
    timespec after{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &after);
    if (!accepted)
        state.SkipWithError("room not placed");
    // the attempts run on other threads: the processor time of them all
    const double spent = static_cast<double>(after.tv_sec - before.tv_sec) * 1e3
        + static_cast<double>(after.tv_nsec - before.tv_nsec) / 1e6;
    state.counters["allThreadsCpuMs"] = spent / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TriangulateGearRoom)
    ->ArgNames({"", "longer", "hinted"})
    ->Args({100, 0, 0})
    ->Args({100, 1, 0})
    ->Args({200, 0, 0})
    ->Args({200, 1, 0})
    ->Args({200, 0, 1})
    ->Args({200, 1, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_TriangulateInconsistent)
    ->UseRealTime()
    ->Arg(20)
    ->Arg(201)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriangulateAllTiny)
    ->UseRealTime()
    ->Arg(20)
    ->Arg(201)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriangulateAllEqual)
    ->UseRealTime()
    ->Arg(20)
    ->Arg(201)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriangulateSelfCrossing)
    ->UseRealTime()
    ->Arg(20)
    ->Arg(201)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriangulateSelfCrossingAllPairs)
    ->UseRealTime()
    ->Arg(20)
    ->Arg(81)
    ->Arg(201)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriangulateAllPairsAfterAnother)
    ->UseRealTime()
    ->Arg(201)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriangulateAllPairsMeasured)
    ->UseRealTime()
    ->Arg(20)
    ->Arg(41)
    ->Arg(81)
    ->Arg(201)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// ---- the sweep of 201-corner outlines: every kind of input, the crossing test on and off ----

enum class SweepKind { Room, Star, AllEqual, AllRandom, AllTiny };

struct SweepCase {
    const char *name;
    SweepKind kind;
    int reach;    // corners measured after each; 0: every pair
    double noise; // share each length is off by; off lengths rounded to a millimetre
};

// Corners round the origin, clockwise: a star whose every side crosses others, or a room with
// radii between 300 and 700; measured as the case says.
plan::DistanceMatrix SweepInput(const SweepCase &c, int n)
{
    std::mt19937 random(static_cast<unsigned>(n * 31 + c.reach));
    const int reach = c.reach > 0 ? c.reach : n / 2;
    if (c.kind == SweepKind::AllEqual)
        return AllPairs(n, 300);
    if (c.kind == SweepKind::AllTiny)
        return AllPairs(n, 1e-9);
    if (c.kind == SweepKind::AllRandom)
        return AllPairsRandom(n);
    const bool star = c.kind == SweepKind::Star;
    std::uniform_real_distribution<double> radius(300, 700);
    std::uniform_real_distribution<double> off(-c.noise, c.noise);
    std::vector<plan::PlanPoint> corners;
    for (int k = 0; k < n; ++k) {
        const double a = -2 * std::numbers::pi * k * (star ? n / 2 : 1) / n;
        const double r = star ? 500 : radius(random);
        corners.push_back({r * std::cos(a), r * std::sin(a)});
    }
    plan::DistanceMatrix d = Empty(n);
    for (int i = 0; i < n; ++i)
        for (int step = 1; step <= reach; ++step) {
            const int j = (i + step) % n;
            const double length = plan::Distance(corners[i], corners[j]) * (1 + off(random));
            d[i][j] = d[j][i] = c.noise > 0 ? std::round(length * 10) / 10 : length;
        }
    return d;
}

constexpr SweepCase SweepCases[] = {
    {"denseOnePercentOff", SweepKind::Room, 0, 0.01}, // every pair, each up to 1 % off
    {"denseExact", SweepKind::Room, 0, 0},
    {"denseNoisy", SweepKind::Room, 0, 0.05},
    {"noisyReach10", SweepKind::Room, 10, 0.05},
    {"noisyReach40", SweepKind::Room, 40, 0.01},
    {"roughReach16", SweepKind::Room, 16, 0.3},
    {"smoothReach3", SweepKind::Room, 3, 0.001},
    {"exactReach2", SweepKind::Room, 2, 0},
    {"randomReach30", SweepKind::Room, 30, 0.005},
    {"starReach3", SweepKind::Star, 3, 0},
    {"starReach50", SweepKind::Star, 50, 0},
    {"starEveryPair", SweepKind::Star, 0, 0},
    {"allEqual", SweepKind::AllEqual, 0, 0},
    {"allRandom", SweepKind::AllRandom, 0, 0},
    {"allTiny", SweepKind::AllTiny, 0, 0},
};

// One triangulation of the case; the wall time, as the attempts share the cores.
void Sweep(benchmark::State &state, const SweepCase &c, bool noSelfCrossing)
{
    const int n = static_cast<int>(state.range(0));
    const plan::DistanceMatrix d = SweepInput(c, n);
    std::vector<QString> problems;
    const plan::SolverDistances m = plan::SolverDistancesOf(d, n, problems);
    const std::vector<int> diagonals = plan::DiagonalCounts(m);
    if (!plan::TriangulationPossible(m, diagonals)) {
        state.SkipWithError("not to be placed at all");
        return;
    }
    bool accepted = false;
    for (auto _ : state) {
        const plan::TriangulationResult result =
            plan::Triangulate(m, diagonals, noSelfCrossing, {}, [] { return false; });
        // and the other sides of open corners, as the build tries them after it
        const plan::SideChoice sides = plan::ChooseSides(
            m,
            result.acceptedStart ? std::span<const plan::PlanPoint>(result.corners)
                                 : std::span<const plan::PlanPoint>(),
            noSelfCrossing);
        benchmark::DoNotOptimize(sides.corners.data());
        accepted = result.acceptedStart.has_value() || !sides.corners.empty();
    }
    state.SetLabel(accepted ? "placed" : "not placed");
}

const bool SweepRegistered = [] {
    for (const SweepCase &c : SweepCases)
        for (const bool noSelfCrossing : {true, false})
            benchmark::RegisterBenchmark(
                (std::string("BM_Sweep201/") + c.name +
                 (noSelfCrossing ? "/crossingRefused" : "/crossingAllowed"))
                    .c_str(),
                [&c, noSelfCrossing](benchmark::State &state) {
                    Sweep(state, c, noSelfCrossing);
                })
                ->Arg(201)
                ->Iterations(1)
                ->Repetitions(3)
                ->ReportAggregatesOnly(true)
                ->MeasureProcessCPUTime() // every thread's, as a quiet machine would spend it
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
    return true;
}();

// ---- the error minimiser, beside a least-squares fit of the same measurements ----

struct MinimiserInput {
    std::vector<plan::PlanPoint> corners; // as built: where the measurements were taken, moved
    plan::DistanceMatrix d;
};

// A room of n corners measured on its sides and to the `reach` corners after the next, each
// length up to 1 % off; the corners start up to 2 cm off their places.
MinimiserInput MinimiserRoom(int n, int reach)
{
    std::mt19937 random(static_cast<unsigned>(n * 10 + reach));
    std::uniform_real_distribution<double> radius(300, 700);
    std::uniform_real_distribution<double> off(-0.01, 0.01);
    std::uniform_real_distribution<double> shift(-2, 2);
    MinimiserInput input{{}, Empty(n)};
    for (int k = 0; k < n; ++k) {
        const double a = -2 * std::numbers::pi * k / n;
        const double r = radius(random);
        input.corners.push_back({r * std::cos(a), r * std::sin(a)});
    }
    for (int i = 0; i < n; ++i)
        for (int step = 1; step <= 1 + reach; ++step) {
            const int j = (i + step) % n;
            input.d[i][j] = input.d[j][i] =
                plan::Distance(input.corners[i], input.corners[j]) * (1 + off(random));
        }
    for (plan::PlanPoint &corner : input.corners)
        corner = {corner.x + shift(random), corner.y + shift(random)};
    return input;
}

double WorstPercent(const std::vector<plan::PlanPoint> &corners, const plan::SolverDistances &m)
{
    double worst = 0;
    for (const plan::MeasuredPair &pair : m.pairs)
        worst = std::max(worst, std::abs(plan::Distance(corners[pair.i], corners[pair.j])
                                         - pair.length) * 100 / pair.length);
    return worst;
}

// The relative errors of the measured pairs as the residuals of a least-squares fit.
struct RelativeErrors {
    using Scalar = double;
    using InputType = Eigen::VectorXd;
    using ValueType = Eigen::VectorXd;
    using JacobianType = Eigen::MatrixXd;
    enum { InputsAtCompileTime = Eigen::Dynamic, ValuesAtCompileTime = Eigen::Dynamic };

    const plan::SolverDistances &m;
    int inputs() const { return 2 * m.cornerCount; }
    int values() const { return static_cast<int>(m.pairs.size()); }
    int operator()(const Eigen::VectorXd &x, Eigen::VectorXd &residual) const
    {
        for (int k = 0; k < values(); ++k) {
            const plan::MeasuredPair &pair = m.pairs[static_cast<std::size_t>(k)];
            const double dx = x[2 * pair.j] - x[2 * pair.i];
            const double dy = x[2 * pair.j + 1] - x[2 * pair.i + 1];
            residual[k] = (std::sqrt(dx * dx + dy * dy) - pair.length) / pair.length;
        }
        return 0;
    }
    int df(const Eigen::VectorXd &x, Eigen::MatrixXd &jacobian) const
    {
        jacobian.setZero();
        for (int k = 0; k < values(); ++k) {
            const plan::MeasuredPair &pair = m.pairs[static_cast<std::size_t>(k)];
            const double dx = x[2 * pair.j] - x[2 * pair.i];
            const double dy = x[2 * pair.j + 1] - x[2 * pair.i + 1];
            const double scale = std::sqrt(dx * dx + dy * dy) * pair.length;
            jacobian(k, 2 * pair.j) = dx / scale;
            jacobian(k, 2 * pair.j + 1) = dy / scale;
            jacobian(k, 2 * pair.i) = -dx / scale;
            jacobian(k, 2 * pair.i + 1) = -dy / scale;
        }
        return 0;
    }
};

std::vector<plan::PlanPoint> LeastSquaresFit(const std::vector<plan::PlanPoint> &start,
                                             const plan::SolverDistances &m)
{
    Eigen::VectorXd x(2 * m.cornerCount);
    for (int k = 0; k < m.cornerCount; ++k) {
        x[2 * k] = start[static_cast<std::size_t>(k)].x;
        x[2 * k + 1] = start[static_cast<std::size_t>(k)].y;
    }
    RelativeErrors errors{m};
    Eigen::LevenbergMarquardt<RelativeErrors> solver(errors);
    solver.minimize(x);
    std::vector<plan::PlanPoint> fitted;
    for (int k = 0; k < m.cornerCount; ++k)
        fitted.push_back({x[2 * k], x[2 * k + 1]});
    return fitted;
}

// The grid search of the minimiser, timed; the worst relative error it leaves and the one of a
// general least-squares fit from the same start, side by side in the counters.
void BM_MinimiseError(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    const MinimiserInput input = MinimiserRoom(n, static_cast<int>(state.range(1)));
    std::vector<QString> problems;
    const plan::SolverDistances m = plan::SolverDistancesOf(input.d, n, problems);
    std::vector<plan::PlanPoint> corners;
    for (auto _ : state) {
        corners = input.corners;
        plan::MinimiseError(corners, m, m.distance);
        benchmark::DoNotOptimize(corners.data());
    }
    state.counters["pairs"] = static_cast<double>(m.pairs.size());
    state.counters["startWorstPct"] = WorstPercent(input.corners, m);
    state.counters["gridWorstPct"] = WorstPercent(corners, m);
    state.counters["lmWorstPct"] = WorstPercent(LeastSquaresFit(input.corners, m), m);
}

// The fit alone, for its time.
void BM_LeastSquaresFit(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    const MinimiserInput input = MinimiserRoom(n, static_cast<int>(state.range(1)));
    std::vector<QString> problems;
    const plan::SolverDistances m = plan::SolverDistancesOf(input.d, n, problems);
    for (auto _ : state)
        benchmark::DoNotOptimize(LeastSquaresFit(input.corners, m).data());
}

// 40 corners with 80 measured pairs; 100 corners with their sides and 200 diagonals
BENCHMARK(BM_MinimiseError)->Args({40, 1})->Args({100, 2})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeastSquaresFit)->Args({40, 1})->Args({100, 2})->Unit(benchmark::kMillisecond);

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

// A side polygon of n points round an oval, each measured to the given number after it (0: every
// pair), the lengths rounded to a millimetre: no start meets them exactly, so every start, forward
// and backward, is tried. Reports the longest time between two asks for Cancel.
void BM_SidePolygonSearch(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    const int reach = state.range(1) > 0 ? static_cast<int>(state.range(1)) : n / 2;
    const std::size_t size = static_cast<std::size_t>(n);
    plan::DistanceMatrix d(size, std::vector<double>(size, 0.0));
    const auto point = [n](int k) {
        const double a = -2 * std::numbers::pi * k / n;
        return plan::PlanPoint{300 * std::cos(a), 200 * std::sin(a)};
    };
    for (int i = 0; i < n; ++i)
        for (int step = 1; step <= reach; ++step) {
            const int j = (i + step) % n;
            d[i][j] = d[j][i] = std::round(plan::Distance(point(i), point(j)) * 10) / 10;
        }
    double longestGap = 0;
    for (auto _ : state) {
        double last = ThreadMilliseconds();
        plan::CornerProgress progress;
        progress.cancelled = [&] {
            const double now = ThreadMilliseconds();
            longestGap = std::max(longestGap, now - last);
            last = now;
            return false;
        };
        const plan::DistanceBuildResult result = plan::BuildFromDistances(d, true, progress);
        state.SetLabel(result.busy ? "built" : "not built");
    }
    state.counters["cancelGapCpuMs"] = longestGap;
}

BENCHMARK(BM_SidePolygonSearch)
    ->Args({200, 10})
    ->Args({60, 0})
    ->Args({40, 0})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The places of the names and lengths of a wavy room of n corners with 20 round cut-outs of 19
// points, measured on every side and from each corner to the three after it, on a plan of
// 1000 x 700 pixels: what a rebuild of the plan page places before it draws.
void BM_PlacePlanLabels(benchmark::State &state)
{
    if (!QGuiApplication::instance()) { // the labels are measured in the drawings' fonts
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "plan_bench";
        static char *argv[] = {name, nullptr};
        static QGuiApplication application(argc, argv);
    }
    const int n = static_cast<int>(state.range(0));
    plan::PlanDrawingInput input;
    input.corners = bench::WavyRoom(n);
    input.contours = {input.corners};
    for (int c = 0; c < 20; ++c) {
        const plan::PlanPoint at = input.corners[static_cast<std::size_t>(c * n / 20)];
        const double toX = 500 - at.x, toY = 350 - at.y, length = std::hypot(toX, toY);
        const plan::PlanPoint centre{at.x + 120 * toX / length, at.y + 120 * toY / length};
        std::vector<plan::PlanPoint> ring;
        for (int k = 0; k < 19; ++k) {
            const double a = -2 * std::numbers::pi * k / 19;
            ring.push_back({centre.x + 20 * std::cos(a), centre.y + 20 * std::sin(a)});
        }
        input.contours.push_back(ring);
    }
    const std::size_t size = static_cast<std::size_t>(n + 1);
    input.distMatrix = plan::DistanceMatrix(size, std::vector<double>(size, 0.0));
    for (int i = 0; i < n; ++i)
        for (int step = 1; step <= 3; ++step) {
            const int j = (i + step) % n;
            input.distMatrix[i][j] = input.distMatrix[j][i] =
                plan::Distance(input.corners[i], input.corners[j]);
        }
    input.drawScale = plan::PlanDrawScale(960, 660, 1000, 700);
    QImage picture(1000, 700, QImage::Format_RGB32);
    int waiting = 0;
    for (auto _ : state)
        waiting = plan::PlacePlanLabels(picture, input).record.waiting;
    state.counters["waiting"] = waiting;
}

BENCHMARK(BM_PlacePlanLabels)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
