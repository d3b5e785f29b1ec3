#include "plan/distancebuilder.h"

#include "plan/selfcrossing.h"
#include "plan/usablecores.h"
#include "plan/workerpool.h"
#include "session/numformat.h"

#include <algorithm>
#include <cmath>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <limits>
#include <numbers>

namespace plan {

namespace {

constexpr double NoError = 100000;       // start value of every "best error so far"
constexpr double PlaceableBelow = 10000; // a point whose best candidate errs more stays open
constexpr double ExactTrial = 0.001;     // per cent: such a polygon ends the search at once
constexpr double ExactCandidate = 0.01;  // per cent: such a candidate ends its point's scan
constexpr double BackwardAbove = 0.01;   // per cent: the forward result the backward pass improves
constexpr int ProgressShownAbove = 20;   // points
constexpr int ConstructionSlot = 135;    // "Construction"

const QString NotBuiltText = QStringLiteral("Фигура не построена");
const QString ErrorText = QStringLiteral("Погрешность ");

// What a trial from one start leaves for the search.
struct TrialOutcome {
    bool complete = false; // every point placed
    bool crosses = false;
    double total = 0;      // per cent over the measured pairs, when complete
    std::vector<bool> placed;
    std::vector<PlanPoint> position; // when complete and not crossing
};

// The trials of one thread.
class DistanceBuilder {
public:
    DistanceBuilder(const DistanceMatrix &distances, bool noSelfCrossing)
        : m_n(static_cast<int>(distances.size())), m_noSelfCrossing(noSelfCrossing),
          m_measured(Index(m_n) * Index(m_n), 0.0), m_work(m_measured.size(), 0.0),
          m_position(Index(m_n)), m_placed(Index(m_n), false)
    {
        for (int i = 0; i < m_n; ++i)
            for (int j = 0; j < m_n && Index(j) < distances[Index(i)].size(); ++j)
                if (const double d = distances[Index(i)][Index(j)]; std::isfinite(d) && d > 0)
                    m_measured[Cell(i, j)] = d;
        for (int i = 0; i < m_n; ++i)
            for (int j = i + 1; j < m_n; ++j)
                if (m_measured[Cell(i, j)] > 0)
                    m_pairs.push_back({i, j, m_measured[Cell(i, j)]});
        m_partners.resize(Index(m_n));
        for (const MeasuredPair &pair : m_pairs) {
            m_partners[Index(pair.i)].push_back({pair.j, pair.length});
            m_partners[Index(pair.j)].push_back({pair.i, pair.length});
        }
    }

    // Runs the trial from start s to its end; false when told to stop part way.
    bool Trial(int s, bool backward, const std::atomic<bool> &stop, TrialOutcome &out)
    {
        m_stop = &stop;
        out = TrialOutcome{};
        if (!Place2(s, backward))
            return false;
        out.placed = m_placed;
        out.complete = m_placedCount == m_n;
        if (!out.complete)
            return true;
        out.total = Error();
        out.crosses = TrialSelfCrosses(m_position, m_noSelfCrossing);
        if (!out.crosses)
            out.position = m_position;
        return true;
    }

private:
    static std::size_t Index(int i) { return static_cast<std::size_t>(i); }
    std::size_t Cell(int i, int j) const { return Index(i) * Index(m_n) + Index(j); }
    double Work(int i, int j) const { return m_work[Cell(i, j)]; }

    // E: per cent summed over the measured pairs whose points are both placed, in row order.
    double Error() const
    {
        double error = 0;
        for (const MeasuredPair &pair : m_pairs)
            if (m_placed[Index(pair.i)] && m_placed[Index(pair.j)])
                error += PairErrorPercent(pair.length, Distance(m_position[Index(pair.i)],
                                                                m_position[Index(pair.j)]));
        return error;
    }

    // Places the points from start s as far as they go; false when told to stop.
    bool Place2(int s, bool backward)
    {
        m_backward = backward;
        std::fill(m_placed.begin(), m_placed.end(), false);
        m_work = m_measured; // its positive entries, the only ones kept
        std::fill(m_position.begin(), m_position.end(), PlanPoint{});
        const int second = backward ? s - 1 : s + 1;
        m_position[Index(s)] = {0, 0};
        m_position[Index(second)] = {0, backward ? Work(second, s) : Work(s, second)};
        m_placed[Index(s)] = true;
        m_placed[Index(second)] = true;
        m_placedCount = 2;
        m_placedError = Error();
        int e = backward ? (s - 2 < 0 ? m_n - 1 : s - 2) : (s + 2 >= m_n ? 0 : s + 2);
        const long long limit = static_cast<long long>(m_n) * m_n;
        int idle = 0;
        for (long long attempt = 0; attempt < limit && m_placedCount < m_n; ++attempt) {
            if (m_stop->load(std::memory_order_relaxed))
                return false;
            // nothing changes between placements: a round without one places nothing more
            if (Attempt(e))
                idle = 0;
            else if (++idle >= m_n)
                break;
            e = backward ? (e == 0 ? m_n - 1 : e - 1) : (e == m_n - 1 ? 0 : e + 1);
        }
        return true;
    }

    // Which mirror position wins when both err by the same whole per cent.
    bool TieTakesPlus(int e, int v, int w) const
    {
        if (!m_backward)
            return (w < v && v < e) || (v < e && e < w);
        return (w < e && e < v) || (e < v && v < w) || (v < w && w < e);
    }

    // The error of the polygon with e at the candidate, as Error would sum it when it decides
    // anything: the placed pairs' sum, then e's placed partners, stopping once the sum clears
    // the limit by more than the rounding that parts the two orders of adding.
    double CandidateError(int e, const PlanPoint &at, double limit) const
    {
        double error = m_placedError;
        for (const Partner &partner : m_partners[Index(e)]) {
            if (error >= limit + Rounding(error))
                return error;
            if (m_placed[Index(partner.k)])
                error += PairErrorPercent(partner.length, Distance(at, m_position[Index(partner.k)]));
        }
        return error;
    }

    // How far a sum of the measured pairs' errors may lie from the same terms added in row
    // order: a few roundings of the whole sum per term.
    double Rounding(double sum) const
    {
        return 4 * std::numeric_limits<double>::epsilon() * static_cast<double>(m_pairs.size() + 2)
               * (sum + 1);
    }

    // Whether a sum decides as Error's would: clear of every whole per cent and of the exact
    // candidate's bound by more than the rounding.
    bool Clear(double sum) const
    {
        const double margin = Rounding(sum);
        const double whole = std::round(sum);
        return std::abs(sum - whole) > margin && std::abs(sum - ExactCandidate) > margin;
    }

    // Error with e at the given position: the row-order sum itself.
    double ErrorWith(int e, const PlanPoint &at)
    {
        const PlanPoint kept = m_position[Index(e)];
        m_placed[Index(e)] = true;
        m_position[Index(e)] = at;
        const double error = Error();
        m_placed[Index(e)] = false;
        m_position[Index(e)] = kept;
        return error;
    }

    // The error of a candidate that counts, as Error sums it wherever the order of adding could
    // change what it decides.
    double Decisive(int e, const PlanPoint &at, double fast)
    {
        return Clear(fast) ? fast : ErrorWith(e, at);
    }

    // Below this a candidate's error still matters: it would beat the best by a whole per cent
    // and be placeable, or end the scan as exact. A best that cannot be placed never decides
    // where the point goes, so the first that can is all that counts.
    static double Bound(double best)
    {
        return std::max(std::min(std::trunc(best), PlaceableBelow), ExactCandidate);
    }

    // One attempt at point e; true when it was placed.
    bool Attempt(int e)
    {
        if (m_placed[Index(e)])
            return false;
        // the base points: placed, with a usable distance to e, in scan order
        m_bases.clear();
        for (int k = 0; k < m_n; ++k) {
            const int b = m_backward ? m_n - 1 - k : k;
            if (m_placed[Index(b)] && Work(b, e) > 0)
                m_bases.push_back(b);
        }
        double best = NoError;
        PlanPoint bestPosition{0, 0};
        bool exact = false;
        for (std::size_t a = 0; a < m_bases.size() && !exact; ++a) {
            const int v = m_bases[a];
            for (int w : m_bases) {
                // every candidate errs at least the placed pairs' sum: once that clears the
                // bound, no later one beats the best or ends the scan
                if (m_placedError >= Bound(best) + Rounding(m_placedError))
                    return Place(e, best, bestPosition);
                const double dwv = Work(w, v);
                if (w == v || !(dwv > 0))
                    continue;
                const double dve = Work(v, e);
                const double dwe = Work(w, e);
                const double cosine = (dwv * dwv + dve * dve - dwe * dwe) / (2 * dve * dwv);
                if (!(std::abs(cosine) <= 1))
                    continue;
                const double alpha = std::acos(cosine);
                const PlanPoint pv = m_position[Index(v)];
                const PlanPoint pw = m_position[Index(w)];
                const double beta =
                    pv == pw ? std::numbers::pi / 2 : std::atan2(pw.x - pv.x, pw.y - pv.y);
                const PlanPoint minus{pv.x - std::sin(-alpha - beta) * dve,
                                      pv.y + std::cos(-alpha - beta) * dve};
                // the minus error decides whichever position is chosen: one that neither beats
                // the best by a whole per cent nor ends the scan leaves no trace
                const double bound = Bound(best);
                double errorMinus = CandidateError(e, minus, bound);
                if (errorMinus >= bound + Rounding(errorMinus))
                    continue;
                errorMinus = Decisive(e, minus, errorMinus);
                const double wholeMinus = std::trunc(errorMinus);
                if (wholeMinus < std::min(std::trunc(best), PlaceableBelow)) {
                    const PlanPoint plus{pv.x - std::sin(alpha - beta) * dve,
                                         pv.y + std::cos(alpha - beta) * dve};
                    double errorPlus = CandidateError(e, plus, wholeMinus + 1);
                    if (errorPlus < wholeMinus + 1 + Rounding(errorPlus))
                        errorPlus = Decisive(e, plus, errorPlus);
                    const double wholePlus = std::trunc(errorPlus);
                    const bool takePlus =
                        wholePlus != wholeMinus ? wholePlus < wholeMinus : TieTakesPlus(e, v, w);
                    best = errorMinus;
                    bestPosition = takePlus ? plus : minus;
                }
                if (errorMinus < ExactCandidate) {
                    exact = true;
                    break;
                }
            }
        }
        return Place(e, best, bestPosition);
    }

    // Places e at the best candidate, if any is placeable; true when it did.
    bool Place(int e, double best, const PlanPoint &bestPosition)
    {
        if (!(best < PlaceableBelow))
            return false;
        m_placed[Index(e)] = true;
        ++m_placedCount;
        m_position[Index(e)] = bestPosition;
        // derived distances come from the position the point keeps
        for (int k = 0; k < m_n; ++k) {
            if (k == e || !m_placed[Index(k)])
                continue;
            const std::size_t cell = m_backward ? Cell(e, k) : Cell(k, e);
            if (m_work[cell] == 0)
                m_work[cell] = Distance(m_position[Index(k)], bestPosition);
        }
        m_placedError = Error();
        return true;
    }

    int m_n;
    bool m_noSelfCrossing;
    bool m_backward = false;
    std::vector<double> m_measured; // BuilderMatrixA, n x n row-major
    std::vector<double> m_work;     // BuilderMatrixB
    std::vector<MeasuredPair> m_pairs;
    std::vector<PlanPoint> m_position; // PolyX/PolyY
    std::vector<bool> m_placed;
    int m_placedCount = 0;
    std::vector<int> m_bases;
    // per point its measured partners in row order, and the error of the placed pairs
    struct Partner {
        int k;
        double length;
    };
    std::vector<std::vector<Partner>> m_partners;
    double m_placedError = 0;
    const std::atomic<bool> *m_stop = nullptr;
};

// Hands the trials of a pass to threads of their own and takes their outcomes in the order of
// the starts, so that the result is the one of trying the starts one after another. The
// caller's thread alone reports progress and asks for Cancel.
class Search {
public:
    Search(const DistanceMatrix &distances, bool noSelfCrossing, const CornerProgress &progress)
        : m_distances(distances), m_noSelfCrossing(noSelfCrossing), m_progress(progress),
          m_n(static_cast<int>(distances.size()))
    {
        m_result.trial.assign(static_cast<std::size_t>(m_n), PlanPoint{});
        m_result.label = NotBuiltText;
    }

    DistanceBuildResult Run()
    {
        const bool showProgress = m_n > ProgressShownAbove;
        if (showProgress) {
            if (m_progress.show)
                m_progress.show(ConstructionSlot);
            if (m_progress.step)
                m_progress.step(0);
        }
        std::vector<int> forward;
        for (int s = 0; s <= m_n - 2; ++s)
            forward.push_back(s);
        bool exact = RunPass(forward, false);
        if (!exact && !m_cancelled && m_bestTotal > BackwardAbove) {
            std::vector<int> backward;
            for (int s = m_n - 1; s >= 1; --s)
                backward.push_back(s);
            exact = RunPass(backward, true);
        }
        if (showProgress && m_progress.close)
            m_progress.close();
        if (m_cancelled) {
            DistanceBuildResult cancelled;
            cancelled.trial.assign(static_cast<std::size_t>(m_n), PlanPoint{});
            cancelled.placed.assign(static_cast<std::size_t>(m_n), false);
            cancelled.label = NotBuiltText;
            cancelled.cancelled = true;
            return cancelled;
        }
        if (m_result.busy)
            m_lastPlaced.assign(static_cast<std::size_t>(m_n), true);
        else if (!m_lastComplete)
            m_lastPlaced.assign(static_cast<std::size_t>(m_n), false);
        m_result.placed = m_lastPlaced;
        if (m_result.busy)
            NormalPosition(m_result.trial);
        return m_result;
    }

private:
    // True when a trial met the distances and ended the search.
    bool RunPass(const std::vector<int> &starts, bool backward)
    {
        const std::size_t count = starts.size();
        std::vector<TrialOutcome> outcomes(count);
        std::atomic<bool> stop{false};
        // small polygons take less time than starting the threads
        const std::size_t threads = m_n <= ProgressShownAbove
            ? 0
            : std::clamp<std::size_t>(UsableCores(), 1, count);
        if (threads == 0) {
            DistanceBuilder builder(m_distances, m_noSelfCrossing);
            for (std::size_t k = 0; k < count; ++k) {
                Report();
                if (AskCancel())
                    return false;
                builder.Trial(starts[k], backward, stop, outcomes[k]);
                if (Merge(outcomes[k]))
                    return true;
            }
            return false;
        }
        if (AskCancel())
            return false;
        std::vector<char> done(count, 0);
        std::atomic<std::size_t> next{0};
        std::mutex mutex;
        std::condition_variable changed;
        std::exception_ptr failure; // a worker's, thrown again once all have stopped
        const auto work = [&] {
            try {
                DistanceBuilder builder(m_distances, m_noSelfCrossing);
                for (;;) {
                    const std::size_t k = next.fetch_add(1);
                    if (k >= count || stop.load())
                        return;
                    TrialOutcome outcome;
                    if (!builder.Trial(starts[k], backward, stop, outcome))
                        return;
                    const std::lock_guard lock(mutex);
                    outcomes[k] = std::move(outcome);
                    done[k] = 1;
                    changed.notify_all();
                }
            } catch (...) {
                const std::lock_guard lock(mutex);
                if (!failure)
                    failure = std::current_exception();
                stop = true;
                changed.notify_all();
            }
        };
        bool exact = false;
        {
            const std::function<void()> task = work;
            std::vector<std::jthread> workers; // while another search holds the pool
            struct Joined {
                WorkerPool *pool = nullptr;
                std::atomic<bool> &stop;
                ~Joined()
                {
                    if (pool) {
                        stop = true;
                        pool->Wait();
                    }
                }
            } joined{nullptr, stop};
            if (WorkerPool::Shared().Start(threads, task))
                joined.pool = &WorkerPool::Shared();
            else
                for (std::size_t t = 0; t < threads; ++t)
                    workers.emplace_back(work);
            std::size_t merged = 0;
            std::unique_lock lock(mutex);
            while (merged < count && !exact && !failure) {
                // the trial may have ended before this looked: its call came while none waited
                if (!done[merged])
                    changed.wait_for(lock, std::chrono::milliseconds(10));
                while (merged < count && done[merged] && !exact) {
                    lock.unlock();
                    Report();
                    exact = Merge(outcomes[merged]);
                    lock.lock();
                    ++merged;
                }
                lock.unlock();
                const bool cancelled = AskCancel();
                lock.lock();
                if (cancelled)
                    break;
            }
            stop = true;
            lock.unlock();
        } // joins the workers
        if (failure)
            std::rethrow_exception(failure);
        return exact && !m_cancelled;
    }

    void Report()
    {
        if (m_n > ProgressShownAbove && m_progress.step)
            m_progress.step(m_trials * 100 / (2 * m_n));
        ++m_trials;
    }

    // Asked until it says so, and never again after.
    bool AskCancel()
    {
        if (!m_cancelled && m_progress.cancelled && m_progress.cancelled())
            m_cancelled = true;
        return m_cancelled;
    }

    // Takes a trial's outcome as the trials one after another would; true when it ends the
    // search.
    bool Merge(TrialOutcome &outcome)
    {
        m_lastComplete = outcome.complete;
        m_lastPlaced = std::move(outcome.placed);
        if (!outcome.complete || outcome.crosses)
            return false;
        const double total = outcome.total;
        if (total < ExactTrial) {
            Keep(total, outcome.position);
            m_result.errorText = QStringLiteral("0%");
            m_result.label = ErrorText + m_result.errorText;
            m_result.speedPogrVisible = false;
            return true;
        }
        if (total < m_bestTotal) {
            Keep(total, outcome.position);
            m_result.errorText = session::FloatToFixedQ(total, 2) + QStringLiteral("%");
            m_result.label = ErrorText + m_result.errorText;
            m_result.speedPogrVisible = true;
        }
        return false;
    }

    void Keep(double total, std::vector<PlanPoint> &position)
    {
        m_bestTotal = total;
        m_result.busy = true;
        m_result.error = total;
        m_result.trial = std::move(position);
    }

    const DistanceMatrix &m_distances;
    bool m_noSelfCrossing;
    const CornerProgress &m_progress;
    int m_n;
    int m_trials = 0;
    bool m_cancelled = false;
    bool m_lastComplete = false;
    std::vector<bool> m_lastPlaced;
    double m_bestTotal = NoError; // TB
    DistanceBuildResult m_result;
};

} // namespace

void NormalPosition(std::vector<PlanPoint> &points)
{
    if (points.size() < 2)
        return;
    const PlanPoint first = points[0];
    const PlanPoint second = points[1];
    const double r = first == second ? 0 : -Bearing(first, second);
    // the origin also when no turn is needed: the placement relies on it
    for (PlanPoint &point : points) {
        point = {point.x - first.x, point.y - first.y};
        if (r != 0)
            point = Turned(point, r);
    }
    const std::size_t n = points.size();
    if (n <= 3)
        return;
    double turning = 0;
    double previous = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const PlanPoint &from = points[i];
        const PlanPoint &to = points[(i + 1) % n];
        const double direction = from == to ? 0 : std::atan2(to.y - from.y, to.x - from.x);
        if (i > 0) {
            double d = direction - previous;
            if (std::abs(d) > std::numbers::pi)
                d = d > 0 ? d - 2 * std::numbers::pi : d + 2 * std::numbers::pi;
            turning += d;
        }
        previous = direction;
    }
    if (turning > 0)
        for (std::size_t i = 2; i < n; ++i)
            points[i].x = 2 * points[0].x - points[i].x;
}

QString DistanceBuildReport(const DistanceBuildResult &result, const QString &errorCaption,
                            const QString &notBuilt)
{
    return result.errorText.isEmpty() ? notBuilt
                                      : errorCaption + QLatin1Char(' ') + result.errorText;
}

DistanceBuildResult BuildFromDistances(const DistanceMatrix &distances, bool noSelfCrossing,
                                       const CornerProgress &progress)
{
    return Search(distances, noSelfCrossing, progress).Run();
}

} // namespace plan
