#include "sheets/sheetdetail.h"

#include "plan/plandrawing.h"
#include "sheets/sheetcanvas.h"

#include <QLineF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <unordered_map>

namespace sheets {

namespace {

constexpr double MostZoom = 12; // past this a detail shows a stretch no larger than a name
constexpr double CleanReach = 2; // names' reaches apart that leave every name its side

int Apart(QPoint a, QPoint b)
{
    return std::max(std::abs(a.x() - b.x()), std::abs(a.y() - b.y()));
}

// The points of the runs an outline names once by their first and last names, as DrawOutline
// finds them.
std::vector<std::vector<bool>> InRuns(const std::vector<std::vector<QPoint>> &contours,
                                      int nameHeight)
{
    std::vector<std::vector<bool>> runs;
    for (const std::vector<QPoint> &points : contours) {
        std::vector<bool> in(points.size(), false);
        std::vector<int> indices(points.size());
        for (std::size_t k = 0; k < points.size(); ++k)
            indices[k] = static_cast<int>(k);
        for (std::size_t start = 0; start < points.size();) {
            const std::size_t end = PointNames::RunEnd(points, indices, start, nameHeight);
            if (end - start >= static_cast<std::size_t>(PointNames::GroupedRun))
                std::fill(in.begin() + static_cast<std::ptrdiff_t>(start),
                          in.begin() + static_cast<std::ptrdiff_t>(end), true);
            start = end;
        }
        runs.push_back(std::move(in));
    }
    return runs;
}

std::size_t Root(std::vector<std::size_t> &parent, std::size_t k)
{
    while (parent[k] != k)
        k = parent[k] = parent[parent[k]];
    return k;
}


// The edges of a box, as lines labels keep off.
void ReserveBox(PointNames &names, const QRect &box)
{
    const QPoint a = box.topLeft(), b = box.topRight(), c = box.bottomRight(),
                 d = box.bottomLeft();
    names.ReservePolygon({a, b, c, d});
}

QSize FrameSize(const QRect &window, double zoom)
{
    return {static_cast<int>(std::ceil(window.width() * zoom)),
            static_cast<int>(std::ceil(window.height() * zoom))};
}

// What a frame of the size and its caption row take of the page, the gap to the next included.
QRect Claimed(const QRect &frame, int nameHeight, int captionWidth)
{
    const int caption = nameHeight + nameHeight / 4; // the caption's row above the frame
    const int gap = nameHeight / 2;                  // between two details
    // the caption may be wider than a small frame
    const QRect box(QPoint(frame.left(), frame.top() - caption),
                    QSize(std::max(frame.width(), captionWidth), frame.height() + caption));
    return box.adjusted(-gap, -gap, gap, gap);
}

// The first place in the room, from the top left, where a frame of the size and its caption
// row keep clear of what is taken, which they then join.
std::optional<QRect> FreeFrame(QSize size, int nameHeight, int captionWidth, const QRect &room,
                               std::vector<QRect> &taken)
{
    const int caption = nameHeight + nameHeight / 4;
    const int gap = nameHeight / 2;
    const int step = std::max(4, nameHeight / 2);
    for (int y = room.top() + caption; y + size.height() <= room.bottom(); y += step)
        for (int x = room.left(); x + std::max(size.width(), captionWidth) <= room.right();
             x += step) {
            const QRect frame(QPoint(x, y), size);
            const QRect box = Claimed(frame, nameHeight, captionWidth).adjusted(gap, gap, -gap,
                                                                                -gap);
            if (std::none_of(taken.begin(), taken.end(),
                             [&](const QRect &t) { return t.intersects(box); })) {
                taken.push_back(Claimed(frame, nameHeight, captionWidth));
                return frame;
            }
        }
    return std::nullopt;
}

// The details of the clusters' windows at the zoom, each placed where it first fits in the
// room, from the top left, clear of what is taken; those with no room left out, `all` false.
std::vector<FigureDetail> Placed(const std::vector<QRect> &clusters, double zoom, int nameHeight,
                                 int captionWidth, int margin, const QRect &room,
                                 std::vector<QRect> &taken, int firstNumber, bool &all)
{
    all = true;
    const int pad = static_cast<int>(std::ceil(margin / zoom));
    std::vector<QRect> windows;
    for (const QRect &box : clusters)
        windows.push_back(box.adjusted(-pad, -pad, pad, pad));
    // windows that overlap are one stretch
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t a = 0; a < windows.size() && !merged; ++a)
            for (std::size_t b = a + 1; b < windows.size() && !merged; ++b)
                if (windows[a].intersects(windows[b])) {
                    windows[a] = windows[a].united(windows[b]);
                    windows.erase(windows.begin() + static_cast<std::ptrdiff_t>(b));
                    merged = true;
                }
    }
    // the largest placed first, the small ones filling the room left about them
    std::stable_sort(windows.begin(), windows.end(), [](const QRect &a, const QRect &b) {
        return a.width() * a.height() > b.width() * b.height();
    });
    std::vector<FigureDetail> details;
    for (const QRect &window : windows) {
        const std::optional<QRect> placed =
            FreeFrame(FrameSize(window, zoom), nameHeight, captionWidth, room, taken);
        if (!placed) {
            all = false; // no room left: its points keep their names on the figure
            continue;
        }
        details.push_back({window, *placed, zoom, 0});
    }
    // numbered as read on the figure: from the top, left to right
    std::sort(details.begin(), details.end(), [](const FigureDetail &a, const FigureDetail &b) {
        return std::pair(a.window.top(), a.window.left()) <
               std::pair(b.window.top(), b.window.left());
    });
    for (std::size_t k = 0; k < details.size(); ++k)
        details[k].number = firstNumber + static_cast<int>(k);
    return details;
}

} // namespace

QPoint FigureDetail::At(QPoint onFigure) const
{
    const QPointF from = QPointF(onFigure - window.topLeft()) * zoom;
    return frame.topLeft() + from.toPoint();
}

std::vector<FigureDetail> PlanDetails(const std::vector<std::vector<QPoint>> &contours,
                                      QSize caption, int reach, int margin, const QRect &room,
                                      std::vector<QRect> &taken, int firstNumber, bool *allShown,
                                      const std::vector<QPoint> &joining, bool touchingOnly)
{
    std::vector<FigureDetail> details;
    if (allShown)
        *allShown = true;
    const int nameHeight = caption.height();
    if (nameHeight <= 0 || reach <= 0)
        return details;
    const std::vector<std::vector<bool>> runs = InRuns(contours, nameHeight);
    // the points named one by one, found by cells of `reach`
    std::vector<QPoint> points;
    std::vector<std::size_t> contourOf;
    for (std::size_t c = 0; c < contours.size(); ++c)
        for (std::size_t k = 0; k < contours[c].size(); ++k)
            if (!runs[c][k]) {
                points.push_back(contours[c][k]);
                contourOf.push_back(c);
            }
    const std::size_t joiners = points.size();
    points.insert(points.end(), joining.begin(), joining.end());
    const auto key = [reach](QPoint p) {
        return (static_cast<long long>(std::floor(p.x() / static_cast<double>(reach))) << 32) ^
               static_cast<long long>(static_cast<unsigned>(
                   static_cast<int>(std::floor(p.y() / static_cast<double>(reach)))));
    };
    std::unordered_map<long long, std::vector<std::size_t>> cells;
    for (std::size_t k = 0; k < points.size(); ++k)
        cells[key(points[k])].push_back(k);
    // two points this near are one place: their names share a row at any scale
    const int one = std::max(2, nameHeight / 8);
    std::vector<std::size_t> parent(points.size());
    std::iota(parent.begin(), parent.end(), 0);
    std::vector<bool> crowded(points.size(), false);
    int closest = reach;
    std::vector<std::pair<std::size_t, std::size_t>> near; // the crowded pairs
    std::vector<std::pair<std::size_t, std::size_t>> joins; // a point and a joiner near it
    for (std::size_t k = 0; k < points.size(); ++k)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QPoint probe = points[k] + QPoint(dx * reach, dy * reach);
                const auto found = cells.find(key(probe));
                if (found == cells.end())
                    continue;
                for (const std::size_t other : found->second) {
                    const int apart = Apart(points[k], points[other]);
                    if (other <= k || apart <= one || apart >= reach || k >= joiners)
                        continue;
                    if (other >= joiners) {
                        joins.emplace_back(k, other);
                        continue;
                    }
                    crowded[k] = crowded[other] = true;
                    near.emplace_back(k, other);
                    closest = std::min(closest, apart);
                    parent[Root(parent, other)] = Root(parent, k);
                }
            }
    for (const auto &[k, joiner] : joins)
        if (crowded[k]) {
            crowded[joiner] = true;
            parent[Root(parent, joiner)] = Root(parent, k);
        }
    // where two outlines touch, the stretches where they do: the lines between them wall the
    // names in, where a lone crowded outline's names find their way out
    std::vector<bool> touching(points.size(), !touchingOnly);
    for (const auto &[a, b] : near)
        if (contourOf[a] != contourOf[b])
            touching[Root(parent, a)] = true;
    std::vector<QRect> clusters;
    std::unordered_map<std::size_t, std::size_t> clusterOf;
    for (std::size_t k = 0; k < points.size(); ++k)
        if (crowded[k] && touching[Root(parent, k)]) {
            const auto [at, fresh] = clusterOf.try_emplace(Root(parent, k), clusters.size());
            if (fresh)
                clusters.emplace_back();
            QRect &box = clusters[at->second];
            box = box.isNull() ? QRect(points[k], QSize(1, 1))
                               : box.united(QRect(points[k], QSize(1, 1)));
        }
    if (clusters.empty())
        return details;
    // large enough that the closest two stand a third of a name's reach apart more; smaller
    // where the page has no room for every stretch so large
    const double most = std::clamp(1.3 * reach / std::max(closest, 1), 2.0, 6.0);
    for (double zoom = most;; zoom = std::max(2.0, zoom * 0.9)) {
        std::vector<QRect> tried = taken;
        bool all = false;
        details = Placed(clusters, zoom, nameHeight, caption.width(), margin, room, tried,
                         firstNumber, all);
        if (all || zoom <= 2.0) {
            taken = tried;
            if (allShown)
                *allShown = all;
            break;
        }
    }
    // the zoom at which a detail's own closest two stand clear of each other's names
    for (FigureDetail &detail : details) {
        int apart = 0;
        for (const auto &[a, b] : near)
            if (detail.Shows(points[a]) && detail.Shows(points[b])) {
                const int d = Apart(points[a], points[b]);
                apart = apart == 0 ? d : std::min(apart, d);
            }
        detail.clean = apart > 0 ? std::clamp(CleanReach * reach / apart, detail.zoom, MostZoom)
                                 : detail.zoom;
    }
    return details;
}

void GrowDetails(std::vector<FigureDetail *> details, int nameHeight, int captionWidth,
                 const QRect &room, std::vector<QRect> &taken)
{
    // those with the most to gain first: one that grows little finds room about them
    std::stable_sort(details.begin(), details.end(),
                     [](const FigureDetail *a, const FigureDetail *b) {
                         return a->clean / a->zoom > b->clean / b->zoom;
                     });
    for (FigureDetail *detail : details) {
        if (detail->clean <= detail->zoom * 1.05)
            continue;
        const QRect was = Claimed(detail->frame, nameHeight, captionWidth);
        const auto own = std::find(taken.begin(), taken.end(), was);
        if (own == taken.end())
            continue;
        taken.erase(own);
        bool grown = false;
        for (double zoom = detail->clean; zoom > detail->zoom * 1.05; zoom *= 0.9)
            if (const std::optional<QRect> frame = FreeFrame(
                    FrameSize(detail->window, zoom), nameHeight, captionWidth, room, taken)) {
                detail->frame = *frame;
                detail->zoom = zoom;
                grown = true;
                break;
            }
        if (!grown)
            taken.push_back(was);
    }
}

void DrawDetailMarks(SheetCanvas &canvas, PointNames &names, const FigureDetail &detail,
                     const QString &caption, int captionPoints)
{
    QPainter &painter = canvas.Painter();
    painter.save();
    QPen pen(Qt::black, MinPenPixels(canvas.Mapping()), Qt::DashLine, Qt::FlatCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(detail.window);
    pen.setStyle(Qt::SolidLine);
    painter.setPen(pen);
    painter.drawRect(detail.frame);
    painter.restore();
    ReserveBox(names, detail.window);
    ReserveBox(names, detail.frame);
    const QString number = QString::number(detail.number);
    const QSize size(canvas.TextWidth(number), canvas.TextHeight(number));
    const int g = MarkGap(canvas.Mapping());
    const QRect &w = detail.window;
    const int h = size.height(), wide = size.width();
    const QPoint at = names.PlaceNear(canvas,
                                      {{w.right() + g, w.top() - h - g},
                                       {w.left() - wide - g, w.top() - h - g},
                                       {w.right() + g, w.bottom() + g},
                                       {w.left() - wide - g, w.bottom() + g},
                                       {w.right() + g, w.center().y() - h / 2},
                                       {w.left() - wide - g, w.center().y() - h / 2}},
                                      size, w.topRight());
    canvas.TextOut(at.x(), at.y(), number);
    const QString title = caption.arg(detail.number);
    const int points = canvas.Font().pointSize();
    if (captionPoints > 0)
        canvas.SetFontSize(captionPoints);
    const QPoint titleAt(detail.frame.left(), detail.frame.top() - canvas.TextHeight(title));
    canvas.TextOut(titleAt.x(), titleAt.y(), title);
    names.Reserve(QRect(titleAt, QSize(canvas.TextWidth(title), canvas.TextHeight(title))));
    canvas.SetFontSize(points);
}

void DrawDetailWalls(SheetCanvas &canvas, PointNames &names, const FigureDetail &detail,
                     const std::vector<std::vector<QPoint>> &contours, int markReserve)
{
    ReserveBox(names, detail.frame);
    const QRectF inside(detail.frame);
    for (const std::vector<QPoint> &points : contours)
        for (std::size_t k = 0; k < points.size(); ++k) {
            const QLineF side(detail.At(points[k]), detail.At(points[(k + 1) % points.size()]));
            if (const std::optional<QLineF> part = plan::Clipped(side, inside)) {
                const QLine line = part->toLine();
                canvas.MoveTo(line.x1(), line.y1());
                canvas.LineTo(line.x2(), line.y2());
                names.ReserveLine(line.p1(), line.p2());
            }
        }
    for (const std::vector<QPoint> &points : contours)
        for (const QPoint &point : points) {
            const QPoint at = detail.At(point);
            if (!detail.frame.contains(at))
                continue;
            canvas.Mark(at.x(), at.y());
            names.ReserveMark(at, markReserve);
        }
}

void DrawDetailDashes(SheetCanvas &canvas, PointNames &names, const FigureDetail &detail,
                      QLine onFigure)
{
    const std::optional<QLineF> part = plan::Clipped(
        QLineF(detail.At(onFigure.p1()), detail.At(onFigure.p2())), QRectF(detail.frame));
    if (!part)
        return;
    const QLine line = part->toLine();
    QPainter &painter = canvas.Painter();
    painter.save();
    QPen pen = painter.pen();
    pen.setStyle(Qt::DashLine);
    painter.setPen(pen);
    painter.drawLine(line);
    painter.restore();
    names.ReserveLine(line.p1(), line.p2());
}

int DetailOf(const std::vector<FigureDetail> &details, QPoint onFigure)
{
    for (std::size_t k = 0; k < details.size(); ++k)
        if (details[k].Shows(onFigure))
            return static_cast<int>(k);
    return -1;
}

} // namespace sheets
