#include "plan/triangulation.h"

#include "plan/selfcrossing.h"
#include "plan/usablecores.h"
#include "plan/workerpool.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <limits>
#include <memory>
#include <mutex>
#include <numbers>
#include <thread>
#include <tuple>

namespace plan {

namespace {

constexpr double NoError = 100000;       // start value of every "best error so far"
constexpr double PlaceableBelow = 10000; // a corner whose best candidate errs more stays open
constexpr double ExactTrial = 0.001;     // per cent: such an outline ends the search at once
constexpr double ExactCandidate = 0.01;  // per cent: such a candidate ends its corner's scan
constexpr double BackwardAbove = 0.01;   // per cent: the forward result the backward pass improves
constexpr std::size_t CancelRowsAbove = 20; // placed partners: a scan this wide asks per row
constexpr int OnOneThreadUpTo = 40; // corners: up to this the attempts run on the caller's thread
// A candidate, a row of them or a whole corner is passed over only when a lower bound of the error
// clears the bound by more than the rounding of a sum of a few hundred terms; the rounding of the
// candidates' own positions (relative to the coordinates) is taken off every distance first.
constexpr double SumSlack = 1e-6;      // per cent
constexpr double RoundingSlack = 1e-9; // of the magnitudes involved
// The error sum of the placed corners and the trial's final sum add the same terms in other
// orders; they part by far less than this share.
constexpr double OrderSlack = 1e-9;
constexpr std::size_t Landmarks = 16; // kept by a scan: see NearLandmarkOutOfReach
constexpr std::size_t Planes = 16;    // kept by a scan with a disc: see PlanesOutOfReach
// See Triangulator::CloseIn.
constexpr std::size_t CloseInFrom = 12; // placed partners
// Its threshold lies this much above the least error found: the slope of the steepest error over
// this many cm, and this many per cent (the best candidate seldom errs more).
constexpr double CloseInSpan = 0.2; // cm
constexpr double CloseInMargin = 1.5;
constexpr double CloseInLeastMargin = 0.5; // per cent above the least error, at the least
// The way down to the least error: steps of this many cm, halved down to the last.
constexpr double CloseInFirstStep = 8;
constexpr double CloseInLastStep = 1.0 / 16;
constexpr double CloseInRestartStep = 1; // from a candidate that errs less
constexpr int CloseInMoves = 16; // at most, per step length
// A ring of the proof has this many cells, or twice, four times ... up to the most.
constexpr int CloseInRingPoints = 12;
constexpr int CloseInMostRingPoints = 192;
constexpr std::size_t CentrePicks = 3; // candidates weighed whole before a narrowed scan
// After closing in fails it waits 1, 3, 7 placements; valleys of the error where it fails over
// and over are seldom long.
constexpr int CloseInMostWaits = 3;

// A disc outside which every candidate of a scan errs at least the threshold.
struct CloseInDisc {
    PlanPoint centre;
    double radius = 0;
    double rowReach = 0; // the radius and the rounding of a candidate's distance to its partner
    double threshold = 0;
    double least = 0; // the least error of a few candidates near the centre (see LeastNear)
};

// Planes under the linear estimate about the centre of a disc, one array a value, so that all
// are weighed at once: at the offset from the centre, each one's value and slope. A plane not
// met yet lies at minus infinity and clears nothing.
struct PlaneColumns {
    std::array<double, Planes> x, y, value, gx, gy;
    std::array<double, Planes> steepest; // the length of the slope
    bool clear = false; // nothing written since the last Clear: most scans have no disc

    void Clear()
    {
        if (clear)
            return;
        clear = true;
        for (std::array<double, Planes> *column : {&x, &y, &gx, &gy, &steepest})
            column->fill(0.0);
        value.fill(-std::numeric_limits<double>::infinity());
    }
};


// How far an attempt runs.
enum class Run {
    UntilHopeless, // until it can no longer be accepted
    ToItsEnd,      // to its end, accepted only when it never became hopeless
    Again,         // to its end again, for what it names and its work distances; accepts nothing
};

std::size_t Index(int i)
{
    return static_cast<std::size_t>(i);
}

// What every attempt reads and none writes.
struct Problem {
    // cancel is asked before each corner: with every pair measured this takes a while.
    Problem(const SolverDistances &measured, bool noCrossing, const TriangulationCancel &cancel)
        : measurements(measured), noSelfCrossing(noCrossing),
          badPairs(Index(measured.cornerCount)), angleAt(Index(measured.cornerCount), -1)
    {
        std::size_t angleCount = 0;
        for (int c = 0; c < measured.cornerCount; ++c)
            if (const std::size_t partners = measured.neighbours[Index(c)].size();
                partners <= AnglesUpTo) {
                angleAt[Index(c)] = static_cast<std::ptrdiff_t>(angleCount);
                angleCount += partners * partners;
            }
        angles = std::make_unique<std::atomic<double>[]>(angleCount);
        for (std::size_t k = 0; k < angleCount; ++k)
            angles[k].store(std::numeric_limits<double>::quiet_NaN(), std::memory_order_relaxed);
        for (int c = 0; c < measured.cornerCount; ++c) {
            if (cancel && cancel()) {
                cancelled = true;
                return;
            }
            CollectBadPairs(c);
            namesTriangles = namesTriangles || !badPairs[Index(c)].empty();
        }
    }

    const SolverDistances &measurements;
    bool noSelfCrossing;
    // per corner the ordered pairs (p, q) of its forward scan whose measured triangle cannot close
    std::vector<std::vector<BadTriangle>> badPairs;
    bool namesTriangles = false;
    bool cancelled = false; // told so while the triangles were collected: nothing else holds

    // The angle at p of the triangle of c, p and q when all three sides are measured lengths: the
    // same in every attempt, so it is worked out once, by whichever attempt needs it first (each
    // works out the same double). Kept for corners of up to AnglesUpTo measured partners, a
    // square of their slots (see Near::slot) each.
    static constexpr std::size_t AnglesUpTo = 16;
    std::vector<std::ptrdiff_t> angleAt; // per corner where its square starts, -1 for none
    std::unique_ptr<std::atomic<double>[]> angles; // NaN: not worked out yet

private:
    void CollectBadPairs(int c);
};

// Shared by the attempts running at once and the search that hands them out.
struct Steering {
    std::atomic<bool> stop{false};      // cancelled, or the search has ended
    std::atomic<double> best{NoError};  // the best error accepted by the attempts merged so far
};

// What an attempt leaves for the search.
struct AttemptOutcome {
    int start = 0;
    bool backward = false;
    bool stopped = false;  // told to stop: nothing of it counts
    bool complete = false; // every corner placed
    bool exact = false;    // complete, below the exact error and not crossing: ends the search
    bool acceptable = false; // complete, not crossing, and below the best it was told of
    double error = 0;
    bool gaveUp = false;   // what it named and its work are learnt by running it again
    std::optional<BadTriangle> named; // the last triangle it named
    std::vector<PlanPoint> corners;   // when acceptable
    std::vector<double> work;         // when kept: the last of a pass, one run again, an exact one
};

using Step = TriangulationMemory::Step;

// What an attempt takes from the last triangulation, and where it keeps what it places.
struct Recall {
    std::span<const Step> steps; // its corners from the third on, as they stand
    // For the next triangulation, when wanted: the record those steps are the start of, where it
    // puts the steps it places itself after them, and how many steps of the record it kept.
    std::vector<Step> *record = nullptr;
    std::size_t *kept = nullptr;
};

// The placed partners of a corner as the estimates read them, one array a value, so that a
// block of them is weighed at once.
struct PartnerColumns {
    std::vector<double> x, y, length, weight, slack;
    std::size_t count = 0; // the partners; the columns go on to whole blocks of AddGaps with
                           // nothing of weight

    void Assign(std::size_t partners);
};

// The loops below are built twice on x86-64, once for its wide vector unit, and the loader
// picks the one the processor runs.
// (The thread checker cannot load such a program: it gets the plain loops.)
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_THREAD__)
#define WideVectorsWhereAvailable __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define WideVectorsWhereAvailable
#endif

// Built into each caller: a small lambda called from two places is otherwise called out of line.
#if defined(__GNUC__)
#define BuiltInto __attribute__((always_inline))
#else
#define BuiltInto
#endif

constexpr std::size_t GapBlock = 8; // partners in a pass of the vector unit, see AddGaps
constexpr std::size_t GapLook = 16; // partners weighed between two looks at the threshold

void PartnerColumns::Assign(std::size_t partners)
{
    count = partners;
    const std::size_t padded = (partners + GapBlock - 1) / GapBlock * GapBlock;
    for (std::vector<double> *column : {&x, &y, &length, &weight, &slack}) {
        column->resize(padded);
        std::fill(column->begin() + static_cast<std::ptrdiff_t>(partners), column->end(), 0.0);
    }
}

// N values of a pass of the vector unit as one value: sums kept lane by lane across a loop stay
// in its registers (an array of them went through memory at every look).
template <typename T, std::size_t N> struct LanesOf {
    typedef T Type __attribute__((vector_size(N * sizeof(T))));
};
template <typename T, std::size_t N> using Lanes = typename LanesOf<T, N>::Type;

// The sum of the lanes, halves added pairwise.
template <typename T, std::size_t N> inline T AcrossLanes(const Lanes<T, N> &lanes)
{
    if constexpr (N == 1) {
        return lanes[0];
    } else {
        Lanes<T, N / 2> low;
        Lanes<T, N / 2> high;
        std::memcpy(&low, &lanes, sizeof low);
        std::memcpy(&high, reinterpret_cast<const char *>(&lanes) + sizeof low, sizeof high);
        const Lanes<T, N / 2> halves = low + high;
        return AcrossLanes<T, N / 2>(halves);
    }
}
// Adds to sum, block after block from the given partner on, each partner's weight times the
// amount by which the point misses the partner's length, less the slack and the partner's own;
// stops after the block that brings the sum to the threshold. Returns where it stopped. The
// order of the terms within a block is free: a lower bound only, compared with a margin above
// rounding.
WideVectorsWhereAvailable std::size_t
AddGaps(const PartnerColumns &partners, double x, double y, double slack, double threshold,
        double &sum, std::size_t first = 0)
{
    const std::size_t count = partners.x.size();
    const double *px = partners.x.data();
    const double *py = partners.y.data();
    const double *length = partners.length.data();
    const double *weight = partners.weight.data();
    const double *own = partners.slack.data();
    const auto term = [&](std::size_t i) {
        const double dx = x - px[i];
        const double dy = y - py[i];
        const double gap = std::abs(length[i] - std::sqrt(dx * dx + dy * dy)) - slack - own[i];
        return std::max(gap, 0.0) * weight[i];
    };
    // Whole blocks, one pass of the vector unit each, summed lane by lane: the lanes are added
    // up across for each look at the threshold, off the chain of the sums, after every other
    // block (adding them across costs nearly what a block does).
    Lanes<double, GapBlock> lanes{};
    for (std::size_t read = first; read < count;) {
        const std::size_t blocks = count - read >= GapLook ? GapLook / GapBlock : 1;
        for (std::size_t b = 0; b < blocks; ++b, read += GapBlock)
            for (std::size_t k = 0; k < GapBlock; ++k)
                lanes[k] += term(read + k);
        if (sum + AcrossLanes<double, GapBlock>(lanes) >= threshold) {
            sum += AcrossLanes<double, GapBlock>(lanes);
            return read;
        }
    }
    sum += AcrossLanes<double, GapBlock>(lanes);
    return count;
}

// The whole sum AddGaps adds, without looks at a threshold: the terms of every block added lane
// by lane, then across.
WideVectorsWhereAvailable double AllGaps(const PartnerColumns &partners, double x, double y,
                                         double slack)
{
    const std::size_t count = partners.x.size();
    const double *px = partners.x.data();
    const double *py = partners.y.data();
    const double *length = partners.length.data();
    const double *weight = partners.weight.data();
    const double *own = partners.slack.data();
    Lanes<double, GapBlock> lanes{};
    for (std::size_t read = 0; read < count; read += GapBlock)
        for (std::size_t k = 0; k < GapBlock; ++k) {
            const std::size_t i = read + k;
            const double dx = x - px[i];
            const double dy = y - py[i];
            const double gap =
                std::abs(length[i] - std::sqrt(dx * dx + dy * dy)) - slack - own[i];
            lanes[k] += std::max(gap, 0.0) * weight[i];
        }
    return AcrossLanes<double, GapBlock>(lanes);
}

// Whether the sum, with each partner's weight times the least by which a point of the circle of
// the radius round the given one misses the partner's length, less the slack and the partner's
// own, reaches the threshold: a partner d away lies between |radius - d| and radius + d from
// such a point. Blocks and looks as in AddGaps.
WideVectorsWhereAvailable bool CircleGapsReach(const PartnerColumns &partners, double x, double y,
                                               double radius, double slack, double threshold,
                                               double sum)
{
    const std::size_t count = partners.x.size();
    const double *px = partners.x.data();
    const double *py = partners.y.data();
    const double *length = partners.length.data();
    const double *weight = partners.weight.data();
    const double *own = partners.slack.data();
    const auto term = [&](std::size_t i) {
        const double dx = x - px[i];
        const double dy = y - py[i];
        const double d = std::sqrt(dx * dx + dy * dy);
        const double gap =
            std::max(std::abs(radius - d) - length[i], length[i] - radius - d) - slack - own[i];
        return std::max(gap, 0.0) * weight[i];
    };
    Lanes<double, GapBlock> lanes{};
    for (std::size_t read = 0; read < count;) {
        const std::size_t blocks = count - read >= GapLook ? GapLook / GapBlock : 1;
        for (std::size_t b = 0; b < blocks; ++b, read += GapBlock)
            for (std::size_t k = 0; k < GapBlock; ++k)
                lanes[k] += term(read + k);
        if (sum + AcrossLanes<double, GapBlock>(lanes) >= threshold)
            return true;
    }
    return false;
}

// The sum over all partners of each one's weight times the amount by which the point misses its
// length: AddGaps without slack or threshold, in one run.
WideVectorsWhereAvailable double WeighedMisses(const PartnerColumns &partners, double x, double y)
{
    // whole blocks, the padding weighing nothing, summed lane by lane as in AddGaps
    const std::size_t count = partners.x.size();
    const double *px = partners.x.data();
    const double *py = partners.y.data();
    const double *length = partners.length.data();
    const double *weight = partners.weight.data();
    Lanes<double, GapBlock> lanes{};
    for (std::size_t read = 0; read + GapBlock <= count; read += GapBlock)
        for (std::size_t k = 0; k < GapBlock; ++k) {
            const std::size_t i = read + k;
            const double dx = x - px[i];
            const double dy = y - py[i];
            lanes[k] += std::abs(length[i] - std::sqrt(dx * dx + dy * dy)) * weight[i];
        }
    return AcrossLanes<double, GapBlock>(lanes);
}

// The sum over the partners of each one's weight times the least by which a point at least the
// distance from the given one can miss the partner's length, less the slack and the partner's
// own: it lies at least the distance less the partner's from the partner.
WideVectorsWhereAvailable double BeyondMisses(const PartnerColumns &partners, double x, double y,
                                              double distance, double slack)
{
    const std::size_t count = partners.x.size(); // as in WeighedMisses
    const double *px = partners.x.data();
    const double *py = partners.y.data();
    const double *length = partners.length.data();
    const double *weight = partners.weight.data();
    const double *own = partners.slack.data();
    Lanes<double, GapBlock> lanes{};
    for (std::size_t read = 0; read + GapBlock <= count; read += GapBlock)
        for (std::size_t k = 0; k < GapBlock; ++k) {
            const std::size_t i = read + k;
            const double dx = x - px[i];
            const double dy = y - py[i];
            const double gap = distance - std::sqrt(dx * dx + dy * dy) * (1 + RoundingSlack)
                - length[i] - own[i] - slack;
            lanes[k] += std::max(gap, 0.0) * weight[i];
        }
    return AcrossLanes<double, GapBlock>(lanes);
}

// Each partner's PairErrorPercent at the point, from the given partner on for as many as the
// block holds or the partners last, operation for operation.
constexpr std::size_t ErrorBlock = 16;
WideVectorsWhereAvailable void PairErrors(const PartnerColumns &partners, double x, double y,
                                          std::size_t first, std::size_t count, double *out)
{
    const double *px = partners.x.data() + first;
    const double *py = partners.y.data() + first;
    const double *length = partners.length.data() + first;
#pragma omp simd
    for (std::size_t i = 0; i < count; ++i) {
        const double dx = px[i] - x;
        const double dy = py[i] - y;
        out[i] = std::abs(length[i] - std::sqrt(dx * dx + dy * dy)) * 100 / length[i];
    }
}

// The partners in single precision for the way down to the least error, a guide that proves
// nothing: twice the values a pass of the vector unit, and a quicker square root.
constexpr std::size_t RoughBlock = 128; // partners weighed between two looks at the limit
constexpr std::size_t RoughLanes = 16;  // values in a pass of the widest vector unit

// ... on to whole passes of the vector unit, with nothing of weight: a block of a few partners
// costs no more passes than they need.
struct RoughColumns {
    std::vector<float> x, y, length, weight;

    void Assign(std::size_t partners)
    {
        const std::size_t padded = (partners + RoughLanes - 1) / RoughLanes * RoughLanes;
        for (std::vector<float> *column : {&x, &y, &length, &weight}) {
            column->resize(padded);
            std::fill(column->begin() + static_cast<std::ptrdiff_t>(partners), column->end(),
                      0.0f);
        }
    }
};

// WeighedMisses in single precision; once the sum reaches the limit only some value at or above
// it (the terms are never negative).
WideVectorsWhereAvailable float RoughMisses(const RoughColumns &partners, float x, float y,
                                            float limit)
{
    const std::size_t count = partners.x.size();
    const float *px = partners.x.data();
    const float *py = partners.y.data();
    const float *length = partners.length.data();
    const float *weight = partners.weight.data();
    const auto term = [&](std::size_t i) {
        const float dx = x - px[i];
        const float dy = y - py[i];
        return std::abs(length[i] - std::sqrt(dx * dx + dy * dy)) * weight[i];
    };
    // whole passes of the vector unit, summed lane by lane: a loop that does not know its count
    // to be whole passes ends in branches the processor mispredicts
    float sum = 0;
    for (std::size_t read = 0; read < count;) {
        const std::size_t end = std::min(count, read + RoughBlock);
        Lanes<float, RoughLanes> lanes{};
        for (; read < end; read += RoughLanes)
            for (std::size_t k = 0; k < RoughLanes; ++k)
                lanes[k] += term(read + k);
        sum += AcrossLanes<float, RoughLanes>(lanes);
        if (sum >= limit)
            break;
    }
    return sum;
}

// The cosine at the partner p of the triangle of p, its partner q and the corner: sideA from p to
// q, sideB from p to the corner, sideC from q to the corner.
inline double CosineAtP(double sideA, double sideB, double sideC)
{
    return (sideA * sideA + sideB * sideB - sideC * sideC) / (2 * sideB * sideA);
}

// The point at the distance from the given one, at the bearing (radians from +y towards +x).
inline PlanPoint AtBearing(const PlanPoint &from, double distance, double bearing)
{
    return {from.x + distance * std::sin(bearing), from.y + distance * std::cos(bearing)};
}

// Unit vectors at equal angles round the circle, as many as the most cells a ring of the proof
// of CloseIn has; a ring of fewer cells takes every so many.
const std::array<PlanPoint, CloseInMostRingPoints> &RingDirections()
{
    static const std::array<PlanPoint, CloseInMostRingPoints> directions = [] {
        std::array<PlanPoint, CloseInMostRingPoints> all{};
        for (std::size_t j = 0; j < all.size(); ++j) {
            const double angle = 2 * std::numbers::pi * static_cast<double>(j) / all.size();
            all[j] = {std::cos(angle), std::sin(angle)};
        }
        return all;
    }();
    return directions;
}

// Unit vectors at equal angles round the circle for the arcs of Triangulator::LinearReach.
const std::vector<PlanPoint> &LinearDirections()
{
    static const std::vector<PlanPoint> directions = [] {
        std::vector<PlanPoint> all(8192);
        for (std::size_t j = 0; j < all.size(); ++j) {
            const double angle = 2 * std::numbers::pi * static_cast<double>(j) / all.size();
            all[j] = {std::cos(angle), std::sin(angle)};
        }
        return all;
    }();
    return directions;
}

// The cosine and sine of the half angle of an arc of LinearReach, half a power of two steps of
// LinearDirections (every arc halves the one before it), by that power: the same few every time.
const std::array<PlanPoint, 16> &ArcTurns()
{
    static const std::array<PlanPoint, 16> turns = [] {
        std::array<PlanPoint, 16> all{};
        const double step = 2 * std::numbers::pi / static_cast<int>(LinearDirections().size());
        for (std::size_t k = 0; k < all.size(); ++k) {
            const double angle = step * static_cast<int>(1 << k);
            all[k] = {std::cos(angle), std::sin(angle)};
        }
        return all;
    }();
    return turns;
}

// Marks which second candidates of a row lie inside the disc, worked out as SecondCandidate
// works them out, operation for operation (the file is built without fused operations), so that
// a candidate counted outside is one the scan would find outside; keeps where they lie for the
// estimates. Those that cannot be worked out count as inside: the scan passes them over itself.
// (A mark as wide as the values keeps the loop to whole passes of the widest vector unit.)
WideVectorsWhereAvailable void
CandidatesInDisc(const PartnerColumns &partners, const double *sideA, const double *towardsX,
                 const double *towardsY, double fromX, double fromY, double sideB,
                 const CloseInDisc &disc, std::uint64_t *inside, double *atX, double *atY)
{
    const std::size_t count = partners.count;
    const double *sideC = partners.length.data();
    const double radius2 = disc.radius * disc.radius;
#pragma omp simd
    for (std::size_t i = 0; i < count; ++i) {
        const double sinTheta = towardsX[i];
        const double cosTheta = towardsY[i];
        const double cosine = CosineAtP(sideA[i], sideB, sideC[i]);
        const double sinAlpha = std::sqrt(std::max(0.0, (1 - cosine) * (1 + cosine)));
        const double x = fromX + sideB * (sinTheta * cosine + cosTheta * sinAlpha);
        const double y = fromY + sideB * (cosTheta * cosine - sinTheta * sinAlpha);
        const double offX = x - disc.centre.x;
        const double offY = y - disc.centre.y;
        inside[i] = !(offX * offX + offY * offY > radius2);
        atX[i] = x;
        atY[i] = y;
    }
}

// Marks the rows whose circle passes within the reach of the disc's centre: each partner's
// distance from the centre against its length, as RunScan compares them; on to whole words of
// marks with none.
WideVectorsWhereAvailable void RowsNearCentre(const double *centreDistance, const double *length,
                                              std::size_t count, double reach,
                                              std::uint64_t *marks)
{
#pragma omp simd
    for (std::size_t k = 0; k < count; ++k)
        marks[k] = std::abs(centreDistance[k] - length[k]) > reach ? 0 : 1;
}

// The marks of 0 or 1, 64 a word, as bits, the first lowest.
WideVectorsWhereAvailable void MarksAsBits(const std::uint64_t *marks, std::size_t words,
                                           std::uint64_t *bits)
{
    for (std::size_t w = 0; w < words; ++w) {
        std::uint64_t word = 0;
#pragma omp simd reduction(| : word)
        for (std::size_t k = 0; k < 64; ++k)
            word |= marks[w * 64 + k] << k;
        bits[w] = word;
    }
}

// Marks the triangles of a corner, a partner p and each partner q that cannot close: the
// lengths from p along its row (0 when not measured, as from p to itself), sideB from p to the
// corner, sideC from each q to the corner; on to whole words of marks with none.
WideVectorsWhereAvailable void TrianglesThatCannotClose(const double *row, const int *partners,
                                                        double sideB, const double *sideC,
                                                        std::size_t count, std::uint64_t *marks)
{
#pragma omp simd
    for (std::size_t k = 0; k < count; ++k) {
        const double a = row[partners[k]];
        const double cc = sideC[k];
        marks[k] = a > 0 && (a * a + sideB * sideB - cc * cc) / (2 * sideB * a) > 1 ? 1 : 0;
    }
}

// The distance of each of the points from the given one, worked out as Distance works it out.
WideVectorsWhereAvailable void DistancesFrom(const double *px, const double *py, std::size_t count,
                                             double x, double y, double *distance)
{
#pragma omp simd
    for (std::size_t i = 0; i < count; ++i) {
        const double dx = x - px[i];
        const double dy = y - py[i];
        distance[i] = std::sqrt(dx * dx + dy * dy);
    }
}

// The unit vectors from the point towards each of the others, worked out as Towards works
// them out.
WideVectorsWhereAvailable void TowardsEach(double fromX, double fromY, const double *toX,
                                           const double *toY, std::size_t count, double *outX,
                                           double *outY)
{
#pragma omp simd
    for (std::size_t i = 0; i < count; ++i) {
        const double dx = toX[i] - fromX;
        const double dy = toY[i] - fromY;
        const double d = std::sqrt(dx * dx + dy * dy);
        outX[i] = d > 0 ? dx / d : 1;
        outY[i] = d > 0 ? dy / d : 0;
    }
}

// The largest of the gaps between the partner i and those after it, each weighed by the smaller
// weight of the two (see Triangulator::OutOfReach).
WideVectorsWhereAvailable double WidestGap(const PartnerColumns &partners, std::size_t i,
                                           double candidateSlack)
{
    const std::size_t count = partners.count;
    const double *px = partners.x.data();
    const double *py = partners.y.data();
    const double *length = partners.length.data();
    const double *weight = partners.weight.data();
    const double *own = partners.slack.data();
    const double x = px[i];
    const double y = py[i];
    double widest = -std::numeric_limits<double>::infinity();
#pragma omp simd reduction(max : widest)
    for (std::size_t j = i + 1; j < count; ++j) {
        const double dx = x - px[j];
        const double dy = y - py[j];
        const double d = std::sqrt(dx * dx + dy * dy);
        const double gap = std::max(d - length[i] - length[j], std::abs(length[i] - length[j]) - d)
            - own[i] - own[j] - 2 * candidateSlack;
        widest = std::max(widest, gap * std::min(weight[i], weight[j]));
    }
    return widest;
}

// The partners as the linear estimate round one position reads them (see
// Triangulator::LinearReach): the unit vector from the partner to the position, the partner's
// length less its distance, its weight and the rounding of the first two; on to whole passes of
// the vector unit with nothing.
struct LinearColumns {
    std::vector<double> ux, uy, miss, weight, slack;
    std::vector<double> bend, rounding, centre; // each one's share of the sums of LinearReach
    std::vector<double> distance;               // from the partner to the position

    void Assign(std::size_t count)
    {
        const std::size_t padded = (count + GapBlock - 1) / GapBlock * GapBlock;
        for (std::vector<double> *column :
             {&ux, &uy, &miss, &weight, &slack, &bend, &rounding, &centre, &distance}) {
            column->resize(padded);
            std::fill(column->begin() + static_cast<std::ptrdiff_t>(count), column->end(), 0.0);
        }
    }
};

// The weighed linear misses at the offset and, as gx and gy, their slope there: the plane they
// span lies under them everywhere, as they are convex.
WideVectorsWhereAvailable double LinearMisses(const LinearColumns &partners, double dx, double dy,
                                              double &gx, double &gy)
{
    const std::size_t count = partners.ux.size();
    const double *ux = partners.ux.data();
    const double *uy = partners.uy.data();
    const double *miss = partners.miss.data();
    const double *weight = partners.weight.data();
    // whole passes, summed lane by lane in the vector unit's registers
    Lanes<double, GapBlock> sum{};
    Lanes<double, GapBlock> sx{};
    Lanes<double, GapBlock> sy{};
    for (std::size_t read = 0; read + GapBlock <= count; read += GapBlock)
        for (std::size_t k = 0; k < GapBlock; ++k) {
            const std::size_t i = read + k;
            const double left = miss[i] - (ux[i] * dx + uy[i] * dy);
            sum[k] += std::abs(left) * weight[i];
            const double slope = left > 0 ? -weight[i] : (left < 0 ? weight[i] : 0);
            sx[k] += slope * ux[i];
            sy[k] += slope * uy[i];
        }
    gx = AcrossLanes<double, GapBlock>(sx);
    gy = AcrossLanes<double, GapBlock>(sy);
    return AcrossLanes<double, GapBlock>(sum);
}

// A partner's shares of the sums of Triangulator::LinearReach that change with the magnitude:
// the rounding of its distance d and of the linear miss, and the miss with its slack.
BuiltInto inline void LinearShares(double magnitude, double candidateSlack, double d,
                                   double length, double weight, double own, double miss,
                                   double &slack, double &rounding, double &centre)
{
    slack = RoundingSlack * (magnitude + d + length);
    rounding = weight * (own + candidateSlack + RoundingSlack * (magnitude + length));
    centre = weight * (std::abs(miss) + slack);
}

// The columns of the linear estimate round the position and each partner's share of the sums of
// Triangulator::LinearReach, worked out as that works them out, a pass of the vector unit at a
// time; false when the position stands on a partner.
WideVectorsWhereAvailable bool LinearColumnsAt(const PartnerColumns &partners, double x, double y,
                                               double magnitude, double candidateSlack,
                                               LinearColumns &out)
{
    const std::size_t count = partners.count;
    const double *px = partners.x.data();
    const double *py = partners.y.data();
    const double *length = partners.length.data();
    const double *weight = partners.weight.data();
    const double *own = partners.slack.data();
    double *ux = out.ux.data();
    double *uy = out.uy.data();
    double *miss = out.miss.data();
    double *outWeight = out.weight.data();
    double *slack = out.slack.data();
    double *bend = out.bend.data();
    double *rounding = out.rounding.data();
    double *centre = out.centre.data();
    double *distance = out.distance.data();
    int onPartner = 0;
#pragma omp simd reduction(| : onPartner)
    for (std::size_t i = 0; i < count; ++i) {
        const double ax = x - px[i];
        const double ay = y - py[i];
        const double d = std::sqrt(ax * ax + ay * ay);
        onPartner |= !(d > 0);
        distance[i] = d;
        ux[i] = ax / d;
        uy[i] = ay / d;
        miss[i] = length[i] - d;
        outWeight[i] = weight[i];
        bend[i] = weight[i] / (2 * d * (1 - RoundingSlack));
        LinearShares(magnitude, candidateSlack, d, length[i], weight[i], own[i], miss[i],
                     slack[i], rounding[i], centre[i]);
    }
    return onPartner == 0;
}

// The shares of LinearColumnsAt that change with the magnitude, for the same position: worked out
// as that works them out, from the distances it kept.
WideVectorsWhereAvailable void LinearSlackAt(const PartnerColumns &partners, double magnitude,
                                             double candidateSlack, LinearColumns &out)
{
    const std::size_t count = partners.count;
    const double *length = partners.length.data();
    const double *weight = partners.weight.data();
    const double *own = partners.slack.data();
    const double *distance = out.distance.data();
    const double *miss = out.miss.data();
    double *slack = out.slack.data();
    double *rounding = out.rounding.data();
    double *centre = out.centre.data();
#pragma omp simd
    for (std::size_t i = 0; i < count; ++i)
        LinearShares(magnitude, candidateSlack, distance[i], length[i], weight[i], own[i],
                     miss[i], slack[i], rounding[i], centre[i]);
}

// Whether a plane reaches the need at the offset. Which does is of no matter, so all are
// weighed at once.
WideVectorsWhereAvailable bool PlanesReach(const PlaneColumns &planes, double dx, double dy,
                                           double need)
{
    // the highest of them reaches it when one does: a maximum is fewer steps across the lanes
    double highest = -std::numeric_limits<double>::infinity();
#pragma omp simd reduction(max : highest)
    for (std::size_t k = 0; k < Planes; ++k)
        highest = std::max(highest,
                           planes.value[k] + planes.gx[k] * (dx - planes.x[k])
                               + planes.gy[k] * (dy - planes.y[k]));
    return highest >= need;
}

// Whether for a plane its least over the stretch between two points, pushed by up to the bulge
// along the unit vector, less its steepest slope times the slack, reaches the need.
WideVectorsWhereAvailable bool PlanesClear(const PlaneColumns &planes, double ax, double ay,
                                           double bx, double by, double ux, double uy,
                                           double bulge, double slack, double need)
{
    double highest = -std::numeric_limits<double>::infinity(); // as in PlanesReach
#pragma omp simd reduction(max : highest)
    for (std::size_t k = 0; k < Planes; ++k) {
        const double atA = planes.value[k] + planes.gx[k] * (ax - planes.x[k])
            + planes.gy[k] * (ay - planes.y[k]);
        const double atB = planes.value[k] + planes.gx[k] * (bx - planes.x[k])
            + planes.gy[k] * (by - planes.y[k]);
        const double least =
            std::min(atA, atB) + std::min(0.0, planes.gx[k] * ux + planes.gy[k] * uy) * bulge;
        highest = std::max(highest, least - planes.steepest[k] * slack);
    }
    return highest >= need;
}

// The unit vector from one point towards another, (sin, cos) of the bearing; straight up when
// they coincide.
inline PlanPoint Towards(const PlanPoint &from, const PlanPoint &to)
{
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double d = std::sqrt(dx * dx + dy * dy);
    return {d > 0 ? dx / d : 1, d > 0 ? dy / d : 0};
}

// Whether the point lies within the reach of one of the landmarks (squared reaches, negative
// for none): every slot is read, so that the loop is a fixed few passes of the vector unit.
BuiltInto inline bool WithinReachOfAny(const double *x, const double *y, const double *reach2,
                                       double atX, double atY)
{
    double closest = std::numeric_limits<double>::infinity();
#pragma omp simd reduction(min : closest)
    for (std::size_t i = 0; i < Landmarks; ++i) {
        const double dx = atX - x[i];
        const double dy = atY - y[i];
        closest = std::min(closest, dx * dx + dy * dy - reach2[i]);
    }
    return closest <= 0;
}

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_THREAD__)
// The wide unit answers by its comparison masks: the least across the lanes, a chain of
// shuffles, took the most of the look.
// Clang counts a call as a use of the default version alone and calls the others unused.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
__attribute__((target("avx512f")))
bool WithinReach(const double *x, const double *y, const double *reach2, double atX, double atY)
{
    static_assert(Landmarks % 8 == 0);
    const __m512d ax = _mm512_set1_pd(atX);
    const __m512d ay = _mm512_set1_pd(atY);
    __mmask8 within = 0;
    for (std::size_t i = 0; i < Landmarks; i += 8) {
        const __m512d dx = _mm512_sub_pd(ax, _mm512_loadu_pd(x + i));
        const __m512d dy = _mm512_sub_pd(ay, _mm512_loadu_pd(y + i));
        const __m512d squared = _mm512_add_pd(_mm512_mul_pd(dx, dx), _mm512_mul_pd(dy, dy));
        const __m512d left = _mm512_sub_pd(squared, _mm512_loadu_pd(reach2 + i));
        within |= _mm512_cmp_pd_mask(left, _mm512_setzero_pd(), _CMP_LE_OQ);
    }
    return within != 0;
}
__attribute__((target("avx2")))
bool WithinReach(const double *x, const double *y, const double *reach2, double atX, double atY)
{
    return WithinReachOfAny(x, y, reach2, atX, atY);
}
#pragma GCC diagnostic pop
__attribute__((target("default"))) bool WithinReach(const double *x, const double *y,
                                                    const double *reach2, double atX, double atY)
{
    return WithinReachOfAny(x, y, reach2, atX, atY);
}
#else
bool WithinReach(const double *x, const double *y, const double *reach2, double atX, double atY)
{
    return WithinReachOfAny(x, y, reach2, atX, atY);
}
#endif

// The complete sides of an attempt (both ends placed), by the cells of a grid their boxes cover:
// a new side is tested against the sides near it, not against every placed one, which made an
// attempt grow with the square of the corners. A side whose box covers many cells is kept in a
// list that every look reads; a look over many cells tells the caller to walk every side.
class SideGrid {
public:
    // cell: the length of a cell's side; none above 0 turns the grid off.
    SideGrid(int cornerCount, double cell)
        : m_cell(cell > 0 && std::isfinite(cell) ? cell : 0),
          m_perCell(m_cell > 0 ? 1 / m_cell : 0),
          m_seen(Index(std::max(cornerCount, 1)), 0)
    {
        // about four buckets a corner, as square as the powers of two allow
        const int bits = std::bit_width(std::bit_ceil(4 * Index(std::max(cornerCount, 1)))) - 1;
        m_columns = std::size_t{1} << (bits - bits / 2);
        m_rows = std::size_t{1} << (bits / 2);
        m_first.assign(m_columns * m_rows, -1);
    }

    bool On() const { return m_cell > 0; }

    void Clear()
    {
        for (const Entry &entry : m_entries)
            m_first[entry.bucket] = -1;
        m_entries.clear();
        m_wide.clear();
    }

    void Add(int side, double left, double right, double bottom, double top)
    {
        Cells cells;
        if (!CellsOf(left, right, bottom, top, cells)) {
            m_wide.push_back(side);
            return;
        }
        for (std::int64_t cy = cells.y0; cy <= cells.y1; ++cy)
            for (std::int64_t cx = cells.x0; cx <= cells.x1; ++cx) {
                const std::size_t bucket = Bucket(cx, cy);
                m_entries.push_back({side, m_first[bucket], static_cast<std::uint32_t>(bucket)});
                m_first[bucket] = static_cast<int>(m_entries.size() - 1);
            }
    }

    // Calls look(side) once for every side whose box may meet the given one; false when the box
    // covers too many cells to look them up.
    template <typename Look>
    bool ForNear(double left, double right, double bottom, double top, Look &&look)
    {
        Cells cells;
        if (!CellsOf(left, right, bottom, top, cells))
            return false;
        if (++m_stamp == 0) {
            std::fill(m_seen.begin(), m_seen.end(), 0);
            m_stamp = 1;
        }
        for (const int side : m_wide)
            if (look(side))
                return true;
        for (std::int64_t cy = cells.y0; cy <= cells.y1; ++cy)
            for (std::int64_t cx = cells.x0; cx <= cells.x1; ++cx)
                for (int e = m_first[Bucket(cx, cy)]; e >= 0; e = m_entries[Index(e)].next) {
                    const int side = m_entries[Index(e)].side;
                    unsigned &seen = m_seen[Index(side)];
                    if (seen == m_stamp)
                        continue;
                    seen = m_stamp;
                    if (look(side))
                        return true;
                }
        return true;
    }

private:
    static constexpr std::int64_t MostCells = 16;
    // far beyond any room: cell numbers stay far inside the integers
    static constexpr double FarthestCell = 1e12;

    struct Cells {
        std::int64_t x0, x1, y0, y1;
    };

    // A side in the bucket of a cell it covers, with the bucket's next side.
    struct Entry {
        int side;
        int next;             // -1: the bucket's last
        std::uint32_t bucket; // for Clear
    };

    bool CellsOf(double left, double right, double bottom, double top, Cells &cells) const
    {
        // Cell numbers rounded towards zero, a conversion where floor is a call: the cell round
        // 0 is twice as wide. Boxes that meet still share a cell, as the cell numbers follow the
        // order of the coordinates.
        const double x0 = left * m_perCell, x1 = right * m_perCell;
        const double y0 = bottom * m_perCell, y1 = top * m_perCell;
        if (!(std::abs(x0) < FarthestCell && std::abs(x1) < FarthestCell
              && std::abs(y0) < FarthestCell && std::abs(y1) < FarthestCell))
            return false;
        cells = {static_cast<std::int64_t>(x0), static_cast<std::int64_t>(x1),
                 static_cast<std::int64_t>(y0), static_cast<std::int64_t>(y1)};
        // each span first: their product could pass the integers
        return cells.x1 - cells.x0 < MostCells && cells.y1 - cells.y0 < MostCells
            && (cells.x1 - cells.x0 + 1) * (cells.y1 - cells.y0 + 1) <= MostCells;
    }

    // The grid wraps round: cells next to each other keep their buckets next to each other, as
    // the sides of an outline placed one after another mostly are; cells far apart may share a
    // bucket, whose sides the look then passes over by their boxes.
    std::size_t Bucket(std::int64_t cx, std::int64_t cy) const
    {
        return (static_cast<std::size_t>(cy) & (m_rows - 1)) * m_columns
            + (static_cast<std::size_t>(cx) & (m_columns - 1));
    }

    double m_cell;
    double m_perCell; // cells per cm
    std::size_t m_columns = 1, m_rows = 1; // of buckets, powers of two
    std::vector<int> m_first;      // per bucket its newest entry, -1 for none
    std::vector<Entry> m_entries;  // in the order added
    std::vector<int> m_wide;       // sides over too many cells
    std::vector<unsigned> m_seen;  // the look that last met each side
    unsigned m_stamp = 0;
};

// Corner positions of one attempt with the error sums kept per placed corner, so that a
// candidate costs only the pairs of the corner being placed. Each attempt running at once has
// its own.
class Triangulator {
public:
    // ask, when given, is asked before every placement too (an attempt run by the caller's
    // own thread).
    Triangulator(const Problem &problem, Steering &steering,
                 const TriangulationCancel *ask = nullptr)
        : m_n(problem.measurements.cornerCount), m_measurements(problem.measurements),
          m_noSelfCrossing(problem.noSelfCrossing), m_badPairs(problem.badPairs),
          m_angleAt(problem.angleAt), m_angles(problem.angles.get()),
          m_steering(steering), m_ask(ask), m_position(static_cast<std::size_t>(m_n)),
          m_placed(static_cast<std::size_t>(m_n)), m_placedAt(static_cast<std::size_t>(m_n)),
          m_failedAt(static_cast<std::size_t>(m_n), -1),
          m_placedTowardsX(new double[Index(m_n) * Index(m_n)]),
          m_placedTowardsY(new double[Index(m_n) * Index(m_n)]),
          m_placedTowardsCount(Index(m_n), 0), m_placedTowardsAttempt(Index(m_n), 0),
          m_placedX(Index(m_n)), m_placedY(Index(m_n)),
          m_sides(m_n, m_noSelfCrossing && m_n > 3 ? MeanSide(problem.measurements) : 0)
    {
        m_spots.assign(std::bit_ceil(2 * Index(std::max(m_n, 1))), -1);
        m_near.reserve(static_cast<std::size_t>(m_n));
        m_placedList.reserve(static_cast<std::size_t>(m_n));
    }

    // keepWork: the work distances are kept when it runs to its end (the last of a pass, or the
    // attempt whose work the result shows).
    void Attempt(int start, bool backward, Run run, AttemptOutcome &out, bool keepWork = false,
                 const Recall &recall = {})
    {
        out = AttemptOutcome{};
        out.start = start;
        out.backward = backward;
        m_backward = backward;
        m_named.reset();
        m_lastExact = false;
        m_neverPlaced = false;
        m_closeInFailures = 0;
        m_closeInWait = 0;
        m_closeInFirst = 0;
        std::fill(m_placed.begin(), m_placed.end(), char(0));
        std::fill(m_position.begin(), m_position.end(), PlanPoint{});
        const int second = backward ? start - 1 : start + 1;
        m_position[Index(start)] = {0, 0};
        m_position[Index(second)] = {0, Work(start, second)};
        m_placed[Index(start)] = 1;
        m_placed[Index(second)] = 1;
        m_placedCount = 2;
        m_placedList.assign({start, second});
        std::fill(m_failedAt.begin(), m_failedAt.end(), -1);
        m_placedAt[Index(start)] = 0;
        m_placedAt[Index(second)] = 1;
        ++m_attempt;
        std::fill(m_spots.begin(), m_spots.end(), -1);
        m_stacked = false;
        NoteSpot(start);
        NoteSpot(second);
        m_sides.Clear();
        AddSide(backward ? second : start);
        m_placedError = 0;
        if (m_measurements.At(start, second) > 0)
            m_placedError = PairErrorPercent(m_measurements.At(start, second),
                                             Distance(m_position[Index(start)],
                                                      m_position[Index(second)]));
        int c = backward ? (start - 2 < 0 ? m_n - 1 : start - 2)
                         : (start + 2 >= m_n ? 0 : start + 2);
        const long long limit = static_cast<long long>(m_n) * m_n;
        int idle = 0; // rounds in a row that placed nothing
        bool hopeless = false; // of a run to its end
        std::size_t recalled = 0;
        // Kept are the corners placed in a row and found no reason to give up: a placement taken
        // again is sure to pass the crossing test. A run to its end again tests nothing.
        std::vector<Step> *record = run == Run::Again ? nullptr : recall.record;
        bool rewriting = false; // the record cut to the steps taken, and placed ones added
        if (record)
            *recall.kept = 0;
        for (long long round = 0; round < limit && m_placedCount < m_n; ++round) {
            if (Stopped()) {
                out.stopped = true;
                return;
            }
            const int placedBefore = m_placedCount;
            const bool retaken = recalled < recall.steps.size();
            if (retaken)
                Retake(c, recall.steps[recalled++]);
            else
                Place(c);
            if (m_stopped) {
                out.stopped = true;
                return;
            }
            if (run != Run::Again && !hopeless
                && (m_neverPlaced
                    || (m_placedCount > placedBefore
                        && (retaken ? ErrsBeyondBest() : CannotBeAccepted(c))))) {
                if (run == Run::UntilHopeless) {
                    out.gaveUp = true;
                    return;
                }
                hopeless = true;
            }
            if (record && m_placedCount > placedBefore && !hopeless) {
                if (!retaken) {
                    // Every step given was taken and kept (a retaken one always places), and none
                    // is read again: the others who read the record read no further than those.
                    if (!rewriting) {
                        record->resize(*recall.kept);
                        record->reserve(Index(m_n) - 2); // (room the last build left, mostly)
                        rewriting = true;
                    }
                    record->push_back(StepOf(c));
                }
                ++*recall.kept;
            } else {
                record = nullptr;
            }
            c = Next(c);
            idle = m_placedCount > placedBefore ? 0 : idle + 1;
            if (idle == m_n) {
                // a whole round placed nothing, so no later one will: they would only name
                // their bad triangles again
                NoteRepeatedRounds(c, limit - round - 1);
                break;
            }
        }
        out.named = m_named;
        if (keepWork)
            out.work = WorkMatrix();
        if (m_placedCount < m_n || run == Run::Again || hopeless)
            return;
        out.complete = true;
        double error = 0;
        for (const MeasuredPair &pair : m_measurements.pairs)
            error += PairErrorPercent(pair.length, Distance(m_position[Index(pair.i)],
                                                            m_position[Index(pair.j)]));
        out.error = error;
        // the best told of is never below the best at the attempt's turn; no side meets another:
        // each was tested against the others, as the outline's crossing test tests them, when its
        // second corner was placed (see CannotBeAccepted)
        if (error < ExactTrial || error < m_steering.best.load(std::memory_order_relaxed)) {
            out.exact = error < ExactTrial;
            out.acceptable = true;
            out.corners = m_position;
            if (out.exact)
                out.work = WorkMatrix();
        }
    }

private:
    // Whether the attempt is to stop: asked before every placement and every row of a wide scan.
    bool Stopped()
    {
        if (!m_stopped
            && (m_steering.stop.load(std::memory_order_relaxed)
                || (m_ask && *m_ask && (*m_ask)())))
            m_stopped = true;
        return m_stopped;
    }

    // The work distance from i to j: the measured one, else, once j was placed by a scan after
    // i, the distance between their positions. Placed corners never move, so it is worked out
    // when read: the scans read few of them, and a whole matrix is only made for the outcome.
    double Work(int i, int j) const
    {
        const double measured = m_measurements.At(i, j);
        if (measured != 0 || !m_placed[Index(i)] || !m_placed[Index(j)])
            return measured;
        const int placedAt = m_placedAt[Index(j)];
        return placedAt >= 2 && m_placedAt[Index(i)] < placedAt
            ? Distance(m_position[Index(i)], m_position[Index(j)])
            : measured;
    }

    std::vector<double> WorkMatrix() const
    {
        std::vector<double> work(m_measurements.distance.size());
        for (int i = 0; i < m_n; ++i)
            for (int j = 0; j < m_n; ++j)
                work[Index(i) * Index(m_n) + Index(j)] = Work(i, j);
        return work;
    }

    // Whether the trial, once complete, can neither beat the best nor pass the crossing test,
    // c being the corner placed last: placed corners never move, and errors only add up.
    bool CannotBeAccepted(int c)
    {
        if (ErrsBeyondBest())
            return true;
        if (!m_noSelfCrossing || m_n <= 3)
            return false;
        const int before = c == 0 ? m_n - 1 : c - 1;
        const int after = c == m_n - 1 ? 0 : c + 1;
        // (a side with an end still open is not looked at: most placements complete one side)
        return (m_placed[Index(before)] && PlacedSideMeetsAnother(before))
            || (m_placed[Index(after)] && PlacedSideMeetsAnother(c));
    }

    // Whether the placed corners already err at least the best told of.
    bool ErrsBeyondBest() const
    {
        return m_placedError * (1 - OrderSlack)
            >= m_steering.best.load(std::memory_order_relaxed);
    }

    // c placed where the last triangulation's attempt placed it, with the attempt's state after
    // it: as Place(c) would, since none of the lengths it reads changed.
    void Retake(int c, const Step &step)
    {
        m_failedAt[Index(c)] = -1;
        PlaceAt(c, {step.x, step.y});
        m_placedError = step.placedError;
        m_lastExact = step.lastExact;
        m_closeInFailures = step.closeInFailures;
        m_closeInWait = step.closeInWait;
        m_closeInFirst = step.closeInFirst;
        m_named = step.named;
    }

    // c placed at the position: noted where it stands and with the sides it completes.
    void PlaceAt(int c, const PlanPoint &at)
    {
        m_placed[Index(c)] = 1;
        m_placedAt[Index(c)] = m_placedCount;
        ++m_placedCount;
        m_position[Index(c)] = at;
        NoteSpot(c);
        m_placedList.push_back(c);
        if (m_placed[Index(c == 0 ? m_n - 1 : c - 1)])
            AddSide(c == 0 ? m_n - 1 : c - 1);
        if (m_placed[Index(c == m_n - 1 ? 0 : c + 1)])
            AddSide(c);
    }

    // c as placed last, with what the next placements of the attempt read of the state.
    Step StepOf(int c) const
    {
        const PlanPoint &at = m_position[Index(c)];
        return {at.x, at.y, m_placedError, m_closeInFirst, m_closeInFailures, m_closeInWait,
                m_lastExact, m_named};
    }

    // Whether side i (corner i to the next), both ends placed, meets a side with both ends placed
    // that the outline's crossing test pairs with it.
    bool PlacedSideMeetsAnother(int i)
    {
        const int i1 = i == m_n - 1 ? 0 : i + 1;
        if (!m_placed[Index(i)] || !m_placed[Index(i1)])
            return false;
        const PlanPoint &a = m_position[Index(i)];
        const PlanPoint &b = m_position[Index(i1)];
        // sides that meet lie within the crossing test's tolerance of each other's box
        constexpr double Reach = 0.01;
        const double left = std::min(a.x, b.x) - Reach;
        const double right = std::max(a.x, b.x) + Reach;
        const double bottom = std::min(a.y, b.y) - Reach;
        const double top = std::max(a.y, b.y) + Reach;
        const auto meets = [&](int j) BuiltInto {
            const int j1 = j == m_n - 1 ? 0 : j + 1;
            const int low = std::min(i, j);
            const int high = std::max(i, j);
            if (high < low + 2 || (low == 0 && high == m_n - 1))
                return false;
            if (!m_placed[Index(j1)])
                return false;
            const PlanPoint &c = m_position[Index(j)];
            const PlanPoint &d = m_position[Index(j1)];
            if (std::max(c.x, d.x) < left || std::min(c.x, d.x) > right
                || std::max(c.y, d.y) < bottom || std::min(c.y, d.y) > top)
                return false;
            return i < j ? SidesMeet(a, b, c, d) : SidesMeet(c, d, a, b);
        };
        bool met = false;
        if (m_sides.On()
            && m_sides.ForNear(left, right, bottom, top, [&](int j) { return met = meets(j); }))
            return met;
        return std::any_of(m_placedList.begin(), m_placedList.end(), meets);
    }

    // Side i, both ends placed, into the grid of complete sides.
    void AddSide(int i)
    {
        if (!m_sides.On())
            return;
        const PlanPoint &a = m_position[Index(i)];
        const PlanPoint &b = m_position[Index(i == m_n - 1 ? 0 : i + 1)];
        m_sides.Add(i, std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y),
                    std::max(a.y, b.y));
    }

    // The grid's cell: about a side, so that a side covers few cells and a cell holds few sides.
    static double MeanSide(const SolverDistances &measurements)
    {
        const int n = measurements.cornerCount;
        double sum = 0;
        int count = 0;
        for (int i = 0; i < n; ++i)
            if (const double side = measurements.At(i, i == n - 1 ? 0 : i + 1); side > 0) {
                sum += side;
                ++count;
            }
        return count > 0 ? sum / count : 0;
    }

    // Notes where the placed corner stands; m_stacked once another placed corner stands there
    // too. A table of the places: a look at every placed corner per placement makes an attempt
    // grow with the square of the corners.
    void NoteSpot(int c)
    {
        if (m_stacked)
            return;
        const PlanPoint &at = m_position[Index(c)];
        // the same hash for 0 and -0, which compare equal
        const std::uint64_t hx = std::bit_cast<std::uint64_t>(at.x + 0.0);
        const std::uint64_t hy = std::bit_cast<std::uint64_t>(at.y + 0.0);
        const std::size_t mask = m_spots.size() - 1;
        std::uint64_t hash = (hx * 0x9E3779B97F4A7C15u) ^ (hy * 0xC2B2AE3D27D4EB4Fu);
        hash ^= hash >> 32;
        std::size_t slot = static_cast<std::size_t>(hash) & mask;
        for (; m_spots[slot] >= 0; slot = (slot + 1) & mask)
            if (m_position[Index(m_spots[slot])] == at) {
                m_stacked = true;
                return;
            }
        m_spots[slot] = c;
    }

    int Next(int c) const
    {
        return m_backward ? (c == 0 ? m_n - 1 : c - 1) : (c == m_n - 1 ? 0 : c + 1);
    }

    bool ScannedBefore(int p, int q, int stopP, int stopQ) const
    {
        if (m_backward)
            return p > stopP || (p == stopP && q > stopQ);
        return p < stopP || (p == stopP && q < stopQ);
    }

    // The scan of c names the last measured triangle that cannot close among the pairs it
    // visited without using them (c already placed, or p or q still open).
    std::optional<BadTriangle> BadTriangleOf(int c, bool cWasPlaced, bool stopped, int stopP,
                                             int stopQ) const
    {
        const std::vector<BadTriangle> &bad = m_badPairs[Index(c)];
        const auto named = [&](const BadTriangle &t) {
            if (stopped && !ScannedBefore(t.p, t.q, stopP, stopQ))
                return false;
            return cWasPlaced || !m_placed[Index(t.p)] || !m_placed[Index(t.q)];
        };
        if (m_backward) {
            for (auto it = bad.begin(); it != bad.end(); ++it)
                if (named(*it))
                    return *it;
        } else {
            for (auto it = bad.rbegin(); it != bad.rend(); ++it)
                if (named(*it))
                    return *it;
        }
        return std::nullopt;
    }

    void NoteBadTriangle(int c, bool cWasPlaced, bool stopped, int stopP, int stopQ)
    {
        if (m_badPairs[Index(c)].empty())
            return;
        if (const std::optional<BadTriangle> t = BadTriangleOf(c, cWasPlaced, stopped, stopP,
                                                               stopQ))
            m_named = t;
    }

    // The rounds left after a round that placed nothing repeat it corner for corner, and no
    // scan of theirs stops early: the last of them that names a triangle names the one shown.
    void NoteRepeatedRounds(int first, long long count)
    {
        if (count <= 0)
            return;
        const long long skipped = count > m_n ? count - m_n : 0;
        int c = first;
        for (long long k = 0; k < skipped % m_n; ++k)
            c = Next(c);
        std::optional<BadTriangle> last;
        for (long long k = skipped; k < count; ++k) {
            if (!m_badPairs[Index(c)].empty())
                if (const std::optional<BadTriangle> t =
                        BadTriangleOf(c, m_placed[Index(c)] != 0, false, 0, 0))
                    last = t;
            c = Next(c);
        }
        if (last)
            m_named = last;
    }

    // Below this a candidate's error can still matter to the scan: it would beat the best so far
    // by a whole per cent and place the corner, or end the scan as exact. A best that cannot place
    // the corner never decides where it goes, so the first that can is all that counts.
    static double Bound(double best)
    {
        return std::max(std::min(std::trunc(best), PlaceableBelow), ExactCandidate);
    }

    // For each placed partner the first one before it in the scan at the same place with the same
    // measured length to the corner (itself when there is none): outlines whose lengths cannot
    // close stack many corners on a few places.
    void FindTwins()
    {
        const std::size_t count = m_near.size();
        if (!m_stacked) {
            // each its own, as most placements left them
            if (m_twin.size() < count)
                m_twin.resize(count);
            for (std::size_t k = m_twinsOwn; k < count; ++k)
                m_twin[k] = k;
            m_twinsOwn = std::max(m_twinsOwn, count);
            return;
        }
        m_twinsOwn = 0;
        m_twin.resize(count);
        m_order.resize(count);
        for (std::size_t k = 0; k < count; ++k)
            m_order[k] = k;
        const auto key = [&](std::size_t k) {
            const PlanPoint &at = m_position[Index(m_near[k].k)];
            return std::tuple(at.x, at.y, m_near[k].length, k);
        };
        std::sort(m_order.begin(), m_order.end(),
                  [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t at = m_order[k];
            const std::size_t before = k > 0 ? m_order[k - 1] : at;
            const bool same = k > 0 && std::get<0>(key(at)) == std::get<0>(key(before))
                && std::get<1>(key(at)) == std::get<1>(key(before))
                && std::get<2>(key(at)) == std::get<2>(key(before));
            m_twin[at] = same ? m_twin[before] : at;
        }
    }

    // Whether the row of near[a] gives the candidates of the row of its twin near[twin]: the
    // same work distance to every other partner.
    bool RowRepeats(std::size_t a, std::size_t twin) const
    {
        const int p = m_near[a].k;
        const int p0 = m_near[twin].k;
        for (std::size_t b = 0; b < m_near.size(); ++b) {
            const int q = m_near[b].k;
            if (q != p && q != p0 && Work(q, p) != Work(q, p0))
                return false;
        }
        return true;
    }

    // Whether every position of the corner errs at least the threshold: two partners d apart
    // cannot both lie at their lengths from one point when d exceeds the two lengths together
    // or falls short of their difference.
    bool OutOfReach(double threshold)
    {
        const double budget = threshold - m_placedError;
        // as below, the span along x and y for the farthest: the same answer without roots
        if (!m_partners.empty()
            && std::max(2 * m_partnerSpan, m_partnerLongest) * m_partnerHeaviest
                    * (1 + RoundingSlack)
                < budget)
            return false;
        // a candidate lies within a partner's length of that partner (the largest rounding of a
        // distance to a partner, as Place found it)
        const double candidateSlack = m_partnerSlack;
        // No pair can clear the budget when the largest gap, weighed by the largest weight, falls
        // short of it: a gap is at most the partners' distance, at most twice the farthest from
        // the first partner, or their longer length. Most corners end here.
        if (m_partners.empty())
            return false;
        m_distances.resize(m_partners.size());
        DistancesFrom(m_columns.x.data(), m_columns.y.data(), m_partners.size(), m_partners[0].x,
                      m_partners[0].y, m_distances.data());
        double farthest = 0;
        for (const double distance : m_distances)
            farthest = std::max(farthest, distance);
        if (std::max(2 * farthest, m_partnerLongest) * m_partnerHeaviest * (1 + RoundingSlack)
            < budget)
            return false;
        // Nor when, from some point, the two largest weighed misses of the partners' lengths fall
        // short of it together: the gap of a pair is at most its two misses, by the triangle
        // inequality.
        if (const std::optional<PlanPoint> from = SomeCandidate()) {
            double largest = 0;
            double next = 0;
            for (const Partner &partner : m_partners) {
                const double dx = from->x - partner.x;
                const double dy = from->y - partner.y;
                const double miss =
                    std::abs(partner.length - std::sqrt(dx * dx + dy * dy)) * partner.weight;
                next = std::max(next, std::min(largest, miss));
                largest = std::max(largest, miss);
            }
            if ((largest + next) * (1 + RoundingSlack) + SumSlack < budget)
                return false;
        }
        for (std::size_t i = 0; i + 1 < m_partners.size(); ++i)
            if (WidestGap(m_columns, i, candidateSlack) >= budget)
                return true;
        return false;
    }

    // The second candidate of the first pair of partners that gives one, among the first few.
    std::optional<PlanPoint> SomeCandidate() const
    {
        const std::size_t few = std::min<std::size_t>(m_near.size(), 4);
        for (std::size_t a = 0; a < few; ++a) {
            const int p = m_near[a].k;
            for (std::size_t b = 0; b < few; ++b) {
                const int q = m_near[b].k;
                const double sideA = Work(q, p);
                if (q == p || !(sideA > 0))
                    continue;
                const double cosine = CosineAtP(sideA, m_near[a].length, m_near[b].length);
                if (std::abs(cosine) <= 1)
                    return SecondCandidate(p, q, m_near[a].length, cosine);
            }
        }
        return std::nullopt;
    }

    // Whether every candidate of the row of a partner errs at least the threshold: a point of
    // the circle of radius sideB around it lies between |sideB - d| and sideB + d from a partner
    // d away.
    bool RowOutOfReach(const PlanPoint &from, double sideB, double threshold) const
    {
        // once a candidate below one per cent is found, the placed corners alone mostly clear it
        if (m_placedError >= threshold)
            return true;
        if (threshold > m_estimateCeiling)
            return false;
        const double slack = RoundingSlack * (std::abs(from.x) + std::abs(from.y) + sideB);
        return CircleGapsReach(m_columns, from.x, from.y, sideB, slack, threshold, m_placedError);
    }

    // The second candidate of the pair worked out without angles: it parts from the one the scan
    // takes by no more than the rounding of the magnitudes involved.
    PlanPoint SecondCandidate(int p, int q, double sideB, double cosine) const
    {
        const PlanPoint &from = m_position[Index(p)];
        // the pairs of a few partners seldom come again: the vector costs less than a look into
        // the table of all pairs, which is seldom in the cache then
        const PlanPoint towards = m_near.size() <= TowardsKeptAbove
            ? Towards(from, m_position[Index(q)])
            : TowardsOf(p, q);
        const double sinTheta = towards.x;
        const double cosTheta = towards.y;
        const double sinAlpha = std::sqrt(std::max(0.0, (1 - cosine) * (1 + cosine)));
        return {from.x + sideB * (sinTheta * cosine + cosTheta * sinAlpha),
                from.y + sideB * (cosTheta * cosine - sinTheta * sinAlpha)};
    }

    static constexpr std::size_t TowardsKeptAbove = 8; // partners, see SecondCandidate
    static constexpr std::size_t WholeRowsFrom = 16;   // partners, see RunScan

    // The table of TowardsOf, made when first asked: the scans of few partners never ask.
    // (Kept out of line, so that the scans' own code stays small enough to be built into them.)
    [[gnu::noinline]] void MakeTowards() const
    {
        m_towards.reset(new UnitVector[Index(m_n) * Index(m_n)]);
        m_towardsAttempt.assign(Index(m_n) * Index(m_n), 0);
    }

    // The unit vector from placed corner p towards placed corner q, worked out once an attempt:
    // placed corners never move, and the scans read it again and again.
    PlanPoint TowardsOf(int p, int q) const
    {
        if (!m_towards) [[unlikely]]
            MakeTowards();
        const std::size_t at = Index(p) * Index(m_n) + Index(q);
        if (m_towardsAttempt[at] != m_attempt) {
            m_towardsAttempt[at] = m_attempt;
            const PlanPoint towards = Towards(m_position[Index(p)], m_position[Index(q)]);
            m_towards[at] = {towards.x, towards.y};
        }
        return {m_towards[at].x, m_towards[at].y};
    }

    // The corner's error at a position over its placed partners, roughly: enough to find where
    // it is least.
    double RoughError(const PlanPoint &at) const
    {
        return WeighedMisses(m_columns, at.x, at.y);
    }

    // Whether every candidate within the distance of the position errs at least the threshold:
    // its distance to each partner differs from the position's by no more.
    bool CellOutOfReach(const PlanPoint &at, double within, double threshold) const
    {
        double lower = m_placedError;
        AddGaps(m_columns, at.x, at.y,
                within + m_candidateSlack + RoundingSlack * (std::abs(at.x) + std::abs(at.y)),
                threshold + SumSlack, lower);
        return lower - RoundingSlack * lower >= threshold + SumSlack;
    }

    // Whether every point at least the distance from the centre errs at least the threshold:
    // far enough out, the partners' lengths fall short of the way to them, even to the nearest.
    bool BeyondOutOfReach(const PlanPoint &centre, double distance, double threshold) const
    {
        const double slack = m_candidateSlack
            + RoundingSlack * (distance + std::abs(centre.x) + std::abs(centre.y));
        const double lower =
            m_placedError + BeyondMisses(m_columns, centre.x, centre.y, distance, slack);
        return lower - RoundingSlack * lower >= threshold + SumSlack;
    }

    // A ring of cells round the centre, each an arc of angle 2 pi / n from ring - h to ring + h,
    // whose every point errs at least the threshold, as (ring, h); h is negative when no ring of
    // up to the most cells holds. No point of a cell lies farther from its middle than
    // sqrt(h h + k (ring + h)), k = 2 ring (1 - cos(pi / n)).
    std::pair<double, double> RingBand(const PlanPoint &centre, double inner, bool fromInner,
                                       double threshold) const
    {
        for (int points = CloseInRingPoints; points <= CloseInMostRingPoints; points *= 2) {
            const double share = std::numbers::pi / points;
            // from the inner edge: ring - h = inner; else inner is the ring itself
            const double ring = fromInner ? inner / (1 - share) : inner;
            const double h = ring * share;
            const double k = 2 * ring * (1 - std::cos(share));
            const double cell = std::sqrt(h * h + k * (ring + h)) * (1 + RoundingSlack);
            bool out = true;
            const int every = CloseInMostRingPoints / points;
            // every cell must hold, in whatever order: the first one looked at is the one where
            // the last ring failed, as the next ring mostly fails there too
            const int first = m_ringFailedAt / every;
            for (int looked = 0; looked < points && out; ++looked) {
                const int j = first + looked < points ? first + looked : first + looked - points;
                const PlanPoint &towards = RingDirections()[Index(j * every)];
                out = CellOutOfReach({centre.x + ring * towards.x, centre.y + ring * towards.y},
                                     cell, threshold);
                if (!out)
                    m_ringFailedAt = j * every;
            }
            if (out)
                return {ring, h};
        }
        return {0.0, -1.0};
    }

    // Whether every point from the given distance of the centre out to the farthest errs at
    // least the threshold: rings outwards, each meeting the last.
    bool RingsOutOfReach(const PlanPoint &centre, double from, double farthest,
                         double threshold) const
    {
        for (double covered = from; covered < farthest;) {
            if (BeyondOutOfReach(centre, covered, threshold))
                return true;
            const auto [ring, h] = RingBand(centre, covered, true, threshold);
            if (h <= 0)
                return false;
            covered = ring + h;
        }
        return true;
    }

    // Near the least error a position at the offset v from it misses each partner's length by
    // the linear |miss - u.v| within |v|^2 / 2d (u the unit vector from the partner, d its
    // distance), and the sum h(v) of the linear misses, weighed, is convex. So when h is at least
    // m on the circle of the given radius and at most h0 at its centre, a position at s times the
    // radius (s >= 1) errs at least m s - h0 (s - 1) - C radius^2 s^2 over the placed error, C the
    // sum of weight / 2d: one ring of cheap estimates proves the threshold out to where that
    // falls to it. Returns that distance, or 0 when the circle does not hold.
    double LinearReach(const PlanPoint &at, double radius, double threshold)
    {
        const std::size_t count = m_partners.size();
        m_linear.Assign(count);
        double curvature = 0; // C
        double rounding = 0;  // the rounding of the distances the scan works out, weighed
        double centre = 0;    // h0
        const double magnitude = std::abs(at.x) + std::abs(at.y) + radius;
        // a wider circle about the same position (the next try of CloseIn) takes the unit
        // vectors, misses and bends as they are, and what the radius changes anew
        const bool again = m_linearKept
            && std::bit_cast<std::uint64_t>(at.x) == std::bit_cast<std::uint64_t>(m_linearAt.x)
            && std::bit_cast<std::uint64_t>(at.y) == std::bit_cast<std::uint64_t>(m_linearAt.y);
        if (!again) {
            m_linearOnPartner =
                !LinearColumnsAt(m_columns, at.x, at.y, magnitude, m_candidateSlack, m_linear);
            m_linearAt = at;
            m_linearKept = true;
        } else if (!m_linearOnPartner) {
            LinearSlackAt(m_columns, magnitude, m_candidateSlack, m_linear);
        }
        if (m_linearOnPartner)
            return 0;
        // the sums in the partners' order
        for (std::size_t k = 0; k < count; ++k) {
            curvature += m_linear.bend[k];
            rounding += m_linear.rounding[k];
            centre += m_linear.centre[k];
        }
        centre = centre * (1 + RoundingSlack) + SumSlack;
        m_linearCurvature = curvature;
        m_linearRounding = rounding;
        for (std::size_t k = 0; k < m_partners.size(); ++k)
            m_linearRounding += m_partners[k].weight * m_linear.slack[k];
        const double need = (threshold + SumSlack) * (1 + RoundingSlack) + SumSlack
            - m_placedError + m_linearRounding;
        const double bend = curvature * radius * radius;
        // Arcs of the circle, halved where the plane under the estimate at the middle falls
        // short over them: each as the index of its middle in LinearDirections and its half
        // width in steps of that table.
        const std::vector<PlanPoint> &directions = LinearDirections();
        const int steps = static_cast<int>(directions.size());
        constexpr int FirstArcs = 16;
        m_arcs.clear();
        for (int j = FirstArcs - 1; j >= 0; --j)
            m_arcs.emplace_back(j * (steps / FirstArcs), steps / FirstArcs / 2);
        double least = std::numeric_limits<double>::infinity();
        while (!m_arcs.empty()) {
            const auto [middle, half] = m_arcs.back();
            m_arcs.pop_back();
            const PlanPoint &towards = directions[Index(middle)];
            double gx = 0;
            double gy = 0;
            const double value =
                LinearMisses(m_linear, radius * towards.x, radius * towards.y, gx, gy)
                    * (1 - RoundingSlack)
                - SumSlack;
            // no halving lifts an arc above its middle
            if (value - bend < need)
                return 0;
            // along the arc the plane falls by at most its slope across times the sine of the
            // half angle, and its slope outwards times what the arc bends back
            const PlanPoint &turn = ArcTurns()[Index(std::countr_zero(Index(half)))];
            const double outwards = gx * towards.x + gy * towards.y;
            const double across = gy * towards.x - gx * towards.y;
            const double lower = value
                - radius
                    * ((1 - turn.x) * std::max(outwards, 0.0) + turn.y * std::abs(across))
                    * (1 + RoundingSlack);
            if (lower - bend >= need) {
                least = std::min(least, lower);
                continue;
            }
            if (half == 1)
                return 0;
            m_arcs.emplace_back((middle + steps - half / 2) % steps, half / 2);
            m_arcs.emplace_back(middle + half / 2, half / 2);
        }
        // the largest s with m s - h0 (s - 1) - bend s^2 >= need
        const double rise = least - centre;
        if (!(rise > 0))
            return radius;
        const double root = std::sqrt(std::max(0.0, rise * rise - 4 * bend * (need - centre)));
        return radius * std::max(1.0, (rise + root) / (2 * bend) * (1 - 1e-6));
    }

    // Moves the position downhill in steps from the first length, halved down to the last; the
    // way is found in single precision, the error at its end worked out in double.
    void Downhill(PlanPoint &at, double &atError, double firstStep) const
    {
        const auto rough = [&](const PlanPoint &point, float limit) {
            return RoughMisses(m_rough, static_cast<float>(point.x),
                               static_cast<float>(point.y), limit);
        };
        float least = rough(at, std::numeric_limits<float>::infinity());
        // (each direction's opposite two places on: see cameFrom)
        constexpr std::array<PlanPoint, 8> Directions{
            {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {0.7, 0.7}, {-0.7, 0.7}, {-0.7, -0.7}, {0.7, -0.7}}};
        for (double step = firstStep; step >= CloseInLastStep; step /= 2) {
            // the way back to where the last move of this step came from, which erred more
            std::size_t cameFrom = Directions.size();
            for (int moves = 0; moves < CloseInMoves; ++moves) {
                bool moved = false;
                for (std::size_t k = 0; k < Directions.size(); ++k) {
                    if (k == cameFrom)
                        continue;
                    const PlanPoint &direction = Directions[k];
                    const PlanPoint next{at.x + step * direction.x, at.y + step * direction.y};
                    const float error = rough(next, least);
                    if (error < least) {
                        at = next;
                        least = error;
                        moved = true;
                        cameFrom = k ^ 2;
                    }
                }
                if (!moved)
                    break;
            }
        }
        atError = RoughError(at);
    }

    // What closing in found.
    enum class Closing {
        Failed,     // nothing proven
        Disc,       // every candidate outside the disc m_closeIn errs at least its threshold
        NoneToPlace // every candidate errs at least what a corner can be placed with
    };

    // With many partners nearly every candidate errs far more than the best: looks for the
    // position where the corner errs least and proves, by a circle of linear estimates and rings
    // of positions beyond whose errors clear a threshold by enough, that every candidate outside
    // a small disc errs at least that threshold, or that none can be placed at all.
    Closing CloseIn(int newSince)
    {
        const std::size_t count = m_near.size();
        // the least erring of a few candidates of the first row that has any
        PlanPoint at{};
        double atError = std::numeric_limits<double>::infinity();
        const std::size_t stride = std::max<std::size_t>(1, count / 8);
        for (std::size_t a = 0; a < count && std::isinf(atError); ++a) {
            const int p = m_near[a].k;
            const double sideB = m_near[a].length;
            for (std::size_t b = 0; b < count; b += stride) {
                const int q = m_near[b].k;
                const double sideA = Work(q, p);
                if (q == p || !(sideA > 0))
                    continue;
                const double sideC = m_near[b].length;
                const double cosine = CosineAtP(sideA, sideB, sideC);
                if (std::abs(cosine) > 1)
                    continue;
                const PlanPoint candidate = SecondCandidate(p, q, sideB, cosine);
                const double error = RoughError(candidate);
                if (error < atError) {
                    at = candidate;
                    atError = error;
                }
            }
        }
        if (std::isinf(atError))
            return Closing::Failed;
        Downhill(at, atError, CloseInFirstStep);
        // the descent can stop short of a narrow valley where lengths meet: candidates near its
        // end then err less, and it goes on from the least of them
        const double least = LeastNear(at, newSince);
        if (least < m_placedError + atError) {
            at = m_leastAt;
            atError = RoughError(at);
            Downhill(at, atError, CloseInRestartStep);
        }
        // every candidate lies within a partner's length of that partner; spread weighs those
        // reaches, with their rounding
        double farthest = 0;
        double spread = 0;
        m_distances.resize(count);
        DistancesFrom(m_columns.x.data(), m_columns.y.data(), count, at.x, at.y,
                      m_distances.data());
        for (std::size_t a = 0; a < count; ++a) {
            const double partnerReach = m_distances[a] + m_near[a].length;
            farthest = std::max(farthest, partnerReach);
            spread += m_partners[a].weight
                * (partnerReach + m_partners[a].slack + m_candidateSlack);
        }
        farthest += m_candidateSlack + 1;

        // Near the end of an attempt that fails, the corner's least error already takes the
        // outline past what a corner can be placed with. A cell round that position and rings
        // beyond prove it with a few hundred estimates, where the scan weighs every candidate.
        // The rings reach out to where every position errs that much anyway, lying farther from
        // each partner than its length: then no corner placed later gives the corner a place.
        const double over = m_placedError + atError - PlaceableBelow;
        if (over > 0 && !(least < PlaceableBelow)) {
            const double beyond = PlaceableBelow + SumSlack - m_placedError + spread;
            const double everywhere = std::max(farthest, beyond / m_weightSum + 1);
            const double centre = over / (2 * m_weightSum);
            if (CellOutOfReach(at, centre, PlaceableBelow)
                && RingsOutOfReach(at, centre, everywhere, PlaceableBelow))
                return Closing::NoneToPlace;
        }

        // No candidate of a whole per cent above the least of those near the centre can be taken,
        // so the threshold comes down to that (the least itself is then inside the disc), but
        // not so close to the least error that the rings cannot prove it.
        const double span = CloseInSpan * m_weightSum + CloseInMargin;
        double threshold = m_placedError + atError + span;
        if (least < PlaceableBelow)
            threshold = std::min(threshold,
                                 std::max(std::trunc(least) + 1 + SumSlack,
                                          m_placedError + atError + CloseInLeastMargin));
        // the circle of the linear estimate as close as it holds, then rings outwards from where
        // that leaves off (from a little inside where the last proof of the attempt started: the
        // corners around are measured alike)
        double inner = std::max(span / m_weightSum, m_closeInFirst / 1.5);
        double reach = LinearReach(at, inner, threshold);
        for (int tries = 1; tries < 8 && !(reach > 0); ++tries) {
            inner *= 1.5;
            reach = LinearReach(at, inner, threshold);
        }
        if (!(reach > 0))
            return Closing::Failed;
        m_closeInFirst = inner;
        if (!RingsOutOfReach(at, reach, farthest, threshold))
            return Closing::Failed;
        // the proof holds for the candidates themselves; the scan tests their estimates
        const double radius = inner + m_candidateSlack;
        m_closeIn = {at, radius, radius + m_candidateSlack, threshold, least};
        return Closing::Disc;
    }

    // Whether the second candidate of the pair, inside the disc, errs at least the threshold: the
    // linear estimate about the disc's centre, less its bend, bounds the error from below, and
    // so does every plane under it met before, a half plane at a time.
    bool PlanesOutOfReach(const PlanPoint &at, double threshold)
    {
        const double dx = at.x - m_closeIn.centre.x;
        const double dy = at.y - m_closeIn.centre.y;
        const double need = (threshold + SumSlack) * (1 + RoundingSlack) + SumSlack
            - m_placedError + m_linearRounding
            + m_linearCurvature * (dx * dx + dy * dy) * (1 + RoundingSlack);
        if (PlanesReach(m_planes, dx, dy, need))
            return true;
        return m_planes.value[AddPlane(dx, dy)] >= need;
    }

    // The plane of the linear misses at the offset from the disc's centre, kept in place of the
    // oldest; returns where.
    std::size_t AddPlane(double dx, double dy)
    {
        double gx = 0;
        double gy = 0;
        const double value =
            LinearMisses(m_linear, dx, dy, gx, gy) * (1 - RoundingSlack) - SumSlack;
        const std::size_t j = m_nextPlane;
        m_planes.clear = false;
        m_planes.x[j] = dx;
        m_planes.y[j] = dy;
        m_planes.value[j] = value;
        m_planes.gx[j] = gx;
        m_planes.gy[j] = gy;
        m_planes.steepest[j] = std::sqrt(gx * gx + gy * gy);
        m_nextPlane = (m_nextPlane + 1) % Planes;
        return j;
    }

    // Whether every candidate of the row of the partner at `from` inside the disc errs at least
    // the threshold: they lie on the arc of the row's circle within the disc, between the chord
    // of the arc and its bulge, where a plane under the linear estimate is least at an end.
    bool ArcOutOfReach(const PlanPoint &from, double sideB, double threshold)
    {
        const CloseInDisc &disc = m_closeIn;
        const double reach = disc.radius + 2 * m_candidateSlack;
        const double cx = disc.centre.x - from.x;
        const double cy = disc.centre.y - from.y;
        const double d = std::sqrt(cx * cx + cy * cy);
        if (!(d > 0))
            return false;
        // the chord lies this far from the partner, towards the disc's centre
        const double along = (sideB * sideB - reach * reach + d * d) / (2 * d);
        const double across2 = sideB * sideB - along * along;
        if (!(along > 0) || !(across2 > 0))
            return false;
        const double across = std::sqrt(across2);
        const double ux = cx / d;
        const double uy = cy / d;
        // from the disc's centre: the middle and the ends of the chord
        const double mx = along * ux - cx;
        const double my = along * uy - cy;
        const double ax = mx - across * uy;
        const double ay = my + across * ux;
        const double bx = mx + across * uy;
        const double by = my - across * ux;
        const double bulge = sideB - along + m_candidateSlack;
        const double need = (threshold + SumSlack) * (1 + RoundingSlack) + SumSlack
            - m_placedError + m_linearRounding
            + m_linearCurvature * reach * reach * (1 + RoundingSlack);
        if (PlanesClear(m_planes, ax, ay, bx, by, ux, uy, bulge, m_candidateSlack, need))
            return true;
        AddPlane(mx, my);
        if (PlanesClear(m_planes, ax, ay, bx, by, ux, uy, bulge, m_candidateSlack, need))
            return true;
        // Each half of the arc, from an end to its middle, bulges a quarter as much: the planes
        // met so far may clear both.
        const double tx = mx + (sideB - along) * ux;
        const double ty = my + (sideB - along) * uy;
        const auto halfClears = [&](double ex, double ey) {
            // the middle of the half's chord, seen from the partner
            const double hx = (ex + tx) / 2 + cx;
            const double hy = (ey + ty) / 2 + cy;
            const double h = std::sqrt(hx * hx + hy * hy);
            if (!(h > 0))
                return false;
            const double halfBulge =
                sideB - h + m_candidateSlack + RoundingSlack * (sideB + d + reach);
            return PlanesClear(m_planes, ex, ey, tx, ty, hx / h, hy / h, halfBulge,
                               m_candidateSlack, need);
        };
        return halfClears(ax, ay) && halfClears(bx, by);
    }

    // Up to this many partners a candidate's gaps are weighed directly (see NearlyOutOfReach) and
    // its error is summed one term at a time (see CandidateError).
    static constexpr std::size_t FewPartners = 4;

    // Whether the second candidate of the pair errs at least the threshold, found from its
    // position worked out without angles; the rounding that parts it from the true candidate
    // is taken off every distance. Not const: a candidate weighed at length becomes a landmark.
    bool NearlyOutOfReach(const PlanPoint &from, const PlanPoint &at, double sideB,
                          double threshold)
    {
        // the thresholds of a scan only come down: no later candidate needs a landmark then
        if (m_placedError >= threshold)
            return true;
        if (threshold > m_estimateCeiling)
            return false;
        const double x = at.x;
        const double y = at.y;
        const double slack = RoundingSlack * (std::abs(from.x) + std::abs(from.y) + sideB);
        if (m_partners.size() <= FewPartners) {
            // the gaps of a few partners cost less than a look at the landmarks
            double lower = m_placedError;
            for (const Partner &partner : m_partners) {
                const double dx = x - partner.x;
                const double dy = y - partner.y;
                const double gap = std::abs(partner.length - std::sqrt(dx * dx + dy * dy)) - slack
                    - partner.slack;
                if (gap > 0) {
                    lower += gap * partner.weight;
                    if (lower >= threshold)
                        return true;
                }
            }
            return false;
        }
        if (NearLandmarkOutOfReach(x, y, threshold))
            return true;
        // A candidate found out of reach becomes a landmark, which weighs every partner, and one
        // within reach weighs them all too: they are weighed at once, with no look at the
        // threshold on the way.
        const double lower = m_placedError + AllGaps(m_columns, x, y, slack);
        if (!(lower >= threshold))
            return false;
        AddLandmark(x, y, lower);
        return true;
    }

    // The error of a candidate changes by at most the sum of the partners' weights per cm it
    // moves, so a candidate near a position of known error that clears the threshold by more
    // than that clears it too.
    bool NearLandmarkOutOfReach(double x, double y, double threshold)
    {
        if (threshold != m_landmarkThreshold) {
            m_landmarkThreshold = threshold;
            for (std::size_t i = 0; i < m_landmarkCount; ++i)
                Reach(i);
        }
        return WithinReach(m_landmarkX.data(), m_landmarkY.data(), m_landmarkReach2.data(), x,
                           y);
    }

    void ForgetLandmarks()
    {
        m_landmarkThreshold = -1;
        // none kept since the last time (a scan of few partners keeps none): every slot is free
        if (m_landmarkCount == 0)
            return;
        m_landmarkCount = 0;
        m_nextLandmark = 0;
        // nothing left of a forgotten one can make a look's least unordered
        m_landmarkX.fill(0);
        m_landmarkY.fill(0);
        m_landmarkReach2.fill(-1);
    }

    // The squared distance within which a candidate clears the threshold by the landmark, less
    // the rounding of the candidate's position and of distances to the partners.
    void Reach(std::size_t i)
    {
        const double reach = (m_landmarkError[i] - m_landmarkThreshold) / m_weightSum
            - m_candidateSlack - m_partnerSlack;
        m_landmarkReach2[i] = reach > 0 ? reach * reach : -1;
    }

    // Keeps the position, of the estimate over every partner, which bounds its whole error from
    // below, as a landmark in place of the oldest.
    void AddLandmark(double x, double y, double estimate)
    {
        const double error = estimate - (SumSlack + RoundingSlack * estimate);
        const std::size_t i = m_landmarkCount < Landmarks ? m_landmarkCount++ : m_nextLandmark;
        m_landmarkX[i] = x;
        m_landmarkY[i] = y;
        m_landmarkError[i] = error;
        Reach(i);
        m_nextLandmark = (m_nextLandmark + 1) % Landmarks;
    }

    // The error sum with the candidate placed; once it reaches the bound only some value at or
    // above the bound. The terms are added in one order, so a full sum is the same every time.
    double CandidateError(const PlanPoint &candidate, double bound)
    {
        double error = m_placedError;
        const std::size_t count = m_near.size();
        if (count <= FewPartners) {
            // as PairErrors works each term out, one at a time: the wide unit's square roots and
            // divisions cost more than a few partners' worth
            const double *px = m_columns.x.data();
            const double *py = m_columns.y.data();
            const double *length = m_columns.length.data();
            for (std::size_t i = 0; i < count; ++i) {
                if (error >= bound)
                    return error;
                const double dx = px[i] - candidate.x;
                const double dy = py[i] - candidate.y;
                error += std::abs(length[i] - std::sqrt(dx * dx + dy * dy)) * 100 / length[i];
            }
            // placing it adds the same terms in the same order to the placed error
            m_wholeErrors[1] = m_wholeErrors[0];
            m_wholeErrors[0] = {candidate, error};
            return error;
        }
        // the terms a block at a time by the vector unit, added in the scan's order
        std::array<double, ErrorBlock> terms;
        for (std::size_t first = 0; first < count; first += ErrorBlock) {
            const std::size_t block = std::min(ErrorBlock, count - first);
            PairErrors(m_columns, candidate.x, candidate.y, first, block, terms.data());
            for (std::size_t i = 0; i < block; ++i) {
                if (error >= bound)
                    return error;
                error += terms[i];
            }
        }
        // the same terms in the same order as placing it adds them
        m_wholeErrors[1] = m_wholeErrors[0];
        m_wholeErrors[0] = {candidate, error};
        return error;
    }

    // std::acos(cosine), the cosine at the partner near[a] of the triangle with near[b] and the
    // corner placed, sideA from one partner to the other.
    double AngleAtP(std::size_t a, std::size_t b, double sideA, double cosine) const
    {
        const Near &p = m_near[a];
        const Near &q = m_near[b];
        // a work distance worked out from the positions is no measured length
        if (!m_cornerAngles || m_measurements.At(q.k, p.k) != sideA)
            return std::acos(cosine);
        std::atomic<double> &kept =
            m_cornerAngles[Index(p.slot) * m_cornerPartners + Index(q.slot)];
        double angle = kept.load(std::memory_order_relaxed);
        if (std::isnan(angle)) {
            angle = std::acos(cosine);
            kept.store(angle, std::memory_order_relaxed);
        }
        return angle;
    }

    // Which mirror position wins when both err by the same whole per cent.
    bool TieTakesFirst(int c, int p, int q) const
    {
        if (!m_backward) {
            if (p <= q)
                return p <= c && c <= q;
            return c >= p;
        }
        if (p <= q)
            return c < p || c > q;
        return q < c && c < p;
    }

    // The least error of a few candidates the scan meets, taken from the row whose circle passes
    // nearest the disc's centre, nearest the centre first (no error known: NoError).
    double LeastNear(const PlanPoint &centre, int newSince)
    {
        const std::size_t partners = m_near.size();
        m_distances.resize(partners);
        DistancesFrom(m_columns.x.data(), m_columns.y.data(), partners, centre.x, centre.y,
                      m_distances.data());
        std::size_t row = m_near.size();
        double nearest = std::numeric_limits<double>::infinity();
        for (std::size_t a = 0; a < m_near.size(); ++a) {
            const double off = std::abs(m_distances[a] - m_near[a].length);
            if (off < nearest) {
                nearest = off;
                row = a;
            }
        }
        if (row == m_near.size())
            return NoError;
        const int p = m_near[row].k;
        const bool oldRow = m_placedAt[Index(p)] < newSince;
        const PlanPoint from = m_position[Index(p)];
        const double sideB = m_near[row].length;
        // the row's second candidates and their distances from the centre, by the vector unit
        NoteNearRuns();
        FillRow(p);
        const CloseInDisc everywhere{centre, std::numeric_limits<double>::infinity(), 0, 0, 0};
        CandidatesInDisc(m_columns, m_rowSideA.data(), m_rowTowardsX.data(),
                         m_rowTowardsY.data(), from.x, from.y, sideB, everywhere,
                         m_inDisc.data(), m_rowAtX.data(), m_rowAtY.data());
        DistancesFrom(m_rowAtX.data(), m_rowAtY.data(), partners, centre.x, centre.y,
                      m_distances.data());
        // the nearest few, nearest first, kept as they come
        using Pick = std::tuple<double, std::size_t, double>; // off the centre, b, cosine
        std::array<Pick, CentrePicks> picks;
        std::size_t count = 0;
        for (std::size_t b = 0; b < m_near.size(); ++b) {
            const int q = m_near[b].k;
            const double sideA = m_rowSideA[b];
            if (q == p || !(sideA > 0) || (oldRow && m_placedAt[Index(q)] < newSince))
                continue;
            // (the cosine only decides which are kept: a pair that gives none is left out)
            if (count == CentrePicks && !(Pick{m_distances[b], b, 0} < picks[count - 1]))
                continue;
            const double sideC = m_near[b].length;
            const double cosine = CosineAtP(sideA, sideB, sideC);
            if (std::abs(cosine) > 1)
                continue;
            const Pick pick{m_distances[b], b, cosine};
            std::size_t k = count < CentrePicks ? count++ : count - 1;
            for (; k > 0 && pick < picks[k - 1]; --k)
                picks[k] = picks[k - 1];
            picks[k] = pick;
        }
        double least = NoError;
        for (std::size_t k = 0; k < count; ++k) {
            const auto [off, b, cosine] = picks[k];
            const PlanPoint to = m_position[Index(m_near[b].k)];
            const double alpha = std::acos(cosine);
            const double theta = from == to ? std::numbers::pi / 2 : Bearing(from, to);
            const PlanPoint second = AtBearing(from, sideB, theta + alpha);
            const double error = CandidateError(second, least);
            if (error < least) {
                least = error;
                m_leastAt = second;
            }
        }
        return least;
    }

    // What a scan of the candidate pairs of a corner found.
    struct Scan {
        double best = NoError;
        PlanPoint position{0, 0};
        bool estimatesOnly = true; // no candidate's error was summed
        bool stopped = false;      // ended at an exact candidate of the pair (stopP, stopQ)
        int stopP = 0;
        int stopQ = 0;
    };

    // Scans the candidate pairs of c in order; with a disc, only candidates inside it, which
    // leaves out only candidates erring at least its threshold. False when told to stop.
    bool RunScan(int c, int newSince, const CloseInDisc *disc, Scan &out)
    {
        double cap = disc ? disc->threshold : std::numeric_limits<double>::infinity();
        m_planes.Clear();
        m_nextPlane = 0;
        if (disc) {
            // whole words of 64, nothing inside past the row's end
            m_inDisc.resize((m_near.size() + 63) / 64 * 64);
            std::fill(m_inDisc.begin() + static_cast<std::ptrdiff_t>(m_near.size()),
                      m_inDisc.end(), std::uint64_t{0});
            m_inDiscBits.resize((m_near.size() + 63) / 64);
            NoteNearRuns();
            // how far each row's partner lies from the centre, for all rows at once, and which
            // rows' circles pass near enough: most rows of a wide scan miss the disc
            m_centreDistances.resize(m_near.size());
            DistancesFrom(m_columns.x.data(), m_columns.y.data(), m_near.size(), disc->centre.x,
                          disc->centre.y, m_centreDistances.data());
            RowsNearCentre(m_centreDistances.data(), m_columns.length.data(), m_near.size(),
                           disc->rowReach, m_inDisc.data());
            m_rowsNearBits.resize(m_inDiscBits.size());
            MarksAsBits(m_inDisc.data(), m_rowsNearBits.size(), m_rowsNearBits.data());
            // no candidate of a whole per cent above the least can be the one taken
            if (disc->least < PlaceableBelow)
                cap = std::min(cap, std::trunc(disc->least) + 1 + SumSlack);
        }
        double best = NoError;
        double bound = Bound(best); // changes only with the best
        bool stopped = false;
        bool runsNoted = disc != nullptr;
        bool worthWhole = false; // the last row weighed worked out most of its candidates
        // with a disc, only the rows whose circles pass near its centre (see RowsNearCentre):
        // every candidate of a row lies on the circle of radius sideB around its partner
        for (std::size_t a = disc ? NextBit(m_rowsNearBits, 0) : 0; a < m_near.size() && !stopped;
             a = disc ? NextBit(m_rowsNearBits, a + 1) : a + 1) {
            if (m_near.size() > CancelRowsAbove && Stopped())
                return false;
            const int p = m_near[a].k;
            const bool oldRow = m_placedAt[Index(p)] < newSince;
            const PlanPoint from = m_position[Index(p)];
            const double sideB = m_near[a].length;
            if (disc && ArcOutOfReach(from, sideB, std::min(bound + SumSlack, cap)))
                continue;
            // (with a disc, a row that meets it is seldom out of reach as a whole)
            if (!disc && RowOutOfReach(from, sideB, bound + SumSlack))
                continue;
            if (disc) {
                FillRow(p);
                CandidatesInDisc(m_columns, m_rowSideA.data(), m_rowTowardsX.data(),
                                 m_rowTowardsY.data(), from.x, from.y, sideB, *disc,
                                 m_inDisc.data(), m_rowAtX.data(), m_rowAtY.data());
                MarkInDisc();
            }
            // Without a disc a wide row's candidates are worked out together too, once the row
            // before worked out most of its own: a scan often ends in its first row, and where
            // the lengths are far apart most pairs give no candidate.
            const bool wholeRow = disc || worthWhole;
            std::size_t workedOut = 0;
            if (!disc && wholeRow) {
                if (!runsNoted) {
                    NoteNearRuns();
                    runsNoted = true;
                }
                FillRow(p);
                const CloseInDisc everywhere{from, std::numeric_limits<double>::infinity(), 0, 0,
                                             0};
                CandidatesInDisc(m_columns, m_rowSideA.data(), m_rowTowardsX.data(),
                                 m_rowTowardsY.data(), from.x, from.y, sideB, everywhere,
                                 m_inDisc.data(), m_rowAtX.data(), m_rowAtY.data());
            }
            const std::size_t rowTwin = m_twin[a];
            const bool rowRepeats = rowTwin != a && RowRepeats(a, rowTwin);
            for (std::size_t b = disc ? NextBit(m_inDiscBits, 0) : 0; b < m_near.size();
                 b = disc ? NextBit(m_inDiscBits, b + 1) : b + 1) {
                const int q = m_near[b].k;
                const double sideA = wholeRow ? m_rowSideA[b] : Work(q, p);
                if (q == p || !(sideA > 0) || (oldRow && m_placedAt[Index(q)] < newSince))
                    continue;
                // the same corner places and lengths give the same candidates as a pair met
                // before, and a candidate met again changes nothing
                if (rowRepeats && b != rowTwin)
                    continue;
                const std::size_t columnTwin = m_twin[b];
                if (columnTwin != b && columnTwin != a
                    && Work(m_near[columnTwin].k, p) == sideA)
                    continue;
                const double sideC = m_near[b].length;
                const double cosine = CosineAtP(sideA, sideB, sideC);
                if (std::abs(cosine) > 1)
                    continue;
                const PlanPoint to = m_position[Index(q)];
                // the comparison reads the second candidate's error whichever is chosen, so a
                // second candidate that neither beats the best nor ends the scan leaves no trace
                // (the trial position of a corner still open is read by nothing)
                // with a disc the row's candidates are worked out already
                const PlanPoint at = wholeRow ? PlanPoint{m_rowAtX[b], m_rowAtY[b]}
                                              : SecondCandidate(p, q, sideB, cosine);
                ++workedOut;
                if (disc && PlanesOutOfReach(at, std::min(bound + SumSlack, cap)))
                    continue;
                if (NearlyOutOfReach(from, at, sideB, std::min(bound + SumSlack, cap)))
                    continue;
                const double alpha = AngleAtP(a, b, sideA, cosine);
                const double theta = from == to ? std::numbers::pi / 2 : Bearing(from, to);
                const PlanPoint second = AtBearing(from, sideB, theta + alpha);
                out.estimatesOnly = false;
                const double error2 = CandidateError(second, bound);
                if (error2 >= bound)
                    continue;
                const double whole2 = std::trunc(error2);
                if (error2 < std::min(std::trunc(best), PlaceableBelow)) {
                    const PlanPoint first = AtBearing(from, sideB, theta - alpha);
                    const double whole1 = std::trunc(CandidateError(first, whole2 + 1));
                    const bool takeFirst =
                        whole1 != whole2 ? whole1 < whole2 : TieTakesFirst(c, p, q);
                    best = error2;
                    bound = Bound(best);
                    out.position = takeFirst ? first : second;
                }
                if (error2 < ExactCandidate) {
                    stopped = true;
                    out.stopped = true;
                    out.stopP = p;
                    out.stopQ = q;
                    break;
                }
            }
            worthWhole = m_near.size() >= WholeRowsFrom && workedOut * 4 >= m_near.size() * 3;
        }
        out.best = best;
        return true;
    }

    // The work distances of row p to the partners and the unit vectors towards them, for
    // CandidatesInDisc, with room for what it works out; the partners' runs noted before (see
    // NoteNearRuns).
    void FillRow(int p)
    {
        const std::size_t count = m_near.size();
        for (std::vector<double> *row :
             {&m_rowSideA, &m_rowTowardsX, &m_rowTowardsY, &m_rowAtX, &m_rowAtY})
            row->resize(count);
        m_inDisc.resize(std::max(m_inDisc.size(), count));
        const std::size_t row = Index(p) * Index(m_n);
        FillPlacedTowards(p);
        const double *towardsX = &m_placedTowardsX[row];
        const double *towardsY = &m_placedTowardsY[row];
        // the measurements are symmetric: row p is read along, not down a column
        const double *measured = &m_measurements.distance[row];
        // runs of partners next to each other in both tables, a stretch of each at a time
        for (const NearRun &run : m_nearRuns) {
            const std::ptrdiff_t length = static_cast<std::ptrdiff_t>(run.length);
            double *sideA = &m_rowSideA[run.first];
            double *rowX = &m_rowTowardsX[run.first];
            double *rowY = &m_rowTowardsY[run.first];
            const double *fromA = &measured[run.corner];
            const double *fromX = &towardsX[run.order];
            const double *fromY = &towardsY[run.order];
            // each direction a loop of its own, which the compiler turns into whole passes
            if (run.cornerStep > 0)
                for (std::ptrdiff_t j = 0; j < length; ++j)
                    sideA[j] = fromA[j];
            else
                for (std::ptrdiff_t j = 0; j < length; ++j)
                    sideA[j] = fromA[-j];
            if (run.orderStep > 0) {
                for (std::ptrdiff_t j = 0; j < length; ++j) {
                    rowX[j] = fromX[j];
                    rowY[j] = fromY[j];
                }
            } else {
                for (std::ptrdiff_t j = 0; j < length; ++j) {
                    rowX[j] = fromX[-j];
                    rowY[j] = fromY[-j];
                }
            }
        }
        // pairs not measured take their work distances, unless p is measured to every corner
        if (m_measurements.neighbours[Index(p)].size() + 1 < Index(m_n))
            for (std::size_t b = 0; b < count; ++b)
                if (m_rowSideA[b] == 0)
                    m_rowSideA[b] = Work(m_near[b].k, p);
    }

    // A run of partners, from the first on, whose corners and orders placed both go up or down
    // by one from each to the next: most partners are measured to a stretch of the outline
    // placed in a row, in either direction.
    struct NearRun {
        std::size_t first, length;
        int corner, order;         // of the first
        int cornerStep, orderStep; // 1 or -1
    };

    // Notes the runs of the partners before the rows of a placement are filled.
    void NoteNearRuns()
    {
        // the partners and their orders stay as they are till the corner is placed
        if (m_nearRunsNoted)
            return;
        m_nearRunsNoted = true;
        m_nearRuns.clear();
        int lastCorner = 0; // of the partner before: the end of the last run
        int lastOrder = 0;
        for (std::size_t b = 0; b < m_near.size(); ++b) {
            const int corner = m_near[b].k;
            const int order = m_placedAt[Index(corner)];
            const int cornerStep = corner - lastCorner;
            const int orderStep = order - lastOrder;
            lastCorner = corner;
            lastOrder = order;
            if (!m_nearRuns.empty()) {
                NearRun &last = m_nearRuns.back();
                if (last.length == 1 && std::abs(cornerStep) == 1 && std::abs(orderStep) == 1) {
                    last.cornerStep = cornerStep;
                    last.orderStep = orderStep;
                    ++last.length;
                    continue;
                }
                if (cornerStep == last.cornerStep && orderStep == last.orderStep) {
                    ++last.length;
                    continue;
                }
            }
            m_nearRuns.push_back({b, 1, corner, order, 1, 1});
        }
    }

    // The unit vectors from placed corner p towards every placed corner, in the order placed:
    // placed corners never move, so each scan of the attempt only adds those placed since the
    // last, the vector unit a pass at a time.
    void FillPlacedTowards(int p)
    {
        const std::size_t placed = Index(m_placedCount);
        if (m_placedXYAttempt != m_attempt) {
            m_placedXYAttempt = m_attempt;
            m_placedXYCount = 0;
        }
        for (; m_placedXYCount < placed; ++m_placedXYCount) {
            const PlanPoint &at = m_position[Index(m_placedList[m_placedXYCount])];
            m_placedX[m_placedXYCount] = at.x;
            m_placedY[m_placedXYCount] = at.y;
        }
        std::size_t &filled = m_placedTowardsCount[Index(p)];
        if (m_placedTowardsAttempt[Index(p)] != m_attempt) {
            m_placedTowardsAttempt[Index(p)] = m_attempt;
            filled = 0;
        }
        if (filled == placed)
            return;
        const std::size_t row = Index(p) * Index(m_n);
        const PlanPoint &from = m_position[Index(p)];
        TowardsEach(from.x, from.y, &m_placedX[filled], &m_placedY[filled], placed - filled,
                    &m_placedTowardsX[row + filled], &m_placedTowardsY[row + filled]);
        filled = placed;
    }

    // The row's candidates inside the disc, a bit each: few are, and the scan goes from one to
    // the next.
    void MarkInDisc()
    {
        MarksAsBits(m_inDisc.data(), m_inDiscBits.size(), m_inDiscBits.data());
    }

    // The first partner from b on whose bit is set, as for the candidates of a row inside the
    // disc (the row's length when none).
    std::size_t NextBit(const std::vector<std::uint64_t> &marks, std::size_t b) const
    {
        std::size_t word = b / 64;
        if (word >= marks.size())
            return m_near.size();
        std::uint64_t bits = marks[word] & (~std::uint64_t{0} << (b % 64));
        while (bits == 0) {
            if (++word == marks.size())
                return m_near.size();
            bits = marks[word];
        }
        return word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
    }

    void Place(int c)
    {
        if (m_placed[Index(c)]) {
            NoteBadTriangle(c, true, false, 0, 0);
            return;
        }
        if (m_placedError >= PlaceableBelow) {
            // every candidate errs at least this much: none is taken and no scan ends early
            m_neverPlaced = true;
            NoteBadTriangle(c, false, false, 0, 0);
            return;
        }
        m_near.clear();
        m_nearRunsNoted = false;
        m_linearKept = false;
        m_wholeErrors = {};
        const std::vector<int> &neighbours = m_measurements.neighbours[Index(c)];
        const auto take = [&](std::size_t slot) {
            const int k = neighbours[slot];
            if (m_placed[Index(k)])
                m_near.push_back({k, static_cast<int>(slot), m_measurements.At(k, c)});
        };
        if (m_backward)
            for (std::size_t slot = neighbours.size(); slot-- > 0;)
                take(slot);
        else
            for (std::size_t slot = 0; slot < neighbours.size(); ++slot)
                take(slot);
        const std::ptrdiff_t anglesAt = m_angleAt[Index(c)];
        m_cornerAngles = anglesAt < 0 ? nullptr : m_angles + anglesAt;
        m_cornerPartners = neighbours.size();

        // the partners, their columns and what the estimates take of them all, in one pass
        const std::size_t partners = m_near.size();
        m_partners.resize(partners);
        // as many partners as the last placement: the columns' padding is still clear
        if (m_columns.count != partners)
            m_columns.Assign(partners);
        double weightSum = 0;
        double partnerSlack = 0;
        double farthest = 0;
        double longest = 0;
        double span = 0; // of the partners from the first, along x and y
        double heaviest = 0;
        const PlanPoint first = partners > 0 ? m_position[Index(m_near[0].k)] : PlanPoint{};
        for (std::size_t k = 0; k < partners; ++k) {
            const Near &near = m_near[k];
            const PlanPoint &at = m_position[Index(near.k)];
            const Partner partner{at.x, at.y, near.length, 100 / near.length,
                                  RoundingSlack * (std::abs(at.x) + std::abs(at.y) + near.length)};
            m_partners[k] = partner;
            m_columns.x[k] = partner.x;
            m_columns.y[k] = partner.y;
            m_columns.length[k] = partner.length;
            m_columns.weight[k] = partner.weight;
            m_columns.slack[k] = partner.slack;
            weightSum += partner.weight;
            partnerSlack = std::max(partnerSlack, partner.slack);
            farthest = std::max(farthest, std::abs(partner.x) + std::abs(partner.y));
            longest = std::max(longest, partner.length);
            span = std::max(span, std::abs(partner.x - first.x) + std::abs(partner.y - first.y));
            heaviest = std::max(heaviest, partner.weight);
        }
        // only closing in takes the way down to the least error
        if (partners >= CloseInFrom) {
            m_rough.Assign(partners);
            for (std::size_t k = 0; k < partners; ++k) {
                const Partner &partner = m_partners[k];
                m_rough.x[k] = static_cast<float>(partner.x);
                m_rough.y[k] = static_cast<float>(partner.y);
                m_rough.length[k] = static_cast<float>(partner.length);
                m_rough.weight[k] = static_cast<float>(partner.weight);
            }
        }
        ForgetLandmarks();
        m_weightSum = weightSum;
        m_partnerSlack = partnerSlack;
        m_partnerSpan = span;
        m_partnerLongest = longest;
        m_partnerHeaviest = heaviest;
        // as NearlyOutOfReach takes it for a candidate from any partner
        m_candidateSlack = RoundingSlack * (farthest + longest);
        // A candidate lies within the longest length of a partner, so within that and twice the
        // span of every other; it misses a partner's length by no more than the two.
        m_estimateCeiling =
            (m_placedError + m_weightSum * (longest + 2 * span + m_candidateSlack))
                * (1 + RoundingSlack)
            + SumSlack;
        if (OutOfReach(PlaceableBelow + SumSlack)) {
            m_neverPlaced = true; // the pair's gap stays, and the budget only shrinks
            NoteBadTriangle(c, false, false, 0, 0); // as a scan that weighed and took nothing
            return;
        }
        FindTwins();
        // pairs placed before the last scan of c that took nothing and weighed every candidate
        // by its estimate alone still err too much: their errors only grew since
        const int newSince = m_failedAt[Index(c)];
        m_failedAt[Index(c)] = -1;
        Scan scan;
        bool scanned = false;
        // Closing in first only costs after a corner placed by an exact candidate (the next one
        // most likely stops at one early too) and where it failed just before (the lengths
        // disagree too much); after failures in a row it waits ever longer.
        Closing closing = Closing::Failed;
        if (m_near.size() >= CloseInFrom && !m_lastExact) {
            if (m_closeInWait > 0) {
                --m_closeInWait;
            } else {
                closing = CloseIn(newSince);
                const bool failed = closing == Closing::Failed;
                m_closeInFailures = failed ? std::min(m_closeInFailures + 1, CloseInMostWaits) : 0;
                m_closeInWait = failed ? (1 << m_closeInFailures) - 1 : 0;
            }
        }
        if (closing == Closing::NoneToPlace) {
            m_neverPlaced = true;
            // as a scan that weighed every candidate by its estimate alone and took none
            m_lastExact = false;
            m_failedAt[Index(c)] = m_placedCount;
            if (!m_badPairs[Index(c)].empty())
                NoteBadTriangle(c, false, false, 0, 0);
            return;
        }
        if (closing == Closing::Disc) {
            if (!RunScan(c, newSince, &m_closeIn, scan))
                return;
            // The corner goes to the first candidate, in the order of the scan, of the least
            // whole per cent. The scan saw every candidate erring less than its threshold (less
            // the rounding of a sum), so it found that one when it errs less too.
            scanned = scan.best < PlaceableBelow
                && std::trunc(scan.best) + 1 + SumSlack <= m_closeIn.threshold;
        }
        if (!scanned) {
            scan = Scan{};
            ForgetLandmarks();
            if (!RunScan(c, newSince, nullptr, scan))
                return;
        }
        const double best = scan.best;
        const PlanPoint bestPosition = scan.position;
        m_lastExact = scan.stopped;
        if (!m_badPairs[Index(c)].empty())
            NoteBadTriangle(c, false, scan.stopped, scan.stopP, scan.stopQ);
        if (!(best < PlaceableBelow)) {
            if (scan.estimatesOnly)
                m_failedAt[Index(c)] = m_placedCount;
            return;
        }
        PlaceAt(c, bestPosition);
        for (const auto &whole : m_wholeErrors)
            if (whole && whole->first == bestPosition) {
                m_placedError = whole->second;
                return;
            }
        for (const Near &near : m_near)
            m_placedError +=
                PairErrorPercent(near.length, Distance(bestPosition, m_position[Index(near.k)]));
    }

    struct Near {
        int k;
        int slot; // of k among the measured partners of the corner
        double length;
    };
    // A placed partner as the estimate of a candidate's error reads it.
    struct Partner {
        double x, y, length;
        double weight; // per cent per cm
        double slack;  // rounding of distances to it
    };

    int m_n;
    const SolverDistances &m_measurements;
    bool m_noSelfCrossing;
    const std::vector<std::vector<BadTriangle>> &m_badPairs;
    const std::vector<std::ptrdiff_t> &m_angleAt; // see Problem::angles
    std::atomic<double> *m_angles;
    std::atomic<double> *m_cornerAngles = nullptr; // those of the corner being placed, if kept
    std::size_t m_cornerPartners = 0;              // its measured partners
    Steering &m_steering;
    const TriangulationCancel *m_ask;
    bool m_stopped = false;
    bool m_backward = false;
    std::optional<BadTriangle> m_named; // the last triangle the current attempt named
    std::vector<PlanPoint> m_position;
    std::vector<char> m_placed;
    std::vector<int> m_placedAt; // order in which the placed corners were placed
    std::vector<int> m_failedAt; // see Place; -1 when every pair is to be weighed
    int m_placedCount = 0;
    double m_placedError = 0; // per cent over the measured pairs of placed corners
    std::vector<int> m_placedList; // the placed corners, in the order placed
    std::vector<Near> m_near;
    std::vector<std::size_t> m_order; // work list of FindTwins
    std::vector<std::size_t> m_twin;  // see FindTwins
    std::size_t m_twinsOwn = 0;       // m_twin[k] is k below this
    bool m_stacked = false; // two placed corners of the attempt stand on one place
    std::vector<int> m_spots; // see NoteSpot: open addressing, -1 for a free slot
    std::vector<Partner> m_partners;  // m_near, for the estimates of candidates' errors
    PartnerColumns m_columns;         // the same, as AddGaps reads them
    RoughColumns m_rough;             // ... and as the way down to the least error reads them
    LinearColumns m_linear;           // the same, as the linear estimate reads them
    std::vector<std::pair<int, int>> m_arcs; // work list of LinearReach
    // of m_linear as LinearReach left it for the disc: the sum of weight / 2d, and the weighed
    // rounding of the distances and of the linear misses
    double m_linearCurvature = 0;
    double m_linearRounding = 0;
    // the position m_linear was worked out about for the placement under way, if any, and
    // whether it stands on a partner
    PlanPoint m_linearAt;
    bool m_linearKept = false;
    bool m_linearOnPartner = false;
    PlaneColumns m_planes{}; // the latest few, see PlanesOutOfReach
    std::size_t m_nextPlane = 0;
    std::vector<double> m_rowSideA;   // a row's work distances, see RunScan
    std::vector<double> m_rowTowardsX, m_rowTowardsY; // and its unit vectors
    // n x n, see TowardsOf: the unit vectors, and the attempt each was worked out in; none
    // until first asked (the vectors left as allocated: each is written before it is read, and a
    // room of 200 corners would clear 640 kB for every pass of every thread)
    struct UnitVector {
        double x, y;
    };
    mutable std::unique_ptr<UnitVector[]> m_towards;
    mutable std::vector<unsigned> m_towardsAttempt;
    // n x n, see FillPlacedTowards: row p's unit vectors towards the placed corners in the order
    // placed (left as allocated, as above), how many of a row are worked out and in which
    // attempt; and the placed corners' positions in that order
    std::unique_ptr<double[]> m_placedTowardsX, m_placedTowardsY;
    std::vector<std::size_t> m_placedTowardsCount;
    std::vector<unsigned> m_placedTowardsAttempt;
    std::vector<double> m_placedX, m_placedY;
    std::size_t m_placedXYCount = 0;
    unsigned m_placedXYAttempt = 0;
    SideGrid m_sides; // the complete sides, while the crossing test is on
    unsigned m_attempt = 0;
    std::vector<std::uint64_t> m_inDisc; // a row's candidates inside the disc, see RunScan
    std::vector<std::uint64_t> m_inDiscBits; // the same, a bit each
    std::vector<std::uint64_t> m_rowsNearBits; // the rows that may meet the disc, see RunScan
    std::vector<double> m_rowAtX, m_rowAtY; // and where its candidates lie
    std::vector<double> m_distances; // see CloseIn and LeastNear
    std::vector<double> m_centreDistances; // the partners' from the disc's centre, see RunScan
    std::vector<NearRun> m_nearRuns;       // see NoteNearRuns
    bool m_nearRunsNoted = false;          // for the partners of the placement under way
    PlanPoint m_leastAt; // where LeastNear found its least
    // the last two candidates of the placement whose errors were summed whole, the newest first
    // (see CandidateError)
    std::array<std::optional<std::pair<PlanPoint, double>>, 2> m_wholeErrors;
    // The latest few positions of the current scan whose whole error is known, a value an array.
    std::array<double, Landmarks> m_landmarkX{};
    std::array<double, Landmarks> m_landmarkY{};
    std::array<double, Landmarks> m_landmarkError{};
    // see Reach; a free slot's reaches nothing
    std::array<double, Landmarks> m_landmarkReach2 = [] {
        std::array<double, Landmarks> none;
        none.fill(-1);
        return none;
    }();
    std::size_t m_landmarkCount = 0;
    std::size_t m_nextLandmark = 0;
    double m_weightSum = 0;    // of the partners: per cent per cm a candidate moves
    double m_partnerSlack = 0; // the largest rounding of distances to a partner
    double m_candidateSlack = 0; // the largest rounding of a candidate's position
    // No estimate of a candidate's error reaches it: a scan that has no candidate yet skips them.
    double m_estimateCeiling = 0;
    // of the partners: the span from the first along x and y, the longest length, the largest
    // weight
    double m_partnerSpan = 0;
    double m_partnerLongest = 0;
    double m_partnerHeaviest = 0;
    double m_landmarkThreshold = -1; // the one the landmarks' reaches are for
    CloseInDisc m_closeIn;
    bool m_lastExact = false; // the last scan of the attempt stopped at an exact candidate
    // A corner of the attempt can never be placed: every position errs too much, and errors only
    // grow as corners are placed. The attempt cannot end complete.
    bool m_neverPlaced = false;
    int m_closeInFailures = 0; // in a row
    int m_closeInWait = 0;     // placements before the next try
    double m_closeInFirst = 0; // where the last proof's first ring held
    // the direction, of RingDirections, of the cell where the last ring of a proof failed
    mutable int m_ringFailedAt = 0;
};

// Every ordered pair of measured partners, p before q as they are listed: with every pair
// measured that is n cubed triangles, worked out a pass of the vector unit at a time. The
// distances are symmetric, so the lengths from p are read along its row.
void Problem::CollectBadPairs(int c)
{
    const std::vector<int> &near = measurements.neighbours[Index(c)];
    const std::size_t count = near.size();
    const std::size_t words = (count + 63) / 64;
    std::vector<double> sideC(count);
    std::vector<std::uint64_t> marks(words * 64, 0), bits(words);
    for (std::size_t k = 0; k < count; ++k)
        sideC[k] = measurements.At(c, near[k]);
    for (int p : near) {
        const double *row =
            measurements.distance.data() + Index(p) * Index(measurements.cornerCount);
        TrianglesThatCannotClose(row, near.data(), measurements.At(p, c), sideC.data(), count,
                                 marks.data());
        MarksAsBits(marks.data(), words, bits.data());
        for (std::size_t w = 0; w < words; ++w)
            for (std::uint64_t word = bits[w]; word != 0; word &= word - 1)
                badPairs[Index(c)].push_back(
                    {c, p, near[w * 64 + static_cast<std::size_t>(std::countr_zero(word))]});
    }
}

int NextStartUp(std::span<const int> diagonalCounts, int from)
{
    for (int s = from; s < static_cast<int>(diagonalCounts.size()); ++s)
        if (diagonalCounts[static_cast<std::size_t>(s)] > 0)
            return s;
    return -1;
}

int NextStartDown(std::span<const int> diagonalCounts, int from)
{
    for (int s = from; s >= 0; --s)
        if (diagonalCounts[static_cast<std::size_t>(s)] > 0)
            return s;
    return -1;
}

// The cores this process may run on: a process held to a few of the machine's cores gains nothing
// from a thread for each of the others.
// Tells the attempts still running to stop when it goes.
struct StopOnLeaving {
    Steering &steering;
    ~StopOnLeaving() { steering.stop = true; }
};

// The memory of the last triangulation as this one reads and then rewrites it: each attempt
// kept rewrites the record of its start in place, so none of it holds from here until Keep.
class Recollection {
public:
    Recollection(TriangulationMemory *memory, const Problem &problem)
        : m_memory(memory), m_n(problem.measurements.cornerCount)
    {
        if (!m_memory)
            return;
        for (int pass = 0; pass < 2; ++pass) {
            m_kept[pass].assign(Index(m_n), KeptCount{});
            m_usable[pass].assign(Index(m_n), 0);
        }
        FindUsable(problem);
        // (an exception, a throwing callback say, leaves records half rewritten)
        m_memory->cornerCount = 0;
        m_memory->pairs.clear();
        // a record per start; each keeps its room from build to build
        for (std::vector<std::vector<Step>> &records : m_memory->steps)
            records.resize(Index(m_n));
    }

    // What the attempt from the start takes, and where it keeps what it places when asked to.
    Recall For(int start, bool backward, bool keep)
    {
        const int pass = backward ? 1 : 0;
        if (m_usable[pass].empty() || start < 0 || start >= m_n)
            return {};
        Recall recall;
        std::vector<Step> &record = m_memory->steps[pass][Index(start)];
        if (const std::size_t usable = m_usable[pass][Index(start)]; usable > 0) {
            recall.steps = {record.data(), usable};
            m_taken.fetch_add(usable, std::memory_order_relaxed);
        }
        if (keep) {
            recall.record = &record;
            recall.kept = &m_kept[pass][Index(start)].steps;
        }
        return recall;
    }

    // The memory holds, per start, the longer of what this triangulation placed and what the
    // last one placed as far as it still holds: an attempt given up sooner under a lower best
    // leaves the next one all the last placed. A record rewritten is the longer: its attempt took
    // all the steps that hold before placing any. Cancelled, the same holds: an attempt stopped
    // has kept only the corners it placed whole.
    void Keep(const Problem &problem)
    {
        if (!m_memory)
            return;
        TriangulationMemory &memory = *m_memory;
        memory.taken = m_taken.load();
        for (int pass = 0; pass < 2; ++pass)
            for (std::size_t start = 0; start < Index(m_n); ++start) {
                std::vector<Step> &record = memory.steps[pass][start];
                // (cut, not emptied: the room is this start's next time)
                record.resize(std::max(m_kept[pass][start].steps, m_usable[pass][start]));
            }
        memory.noSelfCrossing = problem.noSelfCrossing;
        memory.namesTriangles = problem.namesTriangles;
        memory.pairs = problem.measurements.pairs;
        memory.cornerCount = m_n;
    }

private:
    // Per start, how many of its steps in the memory hold for these lengths.
    void FindUsable(const Problem &problem)
    {
        const std::vector<MeasuredPair> &pairs = problem.measurements.pairs;
        const std::vector<MeasuredPair> &before = m_memory->pairs;
        if (m_memory->cornerCount != m_n || m_memory->noSelfCrossing != problem.noSelfCrossing
            || before.size() != pairs.size())
            return;
        // Where a measured triangle cannot close, the placement of each corner looks at those
        // of its own too, placed or not: a changed length is read by the placements of its two
        // and of the corners measured to both. Marked here are its two and every corner measured
        // to one of them: a few more than read it, found in one look at each corner.
        const bool triangles = problem.namesTriangles || m_memory->namesTriangles;
        const std::vector<std::vector<int>> &neighbours = problem.measurements.neighbours;
        std::vector<std::vector<int>> changedWith(Index(m_n)); // per corner, changed lengths to
        std::vector<char> reads(Index(m_n), 0);
        std::vector<char> neighboursRead(Index(m_n), 0);
        for (std::size_t k = 0; k < pairs.size(); ++k) {
            if (pairs[k].i != before[k].i || pairs[k].j != before[k].j)
                return; // other pairs measured: other partners to every scan
            if (pairs[k].length == before[k].length)
                continue;
            const int i = pairs[k].i;
            const int j = pairs[k].j;
            changedWith[Index(i)].push_back(j);
            changedWith[Index(j)].push_back(i);
            if (triangles && !neighboursRead[Index(i)]) {
                neighboursRead[Index(i)] = 1;
                reads[Index(i)] = 1;
                for (const int c : neighbours[Index(i)])
                    reads[Index(c)] = 1; // j among them
            }
        }
        // An attempt places its corners in turn from its start while none stays open (the only
        // steps kept): a changed length is first read where the later of its two is placed, or
        // where the first corner marked is placed. Only as far as the steps kept is looked at.
        for (int pass = 0; pass < 2; ++pass) {
            if (m_memory->steps[pass].size() != Index(m_n))
                continue;
            for (int start = 0; start < m_n; ++start) {
                const auto order = [&](int c) {
                    return pass == 0 ? (c - start + m_n) % m_n : (start - c + m_n) % m_n;
                };
                const std::size_t steps = m_memory->steps[pass][Index(start)].size();
                const int last = static_cast<int>(std::min(steps + 2, Index(m_n)));
                int firstRead = 0;
                for (; firstRead < last; ++firstRead) {
                    const int c = pass == 0 ? (start + firstRead) % m_n
                                            : (start - firstRead + m_n) % m_n;
                    if (triangles && reads[Index(c)])
                        break;
                    if (std::ranges::any_of(changedWith[Index(c)],
                                            [&](int q) { return order(q) < firstRead; }))
                        break;
                }
                m_usable[pass][Index(start)] = std::min(steps, Index(std::max(firstRead - 2, 0)));
            }
        }
    }

    TriangulationMemory *m_memory;
    int m_n;
    std::vector<std::size_t> m_usable[2]; // per start: its steps in the memory still right
    // A line of the cache each: the attempts running at once count their steps one by one, and
    // counts side by side made each count a write to a line another core was writing.
    struct alignas(64) KeptCount {
        std::size_t steps = 0;
    };
    std::vector<KeptCount> m_kept[2]; // ... its steps this one took or placed, in a row
    std::atomic<std::size_t> m_taken{0};
};

// Hands the attempts of a pass to threads of their own, and takes their outcomes in the order
// of the starts, so that the result is the one of trying the starts one after another. The
// caller's thread only reports progress and asks for Cancel.
class Search {
public:
    Search(const Problem &problem, const TriangulationProgress &progress,
           const TriangulationCancel &cancel, int attemptsInAll, Recollection &recollection)
        : m_problem(problem), m_progress(progress), m_cancel(cancel),
          m_attemptsInAll(attemptsInAll), m_recollection(recollection)
    {
    }

    bool Cancelled() const { return m_cancelled; }
    double BestError() const { return m_best; }

    // Runs the hinted attempts before the passes; the least error of those complete bounds every
    // attempt of both. The result stays the one of the starts one after another: the first start
    // of the least error errs no more than that hint, and the bound never falls to the errors
    // that end the search or leave out the backward pass, so an attempt that could do either
    // runs on.
    void Bound(std::span<const TriangulationStart> hints)
    {
        if (hints.empty() || AskCancel())
            return;
        Triangulator triangulator(m_problem, m_steering, &m_cancel);
        for (const TriangulationStart &hint : hints) {
            AttemptOutcome outcome;
            // a hint after the first gives up once it cannot beat those before it
            triangulator.Attempt(hint.start, hint.backward, Run::UntilHopeless, outcome, false,
                                 m_recollection.For(hint.start, hint.backward, false));
            if (outcome.stopped) {
                m_cancelled = true;
                return;
            }
            // an attempt erring exactly as much still counts: the first such is kept
            if (outcome.complete && outcome.acceptable)
                m_steering.best = std::nextafter(
                    std::max({outcome.error, ExactTrial, BackwardAbove}), NoError);
        }
    }

    // Runs the attempts from the given starts; true when one of them ended the search.
    bool RunPass(const std::vector<int> &starts, bool backward, std::vector<AttemptOutcome> &out)
    {
        const std::size_t count = starts.size();
        out.assign(count, AttemptOutcome{});
        if (count == 0 || AskCancel())
            return false;
        std::vector<char> done(count, 0);
        std::size_t merged = 0;
        std::atomic<std::size_t> next{0};
        bool ended = false;
        m_steering.stop = false;
        std::mutex mutex;
        std::condition_variable changed;
        std::exception_ptr failure; // a worker's, thrown again once all have stopped
        // The last attempt of the backward pass gives the result its work distances: given up,
        // it would run again from its start on this thread once every other attempt has ended.
        const auto runOf = [&](std::size_t k) {
            return backward && k + 1 == count ? Run::ToItsEnd : Run::UntilHopeless;
        };
        const auto work = [&] {
            try {
                Triangulator triangulator(m_problem, m_steering);
                for (;;) {
                    const std::size_t k = next.fetch_add(1);
                    if (k >= count || m_steering.stop.load())
                        return;
                    AttemptOutcome outcome;
                    triangulator.Attempt(starts[k], backward, runOf(k), outcome, k + 1 == count,
                                         m_recollection.For(starts[k], backward, true));
                    const std::lock_guard lock(mutex);
                    out[k] = std::move(outcome);
                    done[k] = 1;
                    while (!ended && merged < count && done[merged]) {
                        ended = Merge(out[merged]);
                        ++merged;
                    }
                    if (ended)
                        m_steering.stop = true;
                    // the caller wakes by itself to report progress and ask for Cancel: waking
                    // it for every attempt only takes a core from the attempts
                    if (ended || merged == count)
                        changed.notify_all();
                }
            } catch (...) {
                const std::lock_guard lock(mutex);
                if (!failure)
                    failure = std::current_exception();
                m_steering.stop = true;
                changed.notify_all();
            }
        };
        // small outlines take less time than starting the threads
        const std::size_t threads =
            m_problem.measurements.cornerCount <= OnOneThreadUpTo
            ? 0
            : std::clamp<std::size_t>(UsableCores(), 1, count);
        // Every attempt of a larger outline runs on the workers, the first too: run here alone it
        // kept all but one core idle. (When it ends the search, those after it are told to stop.)
        const std::size_t here = threads == 0 ? count : 0;
        if (here > 0) {
            Triangulator triangulator(m_problem, m_steering, &m_cancel);
            for (std::size_t k = 0; k < here && !ended; ++k) {
                Report(k);
                triangulator.Attempt(starts[k], backward, runOf(k), out[k], k + 1 == count,
                                     m_recollection.For(starts[k], backward, true));
                if (out[k].stopped) {
                    m_cancelled = true;
                    return false;
                }
                done[k] = 1;
                ended = Merge(out[k]);
                merged = k + 1;
            }
        }
        if (ended || merged == count) {
            m_attemptsBefore += count;
            out.resize(merged);
            return ended;
        }
        next = merged;
        if (merged == 0)
            Report(0);
        // each attempt after it is reported as the one before it is merged
        std::size_t reported = merged == 0 ? 0 : merged - 1;
        const std::function<void()> task = work;
        std::vector<std::jthread> workers; // while another search holds the pool
        struct Joined {
            WorkerPool *pool = nullptr;
            ~Joined()
            {
                if (pool)
                    pool->Wait();
            }
        } joined;
        // destroyed before the workers are joined: whatever leaves this pass stops them first
        const StopOnLeaving stopOnLeaving{m_steering};
        if (WorkerPool::Shared().Start(threads, task))
            joined.pool = &WorkerPool::Shared();
        else
            for (std::size_t t = 0; t < threads; ++t)
                workers.emplace_back(work);
        {
            // asked at least once more however soon the pass ends
            std::unique_lock lock(mutex);
            for (;;) {
                if (!ended && merged < count)
                    changed.wait_for(lock, std::chrono::milliseconds(10));
                const std::size_t now = merged;
                const bool finished = ended || merged == count || failure;
                lock.unlock();
                for (; reported < now && reported + 1 < count; ++reported)
                    Report(reported + 1);
                const bool cancelled = AskCancel();
                lock.lock();
                if (cancelled)
                    m_steering.stop = true;
                if (cancelled || finished)
                    break;
            }
        }
        workers.clear(); // joins them
        if (joined.pool) {
            joined.pool->Wait();
            joined.pool = nullptr;
        }
        if (failure)
            std::rethrow_exception(failure);
        m_attemptsBefore += count;
        if (m_cancelled)
            return false;
        out.resize(merged); // what followed the attempt that ended the search never counts
        return ended;
    }

    TriangulationResult Result(std::vector<AttemptOutcome> (&passes)[2],
                               TriangulationResult &result)
    {
        if (!m_cancelled) {
            // the work distances are those of the last attempt (the measured ones when none ran)
            bool attempted = false;
            for (int pass = 1; pass >= 0 && !attempted; --pass)
                if (!passes[pass].empty()) {
                    attempted = true;
                    AttemptOutcome &last = passes[pass].back();
                    if (last.gaveUp)
                        RunAgain(last, true);
                    // n x n: nothing reads the attempt's own afterwards
                    result.work = std::move(last.work);
                }
            if (!attempted)
                result.work = m_problem.measurements.distance;
            if (!m_cancelled)
                result.badTriangle = LastNamed(passes);
        }
        if (m_cancelled) {
            result = TriangulationResult{};
            result.corners.assign(Index(m_problem.measurements.cornerCount), PlanPoint{});
            result.bestError = NoError;
            result.work = m_problem.measurements.distance;
            result.cancelled = true;
            return std::move(result);
        }
        if (m_accepted) {
            result.corners = m_accepted->corners;
            result.bestError = m_best;
            result.acceptedStart = m_accepted->start;
            result.acceptedBackward = m_accepted->backward;
        }
        // the caller's own, not copied: the work distances are n x n
        return std::move(result);
    }

private:
    // Takes the outcome as the attempts one after another would; true when it ends the search.
    bool Merge(AttemptOutcome &outcome)
    {
        if (outcome.acceptable && (outcome.exact || outcome.error < m_best)) {
            m_best = outcome.error;
            m_steering.best = m_best;
            m_accepted = Accepted{outcome.start, outcome.backward, outcome.corners};
        }
        return outcome.exact;
    }

    // The triangle the whole search names last. An attempt given up early runs again to its end
    // only when every attempt after it named nothing.
    std::optional<BadTriangle> LastNamed(std::vector<AttemptOutcome> (&passes)[2])
    {
        if (!m_problem.namesTriangles)
            return std::nullopt;
        for (int pass = 1; pass >= 0; --pass) {
            for (auto it = passes[pass].rbegin(); it != passes[pass].rend(); ++it) {
                if (it->gaveUp && !RunAgain(*it, false))
                    return std::nullopt;
                if (it->named)
                    return it->named;
            }
        }
        return std::nullopt;
    }

    // Runs an attempt that was given up to its end, on the caller's thread; false when
    // cancelled. Only the result's attempt needs its work distances: n x n to fill.
    bool RunAgain(AttemptOutcome &outcome, bool keepWork)
    {
        m_steering.stop = false;
        if (!m_again)
            m_again.emplace(m_problem, m_steering, &m_cancel);
        AttemptOutcome whole;
        m_again->Attempt(outcome.start, outcome.backward, Run::Again, whole, keepWork,
                         m_recollection.For(outcome.start, outcome.backward, false));
        if (whole.stopped) {
            m_cancelled = true;
            return false;
        }
        outcome.gaveUp = false;
        outcome.named = whole.named;
        if (keepWork)
            outcome.work = std::move(whole.work);
        return true;
    }

    void Report(std::size_t attempt)
    {
        if (m_progress)
            m_progress(static_cast<int>((m_attemptsBefore + attempt) * 100
                                        / static_cast<std::size_t>(m_attemptsInAll)));
    }

    // Asked until it says so, and never again after.
    bool AskCancel()
    {
        if (!m_cancelled && m_cancel && m_cancel())
            m_cancelled = true;
        return m_cancelled;
    }

    const Problem &m_problem;
    const TriangulationProgress &m_progress;
    const TriangulationCancel &m_cancel;
    int m_attemptsInAll;
    Recollection &m_recollection;
    std::size_t m_attemptsBefore = 0;
    Steering m_steering;
    bool m_cancelled = false;
    double m_best = NoError;
    struct Accepted {
        int start;
        bool backward;
        std::vector<PlanPoint> corners;
    };
    std::optional<Accepted> m_accepted;
    std::optional<Triangulator> m_again; // see RunAgain
};

} // namespace

std::vector<int> DiagonalCounts(const SolverDistances &measurements)
{
    const int n = measurements.cornerCount;
    std::vector<int> counts(static_cast<std::size_t>(n), 0);
    for (const MeasuredPair &pair : measurements.pairs) {
        if (pair.j < pair.i + 2 || (pair.i == 0 && pair.j == n - 1))
            continue;
        ++counts[static_cast<std::size_t>(pair.i)];
        ++counts[static_cast<std::size_t>(pair.j)];
    }
    return counts;
}

bool TriangulationPossible(const SolverDistances &measurements, std::span<const int> diagonalCounts)
{
    const int n = measurements.cornerCount;
    if (n < 4 || static_cast<int>(diagonalCounts.size()) != n)
        return false;
    for (int i = 0; i < n; ++i)
        if (!(measurements.At(i, (i + 1) % n) > 0))
            return false;
    int loose = 0;
    for (int i = 0; i < n; ++i) {
        const int previous = i == 0 ? n - 1 : i - 1;
        const int next = i == n - 1 ? 0 : i + 1;
        if (diagonalCounts[static_cast<std::size_t>(i)] == 0
            && !(measurements.At(previous, next) > 0))
            ++loose;
    }
    return loose < 2;
}

TriangulationResult Triangulate(const SolverDistances &measurements,
                                std::span<const int> diagonalCounts, bool noSelfCrossing,
                                const TriangulationProgress &progress,
                                const TriangulationCancel &cancel,
                                std::span<const TriangulationStart> hints,
                                TriangulationMemory *memory)
{
    const int n = measurements.cornerCount;
    TriangulationResult result;
    result.corners.assign(Index(std::max(n, 0)), PlanPoint{});
    result.bestError = NoError;
    if (n < 4 || static_cast<int>(diagonalCounts.size()) != n) {
        result.work = measurements.distance;
        return result;
    }
    std::vector<int> forward;
    for (int s = 0; s < n - 1; ++s) {
        s = NextStartUp(diagonalCounts, s);
        if (s < 0 || s == n - 1)
            break;
        forward.push_back(s);
    }
    std::vector<int> backward;
    for (int s = n - 1;; --s) {
        s = NextStartDown(diagonalCounts, s);
        if (s <= 0)
            break;
        backward.push_back(s);
    }
    const Problem problem(measurements, noSelfCrossing, cancel);
    if (problem.cancelled) {
        result.work = measurements.distance;
        result.cancelled = true;
        return result;
    }
    Recollection recollection(memory, problem);
    Search search(problem, progress, cancel, 2 * n, recollection);
    // The first forward attempt bounds those after it anyway. Where measured triangles cannot
    // close, the attempts the bound gives up may have to run again one by one for the triangle
    // to name, which costs about what the bound saves.
    std::vector<TriangulationStart> tried;
    if (!problem.namesTriangles)
        for (const TriangulationStart &hint : hints)
            if (std::ranges::count(hint.backward ? backward : forward, hint.start) > 0
                && !(!hint.backward && hint.start == forward.front())
                && std::ranges::count(tried, hint) == 0)
                tried.push_back(hint);
    search.Bound(tried);
    std::vector<AttemptOutcome> passes[2];
    bool ended = search.RunPass(forward, false, passes[0]);
    if (!ended && !search.Cancelled() && search.BestError() > BackwardAbove)
        ended = search.RunPass(backward, true, passes[1]);
    TriangulationResult done = search.Result(passes, result);
    recollection.Keep(problem);
    return done;
}


} // namespace plan
