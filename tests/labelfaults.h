#pragma once

// The rules every drawing of the window keeps, read from the record of what it wrote: no label
// over another label, a line, a ring or another point's mark, no leader longer than its reach
// or across anything.

#include "plan/labelplaces.h"

#include <QLineF>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace crowded {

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

// Whether the box meets a ring's line: its nearest point inside the line's outer edge and its
// farthest outside the inner one.
inline bool OnRing(const QRect &box, const labels::Ring &ring)
{
    const QPointF c(ring.centre);
    const double nearX = std::clamp(c.x(), double(box.left()), double(box.right() + 1)) - c.x();
    const double nearY = std::clamp(c.y(), double(box.top()), double(box.bottom() + 1)) - c.y();
    const double farX = std::max(std::abs(box.left() - c.x()), std::abs(box.right() + 1 - c.x()));
    const double farY = std::max(std::abs(box.top() - c.y()), std::abs(box.bottom() + 1 - c.y()));
    return std::hypot(nearX, nearY) <= ring.radius + ring.width / 2.0 &&
           std::hypot(farX, farY) >= ring.radius - ring.width / 2.0;
}

// Whether the segment crosses the ring's circle.
inline bool AcrossRing(const QLineF &segment, const labels::Ring &ring)
{
    const QPointF c(ring.centre);
    const QPointF d = segment.p2() - segment.p1();
    const double length2 = QPointF::dotProduct(d, d);
    const double t = length2 > 0 ? std::clamp(QPointF::dotProduct(c - segment.p1(), d) / length2,
                                              0.0, 1.0)
                                 : 0;
    const double nearest = QLineF(segment.pointAt(t), c).length();
    const double farthest =
        std::max(QLineF(segment.p1(), c).length(), QLineF(segment.p2(), c).length());
    return nearest <= ring.radius && farthest >= ring.radius;
}

// The faults of a drawing's record, one line each: a label over a label, a line or another
// point's mark, a leader too long or across a line, a label, a mark, a ring or a leader.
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
        for (const labels::Ring &ring : record.rings)
            if (OnRing(inside, ring))
                say(label, "over a ring");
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
        for (const labels::Ring &ring : record.rings)
            if ((ring.centre - label.anchor).manhattanLength() > 2 && AcrossRing(out, ring))
                say(label, "on a leader across a ring");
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
