/*
 * Finds corner positions from measured distances by building the outline anew from many starting
 * sides and keeping the one with the smallest summed error. Triangulate lists the starts and
 * RunAll runs one Attempt per start on several threads; the results are then judged one by one in
 * the order of the starts, so thread timing has no effect. The backward pass runs only when the
 * forward one leaves too large an error. Within an attempt, each corner is placed from two corners
 * already placed, which makes the order of visits part of the result.
 */
#include "plaintriangulation.h"

#include "plan/selfcrossing.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <thread>
#include <vector>

namespace plan::plain {

namespace {

// Stands for no error found yet; errors are sums of percentages.
constexpr double NoError = 100000;
// A corner stays unplaced while its best candidate has an error of this much or more.
constexpr double PlaceableBelow = 10000;
// An attempt with a total below this is accepted at once and ends its pass.
constexpr double ExactTrial = 0.001;
// A candidate below this ends the search for its corner.
constexpr double ExactCandidate = 0.01;
constexpr double BackwardAbove = 0.01;

std::size_t Index(int i)
{
    return static_cast<std::size_t>(i);
}

// work and named are filled for unfinished attempts too; error, crosses and corners mean something
// only when complete is true.
struct AttemptResult {
    bool complete = false;
    bool crosses = false;
    double error = 0;
    std::vector<PlanPoint> corners;
    std::vector<double> work;
    std::optional<BadTriangle> named;
};

// Reusable for one start after another, but not by two threads at once, since Run keeps its state
// in the members.
class Attempt {
public:
    Attempt(const SolverDistances &m, bool noSelfCrossing) : m_m(m), m_n(m.cornerCount),
        m_noSelfCrossing(noSelfCrossing) {}

    // The second corner is taken without wrapping round, so start has to be at most n - 2 going
    // forward and at least 1 going backward. The lists in Triangulate keep to that.
    AttemptResult Run(int start, bool backward)
    {
        m_backward = backward;
        m_work = m_m.distance;
        m_position.assign(Index(m_n), PlanPoint{});
        m_placed.assign(Index(m_n), 0);
        m_named.reset();
        const int second = backward ? start - 1 : start + 1;
        // The starting corner lies at the origin and the second straight above it, which fixes the
        // outline's position and rotation.
        m_position[Index(second)] = {0, Work(start, second)};
        m_placed[Index(start)] = m_placed[Index(second)] = 1;
        int placed = 2;
        m_placedError = 0;
        if (m_m.At(start, second) > 0)
            m_placedError = PairErrorPercent(m_m.At(start, second),
                                             Distance(m_position[Index(start)],
                                                      m_position[Index(second)]));
        // Wraps round the outline: with 5 corners, forward from 3 the second is 4 and the next is
        // 0; backward from 1 the second is 0 and the next is 4.
        int c = backward ? (start - 2 < 0 ? m_n - 1 : start - 2)
                         : (start + 2 >= m_n ? 0 : start + 2);
        const long long limit = static_cast<long long>(m_n) * m_n;
        int idle = 0;
        for (long long round = 0; round < limit && placed < m_n; ++round) {
            const bool took = Place(c);
            placed += took;
            c = Next(c);
            idle = took ? 0 : idle + 1;
            if (idle == m_n) {
                // nothing changes any more: the rounds left repeat the last n, so only their
                // last n name anything that counts
                const long long left = limit - round - 1;
                const long long run = std::min<long long>(left, m_n);
                // Skips ahead to the corner where the last n rounds would begin. With n = 5 and
                // the lap without success ending in round 11, 13 of the 25 rounds are left; 8 of
                // them are passed over, which moves c on by 8 % 5 = 3.
                for (long long k = 0; k < (left - run) % m_n; ++k)
                    c = Next(c);
                for (long long k = 0; k < run; ++k) {
                    Place(c);
                    c = Next(c);
                }
                break;
            }
        }
        AttemptResult result;
        result.named = m_named;
        result.work = m_work;
        if (placed < m_n)
            return result;
        result.complete = true;
        // Summed afresh in the order of the pairs. m_placedError holds its terms in the order of
        // placing, which can round differently.
        for (const MeasuredPair &pair : m_m.pairs)
            result.error += PairErrorPercent(pair.length, Distance(m_position[Index(pair.i)],
                                                                   m_position[Index(pair.j)]));
        result.crosses = OutlineSelfCrosses(m_position, m_noSelfCrossing);
        result.corners = m_position;
        return result;
    }

private:
    struct Near {
        int k;
        double length;
    };

    double Work(int i, int j) const { return m_work[Index(i) * Index(m_n) + Index(j)]; }
    double &Work(int i, int j) { return m_work[Index(i) * Index(m_n) + Index(j)]; }
    int Next(int c) const
    {
        return m_backward ? (c == 0 ? m_n - 1 : c - 1) : (c == m_n - 1 ? 0 : c + 1);
    }

    // The error of the outline with the corner at the candidate: the placed pairs' sum, then the
    // corner's placed partners in the scan's order. Every term is a share of a length, never
    // negative: once the sum reaches the limit, it stays there.
    double ErrorAt(const PlanPoint &candidate, double limit) const
    {
        double error = m_placedError;
        for (const Near &near : m_near) {
            if (error >= limit)
                return error;
            error += PairErrorPercent(near.length, Distance(candidate, m_position[Index(near.k)]));
        }
        return error;
    }

    // Chooses between the two mirrored positions when their whole percentages are equal, by where
    // c lies in the numbering. Forward with p = 1 and q = 4, corner 2 takes the first and corner 5
    // the second.
    bool TieTakesFirst(int c, int p, int q) const
    {
        if (!m_backward)
            return p <= q ? (p <= c && c <= q) : c >= p;
        return p <= q ? (c < p || c > q) : (q < c && c < p);
    }

    // Before (p, q) in the scan's order of pairs.
    bool Before(int p, int q, int stopP, int stopQ) const
    {
        if (m_backward)
            return p > stopP || (p == stopP && q > stopQ);
        return p < stopP || (p == stopP && q < stopQ);
    }

    // The last pair, in the scan's order up to where it stopped, whose measured triangle with c
    // cannot close and which the scan did not use.
    void NameBadTriangle(int c, bool stopped, int stopP, int stopQ)
    {
        // With AB = 100, BC = 100 and AC = 300, c = C, p = A and q = B give (10000 + 90000 -
        // 10000) / 60000 = 1.5, above 1, so the triangle is named. A later find overwrites an
        // earlier one.
        const bool cPlaced = m_placed[Index(c)] != 0;
        for (int pi = 0; pi < m_n; ++pi) {
            const int p = m_backward ? m_n - 1 - pi : pi;
            for (int qi = 0; qi < m_n; ++qi) {
                const int q = m_backward ? m_n - 1 - qi : qi;
                if (stopped && !Before(p, q, stopP, stopQ))
                    return;
                const double a = m_m.At(q, p);
                const double b = m_m.At(p, c);
                const double cc = m_m.At(q, c);
                if (p == q || !(a > 0) || !(b > 0) || !(cc > 0))
                    continue;
                const bool used = !cPlaced && m_placed[Index(p)] && m_placed[Index(q)];
                if (!used && (a * a + b * b - cc * cc) / (2 * b * a) > 1)
                    m_named = BadTriangle{c, p, q};
            }
        }
    }

    // True when it placed c.
    bool Place(int c)
    {
        // A placed corner is still visited for the bad triangle it may name; the visit counts as
        // idle.
        if (m_placed[Index(c)]) {
            NameBadTriangle(c, false, 0, 0);
            return false;
        }
        // Collected in the direction of the scan, because both the order of the pairs tried and
        // the order in which errors are added come from this list.
        m_near.clear();
        for (int pi = 0; pi < m_n; ++pi) {
            const int k = m_backward ? m_n - 1 - pi : pi;
            if (m_placed[Index(k)] && m_m.At(k, c) > 0)
                m_near.push_back({k, m_m.At(k, c)});
        }
        double best = NoError;
        PlanPoint position{0, 0};
        bool stopped = false;
        int stopP = 0;
        int stopQ = 0;
        for (const Near &row : m_near) {
            const int p = row.k;
            const PlanPoint from = m_position[Index(p)];
            const double sideB = row.length;
            for (const Near &column : m_near) {
                const int q = column.k;
                // This side may be a distance computed from placed corners, while the two sides
                // that meet at c are measured ones.
                const double sideA = Work(q, p);
                if (q == p || !(sideA > 0))
                    continue;
                const double sideC = column.length;
                // Law of cosines for the angle at p. Sides of 300, 400 and 500 give 0, a right
                // angle; with q straight above p, the second position is then 400 to the right and
                // the first 400 to the left.
                const double cosine = (sideA * sideA + sideB * sideB - sideC * sideC)
                    / (2 * sideB * sideA);
                if (std::abs(cosine) > 1)
                    continue;
                const PlanPoint to = m_position[Index(q)];
                const double alpha = std::acos(cosine);
                // Two corners at the same point have no direction between them, so a fixed one is
                // used.
                const double theta = from == to ? std::numbers::pi / 2 : Bearing(from, to);
                const PlanPoint second{from.x + sideB * std::sin(theta + alpha),
                                       from.y + sideB * std::cos(theta + alpha)};
                // what the error is compared with below
                const double takes = std::min(std::trunc(best), PlaceableBelow);
                // The sum may break off early, but not below ExactCandidate, or the exactness test
                // further down would see a partial sum.
                const double error2 = ErrorAt(second, std::max(takes, ExactCandidate));
                if (error2 < takes) {
                    const PlanPoint first{from.x + sideB * std::sin(theta - alpha),
                                          from.y + sideB * std::cos(theta - alpha)};
                    const double whole1 = std::trunc(
                        ErrorAt(first, std::numeric_limits<double>::infinity()));
                    const double whole2 = std::trunc(error2);
                    // Fractions do not count here: 4.2 and 4.9 are a tie.
                    const bool takeFirst =
                        whole1 != whole2 ? whole1 < whole2 : TieTakesFirst(c, p, q);
                    best = error2;
                    position = takeFirst ? first : second;
                }
                if (error2 < ExactCandidate) {
                    stopped = true;
                    stopP = p;
                    stopQ = q;
                    break;
                }
            }
            if (stopped)
                break;
        }
        // Has to run before c is marked as placed, since the pairs the scan used are told by c
        // being still unplaced.
        NameBadTriangle(c, stopped, stopP, stopQ);
        // Also true when no pair gave a candidate. The corner may succeed on a later lap, once
        // more partners are placed.
        if (!(best < PlaceableBelow))
            return false;
        m_placed[Index(c)] = 1;
        m_position[Index(c)] = position;
        // Unmeasured distances to placed corners become usable as sides. Only the entry with c as
        // column is filled, so such a pair serves with c as p.
        for (int k = 0; k < m_n; ++k)
            if (k != c && m_placed[Index(k)] && Work(k, c) == 0)
                Work(k, c) = Distance(m_position[Index(k)], position);
        for (const Near &near : m_near)
            m_placedError +=
                PairErrorPercent(near.length, Distance(position, m_position[Index(near.k)]));
        return true;
    }

    // Held by reference, so the distances have to outlive the attempt.
    const SolverDistances &m_m;
    int m_n;
    bool m_noSelfCrossing;
    bool m_backward = false;
    std::vector<double> m_work;
    std::vector<PlanPoint> m_position;
    std::vector<char> m_placed;
    std::vector<Near> m_near;
    double m_placedError = 0;
    std::optional<BadTriangle> m_named;
};

// Every attempt of a pass to its end, on as many threads as there are cores.
std::vector<AttemptResult> RunAll(const SolverDistances &m, bool noSelfCrossing,
                                  const std::vector<int> &starts, bool backward)
{
    std::vector<AttemptResult> results(starts.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        Attempt attempt(m, noSelfCrossing);
        // The atomic counter gives each index to one thread, and each result has its own slot, so
        // no lock is needed.
        for (std::size_t k = next++; k < starts.size(); k = next++)
            results[k] = attempt.Run(starts[k], backward);
    };
    std::vector<std::jthread> threads;
    // hardware_concurrency may return 0, and one thread is needed even then.
    for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t)
        threads.emplace_back(work);
    // Destroying a jthread joins it, so the results are complete before they are returned.
    threads.clear();
    return results;
}

} // namespace

TriangulationResult Triangulate(const SolverDistances &m, bool noSelfCrossing)
{
    const int n = m.cornerCount;
    const std::vector<int> diagonals = DiagonalCounts(m);
    std::vector<int> forward;
    // Corners without a diagonal are no starts, nor is the last corner, which has no successor
    // without wrapping. Diagonal counts of 1, 0, 1, 1, 0 give 0, 2, 3 forward and 3, 2 backward.
    for (int s = 0; s < n - 1; ++s) {
        while (s < n && diagonals[Index(s)] == 0)
            ++s;
        if (s >= n - 1)
            break;
        forward.push_back(s);
    }
    std::vector<int> backward;
    for (int s = n - 1; s > 0; --s) {
        while (s >= 0 && diagonals[Index(s)] == 0)
            --s;
        if (s <= 0)
            break;
        backward.push_back(s);
    }
    TriangulationResult result;
    result.corners.assign(Index(n), PlanPoint{});
    result.bestError = NoError;
    result.work = m.distance;
    // the attempts one after another, as the program takes them
    const auto pass = [&](const std::vector<int> &starts, bool back) {
        const std::vector<AttemptResult> attempts = RunAll(m, noSelfCrossing, starts, back);
        for (std::size_t k = 0; k < attempts.size(); ++k) {
            const AttemptResult &a = attempts[k];
            // Taken from each attempt looked at, rejected ones included, so it ends as that of the
            // last one and not of the accepted one.
            result.work = a.work;
            if (a.named)
                result.badTriangle = a.named;
            if (!a.complete || a.crosses)
                continue;
            const bool exact = a.error < ExactTrial;
            // The strict comparison lets the earlier start win between equal errors.
            if (exact || a.error < result.bestError) {
                result.corners = a.corners;
                result.bestError = a.error;
                result.acceptedStart = starts[k];
                result.acceptedBackward = back;
            }
            if (exact)
                return true;
        }
        return false;
    };
    // A forward best of 0.005 is not exact, yet good enough to skip the backward pass. If no
    // forward attempt was accepted, bestError is still NoError and the backward pass runs.
    if (!pass(forward, false) && result.bestError > BackwardAbove)
        pass(backward, true);
    return result;
}

} // namespace plan::plain
