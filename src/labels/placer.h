#pragma once

#include "labels/cellindex.h"
#include "labels/labelgeometry.h"

#include <QLine>
#include <QLineF>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

namespace labels {

// A label placed or other text that labels keep clear of.
struct Taken {
    QRect box;    // what it covers
    QRect body;   // what must stay clear: a label's glyphs, all of a reserved box
    QPoint point; // a name's point
    bool name = false;
};

// A point's mark: `box` what labels keep off.
struct Mark {
    QPoint centre;
    int radius = 0;
    QRect box;
};

// A circle drawn (a lamp's ring): labels stand wholly inside or outside it, `width` off its line.
struct Ring {
    QPoint centre;
    int radius = 0;
    int width = 0;
};

// The hard rules of a placement, and what it keeps to judge them: labels and other text, lines,
// leaders, marks and rings, each looked up by the cells it reaches, so a place is judged against
// what lies near it only. The window and the paper draw differently, and their rules differ by
// the options below; the search for a place a leader away is here too, for both.
class Placer {
public:
    // How lines and leaders are judged.
    enum class Pens {
        // The window's pixels: a line keeps off a box widened by half its pen, save its part about
        // the anchor (the mark's) and the line a label measures; a leader keeps half a pen and
        // `beside` off every line and leader, leaves the anchor's mark and crosses no pixel of a
        // label or a mark's box.
        Wide,
        // The paper: a line crosses a box through its inside, and along its top or bottom it does
        // not (a length stands on its line); a leader crosses a line only at its ends, runs beside
        // none at a slant of less than about 15 degrees, crosses no glyphs, no ring but the
        // anchor's and no mark but the anchor's.
        Hair,
    };
    static constexpr int MostWays = 64; // spokes about an anchor
    struct Options {
        int cell = 32; // pixels a side
        Pens pens = Pens::Wide;
        // A label's box keeps off others' glyphs and its glyphs off their boxes: a white box may
        // hide a blank, never a glyph. Else boxes keep apart whole.
        bool glyphs = false;
        // Labels kept by cells too, for the caller to find one by its place (names of one place
        // share a row) and to judge a label against all but one.
        bool labelCells = false;
        // The marks kept in pixels too, for labels of no point, which every mark keeps off.
        bool markPixels = false;
        // A mark is a label's own, and may touch it, where it covers the anchor; else where its
        // centre lies among the label's points.
        bool ownMarkCovers = false;
        // Wide pens: of a line or leader that ends at the anchor, this much is the mark's.
        double trimAtAnchor = 0;
        // Wide pens: a leader nearer a line than this reads as part of it.
        double beside = 0;
        // The places a leader away (Search): where given, on `ways` spokes from straight up round
        // to the right at each of these distances, the leader to the spoke's end and the box a
        // pixel past it (the window); else on rings about the anchor (the paper).
        std::vector<int> spokes;
        int ways = 16; // at most MostWays
    };

    explicit Placer(const Options &options, QRect bounds = {});

    // What labels keep off. Returns its id.
    int AddLabel(const Taken &taken);
    void AddLine(QLine line, int width = 1);
    void AddLeader(QLine leader);
    void AddMark(QPoint centre, int radius, const QRect &box);
    void AddRing(QPoint centre, int radius, int width);
    // The label grown along its row to `box`; its old pixels stay its own.
    void GrowLabel(int id, const QRect &box, const QRect &body);

    const std::vector<Taken> &Labels() const { return m_labels; }
    // The labels whose cells the box reaches, ascending: with labelCells only.
    std::vector<int> LabelsNear(const QRect &box) const { return m_labelCells.Near(box); }

    // A box a label would take.
    struct BoxQuery {
        QRect box;        // what it covers: lines keep off it
        QRect body;       // its glyphs: marks and rings keep off them
        QRect spacedBox;  // the box and the body with the room between two labels
        QRect spacedBody;
        QPoint anchor;
        // the points whose marks are its own (without ownMarkCovers); none: every mark counts
        std::optional<QRect> own;
        std::optional<QLine> skip; // the line it measures, which it may lie on
        int except = -1;           // a label it is judged apart from (labelCells)
        const std::vector<QRect> *also = nullptr; // boxes taken besides those kept
    };
    // Whether the box keeps the rules: within the bounds, over no label, mark, ring or line.
    bool Free(const BoxQuery &query) const;
    // Whether the box meets no label's box, no mark and no leader: room for a mark drawn with a
    // label.
    bool Clear(const QRect &box, const std::vector<QRect> *also = nullptr) const;

    // A leader from `anchor`.
    struct LeaderQuery {
        QLine leader;
        QPoint anchor;
        int near = 0;              // hair pens: how near beside a line it reads as along it
        bool acrossLines = false;  // hair pens: it may cross lines (not leaders)
        std::optional<QLine> skip; // wide pens: the line its label measures
        const std::vector<QRect> *also = nullptr; // boxes taken besides those kept
        double reach = 0;          // the longest it may be; 0: any
    };
    // Whether the leader may be drawn.
    bool LeaderClear(const LeaderQuery &query) const;
    // Hair pens: whether it runs beside a line or another leader, where the two read as one, or
    // through another point's mark: worse than crossing.
    bool LeaderMisleading(const QLine &leader, QPoint anchor, int near) const;
    // What a leader is good for, worst first: each holds the ones before it (hair pens).
    enum class LeaderFit { Misleading, Anyhow, AcrossLines, Clear };
    LeaderFit FitOf(const QLine &leader, QPoint anchor, int near) const;

    // Whether no other point's mark lies nearer the box than its own point, which would read as
    // that point's name; the marks within `own` are its own.
    bool Unmistakable(const QRect &box, QPoint point, const QRect &own) const;

    // Calls `at` with each point where the segment crosses a line kept (hair pens: no leader).
    template <class At>
    void EachCrossing(const QLineF &segment, At &&at) const
    {
        m_lineCells.AnyAlong(segment, LineMargin, [&](int id) {
            QPointF point;
            if (segment.intersects(QLineF(m_lines[static_cast<std::size_t>(id)].line), &point) ==
                QLineF::BoundedIntersection)
                at(point);
            return false; // every line along it looked at
        });
    }

    // The point nearest the segment's first end, farther than `past` from it, of those
    // EachCrossing calls `at` with; of equally near ones the one EachCrossing calls first.
    std::optional<QPointF> NearestCrossing(const QLineF &segment, double past) const
    {
        std::optional<QPointF> nearest;
        double distance = std::numeric_limits<double>::infinity();
        // a crossing lies in a cell it reaches: a cell a pixel farther than the nearest found
        // holds none nearer
        m_lineCells.AlongWithin(
            segment, LineMargin, [&] { return distance + 1; },
            [&](int id) {
                QPointF point;
                if (segment.intersects(QLineF(m_lines[static_cast<std::size_t>(id)].line),
                                       &point) == QLineF::BoundedIntersection) {
                    const double length = QLineF(segment.p1(), point).length();
                    if (length > past && (!nearest || length < distance)) {
                        nearest = point;
                        distance = length;
                    }
                }
                return false;
            });
        return nearest;
    }

    // Where a label a leader away from its anchor is looked for.
    struct Reach {
        QPoint anchor;
        QSize size;
        // Rings, half a label's height apart from `clearance` out, as many as this; on each places
        // all round from below right on, the leader from `clearance` out to the box's nearest
        // point.
        int rings = 0;
        int clearance = 0;
        double reach = 0;   // the longest leader; 0: any
        long mostTries = 0; // places tried by this placer, past which it finds none; 0: no bound
    };
    // What the search does with a free place and its leader: takes it, looks on, or gives up the
    // spoke it lies on (every place farther out that way).
    enum class Verdict { Take, Next, Block };
    // Calls `look(box, leader, way)` with each place, nearest first, whose box `free` finds free
    // (`way` its spoke, -1 on rings), until it takes one; whether it did.
    template <class IsFree, class Look>
    bool Search(const Reach &reach, IsFree &&free, Look &&look) const;
    // A leader from `clearance` off the anchor to the box's nearest point; none where the box
    // lies within the clearance.
    static std::optional<QLine> LeaderToBox(QPoint anchor, int clearance, const QRect &box);
    // The places tried by Search and counted by the caller's own searches.
    long Tries() const { return m_tries; }
    void CountTry() const { ++m_tries; }

    // A leader meeting a line this near one of its ends only touches it (hair pens).
    static constexpr double TouchReach = 2;
    // Lines are kept a pixel wider than they are: a box's area for crossing reaches its edge.
    static constexpr int LineMargin = 1;

private:
    struct SpokePlace {
        QPoint topLeft; // of the box, from the anchor
        QPoint end;     // of the leader, from the anchor
        int way = 0;
    };
    const std::vector<SpokePlace> &SpokesOf(QSize size) const;
    // the cosine and sine of each place of a ring of `count`
    static const std::vector<std::pair<double, double>> &Turns(int count);
    static constexpr int FewestPlaces = 8, MostPlaces = 128;
    // past this the box stands to that side of its place
    static int BoxFrom(double along, int at, int extent, int past)
    {
        return along > 0.38 ? at + past : along < -0.38 ? at - extent : at - extent / 2;
    }
    // Whether the leader is longer than `reach` (none at 0): by squares, no root, for every place
    static bool Beyond(const QLine &leader, double reach)
    {
        const double dx = leader.dx(), dy = leader.dy();
        return reach > 0 && dx * dx + dy * dy > reach * reach;
    }
    template <class IsFree, class Look>
    bool SearchSpokes(const Reach &reach, IsFree &free, Look &look) const;
    template <class IsFree, class Look>
    bool SearchRings(const Reach &reach, IsFree &free, Look &look) const;

    struct Stroke {
        QLine line;
        int width = 1;
        bool leader = false;
    };
    bool OnMark(const BoxQuery &query) const;
    bool OnRing(const QRect &body) const;
    bool OnLabel(const BoxQuery &query) const;
    bool OnLine(const BoxQuery &query) const;
    // wide pens
    bool WideLeaderClear(const LeaderQuery &query) const;
    // hair pens
    bool Along(const CellIndex &cells, const std::vector<Stroke> &lines, const QLineF &segment,
               int near, bool crossing, bool isLine) const;
    bool CrossesGlyphsOrRing(const QLineF &segment, QPoint anchor) const;
    bool CrossesMark(const QLineF &segment, QPoint anchor) const;
    // both pens: across a ring's line, but the anchor's own
    bool CrossesRing(const QLineF &segment, QPoint anchor) const;

    Options m_options;
    QRect m_bounds; // invalid: no bounds
    std::vector<Taken> m_labels;
    std::vector<Stroke> m_lines;
    std::vector<Stroke> m_leaders;
    std::vector<Mark> m_marks;
    std::vector<Ring> m_rings;
    CellIndex m_labelCells;
    CellIndex m_lineCells;
    CellIndex m_leaderCells;
    CellIndex m_markCells;
    CellIndex m_ringCells;
    BoxCover m_boxes;
    BoxCover m_bodies; // with glyphs only
    BoxCover m_markCover;
    mutable long m_tries = 0;
    mutable std::map<std::pair<int, int>, std::vector<SpokePlace>> m_spokes; // by size
};

template <class IsFree, class Look>
bool Placer::Search(const Reach &reach, IsFree &&free, Look &&look) const
{
    if (!m_options.spokes.empty())
        return SearchSpokes(reach, free, look);
    return SearchRings(reach, free, look);
}

template <class IsFree, class Look>
bool Placer::SearchSpokes(const Reach &reach, IsFree &free, Look &look) const
{
    std::array<bool, MostWays> blocked{};
    for (const SpokePlace &place : SpokesOf(reach.size)) {
        bool &wayBlocked = blocked[static_cast<std::size_t>(place.way)];
        if (wayBlocked)
            continue;
        if (++m_tries > reach.mostTries && reach.mostTries > 0)
            return false;
        const QRect box(reach.anchor + place.topLeft, reach.size);
        if (!free(box))
            continue;
        const QLine leader(reach.anchor, reach.anchor + place.end);
        if (Beyond(leader, reach.reach))
            continue;
        const Verdict verdict = look(box, leader, place.way);
        if (verdict == Verdict::Take)
            return true;
        if (verdict == Verdict::Block)
            wayBlocked = true;
    }
    return false;
}

template <class IsFree, class Look>
bool Placer::SearchRings(const Reach &reach, IsFree &free, Look &look) const
{
    const QPoint anchor = reach.anchor;
    const QSize size = reach.size;
    const int clearance = reach.clearance;
    const int step = std::max(2, std::min(size.width(), size.height()) / 2);
    for (int ring = 1; ring <= reach.rings; ++ring) {
        const int r = clearance + ring * step;
        const int count = std::clamp(static_cast<int>(4 * std::numbers::pi * r / step),
                                     FewestPlaces, MostPlaces);
        for (const auto &[c, s] : Turns(count)) {
            // the box's side nearest the anchor lies r from it along the direction
            const int nearX = anchor.x() + static_cast<int>(std::lround(r * c));
            const int nearY = anchor.y() + static_cast<int>(std::lround(r * s));
            const QRect box(QPoint(BoxFrom(c, nearX, size.width(), 0),
                                   BoxFrom(s, nearY, size.height(), 0)),
                            size);
            if (++m_tries > reach.mostTries && reach.mostTries > 0)
                return false;
            if (!free(box))
                continue;
            const std::optional<QLine> leader = LeaderToBox(anchor, clearance, box);
            if (!leader || Beyond(*leader, reach.reach))
                continue;
            if (look(box, *leader, -1) == Verdict::Take)
                return true;
        }
    }
    return false;
}

} // namespace labels
