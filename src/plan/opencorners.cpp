#include "plan/opencorners.h"

#include "outline/cornername.h"
#include "plan/selfcrossing.h"
#include "plan/sidesearch.h"
#include "session/numformat.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

namespace plan {

namespace {

std::size_t Index(int i)
{
    return static_cast<std::size_t>(i);
}

using Graph = std::vector<std::vector<int>>;

// The cut corners of the graph with one corner taken out (Tarjan's low points).
std::vector<int> CutCornersWithout(const Graph &graph, int without)
{
    const int n = static_cast<int>(graph.size());
    std::vector<int> order(Index(n), -1), low(Index(n), 0), cut;
    std::vector<bool> isCut(Index(n), false);
    struct Frame {
        int corner;
        int parent;
        std::size_t next; // the next partner to look at
    };
    std::vector<Frame> stack; // no recursion: an outline may have a thousand corners
    int counter = 0;
    for (int root = 0; root < n; ++root) {
        if (root == without || order[Index(root)] >= 0)
            continue;
        int rootChildren = 0;
        order[Index(root)] = low[Index(root)] = counter++;
        stack.push_back({root, -1, 0});
        while (!stack.empty()) {
            Frame &frame = stack.back();
            const std::vector<int> &partners = graph[Index(frame.corner)];
            if (frame.next < partners.size()) {
                const int to = partners[frame.next++];
                if (to == without || to == frame.parent)
                    continue;
                if (order[Index(to)] >= 0) {
                    low[Index(frame.corner)] =
                        std::min(low[Index(frame.corner)], order[Index(to)]);
                    continue;
                }
                order[Index(to)] = low[Index(to)] = counter++;
                if (frame.corner == root)
                    ++rootChildren;
                stack.push_back({to, frame.corner, 0});
                continue;
            }
            const int done = frame.corner;
            const int parent = frame.parent;
            stack.pop_back();
            if (parent < 0)
                continue;
            low[Index(parent)] = std::min(low[Index(parent)], low[Index(done)]);
            if (parent != root && low[Index(done)] >= order[Index(parent)])
                isCut[Index(parent)] = true;
        }
        if (rootChildren > 1)
            isCut[Index(root)] = true;
    }
    for (int i = 0; i < n; ++i)
        if (isCut[Index(i)])
            cut.push_back(i);
    return cut;
}

// The parts of the graph left when these corners are taken out, each ascending.
std::vector<std::vector<int>> PartsWithout(const Graph &graph, const std::vector<int> &without)
{
    const int n = static_cast<int>(graph.size());
    std::vector<bool> seen(Index(n), false);
    for (const int corner : without)
        seen[Index(corner)] = true;
    std::vector<std::vector<int>> parts;
    for (int start = 0; start < n; ++start) {
        if (seen[Index(start)])
            continue;
        std::vector<int> part{start};
        seen[Index(start)] = true;
        for (std::size_t k = 0; k < part.size(); ++k)
            for (const int to : graph[Index(part[k])])
                if (!seen[Index(to)]) {
                    seen[Index(to)] = true;
                    part.push_back(to);
                }
        std::sort(part.begin(), part.end());
        parts.push_back(std::move(part));
    }
    return parts;
}

bool Measured(const Graph &graph, int i, int j)
{
    const std::vector<int> &partners = graph[Index(i)];
    return std::binary_search(partners.begin(), partners.end(), j);
}

// The corner that names a part: the first measured to both corners it hangs on (the one a
// triangle places from them), else the first measured to either; each corner names one part.
std::optional<int> NamedCorner(const Graph &graph, const std::vector<int> &part, int a, int b,
                               const std::vector<bool> &named)
{
    for (const bool both : {true, false})
        for (const int corner : part) {
            const bool toA = Measured(graph, corner, a);
            const bool toB = Measured(graph, corner, b);
            if (!named[Index(corner)] && (both ? toA && toB : toA || toB))
                return corner;
        }
    return std::nullopt;
}

// The part that stays put of those left: the largest, the first of equal ones; a turn moves
// the fewest corners.
std::size_t KeptPart(const std::vector<std::vector<int>> &parts)
{
    std::size_t kept = 0;
    for (std::size_t k = 1; k < parts.size(); ++k)
        if (parts[k].size() > parts[kept].size())
            kept = k;
    return kept;
}

std::vector<OpenCorner> FindOpenCorners(const Graph &graph)
{
    const int n = static_cast<int>(graph.size());
    std::vector<OpenCorner> parts; // named below
    for (int a = 0; a < n; ++a)
        for (const int b : CutCornersWithout(graph, a)) {
            if (b < a)
                continue; // found from b's side already
            std::vector<std::vector<int>> found = PartsWithout(graph, {a, b});
            const std::size_t kept = KeptPart(found);
            // a lone corner is named all the same: the older list held every corner without a
            // diagonal, and its ticks turn them still
            for (std::size_t k = 0; k < found.size(); ++k)
                if (k != kept || found[k].size() == 1)
                    parts.push_back({-1, a, b, std::move(found[k]), {}, {}, {}});
        }
    // the smaller parts choose their names first, lone corners themselves
    std::stable_sort(parts.begin(), parts.end(), [](const OpenCorner &x, const OpenCorner &y) {
        return x.moved.size() < y.moved.size();
    });
    std::vector<bool> named(Index(n), false);
    std::vector<OpenCorner> open;
    for (OpenCorner &part : parts) {
        const std::optional<int> corner = NamedCorner(graph, part.moved, part.a, part.b, named);
        if (!corner)
            continue;
        named[Index(*corner)] = true;
        part.corner = *corner;
        open.push_back(std::move(part));
    }
    std::sort(open.begin(), open.end(),
              [](const OpenCorner &x, const OpenCorner &y) { return x.corner < y.corner; });
    return open;
}

// A corner this near the line through two others lies on it: mirrored across the line, its
// distances to the part's corners change by less than the tape's centimetre.
constexpr double OnLine = 0.4; // cm

// The corners on the line through each side of the outline where three or more lie on it, each
// line once, ascending.
std::vector<std::vector<int>> WallLines(std::span<const PlanPoint> corners)
{
    const std::size_t n = corners.size();
    std::vector<std::vector<int>> lines;
    for (std::size_t i = 0; i < n; ++i) {
        const PlanPoint &a = corners[i];
        const PlanPoint &b = corners[(i + 1) % n];
        const double length = Distance(a, b);
        if (length < 2 * OnLine)
            continue;
        std::vector<int> on;
        for (std::size_t k = 0; k < n; ++k) {
            const PlanPoint &p = corners[k];
            if (std::abs(Cross(a, b, p)) <= OnLine * length)
                on.push_back(static_cast<int>(k));
        }
        if (on.size() >= 3 && std::find(lines.begin(), lines.end(), on) == lines.end())
            lines.push_back(std::move(on));
    }
    return lines;
}

// The part's measured partners on the line that lie farthest apart along it, a < b; none
// unless two at least: a part held at one corner is not placed at all.
std::optional<std::pair<int, int>> HangsOn(const Graph &graph, const std::vector<int> &part,
                                           const std::vector<int> &line,
                                           std::span<const PlanPoint> corners)
{
    std::vector<int> partners;
    for (const int corner : line)
        for (const int from : part)
            if (Measured(graph, from, corner)) {
                partners.push_back(corner);
                break;
            }
    if (partners.size() < 2)
        return std::nullopt;
    const PlanPoint origin = corners[Index(partners.front())];
    const PlanPoint &other = corners[Index(partners.back())];
    const double dx = other.x - origin.x, dy = other.y - origin.y;
    const auto along = [&](int corner) {
        const PlanPoint &p = corners[Index(corner)];
        return (p.x - origin.x) * dx + (p.y - origin.y) * dy;
    };
    const auto [low, high] = std::minmax_element(
        partners.begin(), partners.end(), [&](int x, int y) { return along(x) < along(y); });
    return std::pair{std::min(*low, *high), std::max(*low, *high)};
}

// The corner c placed again from p and q where they stand now, at the distances it had from
// them before and on the side it had (the other where flipped). Where those circles no longer
// meet it keeps its place in their frame, along and across.
PlanPoint PlacedAgain(std::span<const PlanPoint> before, std::span<const PlanPoint> now, int p,
                      int q, int c, bool flipped)
{
    const PlanPoint &from = before[Index(p)];
    const PlanPoint &to = now[Index(p)];
    const double length = Distance(from, before[Index(q)]);
    const double nowLength = Distance(to, now[Index(q)]);
    if (length == 0 || nowLength == 0)
        return now[Index(c)];
    const PlanPoint &was = before[Index(c)];
    const double ex = (before[Index(q)].x - from.x) / length;
    const double ey = (before[Index(q)].y - from.y) / length;
    double along = (was.x - from.x) * ex + (was.y - from.y) * ey;
    double across = (was.y - from.y) * ex - (was.x - from.x) * ey;
    if (std::abs(nowLength - length) > 1e-9) {
        const double rp = Distance(was, from), rq = Distance(was, before[Index(q)]);
        const double meets = (nowLength * nowLength + rp * rp - rq * rq) / (2 * nowLength);
        const double h2 = rp * rp - meets * meets;
        if (h2 >= 0) {
            along = meets;
            across = std::copysign(std::sqrt(h2), across);
        }
    }
    if (flipped)
        across = -across;
    const double fx = (now[Index(q)].x - to.x) / nowLength;
    const double fy = (now[Index(q)].y - to.y) / nowLength;
    return {to.x + along * fx - across * fy, to.y + along * fy + across * fx};
}

bool LeftOf(std::span<const PlanPoint> points, const PlacingStep &step)
{
    return Cross(points[Index(step.a)], points[Index(step.b)], points[Index(step.corner)]) > 0;
}

// The outlines the placing order gives where corners take their other side and those placed
// after them follow, each kept where every built distance stays (within what the tape gives) and
// the outline does not cross: each as the steps whose side differs from the built outline's.
class BendSearch {
public:
    BendSearch(const std::vector<PlacingStep> &steps, std::span<const PlanPoint> built)
        : m_steps(steps), m_built(built), m_points(built.begin(), built.end()),
          m_flips(steps.size(), false)
    {
        // the first step only mirrors the whole outline
        if (m_steps.size() > 1)
            Place(1);
        std::stable_sort(m_found.begin(), m_found.end(), [](const auto &x, const auto &y) {
            return std::count(x.begin(), x.end(), true) < std::count(y.begin(), y.end(), true);
        });
    }
    const std::vector<std::vector<bool>> &Found() const { return m_found; }

private:
    // a few milliseconds at most: a long chain keeps the bends found by then (a room of twelve
    // corners is searched whole)
    static constexpr std::int64_t Budget = 30'000;

    double Built(int i, int j) const { return Distance(m_built[Index(i)], m_built[Index(j)]); }

    void Place(std::size_t at)
    {
        if (++m_work > Budget)
            return;
        if (at == m_steps.size()) {
            m_work += 2 * static_cast<std::int64_t>(m_points.size()); // the crossing test
            if (std::find(m_flips.begin(), m_flips.end(), true) != m_flips.end()
                && !OutlineSelfCrosses(m_points, true))
                m_found.push_back(m_flips);
            return;
        }
        const PlacingStep &step = m_steps[at];
        const int c = step.corner;
        const PlanPoint sides[2] = {PlacedAgain(m_built, m_points, step.a, step.b, c, false),
                                    PlacedAgain(m_built, m_points, step.a, step.b, c, true)};
        for (const bool flip : {false, true}) {
            const PlanPoint point = sides[flip ? 1 : 0];
            if (flip && Distance(sides[0], sides[1]) <= OnLine)
                continue; // on the line: no other side
            // the two it is placed from need not be measured to each other: they may have moved
            // apart
            const auto keeps = [&](int x) {
                const double was = Built(c, x);
                return std::abs(Distance(point, m_points[Index(x)]) - was)
                    <= std::max(0.2, 0.001 * was);
            };
            const bool fits = keeps(step.a) && keeps(step.b)
                && std::all_of(step.checks.begin(), step.checks.end(), keeps);
            if (!fits)
                continue;
            const PlanPoint kept = m_points[Index(c)];
            m_points[Index(c)] = point;
            m_flips[at] = flip;
            Place(at + 1);
            m_flips[at] = false;
            m_points[Index(c)] = kept;
        }
    }

    const std::vector<PlacingStep> &m_steps;
    std::span<const PlanPoint> m_built;
    std::vector<PlanPoint> m_points;
    std::vector<bool> m_flips;
    std::vector<std::vector<bool>> m_found;
    std::int64_t m_work = 0;
};

// The steps whose side differs between the two outlines.
std::vector<bool> SidesChanged(const std::vector<PlacingStep> &steps,
                               std::span<const PlanPoint> built, std::span<const PlanPoint> turned)
{
    std::vector<bool> changed;
    for (const PlacingStep &step : steps)
        changed.push_back(LeftOf(built, step) != LeftOf(turned, step));
    return changed;
}

// The sides as the placing order reads them, the first step's side taken as built: an outline
// and its mirror image read the same.
std::vector<bool> SidesRead(const std::vector<PlacingStep> &steps, std::span<const PlanPoint> built,
                            std::span<const PlanPoint> outline)
{
    std::vector<bool> changed = SidesChanged(steps, built, outline);
    if (!changed.empty() && changed.front())
        changed.flip();
    return changed;
}

// The sides every set of the turns listed reaches, ticked together: each turn changes the sides
// of the steps whose corners it moves, whatever else is turned, so a set reaches the sum (over
// two) of its turns' changes. Kept as a basis: a list of every open corner is not 2^n outlines.
class ReachedSides {
public:
    ReachedSides(const std::vector<PlacingStep> &steps, std::span<const PlanPoint> built,
                 const std::vector<OpenCorner> &open)
    {
        for (const OpenCorner &corner : open) {
            std::vector<PlanPoint> turned(built.begin(), built.end());
            TurnOpenCorner(turned, corner);
            Add(SidesRead(steps, built, turned));
        }
    }

    void Add(std::vector<bool> sides)
    {
        Reduce(sides);
        const auto pivot = std::find(sides.begin(), sides.end(), true);
        if (pivot != sides.end())
            m_basis.push_back({static_cast<std::size_t>(pivot - sides.begin()), std::move(sides)});
    }

    bool Reaches(std::vector<bool> sides) const
    {
        Reduce(sides);
        return std::find(sides.begin(), sides.end(), true) == sides.end();
    }

private:
    // each kept with its first step changed, which no row kept before it changes
    void Reduce(std::vector<bool> &sides) const
    {
        for (const auto &[pivot, row] : m_basis)
            if (pivot < sides.size() && sides[pivot])
                for (std::size_t k = 0; k < sides.size() && k < row.size(); ++k)
                    sides[k] = sides[k] != row[k];
    }

    std::vector<std::pair<std::size_t, std::vector<bool>>> m_basis;
};

// Rooms of more corners take each step's other side alone, the steps after it following (below).
constexpr int BendsUpTo = 40;

// Sides tested for crossing, and corners placed, by the search of a large room: a few
// milliseconds at most.
constexpr std::int64_t FollowBudget = 1'000'000;

// The bends of a room of many corners, in placing order: each step's other side, the steps after
// it following their own measurements, each on the side it had (then again on the side nearer
// where it was built) and on the other only where that one misses them. Twice n placings a step,
// where the search of every set of sides spends itself on the last few steps' sides: every
// corner's bend is reached. Each outline that keeps every built distance and does not cross goes
// to `offer` as its sides and the steps whose corner moved; offer says when the list is full.
template <class Offer>
void FollowBends(const std::vector<PlacingStep> &steps, std::span<const PlanPoint> built,
                 Offer offer)
{
    const std::size_t n = built.size();
    std::vector<PlanPoint> points(built.begin(), built.end());
    std::vector<bool> moved(n, false);
    std::vector<bool> flips(steps.size(), false);
    std::vector<std::size_t> bent; // the steps whose corner moved
    std::vector<bool> ownFlips;    // the sides the step's first attempt gave
    std::optional<bool> builtCrosses;
    std::int64_t work = 0;
    const auto builtDistance = [&built](int i, int j) {
        return Distance(built[Index(i)], built[Index(j)]);
    };
    for (std::size_t attempt = 2; attempt < 2 * steps.size() && work < FollowBudget; ++attempt) {
        const std::size_t first = attempt / 2;
        const bool nearest = attempt % 2 == 1;
        if (!nearest)
            ownFlips.clear();
        for (const std::size_t k : bent) {
            const int c = steps[k].corner;
            points[Index(c)] = built[Index(c)];
            moved[Index(c)] = false;
        }
        bent.clear();
        std::fill(flips.begin(), flips.end(), false);
        bool fits = true;
        for (std::size_t k = first; k < steps.size() && fits; ++k) {
            const PlacingStep &step = steps[k];
            const int c = step.corner;
            const bool from = moved[Index(step.a)] || moved[Index(step.b)];
            if (k > first && !from
                && std::none_of(step.checks.begin(), step.checks.end(),
                                [&moved](int x) { return moved[Index(x)]; }))
                continue; // stays where it was built
            ++work;
            const PlanPoint own = from ? PlacedAgain(built, points, step.a, step.b, c, false)
                                       : built[Index(c)];
            const PlanPoint other = PlacedAgain(built, points, step.a, step.b, c, true);
            const bool onLine = Distance(own, other) <= OnLine;
            // a long check's share would pass a tail turned a little off: half a centimetre at most
            const auto keeps = [&](const PlanPoint &point) {
                const auto kept = [&](int x) {
                    const double was = builtDistance(c, x);
                    return std::abs(Distance(point, points[Index(x)]) - was)
                        <= std::clamp(0.001 * was, 0.2, 0.5);
                };
                return kept(step.a) && kept(step.b)
                    && std::all_of(step.checks.begin(), step.checks.end(), kept);
            };
            bool flip = false;
            if (k == first) {
                fits = !onLine && keeps(other);
                flip = true;
            } else {
                // the side tried first: its own, or the one nearer where it was built
                const bool otherFirst = nearest && !onLine
                    && Distance(other, built[Index(c)]) < Distance(own, built[Index(c)]);
                const PlanPoint &tried = otherFirst ? other : own;
                const PlanPoint &then = otherFirst ? own : other;
                if (keeps(tried))
                    flip = otherFirst;
                else {
                    fits = !onLine && keeps(then);
                    flip = !otherFirst;
                }
            }
            if (!fits)
                break;
            // a corner may take its other side and land where it was built; back there within
            // the rounding it stays put, and so do the corners placed from it
            flips[k] = flip;
            const PlanPoint point = flip ? other : own;
            if (Distance(point, built[Index(c)]) < 1e-6)
                continue;
            points[Index(c)] = point;
            moved[Index(c)] = true;
            bent.push_back(k);
        }
        if (!fits || bent.empty())
            continue;
        if (!nearest)
            ownFlips = flips;
        else if (flips == ownFlips)
            continue; // the same outline again
        if (!builtCrosses)
            builtCrosses = OutlineSelfCrosses(built, true);
        // the pairs of sides tested: every pair where the built outline crosses already
        work += static_cast<std::int64_t>(*builtCrosses ? n * n / 2 : bent.size() * n);
        if (*builtCrosses ? OutlineSelfCrosses(points, true) : MovedSidesCross(built, points))
            continue;
        if (offer(flips, bent))
            return;
    }
}

// The bends no turn listed reaches, each named by its first corner not named yet.
void AddBends(const SolverDistances &measured, const Graph &graph,
              std::span<const PlanPoint> corners, std::vector<bool> &named,
              std::vector<OpenCorner> &open)
{
    const int n = measured.cornerCount;
    // every build of an edit asks for the same measured pairs: placed once while they stay
    thread_local Graph lastGraph;
    thread_local PlacingOrder lastOrder;
    if (graph != lastGraph) {
        lastOrder = PlacingOrderOf(measured);
        lastGraph = graph;
    }
    if (!lastOrder.placesAll)
        return;
    const std::vector<PlacingStep> &steps = lastOrder.steps;
    const auto byCorner = [](const OpenCorner &x, const OpenCorner &y) {
        return x.corner < y.corner;
    };
    std::optional<ReachedSides> reached; // worked out at the first bend
    // the bend of these sides, its corners placed by these steps; true when the list is full
    const auto offer = [&](const std::vector<bool> &flips, const std::vector<std::size_t> &bent) {
        if (!reached) {
            std::sort(open.begin(), open.end(), byCorner); // as the build turns them
            reached.emplace(steps, corners, open);
        }
        if (reached->Reaches(flips))
            return false;
        std::optional<std::size_t> name;
        for (std::size_t k = 0; k < steps.size() && !name; ++k)
            if (flips[k] && !named[Index(steps[k].corner)])
                name = k;
        if (!name)
            return false;
        const PlacingStep &step = steps[*name];
        OpenCorner bend{step.corner, std::min(step.a, step.b), std::max(step.a, step.b), {}, {},
                        {}, {}};
        for (const std::size_t k : bent) {
            bend.bent.push_back(steps[k].corner);
            bend.from.push_back({steps[k].a, steps[k].b});
            bend.flipped.push_back(flips[k]);
        }
        bend.moved = bend.bent;
        std::sort(bend.moved.begin(), bend.moved.end());
        named[Index(step.corner)] = true;
        open.insert(std::upper_bound(open.begin(), open.end(), bend, byCorner), std::move(bend));
        reached->Add(flips);
        return false;
    };
    if (n > BendsUpTo) {
        FollowBends(steps, corners, offer);
        return;
    }
    const BendSearch search(steps, corners);
    for (const std::vector<bool> &flips : search.Found()) {
        // every step from the first that takes its other side on
        const auto first = static_cast<std::size_t>(
            std::find(flips.begin(), flips.end(), true) - flips.begin());
        std::vector<std::size_t> bent;
        for (std::size_t k = first; k < steps.size(); ++k)
            bent.push_back(k);
        if (offer(flips, bent))
            return;
    }
}

} // namespace

std::vector<OpenCorner> OpenCornersOf(const SolverDistances &measured,
                                      std::span<const PlanPoint> corners)
{
    std::vector<OpenCorner> open = OpenCorners(measured);
    const int n = measured.cornerCount;
    if (n < 5 || static_cast<int>(corners.size()) != n
        || static_cast<int>(measured.neighbours.size()) < n)
        return open;
    const Graph graph(measured.neighbours.begin(), measured.neighbours.begin() + n);
    std::vector<bool> named(Index(n), false);
    for (const OpenCorner &corner : open)
        named[Index(corner.corner)] = true;
    const std::size_t fromGraph = open.size();
    for (const std::vector<int> &line : WallLines(corners)) {
        const std::vector<std::vector<int>> found = PartsWithout(graph, line);
        const std::size_t kept = KeptPart(found);
        for (std::size_t k = 0; k < found.size(); ++k) {
            const std::vector<int> &part = found[k];
            if (k == kept
                || std::any_of(open.begin(), open.end(),
                               [&part](const OpenCorner &o) { return o.moved == part; }))
                continue;
            const std::optional<std::pair<int, int>> ends = HangsOn(graph, part, line, corners);
            if (!ends)
                continue;
            const std::optional<int> corner =
                NamedCorner(graph, part, ends->first, ends->second, named);
            if (!corner)
                continue;
            named[Index(*corner)] = true;
            open.push_back({*corner, ends->first, ends->second, part, {}, {}, {}});
        }
    }
    if (open.size() > fromGraph)
        std::sort(open.begin(), open.end(),
                  [](const OpenCorner &x, const OpenCorner &y) { return x.corner < y.corner; });
    AddBends(measured, graph, corners, named, open);
    return open;
}

std::vector<OpenCorner> OpenCorners(const SolverDistances &measured)
{
    const int n = measured.cornerCount;
    if (n < 4 || static_cast<int>(measured.neighbours.size()) < n)
        return {};
    // every build of an edit asks for the same measured pairs: found once while they stay
    thread_local std::vector<std::vector<int>> lastGraph;
    thread_local std::vector<OpenCorner> lastOpen;
    const auto neighbours = measured.neighbours.begin();
    if (!std::equal(lastGraph.begin(), lastGraph.end(), neighbours, neighbours + n)) {
        const Graph graph(neighbours, neighbours + n);
        lastOpen = FindOpenCorners(graph);
        lastGraph = graph;
    }
    return lastOpen;
}

void TurnOpenCorner(std::vector<PlanPoint> &corners, const OpenCorner &open)
{
    const int n = static_cast<int>(corners.size());
    if (open.a < 0 || open.b < 0 || open.a >= n || open.b >= n)
        return;
    if (!open.bent.empty()) {
        const std::vector<PlanPoint> before = corners;
        for (std::size_t k = 0; k < open.bent.size() && k < open.from.size(); ++k) {
            const auto [p, q] = open.from[k];
            const int c = open.bent[k];
            if (std::max({p, q, c}) >= n || std::min({p, q, c}) < 0)
                return;
            corners[Index(c)] = PlacedAgain(before, corners, p, q, c,
                                        k < open.flipped.size() && open.flipped[k]);
        }
        return;
    }
    const PlanPoint a = corners[Index(open.a)];
    const PlanPoint b = corners[Index(open.b)];
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    if (length2 == 0)
        return;
    for (const int k : open.moved) {
        if (k < 0 || k >= n)
            continue;
        PlanPoint &point = corners[Index(k)];
        const double t = ((point.x - a.x) * dx + (point.y - a.y) * dy) / length2;
        const PlanPoint foot{a.x + t * dx, a.y + t * dy};
        point = {2 * foot.x - point.x, 2 * foot.y - point.y};
    }
}

std::vector<int> ReadTurnedCorners(const QString &qAng, const std::vector<int> &diagonalCounts)
{
    std::vector<int> withoutDiagonal; // the older list's items
    for (std::size_t i = 0; i < diagonalCounts.size(); ++i)
        if (diagonalCounts[i] == 0)
            withoutDiagonal.push_back(static_cast<int>(i));
    std::vector<int> corners;
    const int n = static_cast<int>(diagonalCounts.size());
    for (const QString &token : qAng.split(QLatin1Char(','))
                                    .mid(0, qAng.count(QLatin1Char(',')))) { // after the last ","
        const QString trimmed = token.trimmed();
        if (trimmed.endsWith(QLatin1Char('+')) || trimmed.endsWith(QLatin1Char('-')))
            continue; // a side kept, read by ReadPlacedSides
        const bool corner = trimmed.startsWith(QLatin1Char('#'));
        const double value = std::trunc(session::ReadNumber(corner ? trimmed.mid(1) : trimmed));
        if (!(value >= 0 && value < n))
            continue;
        const int number = static_cast<int>(value);
        if (corner)
            corners.push_back(number);
        else if (number < static_cast<int>(withoutDiagonal.size()))
            corners.push_back(withoutDiagonal[Index(number)]);
    }
    std::sort(corners.begin(), corners.end());
    corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
    return corners;
}

QString TurnedCornersText(const std::vector<int> &corners)
{
    QString text;
    for (const int corner : corners)
        text += QLatin1Char('#') + QString::number(corner) + QLatin1Char(',');
    return text;
}

bool TurnsByItem(const QString &qAng)
{
    for (const QString &token : qAng.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString trimmed = token.trimmed();
        if (!trimmed.isEmpty() && !trimmed.startsWith(QLatin1Char('#'))
            && !trimmed.startsWith(QLatin1Char('@')))
            return true;
    }
    return false;
}

std::vector<OpenCorner> TurnsFor(const std::vector<OpenCorner> &open,
                                 const std::vector<int> &turnedCorners)
{
    std::vector<OpenCorner> turns;
    for (const OpenCorner &candidate : open)
        if (std::binary_search(turnedCorners.begin(), turnedCorners.end(), candidate.corner))
            turns.push_back(candidate);
    return turns;
}

QString OpenCornerName(const OpenCorner &open)
{
    return QString::fromStdString(outline::CornerName(open.corner) + " ("
                                  + outline::CornerName(open.a) + outline::CornerName(open.b)
                                  + ")");
}

std::vector<int> CornersMoved(std::span<const PlanPoint> before, std::span<const PlanPoint> after)
{
    constexpr double Moved = 0.1; // cm: a millimetre, as measured
    std::vector<int> moved;
    for (std::size_t k = 0; k < std::min(before.size(), after.size()); ++k)
        if (Distance(before[k], after[k]) > Moved)
            moved.push_back(static_cast<int>(k));
    return moved;
}

QString OpenCornerItem(const OpenCorner &open, const std::vector<int> &moved)
{
    QString item = OpenCornerName(open);
    if (moved.empty() || moved == std::vector<int>{open.corner})
        return item;
    QStringList names;
    for (const int corner : moved)
        names << QString::fromStdString(outline::CornerName(corner));
    return item + QStringLiteral(" \u2192 ") + names.join(QStringLiteral(", "));
}

std::vector<std::pair<int, int>> MeasurementsMissed(const SolverDistances &measured,
                                                    std::span<const PlanPoint> before,
                                                    std::span<const PlanPoint> turned)
{
    // a bend places its corners again from the lengths themselves: it may keep them closer
    constexpr double Rounding = 0.5; // cm
    constexpr double LengthShare = 0.005;
    std::vector<std::pair<int, int>> missed;
    const std::size_t n = std::min(before.size(), turned.size());
    for (const MeasuredPair &pair : measured.pairs) {
        if (Index(pair.i) >= n || Index(pair.j) >= n)
            continue;
        const double kept =
            std::abs(Distance(before[Index(pair.i)], before[Index(pair.j)]) - pair.length);
        const double now =
            std::abs(Distance(turned[Index(pair.i)], turned[Index(pair.j)]) - pair.length);
        if (now > kept + Rounding + LengthShare * pair.length)
            missed.emplace_back(pair.i, pair.j);
    }
    return missed;
}

} // namespace plan
