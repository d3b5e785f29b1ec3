#pragma once

#include "labels/covermask.h"

#include <QLineF>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>

#include <cstdlib>
#include <optional>
#include <vector>

// What the placements of labels on the window's pictures and on the sheets share: the boxes
// taken, the geometry of their hard rules and the places about an anchor. Pixels of the picture
// or device pixels of the paper, whichever the caller draws on.
namespace labels {

// The top-left corners of a label of `size` about a point, `gap` off it: right below, right
// above, left above, left below, then level with it right and left.
std::vector<QPoint> Around(QPoint point, QSize size, int gap);

// Whether two points lie within `gap` of each other along both axes: a seam through a corner, or
// corners too close to tell apart, name one place.
inline bool OnePlace(QPoint a, QPoint b, int gap)
{
    return std::abs(a.x() - b.x()) <= gap && std::abs(a.y() - b.y()) <= gap;
}

// The square of the distance from the point to the segment.
double SquaredToSegment(const QPointF &point, const QLineF &segment);
// Whether the segment comes nearer the point than `reach`.
bool Near(const QLineF &segment, QPointF point, double reach);
// The part of the segment within the box, edges included; none where it passes by.
std::optional<QLineF> Clipped(const QLineF &segment, const QRectF &box);
// Whether the segment meets the box, edges included.
bool SegmentMeetsBox(const QLineF &segment, const QRectF &box);
// Whether the boxes about two segments, the first's widened by `pad`, meet: most segments near a
// place pass by, and this costs no root.
bool BoxesMeet(const QLineF &a, const QLineF &b, double pad);

// Boxes taken on a picture (labels, other text): their pixels in a mask, those the mask does not
// take (of no width, or huge) kept apart and looked at one by one.
class BoxCover {
public:
    void Add(const QRect &box)
    {
        if (!m_cover.Cover(box))
            m_apart.push_back(box);
    }
    // Whether the box, not empty, meets one taken.
    bool Meets(const QRect &box) const;
    // Whether the pixel lies in a box the mask took.
    bool Covered(QPoint pixel) const { return m_cover.Covered(pixel); }
    const std::vector<QRect> &Apart() const { return m_apart; }

private:
    CoverMask m_cover;
    std::vector<QRect> m_apart;
};

} // namespace labels
