// Circle and ellipse cut-outs: closed polygons of N points, counted as curves.
#include "plan/assemblysteps.h"

#include "session/stagebits.h"

#include <cmath>
#include <numbers>

namespace plan {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr int CircleSlot = 11;  // "Errors in input data of circle"
constexpr int EllipseSlot = 13; // "Errors in input data of ellipse"
constexpr int DefaultPoints = 10;
constexpr int MaxCurvePoints = 1000; // a larger count is a damaged statement

// Yields 1 to 1000, so callers can size a vector with it and divide by it. Zero, a fraction below
// one and NaN quietly become 10; -3 also becomes 10 and 5000 becomes 1000, but both with a problem
// entry.
int PointCount(const ShapeStatement &st, AssemblyTotals &totals)
{
    const int count = WholeCount(st.V(5));
    if (count == 0)
        return DefaultPoints;
    if (count < 0 || count > MaxCurvePoints) {
        const int used = count < 0 ? DefaultPoints : MaxCurvePoints;
        totals.problems.push_back(PointCountProblem(totals, st, st.V(5), used));
        return used;
    }
    return count;
}

double ClosedLength(const std::vector<PlanPoint> &points)
{
    // The side from the last point back to the first is added after the loop, since the points do
    // not repeat the start. A single point gives 0.
    double length = 0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        length += Distance(points[i], points[i + 1]);
    if (!points.empty())
        length += Distance(points.front(), points.back());
    return length;
}

bool Imported(const CutOutServices &services)
{
    return session::TestBit(services.steps, session::StepBit::ImportedDrawing);
}

} // namespace

CutOut CutOutCircle(const CutOutFrame &frame, const ShapeStatement &st,
                    const CutOutServices &services, AssemblyTotals &totals)
{
    const double l1 = st.V(0);
    const double l2 = st.V(1);
    const double radius = st.V(3);
    const double mode = st.V(4);
    const double wholeMode = std::trunc(mode);
    const double theta = frame.Theta(Pi / 2);
    const PlanPoint u = Dir(theta);
    const PlanPoint w = Dir(theta - Pi / 2);
    // Whole modes 1 and 2 ask for offsets along and across the side; an imported drawing gets them
    // whatever its mode. Otherwise l1 and l2 go to DistancePlacedPoint, and a nonzero mode makes
    // the point found the centre.
    const bool offsets = wholeMode == 1 || wholeMode == 2 || Imported(services);
    PlanPoint reference;
    bool centre = false;
    if (offsets) {
        reference = frame.a + l1 * u + l2 * w;
        centre = mode == 2;
    } else {
        reference = DistancePlacedPoint(frame, l1, l2, CircleSlot, CircleSlot, totals);
        centre = wholeMode != 0;
    }
    // Counted before the radius is checked, so a bad count is reported even for a circle that is
    // not drawn.
    const int count = PointCount(st, totals);
    std::vector<PlanPoint> points(static_cast<std::size_t>(count));
    if (radius <= 0)
        return points; // at the origin: the short-side passes empty it
    for (int i = 0; i < count; ++i) {
        const double t = 2 * Pi * i / count;
        const double along = radius * std::sin(t);
        // Without centre, point 0 is the reference itself and the centre lies one radius across.
        // Radius 10 with 4 points gives across values 0, 10, 20, 10; with centre they are -10, 0,
        // 10, 0.
        const double across = centre ? -radius * std::cos(t) : radius * (1 - std::cos(t));
        points[static_cast<std::size_t>(i)] = reference + along * u + across * w;
    }
    // The polygon's length is added, not the true circumference: radius 10 with 4 points adds
    // about 56.6 where the circle has 62.8.
    totals.perimeter += ClosedLength(points);
    return points;
}

CutOut CutOutEllipse(const CutOutFrame &frame, const ShapeStatement &st,
                     const CutOutServices &services, AssemblyTotals &totals)
{
    const double l1 = st.V(0);
    const double l2 = st.V(1);
    const double r1 = st.V(3); // across the side
    const double r2 = st.V(4); // along it
    const double theta = frame.Theta(Pi / 2);
    const PlanPoint u = Dir(theta);
    const PlanPoint w = Dir(theta - Pi / 2);
    enum class Placement { Edge, Centre, Distances } placement = Placement::Distances;
    // A written mode outranks the imported-drawing bit: mode 0 keeps the placement by distances
    // even in an imported drawing. Only a statement without value 6 lets the bit choose Edge.
    if (st.Has(6)) {
        const double mode = std::trunc(st.V(6));
        if (mode > 0)
            placement = mode != 1 ? Placement::Centre : Placement::Edge;
    } else if (Imported(services)) {
        placement = Placement::Edge;
    }
    PlanPoint reference;
    if (placement == Placement::Distances)
        reference = DistancePlacedPoint(frame, l1, l2, EllipseSlot, EllipseSlot, totals);
    // The statement gives degrees. At 90, tau is a negative quarter turn and moves the centre from
    // r1 across the side to r1 along it.
    const double tau = -st.V(2) * Pi / 180;
    const int count = PointCount(st, totals);
    std::vector<PlanPoint> points(static_cast<std::size_t>(count));
    if (r1 <= 0)
        return points; // at the origin: the short-side passes empty it
    for (int i = 0; i < count; ++i) {
        const double t = 2 * Pi * i / count;
        const double c = std::cos(t);
        const double s = std::sin(t);
        double p = 0;
        double q = 0;
        // In all three cases (p, q) runs along and across the side, with the contact point at (0,
        // 0) and the centre at (0, r1).
        if (r2 <= 0) { // a circle of radius r1
            p = r1 * s;
            q = r1 * (1 - c);
        } else if (r1 > r2) {
            // Polar radius of the ellipse, with t measured from the shorter axis, here the one
            // along the side. For r1 = 2 and r2 = 1, t = 0 gives sqrt(4 / 4) = 1 = r2, and a
            // quarter turn gives 2 = r1. The steps are equal in angle, not in arc length.
            const double k = std::sqrt(r1 * r1 / (1 - (1 - r1 * r1 / (r2 * r2)) * c * c));
            p = k * c;
            q = r1 - k * s;
        } else {
            // The same radius with the axes swapped, so that t again starts at the shorter one.
            // Point 0 is now the contact point (0, 0). Equal radii end up here too, and k is then
            // constant.
            const double k = std::sqrt(r2 * r2 / (1 - (1 - r2 * r2 / (r1 * r1)) * c * c));
            p = k * s;
            q = r1 - k * c;
        }
        // The turn is about the contact point, not the centre. Edge and Distances therefore keep
        // that point fixed, while Centre has to subtract the turned centre afterwards.
        const double turnedP = std::cos(tau) * p - std::sin(tau) * q;
        const double turnedQ = std::sin(tau) * p + std::cos(tau) * q;
        PlanPoint &point = points[static_cast<std::size_t>(i)];
        switch (placement) {
        case Placement::Edge:
            point = frame.a + (l1 + turnedP) * u + (l2 + turnedQ) * w;
            break;
        case Placement::Centre: // the turned centre onto the offset point
            point = frame.a + (l1 + turnedP) * u + (l2 + turnedQ) * w
                  - r1 * Dir(theta - tau - Pi / 2);
            break;
        case Placement::Distances:
            point = reference + turnedP * u + turnedQ * w;
            break;
        }
    }
    totals.perimeter += ClosedLength(points);
    return points;
}

} // namespace plan
