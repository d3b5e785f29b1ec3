#pragma once

#include <cmath>
#include <vector>

namespace plan {

// A corner in the plan's frame: centimetres, x right, y up.
struct PlanPoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const PlanPoint &, const PlanPoint &) = default;
};

// Bearing from one point to another: radians from the +y axis towards +x.
inline double Bearing(const PlanPoint &from, const PlanPoint &to)
{
    return std::atan2(to.x - from.x, to.y - from.y);
}

inline double Distance(const PlanPoint &a, const PlanPoint &b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Twice the signed area of the triangle abc: positive where c lies left of the line from a to b.
inline double Cross(const PlanPoint &a, const PlanPoint &b, const PlanPoint &c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// The turn of the whole figure: x' = x cos r + y sin r, y' = y cos r - x sin r.
inline PlanPoint Turned(const PlanPoint &point, double r)
{
    return {point.x * std::cos(r) + point.y * std::sin(r),
            point.y * std::cos(r) - point.x * std::sin(r)};
}

} // namespace plan
