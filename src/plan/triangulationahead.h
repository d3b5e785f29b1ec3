#pragma once

#include "plan/triangulation.h"

#include <memory>
#include <vector>

namespace plan {

// The triangulations of one outline, one after another: each reads what the last one placed.
// One may run ahead on a thread of its own, started by an edit that leaves the outline to be
// built, so that "Построение" finds it done or under way. A result handed out is always that of
// the measurements asked for: a run for others is stopped and the triangulation runs anew.
class TriangulationAhead {
public:
    TriangulationAhead();
    TriangulationAhead(const TriangulationAhead &) = delete;
    TriangulationAhead &operator=(const TriangulationAhead &) = delete;
    ~TriangulationAhead(); // stops a run under way and waits for it

    // Starts triangulating these, unless a run for them is under way or done; a run for others
    // is stopped first, and the new one waits for it to end. Without a thread to be had nothing
    // starts: the build triangulates when asked.
    void Start(std::shared_ptr<const SolverDistances> measurements,
               std::vector<int> diagonalCounts, bool noSelfCrossing,
               std::vector<TriangulationStart> hints);

    // Triangulate's result for these, with the memory of the last one: the run ahead's when it
    // is theirs (waited for, its progress reported and Cancel asked meanwhile), else run here.
    TriangulationResult Take(const SolverDistances &measurements,
                             std::span<const int> diagonalCounts, bool noSelfCrossing,
                             const TriangulationProgress &progress,
                             const TriangulationCancel &cancel,
                             std::span<const TriangulationStart> hints);

    // Stops a run under way and waits for it; its result is dropped.
    void Stop();

    // Whether a run for these is under way or done, not yet taken.
    bool RunsFor(const SolverDistances &measurements, std::span<const int> diagonalCounts,
                 bool noSelfCrossing) const;

    // What the last triangulation left for the next one; not while one runs ahead.
    const TriangulationMemory &Memory() const { return m_memory; }

private:
    struct Run;
    TriangulationMemory m_memory; // read and written by one run at a time
    std::unique_ptr<Run> m_run;
};

} // namespace plan
