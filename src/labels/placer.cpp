#include "labels/placer.h"

#include <QRectF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace labels {

namespace {

// ---- wide pens ----

// A line from a named point leaves it inside the point's mark: the part there is the mark's.
constexpr double AtAnchor = 1.5; // pixels: a line's end this near the anchor starts at it
constexpr double SameLine = 1.5; // a line this near the one a length measures lies on it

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
std::optional<QLineF> OffAnchor(const QLine &line, QPoint anchor, double trim)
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
    if (length <= trim)
        return std::nullopt;
    if (first)
        segment.setP1(segment.pointAt(trim / length));
    else
        segment.setP2(segment.pointAt(1 - trim / length));
    return segment;
}

QRectF Edges(const QRect &box)
{
    return {QPointF(box.left(), box.top()), QPointF(box.right(), box.bottom())};
}

// ---- hair pens ----

// A line along the box's top or bottom does not cross it: a length stands on its dimension
// line. One along its side does: a text beside a border began under it.
bool Crosses(const QLine &line, const QRect &box)
{
    const QRectF area = QRectF(box).adjusted(0, 1, 0, -1);
    // a line wholly beside the box meets neither it nor its sides: most lines a place is tried
    // against, whose four intersections took most of a crowded sheet's time
    const QRectF around = area.normalized();
    if (std::max(line.x1(), line.x2()) < around.left() ||
        std::min(line.x1(), line.x2()) > around.right() ||
        std::max(line.y1(), line.y2()) < around.top() ||
        std::min(line.y1(), line.y2()) > around.bottom())
        return false;
    if (area.contains(line.p1()) || area.contains(line.p2()))
        return true;
    const QLineF segment(line);
    const QPointF corners[] = {area.topLeft(), area.topRight(), area.bottomRight(),
                               area.bottomLeft()};
    for (int k = 0; k < 4; ++k)
        if (segment.intersects(QLineF(corners[k], corners[(k + 1) % 4])) ==
            QLineF::BoundedIntersection)
            return true;
    return false;
}

// Whether the box meets the circle's line, `width` either side of it.
bool MeetsCircle(const QRect &box, QPoint centre, int radius, int width)
{
    const double nearX = std::clamp(centre.x(), box.left(), box.right() + 1) - centre.x();
    const double nearY = std::clamp(centre.y(), box.top(), box.bottom() + 1) - centre.y();
    const double farX = std::max(std::abs(box.left() - centre.x()),
                                 std::abs(box.right() + 1 - centre.x()));
    const double farY = std::max(std::abs(box.top() - centre.y()),
                                 std::abs(box.bottom() + 1 - centre.y()));
    // squares, no roots: every ring near every place tried is looked at
    const double outer = radius + width, inner = radius - width;
    return outer >= 0 && nearX * nearX + nearY * nearY <= outer * outer &&
           (inner <= 0 || farX * farX + farY * farY >= inner * inner);
}

// A leader within `near` of a line and turned less than about 15 degrees from it reads as a
// piece of it: "L1"'s leader along a strip's edge looked like a cut.
// `either`: judged from the line's side too (another leader).
bool Beside(const QLineF &leader, const QLineF &line, int near, bool either)
{
    // the sine by squares, with no root: every line along every leader tried is looked at
    const QPointF a = leader.p2() - leader.p1(), b = line.p2() - line.p1();
    const double lengths2 = QPointF::dotProduct(a, a) * QPointF::dotProduct(b, b);
    if (lengths2 <= 0)
        return false;
    const double cross = a.x() * b.y() - a.y() * b.x();
    constexpr double MostSine = 0.26;
    if (cross * cross > MostSine * MostSine * lengths2)
        return false;
    // a short leader laid first beside where a longer one runs reads as along it
    return Near(line, leader.pointAt(0.5), near) || Near(line, leader.p1(), near) ||
           Near(line, leader.p2(), near) || (either && Near(leader, line.pointAt(0.5), near));
}

// Where the segment crosses the line, farther than TouchReach from both its ends.
bool CrossesAwayFromEnds(const QLineF &segment, const QLineF &line)
{
    QPointF at;
    return segment.intersects(line, &at) == QLineF::BoundedIntersection &&
           QLineF(at, segment.p1()).length() > Placer::TouchReach &&
           QLineF(at, segment.p2()).length() > Placer::TouchReach;
}

double DistanceTo(const QRect &box, QPoint point)
{
    const int dx = std::max({box.left() - point.x(), 0, point.x() - box.right() - 1});
    const int dy = std::max({box.top() - point.y(), 0, point.y() - box.bottom() - 1});
    return std::hypot(dx, dy);
}

} // namespace

Placer::Placer(const Options &options, QRect bounds)
    : m_options(options), m_bounds(bounds), m_labelCells(options.cell),
      m_lineCells(options.cell), m_leaderCells(options.cell), m_markCells(options.cell),
      m_ringCells(options.cell)
{
}

int Placer::AddLabel(const Taken &taken)
{
    const int id = static_cast<int>(m_labels.size());
    if (m_options.labelCells) {
        m_labelCells.Add(id, taken.box);
        if (taken.name) // a name's own point too: names at one place share a row
            m_labelCells.Add(id, QRect(taken.point, QSize(1, 1)));
    }
    m_boxes.Add(taken.box);
    if (m_options.glyphs)
        m_bodies.Add(taken.body);
    m_labels.push_back(taken);
    return id;
}

void Placer::GrowLabel(int id, const QRect &box, const QRect &body)
{
    Taken &taken = m_labels[static_cast<std::size_t>(id)];
    taken.box = box;
    taken.body = body;
    if (m_options.labelCells)
        m_labelCells.Add(id, box);
    m_boxes.Add(box);
    if (m_options.glyphs)
        m_bodies.Add(body);
}

void Placer::AddLine(QLine line, int width)
{
    width = std::max(width, 1);
    m_lineCells.AddSegment(static_cast<int>(m_lines.size()), QLineF(line), width);
    m_lines.push_back({line, width, false});
}

void Placer::AddLeader(QLine leader)
{
    // wide pens judge a leader as a line but for the one a label measures: kept with the lines,
    // each box or leader tried looks up one set of cells
    if (m_options.pens == Pens::Wide) {
        m_lineCells.AddSegment(static_cast<int>(m_lines.size()), QLineF(leader), LineMargin);
        m_lines.push_back({leader, 1, true});
        return;
    }
    m_leaderCells.AddSegment(static_cast<int>(m_leaders.size()), QLineF(leader), LineMargin);
    m_leaders.push_back({leader, 1, true});
}

void Placer::AddMark(QPoint centre, int radius, const QRect &box)
{
    m_markCells.Add(static_cast<int>(m_marks.size()), box);
    if (m_options.markPixels)
        m_markCover.Add(box);
    m_marks.push_back({centre, radius, box});
}

void Placer::AddRing(QPoint centre, int radius, int width)
{
    // a box meets the ring only within its outer edge, a pixel more for the box's own edge
    const int reach = std::abs(radius) + std::abs(width) + 1;
    m_ringCells.Add(static_cast<int>(m_rings.size()),
                    QRect(centre - QPoint(reach, reach), QSize(2 * reach + 1, 2 * reach + 1)));
    m_rings.push_back({centre, radius, width});
}

bool Placer::Free(const BoxQuery &query) const
{
    const QRect &box = query.box;
    // a box of no width is judged by QRect's own rule; the others by their edges, inline, as
    // every place tried is
    if (m_bounds.isValid() &&
        (box.isEmpty() ? !m_bounds.contains(box)
                       : box.left() < m_bounds.left() || box.top() < m_bounds.top() ||
                             box.right() > m_bounds.right() || box.bottom() > m_bounds.bottom()))
        return false;
    // the labels' pixels first: the cheapest look, and the one that most often finds a place taken
    return !OnLabel(query) && !OnMark(query) && !OnRing(query.body) && !OnLine(query);
}

bool Placer::Clear(const QRect &box, const std::vector<QRect> *also) const
{
    const auto meets = [&](const QRect &taken) { return taken.intersects(box); };
    if (m_boxes.Meets(box) || (also && std::any_of(also->begin(), also->end(), meets)) ||
        m_markCells.Any(box, [&](int id) {
            return m_marks[static_cast<std::size_t>(id)].box.intersects(box);
        }))
        return false;
    // a mark drawn where a leader passes turned that leader into one across a mark
    const auto through = [&](const std::vector<Stroke> &strokes, int id) {
        const Stroke &stroke = strokes[static_cast<std::size_t>(id)];
        return stroke.leader && SegmentMeetsBox(QLineF(stroke.line), Edges(box));
    };
    if (m_options.pens == Pens::Wide)
        return !m_lineCells.Any(box, [&](int id) { return through(m_lines, id); });
    return !m_leaderCells.Any(box, [&](int id) { return through(m_leaders, id); });
}

bool Placer::OnMark(const BoxQuery &query) const
{
    const QRect &body = query.body;
    if (m_options.ownMarkCovers)
        return m_markCells.Any(body, [&](int id) {
            const Mark &mark = m_marks[static_cast<std::size_t>(id)];
            return !mark.box.contains(query.anchor) && mark.box.intersects(body);
        });
    if (!query.own)
        return m_markCover.Meets(body);
    return m_markCells.Any(body, [&](int id) {
        const Mark &mark = m_marks[static_cast<std::size_t>(id)];
        return !query.own->contains(mark.centre) && mark.box.intersects(body);
    });
}

bool Placer::OnRing(const QRect &body) const
{
    return !m_rings.empty() && m_ringCells.Any(body, [&](int id) {
        const Ring &ring = m_rings[static_cast<std::size_t>(id)];
        return MeetsCircle(body, ring.centre, ring.radius, ring.width);
    });
}

// A label's white box may cover no other label's glyphs, nor its glyphs another's white box.
bool Placer::OnLabel(const BoxQuery &query) const
{
    if (query.also &&
        std::any_of(query.also->begin(), query.also->end(),
                    [&](const QRect &taken) { return taken.intersects(query.spacedBox); }))
        return true;
    if (query.except >= 0)
        return m_labelCells.Any(query.spacedBox, [&](int id) {
            const Taken &taken = m_labels[static_cast<std::size_t>(id)];
            return id != query.except && (taken.body.intersects(query.spacedBox) ||
                                          taken.box.intersects(query.spacedBody));
        });
    if (!m_options.glyphs)
        return m_boxes.Meets(query.spacedBox);
    // a label's box holds its body, and the spaced body lies in the spaced box
    return m_bodies.Meets(query.spacedBox) || m_boxes.Meets(query.spacedBody);
}

// Lines keep off the whole box, which would hide a piece of them.
bool Placer::OnLine(const BoxQuery &query) const
{
    const QRect &box = query.box;
    if (m_options.pens == Pens::Hair) {
        const QRect reach = box.adjusted(0, 0, 1, 0);
        const auto crosses = [&](const std::vector<Stroke> &lines) {
            return [&](int id) { return Crosses(lines[static_cast<std::size_t>(id)].line, box); };
        };
        return m_lineCells.Any(reach, crosses(m_lines)) ||
               m_leaderCells.Any(reach, crosses(m_leaders));
    }
    const auto crosses = [&](const Stroke &line) {
        const int reach = line.width / 2;
        if (std::max(line.line.x1(), line.line.x2()) + reach < box.left() ||
            std::min(line.line.x1(), line.line.x2()) - reach > box.right() ||
            std::max(line.line.y1(), line.line.y2()) + reach < box.top() ||
            std::min(line.line.y1(), line.line.y2()) - reach > box.bottom())
            return false;
        if (!line.leader && AlongOwn(line.line, query.skip))
            return false;
        const std::optional<QLineF> segment =
            OffAnchor(line.line, query.anchor, m_options.trimAtAnchor);
        if (!segment)
            return false;
        const double pad = line.width / 2;
        return SegmentMeetsBox(*segment, QRectF(QPointF(box.left() - pad, box.top() - pad),
                                                QPointF(box.right() + pad, box.bottom() + pad)));
    };
    const QRect around = box.adjusted(-2, -2, 2, 2);
    return m_lineCells.Any(
        around, [&](int id) { return crosses(m_lines[static_cast<std::size_t>(id)]); });
}

bool Placer::LeaderClear(const LeaderQuery &query) const
{
    if (m_options.pens == Pens::Wide)
        return WideLeaderClear(query);
    if (query.reach > 0 && QLineF(query.leader).length() > query.reach)
        return false;
    const QLineF segment(query.leader);
    // the marks and lines about the anchor stop most leaders of a crowded drawing: first
    return !CrossesMark(segment, query.anchor) &&
           !Along(m_lineCells, m_lines, segment, query.near, !query.acrossLines, true) &&
           !Along(m_leaderCells, m_leaders, segment, query.near, true, false) &&
           !CrossesGlyphsOrRing(segment, query.anchor);
}

bool Placer::WideLeaderClear(const LeaderQuery &query) const
{
    const QLine &leader = query.leader;
    const QLineF full(leader);
    const double length = full.length();
    if (query.reach > 0 && length > query.reach)
        return false;
    const double trim = m_options.trimAtAnchor;
    if (length <= trim)
        return true;
    const QLineF out(full.pointAt(trim / length), full.p2());
    const QRect around = QRect(leader.p1(), leader.p2()).normalized().adjusted(-3, -3, 3, 3);
    const bool near = m_lineCells.AnyAlong(out, 3, [&](int id) {
        const Stroke &line = m_lines[static_cast<std::size_t>(id)];
        const double reach = line.width / 2.0 + m_options.beside;
        const QLineF other(line.line);
        if (!BoxesMeet(out, other, reach) || (!line.leader && AlongOwn(line.line, query.skip)))
            return false;
        return Nearer(out, other, reach);
    });
    if (near)
        return false;
    const bool marked = m_markCells.Any(around, [&](int id) {
        const QRect &mark = m_marks[static_cast<std::size_t>(id)].box;
        return !mark.contains(query.anchor) && SegmentMeetsBox(out, Edges(mark));
    });
    if (marked)
        return false;
    if (CrossesRing(out, query.anchor))
        return false;
    // the pixels of the leader short of its end, which touches its own box
    const int steps = static_cast<int>(std::ceil(out.length()));
    for (int k = 0; k < steps; ++k) {
        const QPointF p = out.pointAt(static_cast<double>(k) / steps);
        const QPoint pixel(static_cast<int>(std::lround(p.x())),
                           static_cast<int>(std::lround(p.y())));
        if (m_boxes.Covered(pixel))
            return false;
    }
    const auto crosses = [&](const QRect &box) { return SegmentMeetsBox(out, Edges(box)); };
    return std::none_of(m_boxes.Apart().begin(), m_boxes.Apart().end(), crosses) &&
           (!query.also || std::none_of(query.also->begin(), query.also->end(), crosses));
}

bool Placer::Along(const CellIndex &cells, const std::vector<Stroke> &lines,
                   const QLineF &segment, int near, bool crossing, bool isLine) const
{
    // a line is touched at the leader's ends, another leader only where both end there
    return cells.AnyAlong(segment, near, [&](int id) {
        const QLineF other(lines[static_cast<std::size_t>(id)].line);
        return (crossing && (CrossesAwayFromEnds(segment, other) ||
                             (!isLine && CrossesAwayFromEnds(other, segment)))) ||
               Beside(segment, other, near, !isLine);
    });
}

bool Placer::CrossesGlyphsOrRing(const QLineF &segment, QPoint anchor) const
{
    if (m_labelCells.AnyAlong(segment, LineMargin, [&](int id) {
            return Crosses(segment.toLine(), m_labels[static_cast<std::size_t>(id)].body);
        }))
        return true;
    return CrossesRing(segment, anchor);
}

bool Placer::CrossesRing(const QLineF &segment, QPoint anchor) const
{
    // a ring about the anchor is the element's own, which the leader leaves from
    return !m_rings.empty() && m_ringCells.AnyAlong(segment, LineMargin, [&](int id) {
        const Ring &ring = m_rings[static_cast<std::size_t>(id)];
        if (OnePlace(ring.centre, anchor, 1))
            return false;
        const double far = std::max(QLineF(segment.p1(), ring.centre).length(),
                                    QLineF(segment.p2(), ring.centre).length());
        return Near(segment, ring.centre, ring.radius + ring.width + 1) &&
               far > ring.radius - ring.width - 1;
    });
}

// A mark's reserve keeps labels a pen's width off it; a leader may pass that close.
bool Placer::CrossesMark(const QLineF &segment, QPoint anchor) const
{
    return m_markCells.AnyAlong(segment, LineMargin, [&](int id) {
        const Mark &mark = m_marks[static_cast<std::size_t>(id)];
        return !OnePlace(mark.centre, anchor, 1) &&
               Near(segment, mark.centre, mark.radius * 3 / 4 + 1);
    });
}

bool Placer::LeaderMisleading(const QLine &leader, QPoint anchor, int near) const
{
    const QLineF segment(leader);
    return CrossesMark(segment, anchor) ||
           Along(m_lineCells, m_lines, segment, near, false, true) ||
           Along(m_leaderCells, m_leaders, segment, near, false, false);
}

Placer::LeaderFit Placer::FitOf(const QLine &leader, QPoint anchor, int near) const
{
    const QLineF segment(leader);
    if (LeaderMisleading(leader, anchor, near))
        return LeaderFit::Misleading;
    if (Along(m_leaderCells, m_leaders, segment, near, true, false) ||
        CrossesGlyphsOrRing(segment, anchor))
        return LeaderFit::Anyhow;
    return Along(m_lineCells, m_lines, segment, near, true, true) ? LeaderFit::AcrossLines
                                                                  : LeaderFit::Clear;
}

bool Placer::Unmistakable(const QRect &box, QPoint point, const QRect &own) const
{
    const double ownDistance = DistanceTo(box, point);
    const int d = static_cast<int>(std::ceil(ownDistance));
    return !m_markCells.Any(box.adjusted(-d, -d, d, d), [&](int id) {
        const Mark &mark = m_marks[static_cast<std::size_t>(id)];
        return !own.contains(mark.centre) && DistanceTo(box, mark.centre) < ownDistance;
    });
}

std::optional<QLine> Placer::LeaderToBox(QPoint anchor, int clearance, const QRect &box)
{
    const QPointF end(std::clamp(anchor.x(), box.left(), box.right() + 1),
                      std::clamp(anchor.y(), box.top(), box.bottom() + 1));
    const QLineF towards(anchor, end);
    if (towards.length() <= clearance)
        return std::nullopt;
    return QLineF(towards.pointAt(clearance / towards.length()), end).toLine();
}

const std::vector<Placer::SpokePlace> &Placer::SpokesOf(QSize size) const
{
    const auto known = m_spokes.find({size.width(), size.height()});
    if (known != m_spokes.end())
        return known->second;
    const int ways = std::clamp(m_options.ways, 1, MostWays);
    const int w = size.width(), h = size.height();
    std::vector<SpokePlace> places;
    for (const int reach : m_options.spokes)
        for (int d = 0; d < ways; ++d) {
            // from straight up round to the right
            const double angle = 2 * std::numbers::pi * d / ways;
            const double cx = std::sin(angle), cy = -std::cos(angle);
            const QPoint end(static_cast<int>(std::lround(reach * cx)),
                             static_cast<int>(std::lround(reach * cy)));
            places.push_back(
                {QPoint(BoxFrom(cx, end.x(), w, 1), BoxFrom(cy, end.y(), h, 1)), end, d});
        }
    return m_spokes.emplace(std::pair(w, h), std::move(places)).first->second;
}

const std::vector<std::pair<double, double>> &Placer::Turns(int count)
{
    // made once: they cost most
    static const auto turns = [] {
        std::vector<std::vector<std::pair<double, double>>> byCount(MostPlaces + 1);
        for (int n = FewestPlaces; n <= MostPlaces; ++n)
            for (int i = 0; i < n; ++i) {
                const double angle = std::numbers::pi / 4 + 2 * std::numbers::pi * i / n;
                byCount[static_cast<std::size_t>(n)].emplace_back(std::cos(angle),
                                                                  std::sin(angle));
            }
        return byCount;
    }();
    return turns[static_cast<std::size_t>(std::clamp(count, FewestPlaces, MostPlaces))];
}

} // namespace labels
