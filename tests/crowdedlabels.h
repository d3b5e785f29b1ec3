#pragma once

// Crowded orders made from fixed seeds (staircases, combs and saw-teeth of small teeth, rows of
// boxed pillars, outlines traced from curves, fields of small cut-outs), and the rules every
// drawing of the window keeps, read from the record of what it wrote: no label over another
// label, a line or another point's mark, no leader longer than its reach or across anything.

#include "plan/labelplaces.h"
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

inline bool Meets(const QLineF &segment, const QRect &box)
{
    double t0 = 0, t1 = 1;
    const double dx = segment.dx(), dy = segment.dy();
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {segment.x1() - box.left(), box.right() - segment.x1(),
                        segment.y1() - box.top(), box.bottom() - segment.y1()};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0)
                return false;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    return t0 <= t1;
}

inline double ToLine(QPointF p, const QLine &line)
{
    const QLineF l(line);
    const double length = l.length();
    if (length == 0)
        return QLineF(p, l.p1()).length();
    return std::abs(l.dx() * (l.y1() - p.y()) - l.dy() * (l.x1() - p.x())) / length;
}

// The line a length measures, and the wall under it: the label may lie on it.
inline bool Along(const QLine &line, const std::optional<QLine> &own)
{
    return own && own->p1() != own->p2() && ToLine(line.p1(), *own) <= 1.5 &&
           ToLine(line.p2(), *own) <= 1.5;
}

// The line less what lies within a point's mark of the anchor (where a named corner's walls
// meet).
inline std::optional<QLineF> OffAnchor(const QLine &line, QPoint anchor)
{
    constexpr double Mark = 4;
    QLineF l(line);
    const double length = l.length();
    if (QLineF(l.p1(), anchor).length() <= 1.5) {
        if (length <= Mark)
            return std::nullopt;
        l.setP1(l.pointAt(Mark / length));
    } else if (QLineF(l.p2(), anchor).length() <= 1.5) {
        if (length <= Mark)
            return std::nullopt;
        l.setP2(l.pointAt(1 - Mark / length));
    }
    return l;
}

// The faults of a drawing's record, one line each: a label over a label, a line or another
// point's mark, a leader too long or across a line, a label, a mark or a leader.
inline std::vector<std::string> Faults(const plan::LabelRecord &record, QRect picture)
{
    constexpr double Reach = plan::CornerNamePlaces::LeaderReach + 1;
    std::vector<std::string> faults;
    const auto say = [&](const plan::DrawnLabel &label, const std::string &what) {
        faults.push_back(label.text.toStdString() + " " + what);
    };
    const std::vector<plan::DrawnLabel> &labels = record.labels;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const plan::DrawnLabel &label = labels[i];
        // its inside: a pixel of frame shared with what it touches is no cover
        const QRect inside = label.box.adjusted(1, 1, -1, -1);
        if (!picture.contains(label.box))
            say(label, "off the picture");
        for (std::size_t j = i + 1; j < labels.size(); ++j)
            if (labels[j].box.intersects(label.box))
                say(label, "over " + labels[j].text.toStdString());
        for (const QLine &line : record.lines) {
            if (Along(line, label.own))
                continue;
            const std::optional<QLineF> part = OffAnchor(line, label.anchor);
            if (part && Meets(*part, inside))
                say(label, "over a line");
        }
        for (const QRect &mark : record.marks)
            if (!mark.contains(label.anchor) && mark.intersects(inside))
                say(label, "over a mark");
        if (!label.leader)
            continue;
        const QLineF leader(*label.leader);
        if (leader.length() > Reach)
            say(label, "on a leader of " + std::to_string(leader.length()));
        if (leader.p1() != QPointF(label.anchor))
            say(label, "on a leader from elsewhere");
        if (leader.length() <= 5)
            continue;
        const QLineF out(leader.pointAt(5 / leader.length()), leader.p2());
        for (const QLine &line : record.lines)
            if (!Along(line, label.own) && out.intersects(QLineF(line)) == QLineF::BoundedIntersection)
                say(label, "on a leader across a line");
        for (const QRect &mark : record.marks)
            if (!mark.contains(label.anchor) && Meets(out, mark))
                say(label, "on a leader across a mark");
        for (std::size_t j = 0; j < labels.size(); ++j) {
            if (j == i)
                continue;
            if (Meets(out, labels[j].box))
                say(label, "on a leader across " + labels[j].text.toStdString());
            if (labels[j].leader &&
                out.intersects(QLineF(*labels[j].leader)) == QLineF::BoundedIntersection)
                say(label, "on a leader across the leader of " + labels[j].text.toStdString());
        }
    }
    return faults;
}

// The labels written for themselves: a cut-out named once stands for its points' names, which
// wait.
inline int Written(const plan::LabelRecord &record)
{
    return static_cast<int>(std::count_if(record.labels.begin(), record.labels.end(),
                                          [](const plan::DrawnLabel &l) { return !l.group; }));
}

inline std::string Joined(const std::vector<std::string> &faults, std::size_t most = 8)
{
    std::string text;
    for (std::size_t k = 0; k < faults.size() && k < most; ++k)
        text += faults[k] + "; ";
    if (faults.size() > most)
        text += "... " + std::to_string(faults.size()) + " in all";
    return text;
}

} // namespace crowded
