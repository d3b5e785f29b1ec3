#pragma once

#include "plan/solverdistances.h"
#include "plan/planpoint.h"

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace plan {

// A measured triangle that cannot close: corner c seen from the pair p, q.
struct BadTriangle {
    int c = 0;
    int p = 0;
    int q = 0;
    friend bool operator==(const BadTriangle &, const BadTriangle &) = default;
};

// One attempt of the search: from which start corner, and in which pass.
struct TriangulationStart {
    int start = 0;
    bool backward = false;
    friend bool operator==(const TriangulationStart &, const TriangulationStart &) = default;
};

struct TriangulationResult {
    std::vector<PlanPoint> corners;   // the accepted trial; all zero when none was accepted
    std::optional<int> acceptedStart; // start corner of the accepted trial
    bool acceptedBackward = false;    // ... taken by the backward pass
    double bestError = 0;             // per cent summed over the measured pairs
    std::vector<double> work;         // the work distances of the last attempt, n x n row-major
    std::optional<BadTriangle> badTriangle; // the last one met; the caller shows it
    bool cancelled = false; // stopped on request: nothing accepted, work as measured
};

// Per corner the number of measured diagonals ending at it; the closing side is no diagonal.
std::vector<int> DiagonalCounts(const SolverDistances &measurements);

// Whether the outline can be placed from its measurements: every side measured and at most one
// corner with neither a diagonal nor a diagonal between its two neighbours.
bool TriangulationPossible(const SolverDistances &measurements, std::span<const int> diagonalCounts);

// What the attempts of a triangulation placed, kept for the next one of the same outline: where
// only lengths changed, an attempt takes its corners from here up to the first placement that
// reads a changed length, instead of placing them again. The result is the same as without it.
struct TriangulationMemory {
    // A corner an attempt placed (from its third on), and the attempt's state after it.
    struct Step {
        double x = 0;
        double y = 0;
        double placedError = 0;
        double closeInFirst = 0;
        int closeInFailures = 0;
        int closeInWait = 0;
        bool lastExact = false;
        std::optional<BadTriangle> named;
    };
    int cornerCount = 0; // none kept
    bool noSelfCrossing = false;
    bool namesTriangles = false; // some measured triangle cannot close
    std::vector<MeasuredPair> pairs;         // the lengths they were placed from
    std::vector<std::vector<Step>> steps[2]; // forward and backward, per start corner
    std::size_t taken = 0; // corners the last triangulation's attempts were given from here
};

// Called before each start attempt with its position 0..100 (outlines above 20 corners only).
using TriangulationProgress = std::function<void(int position)>;

// Asked often enough to answer a click within a tenth of a second; true ends the triangulation
// at once.
using TriangulationCancel = std::function<bool()>;

// Places corner after corner by the law of cosines from every start corner with a diagonal,
// forwards and, when no start met the measurements, backwards; keeps the start whose outline
// matches the measurements best without crossing itself. Above 40 corners the attempts run on
// threads of their own, with the same result; the callbacks are called on the caller's thread.
// The hints' attempts, those that are the search's, run first and the least error among them
// bounds the others: the result is the same with any hints or none, only sooner when one of
// them is close to the accepted start (one that the last builds of the outline kept, say). The
// memory, when given, is read and then holds what this one placed, cancelled or not; after an
// exception it holds nothing.
TriangulationResult Triangulate(const SolverDistances &measurements,
                                std::span<const int> diagonalCounts, bool noSelfCrossing,
                                const TriangulationProgress &progress = {},
                                const TriangulationCancel &cancel = {},
                                std::span<const TriangulationStart> hints = {},
                                TriangulationMemory *memory = nullptr);

} // namespace plan
