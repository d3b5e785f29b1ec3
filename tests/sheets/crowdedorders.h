#pragma once
// Crowded rooms from fixed seeds, for the sheets' labels: staircases, combs and saw-teeth of
// small teeth, rows of small boxed pillars, outlines traced from curves, attics of beam boxes,
// stars, fields of small cut-outs, cut-outs that touch, lamps on grids near walls and cut-outs,
// ceilings of several textures with tiny islands or saw-teeth, or among hundreds of cut-outs.
// Each is built clockwise in the plan's frame (x right, y up) from its lowest, leftmost corner
// at (0, 0), with its cut-outs after it.

#include "plan/planpoint.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace crowded {

enum class Family {
    Staircase,
    Comb,
    SawTooth,
    Pillars,
    TracedCurve,
    Attic,
    Ordinary,
    Star,
    CutOutField,
    TouchingCutOuts,
    LampGrid,
    MultiTexture,
    ManyCutOuts,
    ManyCutOutTextures,
    TeethOnTeeth,
};

struct Lamp {
    plan::PlanPoint at; // in the order's frame
    double radius = 3;
};

struct Order {
    std::string name; // the family and the seed, for a failure's message
    std::vector<std::vector<plan::PlanPoint>> contours;
    std::vector<Lamp> lamps;
    // a ceiling of several textures: islands of another texture within the room, each a part
    // of its own, the room's outline the part around them
    std::vector<std::vector<plan::PlanPoint>> islands;
};

inline const char *FamilyName(Family family)
{
    static const char *const names[] = {"staircase", "comb",        "sawTooth",
                                        "pillars",   "tracedCurve", "attic",
                                        "ordinary",  "star",        "cutOutField",
                                        "touchingCutOuts", "lampGrid", "multiTexture",
                                        "manyCutOuts",     "manyCutOutTextures",
                                        "teethOnTeeth"};
    return names[static_cast<int>(family)];
}

// Sizes of small features, 3 to 20 cm, in whole or half centimetres as a measurer writes them.
inline double Small(std::mt19937 &random)
{
    return std::uniform_int_distribution<int>(6, 40)(random) / 2.0;
}

// A room whose right wall steps down from its top wall to the floor in `steps` steps.
inline std::vector<plan::PlanPoint> Staircase(std::mt19937 &random, int steps)
{
    const double width = std::uniform_int_distribution<int>(250, 500)(random);
    std::vector<std::pair<double, double>> treads;
    double rise = 0;
    for (int k = 0; k < steps; ++k) {
        // drawn one at a time: a call's arguments are drawn in either order, a compiler's choice
        const double tread = Small(random);
        treads.emplace_back(tread, Small(random));
        rise += treads.back().second;
    }
    const double height = rise + std::uniform_int_distribution<int>(50, 200)(random);
    std::vector<plan::PlanPoint> points{{0, 0}, {0, height}, {width, height}};
    double x = width, y = height;
    for (const auto &[tread, riser] : treads) {
        y -= riser;
        points.push_back({x, y});
        x += tread;
        points.push_back({x, y});
    }
    points.push_back({x, 0});
    return points;
}

// A room whose floor wall carries `teeth` teeth into the room: square (a comb) or pointed (a
// saw-tooth), each 3 to 20 cm wide and deep.
inline std::vector<plan::PlanPoint> Toothed(std::mt19937 &random, int teeth, bool pointed)
{
    std::vector<std::pair<double, double>> sizes;
    double length = 0;
    for (int k = 0; k < teeth; ++k) {
        const double wide = Small(random);
        sizes.emplace_back(wide, Small(random));
        length += sizes.back().first * (pointed ? 1 : 2);
    }
    const double width = length + std::uniform_int_distribution<int>(20, 120)(random);
    const double height = std::uniform_int_distribution<int>(200, 450)(random);
    std::vector<plan::PlanPoint> points{{0, 0}, {0, height}, {width, height}, {width, 0}};
    double x = width - (width - length) / 2;
    points.push_back({x, 0});
    for (const auto &[wide, deep] : sizes) {
        if (pointed) {
            points.push_back({x - wide / 2, deep});
            x -= wide;
            points.push_back({x, 0});
        } else {
            points.push_back({x, deep});
            points.push_back({x - wide, deep});
            x -= 2 * wide;
            points.push_back({x + wide, 0});
            points.push_back({x, 0});
        }
    }
    return points; // the last tooth's foot goes on along the floor wall to (0, 0)
}

// A long room whose floor wall carries `teeth` pointed teeth 20 to 40 cm wide and deep, each
// rising flank with one to three tiny teeth of 0.5 to 2 cm into the room: too small to be named
// even in a detail of the larger teeth.
inline std::vector<plan::PlanPoint> TeethOnTeeth(std::mt19937 &random, int teeth)
{
    const auto upTo = [&random](int least, int most) {
        return std::uniform_int_distribution<int>(least, most)(random);
    };
    struct Tooth {
        double wide = 0, deep = 0;
        std::vector<double> tiny; // each one's size along the flank and into the room
    };
    std::vector<Tooth> sizes;
    double length = 0;
    for (int k = 0; k < teeth; ++k) {
        Tooth tooth;
        tooth.wide = upTo(20, 40);
        tooth.deep = upTo(20, 40);
        const int tiny = upTo(1, 3);
        for (int t = 0; t < tiny; ++t)
            tooth.tiny.push_back(upTo(1, 4) / 2.0);
        length += tooth.wide;
        sizes.push_back(tooth);
    }
    const double width = length + upTo(200, 600);
    const double height = upTo(250, 450);
    std::vector<plan::PlanPoint> points{{0, 0}, {0, height}, {width, height}, {width, 0}};
    double x = width - (width - length) / 2;
    points.push_back({x, 0});
    for (const Tooth &tooth : sizes) {
        const plan::PlanPoint foot{x, 0}, apex{x - tooth.wide / 2, tooth.deep};
        const double dx = apex.x - foot.x, dy = apex.y - foot.y;
        const double flank = std::hypot(dx, dy);
        const double ux = dx / flank, uy = dy / flank; // up the flank; the room to its right
        const auto along = [&](double s, double out) {
            return plan::PlanPoint{foot.x + ux * s + uy * out, foot.y + uy * s - ux * out};
        };
        const auto count = static_cast<double>(tooth.tiny.size());
        for (std::size_t t = 0; t < tooth.tiny.size(); ++t) {
            const double size = tooth.tiny[t];
            const double at = flank * (static_cast<double>(t) + 1) / (count + 1);
            points.push_back(along(at, 0));
            points.push_back(along(at + size / 2, size));
            points.push_back(along(at + size, 0));
        }
        points.push_back(apex);
        x -= tooth.wide;
        points.push_back({x, 0});
    }
    return points;
}

// A closed outline traced from a wavy curve in `count` points, a chord of 5 to 15 cm each.
inline std::vector<plan::PlanPoint> TracedCurve(std::mt19937 &random, int count)
{
    const double chord = std::uniform_int_distribution<int>(5, 15)(random);
    const double radius = chord * count / (2 * std::numbers::pi);
    const int waves = std::uniform_int_distribution<int>(2, 6)(random);
    const double depth = std::uniform_real_distribution<double>(0.03, 0.12)(random);
    const double squash = std::uniform_real_distribution<double>(0.6, 1.0)(random);
    std::vector<plan::PlanPoint> points;
    for (int k = 0; k < count; ++k) {
        const double a = -2 * std::numbers::pi * k / count; // clockwise
        const double r = radius * (1 + depth * std::sin(waves * a));
        points.push_back({r * std::cos(a), squash * r * std::sin(a)});
    }
    return points;
}

// An attic: boxes of beams down from its far wall and up from its near one.
inline std::vector<plan::PlanPoint> Attic(std::mt19937 &random, int boxes)
{
    const double spacing = std::uniform_int_distribution<int>(40, 110)(random);
    const double width = spacing * (boxes + 1);
    const double height = std::uniform_int_distribution<int>(250, 500)(random);
    const double farWide = Small(random) + 10, farDeep = Small(random) + 5;
    const double nearWide = Small(random) + 5, nearDeep = Small(random);
    std::vector<plan::PlanPoint> points{{0, 0}, {0, height}};
    for (int b = 1; b <= boxes; ++b) {
        const double c = spacing * b;
        points.insert(points.end(), {{c - farWide / 2, height},
                                     {c - farWide / 2, height - farDeep},
                                     {c + farWide / 2, height - farDeep},
                                     {c + farWide / 2, height}});
    }
    points.insert(points.end(), {{width, height}, {width, 0}});
    for (int b = boxes; b >= 1; --b) {
        const double c = spacing * b;
        points.insert(points.end(), {{c + nearWide / 2, 0},
                                     {c + nearWide / 2, nearDeep},
                                     {c - nearWide / 2, nearDeep},
                                     {c - nearWide / 2, 0}});
    }
    return points;
}

// A star of `points` rays about (0, 0), its rays `outer` long and the notches between them
// `inner` from its middle.
inline std::vector<plan::PlanPoint> Star(int points, double outer, double inner)
{
    std::vector<plan::PlanPoint> corners;
    for (int k = 0; k < 2 * points; ++k) {
        const double a = std::numbers::pi / 2 - std::numbers::pi * k / points; // clockwise
        const double r = k % 2 == 0 ? outer : inner;
        corners.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return corners;
}

// A box cut-out, clockwise, from its lower left corner.
inline std::vector<plan::PlanPoint> Box(double x, double y, double wide, double high)
{
    return {{x, y}, {x, y + high}, {x + wide, y + high}, {x + wide, y}};
}

// A small cut-out of 3 to 4 corners, 3 to 20 cm across, from its lower left corner.
inline std::vector<plan::PlanPoint> SmallCutOut(std::mt19937 &random, double x, double y)
{
    const double wide = Small(random), high = Small(random);
    if (std::uniform_int_distribution<int>(0, 2)(random) == 0) // a triangle
        return {{x, y}, {x + wide / 2, y + high}, {x + wide, y}};
    return Box(x, y, wide, high);
}

// The order of a family from its seed: its size grows with the seed, up to 201 corners.
inline Order Generate(Family family, unsigned seed)
{
    std::mt19937 random(seed * 7919u + static_cast<unsigned>(family));
    Order order{std::string(FamilyName(family)) + "Seed" + std::to_string(seed), {}, {}, {}};
    const auto upTo = [&](int least, int most) {
        return std::uniform_int_distribution<int>(least, most)(random);
    };
    switch (family) {
    case Family::Staircase:
        order.contours = {Staircase(random, upTo(4, 40))};
        break;
    case Family::Comb:
        order.contours = {Toothed(random, upTo(3, 30), false)};
        break;
    case Family::SawTooth:
        order.contours = {Toothed(random, seed % 4 == 0 ? 98 : upTo(4, 60), true)};
        break;
    case Family::Pillars: {
        const int pillars = upTo(3, 12);
        const double gap = upTo(15, 80);
        const double side = Small(random) + 10;
        const double width = pillars * (side + gap) + gap;
        const double height = upTo(200, 400);
        order.contours = {{{0, 0}, {0, height}, {width, height}, {width, 0}}};
        const double y = upTo(static_cast<int>(side), static_cast<int>(height - 2 * side));
        for (int p = 0; p < pillars; ++p) {
            const double x = gap + p * (side + gap);
            order.contours.push_back({{x, y}, {x, y + side}, {x + side, y + side}, {x + side, y}});
        }
        break;
    }
    case Family::TeethOnTeeth:
        order.contours = {TeethOnTeeth(random, upTo(3, 10))};
        break;
    case Family::TracedCurve:
        order.contours = {TracedCurve(random, seed % 4 == 0 ? 201 : upTo(30, 200))};
        break;
    case Family::Attic:
        order.contours = {Attic(random, upTo(4, 12))};
        break;
    case Family::Star: { // 5 to 30 rays, 1 to 3 m long, their notches a third to most of that
        const double outer = upTo(100, 300);
        const double inner = outer * upTo(25, 80) / 100.0;
        order.contours = {Star(upTo(5, seed % 4 == 0 ? 30 : 14), outer, inner)};
        break;
    }
    case Family::CutOutField: { // a room with a grid of small cut-outs, 10 to 40 cm apart
        const int columns = upTo(2, 9), rows = upTo(2, 8);
        const double pitch = upTo(30, 60);
        const double margin = upTo(20, 80);
        const double width = 2 * margin + columns * pitch, height = 2 * margin + rows * pitch;
        order.contours = {{{0, 0}, {0, height}, {width, height}, {width, 0}}};
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                order.contours.push_back(
                    SmallCutOut(random, margin + c * pitch, margin + r * pitch));
        break;
    }
    case Family::TouchingCutOuts: { // boxes side by side, sharing a side or a corner
        const double width = upTo(300, 600), height = upTo(250, 500);
        order.contours = {{{0, 0}, {0, height}, {width, height}, {width, 0}}};
        const int groups = upTo(1, 4);
        for (int g = 0; g < groups; ++g) {
            const double x = 40 + g * (width - 80) / groups, y = upTo(40, int(height) - 120);
            const double a = Small(random) + 5, b = Small(random) + 5, high = Small(random) + 5;
            order.contours.push_back(Box(x, y, a, high));
            if (seed % 2 == 0)
                order.contours.push_back(Box(x + a, y, b, high)); // a side shared
            else
                order.contours.push_back(Box(x + a, y + high, b, high)); // a corner shared
        }
        break;
    }
    case Family::LampGrid: { // a room with a box or two, lamps on a grid, the first row near a wall
        const double width = upTo(250, 600), height = upTo(200, 500);
        order.contours = {{{0, 0}, {0, height}, {width, height}, {width, 0}}};
        const int boxes = upTo(0, 2);
        for (int b = 0; b < boxes; ++b) {
            const double side = Small(random) + 15;
            const double x = upTo(30, int(width - side - 30));
            order.contours.push_back(Box(x, upTo(30, int(height - side - 30)), side, side));
        }
        const double pitch = upTo(25, 80), off = upTo(5, 15), radius = upTo(3, 5);
        const auto inside = [&](double x, double y) {
            if (x < radius + 2 || y < radius + 2 || x > width - radius - 2 ||
                y > height - radius - 2)
                return false;
            for (std::size_t c = 1; c < order.contours.size(); ++c) {
                const auto &box = order.contours[c];
                if (x > box[0].x - radius - 2 && x < box[2].x + radius + 2 &&
                    y > box[0].y - radius - 2 && y < box[2].y + radius + 2)
                    return false; // in or on a cut-out: a lamp a little off it
            }
            return true;
        };
        for (double y = off; y < height; y += pitch)
            for (double x = off; x < width; x += pitch)
                if (inside(x, y))
                    order.lamps.push_back({{x, y}, radius});
        // and a lamp just beside each box
        for (std::size_t c = 1; c < order.contours.size(); ++c) {
            const plan::PlanPoint &corner = order.contours[c][2];
            if (inside(corner.x + radius + 4, corner.y))
                order.lamps.push_back({{corner.x + radius + 4, corner.y}, radius});
        }
        break;
    }
    case Family::MultiTexture: { // a room of 4 to 28 corners with 1 to 4 islands, some small
        if (seed % 3 == 0) {
            order.contours = {Staircase(random, upTo(2, 12))};
        } else if (seed % 4 == 2) { // a saw-tooth's parts plan needs details
            order.contours = {Toothed(random, upTo(10, 40), true)};
        } else {
            const double w = upTo(300, 600), h = upTo(250, 450);
            order.contours = {{{0, 0}, {0, h}, {w, h}, {w, 0}}};
        }
        // the box left of a staircase's steps
        const double width = order.contours[0][2].x, height = order.contours[0][1].y;
        const int islands = upTo(1, 4);
        for (int k = 0; k < islands; ++k) {
            const double x = (k + 0.2) * width / islands;
            // an island of a few centimetres: its corners closer than their names
            const bool tiny = seed % 4 == 1 && k == 0;
            const double wide = tiny ? Small(random) / 2
                                     : std::min(width / islands * 0.6, double(upTo(10, 150)));
            const double high = tiny ? Small(random) / 2
                                     : std::min(height * 0.6, double(upTo(10, 150)));
            const double y = upTo(20, std::max(21, int(height - high - 20)));
            if (k % 2 == 1) // a triangle
                order.islands.push_back({{x, y}, {x + wide / 2, y + high}, {x + wide, y}});
            else
                order.islands.push_back(Box(x, y, wide, high));
        }
        break;
    }
    case Family::ManyCutOuts:  // hundreds of round or square cut-outs: more points than details
    case Family::ManyCutOutTextures: { // and 1 to 4 islands of other textures among them
        // islands take under half the cells: twice as many cut-outs' points as needed
        const int times = family == Family::ManyCutOuts ? 1 : 2;
        const int columns = upTo(8, 22);
        const bool round = seed % 2 == 1;
        const int rows = round ? upTo(6, 20) : std::max(upTo(6, 20), times * (101 / columns + 1));
        const int sidesDrawn =
            round ? std::max(upTo(8, 20), times * 401 / (columns * rows) + 1) : 4;
        const double radius = upTo(5, 20), pitch = 2 * radius + upTo(10, 60);
        const double margin = upTo(30, 80);
        const double width = 2 * margin + columns * pitch, height = 2 * margin + rows * pitch;
        order.contours = {{{0, 0}, {0, height}, {width, height}, {width, 0}}};
        // each island a block of cells free of cut-outs in a band of columns of its own; every
        // other one an L
        std::vector<std::pair<int, int>> islandCells; // column and row
        // four cells wide and two high at least (an L's arms two cells), as a part's number
        // needs them at any pitch
        const int islands = family == Family::ManyCutOuts ? 0 : std::min(upTo(1, 4), columns / 5);
        for (int k = 0; k < islands; ++k) {
            const int band = columns / islands;
            const int wide = upTo(4, band - 1);
            const int c0 = k * band + upTo(0, band - 1 - wide);
            const int high = upTo(k % 2 == 1 ? 4 : 2, std::max(4, rows / 2));
            const int r0 = upTo(0, rows - high);
            const int cm = c0 + wide / 2, rm = r0 + high / 2;
            for (int c = c0; c < c0 + wide; ++c)
                for (int r = r0; r < r0 + high; ++r)
                    if (k % 2 == 0 || c < cm || r < rm)
                        islandCells.emplace_back(c, r);
            const double x0 = margin + c0 * pitch, x1 = x0 + wide * pitch;
            const double y0 = margin + r0 * pitch, y1 = y0 + high * pitch;
            const double xm = margin + cm * pitch, ym = margin + rm * pitch;
            if (k % 2 == 1)
                order.islands.push_back(
                    {{x0, y0}, {x0, y1}, {xm, y1}, {xm, ym}, {x1, ym}, {x1, y0}});
            else
                order.islands.push_back(Box(x0, y0, x1 - x0, y1 - y0));
        }
        // islands of many cells left too few cut-outs for more points than details hold: a
        // plan of 388 points laid out six pages of details
        const int freeCells = std::max(1, columns * rows - static_cast<int>(islandCells.size()));
        const int sides = round ? std::max(sidesDrawn, 401 / freeCells + 1) : sidesDrawn;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                if (std::find(islandCells.begin(), islandCells.end(), std::pair(c, r)) !=
                    islandCells.end())
                    continue;
                const double cx = margin + (c + 0.5) * pitch, cy = margin + (r + 0.5) * pitch;
                std::vector<plan::PlanPoint> cutOut;
                for (int k = 0; k < sides; ++k) { // clockwise from the left
                    const double a = std::numbers::pi - 2 * std::numbers::pi * k / sides -
                                     (sides == 4 ? std::numbers::pi / 4 : 0);
                    cutOut.push_back({std::round(10 * (cx + radius * std::cos(a))) / 10,
                                      std::round(10 * (cy + radius * std::sin(a))) / 10});
                }
                order.contours.push_back(cutOut);
            }
        for (int k = 0; k < 6; ++k) // lamps in the margin, whose numbers are never left out
            order.lamps.push_back({{margin / 2, margin + k * (height - 2 * margin) / 6}, 4});
        break;
    }
    case Family::Ordinary: { // a room of 4 to 8 corners, sides of a metre or more, a column
        const double w = upTo(250, 700), h = upTo(200, 500), cut = upTo(100, 180);
        switch (seed % 3) {
        case 0:
            order.contours = {{{0, 0}, {0, h}, {w, h}, {w, 0}}};
            break;
        case 1:
            order.contours = {{{0, 0}, {0, h}, {w - cut, h}, {w - cut, h - cut}, {w, h - cut},
                               {w, 0}}};
            break;
        default:
            order.contours = {{{0, 0}, {0, h}, {cut, h}, {cut, h + cut}, {w - cut, h + cut},
                               {w - cut, h}, {w, h}, {w, 0}}};
        }
        if (seed % 2 == 0)
            order.contours.push_back({{w / 2, h / 3}, {w / 2, h / 3 + 40}, {w / 2 + 40, h / 3 + 40},
                                      {w / 2 + 40, h / 3}});
        break;
    }
    }
    // from its lowest corner at (0, 0), as a build leaves it
    double minX = 1e9, minY = 1e9;
    for (const auto &contour : order.contours)
        for (const plan::PlanPoint &p : contour) {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
        }
    for (auto &contour : order.contours)
        for (plan::PlanPoint &p : contour)
            p = {p.x - minX, p.y - minY};
    for (Lamp &lamp : order.lamps)
        lamp.at = {lamp.at.x - minX, lamp.at.y - minY};
    for (auto &island : order.islands)
        for (plan::PlanPoint &p : island)
            p = {p.x - minX, p.y - minY};
    return order;
}

} // namespace crowded
