#pragma once

#include "plan/sidesearch.h"
#include "plan/triangulation.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace plan {

// The triangulations of one outline, one after another: each reads what the last one placed.
// One may run ahead on a thread of its own, started by an edit that leaves the outline to be
// built, so that "Построение" finds it done or under way. A result handed out is always that of
// the measurements asked for: a run for others is stopped and the triangulation runs anew. The
// last few results are kept: measurements typed back, or undone, are not triangulated again.
class TriangulationAhead {
public:
    TriangulationAhead();
    TriangulationAhead(const TriangulationAhead &) = delete;
    TriangulationAhead &operator=(const TriangulationAhead &) = delete;
    ~TriangulationAhead(); // stops a run under way and waits for it

    // Starts triangulating these, unless a run for them is under way or done or their result is
    // kept; a run for others is stopped first, and the new one waits for it to end. Without a thread to be had nothing
    // starts: the build triangulates when asked.
    void Start(std::shared_ptr<const SolverDistances> measurements,
               std::vector<int> diagonalCounts, bool noSelfCrossing,
               std::vector<TriangulationStart> hints);

    // Triangulate's result for these, with the memory of the last one: the kept one, else the run
    // ahead's when it is theirs (waited for, its progress reported and Cancel asked meanwhile),
    // else run here. With sides given, they are ChooseSides of the result's outline (none when
    // it accepted no start), which the run ahead chooses once it has placed the corners.
    TriangulationResult Take(const SolverDistances &measurements,
                             std::span<const int> diagonalCounts, bool noSelfCrossing,
                             const TriangulationProgress &progress,
                             const TriangulationCancel &cancel,
                             std::span<const TriangulationStart> hints,
                             SideChoice *sides = nullptr);

    // Stops a run under way and waits for it; its result is dropped.
    void Stop();

    // A run for these measurements, under way or done, is told to stop and dropped, not waited
    // for: that of an edit that failed, which the next build would wait for otherwise.
    void Drop(const SolverDistances &measurements);

    // Whether a run for these is under way or done, not yet taken.
    bool RunsFor(const SolverDistances &measurements, std::span<const int> diagonalCounts,
                 bool noSelfCrossing) const;

    // Whether Take has the result for these at once: kept, or run ahead to its end.
    bool Ready(const SolverDistances &measurements, std::span<const int> diagonalCounts,
               bool noSelfCrossing) const;

    // What the last triangulation left for the next one; not while one runs ahead.
    const TriangulationMemory &Memory() const { return m_memory; }

private:
    struct Run;
    struct Worker;
    // A result and what it was triangulated from.
    struct Kept {
        std::shared_ptr<const SolverDistances> measurements;
        std::vector<int> diagonalCounts;
        bool noSelfCrossing = false;
        TriangulationResult result;
        std::optional<SideChoice> sides; // chosen once asked for
    };
    std::optional<std::size_t> KeptIndex(const SolverDistances &measurements,
                                         std::span<const int> diagonalCounts,
                                         bool noSelfCrossing) const;
    void Keep(Kept kept);
    // The sides of the kept result, chosen here once.
    void SidesOf(Kept &kept, SideChoice &sides);

    TriangulationMemory m_memory; // read and written by one run at a time
    std::shared_ptr<Run> m_run;   // the worker holds it too while it runs
    std::vector<Kept> m_kept;     // the newest first
    std::unique_ptr<Worker> m_worker; // made with the first run ahead
};

} // namespace plan
