// Figures spliced into the contour that holds their anchor: the outline goes round them.
#include "plan/assemblysteps.h"

#include <cmath>
#include <numbers>

namespace plan {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double CurveSideTolerance = 1.0; // cm, the short-side threshold: a chord ending there
constexpr double ChordFloor = 0.001;       // cm: a shorter chord spans the whole side
constexpr int SegmentSearchSteps = 1000;   // tries of pi/1000 for the arc angle
constexpr int DefaultSegmentPoints = 10;
constexpr int MaxCurvePoints = 1000;       // a larger count is a damaged statement

// The angle whose cosine is given, or the fallback when no such angle exists.
double AngleOrDefault(double cosine, double fallback)
{
    // Also takes the fallback for NaN, since that comparison is false. Lengths that close no
    // triangle end here: 1, 1 and 3 give a cosine of -3.5.
    return std::abs(cosine) <= 1 ? std::acos(cosine) : fallback;
}

} // namespace

// Returns the points that stand in for the corner, in outline order. The totals are left alone, as
// in the other straight-sided figures; only the curved ones change them.
std::vector<PlanPoint> SpliceTriangle(const SpliceFrame &f, const ShapeStatement &st,
                                      AssemblyTotals &)
{
    const double l1 = st.V(0);
    const double a = st.V(3);
    const double b = st.V(4);
    const double c = st.V(5);
    // Law of cosines for the angle between a and c, opposite b: a = 4, b = 5, c = 3 gives 0, a
    // right angle. A missing a or c gives 0 as well, which avoids dividing by zero.
    const double cosine = c > 0 && a > 0 ? (a * a + c * c - b * b) / (2 * c * a) : 0;
    const double apex = f.theta + f.sigma * AngleOrDefault(cosine, Pi / 2);
    // With no offset the near end of the base is f.a itself, so it is listed once.
    if (l1 == 0)
        return {f.a, f.a + c * Dir(apex), f.a + a * f.u};
    const PlanPoint nearEnd = f.a + l1 * f.u;
    // the base ending at S as the dialog rounds the side: S follows as the far end
    if (l1 + a == std::ceil(100 * f.length) * 0.01)
        return {f.a, nearEnd, nearEnd + c * Dir(apex)};
    return {f.a, nearEnd, nearEnd + c * Dir(apex), f.a + (l1 + a) * f.u};
}

std::vector<PlanPoint> SpliceRectangle(const SpliceFrame &f, const ShapeStatement &st,
                                       AssemblyTotals &)
{
    const double l1 = st.V(0);
    const double a = st.V(3);
    const double b = st.V(4);
    // Away from the corner the depth follows f.sigma; the cases at the corner below fix their
    // direction themselves.
    if (l1 != 0) {
        const PlanPoint first = f.a + l1 * f.u;
        const PlanPoint last = f.a + (l1 + a) * f.u;
        const PlanPoint depth = (f.sigma * b) * f.n;
        return {f.a, first, first + depth, last + depth, last};
    }
    if (f.position == 0)
        return {f.a, f.a + b * f.n, f.a + a * f.u + b * f.n, f.a + a * f.u};
    // an inward notch at the corner itself: at a corner sharper than about a right angle A
    // stays in front of it, otherwise the notch starts on the arriving side
    const auto squared = [](const PlanPoint &p, const PlanPoint &q) {
        return (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y);
    };
    // Compares the squared distance between f.r and f.s with the sum of the squares from f.a: 1 at
    // a right angle, less at a sharper one. Legs 300 and 400 with 500 across give 1; with 480
    // across the ratio is 0.92 and rounds down to 0. The inner 0.001 terms avoid 0 / 0, the outer
    // one lets a ratio just under 1 pass as right.
    const double rho = std::floor((squared(f.r, f.s) + 0.001)
                                      / (squared(f.a, f.r) + squared(f.a, f.s) + 0.001)
                                  + 0.001);
    if (rho == 0)
        return {f.a, f.a - b * f.n, f.a + a * f.u - b * f.n, f.a + a * f.u};
    // f.a is left out here: the outline goes straight to the notch's deep corner.
    return {f.a - b * f.n, f.a - b * f.n + a * f.u, f.a + a * f.u};
}

std::vector<PlanPoint> SpliceParallelogram(const SpliceFrame &f, const ShapeStatement &st,
                                           AssemblyTotals &)
{
    const double l1 = st.V(0);
    const double l2 = st.V(1);
    const double l3 = st.V(2);
    const double l5 = st.V(4);
    const PlanPoint baseNear = f.a + l3 * f.u;
    const PlanPoint farFirst = f.a + l1 * f.u + (f.sigma * l2) * f.n;
    const PlanPoint baseFar = baseNear + l5 * f.u;
    // The fourth point is farFirst moved by l5 along f.u, so top and base are equally long: l1 =
    // 50, l3 = 30, l5 = 100 puts the base at 30 to 130 and the top at 50 to 150.
    return {f.a, baseNear, farFirst, farFirst - baseNear + baseFar, baseFar};
}

std::vector<PlanPoint> SpliceTrapezoid(const SpliceFrame &f, const ShapeStatement &st,
                                       AssemblyTotals &)
{
    const double l1 = st.V(0);
    const double l2 = st.V(1);
    const double l3 = st.V(2);
    const double l5 = st.V(4);
    const double a = st.V(6);
    const PlanPoint topFirst = f.a + l1 * f.u + (f.sigma * l2) * f.n;
    // Unlike in the parallelogram, l5 is counted from f.a and not from the near end of the base:
    // l3 = 30 and l5 = 130 make a base of 100, while the top has its own length a.
    return {f.a, f.a + l3 * f.u, topFirst, topFirst + a * f.u, f.a + l5 * f.u};
}

std::vector<PlanPoint> SpliceCutCorner(const SpliceFrame &f, const ShapeStatement &st,
                                       AssemblyTotals &)
{
    const double l1 = st.V(0);
    const double l2 = st.V(1);
    // Both cuts must be positive, or the corner stays as it is. The point on the arriving side
    // comes first to keep the outline's order.
    if (l1 > 0 && l2 > 0)
        return {f.a - l2 * Dir(f.phi), f.a + l1 * f.u};
    return {f.a};
}

// Draws a circular arc over a chord of length l1 that starts c along the side. Its shape comes
// from the arc length when one is given, otherwise from the height h; both ways end in a radius
// rho and half the arc's angle alpha, from which the points are computed.
std::vector<PlanPoint> SpliceSegment(const SpliceFrame &f, const ShapeStatement &st,
                                     AssemblyTotals &totals)
{
    double h = st.V(0);
    double l1 = st.V(1);
    const double c = st.V(2);
    double arc = st.Has(4) ? st.V(4) : 0; // S, given by the arc length
    if (c > 0)
        --totals.outlineCornerCount;
    // A chord ending within the tolerance counts as reaching the side's end: c = 250 and l1 =
    // 149.5 on a side of 400 take nothing off here.
    if (std::abs(l1 + c - f.length) > CurveSideTolerance)
        --totals.outlineCornerCount;
    int count = WholeCount(st.V(3));
    if (count < 0 || count > MaxCurvePoints) {
        const int used = count < 0 ? DefaultSegmentPoints : MaxCurvePoints;
        totals.problems.push_back(PointCountProblem(totals, st, st.V(3), used));
        count = used;
    }
    // Counts of 0 to 2 take the default without a problem line. At least three points remain, so m
    // is 2 or more and can divide the angle below.
    if (count < 3)
        count = DefaultSegmentPoints;
    const int m = count - 1;
    if (l1 < ChordFloor)
        l1 = f.length;
    l1 = std::abs(l1);
    double rho = 0;
    double alpha = 0;
    if (arc > 0) {
        // An arc cannot be shorter than its chord, so such a length is replaced by one and a half
        // chords.
        if (arc <= l1)
            arc = 1.5 * l1;
        alpha = Pi / SegmentSearchSteps;
        // The arc over a fixed chord grows with its half angle, so the first step whose arc is
        // longer than the wanted one is close enough. The check against Pi keeps the sine from
        // reaching zero.
        for (int k = 0; k < SegmentSearchSteps; ++k) {
            if (alpha < Pi) {
                rho = (l1 / 2) / std::sin(alpha);
                if (2 * rho * alpha > arc)
                    break;
            }
            alpha += Pi / SegmentSearchSteps;
        }
        // Taken again from the radius so that the drawn length is the one given: chord 100 and arc
        // 157 stop at a radius of about 50, which makes alpha about 1.57 and h just under 50.
        if (rho > 0)
            alpha = arc / (2 * rho);
        h = (1 - std::cos(alpha)) * rho;
    } else {
        rho = l1;
        if (h > 0)
            rho = (h * h + l1 * l1 / 4) / (2 * h);
        alpha = 0;
        if ((l1 / 2) / rho <= 1)
            alpha = std::asin((l1 / 2) / rho);
        // The arcsine yields at most a quarter turn, and a flat and a tall arc can share a radius:
        // l1 = 80 gives 50 for h = 80 as well as for h = 20, and only the tall one needs the
        // larger angle.
        if (h > rho)
            alpha = Pi - alpha; // more than a half circle
    }
    const double step = 2 * alpha / m;
    std::vector<PlanPoint> points{f.a};
    for (int i = 0; i <= m; ++i) {
        // Runs from -alpha to alpha, so the first and last points lie on the chord and the middle
        // of the arc is h away from it.
        const double t = i * step - alpha;
        const double along = rho * std::sin(t) + l1 / 2;
        double across = h - (1 - std::cos(t)) * rho;
        if (f.position == 1)
            across = -across;
        points.push_back(f.a + (along + c) * f.u + across * f.n);
    }
    // Starts at 2 because points[0] is f.a: the straight stretch from there to the arc is not
    // added to the perimeter here.
    for (std::size_t i = 2; i < points.size(); ++i)
        totals.perimeter += Distance(points[i - 1], points[i]);
    return points;
}

std::vector<PlanPoint> SpliceRoundCorner(const SpliceFrame &f, const ShapeStatement &st,
                                         AssemblyTotals &totals)
{
    const double l1 = st.V(0);
    const double l2 = st.V(1);
    if (l1 <= 0 || l2 <= 0)
        return {f.a};
    int count = WholeCount(st.V(2));
    if (count < 0 || count > MaxCurvePoints) {
        const int used = count < 0 ? 0 : MaxCurvePoints;
        totals.problems.push_back(PointCountProblem(totals, st, st.V(2), used));
        count = used;
    }
    // A curve needs two points, so the corner stays for 0 or 1, and also for a negative count,
    // which was set to 0 above. This also keeps count - 1 from being zero in the division below.
    if (count <= 1)
        return {f.a};
    const PlanPoint b1 = f.a - l1 * Dir(f.phi);
    const PlanPoint b2 = f.a + l2 * f.u;
    const PlanPoint d1 = f.a - b1;
    const PlanPoint d2 = f.a - b2;
    const double quarter = (Pi / 2) / (count - 1);
    std::vector<PlanPoint> points;
    for (int i = 0; i < count; ++i) {
        if (f.position == 0) { // convex: a quarter ellipse tangent to both sides
            // Starts at b1, where the sine is 1 and d2 cancels b2, and ends at b2, where the
            // cosine is 1.
            const double tau = Pi / 2 - i * quarter;
            points.push_back(b1 + b2 - f.a + std::cos(tau) * d1 + std::sin(tau) * d2);
        } else { // concave: centred at the corner
            // From -Pi to -Pi / 2 the first point is f.a - d1 = b1 and the last f.a - d2 = b2, the
            // same direction of travel as the convex case.
            const double tau = -Pi + i * quarter;
            points.push_back(f.a + std::cos(tau) * d1 + std::sin(tau) * d2);
        }
    }
    // Adds one corner per stretch, one more than there are inner points: five points give 4 here
    // and 3 after the correction below.
    for (std::size_t i = 1; i < points.size(); ++i) {
        totals.perimeter += Distance(points[i], points[i - 1]);
        ++totals.outlineCornerCount;
    }
    --totals.outlineCornerCount; // its inner points: N - 2
    return points;
}

} // namespace plan
