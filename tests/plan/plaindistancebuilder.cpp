/*
 * Rebuilds a polygon's corners from a matrix of measured distances, trying one start side after
 * another. Run calls Trial in forward order and then, if the best result still errs, in backward
 * order; a trial fixes two neighbouring points and lets Attempt place the others from pairs of
 * placed points. Positions, placed flags and the working matrix are shared and reset by each
 * trial, while the lowest total error and its polygon carry over. A builder therefore serves one
 * Run.
 */
#include "plaindistancebuilder.h"

#include "plan/selfcrossing.h"
#include "session/numformat.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

// The side polygon's search as plain loops: every candidate's error summed over every placed
// pair in row order.
namespace plan::plain {

using plan::CornerProgress;
using plan::DistanceBuildResult;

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

class PlainBuilder {
public:
    PlainBuilder(const DistanceMatrix &distances, bool noSelfCrossing)
        : m_n(static_cast<int>(distances.size())), m_noSelfCrossing(noSelfCrossing),
          m_measured(Index(m_n) * Index(m_n), 0.0), m_work(m_measured.size(), 0.0),
          m_position(Index(m_n)), m_placed(Index(m_n), false)
    {
        // Cells missing from a short row, not finite, zero or negative stay 0, which the search
        // reads as not known.
        for (int i = 0; i < m_n; ++i)
            for (int j = 0; j < m_n && Index(j) < distances[Index(i)].size(); ++j)
                if (const double d = distances[Index(i)][Index(j)]; std::isfinite(d) && d > 0)
                    m_measured[Cell(i, j)] = d;
        // The error reads the upper half only: a length present just below the diagonal can help
        // place a point but adds nothing to the total.
        for (int i = 0; i < m_n; ++i)
            for (int j = i + 1; j < m_n; ++j)
                if (m_measured[Cell(i, j)] > 0)
                    m_pairs.push_back({i, j, m_measured[Cell(i, j)]});
        m_result.trial.assign(Index(m_n), PlanPoint{});
        m_result.label = NotBuiltText;
    }

    DistanceBuildResult Run(const CornerProgress &progress)
    {
        const bool showProgress = m_n > ProgressShownAbove;
        if (showProgress) {
            if (progress.show)
                progress.show(ConstructionSlot);
            if (progress.step)
                progress.step(0);
        }
        int trials = 0;
        const auto report = [&] {
            if (showProgress && progress.step)
                progress.step(trials * 100 / (2 * m_n));
            ++trials;
        };
        bool exact = false;
        for (int s = 0; s <= m_n - 2 && !exact; ++s) {
            report();
            exact = Trial(s, false);
        }
        if (!exact && m_bestTotal > BackwardAbove) {
            for (int s = m_n - 1; s >= 1 && !exact; --s) {
                report();
                exact = Trial(s, true);
            }
        }
        if (showProgress && progress.close)
            progress.close();
        // A kept polygon came from a complete trial, so all its points count as placed even if a
        // later trial broke off. With nothing kept, the flags survive only when the last trial was
        // complete but refused.
        if (m_result.busy)
            std::fill(m_placed.begin(), m_placed.end(), true);
        else if (!m_lastComplete)
            std::fill(m_placed.begin(), m_placed.end(), false);
        m_result.placed = m_placed;
        if (m_result.busy)
            NormalPosition(m_result.trial);
        return m_result;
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

    // Returns true when the trial met the distances and ends the search.
    bool Trial(int s, bool backward)
    {
        m_backward = backward;
        std::fill(m_placed.begin(), m_placed.end(), false);
        // Distances derived in an earlier trial belong to that trial's positions, so they must be
        // dropped here.
        m_work = m_measured; // its positive entries, the only ones kept
        std::fill(m_position.begin(), m_position.end(), PlanPoint{});
        const int second = backward ? s - 1 : s + 1;
        m_position[Index(s)] = {0, 0};
        m_position[Index(second)] = {0, backward ? Work(second, s) : Work(s, second)};
        m_placed[Index(s)] = true;
        m_placed[Index(second)] = true;
        m_placedCount = 2;
        // The scan begins just past the starting pair, wrapping round: with 5 points, s = 3
        // forward fixes 3 and 4 and begins at 0, s = 1 backward fixes 1 and 0 and begins at 4.
        int e = backward ? (s - 2 < 0 ? m_n - 1 : s - 2) : (s + 2 >= m_n ? 0 : s + 2);
        const long long limit = static_cast<long long>(m_n) * m_n;
        int idle = 0;
        for (long long attempt = 0; attempt < limit && m_placedCount < m_n; ++attempt) {
            // nothing changes between placements: a round without one places nothing more
            if (Attempt(e))
                idle = 0;
            else if (++idle >= m_n)
                break;
            e = backward ? (e == 0 ? m_n - 1 : e - 1) : (e == m_n - 1 ? 0 : e + 1);
        }
        m_lastComplete = m_placedCount == m_n;
        if (!m_lastComplete)
            return false;
        const double total = Error();
        // Tested before the totals, so a polygon refused here neither ends the search nor replaces
        // the best, however small its error.
        if (TrialSelfCrosses(m_position, m_noSelfCrossing))
            return false;
        if (total < ExactTrial) {
            Keep(total);
            m_result.label = ErrorText + QStringLiteral("0%");
            m_result.speedPogrVisible = false;
            return true;
        }
        // Strictly less: of two trials with equal totals the earlier one stays.
        if (total < m_bestTotal) {
            Keep(total);
            m_result.label = ErrorText + session::FloatToFixedQ(total, 2) + QStringLiteral("%");
            m_result.speedPogrVisible = true;
        }
        return false;
    }

    void Keep(double total)
    {
        m_bestTotal = total;
        m_result.busy = true;
        m_result.error = total;
        m_result.trial = m_position;
    }

    // Which mirror position wins when both err by the same whole per cent.
    bool TieTakesPlus(int e, int v, int w) const
    {
        // Forward, v = 1, w = 0, e = 2 takes plus and v = 0, w = 1, e = 2 takes minus. Exchanging
        // v and w turns the base line round, so both put e on the same side.
        if (!m_backward)
            return (w < v && v < e) || (v < e && e < w);
        return (w < e && e < v) || (e < v && v < w) || (v < w && w < e);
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
                const double dwv = Work(w, v);
                if (w == v || !(dwv > 0))
                    continue;
                const double dve = Work(v, e);
                const double dwe = Work(w, e);
                // Law of cosines for the angle at v between w and e. Lengths 4 (w-v), 3 (v-e) and
                // 5 (w-e) give (16 + 9 - 25) / 24 = 0, so alpha is a right angle.
                const double cosine = (dwv * dwv + dve * dve - dwe * dwe) / (2 * dve * dwv);
                // Lengths that cannot close a triangle fall outside -1..1, as 1, 1 and 3 give
                // -3.5; the negated test turns away NaN too.
                if (!(std::abs(cosine) <= 1))
                    continue;
                const double alpha = std::acos(cosine);
                const PlanPoint pv = m_position[Index(v)];
                const PlanPoint pw = m_position[Index(w)];
                // The direction from v to w is measured from the y axis, hence dx before dy.
                // Coinciding points have none, so a fixed one stands in.
                const double beta =
                    pv == pw ? std::numbers::pi / 2 : std::atan2(pw.x - pv.x, pw.y - pv.y);
                // With v at (0, 0), w at (0, 4), alpha a right angle and dve = 3, plus is (-3, 0)
                // and minus (3, 0), mirrored in the line v-w.
                const PlanPoint plus{pv.x - std::sin(alpha - beta) * dve,
                                     pv.y + std::cos(alpha - beta) * dve};
                const PlanPoint minus{pv.x - std::sin(-alpha - beta) * dve,
                                      pv.y + std::cos(-alpha - beta) * dve};
                // Error counts only placed points, so e is flagged while both candidates are
                // measured and cleared again afterwards; otherwise a failed attempt would leave it
                // placed.
                m_placed[Index(e)] = true;
                m_position[Index(e)] = plus;
                const double errorPlus = Error();
                m_position[Index(e)] = minus;
                const double errorMinus = Error();
                // Fractions are dropped, so 2.9 and 2.1 tie and the order of the indices decides.
                const double wholePlus = std::trunc(errorPlus);
                const double wholeMinus = std::trunc(errorMinus);
                const bool takePlus =
                    wholePlus != wholeMinus ? wholePlus < wholeMinus : TieTakesPlus(e, v, w);
                const PlanPoint chosen = takePlus ? plus : minus;
                m_position[Index(e)] = chosen;
                m_placed[Index(e)] = false;
                // the comparison reads the minus error whichever position was chosen
                if (wholeMinus < std::trunc(best)) {
                    best = errorMinus;
                    bestPosition = chosen;
                }
                if (errorMinus < ExactCandidate) {
                    exact = true;
                    break;
                }
            }
        }
        // With no usable base pair best is still NoError and the point stays open; the scan may
        // come round to it again once others are placed.
        if (!(best < PlaceableBelow))
            return false;
        m_placed[Index(e)] = true;
        ++m_placedCount;
        m_position[Index(e)] = bestPosition;
        // derived distances come from the position the point keeps
        for (int k = 0; k < m_n; ++k) {
            if (k == e || !m_placed[Index(k)])
                continue;
            // One cell is filled, in row k forward and row e backward, and only where it is 0, so
            // measured lengths take precedence. Both points are placed by now, so a derived length
            // serves later only as the base w-v, possibly in one order alone.
            const std::size_t cell = m_backward ? Cell(e, k) : Cell(k, e);
            if (m_work[cell] == 0)
                m_work[cell] = Distance(m_position[Index(k)], bestPosition);
        }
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
    // Describes the last trial run, not the one kept.
    bool m_lastComplete = false;
    double m_bestTotal = NoError; // TB
    std::vector<int> m_bases;
    DistanceBuildResult m_result;
};

} // namespace

DistanceBuildResult BuildFromDistances(const DistanceMatrix &distances, bool noSelfCrossing)
{
    PlainBuilder builder(distances, noSelfCrossing);
    return builder.Run({});
}

} // namespace plan::plain
