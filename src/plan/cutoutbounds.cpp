#include "plan/cutoutbounds.h"

#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <optional>

namespace plan {

namespace {

// Below a square millimetre of overlap a cut-out takes nothing off: it only touches the wall.
constexpr double NoOverlap = 0.01; // cm²
// A cut-out within this of its own area lies inside: it stays exactly as placed.
constexpr double WhollyInside = 0.01; // cm²
// Points the clipping puts on a wall land within rounding of it.
constexpr double OnWall = 1e-4; // cm
constexpr double ShortSide = 1.0; // cm: the assembly's shortest side

QPolygonF Polygon(const std::vector<PlanPoint> &points)
{
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const PlanPoint &point : points)
        polygon << QPointF(point.x, point.y);
    return polygon;
}

double Area(const QPolygonF &polygon)
{
    double twice = 0;
    for (qsizetype k = 0; k < polygon.size(); ++k) {
        const QPointF &a = polygon[k];
        const QPointF &b = polygon[(k + 1) % polygon.size()];
        twice += a.x() * b.y() - b.x() * a.y();
    }
    return std::abs(twice) / 2;
}

double DistanceToSegment(const PlanPoint &p, const PlanPoint &a, const PlanPoint &b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double squared = dx * dx + dy * dy;
    double t = squared > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / squared : 0;
    t = std::clamp(t, 0.0, 1.0);
    return Distance(p, {a.x + t * dx, a.y + t * dy});
}

bool OnOutline(const PlanPoint &point, const std::vector<PlanPoint> &outline)
{
    for (std::size_t j = 0; j < outline.size(); ++j)
        if (DistanceToSegment(point, outline[j], outline[(j + 1) % outline.size()]) <= OnWall)
            return true;
    return false;
}

// A piece as a contour: no point 1.0 cm or less from its successor, as after every statement;
// of two such points the one on the wall stays, so that the piece keeps the wall's line.
std::vector<PlanPoint> Points(QPolygonF polygon, const std::vector<PlanPoint> &outline)
{
    if (polygon.size() > 1 && polygon.front() == polygon.back())
        polygon.removeLast(); // subpaths come back closed
    std::vector<PlanPoint> points;
    for (const QPointF &point : polygon)
        points.push_back({point.x(), point.y()});
    for (std::size_t k = 0; points.size() > 2 && k < points.size();) {
        const std::size_t next = (k + 1) % points.size();
        if (Distance(points[k], points[next]) > ShortSide) {
            ++k;
            continue;
        }
        const bool keepNext = OnOutline(points[next], outline) && !OnOutline(points[k], outline);
        points.erase(points.begin() + static_cast<long>(keepNext ? k : next));
        if (keepNext && k > 0)
            --k; // the point before now meets the kept one
    }
    return points.size() > 2 ? points : std::vector<PlanPoint>{};
}

// Where the segment ab meets the segment cd, as a fraction of ab.
std::optional<double> Crossing(const PlanPoint &a, const PlanPoint &b, const PlanPoint &c,
                               const PlanPoint &d)
{
    const double rx = b.x - a.x, ry = b.y - a.y;
    const double sx = d.x - c.x, sy = d.y - c.y;
    const double denominator = rx * sy - ry * sx;
    if (denominator == 0)
        return std::nullopt;
    const double t = ((c.x - a.x) * sy - (c.y - a.y) * sx) / denominator;
    const double u = ((c.x - a.x) * ry - (c.y - a.y) * rx) / denominator;
    if (t <= 0 || t >= 1 || u < 0 || u > 1)
        return std::nullopt;
    return t;
}

// The length of the closed polyline that lies inside the outline.
double LengthInside(const std::vector<PlanPoint> &points, const std::vector<PlanPoint> &outline,
                    const QPolygonF &outlinePolygon)
{
    double inside = 0;
    for (std::size_t k = 0; k < points.size(); ++k) {
        const PlanPoint &a = points[k];
        const PlanPoint &b = points[(k + 1) % points.size()];
        std::vector<double> cuts{0, 1};
        for (std::size_t j = 0; j < outline.size(); ++j)
            if (const std::optional<double> t =
                    Crossing(a, b, outline[j], outline[(j + 1) % outline.size()]))
                cuts.push_back(*t);
        std::sort(cuts.begin(), cuts.end());
        for (std::size_t j = 0; j + 1 < cuts.size(); ++j) {
            const double middle = (cuts[j] + cuts[j + 1]) / 2;
            const QPointF probe(a.x + (b.x - a.x) * middle, a.y + (b.y - a.y) * middle);
            if (outlinePolygon.containsPoint(probe, Qt::OddEvenFill))
                inside += (cuts[j + 1] - cuts[j]) * Distance(a, b);
        }
    }
    return inside;
}

// Whether the segments ab and cd meet, touching included.
bool Meet(const PlanPoint &a, const PlanPoint &b, const PlanPoint &c, const PlanPoint &d)
{
    const auto side = [](double value) { return (value > 0) - (value < 0); };
    const int abc = side(Cross(a, b, c)), abd = side(Cross(a, b, d));
    const int cda = side(Cross(c, d, a)), cdb = side(Cross(c, d, b));
    if (abc * abd > 0 || cda * cdb > 0)
        return false;
    if (abc == 0 && abd == 0) // on one line: their extents along it overlap
        return std::max(std::min(a.x, b.x), std::min(c.x, d.x)) <=
                   std::min(std::max(a.x, b.x), std::max(c.x, d.x)) &&
               std::max(std::min(a.y, b.y), std::min(c.y, d.y)) <=
                   std::min(std::max(a.y, b.y), std::max(c.y, d.y));
    return true;
}

// Every point inside and no side meeting a wall: the common case, decided without clipping
// (a rebuild of a 200-corner room with its cut-outs clipped them all again).
bool ClearlyInside(const std::vector<PlanPoint> &row, const std::vector<PlanPoint> &outline,
                   const QPolygonF &outlinePolygon)
{
    double minX = row[0].x, maxX = row[0].x, minY = row[0].y, maxY = row[0].y;
    for (const PlanPoint &point : row) {
        if (!outlinePolygon.containsPoint(QPointF(point.x, point.y), Qt::OddEvenFill))
            return false;
        minX = std::min(minX, point.x);
        maxX = std::max(maxX, point.x);
        minY = std::min(minY, point.y);
        maxY = std::max(maxY, point.y);
    }
    for (std::size_t j = 0; j < outline.size(); ++j) {
        const PlanPoint &c = outline[j];
        const PlanPoint &d = outline[(j + 1) % outline.size()];
        if (std::max(c.x, d.x) < minX || std::min(c.x, d.x) > maxX || std::max(c.y, d.y) < minY
            || std::min(c.y, d.y) > maxY)
            continue;
        for (std::size_t k = 0; k < row.size(); ++k)
            if (Meet(row[k], row[(k + 1) % row.size()], c, d))
                return false;
    }
    return true;
}

double ClosedLength(const std::vector<PlanPoint> &points)
{
    double length = 0;
    for (std::size_t k = 0; k < points.size(); ++k)
        length += Distance(points[k], points[(k + 1) % points.size()]);
    return length;
}

} // namespace

CutOutBounds BoundCutOuts(ContourSet &contours, QStringList &contourNames,
                          std::span<const AppendedCutOut> cutOuts)
{
    CutOutBounds bounds;
    if (contours.empty() || contours[0].size() < 3)
        return bounds;
    const std::vector<PlanPoint> outline = contours[0];
    const QPolygonF outlinePolygon = Polygon(outline);
    QPainterPath ceiling;
    ceiling.addPolygon(outlinePolygon);
    ceiling.closeSubpath();
    for (const AppendedCutOut &cutOut : cutOuts) {
        if (cutOut.contour == 0 || cutOut.contour >= contours.size())
            continue;
        std::vector<PlanPoint> &row = contours[cutOut.contour];
        if (row.size() < 3)
            continue;
        if (ClearlyInside(row, outline, outlinePolygon))
            continue;
        const QPolygonF hole = Polygon(row);
        const double area = Area(hole);
        if (area <= 0)
            continue;
        QPainterPath holePath;
        holePath.addPolygon(hole);
        holePath.closeSubpath();
        std::vector<std::vector<PlanPoint>> pieces;
        double kept = 0;
        for (const QPolygonF &piece : ceiling.intersected(holePath).toSubpathPolygons()) {
            const double pieceArea = Area(piece);
            if (pieceArea < NoOverlap)
                continue;
            std::vector<PlanPoint> points = Points(piece, outline);
            if (points.empty())
                continue;
            kept += pieceArea;
            pieces.push_back(std::move(points));
        }
        if (area - kept <= WhollyInside)
            continue;
        const double total = ClosedLength(row);
        if (cutOut.curveLength > 0 && total > 0)
            bounds.curveLengthBeyond +=
                cutOut.curveLength * (1 - LengthInside(row, outline, outlinePolygon) / total);
        const int before = static_cast<int>(row.size());
        if (pieces.empty()) {
            if (cutOut.curveLength > 0)
                bounds.curvePointChange -= before;
            row.clear(); // its row stays: the contours after it keep their numbers
            bounds.beyond.push_back(cutOut.entry);
            continue;
        }
        std::sort(pieces.begin(), pieces.end(), [](const auto &a, const auto &b) {
            return Area(Polygon(a)) > Area(Polygon(b));
        });
        row = pieces.front();
        int after = static_cast<int>(row.size());
        for (std::size_t k = 1; k < pieces.size(); ++k) {
            after += static_cast<int>(pieces[k].size());
            contours.push_back(pieces[k]);
            contourNames << cutOut.name;
        }
        if (cutOut.curveLength > 0)
            bounds.curvePointChange += after - before;
        bounds.cutToWall.push_back(cutOut.entry);
    }
    return bounds;
}

double LengthAlongOutline(const std::vector<PlanPoint> &cutOut,
                          const std::vector<PlanPoint> &outline, double fx, double fy)
{
    double along = 0;
    if (outline.size() < 2)
        return along;
    for (std::size_t k = 0; k < cutOut.size(); ++k) {
        const PlanPoint &a = cutOut[k];
        const PlanPoint &b = cutOut[(k + 1) % cutOut.size()];
        for (std::size_t j = 0; j < outline.size(); ++j) {
            const PlanPoint &c = outline[j];
            const PlanPoint &d = outline[(j + 1) % outline.size()];
            if (DistanceToSegment(a, c, d) <= OnWall && DistanceToSegment(b, c, d) <= OnWall) {
                const double dx = (b.x - a.x) * fx, dy = (b.y - a.y) * fy;
                along += std::sqrt(dx * dx + dy * dy);
                break;
            }
        }
    }
    return along;
}

} // namespace plan
