#pragma once

#include <QHash>
#include <QPoint>
#include <QRect>

#include <array>
#include <optional>
#include <vector>

namespace labels {

// The pixels of a picture that labels cover, one bit each in tiles of 64 x 64 made as labels
// reach them: whether a box meets a label written before costs a few words a row, however many
// labels there are, and a pixel of a leader one bit.
class CoverMask {
public:
    // Marks the box's pixels; false, marking none, for an empty box (QRect lets one of no width
    // meet boxes beside it: the caller judges those itself) or one of more pixels than
    // `MostPixels`.
    bool Cover(const QRect &box);
    // Whether a pixel of the non-empty box is marked.
    bool Meets(const QRect &box) const;
    bool Covered(QPoint pixel) const
    {
        const qint64 tx = TileOf(pixel.x()), ty = TileOf(pixel.y());
        const Tile *tile = Find(tx, ty);
        return tile && ((*tile)[static_cast<std::size_t>(pixel.y() - ty * Side)] >>
                        (pixel.x() - tx * Side)) & 1U;
    }

    static constexpr qint64 MostPixels = qint64(1) << 22;

private:
    static constexpr int Side = 64;
    using Tile = std::array<quint64, Side>; // a row a word, bit k the pixel k from its left
    // tiles of a picture up to 14,800 pixels from its corner (an A4 page at a printer's 1200
    // dpi) are found by their place, others by a hash, which took a tenth of a crowded sheet
    static constexpr int Near = 240; // tiles across and down
    static constexpr int Before = 8; // of them left of and above the corner
    // rounded down: -1 lies in the tile left of 0
    static qint64 TileOf(qint64 pixel) { return pixel >> 6; }
    static_assert(Side == 64);
    static quint64 Key(qint64 tx, qint64 ty);
    static std::optional<std::size_t> NearSlot(qint64 tx, qint64 ty)
    {
        if (tx < -Before || tx >= Near - Before || ty < -Before || ty >= Near - Before)
            return std::nullopt;
        return static_cast<std::size_t>((ty + Before) * Near + tx + Before);
    }
    // looked at for every pixel of a leader and every tile of a box: inline
    int IndexOf(qint64 tx, qint64 ty) const
    {
        if (const std::optional<std::size_t> slot = NearSlot(tx, ty))
            return m_near.empty() ? -1 : m_near[*slot];
        return FarIndex(tx, ty);
    }
    const Tile *Find(qint64 tx, qint64 ty) const
    {
        const int index = IndexOf(tx, ty);
        return index < 0 ? nullptr : &m_store[static_cast<std::size_t>(index)];
    }
    int FarIndex(qint64 tx, qint64 ty) const;
    bool MeetsInTile(const QRect &box, qint64 tx, qint64 ty) const; // the box's part in it
    std::size_t Made(qint64 tx, qint64 ty); // its index in m_store
    // the columns from..to of a tile, 0..63
    static quint64 Columns(int from, int to);

    // the rows of a tile that hold a marked pixel, and the columns that do in any row: most
    // boxes tried beside labels meet a tile only where it has none
    struct Marked {
        quint64 rows = 0;
        quint64 columns = 0;
    };

    std::vector<Tile> m_store;
    std::vector<Marked> m_marked; // of each tile of m_store
    std::vector<int> m_near;       // the index in m_store of each near tile, or -1
    QHash<quint64, int> m_far;     // the index in m_store of a far tile
    std::vector<quint64> m_keys;   // the place of each tile of m_store, for wide boxes
    // the tiles the marked ones span; none while nothing is marked
    QPoint m_least{1, 1};
    QPoint m_most{0, 0};
};

} // namespace labels
