#include "plan/selfcrossing.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace plan {

namespace {

// Measured corners are given to a tenth of a millimetre at best: closer than this counts as on.
constexpr double CrossingTolerance = 0.001;

// Side of the line a-b on which p lies: +1 left, -1 right, 0 within the tolerance of the line.
// A side of no length has no direction: every point counts as on its line.
int Orientation(const PlanPoint &a, const PlanPoint &b, const PlanPoint &p)
{
    const double length = Distance(a, b);
    if (length == 0)
        return 0;
    const double offset = ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / length;
    if (offset > CrossingTolerance)
        return 1;
    if (offset < -CrossingTolerance)
        return -1;
    return 0;
}

// For p on the line a-b: whether it lies within the side.
bool WithinSide(const PlanPoint &a, const PlanPoint &b, const PlanPoint &p)
{
    return p.x >= std::min(a.x, b.x) - CrossingTolerance
        && p.x <= std::max(a.x, b.x) + CrossingTolerance
        && p.y >= std::min(a.y, b.y) - CrossingTolerance
        && p.y <= std::max(a.y, b.y) + CrossingTolerance;
}

// Whether the boxes round two sides lie apart by more than the tolerance: the sides cannot meet.
bool BoxesApart(const PlanPoint &a, const PlanPoint &b, const PlanPoint &c, const PlanPoint &d)
{
    return std::max(a.x, b.x) + CrossingTolerance < std::min(c.x, d.x)
        || std::max(c.x, d.x) + CrossingTolerance < std::min(a.x, b.x)
        || std::max(a.y, b.y) + CrossingTolerance < std::min(c.y, d.y)
        || std::max(c.y, d.y) + CrossingTolerance < std::min(a.y, b.y);
}

} // namespace

bool SidesMeet(const PlanPoint &a, const PlanPoint &b, const PlanPoint &c, const PlanPoint &d)
{
    const int o1 = Orientation(a, b, c);
    const int o2 = Orientation(a, b, d);
    const int o3 = Orientation(c, d, a);
    const int o4 = Orientation(c, d, b);
    if (o1 * o2 < 0 && o3 * o4 < 0)
        return true;
    return (o1 == 0 && WithinSide(a, b, c)) || (o2 == 0 && WithinSide(a, b, d))
        || (o3 == 0 && WithinSide(c, d, a)) || (o4 == 0 && WithinSide(c, d, b));
}

bool OutlineSelfCrosses(std::span<const PlanPoint> outline, bool noSelfCrossing)
{
    const std::size_t n = outline.size();
    if (!noSelfCrossing || n <= 3)
        return false;
    for (std::size_t i = 0; i + 2 < n; ++i) {
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1)
                continue;
            // boxes apart by more than the tolerance: the four orientations, each with a root,
            // could only say no
            const PlanPoint &c = outline[j];
            const PlanPoint &d = outline[(j + 1) % n];
            if (!BoxesApart(outline[i], outline[i + 1], c, d)
                && SidesMeet(outline[i], outline[i + 1], c, d))
                return true;
        }
    }
    return false;
}

bool MovedSidesCross(std::span<const PlanPoint> before, std::span<const PlanPoint> after)
{
    const std::size_t n = after.size();
    if (before.size() != n)
        return false;
    std::vector<bool> moved(n, false);
    for (std::size_t k = 0; k < n; ++k)
        moved[k] = !(after[k] == before[k]);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t next = (i + 1) % n;
        if (!moved[i] && !moved[next])
            continue;
        for (std::size_t j = 0; j < n; ++j) {
            const std::size_t jNext = (j + 1) % n;
            if (j == i || j == next || jNext == i
                || ((moved[j] || moved[jNext]) && j < i)) // that pair was tested from j
                continue;
            // most sides lie far apart: the box test spares the four distances
            if (!BoxesApart(after[i], after[next], after[j], after[jNext])
                && SidesMeet(after[i], after[next], after[j], after[jNext]))
                return true;
        }
    }
    return false;
}

bool TrialSelfCrosses(std::span<const PlanPoint> trial, bool noSelfCrossing)
{
    return OutlineSelfCrosses(trial, noSelfCrossing);
}

} // namespace plan
