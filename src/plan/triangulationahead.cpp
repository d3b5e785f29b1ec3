#include "plan/triangulationahead.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>
#include <optional>
#include <thread>

namespace plan {

namespace {

// Bit for bit: the triangulation reads nothing else of them.
bool SameMeasurements(const SolverDistances &a, const SolverDistances &b)
{
    return &a == &b
        || (a.cornerCount == b.cornerCount && a.distance.size() == b.distance.size()
            && (a.distance.empty()
                || std::memcmp(a.distance.data(), b.distance.data(),
                               a.distance.size() * sizeof(double))
                    == 0));
}

// Results kept: an edit and the edit back, an undo and its redo, each of up to 200 x 200 work
// distances.
constexpr std::size_t KeptResults = 3;

// ChooseSides of a triangulation's outline, as the build asks for them, with their squaring:
// a third of a millisecond of the window's thread at 200 corners, paid again on a result kept.
SideChoice ChooseSidesOf(const SolverDistances &measurements, const TriangulationResult &result,
                         bool noSelfCrossing)
{
    const bool accepted = result.acceptedStart.has_value();
    SideChoice sides = ChooseSides(
        measurements,
        accepted ? std::span<const PlanPoint>(result.corners) : std::span<const PlanPoint>(),
        noSelfCrossing);
    SquareChosenSides(measurements, result.corners, accepted, noSelfCrossing, sides);
    return sides;
}

} // namespace

struct TriangulationAhead::Run {
    std::shared_ptr<const SolverDistances> measurements;
    std::vector<int> diagonalCounts;
    bool noSelfCrossing = false;
    std::vector<TriangulationStart> hints;

    std::atomic<bool> stop{false};
    std::atomic<int> position{-1}; // the last progress reported, -1 none yet
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::optional<TriangulationResult> result;
    // a copy of it to keep, made here rather than on the window's thread: none once cancelled
    std::optional<TriangulationResult> kept;
    std::optional<SideChoice> sides; // of the result, chosen here: none once stopped
    std::exception_ptr failure;

    bool For(const SolverDistances &asked, std::span<const int> counts, bool crossing) const
    {
        return noSelfCrossing == crossing && std::ranges::equal(diagonalCounts, counts)
            && SameMeasurements(*measurements, asked);
    }

    void Work(TriangulationMemory &memory)
    {
        std::optional<TriangulationResult> built;
        std::exception_ptr failed;
        try {
            built = Triangulate(
                *measurements, diagonalCounts, noSelfCrossing,
                [this](int at) { position.store(at, std::memory_order_relaxed); },
                [this] { return stop.load(std::memory_order_relaxed); }, hints, &memory);
        } catch (...) {
            failed = std::current_exception();
        }
        std::optional<TriangulationResult> copy;
        std::optional<SideChoice> chosen;
        if (built && !built->cancelled) {
            try {
                copy = *built;
                // the build asks for them next: chosen here while the edit is written
                if (!stop.load(std::memory_order_relaxed))
                    chosen = ChooseSidesOf(*measurements, *built, noSelfCrossing);
            } catch (...) { // the build chooses them, as without a run: the kept thread lives on
                copy.reset();
                chosen.reset();
            }
        }
        {
            const std::lock_guard lock(mutex);
            result = std::move(built);
            kept = std::move(copy);
            sides = std::move(chosen);
            failure = failed;
            done = true;
        }
        finished.notify_all();
    }
};

// One thread kept for the runs, one after another, so that the memory has one user at a time. A
// thread made for every edit took the window's thread a third of a millisecond, and the side
// search's deep recursion met fresh stack pages every time.
struct TriangulationAhead::Worker {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::shared_ptr<Run> next;    // not begun yet
    std::shared_ptr<Run> current; // under way
    bool quit = false;
    std::thread thread; // last: started once all of the above is there

    explicit Worker(TriangulationMemory &memory)
        : thread([this, &memory] { Loop(memory); })
    {
    }

    ~Worker()
    {
        {
            const std::lock_guard lock(mutex);
            quit = true;
            next.reset();
            if (current)
                current->stop = true;
        }
        wake.notify_all();
        thread.join();
    }

    void Loop(TriangulationMemory &memory)
    {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return quit || next; });
            if (quit)
                return;
            current = std::move(next);
            lock.unlock();
            current->Work(memory);
            lock.lock();
            current.reset();
            idle.notify_all();
        }
    }

    // The run goes next; the one under way is stopped, and one that had not begun never does.
    void Hand(std::shared_ptr<Run> run)
    {
        {
            const std::lock_guard lock(mutex);
            if (current)
                current->stop = true;
            next = std::move(run);
        }
        wake.notify_one();
    }

    // The run stops where it stands, unless it is another by now; not waited for.
    void Drop(const std::shared_ptr<Run> &run)
    {
        const std::lock_guard lock(mutex);
        if (next == run)
            next.reset();
        run->stop = true;
    }

    // Until no run is under way or waiting.
    void StopAll()
    {
        std::unique_lock lock(mutex);
        next.reset();
        if (current)
            current->stop = true;
        idle.wait(lock, [this] { return !current; });
    }
};

TriangulationAhead::TriangulationAhead() = default;

TriangulationAhead::~TriangulationAhead()
{
    m_worker.reset(); // stops the run under way and waits for it, before the memory goes
}

void TriangulationAhead::Start(std::shared_ptr<const SolverDistances> measurements,
                               std::vector<int> diagonalCounts, bool noSelfCrossing,
                               std::vector<TriangulationStart> hints)
{
    if (!measurements)
        return;
    // (a run for others goes on: it may be asked for yet)
    if (KeptIndex(*measurements, diagonalCounts, noSelfCrossing))
        return;
    if (m_run && m_run->For(*measurements, diagonalCounts, noSelfCrossing)) {
        const std::lock_guard lock(m_run->mutex);
        if (!m_run->done || m_run->result) // under way, or done and not failed
            return;
    }
    if (!m_worker) {
        try {
            m_worker = std::make_unique<Worker>(m_memory);
        } catch (...) {
            Stop();
            return; // no thread to be had: the build triangulates when asked
        }
    }
    auto run = std::make_shared<Run>();
    run->measurements = std::move(measurements);
    run->diagonalCounts = std::move(diagonalCounts);
    run->noSelfCrossing = noSelfCrossing;
    run->hints = std::move(hints);
    // the one under way notices its stop on the worker: the edit does not wait for it
    m_worker->Hand(run);
    m_run = std::move(run);
}

bool TriangulationAhead::RunsFor(const SolverDistances &measurements,
                                 std::span<const int> diagonalCounts, bool noSelfCrossing) const
{
    return m_run && m_run->For(measurements, diagonalCounts, noSelfCrossing);
}

bool TriangulationAhead::Ready(const SolverDistances &measurements,
                               std::span<const int> diagonalCounts, bool noSelfCrossing) const
{
    if (KeptIndex(measurements, diagonalCounts, noSelfCrossing))
        return true;
    if (!RunsFor(measurements, diagonalCounts, noSelfCrossing))
        return false;
    const std::lock_guard lock(m_run->mutex);
    return m_run->done && m_run->result;
}

TriangulationResult TriangulationAhead::Take(const SolverDistances &measurements,
                                             std::span<const int> diagonalCounts,
                                             bool noSelfCrossing,
                                             const TriangulationProgress &progress,
                                             const TriangulationCancel &cancel,
                                             std::span<const TriangulationStart> hints,
                                             SideChoice *sides)
{
    // what the triangulation here gives once Cancel has said so, whatever the run ahead gave
    const auto unbuilt = [&] {
        return Triangulate(measurements, diagonalCounts, noSelfCrossing, {}, [] { return true; },
                           {}, &m_memory);
    };
    // asked first, as the triangulation here asks: a Cancel already given holds even for a
    // result already there
    if (cancel && cancel()) {
        Stop();
        return unbuilt();
    }
    if (const std::optional<std::size_t> kept =
            KeptIndex(measurements, diagonalCounts, noSelfCrossing)) {
        if (sides)
            SidesOf(m_kept[*kept], *sides);
        return m_kept[*kept].result;
    }
    if (m_run && m_run->For(measurements, diagonalCounts, noSelfCrossing)) {
        const std::shared_ptr<Run> run = std::move(m_run);
        int reported = -1;
        bool cancelled = false;
        {
            std::unique_lock lock(run->mutex);
            while (!run->done) {
                // as often as the triangulation here reports and asks
                run->finished.wait_for(lock, std::chrono::milliseconds(10));
                if (run->done)
                    break;
                lock.unlock();
                if (const int at = run->position.load(std::memory_order_relaxed);
                    progress && at > reported) {
                    progress(at);
                    reported = at;
                }
                if (!cancelled && cancel && cancel()) {
                    cancelled = true;
                    run->stop = true; // it ends at once
                }
                lock.lock();
            }
        }
        if (cancelled) // (it may have ended before it was told)
            return unbuilt();
        if (run->result) {
            if (sides)
                *sides = run->sides ? *run->sides
                                    : ChooseSidesOf(measurements, *run->result, noSelfCrossing);
            if (run->kept)
                Keep({run->measurements, std::move(run->diagonalCounts), run->noSelfCrossing,
                      std::move(*run->kept),
                      sides ? std::optional<SideChoice>(*sides) : std::move(run->sides)});
            return std::move(*run->result);
        }
        // it failed on its thread: run here, where what fails is the build's own
    } else {
        Stop();
    }
    TriangulationResult result = Triangulate(measurements, diagonalCounts, noSelfCrossing,
                                             progress, cancel, hints, &m_memory);
    if (!result.cancelled) {
        if (sides)
            *sides = ChooseSidesOf(measurements, result, noSelfCrossing);
        try {
            Keep({std::make_shared<const SolverDistances>(measurements),
                  {diagonalCounts.begin(), diagonalCounts.end()}, noSelfCrossing, result,
                  sides ? std::optional<SideChoice>(*sides) : std::nullopt});
        } catch (const std::bad_alloc &) { // kept or not, the result is the same
        }
    }
    return result;
}

std::optional<std::size_t> TriangulationAhead::KeptIndex(const SolverDistances &measurements,
                                                         std::span<const int> diagonalCounts,
                                                         bool noSelfCrossing) const
{
    for (std::size_t k = 0; k < m_kept.size(); ++k) {
        const Kept &kept = m_kept[k];
        if (kept.noSelfCrossing == noSelfCrossing
            && std::ranges::equal(kept.diagonalCounts, diagonalCounts)
            && SameMeasurements(*kept.measurements, measurements))
            return k;
    }
    return std::nullopt;
}

void TriangulationAhead::Keep(Kept kept)
{
    m_kept.insert(m_kept.begin(), std::move(kept));
    if (m_kept.size() > KeptResults)
        m_kept.resize(KeptResults);
}

void TriangulationAhead::SidesOf(Kept &kept, SideChoice &sides)
{
    if (!kept.sides)
        kept.sides = ChooseSidesOf(*kept.measurements, kept.result, kept.noSelfCrossing);
    sides = *kept.sides;
}

void TriangulationAhead::Drop(const SolverDistances &measurements)
{
    if (!m_run || !SameMeasurements(*m_run->measurements, measurements))
        return;
    if (m_worker)
        m_worker->Drop(m_run);
    m_run.reset();
}

void TriangulationAhead::Stop()
{
    if (m_worker)
        m_worker->StopAll();
    m_run.reset();
}

} // namespace plan
