#include "plan/cutoutbounds.h"

#include "plan/usablecores.h"

#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <optional>
#include <set>
#include <system_error>
#include <thread>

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

namespace {

// What bounding makes of one cut-out, from its own row and the outline alone.
struct Bounded {
    bool cut = false;             // else it stays exactly as placed
    double curveLengthBeyond = 0; // cm
    std::vector<std::vector<PlanPoint>> pieces; // the largest first; none: wholly outside
};

Bounded BoundOne(const std::vector<PlanPoint> &row, const AppendedCutOut &cutOut,
                 const std::vector<PlanPoint> &outline, const QPolygonF &outlinePolygon,
                 const QPainterPath &ceiling)
{
    Bounded bounded;
    if (row.size() < 3 || ClearlyInside(row, outline, outlinePolygon))
        return bounded;
    const QPolygonF hole = Polygon(row);
    const double area = Area(hole);
    if (area <= 0)
        return bounded;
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
        return bounded;
    bounded.cut = true;
    const double total = ClosedLength(row);
    if (cutOut.curveLength > 0 && total > 0)
        bounded.curveLengthBeyond =
            cutOut.curveLength * (1 - LengthInside(row, outline, outlinePolygon) / total);
    std::sort(pieces.begin(), pieces.end(), [](const auto &a, const auto &b) {
        return Area(Polygon(a)) > Area(Polygon(b));
    });
    bounded.pieces = std::move(pieces);
    return bounded;
}

QPainterPath Ceiling(const QPolygonF &outlinePolygon)
{
    QPainterPath ceiling;
    ceiling.addPolygon(outlinePolygon);
    ceiling.closeSubpath();
    return ceiling;
}

// The cut-out's row as bounding leaves it.
void Apply(const AppendedCutOut &cutOut, Bounded &bounded, ContourSet &contours,
           QStringList &contourNames, CutOutBounds &bounds)
{
    if (!bounded.cut)
        return;
    bounds.curveLengthBeyond += bounded.curveLengthBeyond;
    std::vector<PlanPoint> &row = contours[cutOut.contour];
    const int before = static_cast<int>(row.size());
    std::vector<std::vector<PlanPoint>> &pieces = bounded.pieces;
    if (pieces.empty()) {
        if (cutOut.curveLength > 0)
            bounds.curvePointChange -= before;
        row.clear(); // its row stays: the contours after it keep their numbers
        bounds.beyond.push_back(cutOut.entry);
        return;
    }
    row = std::move(pieces.front());
    int after = static_cast<int>(row.size());
    for (std::size_t k = 1; k < pieces.size(); ++k) {
        after += static_cast<int>(pieces[k].size());
        contours.push_back(std::move(pieces[k]));
        contourNames << cutOut.name;
    }
    if (cutOut.curveLength > 0)
        bounds.curvePointChange += after - before;
    bounds.cutToWall.push_back(cutOut.entry);
}

// One cut-out after another, each against the rows as those before it left them.
CutOutBounds BoundInTurn(ContourSet &contours, QStringList &contourNames,
                         std::span<const AppendedCutOut> cutOuts,
                         const std::vector<PlanPoint> &outline, const QPolygonF &outlinePolygon)
{
    CutOutBounds bounds;
    const QPainterPath ceiling = Ceiling(outlinePolygon);
    for (const AppendedCutOut &cutOut : cutOuts) {
        if (cutOut.contour == 0 || cutOut.contour >= contours.size())
            continue;
        Bounded bounded =
            BoundOne(contours[cutOut.contour], cutOut, outline, outlinePolygon, ceiling);
        Apply(cutOut, bounded, contours, contourNames, bounds);
    }
    return bounds;
}

// Below this many outline corners times cut-outs, threads cost more than they save.
constexpr std::size_t SharedWorkFrom = 2000;
constexpr std::size_t MostThreads = 4;

// Each cut-out named bounded, on a few threads where there is work for them: a large room's
// cut-outs took a tenth of an edit on the window's thread. Each thread clips against a path of
// its own.
void BoundEach(const ContourSet &contours, std::span<const AppendedCutOut> cutOuts,
               const std::vector<std::size_t> &named, const std::vector<PlanPoint> &outline,
               const QPolygonF &outlinePolygon, std::vector<Bounded> &bounded)
{
    if (named.empty())
        return;
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        const QPainterPath ceiling = Ceiling(outlinePolygon);
        for (std::size_t n = next.fetch_add(1); n < named.size(); n = next.fetch_add(1)) {
            const AppendedCutOut &cutOut = cutOuts[named[n]];
            bounded[named[n]] =
                BoundOne(contours[cutOut.contour], cutOut, outline, outlinePolygon, ceiling);
        }
    };
    const std::size_t threads = outline.size() * named.size() < SharedWorkFrom
        ? 1
        : std::max<std::size_t>(1, std::min({UsableCores(), MostThreads, named.size()}));
    std::vector<std::thread> helpers;
    helpers.reserve(threads); // no reallocation to fail while threads run
    std::vector<std::exception_ptr> failures(threads);
    try {
        for (std::size_t t = 1; t < threads; ++t)
            helpers.emplace_back([&work, &failure = failures[t]] {
                try {
                    work();
                } catch (...) {
                    failure = std::current_exception();
                }
            });
    } catch (const std::system_error &) { // no thread to be had: the rest is done here
    }
    try {
        work();
    } catch (...) {
        failures[0] = std::current_exception();
        next = named.size(); // the helpers stop
    }
    for (std::thread &helper : helpers)
        helper.join();
    for (const std::exception_ptr &failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

// The cut-outs the last builds bounded, by outline: an edit of one cut-out, or a length typed
// back, leaves the others bounded as they were. Bounding is a function of the outline, the row
// and its curve length alone.
struct KeptBounding {
    std::vector<PlanPoint> outline;
    struct Row {
        std::vector<PlanPoint> points;
        double curveLength = 0;
        Bounded bounded;
    };
    std::vector<Row> rows;
};
constexpr std::size_t KeptOutlines = 2; // a length typed and typed back

} // namespace

CutOutBounds BoundCutOuts(ContourSet &contours, QStringList &contourNames,
                          std::span<const AppendedCutOut> cutOuts)
{
    CutOutBounds bounds;
    if (contours.empty() || contours[0].size() < 3)
        return bounds;
    const std::vector<PlanPoint> outline = contours[0];
    const QPolygonF outlinePolygon = Polygon(outline);
    // each row bounded as it stood before any other was: pieces go after every recorded row
    const std::size_t recorded = contours.size();
    std::set<std::size_t> rows;
    for (const AppendedCutOut &cutOut : cutOuts)
        if (cutOut.contour != 0
            && (cutOut.contour >= recorded || !rows.insert(cutOut.contour).second))
            return BoundInTurn(contours, contourNames, cutOuts, outline, outlinePolygon);
    thread_local std::vector<KeptBounding> kept; // the newest first
    auto found = std::find_if(kept.begin(), kept.end(),
                              [&](const KeptBounding &k) { return k.outline == outline; });
    const std::vector<KeptBounding::Row> none;
    const std::vector<KeptBounding::Row> &before = found == kept.end() ? none : found->rows;
    std::vector<Bounded> bounded(cutOuts.size());
    std::vector<std::size_t> named; // not kept: bounded now
    for (std::size_t k = 0; k < cutOuts.size(); ++k) {
        const AppendedCutOut &cutOut = cutOuts[k];
        if (cutOut.contour == 0)
            continue;
        const std::vector<PlanPoint> &row = contours[cutOut.contour];
        const auto same = std::find_if(before.begin(), before.end(), [&](const auto &r) {
            return r.curveLength == cutOut.curveLength && r.points == row;
        });
        if (same != before.end())
            bounded[k] = same->bounded;
        else
            named.push_back(k);
    }
    BoundEach(contours, cutOuts, named, outline, outlinePolygon, bounded);
    KeptBounding now{outline, {}};
    for (std::size_t k = 0; k < cutOuts.size(); ++k)
        if (cutOuts[k].contour != 0)
            now.rows.push_back(
                {contours[cutOuts[k].contour], cutOuts[k].curveLength, bounded[k]});
    if (found != kept.end())
        kept.erase(found);
    kept.insert(kept.begin(), std::move(now));
    if (kept.size() > KeptOutlines)
        kept.resize(KeptOutlines);
    for (std::size_t k = 0; k < cutOuts.size(); ++k)
        Apply(cutOuts[k], bounded[k], contours, contourNames, bounds);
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
