#pragma once

// Small figures for the layout tests, clockwise in the plan's frame (x right, y up).

#include "cutting/seampairs.h"
#include "plan/contourset.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace cuttingtest {

inline std::vector<plan::PlanPoint> Rectangle(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
}

inline std::vector<plan::PlanPoint> Rectangle(double width, double height)
{
    return Rectangle(0, 0, width, height);
}

// A clockwise circle of `count` points around its centre.
inline std::vector<plan::PlanPoint> Circle(double cx, double cy, double radius, int count)
{
    std::vector<plan::PlanPoint> points;
    for (int k = 0; k < count; ++k) {
        const double a = 2 * std::numbers::pi * k / count; // bearing from +y towards +x
        points.push_back({cx + radius * std::sin(a), cy + radius * std::cos(a)});
    }
    return points;
}

// The side table the plan rebuild makes: running number, contour, point.
inline cutting::SideTable SideTableOf(const plan::ContourSet &contours)
{
    cutting::SideTable table;
    int running = 0;
    for (std::size_t c = 0; c < contours.size(); ++c)
        for (std::size_t p = 0; p < contours[c].size(); ++p)
            table.push_back({double(running++), double(c), double(p)});
    return table;
}

} // namespace cuttingtest
