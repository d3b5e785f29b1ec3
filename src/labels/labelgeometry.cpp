/*
 * Works out where a label may stand about a point, how near a segment passes a point, and what
 * part of it lies in a box. Near and SegmentMeetsBox rest on SquaredToSegment and Clipped, and
 * only BoxCover::Meets reads stored state.
 */
#include "labels/labelgeometry.h"

#include <algorithm>

namespace labels {

std::vector<QPoint> Around(QPoint point, QSize size, int gap)
{
    const int w = size.width(), h = size.height();
    return {point + QPoint(gap, gap),          point + QPoint(gap, -gap - h),
            point + QPoint(-gap - w, -gap - h), point + QPoint(-gap - w, gap),
            point + QPoint(gap, -h / 2),        point + QPoint(-gap - w, -h / 2)};
}

double SquaredToSegment(const QPointF &point, const QLineF &segment)
{
    const QPointF d = segment.p2() - segment.p1();
    const double length2 = QPointF::dotProduct(d, d);
    // Clamped so that a point past an end is measured to that end: from (0, 0)-(10, 0), the point
    // (13, 4) gives t 1.3, cut to 1, and 9 + 16 = 25. A segment of no length counts as its first
    // point.
    const double t =
        length2 > 0
            ? std::clamp(QPointF::dotProduct(point - segment.p1(), d) / length2, 0.0, 1.0)
            : 0.0;
    const QPointF off = segment.p1() + t * d - point;
    return off.x() * off.x() + off.y() * off.y();
}

// A point exactly at `reach` is not near. A negative reach must be turned away before squaring,
// which would lose its sign.
bool Near(const QLineF &segment, QPointF point, double reach)
{
    // looked at for every mark and line along every leader tried: most lie off the segment's box,
    // and the rest are judged by squares, with no root
    if (reach <= 0 || point.x() + reach < std::min(segment.x1(), segment.x2()) ||
        point.x() - reach > std::max(segment.x1(), segment.x2()) ||
        point.y() + reach < std::min(segment.y1(), segment.y2()) ||
        point.y() - reach > std::max(segment.y1(), segment.y2()))
        return false;
    return SquaredToSegment(point, segment) < reach * reach;
}

std::optional<QLineF> Clipped(const QLineF &segment, const QRectF &box)
{
    double t0 = 0, t1 = 1;
    const double dx = segment.dx(), dy = segment.dy();
    // One entry for each side: left, right, top, bottom. A negative p means the segment enters
    // across that side and raises t0; a positive one means it leaves and lowers t1. For (0,
    // 5)-(10, 5) and a box over x 2..6, y 0..10, t runs from 0.2 to 0.6.
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {segment.x1() - box.left(), box.right() - segment.x1(),
                        segment.y1() - box.top(), box.bottom() - segment.y1()};
    for (int k = 0; k < 4; ++k) {
        // Parallel to this side, so there is no crossing to divide for: the segment is wholly
        // beyond it or not limited by it.
        if (p[k] == 0) {
            if (q[k] < 0)
                return std::nullopt;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    if (t0 > t1)
        return std::nullopt;
    return QLineF(segment.pointAt(t0), segment.pointAt(t1));
}

bool SegmentMeetsBox(const QLineF &segment, const QRectF &box)
{
    return Clipped(segment, box).has_value();
}

bool BoxesMeet(const QLineF &a, const QLineF &b, double pad)
{
    return std::min(a.x1(), a.x2()) - pad <= std::max(b.x1(), b.x2()) &&
           std::max(a.x1(), a.x2()) + pad >= std::min(b.x1(), b.x2()) &&
           std::min(a.y1(), a.y2()) - pad <= std::max(b.y1(), b.y2()) &&
           std::max(a.y1(), a.y2()) + pad >= std::min(b.y1(), b.y2());
}

bool BoxCover::Meets(const QRect &box) const
{
    // The mask's own Meets does not check for an empty box, so that comes first; boxes the mask
    // refused are found only in m_apart.
    return !box.isEmpty() &&
           (m_cover.Meets(box) || std::any_of(m_apart.begin(), m_apart.end(),
                                              [&](const QRect &r) { return r.intersects(box); }));
}

} // namespace labels
