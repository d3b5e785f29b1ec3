#include "plan/triangulation.h"

#include "plan/selfcrossing.h"

#include <cmath>
#include <cstddef>
#include <numbers>

namespace plan {

namespace {

constexpr double NoError = 100000;       // start value of every "best error so far"
constexpr double PlaceableBelow = 10000; // a corner whose best candidate errs more stays open
constexpr double ExactTrial = 0.001;     // per cent: such an outline ends the search at once
constexpr double ExactCandidate = 0.01;  // per cent: such a candidate ends its corner's scan
constexpr double BackwardAbove = 0.01;   // per cent: the forward result the backward pass improves

// Corner positions of one attempt with the error sums kept per placed corner, so that a
// candidate costs only the pairs of the corner being placed.
class Triangulator {
public:
    Triangulator(const SolverDistances &measurements, bool noSelfCrossing)
        : m_n(measurements.cornerCount), m_measurements(measurements),
          m_noSelfCrossing(noSelfCrossing), m_position(static_cast<std::size_t>(m_n)),
          m_placed(static_cast<std::size_t>(m_n)), m_work(measurements.distance),
          m_badPairs(static_cast<std::size_t>(m_n))
    {
        m_near.reserve(static_cast<std::size_t>(m_n));
        m_result.corners.assign(static_cast<std::size_t>(m_n), PlanPoint{});
        m_result.bestError = NoError;
        for (int c = 0; c < m_n; ++c)
            CollectBadPairs(c);
    }

    // Returns true when the attempt gave an exact outline that ends the search.
    bool Attempt(int start, bool backward)
    {
        m_backward = backward;
        std::fill(m_placed.begin(), m_placed.end(), char(0));
        std::fill(m_position.begin(), m_position.end(), PlanPoint{});
        m_work = m_measurements.distance;
        const int second = backward ? start - 1 : start + 1;
        m_position[Index(start)] = {0, 0};
        m_position[Index(second)] = {0, Work(start, second)};
        m_placed[Index(start)] = 1;
        m_placed[Index(second)] = 1;
        m_placedCount = 2;
        m_placedError = 0;
        if (m_measurements.At(start, second) > 0)
            m_placedError = PairErrorPercent(m_measurements.At(start, second),
                                             Distance(m_position[Index(start)],
                                                      m_position[Index(second)]));
        int c = backward ? (start - 2 < 0 ? m_n - 1 : start - 2)
                         : (start + 2 >= m_n ? 0 : start + 2);
        const long long limit = static_cast<long long>(m_n) * m_n;
        for (long long round = 0; round < limit && m_placedCount < m_n; ++round) {
            Place(c);
            c = backward ? (c == 0 ? m_n - 1 : c - 1) : (c == m_n - 1 ? 0 : c + 1);
        }
        if (m_placedCount < m_n)
            return false;
        double error = 0;
        for (const MeasuredPair &pair : m_measurements.pairs)
            error += PairErrorPercent(pair.length, Distance(m_position[Index(pair.i)],
                                                            m_position[Index(pair.j)]));
        if (error < ExactTrial && !Crosses()) {
            Accept(start, error);
            return true;
        }
        if (error < m_result.bestError && !Crosses())
            Accept(start, error);
        return false;
    }

    TriangulationResult Finish()
    {
        m_result.work = m_work;
        return m_result;
    }

    double BestError() const { return m_result.bestError; }

private:
    static std::size_t Index(int i) { return static_cast<std::size_t>(i); }
    double Work(int i, int j) const { return m_work[Index(i) * Index(m_n) + Index(j)]; }
    double &Work(int i, int j) { return m_work[Index(i) * Index(m_n) + Index(j)]; }

    bool Crosses() const { return OutlineSelfCrosses(m_position, m_noSelfCrossing); }

    void Accept(int start, double error)
    {
        m_result.corners = m_position;
        m_result.bestError = error;
        m_result.acceptedStart = start;
        m_result.acceptedBackward = m_backward;
    }

    // The ordered pairs (p, q) of the forward scan of c whose measured triangle cannot close.
    void CollectBadPairs(int c)
    {
        const std::vector<int> &near = m_measurements.neighbours[Index(c)];
        for (int p : near) {
            for (int q : near) {
                const double a = m_measurements.At(q, p);
                if (p == q || !(a > 0))
                    continue;
                const double b = m_measurements.At(p, c);
                const double cc = m_measurements.At(q, c);
                if ((a * a + b * b - cc * cc) / (2 * b * a) > 1)
                    m_badPairs[Index(c)].push_back({c, p, q});
            }
        }
    }

    bool ScannedBefore(int p, int q, int stopP, int stopQ) const
    {
        if (m_backward)
            return p > stopP || (p == stopP && q > stopQ);
        return p < stopP || (p == stopP && q < stopQ);
    }

    // The scan of c names the last measured triangle that cannot close among the pairs it
    // visited without using them (c already placed, or p or q still open).
    void NoteBadTriangle(int c, bool cWasPlaced, bool stopped, int stopP, int stopQ)
    {
        const std::vector<BadTriangle> &bad = m_badPairs[Index(c)];
        const auto consider = [&](const BadTriangle &t) {
            if (stopped && !ScannedBefore(t.p, t.q, stopP, stopQ))
                return false;
            if (!cWasPlaced && m_placed[Index(t.p)] && m_placed[Index(t.q)])
                return false;
            m_result.badTriangle = t;
            return true;
        };
        if (m_backward) {
            for (auto it = bad.begin(); it != bad.end(); ++it)
                if (consider(*it))
                    return;
        } else {
            for (auto it = bad.rbegin(); it != bad.rend(); ++it)
                if (consider(*it))
                    return;
        }
    }

    double CandidateError(const PlanPoint &candidate) const
    {
        double error = m_placedError;
        for (const Near &near : m_near)
            error += PairErrorPercent(near.length, Distance(candidate, m_position[Index(near.k)]));
        return error;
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

    void Place(int c)
    {
        if (m_placed[Index(c)]) {
            if (!m_badPairs[Index(c)].empty())
                NoteBadTriangle(c, true, false, 0, 0);
            return;
        }
        m_near.clear();
        const std::vector<int> &neighbours = m_measurements.neighbours[Index(c)];
        const auto take = [&](int k) {
            if (m_placed[Index(k)])
                m_near.push_back({k, m_measurements.At(k, c)});
        };
        if (m_backward)
            for (auto it = neighbours.rbegin(); it != neighbours.rend(); ++it)
                take(*it);
        else
            for (int k : neighbours)
                take(k);

        double best = NoError;
        PlanPoint bestPosition{0, 0};
        bool stopped = false;
        int stopP = 0;
        int stopQ = 0;
        for (std::size_t a = 0; a < m_near.size() && !stopped; ++a) {
            const int p = m_near[a].k;
            const PlanPoint from = m_position[Index(p)];
            for (std::size_t b = 0; b < m_near.size(); ++b) {
                const int q = m_near[b].k;
                const double sideA = Work(q, p);
                if (q == p || !(sideA > 0))
                    continue;
                const double sideB = m_near[a].length;
                const double sideC = m_near[b].length;
                const double cosine =
                    (sideA * sideA + sideB * sideB - sideC * sideC) / (2 * sideB * sideA);
                if (std::abs(cosine) > 1)
                    continue;
                const double alpha = std::acos(cosine);
                const PlanPoint to = m_position[Index(q)];
                const double theta = from == to ? std::numbers::pi / 2 : Bearing(from, to);
                const PlanPoint first{from.x + sideB * std::sin(theta - alpha),
                                      from.y + sideB * std::cos(theta - alpha)};
                const PlanPoint second{from.x + sideB * std::sin(theta + alpha),
                                       from.y + sideB * std::cos(theta + alpha)};
                const double error1 = CandidateError(first);
                const double error2 = CandidateError(second);
                const double whole1 = std::trunc(error1);
                const double whole2 = std::trunc(error2);
                const bool takeFirst =
                    whole1 != whole2 ? whole1 < whole2 : TieTakesFirst(c, p, q);
                const PlanPoint chosen = takeFirst ? first : second;
                m_position[Index(c)] = chosen;
                // the comparison reads the second candidate's error whichever was chosen
                if (whole2 < std::trunc(best)) {
                    best = error2;
                    bestPosition = chosen;
                }
                if (error2 < ExactCandidate) {
                    stopped = true;
                    stopP = p;
                    stopQ = q;
                    break;
                }
            }
        }
        if (!m_badPairs[Index(c)].empty())
            NoteBadTriangle(c, false, stopped, stopP, stopQ);
        if (!(best < PlaceableBelow))
            return;
        m_placed[Index(c)] = 1;
        ++m_placedCount;
        m_position[Index(c)] = bestPosition;
        // derived distances come from the position the corner keeps
        for (int k = 0; k < m_n; ++k)
            if (k != c && m_placed[Index(k)] && Work(k, c) == 0)
                Work(k, c) = Distance(m_position[Index(k)], bestPosition);
        for (const Near &near : m_near)
            m_placedError +=
                PairErrorPercent(near.length, Distance(bestPosition, m_position[Index(near.k)]));
    }

    struct Near {
        int k;
        double length;
    };

    int m_n;
    const SolverDistances &m_measurements;
    bool m_noSelfCrossing;
    bool m_backward = false;
    std::vector<PlanPoint> m_position;
    std::vector<char> m_placed;
    int m_placedCount = 0;
    double m_placedError = 0; // per cent over the measured pairs of placed corners
    std::vector<double> m_work;
    std::vector<std::vector<BadTriangle>> m_badPairs;
    std::vector<Near> m_near;
    TriangulationResult m_result;
};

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
                                const TriangulationProgress &progress)
{
    const int n = measurements.cornerCount;
    Triangulator triangulator(measurements, noSelfCrossing);
    if (n < 4 || static_cast<int>(diagonalCounts.size()) != n)
        return triangulator.Finish();
    int attempts = 0;
    const auto report = [&] {
        if (progress)
            progress(attempts * 100 / (2 * n));
        ++attempts;
    };
    for (int s = 0; s < n - 1; ++s) {
        s = NextStartUp(diagonalCounts, s);
        if (s < 0 || s == n - 1)
            break;
        report();
        if (triangulator.Attempt(s, false))
            return triangulator.Finish();
    }
    if (triangulator.BestError() > BackwardAbove) {
        for (int s = n - 1;; --s) {
            s = NextStartDown(diagonalCounts, s);
            if (s <= 0)
                break;
            report();
            if (triangulator.Attempt(s, true))
                break;
        }
    }
    return triangulator.Finish();
}

} // namespace plan
