#include "plan/sidesearch.h"

#include "plan/corners.h"
#include "plan/opencorners.h"
#include "plan/selfcrossing.h"

#include <algorithm>
#include <array>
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
// A fit this many times closer is another reading of the tape, not its noise.
constexpr double ClearlyBetter = 2;
// Readings: two outlines that miss by this little more or less miss alike, mostly the same length
// between corners both placed alike.
constexpr double SameMiss = 1e-6;
// Each search of corners placed at wide angles, two at most after the search by sides: a second
// opinion on an outline that misses a length, not a second build.
constexpr std::int64_t FitBudget = WorkBudget / 4;

bool IsRight(double degrees)
{
    return std::abs(degrees - 90) <= RightAngleTolerance;
}

// The angle at a corner between its sides to the corners either way, in degrees; 0 where a side
// has no length.
double AngleBetween(const PlanPoint &previous, const PlanPoint &point, const PlanPoint &next)
{
    const double ax = previous.x - point.x, ay = previous.y - point.y;
    const double bx = next.x - point.x, by = next.y - point.y;
    if ((ax == 0 && ay == 0) || (bx == 0 && by == 0))
        return 0;
    return std::abs(std::atan2(ax * by - ay * bx, ax * bx + ay * by)) * 180 / std::numbers::pi;
}

// What another outline that fits as well may miss a length by: a tape's reading, not its 1 %.
double RivalTolerance(double length)
{
    return std::max(0.5, 0.002 * length);
}

// Where a corner stands at ra from a and rb from b, d apart (d > 0): left of a to b first, then
// right, one place twice where the triangle is flat; none where it does not close within what
// the tape gives.
std::optional<std::array<PlanPoint, 2>> TrianglePlaces(const PlanPoint &a, const PlanPoint &b,
                                                       double d, double ra, double rb)
{
    const double along = (d * d + ra * ra - rb * rb) / (2 * d);
    double h2 = ra * ra - along * along;
    if (h2 < 0) {
        // a triangle that nearly closes, within what the tape gives, is flat
        if (std::abs(std::sqrt(along * along) - ra) > Tolerance(ra))
            return std::nullopt;
        h2 = 0;
    }
    const double h = std::sqrt(h2);
    const double ux = (b.x - a.x) / d, uy = (b.y - a.y) / d;
    const PlanPoint foot{a.x + along * ux, a.y + along * uy};
    return std::array<PlanPoint, 2>{PlanPoint{foot.x - h * uy, foot.y + h * ux},
                                    PlanPoint{foot.x + h * uy, foot.y - h * ux}};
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

// Outlines that stand apart from one another only by their areas: a room the measurements leave
// open. Each area once (to the share that reads as the same room), a few at most.
class Rivals {
public:
    // besides the one kept: the areas a note names, so that the room itself is among them where a
    // few columns or niches stand in or out
    static constexpr std::size_t Most = 15;

    bool Apart(double twiceArea) const
    {
        return std::none_of(m_kept.begin(), m_kept.end(), [twiceArea](const Kept &kept) {
            return !AreasApart(kept.twiceArea, twiceArea);
        });
    }
    bool Full() const { return m_kept.size() > Most; }
    // more areas may fit than are kept: once the list is full the search looks for no more ties
    bool More() const { return m_more || Full(); }
    void Clear()
    {
        m_kept.clear();
        m_more = false;
    }
    void Offer(std::span<const PlanPoint> outline, double twiceArea)
    {
        if (!Apart(twiceArea))
            return;
        if (!Full()) {
            m_kept.push_back({twiceArea, {outline.begin(), outline.end()}});
            return;
        }
        m_more = true;
        // beyond the areas kept: it takes the place of the nearest extreme, which lies within
        const auto [smallest, largest] = std::minmax_element(
            m_kept.begin(), m_kept.end(),
            [](const Kept &x, const Kept &y) { return x.twiceArea < y.twiceArea; });
        Kept *replaced = twiceArea < smallest->twiceArea ? &*smallest
            : twiceArea > largest->twiceArea             ? &*largest
                                                         : nullptr;
        if (replaced)
            *replaced = {twiceArea, {outline.begin(), outline.end()}};
    }
    // those apart from the area kept, the farthest from it first
    std::vector<std::vector<PlanPoint>> ApartFrom(double twiceArea) const
    {
        std::vector<const Kept *> apart;
        for (const Kept &kept : m_kept)
            if (AreasApart(kept.twiceArea, twiceArea))
                apart.push_back(&kept);
        std::stable_sort(apart.begin(), apart.end(), [twiceArea](const Kept *x, const Kept *y) {
            return std::abs(x->twiceArea - twiceArea) > std::abs(y->twiceArea - twiceArea);
        });
        std::vector<std::vector<PlanPoint>> outlines;
        for (const Kept *kept : apart)
            outlines.push_back(kept->outline);
        return outlines;
    }

private:
    static bool AreasApart(double a, double b)
    {
        return std::abs(a - b) > TieAreaShare * std::max(std::abs(a), std::abs(b));
    }
    struct Kept {
        double twiceArea = 0;
        std::vector<PlanPoint> outline;
    };
    std::vector<Kept> m_kept;
    bool m_more = false;
};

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

    // What a search of corners placed at wide angles asks of an outline: a worst miss (in tape
    // readings) below the bound; and the area of twiceArea (sameArea: the least miss), or one
    // apart from it with more right angles, or as many and a miss below equalMiss.
    struct FitGoal {
        double twiceArea = 0;
        double bound = 0;
        bool sameArea = false;
        int rightAngles = 0;
        double equalMiss = 0;
        // the outline kept misses by a few readings: outlines are sought as far as it misses,
        // beyond the tape's centimetre on a short wall
        bool asFarAsKept = false;
    };
    const FitGoal &Goal() const { return *m_fit; }

    // Each corner placed from the two it was measured to that meet at it at the widest angle, the
    // outline the goal asks for: Best() once Found().
    void RunForFit(int first, int second, const FitGoal &goal)
    {
        m_fit = goal;
        m_budget = FitBudget;
        m_points[Index(first)] = {0, 0};
        m_points[Index(second)] = {0, m_m.At(first, second)};
        m_placed[Index(first)] = m_placed[Index(second)] = true;
        Place(0, 0, 0, 0);
    }

    // The base, when given, is kept unless an outline beats it; it stands among the rivals.
    void Run(int first, int second, const std::vector<bool> &preferred,
             std::span<const PlanPoint> base, int bestCount)
    {
        m_preferred = preferred;
        m_bestCount = bestCount;
        m_byArea = preferred.empty();
        if (!base.empty()) {
            m_bestArea = std::abs(TwiceArea({base.begin(), base.end()}));
            m_rivals.Offer(base, m_bestArea);
        }
        m_points[Index(first)] = {0, 0};
        m_points[Index(second)] = {0, m_m.At(first, second)};
        m_placed[Index(first)] = m_placed[Index(second)] = true;
        Place(0, 0, 0, 0);
    }

    bool Found() const { return !m_best.empty(); }
    // the budget ran out before every side was tried: what was not found may still exist
    bool OutOfWork() const { return m_work > m_budget; }
    int BestCount() const { return m_bestCount; }
    double BestArea() const { return m_bestArea; }
    const std::vector<PlanPoint> &Best() const { return m_best; }
    const std::vector<bool> &BestSigns() const { return m_bestSigns; }
    const std::vector<std::pair<int, int>> &Conflict() const { return m_conflict; }
    Rivals &TakeRivals() { return m_rivals; }

private:
    struct Candidate {
        PlanPoint point;
        bool sign = false;
        int newRight = 0;
        int newKnown = 0;
        double miss = 0; // of the lengths checked, in tape readings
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
            const double miss = std::abs(Distance(candidate.point, m_points[Index(x)]) - length);
            const double reading = miss / RivalTolerance(length);
            const bool asKept = m_fit && m_fit->asFarAsKept && reading < m_fit->bound;
            if (miss > Tolerance(length) && !asKept) {
                why = {{step.a, c}, {step.b, c}, {x, c}};
                return false;
            }
            candidate.miss = std::max(candidate.miss, reading);
        }
        m_placed[Index(c)] = true;
        bool fits = Closes(c, why);
        if (m_noSelfCrossing && fits)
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

    // The outline can still close at c: along its measured sides from c to the next corner
    // placed either way, it reaches no farther than those sides are long. A chain of triangles
    // that wandered off is given up where it goes wrong, not at its last corner.
    bool Closes(int c, std::vector<std::pair<int, int>> &why)
    {
        for (const bool forward : {true, false}) {
            double reach = 0;
            int k = c;
            int steps = 0;
            for (; steps < m_n; ++steps) {
                const int next = forward ? Next(k) : Previous(k);
                const double side = m_m.At(k, next);
                if (!(side > 0))
                    break;
                reach += side + Tolerance(side);
                k = next;
                if (m_placed[Index(k)])
                    break;
            }
            // a few additions a corner: not counted against the budget, which it saves
            if (steps == 0 || steps == m_n || !m_placed[Index(k)] || k == c)
                continue; // next to a placed corner, or a side not measured on the way
            if (Distance(m_points[Index(c)], m_points[Index(k)]) > reach) {
                why = {{c, forward ? Next(c) : Previous(c)},
                       {k, forward ? Previous(k) : Next(k)}};
                return false;
            }
        }
        return true;
    }

    double CornerAngleAt(int k) const
    {
        return AngleBetween(m_points[Index(Previous(k))], m_points[Index(k)],
                            m_points[Index(Next(k))]);
    }

    void Place(std::size_t depth, int right, int known, double miss)
    {
        if (m_work > m_budget || Complete())
            return;
        if (depth == m_steps.size()) {
            if (m_fit)
                FitLeaf(right, miss);
            else
                Leaf(right);
            return;
        }
        std::vector<Step> widest;
        if (m_fit && (widest = Widest()).empty())
            return;
        // for the best fit, the corner from its next widest pair where the widest misses a length
        // checked beyond the bound: a Z's corner between two long diagonals 6° apart missed its
        // short wall, where placed from that wall it kept every length
        for (std::size_t pair = 0;; ++pair) {
            const Step &step = m_fit ? widest[pair] : m_steps[depth];
            const bool another = m_fit && pair + 1 < widest.size();
            const PlanPoint a = m_points[Index(step.a)];
            const PlanPoint b = m_points[Index(step.b)];
            const double ra = m_m.At(step.a, step.corner);
            const double rb = m_m.At(step.b, step.corner);
            const double d = Distance(a, b);
            if (d == 0) {
                if (another)
                    continue;
                Fail(depth, {{step.a, step.corner}, {step.b, step.corner}});
                return;
            }
            const std::optional<std::array<PlanPoint, 2>> places = TrianglePlaces(a, b, d, ra, rb);
            if (!places) {
                if (another)
                    continue;
                Fail(depth, {{step.a, step.corner}, {step.b, step.corner}, {step.a, step.b}});
                return;
            }
            Candidate candidates[2] = {{(*places)[0], true, 0, 0}, {(*places)[1], false, 0, 0}};
            // the first corner after the start side only mirrors the whole outline
            const int sides = depth == 0 || (*places)[0] == (*places)[1] ? 1 : 2;
            bool preferred = depth < m_preferred.size() ? m_preferred[depth] : true;
            if (m_preferred.empty() && sides == 2 && !m_fit) {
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
                const double onLeft = room(candidates[0].point);
                const double onRight = room(candidates[1].point);
                if (std::abs(onLeft - onRight) > 1)
                    preferred = (onLeft > onRight) == candidates[0].sign;
            }
            if (candidates[0].sign != preferred)
                std::swap(candidates[0], candidates[1]);
            std::vector<std::pair<int, int>> why;
            bool fits[2] = {false, false};
            for (int s = 0; s < sides; ++s)
                fits[s] = Try(step, candidates[s], why);
            // the side that makes more right angles first, else the base's; for the best fit, the
            // side that misses less
            const bool secondFirst = m_fit ? candidates[1].miss < candidates[0].miss
                                           : candidates[1].newRight > candidates[0].newRight;
            if (sides == 2 && fits[1] && (!fits[0] || secondFirst)) {
                std::swap(candidates[0], candidates[1]);
                std::swap(fits[0], fits[1]);
            }
            if (!fits[0]) {
                if (another)
                    continue;
                Fail(depth, why);
                return;
            }
            for (int s = 0; s < sides && fits[s]; ++s) {
                const Candidate &candidate = candidates[s];
                const int nextRight = right + candidate.newRight;
                const int nextKnown = known + candidate.newKnown;
                const int reach = nextRight + (m_n - nextKnown);
                const double nextMiss = std::max(miss, candidate.miss);
                if (m_fit) {
                    const int most = m_fit->rightAngles;
                    if (nextMiss >= m_fit->bound
                        || (!m_fit->sameArea
                            && (reach < most || (reach == most && nextMiss >= m_fit->equalMiss))))
                        continue;
                } else if (reach < m_bestCount
                           || (reach == m_bestCount && !m_byArea && m_rivals.Full())) {
                    // cannot beat the best found, nor tie with it where ties are looked for
                    continue;
                }
                const int c = step.corner;
                m_points[Index(c)] = candidate.point;
                m_placed[Index(c)] = true;
                m_signs[depth] = candidate.sign;
                Place(depth + 1, nextRight, nextKnown, nextMiss);
                m_placed[Index(c)] = false;
                if (m_work > m_budget || Complete())
                    return;
            }
            return;
        }
    }

    // The next step: of the corners not placed, the one two placed corners it was measured to meet
    // at the widest angle, placed from those two: there the tape's millimetres move it least. A
    // corner placed from a short wall far off misses a length checked by centimetres where the
    // room fits it; so does one the placing order takes early from a narrow triangle, where
    // another corner placed first gives it a wide one. Its other pairs follow, the wider first.
    std::vector<Step> Widest()
    {
        int corner = -1;
        double widestSine = -1;
        std::vector<int> partners;
        std::vector<std::pair<double, Step>> pairs, here;
        for (int c = 0; c < m_n; ++c) {
            if (m_placed[Index(c)])
                continue;
            partners.clear();
            for (const int to : m_m.neighbours[Index(c)])
                if (m_placed[Index(to)])
                    partners.push_back(to);
            m_work += static_cast<std::int64_t>(1 + partners.size() * partners.size());
            here.clear();
            double widestHere = -1;
            for (std::size_t p = 0; p < partners.size(); ++p)
                for (std::size_t q = p + 1; q < partners.size(); ++q) {
                    const double ra = m_m.At(c, partners[p]);
                    const double rb = m_m.At(c, partners[q]);
                    const double d =
                        Distance(m_points[Index(partners[p])], m_points[Index(partners[q])]);
                    const double cosine = (ra * ra + rb * rb - d * d) / (2 * ra * rb);
                    const double sine = std::sqrt(std::max(0.0, 1 - cosine * cosine));
                    widestHere = std::max(widestHere, sine);
                    here.push_back({sine, {c, partners[p], partners[q], {}}});
                }
            if (widestHere > widestSine) {
                widestSine = widestHere;
                corner = c;
                std::swap(pairs, here);
            }
        }
        std::vector<Step> steps;
        if (corner < 0)
            return steps; // none left that two placed corners reach
        std::stable_sort(pairs.begin(), pairs.end(),
                         [](const auto &x, const auto &y) { return x.first > y.first; });
        for (auto &[sine, step] : pairs) {
            for (const int to : m_m.neighbours[Index(corner)])
                if (m_placed[Index(to)] && to != step.a && to != step.b)
                    step.checks.push_back(to);
            steps.push_back(std::move(step));
        }
        return steps;
    }

    // Nothing can beat the best found: every corner right, and as many ties found as are told.
    bool Complete() const
    {
        return !m_fit && m_bestCount == m_n && !m_byArea && m_rivals.Full();
    }

    // Every length met below the bound: the outline the goal asks for, the best so far.
    void FitLeaf(int right, double miss)
    {
        const double twiceArea = std::abs(TwiceArea(m_points));
        const bool sameArea = std::abs(twiceArea - m_fit->twiceArea)
            <= TieAreaShare * std::max(twiceArea, m_fit->twiceArea);
        if (sameArea != m_fit->sameArea)
            return;
        m_work += m_n;
        if (OutlineSelfCrosses(m_points, m_noSelfCrossing))
            return;
        if (sameArea) {
            m_fit->bound = miss;
        } else {
            if (right < m_fit->rightAngles
                || (right == m_fit->rightAngles && miss >= m_fit->equalMiss))
                return;
            m_fit->rightAngles = right;
            m_fit->equalMiss = miss;
        }
        m_best = m_points; // its signs are those of the widest pairs: SignsOf tells the steps'
    }

    // An outline that ties with the best is kept among the rivals: a room the measurements leave
    // open is said, not settled in silence.
    void Leaf(int right)
    {
        if (right < m_bestCount)
            return;
        const double area = std::abs(TwiceArea(m_points));
        const bool better =
            right > m_bestCount || (m_byArea && area > m_bestArea + AreaTie);
        if (!better && (m_rivals.Full() || !m_rivals.Apart(area)))
            return;
        m_work += m_n;
        if (OutlineSelfCrosses(m_points, m_noSelfCrossing))
            return;
        if (right > m_bestCount)
            m_rivals.Clear();
        m_rivals.Offer(m_points, area);
        if (!better)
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
    Rivals m_rivals;
    std::optional<FitGoal> m_fit; // a search of corners placed at wide angles
    std::int64_t m_budget = WorkBudget;
};

// The steps' sides once more, where the search by sides ran out: each step taken on either side
// from every outline the steps before reached, and outlines whose corners still to be used stand
// alike (to the rounding) kept as one: the one with the most right angles, of those the one of
// the largest signed area and the one of the smallest (either may close into the larger room).
// A long chain whose every side only its closing measurement judges is then a few thousand
// outlines a step where the search by sides met 2^n: a wall of niches has its corners on a grid.
// Outlines kept as one differ only in corners no later step looks at; the crossing is tested on
// the outlines that end, best first.
class MergedSearch {
public:
    MergedSearch(const SolverDistances &m, const std::vector<Step> &steps, bool noSelfCrossing)
        : m_m(m), m_n(m.cornerCount), m_steps(steps), m_noSelfCrossing(noSelfCrossing),
          m_points(Index(m.cornerCount))
    {
    }

    // An outline that beats the one the search by sides kept (bestCount right angles, twice the
    // area bestArea, compared as that search does); none where none was found within the budget.
    // Outlines that tie with the one kept go to the rivals.
    std::optional<std::vector<PlanPoint>> Run(int first, int second, int bestCount, bool byArea,
                                              double bestArea, Rivals &rivals)
    {
        m_first = first;
        m_second = second;
        m_byArea = byArea;
        Prepare();
        Level start;
        m_points[Index(first)] = {0, 0};
        m_points[Index(second)] = {0, m_m.At(first, second)};
        const auto side = [this](int i, int j) {
            return m_points[Index(i)].x * m_points[Index(j)].y
                - m_points[Index(j)].x * m_points[Index(i)].y;
        };
        const double twiceArea = Next(first) == second ? side(first, second)
            : Next(second) == first                    ? side(second, first)
                                                       : 0.0;
        start.nodes.push_back({-1, {}, 0, twiceArea});
        for (const int c : m_live[0])
            start.live.push_back(m_points[Index(c)]);
        m_levels.push_back(std::move(start));
        for (std::size_t depth = 0; depth < m_steps.size(); ++depth) {
            Level next = Extend(depth);
            if (next.nodes.empty() || m_work > MergedBudget) {
                // every side tried where no step is left for any outline: none fits them all
                m_allTried = next.nodes.empty() && !m_stopped;
                return std::nullopt;
            }
            m_levels.push_back(std::move(next));
        }
        return Best(bestCount, bestArea, rivals);
    }

    // None fits every measurement, crossing or not: a level was left with no outline, the
    // bound not met.
    bool AllTried() const { return m_allTried; }

private:
    struct Node {
        int parent = -1;      // in the level before
        PlanPoint point;      // of the corner the step placed
        int right = 0;        // right angles among the corners known
        double twiceArea = 0; // signed, of the sides whose both corners are placed
    };
    struct Level {
        std::vector<Node> nodes;
        std::vector<PlanPoint> live; // each node's corners the level still uses, in a row
    };

    int Next(int i) const { return i + 1 == m_n ? 0 : i + 1; }
    int Previous(int i) const { return i == 0 ? m_n - 1 : i - 1; }

    // When each corner is placed (-1: the start pair), and the corners each level still uses:
    // those later steps place from or check, and those two either way of a corner not placed
    // (its angle, and the angles and sides its placing finishes).
    void Prepare()
    {
        m_placedAt.assign(Index(m_n), -1);
        for (std::size_t k = 0; k < m_steps.size(); ++k)
            m_placedAt[Index(m_steps[k].corner)] = static_cast<int>(k);
        std::vector<int> lastUse(Index(m_n), -1);
        const auto use = [&lastUse](int c, int at) {
            lastUse[Index(c)] = std::max(lastUse[Index(c)], at);
        };
        for (std::size_t k = 0; k < m_steps.size(); ++k) {
            const Step &step = m_steps[k];
            use(step.a, static_cast<int>(k));
            use(step.b, static_cast<int>(k));
            for (const int c : step.checks)
                use(c, static_cast<int>(k));
        }
        for (int c = 0; c < m_n; ++c)
            for (const int near : {Previous(Previous(c)), Previous(c), Next(c), Next(Next(c))})
                use(c, m_placedAt[Index(near)]);
        m_live.assign(m_steps.size() + 1, {});
        for (std::size_t level = 0; level <= m_steps.size(); ++level)
            for (int c = 0; c < m_n; ++c)
                if (Placed(c, level) && lastUse[Index(c)] >= static_cast<int>(level))
                    m_live[level].push_back(c);
        m_reaches.assign(m_steps.size() + 1, {});
        for (std::size_t level = 1; level <= m_steps.size(); ++level)
            m_reaches[level] = ReachesAt(level);
    }

    // A measured pair (x, y) with y still to place, and a corner p placed that the outline's sides
    // lead to y from: p stands from x within the pair's length give or take those sides.
    struct Reach {
        int x = 0;
        int p = 0;
        double low = 0;
        double high = 0;
    };

    // The reaches of a level, a few at most: an outline that breaks one closes nowhere. None
    // where there are more: the test would cost more than it saves.
    std::vector<Reach> ReachesAt(std::size_t level) const
    {
        constexpr std::size_t MaxReaches = 8;
        // for each corner not placed, the nearest placed one before and after it along the
        // outline, and the sides' lengths between, each as long as the tape lets it be
        struct Along {
            int p = -1; // none: a side between is not measured
            double length = 0;
        };
        std::vector<Along> before(Index(m_n)), after(Index(m_n));
        const auto walk = [&](std::vector<Along> &along, bool forward) {
            Along at{m_first, 0};
            int c = m_first;
            for (int k = 0; k < m_n; ++k) {
                const int from = c;
                c = forward ? Next(c) : Previous(c);
                if (Placed(c, level)) {
                    at = {c, 0};
                    continue;
                }
                const double side = m_m.At(from, c);
                at = side > 0 && at.p >= 0 ? Along{at.p, at.length + side + Tolerance(side)}
                                           : Along{};
                along[Index(c)] = at;
            }
        };
        walk(before, true);
        walk(after, false);
        std::vector<Reach> reaches;
        for (std::size_t k = level - 1; k < m_steps.size(); ++k) {
            const Step &step = m_steps[k];
            const int y = step.corner;
            const auto add = [&](int x) {
                if (!Placed(x, level))
                    return;
                const double length = m_m.At(x, y);
                for (const Along &along : {before[Index(y)], after[Index(y)]})
                    if (along.p >= 0 && along.p != x)
                        reaches.push_back({x, along.p,
                                           length - Tolerance(length) - along.length,
                                           length + Tolerance(length) + along.length});
            };
            if (k + 1 == level)
                continue; // placed from its own measurements at this very level
            add(step.a);
            add(step.b);
            for (const int x : step.checks)
                add(x);
            if (reaches.size() > MaxReaches)
                return {};
        }
        return reaches;
    }

    // Whether the outline placed so far can still meet the measurements its reaches bound.
    bool Reachable(std::size_t level)
    {
        for (const Reach &reach : m_reaches[level]) {
            ++m_work;
            const double apart = Distance(m_points[Index(reach.x)], m_points[Index(reach.p)]);
            if (apart < reach.low || apart > reach.high)
                return false;
        }
        return true;
    }

    bool Placed(int c, std::size_t level) const
    {
        return m_placedAt[Index(c)] < static_cast<int>(level);
    }

    bool IsRightAt(int k) const
    {
        return IsRight(AngleBetween(m_points[Index(Previous(k))], m_points[Index(k)],
                                    m_points[Index(Next(k))]));
    }

    // Twice the signed area the sides placing c finishes add.
    double AreaAdded(int c, std::size_t level) const
    {
        const auto side = [this](int i, int j) {
            return m_points[Index(i)].x * m_points[Index(j)].y
                - m_points[Index(j)].x * m_points[Index(i)].y;
        };
        double added = 0;
        if (Placed(Previous(c), level))
            added += side(Previous(c), c);
        if (Placed(Next(c), level))
            added += side(c, Next(c));
        return added;
    }

    // The outlines the step makes of those the last one kept.
    Level Extend(std::size_t depth)
    {
        const Step &step = m_steps[depth];
        const int c = step.corner;
        const std::size_t level = depth + 1;
        const Level &from = m_levels[depth];
        const std::size_t stride = m_live[depth].size();
        Level next;
        Merger merger(*this, next, m_live[level]);
        // outlines that hardly ever go on alike (no grid under them) double at every step: the
        // merging gains nothing there, and the search by sides has had its turn; so does a level
        // whose outlines would keep too many corners each
        const std::size_t most =
            std::min(MaxOutlines, MaxLivePoints / std::max<std::size_t>(1, m_live[level].size()));
        for (std::size_t index = 0; index < from.nodes.size(); ++index) {
            if (m_work > MergedBudget || next.nodes.size() > most) {
                m_stopped = true;
                return {};
            }
            const Node &node = from.nodes[index];
            for (std::size_t k = 0; k < stride; ++k)
                m_points[Index(m_live[depth][k])] = from.live[index * stride + k];
            const PlanPoint a = m_points[Index(step.a)];
            const PlanPoint b = m_points[Index(step.b)];
            const double ra = m_m.At(step.a, c);
            const double rb = m_m.At(step.b, c);
            const double d = Distance(a, b);
            if (d == 0)
                continue;
            const std::optional<std::array<PlanPoint, 2>> candidates =
                TrianglePlaces(a, b, d, ra, rb);
            if (!candidates)
                continue;
            const int sides = depth == 0 || (*candidates)[0] == (*candidates)[1] ? 1 : 2;
            for (int s = 0; s < sides; ++s) {
                const PlanPoint &point = (*candidates)[static_cast<std::size_t>(s)];
                m_work += PlacingWork + static_cast<std::int64_t>(step.checks.size());
                const bool fits =
                    std::all_of(step.checks.begin(), step.checks.end(), [&](int x) {
                        const double length = m_m.At(c, x);
                        return std::abs(Distance(point, m_points[Index(x)]) - length)
                            <= Tolerance(length);
                    });
                if (!fits)
                    continue;
                m_points[Index(c)] = point;
                Node placed{static_cast<int>(index), point, node.right,
                            node.twiceArea + AreaAdded(c, level)};
                for (const int k : {Previous(c), c, Next(c)})
                    if (Placed(k, level) && Placed(Previous(k), level) && Placed(Next(k), level))
                        placed.right += IsRightAt(k) ? 1 : 0;
                if (Reachable(level))
                    merger.Offer(placed);
            }
        }
        if (next.nodes.size() > most) {
            m_stopped = true;
            return {};
        }
        std::vector<PlanPoint>().swap(m_levels[depth].live); // only the nodes lead back
        return next;
    }

    // Keeps an outline placed at a level unless one alike there is better either way.
    class Merger {
    public:
        Merger(MergedSearch &search, Level &level, const std::vector<int> &live)
            : m_search(search), m_level(level), m_liveCorners(live),
              m_width(2 * live.size()), m_table(1024, -1)
        {
        }

        void Offer(const Node &placed)
        {
            const std::size_t start = m_keys.size();
            std::uint64_t hash = 1469598103934665603ULL; // FNV-1a over the rounded places
            for (const int c : m_liveCorners) {
                const PlanPoint &p = m_search.m_points[Index(c)];
                for (const double value : {p.x, p.y}) {
                    const std::int64_t rounded = std::llround(value / MergeRounding);
                    m_keys.push_back(rounded);
                    hash = (hash ^ static_cast<std::uint64_t>(rounded)) * 1099511628211ULL;
                }
            }
            const auto key = m_keys.begin() + static_cast<std::ptrdiff_t>(start);
            const std::size_t mask = m_table.size() - 1;
            std::size_t at = static_cast<std::size_t>(hash ^ (hash >> 29)) & mask;
            for (; m_table[at] >= 0; at = (at + 1) & mask) {
                Kept &same = m_kept[Index(m_table[at])];
                const auto sameKey = m_keys.begin() + static_cast<std::ptrdiff_t>(same.key);
                if (!std::equal(key, key + static_cast<std::ptrdiff_t>(m_width), sameKey))
                    continue;
                m_keys.resize(start);
                for (const bool larger : {true, false}) {
                    int &slot = larger ? same.larger : same.smaller;
                    if (!Better(placed, m_level.nodes[Index(slot)], larger))
                        continue;
                    if (same.larger == same.smaller) // shared: the other side keeps it
                        slot = Add(placed);
                    else
                        Put(Index(slot), placed);
                }
                return;
            }
            m_table[at] = static_cast<int>(m_kept.size());
            const int index = Add(placed);
            m_kept.push_back({start, hash, index, index});
            if (2 * m_kept.size() > m_table.size())
                Grow();
        }

    private:
        struct Kept {
            std::size_t key = 0; // where its key starts
            std::uint64_t hash = 0;
            int larger = -1; // the node of the largest signed area, and of the smallest
            int smaller = -1;
        };

        void Grow()
        {
            m_table.assign(2 * m_table.size(), -1);
            const std::size_t mask = m_table.size() - 1;
            for (std::size_t k = 0; k < m_kept.size(); ++k) {
                const std::uint64_t hash = m_kept[k].hash;
                std::size_t at = static_cast<std::size_t>(hash ^ (hash >> 29)) & mask;
                while (m_table[at] >= 0)
                    at = (at + 1) & mask;
                m_table[at] = static_cast<int>(k);
            }
        }

        bool Better(const Node &placed, const Node &than, bool larger) const
        {
            if (placed.right != than.right)
                return placed.right > than.right;
            const double gain = placed.twiceArea - than.twiceArea;
            return m_search.m_byArea && (larger ? gain : -gain) > AreaTie;
        }

        int Add(const Node &placed)
        {
            m_level.nodes.push_back(placed);
            for (const int c : m_liveCorners)
                m_level.live.push_back(m_search.m_points[Index(c)]);
            return static_cast<int>(m_level.nodes.size() - 1);
        }

        void Put(std::size_t slot, const Node &placed)
        {
            m_level.nodes[slot] = placed;
            const std::size_t width = m_liveCorners.size();
            for (std::size_t k = 0; k < width; ++k)
                m_level.live[slot * width + k] = m_search.m_points[Index(m_liveCorners[k])];
        }

        MergedSearch &m_search;
        Level &m_level;
        const std::vector<int> &m_liveCorners;
        std::size_t m_width; // of a key
        std::vector<std::int64_t> m_keys;
        std::vector<Kept> m_kept;
        std::vector<int> m_table; // open addressing: indices into m_kept, -1 free
    };

    // The outline a node ends, every corner placed.
    std::vector<PlanPoint> Outline(std::size_t index) const
    {
        std::vector<PlanPoint> corners(Index(m_n));
        corners[Index(m_first)] = {0, 0};
        corners[Index(m_second)] = {0, m_m.At(m_first, m_second)};
        for (std::size_t d = m_steps.size(); d > 0; --d) {
            const Node &node = m_levels[d].nodes[index];
            corners[Index(m_steps[d - 1].corner)] = node.point;
            index = static_cast<std::size_t>(node.parent);
        }
        return corners;
    }

    std::optional<std::vector<PlanPoint>> Best(int bestCount, double bestArea, Rivals &rivals)
    {
        const std::vector<Node> &last = m_levels.back().nodes;
        std::vector<std::size_t> order(last.size());
        for (std::size_t k = 0; k < order.size(); ++k)
            order[k] = k;
        const auto area = [&last](std::size_t k) { return std::abs(last[k].twiceArea); };
        std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
            if (last[x].right != last[y].right)
                return last[x].right > last[y].right;
            return m_byArea && area(x) > area(y) + AreaTie;
        });
        // outlines of as many right angles as the best tie with it: a few more are tested
        constexpr int TiesTested = 64;
        std::optional<std::vector<PlanPoint>> best;
        int tested = 0;
        for (const std::size_t k : order) {
            if (last[k].right < bestCount || m_work > MergedBudget)
                break;
            const bool beats = !best
                && (last[k].right > bestCount
                    || (m_byArea && area(k) > bestArea + AreaTie));
            if (!beats && (rivals.Full() || !rivals.Apart(area(k)) || ++tested > TiesTested))
                continue;
            std::vector<PlanPoint> corners = Outline(k);
            m_work += static_cast<std::int64_t>(m_n) * m_n / 2;
            if (OutlineSelfCrosses(corners, m_noSelfCrossing))
                continue;
            if (beats && last[k].right > bestCount) {
                rivals.Clear();
                bestCount = last[k].right;
            }
            rivals.Offer(corners, area(k));
            if (beats)
                best = std::move(corners);
        }
        return best;
    }

    // corners a tenth of a millimetre apart stand alike: far below what the tape tells
    static constexpr double MergeRounding = 0.01; // cm
    static constexpr double AreaTie = 1.0;        // cm², as the search by sides
    // a step: a wall of niches of 120 corners on a grid keeps under 14,000
    static constexpr std::size_t MaxOutlines = 40'000;
    // the corners all the outlines of a level keep: some 32 MB
    static constexpr std::size_t MaxLivePoints = 2'000'000;
    // its units are cheaper than the search by sides' (no crossing tested on the way): a chain of
    // niches of 160 corners takes under a fifth of a second
    static constexpr std::int64_t MergedBudget = 10 * WorkBudget;

    const SolverDistances &m_m;
    int m_n;
    const std::vector<Step> &m_steps;
    bool m_noSelfCrossing;
    std::vector<PlanPoint> m_points; // the outline being placed, where the level uses it
    int m_first = 0;
    int m_second = 1;
    bool m_byArea = false;
    std::vector<int> m_placedAt;
    std::vector<std::vector<int>> m_live;
    std::vector<std::vector<Reach>> m_reaches; // by level
    std::vector<Level> m_levels;
    std::int64_t m_work = 0;
    bool m_stopped = false;
    bool m_allTried = false;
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
bool KeepsMeasurements(const SolverDistances &measured, std::span<const PlanPoint> corners,
                       double (*tolerance)(double) = Tolerance)
{
    return std::all_of(measured.pairs.begin(), measured.pairs.end(), [&](const MeasuredPair &p) {
        return std::abs(Distance(corners[Index(p.i)], corners[Index(p.j)]) - p.length)
            <= tolerance(p.length);
    });
}

// The worst miss of a measured length, in tape readings (RivalTolerance).
double MissInReadings(const SolverDistances &measured, std::span<const PlanPoint> corners)
{
    double worst = 0;
    for (const MeasuredPair &p : measured.pairs)
        worst = std::max(worst, std::abs(Distance(corners[Index(p.i)], corners[Index(p.j)])
                                         - p.length)
                                    / RivalTolerance(p.length));
    return worst;
}

// Corners right as far as the tape tells: its few millimetres at either end of a short wall
// turn the wall by more than a degree (a T's arm of 40 cm, a niche of 20 cm), where the room's
// corner is square. Lengths kept to the rounding leave the corners where they stand.
int RightAnglesAsTaped(const SolverDistances &measured, std::span<const PlanPoint> corners)
{
    constexpr double Rounding = 0.05; // cm
    if (KeepsMeasurements(measured, corners, [](double) { return Rounding; }))
        return RightAngles(corners);
    constexpr double TapeShift = 1.0; // cm: the give a measured length is met within
    const std::size_t n = corners.size();
    int count = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const PlanPoint &previous = corners[(k + n - 1) % n], &next = corners[(k + 1) % n];
        const double before = Distance(previous, corners[k]), after = Distance(corners[k], next);
        if (before == 0 || after == 0)
            continue;
        const double tilt = (std::atan(TapeShift / before) + std::atan(TapeShift / after)) * 180
            / std::numbers::pi;
        const double degrees = AngleBetween(previous, corners[k], next);
        count += std::abs(degrees - 90) <= std::max(RightAngleTolerance, tilt) ? 1 : 0;
    }
    return count;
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

namespace {

// The placing order of the measured pairs, kept while they stay: each build of an edit asks.
const PlacingOrder &KeptPlacingOrder(const SolverDistances &measured)
{
    thread_local std::vector<std::vector<int>> lastGraph;
    thread_local PlacingOrder lastOrder;
    const std::size_t n = Index(std::max(0, measured.cornerCount));
    const std::vector<std::vector<int>> graph(
        measured.neighbours.begin(),
        measured.neighbours.begin()
            + static_cast<std::ptrdiff_t>(std::min(n, measured.neighbours.size())));
    if (graph != lastGraph || lastOrder.steps.size() + 2 != n) {
        lastOrder = PlacingOrderOf(measured);
        lastGraph = graph;
    }
    return lastOrder;
}

} // namespace

std::vector<PlacedSide> ReadPlacedSides(const QString &qAng)
{
    std::vector<PlacedSide> sides;
    for (const QString &token : qAng.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString trimmed = token.trimmed();
        if (trimmed.size() < 3 || !trimmed.startsWith(QLatin1Char('@')))
            continue;
        const QChar side = trimmed.back();
        if (side != QLatin1Char('+') && side != QLatin1Char('-'))
            continue;
        bool number = false;
        const int corner = trimmed.mid(1, trimmed.size() - 2).toInt(&number);
        if (number && corner >= 0)
            sides.push_back({corner, side == QLatin1Char('+')});
    }
    return sides;
}

QString PlacedSidesText(const SolverDistances &measured, std::span<const PlanPoint> corners)
{
    const PlacingOrder &order = KeptPlacingOrder(measured);
    if (!order.placesAll || static_cast<int>(corners.size()) != measured.cornerCount)
        return {};
    QString text;
    for (const PlacingStep &step : order.steps) {
        const double cross =
            Cross(corners[Index(step.a)], corners[Index(step.b)], corners[Index(step.corner)]);
        text += QLatin1Char('@') + QString::number(step.corner)
            + QLatin1Char(cross > 0 ? '+' : '-') + QLatin1Char(',');
    }
    return text;
}

std::optional<std::vector<PlanPoint>> PlacedOnSides(const SolverDistances &measured,
                                                    const std::vector<PlacedSide> &sides)
{
    const int n = measured.cornerCount;
    const PlacingOrder &order = KeptPlacingOrder(measured);
    if (!order.placesAll)
        return std::nullopt;
    std::vector<std::optional<bool>> left(Index(n));
    for (const PlacedSide &side : sides)
        if (side.corner < n)
            left[Index(side.corner)] = side.left;
    std::vector<PlanPoint> corners(Index(n));
    corners[Index(order.second)] = {0, measured.At(order.first, order.second)};
    for (const PlacingStep &step : order.steps) {
        const PlanPoint &a = corners[Index(step.a)];
        const PlanPoint &b = corners[Index(step.b)];
        const double d = Distance(a, b);
        if (!left[Index(step.corner)] || d == 0)
            return std::nullopt;
        const std::optional<std::array<PlanPoint, 2>> places =
            TrianglePlaces(a, b, d, measured.At(step.a, step.corner),
                           measured.At(step.b, step.corner));
        if (!places)
            return std::nullopt;
        corners[Index(step.corner)] = (*places)[*left[Index(step.corner)] ? 0 : 1];
    }
    // the frame of a build: corner 0 at the origin, corner 1 up the y axis
    const PlanPoint origin = corners[0];
    const double turn = corners[0] == corners[1] ? 0.0 : -Bearing(corners[0], corners[1]);
    for (PlanPoint &corner : corners)
        corner = Turned({corner.x - origin.x, corner.y - origin.y}, turn);
    return corners;
}

std::optional<bool> PlacedLeft(const SolverDistances &measured, std::span<const PlanPoint> corners,
                               int corner)
{
    const PlacingOrder &order = KeptPlacingOrder(measured);
    if (!order.placesAll || static_cast<int>(corners.size()) != measured.cornerCount)
        return std::nullopt;
    for (const PlacingStep &step : order.steps)
        if (step.corner == corner)
            return Cross(corners[Index(step.a)], corners[Index(step.b)], corners[Index(corner)])
                > 0;
    return std::nullopt;
}

int SidesKept(const SolverDistances &measured, std::span<const PlanPoint> corners,
              const std::vector<PlacedSide> &sides)
{
    const PlacingOrder &order = KeptPlacingOrder(measured);
    if (!order.placesAll || static_cast<int>(corners.size()) != measured.cornerCount)
        return 0;
    int kept = 0;
    for (const PlacingStep &step : order.steps) {
        const double cross =
            Cross(corners[Index(step.a)], corners[Index(step.b)], corners[Index(step.corner)]);
        for (const PlacedSide &side : sides)
            if (side.corner == step.corner && side.left == (cross > 0))
                ++kept;
    }
    return kept;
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
    PlacingOrder order = PlacingOrderOf(measured);
    if (!order.placesAll) {
        if (!hasBase)
            choice.unplaced = std::move(order.unplaced);
        return choice;
    }
    // every outline the measurements allow is weighed, whatever the base's share of right
    // angles: a Z measured from one corner came out of the triangulation with three and was kept
    Search search(measured, order.steps, noSelfCrossing);
    const std::vector<bool> baseSigns = guided ? search.SignsOf(base) : std::vector<bool>{};
    search.Run(order.first, order.second, baseSigns,
               guided ? base : std::span<const PlanPoint>(), baseRight);
    Rivals &rivals = search.TakeRivals();
    std::optional<std::vector<PlanPoint>> merged;
    bool allTried = !search.OutOfWork();
    choice.stopped = search.OutOfWork();
    if (!allTried) {
        MergedSearch more(measured, order.steps, noSelfCrossing);
        merged = more.Run(order.first, order.second, search.BestCount(), !guided,
                          search.BestArea(), rivals);
        allTried = more.AllTried();
    }
    if (merged) {
        choice.corners = std::move(*merged);
        choice.keptBase = false;
    } else if (search.Found() && (!guided || search.BestSigns() != baseSigns)) {
        choice.corners = search.Best();
        choice.keptBase = false;
    } else if (!hasBase) {
        choice.conflict = search.Conflict();
        choice.searchBounded = !allTried;
    }
    std::optional<std::vector<PlanPoint>> fitRival;
    if (!choice.corners.empty() && !search.OutOfWork()) {
        // an outline missing a length by more than a tape reading may owe it, and its right
        // angles, to corners placed from short walls far off: a Z bent where a corner hung on a
        // 95 cm wall 6 m away was kept with 6 right angles at 2.6 readings, where the Z placed at
        // wide angles fits at 0.6. The outlines are judged placed at wide angles.
        // So may one within a reading whose corners are square as far as the tape tells, yet not
        // built square: a bathroom's niche tilted by its placing was kept with a right angle less.
        // So may one of half its corners square or more, not all: a large Z's corner between two
        // long diagonals, placed from them, missed its square by more than the tape tilts it.
        // (Not a room of few right angles: a wavy wall's few square corners settle nothing.)
        const double miss = MissInReadings(measured, choice.corners);
        const double twiceArea = std::abs(TwiceArea(choice.corners));
        const int squareAsTaped = RightAnglesAsTaped(measured, choice.corners);
        const int right = RightAngles(choice.corners);
        if (miss > 1 || (squareAsTaped > right && 2 * squareAsTaped >= n)
            || (right < n && 2 * right >= n)) {
            // the outline chosen placed as the others will be: its miss and its tilts may be the
            // placing's (none such: a corner placed from a short wall far off made it)
            Search same(measured, order.steps, noSelfCrossing);
            // from a wall, as the room is drawn: from a diagonal, a bathroom placed at wide angles
            // missed a length by more than a fold of fewer right angles did
            int fitFirst = order.first, fitSecond = order.second;
            for (int k = 0; k < n; ++k) {
                std::vector<int> left;
                if (measured.At(k, (k + 1) % n) > 0 && Sequence(measured, k, (k + 1) % n, left)) {
                    fitFirst = k;
                    fitSecond = (k + 1) % n;
                    break;
                }
            }
            // (placed so, it may miss by more than it does: a leaning bathroom's outline kept at
            // 2.04 readings, where its room placed at wide angles, with a right angle more, missed
            // by 2.05, and the outlines of more right angles were sought below 2.04)
            // (not one missing by the centimetres of a tangle: every outline would be sought)
            const bool asFarAsKept = miss <= 2 * ClearlyBetter;
            same.RunForFit(fitFirst, fitSecond,
                           {twiceArea, ClearlyBetter * miss, true, 0, 0, asFarAsKept});
            const double placedMiss = same.Goal().bound;
            // (another outline of its area, fewer corners square, sets no lower mark: a room of
            // 45° corners, exact, was left for one of a right angle less)
            const int placedRight = std::max(RightAngles(choice.corners),
                                             same.Found() ? RightAngles(same.Best()) : 0);
            Search fit(measured, order.steps, noSelfCrossing);
            // more right angles where it fits as well, or as many where it fits clearly better
            fit.RunForFit(fitFirst, fitSecond,
                          {twiceArea, std::max(1.0, placedMiss) + SameMiss, false, placedRight,
                           placedMiss > 1 ? placedMiss / ClearlyBetter : 0.0, asFarAsKept});
            // the outline kept placed at wide angles, where that squares more of its corners:
            // a bathroom's niche tilted by the triangulation's placing, a Z's corner placed from
            // a short wall far off, kept with a right angle less than the room itself
            const bool squaredByPlacing = !fit.Found() && same.Found()
                && placedRight > RightAngles(choice.corners);
            if (fit.Found() || squaredByPlacing) {
                const Search &taken = fit.Found() ? fit : same;
                // the base by its sides and its area: sides alone leave a corner placed from a
                // short wall far off where the tape put it, a room of another area
                const double fitArea = std::abs(TwiceArea(taken.Best()));
                const double baseArea = std::abs(TwiceArea({base.begin(), base.end()}));
                choice.keptBase = !squaredByPlacing && guided
                    && search.SignsOf(taken.Best()) == baseSigns
                    && std::abs(fitArea - baseArea) <= TieAreaShare * std::max(fitArea, baseArea);
                if (choice.keptBase) {
                    choice.corners.assign(base.begin(), base.end());
                } else {
                    choice.corners = taken.Best();
                    // another room placed at wide angles that fits about as well, as many right
                    // angles: a leaning bathroom's two rooms at 1.4 readings each, one taken in
                    // silence
                    const double fitMiss = squaredByPlacing ? placedMiss : fit.Goal().equalMiss;
                    const int fitRight = squaredByPlacing ? placedRight : fit.Goal().rightAngles;
                    Search other(measured, order.steps, noSelfCrossing);
                    other.RunForFit(fitFirst, fitSecond,
                                    {fitArea, std::max(1.0, ClearlyBetter * fitMiss), false,
                                     fitRight, ClearlyBetter * fitMiss, asFarAsKept});
                    if (other.Found())
                        fitRival = other.Best();
                }
            }
        }
    }
    if (!choice.corners.empty() && (guided || !choice.keptBase)) {
        choice.rivals = rivals.ApartFrom(std::abs(TwiceArea(choice.corners)));
        choice.moreRivals = rivals.More();
        // an outline the tape's give lets through, missing a closing length by a few
        // centimetres, is no room a measurer could have measured
        std::erase_if(choice.rivals, [&measured](const std::vector<PlanPoint> &other) {
            return !KeepsMeasurements(measured, other, RivalTolerance);
        });
        if (fitRival) {
            const double other = std::abs(TwiceArea(*fitRival));
            if (std::none_of(choice.rivals.begin(), choice.rivals.end(),
                             [other](const std::vector<PlanPoint> &rival) {
                                 const double twice = std::abs(TwiceArea(rival));
                                 return std::abs(other - twice)
                                     <= TieAreaShare * std::max(other, twice);
                             }))
                choice.rivals.insert(choice.rivals.begin(), std::move(*fitRival));
        }
        // the triangulation's outline, square but for what the tape tilts a short wall by, left
        // for one with a right angle more: as good a reading of the tape, another room
        if (guided && !choice.keptBase
            && RightAnglesAsTaped(measured, base) >= RightAngles(choice.corners)
            && KeepsMeasurements(measured, base, RivalTolerance)) {
            const double other = std::abs(TwiceArea({base.begin(), base.end()}));
            const auto sameArea = [other](const std::vector<PlanPoint> &outline) {
                const double twice = std::abs(TwiceArea(outline));
                return std::abs(other - twice) <= TieAreaShare * std::max(other, twice);
            };
            if (!sameArea(choice.corners)
                && std::none_of(choice.rivals.begin(), choice.rivals.end(), sameArea))
                choice.rivals.insert(choice.rivals.begin(), {base.begin(), base.end()});
        }
    }
    return choice;
}

std::optional<std::vector<PlanPoint>> SquaredByTurns(
    const SolverDistances &measured, std::span<const PlanPoint> corners, bool noSelfCrossing,
    bool settled, std::vector<std::vector<PlanPoint>> &rivals)
{
    // 2^10 outlines at most: a room with more open corners keeps the outline the search chose
    constexpr std::size_t TriedWhole = 10;
    const std::vector<PlanPoint> given(corners.begin(), corners.end());
    const std::vector<OpenCorner> open = OpenCornersOf(measured, given);
    if (open.empty() || open.size() > TriedWhole)
        return std::nullopt;
    // a turn keeps a length as the outline given does, to the rounding: mirrored parts keep them
    // exactly, where a bend may not
    const auto keeps = [&](const std::vector<PlanPoint> &outline) {
        return std::all_of(measured.pairs.begin(), measured.pairs.end(),
                           [&](const MeasuredPair &p) {
                               const double before = std::abs(
                                   Distance(given[Index(p.i)], given[Index(p.j)]) - p.length);
                               const double after = std::abs(
                                   Distance(outline[Index(p.i)], outline[Index(p.j)]) - p.length);
                               return after <= before + 0.01;
                           });
    };
    const auto turned = [&](const std::vector<std::size_t> &which) {
        std::vector<PlanPoint> outline = given;
        for (const std::size_t k : which)
            TurnOpenCorner(outline, open[k]);
        return outline;
    };
    const auto mirrors = [&](const std::vector<std::size_t> &which) {
        return std::all_of(which.begin(), which.end(),
                           [&](std::size_t k) { return open[k].bent.empty(); });
    };
    const int givenRight = RightAngles(given);
    int bestRight = givenRight;
    std::optional<std::vector<PlanPoint>> best;
    // as many right angles as the best, and whether it fits as well as the outline given: a
    // settled outline's part mirrored keeps every length exactly as it does, whatever the tape
    // read
    std::vector<std::pair<std::vector<PlanPoint>, bool>> level;
    // fewer by a short wall's tilt only: square as far as the tape tells, told beside the best
    std::vector<std::pair<std::vector<PlanPoint>, bool>> tilted;
    const auto offer = [&](std::vector<PlanPoint> outline, bool mirrored) {
        const int right = RightAngles(outline);
        if (!keeps(outline) || OutlineSelfCrosses(outline, noSelfCrossing))
            return;
        if (right < bestRight) {
            tilted.emplace_back(std::move(outline), mirrored);
            return;
        }
        if (right > bestRight) {
            bestRight = right;
            best = outline;
            for (auto &entry : level)
                tilted.push_back(std::move(entry));
            level.clear();
        }
        level.emplace_back(std::move(outline), settled && mirrored);
    };
    for (unsigned subset = 1; subset < (1U << open.size()); ++subset) {
        std::vector<std::size_t> which;
        for (std::size_t k = 0; k < open.size(); ++k)
            if (subset & (1U << k))
                which.push_back(k);
        offer(turned(which), mirrors(which));
    }
    // the outline given among them where a turn squared it: it keeps every length as the turned
    // one does. Read from either, the same rooms are told, settled or not.
    if (best)
        tilted.emplace_back(given, true);
    for (auto &[outline, mirrored] : tilted)
        if (RightAnglesAsTaped(measured, outline) >= bestRight)
            level.emplace_back(std::move(outline), mirrored);
    // the search's rivals tied with the outline it kept, now beaten
    if (best)
        std::erase_if(rivals, [bestRight](const std::vector<PlanPoint> &r) {
            return RightAngles(r) < bestRight;
        });
    const double area = std::abs(TwiceArea(best ? *best : given));
    for (auto &[outline, fitsAsWell] : level) {
        const double other = std::abs(TwiceArea(outline));
        // held to the tape as the search's rivals are (a few centimetres off a length is no room
        // a measurer measured), but for one that fits as well as the outline given
        const bool apart = std::abs(other - area) > TieAreaShare * std::max(other, area)
            && (fitsAsWell || KeepsMeasurements(measured, outline, RivalTolerance))
            && std::none_of(rivals.begin(), rivals.end(), [&](const std::vector<PlanPoint> &r) {
                   return std::abs(std::abs(TwiceArea(r)) - other)
                       <= TieAreaShare * std::max(other, area);
               });
        if (apart)
            rivals.push_back(std::move(outline));
    }
    return best;
}

bool SidesTakenOver(const SideChoice &sides)
{
    return !sides.keptBase && !sides.corners.empty();
}

void SquareChosenSides(const SolverDistances &measured, std::span<const PlanPoint> triangulated,
                       bool accepted, bool noSelfCrossing, SideChoice &sides)
{
    const bool taken = SidesTakenOver(sides);
    if (sides.squared || !(taken || accepted))
        return;
    SideChoice::Squared squared{std::nullopt, sides.rivals};
    squared.corners = SquaredByTurns(measured, taken ? sides.corners : triangulated,
                                     noSelfCrossing, !taken, squared.rivals);
    sides.squared = std::move(squared);
}

void StoredOutlineRivals(const SolverDistances &measured, std::span<const PlanPoint> stored,
                         bool noSelfCrossing, std::vector<std::vector<PlanPoint>> &rivals)
{
    const int right = RightAngles(stored);
    std::erase_if(rivals, [right](const std::vector<PlanPoint> &r) {
        return RightAngles(r) < right;
    });
    // stored squared, no turn squares more: only the rivals are wanted
    (void)SquaredByTurns(measured, stored, noSelfCrossing, true, rivals);
}

} // namespace plan
