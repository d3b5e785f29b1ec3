#include "plan/sidesearch.h"

#include "plan/corners.h"
#include "plan/selfcrossing.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <limits>
#include <optional>

namespace plan {

namespace {

std::size_t Index(int i)
{
    return static_cast<std::size_t>(i);
}

// A measured distance is met within 1 cm or 1 %: tape readings differ by that much, and a corner
// on its other side misses some distance by far more.
double Tolerance(double length)
{
    return std::max(1.0, 0.01 * length);
}

// Work units (a distance checked, a side tested, a corner placed) one search may spend: about a
// quarter of a second on one core, whatever the outline (a side tested costs the most).
constexpr std::int64_t WorkBudget = 3'000'000;
constexpr std::int64_t PlacingWork = 20; // the circles met, the angles measured

bool IsRight(double degrees)
{
    return std::abs(degrees - 90) <= RightAngleTolerance;
}

using Step = PlacingStep;

// The order of placement from a start pair: then always the corner measured to the most corners
// already placed (two at least), from two of them measured to each other where it can. None
// when corners are left that no two placed ones reach; unplaced then lists them.
std::optional<std::vector<Step>> Sequence(const SolverDistances &m, int first, int second,
                                          std::vector<int> &unplaced)
{
    const int n = m.cornerCount;
    std::vector<bool> placed(Index(n), false);
    placed[Index(first)] = placed[Index(second)] = true;
    std::vector<int> placedPartners(Index(n), 0);
    for (const int start : {first, second})
        for (const int to : m.neighbours[Index(start)])
            ++placedPartners[Index(to)];
    std::vector<Step> steps;
    for (int count = 2; count < n; ++count) {
        int next = -1;
        for (int c = 0; c < n; ++c)
            if (!placed[Index(c)] && placedPartners[Index(c)] >= 2
                && (next < 0 || placedPartners[Index(c)] > placedPartners[Index(next)]))
                next = c;
        if (next < 0) { // a part hangs on one corner or none: no triangle places it
            for (int c = 0; c < n; ++c)
                if (!placed[Index(c)])
                    unplaced.push_back(c);
            return std::nullopt;
        }
        std::vector<int> partners;
        for (const int to : m.neighbours[Index(next)])
            if (placed[Index(to)])
                partners.push_back(to);
        Step step{next, partners[0], partners[1], {}};
        bool triangle = false;
        for (std::size_t p = 0; p < partners.size() && !triangle; ++p)
            for (std::size_t q = p + 1; q < partners.size() && !triangle; ++q)
                if (m.At(partners[p], partners[q]) > 0) {
                    step.a = partners[p];
                    step.b = partners[q];
                    triangle = true;
                }
        for (const int to : partners)
            if (to != step.a && to != step.b)
                step.checks.push_back(to);
        steps.push_back(std::move(step));
        placed[Index(next)] = true;
        for (const int to : m.neighbours[Index(next)])
            ++placedPartners[Index(to)];
    }
    return steps;
}

double TwiceArea(const std::vector<PlanPoint> &corners)
{
    double twice = 0;
    for (std::size_t k = 0; k < corners.size(); ++k) {
        const PlanPoint &a = corners[k];
        const PlanPoint &b = corners[(k + 1) % corners.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice;
}

class Search {
public:
    Search(const SolverDistances &m, std::vector<Step> steps, bool noSelfCrossing)
        : m_m(m), m_n(m.cornerCount), m_steps(std::move(steps)), m_noSelfCrossing(noSelfCrossing),
          m_points(Index(m.cornerCount)), m_placed(Index(m.cornerCount), false),
          m_signs(m_steps.size(), false)
    {
    }

    // The side each step gives the base: true on the left of a -> b.
    std::vector<bool> SignsOf(std::span<const PlanPoint> corners) const
    {
        std::vector<bool> signs;
        for (const Step &step : m_steps)
            signs.push_back(Cross(corners[Index(step.a)], corners[Index(step.b)],
                                  corners[Index(step.corner)])
                            > 0);
        return signs;
    }

    void Run(int first, int second, const std::vector<bool> &preferred, int bestCount)
    {
        m_preferred = preferred;
        m_bestCount = bestCount;
        m_byArea = preferred.empty();
        m_points[Index(first)] = {0, 0};
        m_points[Index(second)] = {0, m_m.At(first, second)};
        m_placed[Index(first)] = m_placed[Index(second)] = true;
        Place(0, 0, 0);
    }

    bool Found() const { return !m_best.empty(); }
    const std::vector<PlanPoint> &Best() const { return m_best; }
    const std::vector<bool> &BestSigns() const { return m_bestSigns; }
    const std::vector<std::pair<int, int>> &Conflict() const { return m_conflict; }

private:
    struct Candidate {
        PlanPoint point;
        bool sign = false;
        int newRight = 0;
        int newKnown = 0;
    };

    // Why the deepest step failed on both sides: the measurements it could not meet.
    void Fail(std::size_t depth, std::vector<std::pair<int, int>> pairs)
    {
        if (m_conflict.empty() || depth >= m_conflictDepth) {
            for (std::pair<int, int> &pair : pairs)
                if (pair.first > pair.second)
                    std::swap(pair.first, pair.second);
            std::sort(pairs.begin(), pairs.end());
            pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
            m_conflict = std::move(pairs);
            m_conflictDepth = depth;
        }
    }

    int Next(int i) const { return i + 1 == m_n ? 0 : i + 1; }
    int Previous(int i) const { return i == 0 ? m_n - 1 : i - 1; }

    // The angle at k is known once k and both its neighbours are placed.
    bool Known(int k) const
    {
        return m_placed[Index(k)] && m_placed[Index(Previous(k))] && m_placed[Index(Next(k))];
    }

    // The side from i to the next corner meets another side already placed.
    std::optional<int> SideMeets(int i)
    {
        const int j = Next(i);
        if (!m_placed[Index(i)] || !m_placed[Index(j)])
            return std::nullopt;
        for (int k = 0; k < m_n; ++k) {
            const int l = Next(k);
            if (k == i || k == j || l == i || !m_placed[Index(k)] || !m_placed[Index(l)])
                continue;
            ++m_work;
            if (SidesMeet(m_points[Index(i)], m_points[Index(j)], m_points[Index(k)],
                          m_points[Index(l)]))
                return k;
        }
        return std::nullopt;
    }

    // Puts the step's corner at the point and judges it; false with the reason when it fails.
    bool Try(const Step &step, Candidate &candidate, std::vector<std::pair<int, int>> &why)
    {
        const int c = step.corner;
        m_points[Index(c)] = candidate.point;
        m_work += PlacingWork;
        for (const int x : step.checks) {
            ++m_work;
            const double length = m_m.At(c, x);
            if (std::abs(Distance(candidate.point, m_points[Index(x)]) - length)
                > Tolerance(length)) {
                why = {{step.a, c}, {step.b, c}, {x, c}};
                return false;
            }
        }
        m_placed[Index(c)] = true;
        bool fits = true;
        if (m_noSelfCrossing)
            for (const int side : {Previous(c), c})
                if (const std::optional<int> other = SideMeets(side)) {
                    why = {{side, Next(side)}, {*other, Next(*other)}};
                    fits = false;
                    break;
                }
        if (fits)
            for (const int k : {Previous(c), c, Next(c)})
                if (Known(k)) { // each of them waited for c
                    ++candidate.newKnown;
                    candidate.newRight += IsRight(CornerAngleAt(k)) ? 1 : 0;
                }
        m_placed[Index(c)] = false;
        return fits;
    }

    double CornerAngleAt(int k) const
    {
        const PlanPoint &point = m_points[Index(k)];
        const PlanPoint &previous = m_points[Index(Previous(k))];
        const PlanPoint &next = m_points[Index(Next(k))];
        const double ax = previous.x - point.x, ay = previous.y - point.y;
        const double bx = next.x - point.x, by = next.y - point.y;
        if ((ax == 0 && ay == 0) || (bx == 0 && by == 0))
            return 0;
        return std::abs(std::atan2(ax * by - ay * bx, ax * bx + ay * by)) * 180 / std::numbers::pi;
    }

    void Place(std::size_t depth, int right, int known)
    {
        if (m_work > WorkBudget || Complete())
            return;
        if (depth == m_steps.size()) {
            Leaf(right);
            return;
        }
        const Step &step = m_steps[depth];
        const PlanPoint a = m_points[Index(step.a)];
        const PlanPoint b = m_points[Index(step.b)];
        const double ra = m_m.At(step.a, step.corner);
        const double rb = m_m.At(step.b, step.corner);
        const double d = Distance(a, b);
        if (d == 0) {
            Fail(depth, {{step.a, step.corner}, {step.b, step.corner}});
            return;
        }
        const double along = (d * d + ra * ra - rb * rb) / (2 * d);
        double h2 = ra * ra - along * along;
        if (h2 < 0) {
            // a triangle that nearly closes, within what the tape gives, is flat
            if (std::abs(std::sqrt(along * along) - ra) > Tolerance(ra)) {
                Fail(depth, {{step.a, step.corner}, {step.b, step.corner}, {step.a, step.b}});
                return;
            }
            h2 = 0;
        }
        const double h = std::sqrt(h2);
        const double ux = (b.x - a.x) / d, uy = (b.y - a.y) / d;
        const PlanPoint foot{a.x + along * ux, a.y + along * uy};
        Candidate candidates[2] = {{{foot.x - h * uy, foot.y + h * ux}, true, 0, 0},
                                   {{foot.x + h * uy, foot.y - h * ux}, false, 0, 0}};
        // the first corner after the start side only mirrors the whole outline
        const int sides = depth == 0 || h == 0 ? 1 : 2;
        bool preferred = depth < m_preferred.size() ? m_preferred[depth] : true;
        if (m_preferred.empty() && sides == 2) {
            // without a guide, the side with more room first: a chain doubled back on itself
            // closes only at its last corner
            const auto room = [&](const PlanPoint &p) {
                double nearest = std::numeric_limits<double>::infinity();
                for (int k = 0; k < m_n; ++k)
                    if (m_placed[Index(k)] && k != step.a && k != step.b)
                        nearest = std::min(nearest, Distance(p, m_points[Index(k)]));
                return nearest;
            };
            m_work += m_n;
            const double onLeft = room(candidates[0].point), onRight = room(candidates[1].point);
            if (std::abs(onLeft - onRight) > 1)
                preferred = (onLeft > onRight) == candidates[0].sign;
        }
        if (candidates[0].sign != preferred)
            std::swap(candidates[0], candidates[1]);
        std::vector<std::pair<int, int>> why;
        bool fits[2] = {false, false};
        for (int s = 0; s < sides; ++s)
            fits[s] = Try(step, candidates[s], why);
        // the side that makes more right angles first; else the base's
        if (sides == 2 && fits[1] && (!fits[0] || candidates[1].newRight > candidates[0].newRight)) {
            std::swap(candidates[0], candidates[1]);
            std::swap(fits[0], fits[1]);
        }
        if (!fits[0]) {
            Fail(depth, why);
            return;
        }
        for (int s = 0; s < sides && fits[s]; ++s) {
            const Candidate &candidate = candidates[s];
            const int nextRight = right + candidate.newRight;
            const int nextKnown = known + candidate.newKnown;
            const int reach = nextRight + (m_n - nextKnown);
            if (reach < m_bestCount || (reach == m_bestCount && !m_byArea))
                continue; // cannot beat the best found
            const int c = step.corner;
            m_points[Index(c)] = candidate.point;
            m_placed[Index(c)] = true;
            m_signs[depth] = candidate.sign;
            Place(depth + 1, nextRight, nextKnown);
            m_placed[Index(c)] = false;
            if (m_work > WorkBudget || Complete())
                return;
        }
    }

    // Nothing can beat the best found: every corner right, and no tie left to look at.
    bool Complete() const { return m_bestCount == m_n && !m_byArea; }

    void Leaf(int right)
    {
        if (right < m_bestCount)
            return;
        const double area = std::abs(TwiceArea(m_points));
        if (right == m_bestCount && !(m_byArea && area > m_bestArea + AreaTie))
            return;
        m_work += m_n;
        if (OutlineSelfCrosses(m_points, m_noSelfCrossing))
            return;
        m_bestCount = right;
        m_bestArea = area;
        m_best = m_points;
        m_bestSigns = m_signs;
    }

    const SolverDistances &m_m;
    int m_n;
    std::vector<Step> m_steps;
    bool m_noSelfCrossing;
    std::vector<PlanPoint> m_points;
    std::vector<bool> m_placed;
    std::vector<bool> m_signs;
    std::vector<bool> m_preferred;
    int m_bestCount = -1;
    // Without the triangulation's outline, of outlines with as many right angles the larger is
    // kept: the room the corners turned outward make, as the triangulation's sides tend to.
    bool m_byArea = false;
    double m_bestArea = 0; // twice the area
    static constexpr double AreaTie = 1.0; // cm²: outlines that differ only in rounding
    std::vector<PlanPoint> m_best;
    std::vector<bool> m_bestSigns;
    std::int64_t m_work = 0;
    std::vector<std::pair<int, int>> m_conflict;
    std::size_t m_conflictDepth = 0;
};

int RightAngles(std::span<const PlanPoint> corners)
{
    const std::vector<PlanPoint> outline(corners.begin(), corners.end());
    int count = 0;
    for (int k = 0; k < static_cast<int>(outline.size()); ++k)
        count += IsRight(CornerAngle(outline, k)) ? 1 : 0;
    return count;
}

// Whether the outline keeps every measured distance within what the tape gives.
bool KeepsMeasurements(const SolverDistances &measured, std::span<const PlanPoint> corners)
{
    return std::all_of(measured.pairs.begin(), measured.pairs.end(), [&](const MeasuredPair &p) {
        return std::abs(Distance(corners[Index(p.i)], corners[Index(p.j)]) - p.length)
            <= Tolerance(p.length);
    });
}

} // namespace

PlacingOrder PlacingOrderOf(const SolverDistances &measured)
{
    PlacingOrder order;
    const int n = measured.cornerCount;
    if (n < 3 || static_cast<int>(measured.neighbours.size()) < n)
        return order;
    // the first measured pair from which every corner is placed: a start elsewhere may leave
    // a part no two placed corners reach
    std::size_t starts = 0; // each start costs n² steps: as many as the outline has sides
    for (const MeasuredPair &pair : measured.pairs) {
        if (starts++ > 2 * static_cast<std::size_t>(n))
            break;
        std::vector<int> left;
        std::optional<std::vector<Step>> steps = Sequence(measured, pair.i, pair.j, left);
        if (steps) {
            order.first = pair.i;
            order.second = pair.j;
            order.steps = std::move(*steps);
            order.placesAll = true;
            order.unplaced.clear();
            return order;
        }
        if (order.unplaced.empty() || left.size() < order.unplaced.size())
            order.unplaced = std::move(left);
    }
    return order;
}

SideChoice ChooseSides(const SolverDistances &measured, std::span<const PlanPoint> base,
                       bool noSelfCrossing)
{
    SideChoice choice;
    const int n = measured.cornerCount;
    const bool hasBase = static_cast<int>(base.size()) == n && n > 0;
    if (hasBase) {
        choice.corners.assign(base.begin(), base.end());
        choice.keptBase = true;
    }
    if (n < 4)
        return choice;
    // a base that misses a measurement is no guide: a chain with a 45 degree bay was kept folded,
    // a diagonal 5 cm out, where the room itself fits
    const bool guided = hasBase && KeepsMeasurements(measured, base);
    const int baseRight = guided ? RightAngles(base) : -1;
    // a room that is not right-angled (a corner or two right by chance) is built as placed; one
    // right at every corner already has nothing to gain
    if (guided && (2 * baseRight < n || baseRight == n))
        return choice;
    PlacingOrder order = PlacingOrderOf(measured);
    if (!order.placesAll) {
        if (!hasBase)
            choice.unplaced = std::move(order.unplaced);
        return choice;
    }
    Search search(measured, std::move(order.steps), noSelfCrossing);
    const std::vector<bool> baseSigns = guided ? search.SignsOf(base) : std::vector<bool>{};
    search.Run(order.first, order.second, baseSigns, baseRight);
    if (search.Found() && (!guided || search.BestSigns() != baseSigns)) {
        choice.corners = search.Best();
        choice.keptBase = false;
    } else if (!hasBase) {
        choice.conflict = search.Conflict();
    }
    return choice;
}

} // namespace plan
