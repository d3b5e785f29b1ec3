/*
 * Files ids under the square cells that their boxes or segments reach, and gathers them back for a
 * box. Adding turns pixels into an inclusive span of cells, then appends the id to each cell's
 * vector, or to m_everywhere when the span is over MostCells. Look-ups pass over m_everywhere too,
 * so such an id is still found.
 */
#include "labels/cellindex.h"

#include <limits>

namespace labels {

void CellIndex::Add(int id, const QRect &box)
{
    const Span span = SpanOf(box);
    if (Count(span) > MostCells) {
        m_everywhere.push_back(id);
        return;
    }
    for (int cy = span.top; cy <= span.bottom; ++cy)
        for (int cx = span.left; cx <= span.right; ++cx)
            m_cells[Key(cx, cy)].push_back(id);
}

void CellIndex::AddSegment(int id, const QLineF &segment, int margin)
{
    if (Count(SpanOf(segment, margin)) > MostCells) {
        m_everywhere.push_back(id);
        return;
    }
    SegmentCells(segment, margin, [&](int cx, int cy) {
        std::vector<int> &cell = m_cells[Key(cx, cy)];
        // Looking at the last entry is enough: one call adds a single id, so if this cell already
        // got it, nothing has been pushed after it.
        if (cell.empty() || cell.back() != id) // the rows of a segment overlap by the margin
            cell.push_back(id);
        return false;
    });
}

std::vector<int> CellIndex::Near(const QRect &box) const
{
    std::vector<int> ids;
    Any(box, [&](int id) {
        ids.push_back(id);
        return false;
    });
    // An id kept in several cells is gathered several times, and unique drops only equal
    // neighbours.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

quint64 CellIndex::Key(int cx, int cy)
{
    // Without the quint32 step a negative cy would be sign-extended and fill the half that holds
    // cx with ones.
    return (static_cast<quint64>(static_cast<quint32>(cx)) << 32) | static_cast<quint32>(cy);
}

CellIndex::Span CellIndex::SpanOf(double left, double top, double right, double bottom,
                                  int margin) const
{
    return {CellOf(left - margin), CellOf(top - margin), CellOf(right + margin),
            CellOf(bottom + margin)};
}

CellIndex::Span CellIndex::SpanOf(const QRect &box) const
{
    return SpanOf(std::min(box.left(), box.right()), std::min(box.top(), box.bottom()),
                  std::max(box.left(), box.right()), std::max(box.top(), box.bottom()), 0);
}

CellIndex::Span CellIndex::SpanOf(const QLineF &segment, int margin) const
{
    return SpanOf(std::min(segment.x1(), segment.x2()), std::min(segment.y1(), segment.y2()),
                  std::max(segment.x1(), segment.x2()), std::max(segment.y1(), segment.y2()),
                  margin);
}

double CellIndex::Count(const Span &span)
{
    // In doubles, as far cells lie near 2^30 either way and their difference plus one can overflow
    // an int.
    return (static_cast<double>(span.right) - span.left + 1) *
           (static_cast<double>(span.bottom) - span.top + 1);
}

bool CellIndex::Wide(const Span &span) const
{
    return Count(span) > std::max<double>(MostCells, static_cast<double>(m_cells.size()));
}

} // namespace labels
