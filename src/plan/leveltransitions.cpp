// Level transitions: part or all of a contour moved onto a parallel line, the old line kept as
// a level line.
#include "plan/assemblysteps.h"

#include <cmath>
#include <numbers>

namespace plan {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double VerticalWithin = 1000;  // per cm: x equal to a hundredth of a millimetre
constexpr double SlopeWithin = 10000;    // slopes equal to four decimals are parallel
constexpr double ParallelSine = 1e-12;   // lines closer to parallel meet nowhere useful

enum class Mode { Equidistant, Bisectors, Orthogonals };

Mode ModeOf(int q)
{
    if (q == 1)
        return Mode::Bisectors;
    if (q == 2)
        return Mode::Orthogonals;
    return Mode::Equidistant;
}

// Where line 1 (p1, p2) meets line 2 (p3, p4); the fallback where they count as parallel.
PlanPoint Meet(const PlanPoint &p1, const PlanPoint &p2, const PlanPoint &p3, const PlanPoint &p4,
               const PlanPoint &fallback)
{
    const bool vertical1 = std::trunc(VerticalWithin * p1.x) == std::trunc(VerticalWithin * p2.x);
    const bool vertical2 = std::trunc(VerticalWithin * p3.x) == std::trunc(VerticalWithin * p4.x);
    if (vertical1 && vertical2)
        return fallback;
    if (vertical1) {
        const double m2 = (p4.y - p3.y) / (p4.x - p3.x);
        return {p1.x, p3.y + m2 * (p1.x - p3.x)};
    }
    if (vertical2) {
        const double m1 = (p2.y - p1.y) / (p2.x - p1.x);
        return {p3.x, p1.y + m1 * (p3.x - p1.x)};
    }
    const double m1 = (p2.y - p1.y) / (p2.x - p1.x);
    const double m2 = (p4.y - p3.y) / (p4.x - p3.x);
    if (std::trunc(SlopeWithin * m1) == std::trunc(SlopeWithin * m2))
        return fallback;
    const double x = (m1 * p1.x - m2 * p3.x + p3.y - p1.y) / (m1 - m2);
    return {x, p1.y + m1 * (x - p1.x)};
}

// Moves the point by d towards the target; a target on the point gives no direction.
void MoveTowards(PlanPoint &point, const PlanPoint &target, double d)
{
    const double length = Distance(point, target);
    if (length == 0)
        return;
    point = point + (d / length) * (target - point);
}

double PolylineLength(const std::vector<PlanPoint> &points)
{
    double length = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        length += Distance(points[i - 1], points[i]);
    return length;
}

} // namespace

void LevelTransition(const ShapeStatement &st, ContourSet &contours, AssemblyTotals &totals)
{
    totals.levelContours.emplace_back();
    const std::optional<PointPlace> start = LocatePoint(contours, st.form.anchor);
    const std::optional<PointPlace> end =
        LocatePoint(contours, static_cast<long long>(WholeCount(st.V(0))));
    if (!start || !end || start->contour != end->contour)
        return;
    const std::size_t k = start->contour;
    const std::vector<PlanPoint> old = contours[k];
    const std::size_t size = old.size();
    const std::size_t s = start->index;
    const std::size_t e = end->index;
    const std::size_t length = s == e ? size + 1 : (e + size - s) % size + 1;
    const double sign = k == 0 ? 1 : -1; // a cut-out runs the other way round its hole
    const Mode mode = ModeOf(st.form.kindValue);
    const auto at = [&](std::size_t position) { return old[(s + position) % size]; };
    const auto before = [&](std::size_t position) {
        return old[(s + position + size - 1) % size];
    };
    const auto after = [&](std::size_t position) { return old[(s + position + 1) % size]; };

    std::vector<PlanPoint> moved(length);
    double incomingBisector = Pi / 2; // kept from the stretch point before when its side is empty
    for (std::size_t i = 0; i < length; ++i) {
        const PlanPoint p = at(i);
        const PlanPoint previous = before(i);
        const PlanPoint next = after(i);
        const double offset = sign * st.V(i + 1);
        const bool last = i + 1 == length;
        if (mode == Mode::Bisectors) {
            const double a1 = Direction(p, next, Pi / 2);
            if (!(previous == p))
                incomingBisector = Direction(previous, p, Pi / 2);
            double h = std::abs(a1 * 0.5 - incomingBisector * 0.5);
            if (h > Pi / 2)
                h = std::abs(Pi - h);
            moved[i] = p + offset * Dir(a1 + Pi / 2 + h);
            continue;
        }
        if (last) {
            moved[i] = p + offset * Dir(Direction(previous, p, Pi / 2) + Pi / 2);
            continue;
        }
        if (mode == Mode::Orthogonals || i == 0) {
            moved[i] = p + offset * Dir(Direction(p, next, Pi / 2) + Pi / 2);
            continue;
        }
        // equidistant: the previous side moved by the previous offset meets this side moved by
        // this point's own offset; a degenerate outgoing side reuses the incoming direction
        const double incoming = Direction(previous, p, Pi / 2);
        const double outgoing = Direction(p, next, incoming);
        const double previousOffset = sign * st.V(i);
        const PlanPoint shiftIn = previousOffset * Dir(incoming + Pi / 2);
        const PlanPoint shiftOut = offset * Dir(outgoing + Pi / 2);
        moved[i] = Meet(previous + shiftIn, p + shiftIn, p + shiftOut, next + shiftOut,
                        p + shiftOut);
    }

    // the contour runs ... old S, moved S, ..., moved E, old E ...
    std::vector<PlanPoint> contour;
    contour.reserve(size + 2);
    std::size_t movedStart = 0;
    std::size_t movedEnd = 0;
    if (s < e || e == 0) {
        contour.insert(contour.end(), old.begin(), old.begin() + static_cast<long>(s) + 1);
        movedStart = contour.size();
        contour.insert(contour.end(), moved.begin(), moved.end());
        movedEnd = contour.size() - 1;
        if (e != 0)
            contour.insert(contour.end(), old.begin() + static_cast<long>(e), old.end());
    } else {
        const std::size_t head = size - s; // moved points of the old indices s .. size-1
        contour.insert(contour.end(), moved.begin() + static_cast<long>(head), moved.end());
        movedEnd = contour.size() - 1;
        contour.insert(contour.end(), old.begin() + static_cast<long>(e),
                       old.begin() + static_cast<long>(s) + 1);
        movedStart = contour.size();
        contour.insert(contour.end(), moved.begin(), moved.begin() + static_cast<long>(head));
    }

    std::vector<PlanPoint> &level = totals.levelContours.back();
    for (std::size_t i = 0; i < length; ++i)
        level.push_back(at(i));
    double original = 0;
    for (std::size_t i = 1; i < length; ++i) {
        const double side = Distance(at(i - 1), at(i));
        original += side;
        totals.planGlobalA += side;
    }
    if (st.form.position == 1) { // keep the length of the line
        const double d = std::abs(PolylineLength(moved) - original) * 0.5;
        const std::size_t count = contour.size();
        MoveTowards(contour[movedStart], contour[(movedStart + 1) % count], d);
        MoveTowards(contour[movedEnd], contour[(movedEnd + count - 1) % count], d);
    }
    if (s == e && mode == Mode::Bisectors) // the old start point is inside the new loop
        contour.erase(contour.begin() + static_cast<long>(s == 0 ? 0 : s + 1));
    contours[k] = std::move(contour);
}

void ContourLevelTransition(const ShapeStatement &st, ContourSet &contours,
                            AssemblyTotals &totals)
{
    totals.levelContours.emplace_back();
    const std::optional<PointPlace> place = LocatePoint(contours, st.form.anchor);
    if (!place)
        return;
    const std::size_t k = place->contour;
    const std::vector<PlanPoint> old = contours[k];
    const std::size_t size = old.size();
    const double d = (k == 0 ? 1 : -1) * st.V(0);
    double normal = 0; // kept from the side before when a side has no length
    for (std::size_t i = 0; i < size; ++i) {
        const PlanPoint p = old[i];
        const PlanPoint previous = old[(i + size - 1) % size];
        const PlanPoint next = old[(i + 1) % size];
        if (!(previous == p))
            normal = Direction(previous, p, 0) + Pi / 2;
        const PlanPoint a1 = previous + d * Dir(normal);
        const PlanPoint a2 = p + d * Dir(normal);
        if (!(next == p))
            normal = Direction(p, next, 0) + Pi / 2;
        const PlanPoint b1 = p + d * Dir(normal);
        const PlanPoint b2 = next + d * Dir(normal);
        const double den = (b2.y - b1.y) * (a2.x - a1.x) - (b2.x - b1.x) * (a2.y - a1.y);
        // a point between collinear sides moves with them by d along their common normal
        if (std::abs(den) <= ParallelSine * Distance(a1, a2) * Distance(b1, b2)) {
            contours[k][i] = a2;
            continue;
        }
        const double u = ((b2.x - b1.x) * (a1.y - b1.y) - (b2.y - b1.y) * (a1.x - b1.x)) / den;
        contours[k][i] = a1 + u * (a2 - a1);
    }
    std::vector<PlanPoint> &level = totals.levelContours.back();
    level = old;
    if (!old.empty())
        level.push_back(old.front());
}

} // namespace plan
