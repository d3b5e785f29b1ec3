#pragma once
// The outlines the benchmarks lay out and draw.

#include "cutting/cutlayout.h"
#include "plan/contourset.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace bench {

// A room of 12 corners (an L with notches), clockwise, with a round column of 36 points.
inline plan::ContourSet TwelveCornersWithCircle()
{
    plan::ContourSet contours{{{0, 0},
                               {0, 420},
                               {180, 420},
                               {180, 460},
                               {320, 460},
                               {320, 420},
                               {610, 420},
                               {610, 250},
                               {480, 250},
                               {480, 120},
                               {530, 120},
                               {530, 0}}};
    std::vector<plan::PlanPoint> circle;
    for (int k = 0; k < 36; ++k) {
        const double a = 2 * std::numbers::pi * k / 36;
        circle.push_back({200 + 40 * std::sin(a), 200 + 40 * std::cos(a)});
    }
    contours.push_back(circle);
    return contours;
}

// A wavy outline of n points around an oval, clockwise.
inline plan::ContourSet WavyOutline(int n)
{
    std::vector<plan::PlanPoint> points;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * std::numbers::pi * k / n;
        const double r = 1 + 0.08 * std::sin(7 * a);
        points.push_back({500 + 480 * r * std::sin(a), 350 + 330 * r * std::cos(a)});
    }
    return {points};
}

// A wavy room of n corners around an oval 960 x 660 cm, clockwise, every other corner 5 % further
// in: on a smooth curve three corners in a row lie so nearly on a line that a corner's mirror
// place misses its third length by under a per cent, which the placement does not tell from a hit.
inline std::vector<plan::PlanPoint> WavyRoom(int n)
{
    std::vector<plan::PlanPoint> corners;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * std::numbers::pi * k / n;
        const double r = (1 + 0.08 * std::sin(7 * a)) * (k % 2 == 0 ? 1 : 0.95);
        corners.push_back({500 + 480 * r * std::sin(a), 350 + 330 * r * std::cos(a)});
    }
    return corners;
}

// The cut input of a built outline of these contours on a 320 cm roll shrinking 7 % across,
// the side table numbering the points through the contours.
inline cutting::CutInput BuiltCutInput(const plan::ContourSet &contours)
{
    cutting::CutInput input;
    input.contours = contours;
    input.corners = contours[0];
    int running = 0;
    for (std::size_t c = 0; c < contours.size(); ++c)
        for (std::size_t p = 0; p < contours[c].size(); ++p)
            input.sideTable.push_back({double(running++), double(c), double(p)});
    input.figureReady = true;
    input.outlineBuilt = true;
    input.rollWidth = 320;
    input.shrinkX = 0.07;
    return input;
}

// A room of 201 corners whose floor wall carries 98 pointed teeth, 4 to 20 cm wide and 3 to 18
// deep, clockwise: the crowded stretch the sheets draw again larger.
inline plan::ContourSet SawToothRoom()
{
    std::vector<plan::PlanPoint> points{{0, 0}, {0, 300}, {1000, 300}, {1000, 0}};
    double x = 1000 - 35;
    points.push_back({x, 0});
    for (int k = 0; k < 98; ++k) {
        const double wide = 4 + (k * 7) % 17, deep = 3 + (k * 5) % 16;
        points.push_back({x - wide / 2, deep});
        x -= wide;
        points.push_back({x, 0});
    }
    return {points};
}

} // namespace bench
