// Straight-sided cut-outs: holes placed relative to the anchor and the side that leaves it.
#include "plan/assemblysteps.h"

#include "session/stagebits.h"

#include <cmath>
#include <numbers>

namespace plan {

namespace {

constexpr double Pi = std::numbers::pi;

constexpr int TriangleLengthsSlot = 7;   // "Errors in input data:l1 and l2 of triangle"
constexpr int TriangleSlot = 8;          // "Errors in input data of triangle"
constexpr int RectangleLengthsSlot = 9;  // "Errors in input data:l1 and l2 of rectangle"
constexpr int RectangleSlot = 10;        // "Errors in input data of rectangle"

// The offset point: along AS from A, then across it to the right.
PlanPoint Offset(const CutOutFrame &frame, double theta, double along, double across)
{
    return frame.a + along * Dir(theta) + across * Dir(theta - Pi / 2);
}

// The turn of a base that runs from the offset l2 across the side to the offset l3.
double BaseTurn(double l2, double l3, double a)
{
    if (a > 0 && std::abs((l3 - l2) / a) <= 1)
        return std::asin((l3 - l2) / a);
    return 0;
}

// The angle at the base's near end between the base a and the side c, b lying opposite.
double VertexAngle(double a, double b, double c)
{
    const double cosine = a > 0 && c > 0 ? (a * a + c * c - b * b) / (2 * c * a) : 0;
    return std::abs(cosine) <= 1 ? std::acos(cosine) : Pi / 2;
}

// The base's angle at P0 against the direction to S, from |P0 S| = l2 and |S P1| = l3.
double BaseAngle(double a, double l2, double l3, int outOfRangeSlot, int invalidSlot,
                 AssemblyTotals &totals)
{
    if (!(l2 > 0 && a > 0)) {
        totals.errorSlot = invalidSlot;
        return Pi / 2;
    }
    const double cosine = (a * a + l2 * l2 - l3 * l3) / (2 * a * l2);
    if (std::abs(cosine) <= 1)
        return std::acos(cosine);
    totals.errorSlot = outOfRangeSlot;
    return Pi / 2;
}

bool Imported(const CutOutServices &services)
{
    return session::TestBit(services.steps, session::StepBit::ImportedDrawing);
}

} // namespace

double CutOutFrame::Theta(double fallback) const
{
    return sameAsAnchor ? fallback : std::atan2(s.y - a.y, s.x - a.x);
}

double CutOutFrame::SideLength() const
{
    return sameAsAnchor ? 0 : Distance(a, s);
}

PlanPoint DistancePlacedPoint(const CutOutFrame &frame, double l1, double l2, int outOfRangeSlot,
                              int invalidSlot, AssemblyTotals &totals)
{
    const double theta = frame.Theta(Pi / 2);
    const double e = frame.SideLength();
    double alpha = Pi / 2;
    if (e > 0 && l1 > 0) {
        const double cosine = (e * e + l1 * l1 - l2 * l2) / (2 * l1 * e);
        if (std::abs(cosine) <= 1)
            alpha = std::acos(cosine);
        else
            totals.errorSlot = outOfRangeSlot;
    } else {
        totals.errorSlot = invalidSlot;
    }
    return frame.a + l1 * Dir(theta - alpha);
}

CutOut CutOutTriangle(const CutOutFrame &frame, const ShapeStatement &st,
                      const CutOutServices &services, AssemblyTotals &totals)
{
    const double l1 = st.V(0);
    const double l2 = st.V(1);
    const double l3 = st.V(2);
    const double a = st.V(3);
    const double b = st.V(4);
    const double c = st.V(5);
    const double theta = frame.Theta(Pi / 2);
    const double omega = VertexAngle(a, b, c);
    if (Imported(services)) {
        const PlanPoint p0 = Offset(frame, theta, l1, l2);
        const double phi = BaseTurn(l2, l3, a);
        const PlanPoint p1 = Offset(frame, theta, l1 + a * std::cos(phi), l3);
        return std::vector<PlanPoint>{p0, p1, p0 + c * Dir(theta - phi - omega)};
    }
    const PlanPoint p0 =
        DistancePlacedPoint(frame, l1, l2, TriangleLengthsSlot, TriangleSlot, totals);
    const double beta = BaseAngle(a, l2, l3, TriangleLengthsSlot, TriangleSlot, totals);
    const double gamma = Direction(p0, frame.s, Pi / 2);
    const PlanPoint p1 = p0 + a * Dir(gamma - beta);
    const double delta = Direction(p0, p1, 0);
    return std::vector<PlanPoint>{p0, p1, p0 + c * Dir(delta - omega)};
}

CutOut CutOutRectangle(const CutOutFrame &frame, const ShapeStatement &st,
                       const CutOutServices &services, AssemblyTotals &totals)
{
    const double l1 = st.V(0);
    const double l2 = st.V(1);
    const double l3 = st.V(2);
    const double a = st.V(3);
    const double b = st.V(4);
    const double theta = frame.Theta(Pi / 2);
    const bool offsets = st.Has(5) ? st.V(5) == 1 : Imported(services);
    if (offsets) {
        const PlanPoint p0 = Offset(frame, theta, l1, l2);
        const double phi = BaseTurn(l2, l3, a);
        const PlanPoint p1 = Offset(frame, theta, l1 + a * std::cos(phi), l3);
        const PlanPoint depth = b * Dir(theta - phi - Pi / 2);
        return std::vector<PlanPoint>{p0, p1, p1 + depth, p0 + depth};
    }
    const PlanPoint p0 =
        DistancePlacedPoint(frame, l1, l2, RectangleLengthsSlot, RectangleSlot, totals);
    const double beta = BaseAngle(a, l2, l3, RectangleSlot, RectangleSlot, totals);
    const double gamma = Direction(p0, frame.s, Pi / 2);
    const PlanPoint p1 = p0 + a * Dir(gamma - beta);
    const PlanPoint depth = b * Dir(gamma - beta - Pi / 2);
    return std::vector<PlanPoint>{p0, p1, p1 + depth, p0 + depth};
}

CutOut CutOutParallelogram(const CutOutFrame &frame, const ShapeStatement &st,
                           const CutOutServices &, AssemblyTotals &)
{
    const double theta = frame.Theta(Pi / 2);
    const PlanPoint p0 = Offset(frame, theta, st.V(0), st.V(1));
    const PlanPoint p3 = Offset(frame, theta, st.V(2), st.V(3));
    const PlanPoint p2 = Offset(frame, theta, st.V(4), st.V(5));
    return std::vector<PlanPoint>{p0, p0 - p3 + p2, p2, p3};
}

CutOut CutOutTrapezoid(const CutOutFrame &frame, const ShapeStatement &st,
                       const CutOutServices &, AssemblyTotals &)
{
    const double theta = frame.Theta(Pi / 2);
    const PlanPoint p0 = Offset(frame, theta, st.V(0), st.V(1));
    const PlanPoint p3 = Offset(frame, theta, st.V(2), st.V(3));
    const PlanPoint p2 = Offset(frame, theta, st.V(4), st.V(5));
    // the parallel sides of a trapezoid whose far side has no length run along AS
    const double psi = Direction(p3, p2, theta);
    return std::vector<PlanPoint>{p0, p0 + st.V(6) * Dir(psi), p2, p3};
}

CutOut CutOutRhombus(const CutOutFrame &frame, const ShapeStatement &st, const CutOutServices &,
                     AssemblyTotals &)
{
    const double l1 = st.V(0);
    const double l2 = st.V(1);
    const double l3 = st.V(2);
    const double a = st.V(3);
    const double d = st.V(4);
    const double cosine = a > 0 && d > 0 ? d * d / (2 * d * a) : 0;
    const double omega = std::abs(cosine) <= 1 ? std::acos(cosine) : Pi / 2;
    const double theta = frame.Theta(Pi / 2);
    const PlanPoint p0 = Offset(frame, theta, l1, l2);
    const double phi = BaseTurn(l2, l3, a);
    const PlanPoint p1 = Offset(frame, theta, l1 + a * std::cos(phi), l3);
    return std::vector<PlanPoint>{p0, p1, p0 + d * Dir(theta - phi - omega),
                                  p0 + a * Dir(theta - phi - 2 * omega)};
}

} // namespace plan
