/*
 * Keeps a bitmap of covered pixels in tiles made on demand and tests boxes against it. Cover
 * splits a box among tiles, gets each one's index from Made, sets the bits and widens the tile's
 * summary in m_marked. Meets narrows a box to the span of tiles made, then MeetsInTile looks at
 * the summary before the rows. m_store, m_marked and m_keys share one index, so a tile must be
 * added to all three together.
 */
#include "labels/covermask.h"

#include <algorithm>

namespace labels {

bool CoverMask::Cover(const QRect &box)
{
    if (box.isEmpty())
        return false;
    // In 64 bits, as the area of a large box overflows an int: 65536 x 65536 is 2^32.
    const qint64 left = box.left(), right = box.right(), top = box.top(), bottom = box.bottom();
    if ((right - left + 1) * (bottom - top + 1) > MostPixels)
        return false;
    for (qint64 ty = TileOf(top); ty <= TileOf(bottom); ++ty)
        for (qint64 tx = TileOf(left); tx <= TileOf(right); ++tx) {
            const std::size_t index = Made(tx, ty);
            // Taken only after Made, whose push_back can move the tiles and leave an earlier
            // reference dangling.
            Tile &tile = m_store[index];
            // The box's columns cut to this tile and counted from its left: a box from x 60 to 130
            // gives 60..63 in tile 0, 0..63 in tile 1 and 0..2 in tile 2.
            const quint64 columns = Columns(static_cast<int>(std::max(left, tx * Side) - tx * Side),
                                            static_cast<int>(std::min(right, tx * Side + Side - 1) -
                                                             tx * Side));
            const qint64 from = std::max(top, ty * Side) - ty * Side;
            const qint64 to = std::min(bottom, ty * Side + Side - 1) - ty * Side;
            for (qint64 row = from; row <= to; ++row)
                tile[static_cast<std::size_t>(row)] |= columns;
            m_marked[index].rows |= Columns(static_cast<int>(from), static_cast<int>(to));
            m_marked[index].columns |= columns;
        }
    return true;
}

bool CoverMask::Meets(const QRect &box) const
{
    // only the tiles the box shares with the marked ones: a label tried far from the others
    // looked at every tile it spans, ten million times for a sheet of 500 round cut-outs
    const qint64 fromX = std::max<qint64>(TileOf(box.left()), m_least.x());
    const qint64 toX = std::min<qint64>(TileOf(box.right()), m_most.x());
    const qint64 fromY = std::max<qint64>(TileOf(box.top()), m_least.y());
    const qint64 toY = std::min<qint64>(TileOf(box.bottom()), m_most.y());
    // While nothing is marked, m_least is (1, 1) and m_most (0, 0), so the range is empty here for
    // whatever box is asked about.
    if (fromX > toX || fromY > toY)
        return false;
    const qint64 tiles = (toX - fromX + 1) * (toY - fromY + 1);
    // The halves of a key go back through qint32 to regain their sign, or a tile left of or above
    // 0 would turn into a far positive one.
    if (tiles > static_cast<qint64>(m_store.size())) {
        // a box over more tiles than are marked: look at those, not at every place of a tile
        for (const quint64 key : m_keys)
            if (MeetsInTile(box, static_cast<qint32>(key >> 32),
                            static_cast<qint32>(key & 0xffffffffU)))
                return true;
        return false;
    }
    for (qint64 ty = fromY; ty <= toY; ++ty)
        for (qint64 tx = fromX; tx <= toX; ++tx)
            if (IndexOf(tx, ty) >= 0 && MeetsInTile(box, tx, ty))
                return true;
    return false;
}

bool CoverMask::MeetsInTile(const QRect &box, qint64 tx, qint64 ty) const
{
    const qint64 x0 = tx * Side, y0 = ty * Side;
    const qint64 from = std::max<qint64>(box.top(), y0) - y0;
    const qint64 to = std::min<qint64>(box.bottom(), y0 + Side - 1) - y0;
    const qint64 first = std::max<qint64>(box.left(), x0) - x0;
    const qint64 last = std::min<qint64>(box.right(), x0 + Side - 1) - x0;
    // The walk over m_keys also brings tiles the box does not reach. Their range comes out
    // reversed, as 130..63 for a box starting at x 130 against tile 0, and must not get to
    // Columns, whose shifts need 0..63.
    if (from > to || first > last)
        return false;
    const int index = IndexOf(tx, ty);
    if (index < 0)
        return false;
    const quint64 columns = Columns(static_cast<int>(first), static_cast<int>(last));
    const Marked &marked = m_marked[static_cast<std::size_t>(index)];
    // The summary can only rule a tile out: marks at (0, 0) and (9, 9) set row 0 and column 9,
    // though pixel (9, 0) is free. The rows decide the rest.
    if (!(marked.columns & columns) ||
        !(marked.rows & Columns(static_cast<int>(from), static_cast<int>(to))))
        return false;
    const Tile &tile = m_store[static_cast<std::size_t>(index)];
    for (qint64 row = from; row <= to; ++row)
        if (tile[static_cast<std::size_t>(row)] & columns)
            return true;
    return false;
}

quint64 CoverMask::Key(qint64 tx, qint64 ty)
{
    return (static_cast<quint64>(static_cast<quint32>(tx)) << 32) | static_cast<quint32>(ty);
}

int CoverMask::FarIndex(qint64 tx, qint64 ty) const
{
    const auto far = m_far.constFind(Key(tx, ty));
    return far == m_far.constEnd() ? -1 : *far;
}

std::size_t CoverMask::Made(qint64 tx, qint64 ty)
{
    // Points at the tile's entry in m_near or m_far, where -1 means not made yet, so the code
    // below fills either in the same way. Nothing may be inserted into those two while it is held.
    int *index = nullptr;
    if (const std::optional<std::size_t> slot = NearSlot(tx, ty)) {
        if (m_near.empty())
            m_near.assign(static_cast<std::size_t>(Near) * Near, -1);
        index = &m_near[*slot];
    } else {
        const quint64 key = Key(tx, ty);
        auto far = m_far.find(key);
        if (far == m_far.end()) {
            far = m_far.insert(key, -1);
        }
        index = &far.value();
    }
    if (*index < 0) {
        *index = static_cast<int>(m_store.size());
        m_store.push_back({});
        m_marked.push_back({});
        m_keys.push_back(Key(tx, ty));
        // The starting corners stand for an empty span, not for a tile, so the first tile replaces
        // them; merging with them would stretch the span towards the corner.
        if (m_keys.size() == 1) {
            m_least = m_most = QPoint(static_cast<int>(tx), static_cast<int>(ty));
        } else {
            m_least = QPoint(std::min<int>(m_least.x(), static_cast<int>(tx)),
                             std::min<int>(m_least.y(), static_cast<int>(ty)));
            m_most = QPoint(std::max<int>(m_most.x(), static_cast<int>(tx)),
                            std::max<int>(m_most.y(), static_cast<int>(ty)));
        }
    }
    return static_cast<std::size_t>(*index);
}

quint64 CoverMask::Columns(int from, int to)
{
    // Needs 0 <= from <= to <= 63. For 2..4 the first part keeps bits 0..4, the second clears 0
    // and 1, leaving 11100 in binary. Built this way, to = 63 shifts by 0 and never by the
    // undefined 64.
    return (~quint64(0) >> (Side - 1 - to)) & (~quint64(0) << from);
}

} // namespace labels
