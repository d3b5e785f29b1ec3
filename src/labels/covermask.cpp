#include "labels/covermask.h"

namespace labels {

bool CoverMask::Cover(const QRect &box)
{
    if (box.isEmpty())
        return false;
    const qint64 left = box.left(), right = box.right(), top = box.top(), bottom = box.bottom();
    if ((right - left + 1) * (bottom - top + 1) > MostPixels)
        return false;
    for (qint64 ty = TileOf(top); ty <= TileOf(bottom); ++ty)
        for (qint64 tx = TileOf(left); tx <= TileOf(right); ++tx) {
            Tile &tile = Made(tx, ty);
            const quint64 columns = Columns(static_cast<int>(std::max(left, tx * Side) - tx * Side),
                                            static_cast<int>(std::min(right, tx * Side + Side - 1) -
                                                             tx * Side));
            const qint64 from = std::max(top, ty * Side) - ty * Side;
            const qint64 to = std::min(bottom, ty * Side + Side - 1) - ty * Side;
            for (qint64 row = from; row <= to; ++row)
                tile[static_cast<std::size_t>(row)] |= columns;
        }
    return true;
}

bool CoverMask::Meets(const QRect &box) const
{
    const qint64 left = box.left(), right = box.right(), top = box.top(), bottom = box.bottom();
    const qint64 tiles = (TileOf(right) - TileOf(left) + 1) * (TileOf(bottom) - TileOf(top) + 1);
    if (tiles > static_cast<qint64>(m_store.size())) {
        // a box over more tiles than are marked: look at those, not at every place of a tile
        for (const quint64 key : m_keys)
            if (MeetsInTile(box, static_cast<qint32>(key >> 32),
                            static_cast<qint32>(key & 0xffffffffU)))
                return true;
        return false;
    }
    for (qint64 ty = TileOf(top); ty <= TileOf(bottom); ++ty)
        for (qint64 tx = TileOf(left); tx <= TileOf(right); ++tx)
            if (MeetsInTile(box, tx, ty))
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
    if (from > to || first > last)
        return false;
    const Tile *tile = Find(tx, ty);
    if (!tile)
        return false;
    const quint64 columns = Columns(static_cast<int>(first), static_cast<int>(last));
    for (qint64 row = from; row <= to; ++row)
        if ((*tile)[static_cast<std::size_t>(row)] & columns)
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

CoverMask::Tile &CoverMask::Made(qint64 tx, qint64 ty)
{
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
        m_keys.push_back(Key(tx, ty));
    }
    return m_store[static_cast<std::size_t>(*index)];
}

quint64 CoverMask::Columns(int from, int to)
{
    return (~quint64(0) >> (Side - 1 - to)) & (~quint64(0) << from);
}

} // namespace labels
