#include "plan/labelplaces.h"

#include "texts/texttable.h"

#include <QLineF>
#include <QRectF>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace plan {

namespace {

// A line from a named point leaves it inside the point's mark: the part there is the mark's.
constexpr double AtAnchor = 1.5;   // pixels: a line's end this near the anchor starts at it
constexpr double TrimAtAnchor = 5; // pixels of a line or leader left out about the anchor
constexpr double Beside = 1.5;     // a leader nearer a line than this reads as part of it
constexpr double SameLine = 1.5;   // a line this near the one a length measures lies on it

using labels::BoxesMeet;
using labels::SegmentMeetsBox;
using labels::SquaredToSegment;

// Whether two segments come nearer than `near`.
bool Nearer(const QLineF &a, const QLineF &b, double near)
{
    const double near2 = near * near;
    return a.intersects(b) == QLineF::BoundedIntersection ||
           SquaredToSegment(a.p1(), b) < near2 || SquaredToSegment(a.p2(), b) < near2 ||
           SquaredToSegment(b.p1(), a) < near2 || SquaredToSegment(b.p2(), a) < near2;
}

double DistanceToLine(const QPointF &p, const QLineF &line)
{
    const double length = line.length();
    if (length == 0)
        return QLineF(p, line.p1()).length();
    return std::abs(line.dx() * (line.y1() - p.y()) - line.dy() * (line.x1() - p.x())) / length;
}

// Whether the line lies along the one a length measures (the wall of a side and its
// measurement line are one).
bool AlongOwn(const QLine &line, const std::optional<QLine> &own)
{
    if (!own || own->p1() == own->p2())
        return false;
    const QLineF ownLine(*own);
    return DistanceToLine(QPointF(line.p1()), ownLine) <= SameLine &&
           DistanceToLine(QPointF(line.p2()), ownLine) <= SameLine;
}

// The line less its part about the anchor where it ends there; none where nothing is left.
std::optional<QLineF> OffAnchor(const QLine &line, QPoint anchor)
{
    QLineF segment(line);
    const auto near = [&](QPoint p) {
        const QPoint off = p - anchor;
        return off.x() * off.x() + off.y() * off.y() <= AtAnchor * AtAnchor;
    };
    const bool first = near(line.p1()), second = !first && near(line.p2());
    if (!first && !second)
        return segment;
    const double length = segment.length();
    if (length <= TrimAtAnchor)
        return std::nullopt;
    if (first)
        segment.setP1(segment.pointAt(TrimAtAnchor / length));
    else
        segment.setP2(segment.pointAt(1 - TrimAtAnchor / length));
    return segment;
}

} // namespace

CornerNamePlaces::CornerNamePlaces(QRect bounds) : m_bounds(bounds) {}

void CornerNamePlaces::AddLine(QLine line, int width)
{
    const int id = static_cast<int>(m_lines.size());
    m_lines.push_back({line, std::max(width, 1), false});
    m_lineCells.AddSegment(id, QLineF(line), std::max(width, 1));
    m_record.lines.push_back(line);
}

void CornerNamePlaces::AddMark(QPoint centre, int radius)
{
    const QRect box(centre - QPoint(radius, radius), centre + QPoint(radius, radius));
    m_markCells.Add(static_cast<int>(m_record.marks.size()), box);
    m_record.marks.push_back(box);
}

void CornerNamePlaces::Block(const QRect &box)
{
    Keep(box);
    m_record.blocked.push_back(box);
}

void CornerNamePlaces::Keep(const QRect &box)
{
    m_taken.Add(box);
}

bool CornerNamePlaces::Free(const QRect &box, QPoint anchor, const std::optional<QLine> &own,
                            const std::vector<QRect> &also) const
{
    if (box.isEmpty() ||
        (m_bounds.isValid() &&
         (box.left() < m_bounds.left() || box.top() < m_bounds.top() ||
          box.right() > m_bounds.right() || box.bottom() > m_bounds.bottom())))
        return false;
    const QRect spaced = box.adjusted(-Gap, -1, Gap, 1);
    const auto meets = [&](const QRect &taken) { return taken.intersects(spaced); };
    if (m_taken.Meets(spaced) || std::any_of(also.begin(), also.end(), meets))
        return false;
    const bool marked = m_markCells.Any(box, [&](int id) {
        const QRect &mark = m_record.marks[static_cast<std::size_t>(id)];
        return !mark.contains(anchor) && mark.intersects(box);
    });
    if (marked)
        return false;
    const bool crossed = m_lineCells.Any(box.adjusted(-2, -2, 2, 2), [&](int id) {
        const Line &line = m_lines[static_cast<std::size_t>(id)];
        const int reach = line.width / 2;
        if (std::max(line.line.x1(), line.line.x2()) + reach < box.left() ||
            std::min(line.line.x1(), line.line.x2()) - reach > box.right() ||
            std::max(line.line.y1(), line.line.y2()) + reach < box.top() ||
            std::min(line.line.y1(), line.line.y2()) - reach > box.bottom())
            return false;
        if (!line.leader && AlongOwn(line.line, own))
            return false;
        const std::optional<QLineF> segment = OffAnchor(line.line, anchor);
        if (!segment)
            return false;
        const double pad = line.width / 2;
        return SegmentMeetsBox(*segment, QRectF(QPointF(box.left() - pad, box.top() - pad),
                                                QPointF(box.right() + pad, box.bottom() + pad)));
    });
    if (crossed)
        return false;
    return true;
}

bool CornerNamePlaces::ClearLeader(const QLine &leader, QPoint anchor,
                                   const std::optional<QLine> &own,
                                   const std::vector<QRect> &also) const
{
    const QLineF full(leader);
    const double length = full.length();
    if (length > LeaderReach)
        return false;
    if (length <= TrimAtAnchor)
        return true;
    const QLineF out(full.pointAt(TrimAtAnchor / length), full.p2());
    const QRect around = QRect(leader.p1(), leader.p2()).normalized().adjusted(-3, -3, 3, 3);
    const bool near = m_lineCells.AnyAlong(out, 3, [&](int id) {
        const Line &line = m_lines[static_cast<std::size_t>(id)];
        const double reach = line.width / 2.0 + Beside;
        const QLineF other(line.line);
        if (!BoxesMeet(out, other, reach) || (!line.leader && AlongOwn(line.line, own)))
            return false;
        return Nearer(out, other, reach);
    });
    if (near)
        return false;
    const bool marked = m_markCells.Any(around, [&](int id) {
        const QRect &mark = m_record.marks[static_cast<std::size_t>(id)];
        return !mark.contains(anchor) &&
               SegmentMeetsBox(out, QRectF(QPointF(mark.left(), mark.top()),
                                           QPointF(mark.right(), mark.bottom())));
    });
    if (marked)
        return false;
    // the pixels of the leader short of its end, which touches its own box
    const int steps = static_cast<int>(std::ceil(out.length()));
    for (int k = 0; k < steps; ++k) {
        const QPointF p = out.pointAt(static_cast<double>(k) / steps);
        const QPoint pixel(static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y())));
        if (m_taken.Covered(pixel))
            return false;
    }
    const auto crosses = [&](const QRect &box) {
        return SegmentMeetsBox(out, QRectF(QPointF(box.left(), box.top()),
                                           QPointF(box.right(), box.bottom())));
    };
    return std::none_of(m_taken.Apart().begin(), m_taken.Apart().end(), crosses) &&
           std::none_of(also.begin(), also.end(), crosses);
}

const std::vector<CornerNamePlaces::RingPlace> &CornerNamePlaces::RingOf(QSize size) const
{
    const auto known = m_rings.find({size.width(), size.height()});
    if (known != m_rings.end())
        return known->second;
    constexpr int Directions = RingDirections;
    constexpr std::array Reaches{FirstReach, 13, 18, 24, LeaderReach - 1};
    const int w = size.width(), h = size.height();
    std::vector<RingPlace> places;
    for (const int reach : Reaches)
        for (int d = 0; d < Directions; ++d) {
            // from straight up round to the right
            const double angle = 2 * std::numbers::pi * d / Directions;
            const double cx = std::sin(angle), cy = -std::cos(angle);
            const QPoint end(static_cast<int>(std::lround(reach * cx)),
                             static_cast<int>(std::lround(reach * cy)));
            constexpr double Side = 0.38; // past this the box stands to that side of the end
            const int left = cx > Side ? end.x() + 1 : cx < -Side ? end.x() - w : end.x() - w / 2;
            const int top = cy > Side ? end.y() + 1 : cy < -Side ? end.y() - h : end.y() - h / 2;
            places.push_back({QPoint(left, top), end, d});
        }
    return m_rings.emplace(std::pair(w, h), std::move(places)).first->second;
}

std::optional<LabelPlace> CornerNamePlaces::Find(const LabelWish &wish,
                                                 const std::vector<QRect> &also) const
{
    if (wish.size.isEmpty())
        return std::nullopt;
    if (wish.markRadius > 0) {
        const QRect mark(wish.anchor - QPoint(wish.markRadius, wish.markRadius),
                         wish.anchor + QPoint(wish.markRadius, wish.markRadius));
        const auto meets = [&](const QRect &taken) { return taken.intersects(mark); };
        if (m_taken.Meets(mark) || std::any_of(also.begin(), also.end(), meets) ||
            m_markCells.Any(mark, [&](int id) {
                return m_record.marks[static_cast<std::size_t>(id)].intersects(mark);
            }))
            return std::nullopt;
    }
    for (const QPoint &candidate : wish.candidates) {
        const QRect box(candidate, wish.size);
        if (Free(box, wish.anchor, wish.own, also))
            return LabelPlace{box, std::nullopt};
    }
    if (!wish.leader)
        return std::nullopt;
    // a leader blocked on its way out blocks every longer one that way: a crowded anchor, most
    // of whose ways out cross a line at once, is given up after a look down each way it could
    // have a free box
    enum class Way : char { Unknown, Open, Blocked };
    std::array<Way, RingDirections> ways{};
    for (const RingPlace &place : RingOf(wish.size)) {
        Way &way = ways[static_cast<std::size_t>(place.direction)];
        if (way == Way::Blocked)
            continue;
        if (++m_ringTries > RingTriesBound)
            return std::nullopt;
        const QRect box(wish.anchor + place.topLeft, wish.size);
        if (!Free(box, wish.anchor, wish.own, also))
            continue;
        if (way == Way::Unknown) {
            const double angle = 2 * std::numbers::pi * place.direction / RingDirections;
            const QPoint reach(static_cast<int>(std::lround(FirstReach * std::sin(angle))),
                               static_cast<int>(std::lround(-FirstReach * std::cos(angle))));
            way = ClearLeader(QLine(wish.anchor, wish.anchor + reach), wish.anchor, wish.own, also)
                      ? Way::Open
                      : Way::Blocked;
            if (way == Way::Blocked)
                continue;
        }
        const QLine leader(wish.anchor, wish.anchor + place.end);
        if (ClearLeader(leader, wish.anchor, wish.own, also))
            return LabelPlace{box, leader};
        way = Way::Blocked;
    }
    return std::nullopt;
}

std::optional<LabelPlace> CornerNamePlaces::Take(const LabelWish &wish)
{
    std::optional<LabelPlace> place = Find(wish);
    if (place)
        Put(wish, *place);
    else
        ++m_record.waiting;
    return place;
}

void CornerNamePlaces::Put(const LabelWish &wish, const LabelPlace &place)
{
    Keep(place.box);
    if (wish.markRadius > 0)
        AddMark(wish.anchor, wish.markRadius);
    if (place.leader) {
        const int id = static_cast<int>(m_lines.size());
        m_lines.push_back({*place.leader, 1, true});
        m_lineCells.AddSegment(id, QLineF(*place.leader), 1);
    }
    m_record.labels.push_back(
        {wish.text, place.box, wish.anchor, place.leader, wish.own, wish.name, wish.group});
}

std::vector<QPoint> CornerNamePlaces::Around(QPoint point, QSize size, int gap)
{
    return labels::Around(point, size, gap);
}

std::vector<QPoint> CornerNamePlaces::Corners(QPoint anchor, QSize size)
{
    const int w = size.width() - 2, h = size.height() - 2;
    return {anchor - QPoint(w, h), QPoint(anchor.x() - 1, anchor.y() - h), anchor - QPoint(1, 1),
            QPoint(anchor.x() - w, anchor.y() - 1)};
}

QString WaitingLabelsText(int waiting, int lang)
{
    if (waiting <= 0)
        return {};
    return texts::StateText(QStringLiteral("States.LabelsWaitForZoom"), lang).arg(waiting);
}

} // namespace plan
