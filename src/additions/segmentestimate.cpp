/*
 * Measures sides of the plan's contours and estimates how many points should approximate a
 * segment's arc. The two length functions count points differently: one within the outline, the
 * other through the contours one after another. SolveSegment takes a length found that way as a
 * plain number, and nothing is kept between calls.
 */
#include "additions/segmentestimate.h"

#include <cmath>
#include <numbers>

namespace additions {

std::optional<double> OutlineSideLength(const plan::ContourSet &contours, int p)
{
    if (contours.empty() || contours.front().empty())
        return std::nullopt;
    const std::vector<plan::PlanPoint> &outline = contours.front();
    const int last = static_cast<int>(outline.size()) - 1;
    if (p >= 0 && p < last)
        return plan::Distance(outline[static_cast<std::size_t>(p)],
                              outline[static_cast<std::size_t>(p) + 1]);
    return plan::Distance(outline.back(), outline.front());
}

double SideLengthAtPoint(const plan::ContourSet &contours, int p)
{
    if (p < 0)
        return 0;
    std::size_t remaining = static_cast<std::size_t>(p);
    for (const std::vector<plan::PlanPoint> &contour : contours) {
        if (remaining < contour.size()) {
            const std::size_t next = remaining + 1 < contour.size() ? remaining + 1 : 0;
            return plan::Distance(contour[remaining], contour[next]);
        }
        remaining -= contour.size();
    }
    return 0;
}

std::optional<int> SolveSegment(double s, double h, double l1, double c, double side)
{
    if (!(s > 0) && !(h > 0))
        return std::nullopt;
    double chord = side;
    if (l1 != 0)
        chord = l1;
    else if (c != 0 && side - c >= 0)
        chord = side - c;

    constexpr double pi = std::numbers::pi;
    constexpr double step = pi / 1000;
    double a = step;
    if (s > 0) {
        // walk the half-angle until the arc over the chord first exceeds s
        double radius = 0;
        for (int k = 0; k < 1000; ++k) {
            // Leaves out half-angles of pi and above, where the sine falls to 0 and the radius
            // would blow up.
            if (a < pi) {
                radius = chord / 2 / std::sin(a);
                if (2 * radius * a > s)
                    break;
            }
            a += step;
        }
        // A chord of 0 leaves the radius at 0; the walked angle then stands and this division is
        // skipped.
        if (radius > 0)
            a = s / (2 * radius);
    } else {
        const double radius = (h * h + chord * chord / 4) / (2 * h);
        const double ratio = chord / (2 * radius);
        a = std::abs(ratio) <= 1 ? std::asin(ratio) : 0; // beyond 1 the arc has no angle
        if (h > radius)
            a = pi - a; // more than half a circle
    }
    // A side of 100 with h 50 gives radius 50 and a half-angle of 90 degrees: 90 * 14 / 180 + 5
    // makes 12.
    const double degrees = a * 180 / pi;
    return degrees < 45 ? static_cast<int>(degrees / 20 + 5)
                        : static_cast<int>(degrees * 14 / 180 + 5);
}

} // namespace additions
