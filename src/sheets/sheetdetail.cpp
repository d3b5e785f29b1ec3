#include "sheets/sheetdetail.h"

#include "plan/plandrawing.h"
#include "sheets/sheetcanvas.h"
#include "sheets/sheetmapping.h"

#include <QLineF>
#include <QPainter>

#include <algorithm>
#include <bit>
#include <limits>
#include <map>
#include <cmath>
#include <optional>

namespace sheets {

namespace {


int Apart(QPoint a, QPoint b)
{
    return std::max(std::abs(a.x() - b.x()), std::abs(a.y() - b.y()));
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

} // namespace

QPoint FigureDetail::At(QPoint onFigure) const
{
    const QPointF from = QPointF(onFigure - window.topLeft()) * zoom;
    return frame.topLeft() + from.toPoint();
}

void DrawDetailWindows(SheetCanvas &canvas, PointNames &names,
                       const std::vector<FigureDetail> &details)
{
    PaintWindows(canvas, details);
    ReserveWindows(names, details);
    for (const FigureDetail &detail : details)
        if (detail.within < 0)
            NumberWindow(canvas, names, detail);
}

void DrawInnerWindows(SheetCanvas &canvas, PointNames &names,
                      const std::vector<FigureDetail> &details, std::size_t view)
{
    std::vector<FigureDetail> inner; // their windows as this frame shows them
    for (const FigureDetail &detail : details)
        if (detail.within == static_cast<int>(view)) {
            FigureDetail shown = detail;
            shown.window = QRect(details[view].At(detail.window.topLeft()),
                                 details[view].At(detail.window.bottomRight()));
            shown.within = -1;
            inner.push_back(shown);
        }
    if (!inner.empty())
        DrawDetailWindows(canvas, names, inner);
}

void ReserveWindows(PointNames &names, const std::vector<FigureDetail> &details)
{
    for (const FigureDetail &detail : details)
        if (detail.within < 0)
            ReserveBox(names, detail.window);
}

void PaintWindows(SheetCanvas &canvas, const std::vector<FigureDetail> &details)
{
    QPainter &painter = canvas.Painter();
    painter.save();
    painter.setPen(QPen(Qt::black, MinPenPixels(canvas.Mapping()), Qt::DashLine, Qt::FlatCap));
    painter.setBrush(Qt::NoBrush);
    for (const FigureDetail &detail : details)
        if (detail.within < 0)
            painter.drawRect(detail.window);
    painter.restore();
}

void NumberWindow(SheetCanvas &canvas, PointNames &names, const FigureDetail &detail)
{
    const QString number = QString::number(detail.number);
    const QSize size(canvas.TextWidth(number), canvas.TextHeight(number));
    const int g = MarkGap(canvas.Mapping());
    const QRect &w = detail.window;
    const int h = size.height(), wide = size.width();
    std::vector<QPoint> candidates{{w.right() + g, w.top() - h - g},
                                       {w.left() - wide - g, w.top() - h - g},
                                       {w.right() + g, w.bottom() + g},
                                       {w.left() - wide - g, w.bottom() + g},
                                       {w.right() + g, w.center().y() - h / 2},
                                       {w.left() - wide - g, w.center().y() - h / 2},
                                       {w.center().x() - wide / 2, w.top() - h - g},
                                       {w.center().x() - wide / 2, w.bottom() + g},
                                       {w.right() - wide - g, w.top() + g},
                                       {w.left() + g, w.top() + g},
                                       {w.right() - wide - g, w.bottom() - h - g},
                                       {w.left() + g, w.bottom() - h - g}};
    // along the window's edges, outside and in, where its corners are taken by its neighbours'
    for (int x = w.left(); x + wide <= w.right(); x += wide)
        for (const int y : {w.top() - h - g, w.bottom() + g, w.top() + g, w.bottom() - h - g})
            candidates.emplace_back(x, y);
    for (int y = w.top(); y + h <= w.bottom(); y += h)
        for (const int x : {w.left() - wide - g, w.right() + g, w.left() + g, w.right() - wide - g})
            candidates.emplace_back(x, y);
    // a row farther out, where windows crowd one another (a field of small cut-outs)
    for (int ring = 1; ring <= 4; ++ring) {
        const int out = g + ring * h;
        for (int x = w.left() - wide - out; x <= w.right() + out; x += wide)
            for (const int y : {w.top() - h - out, w.bottom() + out})
                candidates.emplace_back(x, y);
        for (int y = w.top() - out; y <= w.bottom() + out; y += h)
            for (const int x : {w.left() - wide - out, w.right() + out})
                candidates.emplace_back(x, y);
    }
    // a window is never unnumbered, nor does its number wait for a detail: under the rules
    // where they find it a place, else where it must
    std::optional<QPoint> at;
    if (names.Held())
        at = names.PlaceHeld(canvas, candidates, size, w.topRight(), 0, false, false);
    if (!at)
        at = names.PlaceNear(canvas, candidates, size, w.topRight());
    canvas.TextOut(at->x(), at->y(), number);
}

void DrawDetailFrame(SheetCanvas &canvas, PointNames &names, const FigureDetail &detail,
                     const QString &caption, int captionPoints)
{
    QPainter &painter = canvas.Painter();
    painter.save();
    painter.setPen(QPen(Qt::black, MinPenPixels(canvas.Mapping()), Qt::SolidLine, Qt::FlatCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(detail.frame);
    painter.restore();
    ReserveBox(names, detail.frame);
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

std::size_t PointCount(const std::vector<std::vector<QPoint>> &contours)
{
    std::size_t count = 0;
    for (const std::vector<QPoint> &points : contours)
        count += points.size();
    return count;
}

QRect LeftOutBox(SheetCanvas &canvas, const QString &note, double xCm, double yCm)
{
    const QString widest = note.arg(999999);
    return {canvas.X(xCm), canvas.Y(yCm), canvas.TextWidth(widest), canvas.TextHeight(widest)};
}

void DrawLeftOut(SheetCanvas &canvas, const QString &note, double xCm, double yCm,
                 std::size_t count)
{
    if (count > 0)
        canvas.Text(xCm, yCm, note.arg(count));
}

int DetailOf(const std::vector<FigureDetail> &details, QPoint onFigure)
{
    int found = -1;
    for (bool deeper = true; deeper;) {
        deeper = false;
        for (std::size_t k = 0; k < details.size(); ++k)
            if (details[k].within == found && details[k].Shows(onFigure)) {
                found = static_cast<int>(k);
                deeper = true;
                break;
            }
    }
    return found;
}

namespace {

constexpr int LayoutRounds = 8;     // the figure drawn again with its details' windows marked
constexpr double FirstReach = 1.2;  // a detail's closest points this many names high apart
constexpr double LeastZoom = 1.5;
constexpr double LargestZoom = 32;  // a 3 cm tooth of a 6 m wall 2.5 cm on paper, its sides measured
constexpr double ZoomStep = 1.3;
constexpr std::size_t MostPieces = 48; // of one stretch, some eight pages of details
constexpr int MostDepth = 2; // a detail within a detail within a detail, and no deeper

// Boxes about the anchors, those nearer than `join` one box.
std::vector<QRect> Clusters(const std::vector<QPoint> &anchors, int join)
{
    std::vector<QRect> boxes;
    for (const QPoint &anchor : anchors)
        boxes.emplace_back(anchor - QPoint(join / 2, join / 2), QSize(join, join));
    return boxes;
}

// Boxes that meet one another united, and each grown by the whole features it meets.
std::vector<QRect> Merged(std::vector<QRect> boxes, const std::vector<QRect> &wholes)
{
    for (bool merged = true; merged;) {
        merged = false;
        for (QRect &box : boxes)
            for (const QRect &whole : wholes)
                if (box.intersects(whole) && !box.contains(whole)) {
                    box = box.united(whole);
                    merged = true;
                }
        std::sort(boxes.begin(), boxes.end(),
                  [](const QRect &a, const QRect &b) { return a.left() < b.left(); });
        std::vector<QRect> kept;
        for (const QRect &box : boxes) {
            bool joined = false;
            // sorted by their left edge: a box meets only those whose left edge lies before
            // its right one
            for (auto other = kept.rbegin(); other != kept.rend(); ++other)
                if (other->intersects(box)) {
                    *other = other->united(box);
                    joined = merged = true;
                    break;
                }
            if (!joined)
                kept.push_back(box);
        }
        boxes = std::move(kept);
    }
    return boxes;
}

// The window grown over every whole feature it cuts.
QRect Uncut(QRect window, const std::vector<QRect> &wholes)
{
    for (bool grown = true; grown;) {
        grown = false;
        for (const QRect &whole : wholes)
            if (window.intersects(whole) && !window.contains(whole)) {
                window |= whole;
                grown = true;
            }
    }
    return window;
}

// The least distance between two points within the box, a name's height where none are two;
// pairs `tiny` or closer left out.
int Closest(const std::vector<QPoint> &points, const QRect &box, int nameHeight, int tiny = 1)
{
    std::vector<QPoint> inside;
    for (const QPoint &p : points)
        if (box.contains(p))
            inside.push_back(p);
    std::sort(inside.begin(), inside.end(),
              [](const QPoint &a, const QPoint &b) { return a.x() < b.x(); });
    int closest = std::numeric_limits<int>::max();
    const int one = std::max(tiny, 1); // points at one place name one place
    for (std::size_t a = 0; a < inside.size(); ++a)
        for (std::size_t b = a + 1; b < inside.size(); ++b) {
            if (inside[b].x() - inside[a].x() >= closest)
                break;
            const int apart = Apart(inside[a], inside[b]);
            if (apart > one)
                closest = std::min(closest, apart);
        }
    return closest == std::numeric_limits<int>::max() ? nameHeight : closest;
}

// Where to cut [from, to] into `count` pieces, each cut moved off the whole features it would
// cut through.
std::vector<int> Cuts(int from, int to, int count, const std::vector<std::pair<int, int>> &wholes)
{
    std::vector<int> cuts{from};
    for (int k = 1; k < count; ++k) {
        int cut = from + static_cast<int>(static_cast<long long>(to - from) * k / count);
        for (const auto &[low, high] : wholes)
            if (low < cut && cut < high) // to the nearer end of the feature
                cut = cut - low < high - cut ? low - 1 : high + 1;
        if (cut > cuts.back() && cut < to)
            cuts.push_back(cut);
    }
    cuts.push_back(to);
    return cuts;
}

// The box cut into pieces of at most `most` at the zoom, between whole features.
std::vector<QRect> Pieces(const QRect &box, double zoom, QSize most,
                          const std::vector<QRect> &wholes)
{
    const int across = static_cast<int>(std::ceil(box.width() * zoom / std::max(1, most.width())));
    const int down = static_cast<int>(std::ceil(box.height() * zoom / std::max(1, most.height())));
    std::vector<std::pair<int, int>> xs, ys;
    for (const QRect &whole : wholes)
        if (whole.intersects(box)) {
            xs.emplace_back(whole.left(), whole.right());
            ys.emplace_back(whole.top(), whole.bottom());
        }
    const std::vector<int> xCuts = Cuts(box.left(), box.right(), std::max(1, across), xs);
    const std::vector<int> yCuts = Cuts(box.top(), box.bottom(), std::max(1, down), ys);
    std::vector<QRect> pieces;
    for (std::size_t y = 0; y + 1 < yCuts.size(); ++y)
        for (std::size_t x = 0; x + 1 < xCuts.size(); ++x)
            pieces.emplace_back(QPoint(xCuts[x], yCuts[y]), QPoint(xCuts[x + 1], yCuts[y + 1]));
    return pieces;
}

// The part of the window whose drawing in the frame takes `content`, within the window.
QRect WindowOf(const FigureDetail &detail, const QRect &content)
{
    const QPointF from = QPointF(content.topLeft() - detail.frame.topLeft()) / detail.zoom;
    const QPointF to = QPointF(content.bottomRight() - detail.frame.topLeft()) / detail.zoom;
    const QPoint origin = detail.window.topLeft();
    return QRect(origin + QPoint(int(std::floor(from.x())), int(std::floor(from.y()))),
                 origin + QPoint(int(std::ceil(to.x())), int(std::ceil(to.y())))) &
           detail.window;
}

// Each frame cut down to what its detail draws, a little apart: the margin a frame keeps for
// labels all round, where a stretch's labels stand on one side only (the teeth of a wall), made
// it too tall for the room its figure's page has. A frame whose labels then find no place keeps
// its margin. `texts`: the box of each one's texts; `left`: how many labels each left waiting.
void Trim(const SheetMapping &mapping, const CrowdedFigure &figure,
          std::vector<FigureDetail> &details, const std::vector<QPoint> &anchors, int nameHeight,
          const std::vector<QRect> &texts, const std::vector<std::size_t> &left)
{
    const int apart = nameHeight / 2;
    std::vector<FigureDetail> trimmed = details;
    for (std::size_t d = 0; d < details.size(); ++d) {
        FigureDetail &detail = trimmed[d];
        QRect content = texts[d] & detail.frame;
        const auto add = [&](QPoint onFigure) {
            if (detail.Shows(onFigure))
                content |= QRect(detail.At(onFigure), QSize(1, 1));
        };
        for (const QPoint &p : anchors)
            add(p);
        // the points and the middles of the sides between them, measured where they lie
        for (std::size_t k = 0; k < figure.points.size(); ++k) {
            add(figure.points[k]);
            if (k + 1 < figure.points.size())
                add((figure.points[k] + figure.points[k + 1]) / 2);
        }
        for (const QRect &whole : figure.wholes)
            if (whole.intersects(detail.window)) {
                add(whole.topLeft());
                add(whole.bottomRight());
            }
        if (content.isEmpty())
            continue;
        const QRect window = WindowOf(detail, content.adjusted(-apart, -apart, apart, apart));
        detail.frame = QRect(detail.frame.topLeft(), FrameSize(window, detail.zoom));
        detail.window = window;
    }
    if (trimmed == details)
        return;
    for (std::size_t d = 0; d < trimmed.size(); ++d) {
        SheetCanvas measuring(mapping);
        if (figure.detail(measuring, trimmed, d).size() <= left[d])
            details[d] = trimmed[d];
    }
}

// The points within the box with another (not at one place) `apart` or closer.
std::vector<QPoint> TinyPoints(const std::vector<QPoint> &points, const QRect &box, int apart)
{
    std::vector<QPoint> inside, tiny;
    for (const QPoint &p : points)
        if (box.contains(p))
            inside.push_back(p);
    for (const QPoint &p : inside)
        if (std::any_of(inside.begin(), inside.end(), [&](QPoint q) {
                return Apart(p, q) > 1 && Apart(p, q) <= apart;
            }))
            tiny.push_back(p);
    return tiny;
}

// Whether the points, joined where `apart` or closer, make clusters each of which a detail at
// the zoom draws within `size`.
bool SmallClusters(const std::vector<QPoint> &points, int apart, double zoom, QSize size)
{
    std::vector<int> cluster(points.size(), -1);
    std::vector<QRect> boxes;
    for (std::size_t first = 0; first < points.size(); ++first) {
        if (cluster[first] >= 0)
            continue;
        const int id = static_cast<int>(boxes.size());
        boxes.emplace_back(points[first], QSize(1, 1));
        cluster[first] = id;
        for (std::vector<std::size_t> open{first}; !open.empty();) {
            const QPoint at = points[open.back()];
            open.pop_back();
            for (std::size_t k = 0; k < points.size(); ++k)
                if (cluster[k] < 0 && Apart(at, points[k]) <= apart) {
                    cluster[k] = id;
                    boxes.back() |= QRect(points[k], QSize(1, 1));
                    open.push_back(k);
                }
        }
        if (boxes.back().width() * zoom > size.width() ||
            boxes.back().height() * zoom > size.height())
            return false;
    }
    return true;
}

// Region `r` grown by `by`, short of the other regions.
QRect Reached(const std::vector<QRect> &regions, std::size_t r, int by)
{
    const QRect own = regions[r];
    QRect room = own.adjusted(-by, -by, by, by);
    for (std::size_t k = 0; k < regions.size(); ++k) {
        const QRect other = regions[k];
        if (k == r || !room.intersects(other))
            continue;
        if (other.left() > own.right())
            room.setRight(std::min(room.right(), other.left() - 1));
        else if (other.right() < own.left())
            room.setLeft(std::max(room.left(), other.right() + 1));
        else if (other.top() > own.bottom())
            room.setBottom(std::min(room.bottom(), other.top() - 1));
        else if (other.bottom() < own.top())
            room.setTop(std::max(room.top(), other.bottom() + 1));
        else
            return own; // regions that meet: each keeps to its own
    }
    return room;
}

// A stretch's details: the least zoom from its closest points on at which every label of each
// piece finds its place, at most the largest. On a figure that nests, points too close for the
// largest zoom (a tooth on a tooth) set no zoom: the labels left about them alone are named in
// details within these (`forInner`), as the others' zoom shows them.
std::vector<FigureDetail> FitAnew(const SheetMapping &mapping, const CrowdedFigure &figure,
                                  const DetailRoom &room, const QRect &stretch,
                                  const std::vector<QPoint> &anchors,
                                  std::vector<QPoint> &waiting, double least, double largest,
                                  bool *forInner)
{
    const int margin = 3 * room.nameHeight; // about the frame's edge: a name and its leader
    const int caption = room.nameHeight + room.nameHeight / 4;
    const QSize most(room.further.width() - 2 * margin,
                     room.further.height() - caption - 2 * margin);
    int tinyApart = figure.nests ? static_cast<int>(FirstReach * room.nameHeight / largest) : 0;
    std::vector<QPoint> tiny =
        tinyApart > 1 ? TinyPoints(figure.points, stretch, tinyApart) : std::vector<QPoint>{};
    if (figure.nests) {
        // small teeth on larger ones: the zoom of the small ones made each large tooth a page of
        // its own. Where the small ones stand in clusters apart, the stretch is drawn at the zoom
        // a page holds, and each cluster in a small detail within it.
        const int closest =
            Closest(figure.points, stretch, room.nameHeight, tiny.empty() ? 1 : tinyApart);
        const double wanted = FirstReach * room.nameHeight / std::max(closest, 1);
        const double fits =
            std::max(least, std::min(most.width() / double(std::max(1, stretch.width())),
                                     most.height() / double(std::max(1, stretch.height()))));
        // each cluster within a quarter of a page: several to a page of details
        const QSize quarter(most.width() / 2, most.height() / 2);
        const auto inStretch = std::count_if(figure.points.begin(), figure.points.end(),
                                             [&](QPoint p) { return stretch.contains(p); });
        // only features that want half the largest zoom (a 2 cm tooth on a 6 m wall): clusters
        // of a saw-tooth's closer teeth named apart from the rest lost a length its place.
        // Small teeth close along a long flank join in clusters larger than a quarter page at
        // the zoom a page holds: the stretch drawn larger, on a few pieces, parts them.
        for (double outer = fits; wanted >= largest / 2 && wanted > outer * ZoomStep;
             outer *= ZoomStep) {
            const int apart = static_cast<int>(FirstReach * room.nameHeight / outer);
            if (apart <= tinyApart)
                break;
            std::vector<QPoint> small = TinyPoints(figure.points, stretch, apart);
            if (small.empty() || static_cast<long>(small.size()) >= inStretch)
                continue;
            if (SmallClusters(small, apart, std::min(wanted, largest), quarter)) {
                tinyApart = apart;
                tiny = std::move(small);
                break;
            }
        }
    }
    const int closest =
        Closest(figure.points, stretch, room.nameHeight, tiny.empty() ? 1 : tinyApart);
    double zoom = std::clamp(FirstReach * room.nameHeight / std::max(closest, 1), least,
                             std::max(least, largest));
    std::vector<FigureDetail> details;
    bool overflowed = false;
    int reaching = 0; // figure pixels a window reaches past its region
    for (;;) {
        details.clear();
        const int pad = static_cast<int>(std::ceil(margin / zoom));
        for (const QRect &piece : Pieces(stretch, zoom, most, figure.wholes)) {
            // as tight as what it shows: a stretch along a curve leaves its middle empty
            QRect tight;
            const auto add = [&tight](const QRect &r) { tight = tight.isNull() ? r : tight | r; };
            for (const std::vector<QPoint> *points : {&anchors, &figure.points})
                for (const QPoint &p : *points)
                    if (piece.contains(p))
                        add(QRect(p, QSize(1, 1)));
            if (tight.isNull())
                continue;
            for (const QRect &whole : figure.wholes)
                if (whole.intersects(tight))
                    add(whole);
            // the margin cut no whole feature either: an element's ring cut by the frame left
            // its number to the figure, where it had no place
            QRect window = Uncut(tight.adjusted(-pad, -pad, pad, pad), figure.wholes);
            for (std::size_t r = 0; r < figure.regions.size(); ++r)
                if (figure.regions[r].contains(tight.center()))
                    window &= reaching ? Reached(figure.regions, r, reaching)
                                       : figure.regions[r]; // nor the other figure's points
            details.push_back({window, QRect(room.further.topLeft(), FrameSize(window, zoom)),
                               zoom, 0});
        }
        std::vector<QPoint> left;
        std::vector<QRect> texts;        // what each detail drew, for its frame's size
        std::vector<std::size_t> leftIn; // how many labels each left
        bool nearTiny = !tiny.empty();
        const int reach = tinyApart + static_cast<int>(std::ceil(margin / zoom));
        for (std::size_t d = 0; d < details.size(); ++d) {
            SheetCanvas measuring(mapping);
            const std::vector<QPoint> own = figure.detail(measuring, details, d);
            texts.push_back(measuring.TextExtent());
            leftIn.push_back(own.size());
            left.insert(left.end(), own.begin(), own.end());
            for (const QPoint &inFrame : own) {
                const QPoint at = details[d].window.topLeft() +
                                  (QPointF(inFrame - details[d].frame.topLeft()) / zoom).toPoint();
                nearTiny = nearTiny && std::any_of(tiny.begin(), tiny.end(), [&](QPoint t) {
                    return Apart(at, t) <= reach;
                });
            }
        }
        // a piece that whole features leave larger than a page at this zoom: the zoom the page
        // holds, and no larger
        bool overflows = false;
        for (const FigureDetail &detail : details)
            overflows = overflows || detail.frame.width() > room.further.width() ||
                        detail.frame.height() > room.further.height() - caption;
        if (overflows && zoom > least) {
            double fits = zoom;
            for (const FigureDetail &detail : details)
                fits = std::min({fits,
                                 room.further.width() / double(std::max(1, detail.window.width())),
                                 (room.further.height() - caption) /
                                     double(std::max(1, detail.window.height()))});
            zoom = std::max(least, fits * 0.98);
            overflowed = true;
            continue;
        }
        const bool last = zoom >= largest || details.size() > MostPieces || overflowed;
        if (forInner)
            *forInner = !left.empty() && nearTiny;
        if (last && !left.empty() && !nearTiny && figure.pastRegion > 0 && reaching == 0 &&
            !overflowed) {
            // a name on the region's outer line had no room past it at any zoom
            reaching = static_cast<int>(std::ceil(figure.pastRegion / zoom));
            continue;
        }
        if (left.empty() || last || nearTiny) {
            waiting.insert(waiting.end(), left.begin(), left.end());
            Trim(mapping, figure, details, anchors, room.nameHeight, texts, leftIn);
            return details;
        }
        zoom = std::min(largest, zoom * ZoomStep);
    }
}

// A stretch's fitting, which depends only on the stretch, the zooms and the anchors near it:
// each round of a layout, and each round of the details within a detail, fitted every stretch
// again, most of them as they were.
struct Fit {
    std::vector<FigureDetail> details;
    std::vector<QPoint> waiting;
    bool forInner = false;
};
using FitCache = std::map<std::vector<long long>, Fit>;

std::vector<FigureDetail> Fitted(FitCache &cache, const SheetMapping &mapping,
                                 const CrowdedFigure &figure, const DetailRoom &room,
                                 const QRect &stretch, const std::vector<QPoint> &anchors,
                                 std::vector<QPoint> &waiting, double least = LeastZoom,
                                 double largest = LargestZoom, bool *forInner = nullptr)
{
    // a window is the stretch with its whole features, a margin of at most this about them
    const int pad = static_cast<int>(std::ceil(3 * room.nameHeight / least)) + 1;
    const QRect near =
        Uncut(Uncut(stretch, figure.wholes).adjusted(-pad, -pad, pad, pad), figure.wholes);
    std::vector<std::pair<int, int>> shown;
    for (const QPoint &anchor : anchors)
        if (near.contains(anchor))
            shown.emplace_back(anchor.x(), anchor.y());
    std::sort(shown.begin(), shown.end());
    shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
    std::vector<long long> key{stretch.left(), stretch.top(), stretch.right(), stretch.bottom(),
                               std::bit_cast<long long>(least), std::bit_cast<long long>(largest)};
    for (const auto &[x, y] : shown) {
        key.push_back(x);
        key.push_back(y);
    }
    auto found = cache.find(key);
    if (found == cache.end()) {
        Fit fit;
        fit.details = FitAnew(mapping, figure, room, stretch, anchors, fit.waiting, least,
                              largest, &fit.forInner);
        found = cache.emplace(std::move(key), std::move(fit)).first;
    }
    const Fit &fit = found->second;
    waiting.insert(waiting.end(), fit.waiting.begin(), fit.waiting.end());
    if (forInner)
        *forInner = fit.forInner;
    return fit.details;
}

// The frames of `later` on pages of details after the figure's, each on the first that has room
// for it, in that order; how many pages of details they take.
int PlaceFurther(std::vector<FigureDetail> &details, const std::vector<std::size_t> &later,
                 const DetailRoom &room)
{
    std::vector<std::vector<QRect>> further;
    for (const std::size_t d : later) {
        FigureDetail &detail = details[d];
        const QSize size = detail.frame.size();
        bool placed = false;
        for (std::size_t p = 0; p < further.size() && !placed; ++p)
            if (const std::optional<QRect> frame = FreeFrame(size, room.nameHeight,
                                                             room.captionWidth, room.further,
                                                             further[p])) {
                detail.frame = *frame;
                detail.page = static_cast<int>(p) + 2;
                placed = true;
            }
        if (placed)
            continue;
        further.emplace_back();
        const std::optional<QRect> frame =
            FreeFrame(size, room.nameHeight, room.captionWidth, room.further, further.back());
        // larger than a page's room: from its top left, as much as the paper shows, alone
        detail.frame = frame ? *frame
                             : QRect(room.further.topLeft() +
                                         QPoint(0, room.nameHeight + room.nameHeight / 4),
                                     size);
        if (!frame)
            further.back().push_back(room.further);
        detail.page = static_cast<int>(further.size()) + 1;
    }
    return static_cast<int>(further.size());
}

// Each detail's frame on the figure's page where it finds room, else on the first page of
// details that has room for it: taken in their numbers' order, or tallest first where that
// takes fewer pages (small frames scattered over a page left no room for a taller one, which
// took a page of its own).
int PlaceFrames(std::vector<FigureDetail> &details, const DetailRoom &room)
{
    std::vector<QRect> first = room.taken;
    std::vector<std::size_t> later;
    for (std::size_t d = 0; d < details.size(); ++d) {
        FigureDetail &detail = details[d];
        if (const std::optional<QRect> frame = FreeFrame(detail.frame.size(), room.nameHeight,
                                                         room.captionWidth, room.first, first)) {
            detail.frame = *frame;
            detail.page = 1;
        } else {
            later.push_back(d);
        }
    }
    std::vector<FigureDetail> tallestFirst = details;
    std::vector<std::size_t> byHeight = later;
    std::stable_sort(byHeight.begin(), byHeight.end(), [&details](std::size_t a, std::size_t b) {
        return details[a].frame.height() > details[b].frame.height();
    });
    const int inOrder = PlaceFurther(details, later, room);
    if (byHeight == later)
        return 1 + inOrder;
    if (const int tallest = PlaceFurther(tallestFirst, byHeight, room); tallest < inOrder) {
        details = std::move(tallestFirst);
        return 1 + tallest;
    }
    return 1 + inOrder;
}

// The region of the figure the point lies in (one of two figures side by side); -1 in none.
int RegionOf(const CrowdedFigure &figure, QPoint p)
{
    for (std::size_t r = 0; r < figure.regions.size(); ++r)
        if (figure.regions[r].contains(p))
            return static_cast<int>(r);
    return -1;
}

// The distance from the point to the box, along the farther axis; 0 within it.
int ApartFromBox(QPoint p, const QRect &box)
{
    const int dx = std::max({box.left() - p.x(), p.x() - box.right(), 0});
    const int dy = std::max({box.top() - p.y(), p.y() - box.bottom(), 0});
    return std::max(dx, dy);
}

// An anchor that waits just outside a window of the round before lost its place to the window's
// edge or number; the window grown to it would take the next point's place, one point a round
// along a comb of small teeth, until the rounds run out. So the stretch takes in at once the run
// of points beyond it each within two names of the one before, up to a window or the region's
// edge.
void TakeCloseRuns(std::vector<QPoint> &anchors, const std::vector<QPoint> &waiting,
                   const std::vector<FigureDetail> &details, const CrowdedFigure &figure,
                   int nameHeight)
{
    const int nearWindow = 3 * nameHeight; // a name, its gap and its leader past the edge
    const int run = 2 * nameHeight;
    std::vector<QPoint> taken;
    for (const QPoint &anchor : waiting)
        if (DetailOf(details, anchor) < 0 &&
            std::any_of(details.begin(), details.end(), [&](const FigureDetail &detail) {
                return ApartFromBox(anchor, detail.window) <= nearWindow;
            }))
            taken.push_back(anchor);
    std::vector<bool> in(figure.points.size(), false);
    for (std::size_t k = 0; k < taken.size(); ++k)
        for (std::size_t p = 0; p < figure.points.size(); ++p) {
            const QPoint point = figure.points[p];
            if (in[p] || Apart(point, taken[k]) > run || DetailOf(details, point) >= 0 ||
                RegionOf(figure, point) != RegionOf(figure, taken[k]))
                continue;
            in[p] = true;
            taken.push_back(point);
            anchors.push_back(point);
        }
}

// How many details the detail lies within.
int Depth(const std::vector<FigureDetail> &details, std::size_t d)
{
    int depth = 0;
    for (int k = details[d].within; k >= 0; k = details[static_cast<std::size_t>(k)].within)
        ++depth;
    return depth;
}

// The stretches of the anchors, each as tight as its anchors and the whole features in it.
std::vector<QRect> Stretches(const std::vector<QPoint> &anchors, const std::vector<QRect> &wholes,
                             int join)
{
    std::vector<QRect> stretches;
    for (const QRect &box : Merged(Clusters(anchors, join), wholes)) {
        QRect tight;
        const auto add = [&tight](const QRect &r) { tight = tight.isNull() ? r : tight | r; };
        for (const QPoint &anchor : anchors)
            if (box.contains(anchor))
                add(QRect(anchor, QSize(1, 1)));
        for (const QRect &whole : wholes)
            if (box.contains(whole))
                add(whole);
        stretches.push_back(tight);
    }
    std::sort(stretches.begin(), stretches.end(), [](const QRect &a, const QRect &b) {
        return std::pair(a.top(), a.left()) < std::pair(b.top(), b.left());
    });
    return stretches;
}

// The details numbered as the sheet shows them: measured with other numbers (none, or one
// digit for two), a window's number took a label's place on the sheet, which then went where it
// must, on a long leader.
void Number(std::vector<FigureDetail> &details, int first)
{
    for (std::size_t k = 0; k < details.size(); ++k)
        details[k].number = first + static_cast<int>(k);
}

// The details within a detail at `zoom` of a stretch of its anchors joined `join` apart. Small
// teeth a few centimetres apart along a flank, joined by the names between them, made one
// stretch at the zoom of its smallest tooth: pages of pieces. Such a stretch is parted where its
// anchors stand farther apart, each part fitted alone, where it is large or the parts take less
// of the pages.
std::vector<FigureDetail> FittedApart(FitCache &cache, const SheetMapping &mapping,
                                      const CrowdedFigure &figure, const DetailRoom &room,
                                      const QRect &stretch,
                                      const std::vector<QPoint> &anchors,
                                      const std::vector<QRect> &wholes, double zoom, int join)
{
    std::vector<QPoint> unused;
    std::vector<FigureDetail> pieces = Fitted(cache, mapping, figure, room, stretch, anchors,
                                              unused, zoom * ZoomStep, zoom * LargestZoom);
    const QSize quarter(room.further.width() / 2, room.further.height() / 2);
    const bool large =
        pieces.size() > 1 || std::any_of(pieces.begin(), pieces.end(), [&](const FigureDetail &p) {
            return p.frame.width() > quarter.width() || p.frame.height() > quarter.height();
        });
    // what frames take of the pages, their captions and gaps with them
    const auto taken = [&room](const std::vector<FigureDetail> &frames) {
        long long area = 0;
        for (const FigureDetail &p : frames) {
            const QRect box = Claimed(p.frame, room.nameHeight, room.captionWidth);
            area += static_cast<long long>(box.width()) * box.height();
        }
        return area;
    };
    std::vector<QPoint> own;
    for (const QPoint &anchor : anchors)
        if (stretch.contains(anchor))
            own.push_back(anchor);
    for (int finer = join / 2; finer >= 2; finer /= 2) {
        const std::vector<QRect> parts = Stretches(own, wholes, finer);
        if (parts.size() < 2)
            continue;
        std::vector<FigureDetail> apart;
        for (const QRect &part : parts)
            for (const FigureDetail &piece :
                 FittedApart(cache, mapping, figure, room, part, anchors, wholes, zoom, finer))
                // one within the window of one before names nothing: that one names its points
                if (std::none_of(apart.begin(), apart.end(), [&piece](const FigureDetail &p) {
                        return p.window.contains(piece.window);
                    }))
                    apart.push_back(piece);
        // two small teeth a flank apart, joined by the flank's length, took a frame of a
        // quarter page at the smaller one's zoom, three of which took a page of their own
        if (large || taken(apart) < taken(pieces))
            pieces = std::move(apart);
        break;
    }
    return pieces;
}

// The anchors of the labels each detail finds no place for, with `onFigure` the figure's too;
// and which details draw no text in their frames.
struct Measured {
    std::vector<QPoint> waiting;
    std::vector<bool> empty;
};
Measured Measure(const SheetMapping &mapping, const CrowdedFigure &figure,
                 const std::vector<FigureDetail> &details, bool onFigure = false)
{
    Measured measured;
    if (onFigure) {
        SheetCanvas measuring(mapping);
        measured.waiting = figure.figure(measuring, details);
    }
    for (std::size_t d = 0; d < details.size(); ++d) {
        SheetCanvas measuring(mapping);
        const std::vector<QPoint> own = figure.detail(measuring, details, d);
        measured.waiting.insert(measured.waiting.end(), own.begin(), own.end());
        measured.empty.push_back((measuring.TextExtent() & details[d].frame).isEmpty());
    }
    return measured;
}

// The details less those `dropped`, those within them numbered on.
std::vector<FigureDetail> Without(const std::vector<FigureDetail> &details,
                                  const std::vector<std::size_t> &dropped, int firstNumber)
{
    std::vector<FigureDetail> fewer;
    std::vector<int> index(details.size(), -1);
    for (std::size_t d = 0; d < details.size(); ++d)
        if (std::find(dropped.begin(), dropped.end(), d) == dropped.end()) {
            index[d] = static_cast<int>(fewer.size());
            fewer.push_back(details[d]);
        }
    for (FigureDetail &detail : fewer)
        if (detail.within >= 0)
            detail.within = index[static_cast<std::size_t>(detail.within)];
    Number(fewer, firstNumber);
    return fewer;
}

// The details that draw no label, their points named by a window before theirs that they
// overlap: dropped where no label then waits that did not, all at once, else each alone.
// `onFigure`: the figure's own details too, and the labels waiting on the figure with them.
// `measured`: the details' measure, which this keeps.
void DropEmpty(const SheetMapping &mapping, const CrowdedFigure &figure, const DetailRoom &room,
               std::vector<FigureDetail> &details, Measured &measured, bool onFigure)
{
    std::vector<std::size_t> empty;
    for (std::size_t d = 0; d < details.size(); ++d) {
        const int index = static_cast<int>(d);
        if (measured.empty[d] && (details[d].within >= 0 || onFigure) &&
            std::none_of(details.begin(), details.end(),
                         [index](const FigureDetail &other) { return other.within == index; }))
            empty.push_back(d);
    }
    if (empty.empty())
        return;
    const auto drop = [&](const std::vector<std::size_t> &dropped) {
        std::vector<FigureDetail> fewer = Without(details, dropped, room.firstNumber);
        Measured left = Measure(mapping, figure, fewer, onFigure);
        if (left.waiting.size() > measured.waiting.size())
            return false;
        details = std::move(fewer);
        measured = std::move(left);
        return true;
    };
    if (drop(empty) || empty.size() == 1)
        return;
    for (auto d = empty.rbegin(); d != empty.rend(); ++d)
        drop({*d});
}

// Within each detail some of whose labels find no place even at its largest zoom (a tiny tooth
// on a larger one), the stretches of those labels drawn larger again, by the same rules, as
// details of that detail; those looked at in turn. `leftIn`: the details with such labels.
void Nest(FitCache &cache, const SheetMapping &mapping, const CrowdedFigure &figure,
          const DetailRoom &room,
          std::vector<bool> leftIn, std::vector<FigureDetail> &details,
          std::vector<QPoint> &waiting)
{
    for (std::size_t d = 0; d < details.size(); ++d) { // those added are looked at in turn
        if ((d < leftIn.size() && !leftIn[d]) || Depth(details, d) >= MostDepth)
            continue;
        const FigureDetail parent = details[d];
        // anchors a few names apart in the detail's frame: one stretch
        const int join = std::max(1, static_cast<int>(3 * room.nameHeight / parent.zoom));
        std::vector<QRect> wholes;
        for (const QRect &whole : figure.wholes)
            if (parent.window.contains(whole))
                wholes.push_back(whole);
        std::vector<QPoint> anchors;
        std::vector<QRect> stretches;
        std::vector<FigureDetail> inner;
        // the windows within take the places of some of the detail's labels: those join them
        for (int round = 0; round < LayoutRounds; ++round) {
            std::vector<FigureDetail> trial = details;
            trial.insert(trial.end(), inner.begin(), inner.end());
            Number(trial, room.firstNumber);
            SheetCanvas measuring(mapping);
            const std::vector<QPoint> left = figure.detail(measuring, trial, d);
            if (left.empty())
                break;
            // one that lost its place to a window within lies in a stretch but may lie in no
            // window of its parts, which are fitted to it again
            bool shown = true;
            for (const QPoint &inFrame : left) { // a detail's anchors stand in its frame
                const QPoint anchor =
                    parent.window.topLeft() +
                    (QPointF(inFrame - parent.frame.topLeft()) / parent.zoom).toPoint();
                anchors.push_back(anchor);
                shown = shown && std::any_of(inner.begin(), inner.end(),
                                             [&](const FigureDetail &i) {
                                                 return i.Shows(anchor);
                                             });
            }
            const std::vector<QRect> grown = Stretches(anchors, wholes, join);
            if (grown == stretches && shown)
                break; // what is left waits
            stretches = grown;
            inner.clear();
            for (const QRect &stretch : stretches)
                for (FigureDetail piece : FittedApart(cache, mapping, figure, room, stretch,
                                                      anchors, wholes, parent.zoom, join)) {
                    piece.window &= parent.window;
                    piece.within = static_cast<int>(d);
                    if (!piece.window.isEmpty())
                        inner.push_back(piece);
                }
        }
        details.insert(details.end(), inner.begin(), inner.end());
    }
    Number(details, room.firstNumber);
    Measured measured = Measure(mapping, figure, details);
    DropEmpty(mapping, figure, room, details, measured, false);
    waiting = std::move(measured.waiting);
}

} // namespace

DetailLayout LayOutDetails(const SheetMapping &mapping, const CrowdedFigure &figure,
                           const DetailRoom &room)
{
    DetailLayout layout;
    FitCache cache;
    bool someEmpty = false; // a detail of the figure's drew no text: measured again at the end
    std::vector<QRect> stretches;
    std::vector<QPoint> anchors; // every anchor that waited, round after round
    const int join = 3 * room.nameHeight; // anchors nearer than a few names: one stretch
    for (int round = 0;; ++round) {
        std::vector<QPoint> waiting;
        {
            SheetCanvas measuring(mapping);
            waiting = figure.figure(measuring, layout.details);
        }
        if (waiting.empty())
            break;
        if (round == LayoutRounds) {
            layout.waiting.insert(layout.waiting.end(), waiting.begin(), waiting.end());
            break;
        }
        anchors.insert(anchors.end(), waiting.begin(), waiting.end());
        TakeCloseRuns(anchors, waiting, layout.details, figure, room.nameHeight);
        // each stretch as tight as its anchors and the whole features in it: a frame's own
        // margin is set by its zoom
        // a stretch keeps within one region (one of two figures side by side)
        const auto regionOf = [&figure](QPoint p) { return RegionOf(figure, p); };
        std::vector<QRect> grown;
        for (int region = -1; region < static_cast<int>(figure.regions.size()); ++region) {
            std::vector<QPoint> own;
            for (const QPoint &anchor : anchors)
                if (regionOf(anchor) == region)
                    own.push_back(anchor);
            std::vector<QRect> wholes;
            for (const QRect &whole : figure.wholes)
                if (regionOf(whole.center()) == region)
                    wholes.push_back(whole);
            for (const QRect &box : Merged(Clusters(own, join), wholes)) {
                QRect tight;
                const auto add = [&tight](const QRect &r) {
                    tight = tight.isNull() ? r : tight | r;
                };
                for (const QPoint &anchor : own)
                    if (box.contains(anchor))
                        add(QRect(anchor, QSize(1, 1)));
                for (const QRect &whole : wholes)
                    if (box.contains(whole))
                        add(whole);
                grown.push_back(tight);
            }
        }
        std::sort(grown.begin(), grown.end(), [](const QRect &a, const QRect &b) {
            return std::pair(a.top(), a.left()) < std::pair(b.top(), b.left());
        });
        // no stretch grows and every anchor that waits lies in a window: what waits stays on
        // the figure. One that lost its place to the windows of the round before lies in a
        // stretch but in no window of its pieces, which are fitted to it again.
        const bool shown = std::all_of(waiting.begin(), waiting.end(), [&](QPoint anchor) {
            return DetailOf(layout.details, anchor) >= 0;
        });
        if (grown == stretches && shown) {
            layout.waiting = waiting;
            break;
        }
        stretches = grown; // numbered as read on the figure: from the top, left to right
        std::vector<std::vector<FigureDetail>> pieces;
        std::vector<QPoint> left;
        std::vector<bool> forInner; // labels left only for details within its details
        for (const QRect &stretch : stretches) {
            bool inner = false;
            pieces.push_back(
                Fitted(cache, mapping, figure, room, stretch, anchors, left, LeastZoom,
                       LargestZoom, &inner));
            forInner.push_back(inner);
        }
        // a point where two stretches' windows overlap is named by the first: each stretch
        // looked at again among all the others, larger where one of its labels finds no place
        std::vector<bool> leftIn;
        for (int again = 0; again < LayoutRounds; ++again) {
            layout.details.clear();
            std::vector<std::size_t> stretchOf;
            for (std::size_t k = 0; k < pieces.size(); ++k)
                for (const FigureDetail &piece : pieces[k]) {
                    layout.details.push_back(piece);
                    stretchOf.push_back(k);
                }
            Number(layout.details, room.firstNumber);
            std::vector<bool> crowded(pieces.size(), false);
            layout.waiting = left;
            leftIn.assign(layout.details.size(), false);
            someEmpty = false;
            for (std::size_t d = 0; d < layout.details.size(); ++d) {
                SheetCanvas measuring(mapping);
                const std::vector<QPoint> own = figure.detail(measuring, layout.details, d);
                someEmpty = someEmpty ||
                            (measuring.TextExtent() & layout.details[d].frame).isEmpty();
                leftIn[d] = !own.empty();
                const std::size_t k = stretchOf[d];
                // a stretch at its largest zoom, or whose labels left go to details within its
                // own, is not fitted again: the same again
                if (!own.empty() && again + 1 < LayoutRounds && !forInner[k] &&
                    pieces[k].front().zoom < LargestZoom)
                    crowded[k] = true;
                layout.waiting.insert(layout.waiting.end(), own.begin(), own.end());
            }
            if (std::find(crowded.begin(), crowded.end(), true) == crowded.end())
                break;
            for (std::size_t k = 0; k < pieces.size(); ++k)
                if (crowded[k]) {
                    std::vector<QPoint> unused;
                    bool inner = false;
                    pieces[k] = Fitted(cache, mapping, figure, room, stretches[k], anchors, unused,
                                       pieces[k].front().zoom * ZoomStep, LargestZoom, &inner);
                    forInner[k] = inner;
                }
        }
        if (figure.nests && std::find(leftIn.begin(), leftIn.end(), true) != leftIn.end())
            Nest(cache, mapping, figure, room, leftIn, layout.details, layout.waiting);
        Number(layout.details, room.firstNumber);
        layout.pages = PlaceFrames(layout.details, room);
    }
    if (someEmpty) {
        Measured measured = Measure(mapping, figure, layout.details, true);
        const std::size_t count = layout.details.size();
        DropEmpty(mapping, figure, room, layout.details, measured, true);
        if (layout.details.size() < count) {
            layout.waiting = std::move(measured.waiting);
            layout.pages = PlaceFrames(layout.details, room);
        }
    }
    return layout;
}

} // namespace sheets
