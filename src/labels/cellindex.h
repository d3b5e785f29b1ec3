#pragma once

#include <QHash>
#include <QLineF>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace labels {

// What is drawn on a picture (labels, reserved text, lines, rings), kept by the
// square cells of the picture it reaches: a free place for a label is looked
// for among what lies near it, not against everything drawn, so thousands of
// names are placed in milliseconds. It keeps the callers' ids only; the callers
// judge every id it hands them by the exact rule.
class CellIndex {
public:
    explicit CellIndex(int cell) : m_cell(std::max(cell, 1)) {}

    // The id in every cell the box reaches. An empty box reaches the cells of its corners: QRect
    // lets one of no width meet the boxes either side of its edge.
    void Add(int id, const QRect &box);
    // The id in every cell within `margin` pixels of the segment.
    void AddSegment(int id, const QLineF &segment, int margin);

    // Calls `visit` with the ids kept in the cells the box reaches, each at least
    // once, until it returns true; whether one did.
    template <class Visit>
    bool Any(const QRect &box, Visit &&visit) const
    {
        const Span span = SpanOf(box);
        if (Wide(span))
            return AnyKept(visit);
        if (AnyOf(m_everywhere, visit))
            return true;
        for (int cy = span.top; cy <= span.bottom; ++cy)
            for (int cx = span.left; cx <= span.right; ++cx)
                if (VisitCell(cx, cy, visit))
                    return true;
        return false;
    }

    // As Any, for the cells within `margin` pixels of the segment.
    template <class Visit>
    bool AnyAlong(const QLineF &segment, int margin, Visit &&visit) const
    {
        if (Wide(SpanOf(segment, margin)))
            return AnyKept(visit);
        if (AnyOf(m_everywhere, visit))
            return true;
        bool found = false;
        SegmentCells(segment, margin, [&](int cx, int cy) {
            found = VisitCell(cx, cy, visit);
            return found;
        });
        return found;
    }

    // As AnyAlong, to the end, passing over each cell that lies wholly farther than `within()`
    // from the segment's first end: a look for what lies nearest along it looks no farther than
    // what it found.
    template <class Within, class Visit>
    void AlongWithin(const QLineF &segment, int margin, Within &&within, Visit &&visit) const
    {
        if (Wide(SpanOf(segment, margin))) {
            AnyKept(visit);
            return;
        }
        if (AnyOf(m_everywhere, visit))
            return;
        const QPointF a = segment.p1();
        const double cell = m_cell;
        SegmentCells(segment, margin, [&](int cx, int cy) {
            const double gapX = std::max({0.0, cx * cell - a.x(), a.x() - (cx + 1) * cell});
            const double gapY = std::max({0.0, cy * cell - a.y(), a.y() - (cy + 1) * cell});
            if (std::max(gapX, gapY) > within())
                return false;
            return VisitCell(cx, cy, visit);
        });
    }

    // The ids kept in the cells the box reaches, ascending, each once.
    std::vector<int> Near(const QRect &box) const;

private:
    struct Span { // cells, inclusive
        int left = 0;
        int top = 0;
        int right = -1;
        int bottom = -1;
    };
    // a box or segment over more cells than this is kept outside the cells,
    // looked at always
    static constexpr double MostCells = 1 << 16;

    static quint64 Key(int cx, int cy);
    // rounded down: -1 lies in the cell left of 0; here, as every look-up walks cells by it
    int CellOf(double pixel) const
    {
        // beyond an int's cells every far pixel shares the last: still found, only
        // not apart
        constexpr double Far = std::numeric_limits<int>::max() / 2;
        if (std::isnan(pixel))
            return 0;
        return static_cast<int>(std::floor(std::clamp(pixel / m_cell, -Far, Far)));
    }
    Span SpanOf(double left, double top, double right, double bottom, int margin) const;
    Span SpanOf(const QLineF &segment, int margin) const;
    Span SpanOf(const QRect &box) const; // from corner to corner, whichever way round
    // more cells than are kept: looking at every id kept costs less
    bool Wide(const Span &span) const;
    static double Count(const Span &span);

    template <class Visit>
    static bool AnyOf(const std::vector<int> &ids, Visit &visit)
    {
        for (const int id : ids)
            if (visit(id))
                return true;
        return false;
    }

    template <class Visit>
    bool AnyKept(Visit &visit) const
    {
        if (AnyOf(m_everywhere, visit))
            return true;
        for (auto cell = m_cells.constBegin(); cell != m_cells.constEnd(); ++cell)
            if (AnyOf(*cell, visit))
                return true;
        return false;
    }

    template <class Visit>
    bool VisitCell(int cx, int cy, Visit &visit) const
    {
        const auto cell = m_cells.constFind(Key(cx, cy));
        return cell != m_cells.constEnd() && AnyOf(*cell, visit);
    }

    // Calls `at` with the cells within `margin` of the segment, row by row from its first
    // end's, until it returns true: a leader is mostly stopped by what lies about its anchor.
    template <class At>
    void SegmentCells(const QLineF &segment, int margin, At &&at) const
    {
        const QPointF a = segment.p1(), b = segment.p2();
        const double dy = b.y() - a.y();
        const int top = CellOf(std::min(a.y(), b.y()) - margin);
        const int bottom = CellOf(std::max(a.y(), b.y()) + margin);
        const bool upward = dy < 0;
        const bool leftward = b.x() < a.x();
        for (int row = 0; row <= bottom - top; ++row) {
            const int cy = upward ? bottom - row : top + row;
            // the part of the segment in this row of cells and the margin about it
            double left = std::min(a.x(), b.x());
            double right = std::max(a.x(), b.x());
            if (dy != 0) {
                const double rowTop = static_cast<double>(cy) * m_cell - margin;
                const double rowBottom = static_cast<double>(cy + 1) * m_cell + margin;
                const double t0 = std::clamp((rowTop - a.y()) / dy, 0.0, 1.0);
                const double t1 = std::clamp((rowBottom - a.y()) / dy, 0.0, 1.0);
                const double xa = a.x() + t0 * (b.x() - a.x());
                const double xb = a.x() + t1 * (b.x() - a.x());
                left = std::min(xa, xb);
                right = std::max(xa, xb);
            }
            const int first = CellOf(left - margin), last = CellOf(right + margin);
            for (int column = 0; column <= last - first; ++column)
                if (at(leftward ? last - column : first + column, cy))
                    return;
        }
    }

    int m_cell;
    QHash<quint64, std::vector<int>> m_cells;
    std::vector<int> m_everywhere; // ids too wide for the cells
};

} // namespace labels
