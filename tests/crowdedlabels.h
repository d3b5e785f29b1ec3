#pragma once

// Crowded orders made from fixed seeds (staircases, combs and saw-teeth of small teeth, rows of
// boxed pillars, outlines traced from curves, fields of small cut-outs), for the drawings of the
// window and the rules of labelfaults.h.

#include "labelfaults.h"
#include "plan/planpoint.h"

#include <QLineF>
#include <QRectF>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace crowded {

using Contour = std::vector<plan::PlanPoint>; // clockwise, plan y up, cm

struct Order {
    std::string name;
    std::vector<Contour> contours; // the outline, then the cut-outs
};

inline Contour Square(double x, double y, double side)
{
    return {{x, y}, {x, y + side}, {x + side, y + side}, {x + side, y}};
}

// A room whose top right corner comes down in steps of 3 to 20 cm.
inline Order Staircase(unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> step(3, 20);
    const int steps = 8 + static_cast<int>(seed % 40);
    Contour outline{{0, 0}, {0, 400}};
    double x = 200, y = 400;
    outline.push_back({x, y});
    for (int k = 0; k < steps && y > 40; ++k) {
        x += step(random);
        outline.push_back({x, y});
        y -= step(random);
        outline.push_back({x, y});
    }
    outline.push_back({x + 150, y});
    outline.push_back({x + 150, 0});
    return {"staircase" + std::to_string(seed), {outline}};
}

// A wall of teeth 3 to 20 cm wide along the top of a room: as saw-teeth, or as a comb.
inline Order Teeth(unsigned seed, bool comb)
{
    std::mt19937 random(seed);
    const double small = 3 + seed % 5, large = small + 2 + seed % 14; // 3 .. 20 cm
    std::uniform_real_distribution<double> width(small, large);
    Contour outline{{0, 0}, {0, 300}};
    double x = 0;
    while (x < 500 && outline.size() < 199) {
        const double t = width(random);
        if (comb) {
            outline.push_back({x + t / 3, 300});
            outline.push_back({x + t / 3, 300 + t});
            outline.push_back({x + 2 * t / 3, 300 + t});
            outline.push_back({x + 2 * t / 3, 300});
        } else {
            outline.push_back({x + t / 2, 300 + 0.6 * t});
            outline.push_back({x + t, 300});
        }
        x += t;
    }
    outline.push_back({x + 20, 300});
    outline.push_back({x + 20, 0});
    return {(comb ? "comb" : "sawTooth") + std::to_string(seed), {outline}};
}

// A room with a row or two of boxed pillars 15 to 30 cm square, close together.
inline Order Pillars(unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> side(15, 30), gap(8, 40);
    Order order{"pillars" + std::to_string(seed), {{{0, 0}, {0, 400}, {700, 400}, {700, 0}}}};
    for (double y : {150.0, 250.0}) {
        for (double x = 30; x < 640;) {
            const double s = side(random);
            order.contours.push_back(Square(x, y, s));
            x += s + gap(random);
        }
        if (seed % 2 == 0)
            break;
    }
    return order;
}

// A room traced from a circle or an arch of up to 201 corners.
inline Order Curve(unsigned seed)
{
    const int corners = 40 + static_cast<int>(seed * 37 % 162); // 40 .. 201
    const double radius = 150 + seed * 53 % 250;
    Contour outline;
    for (int k = 0; k < corners; ++k) {
        const double a = std::numbers::pi - 2 * std::numbers::pi * k / corners; // clockwise
        outline.push_back({radius + radius * std::cos(a), radius + radius * std::sin(a)});
    }
    return {"curve" + std::to_string(seed), {outline}};
}

// A room with a field of small square cut-outs, 4 to 15 cm, 15 to 40 cm apart.
inline Order Field(unsigned seed)
{
    std::mt19937 random(seed);
    const double side = 4 + seed % 12, pitch = side + 11 + seed % 25;
    Order order{"field" + std::to_string(seed), {{{0, 0}, {0, 400}, {600, 400}, {600, 0}}}};
    std::uniform_real_distribution<double> jitter(0, 3);
    for (double y = 100; y < 300; y += pitch)
        for (double x = 100; x < 500; x += pitch) {
            // one draw at a time: a call's arguments are evaluated in an order each compiler
            // chooses, and the field would differ between builds
            const double left = x + jitter(random);
            order.contours.push_back(Square(left, y + jitter(random), side));
        }
    return order;
}

// Every family over a run of seeds, and the orders of seeds past them that broke a rule once:
// a length's dot put down where a name's leader already ran.
inline std::vector<Order> Orders(unsigned seeds)
{
    std::vector<Order> orders;
    for (unsigned seed = 1; seed <= seeds; ++seed) {
        orders.push_back(Staircase(seed));
        orders.push_back(Teeth(seed, false));
        orders.push_back(Teeth(seed, true));
        orders.push_back(Pillars(seed));
        orders.push_back(Curve(seed));
        orders.push_back(Field(seed));
    }
    orders.push_back(Teeth(50302, false));
    orders.push_back(Curve(50309));
    orders.push_back(Curve(50335));
    return orders;
}

} // namespace crowded
