#include "sheets/multitextureblock.h"

#include "multitexture/editordrawing.h"
#include "outline/cornername.h"
#include "sheets/orderheader.h"
#include "sheets/sheetcanvas.h"
#include "sheets/sheetdetail.h"
#include "sheets/sheetfigure.h"

#include <QLineF>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <optional>

namespace sheets {

namespace {

constexpr double DashCm = 0.2;
// The film-panels sheet's parts table, cm: below the figure, and from row to row.
constexpr double PanelsTableGap = 1.0;
constexpr double PanelsTableRow = 0.6;
constexpr double RoomBottom = 28.3; // cm: above the picture sheet's footer rule

QString Name(int index)
{
    return QString::fromStdString(outline::CornerName(index));
}

// Plan cm to device pixels: x from 1 cm right of the text columns, y up from the figure's base.
struct BlockFigure {
    SheetMapping mapping;
    double left = 3;  // cm
    double base = 0;  // cm
    double scale = 1; // device pixels per plan cm
    long double X(double x) const
    {
        return x * scale + left * mapping.SheetScale * mapping.PxPerCmX - mapping.PageOffsetX;
    }
    long double Y(double y) const
    {
        return base * mapping.SheetScale * mapping.PxPerCmY - mapping.PageOffsetY - y * scale;
    }
    QPoint At(const plan::PlanPoint &p) const { return {DevicePixel(X(p.x)), DevicePixel(Y(p.y))}; }
    std::vector<QPoint> At(const std::vector<plan::PlanPoint> &points) const
    {
        std::vector<QPoint> at;
        for (const plan::PlanPoint &p : points)
            at.push_back(At(p));
        return at;
    }
};

// The block as laid out: where the plan stands, where its labels go, and its details.
struct BlockLayout {
    BlockFigure figure;
    double figureHeight = 0; // cm
    double tableGap = 0;     // cm: from the figure to the table's first row
    QRect bounds;            // the plan's labels, device pixels
    std::vector<std::vector<QPoint>> at; // the contours' points
    std::vector<QPoint> freeAt;
    bool held = false; // labels under the hard rules
    DetailLayout details;
};

// A seam as 0.2 cm dashes on the sheet from its first end.
void DashedSegment(SheetCanvas &canvas, const BlockFigure &figure, plan::PlanPoint from,
                   plan::PlanPoint to)
{
    const double length = plan::Distance(from, to);
    const double angle = std::atan2(to.y - from.y, to.x - from.x);
    const long double x0 = figure.X(from.x);
    const long double y0 = figure.Y(from.y);
    const double step = DashCm * canvas.Mapping().PxPerCmY;
    canvas.MoveTo(DevicePixel(x0), DevicePixel(y0));
    bool draw = true;
    for (int k = 1; k * step < length * figure.scale; ++k, draw = !draw) {
        const int x = DevicePixel(x0 + std::cos(angle) * k * step);
        const int y = DevicePixel(y0 - std::sin(angle) * k * step);
        if (draw)
            canvas.LineTo(x, y);
        else
            canvas.MoveTo(x, y);
    }
    const QPoint end = figure.At(to);
    canvas.LineTo(end.x(), end.y());
}

void ClosedLine(SheetCanvas &canvas, const BlockFigure &figure,
                const std::vector<plan::PlanPoint> &points)
{
    if (points.empty())
        return;
    const QPoint first = figure.At(points[0]);
    canvas.MoveTo(first.x(), first.y());
    for (const plan::PlanPoint &p : points) {
        const QPoint at = figure.At(p);
        canvas.LineTo(at.x(), at.y());
    }
    canvas.LineTo(first.x(), first.y());
}

bool Live(const multitexture::MultiPlan &split, std::size_t p)
{
    return split.Parts[p].number > -1;
}

int NamePoints(const SheetMapping &mapping, const SheetParams &params)
{
    return DevicePixel(static_cast<long double>(params.size[0]) * mapping.SheetScale);
}

void UseFont(SheetCanvas &canvas, const QFont &font)
{
    canvas.SetFont(font.family(), font.pointSize(), font.bold(), font.italic());
}

// Twice the area a polygon of device pixels encloses, whichever way it runs.
double DoubleArea(const std::vector<QPoint> &points)
{
    double sum = 0;
    for (std::size_t k = 0; k < points.size(); ++k) {
        const QPoint &a = points[k], &b = points[(k + 1) % points.size()];
        sum += double(a.x()) * b.y() - double(b.x()) * a.y();
    }
    return std::abs(sum);
}

struct CutOut {
    QPolygon outline;
    QRect box; // around it
};

// A free place for a part's number within the part, no leader: on a grid over the part, nearest
// its middle first, wholly inside it, not within a smaller part inside it (an island) nor a
// cut-out (a round cut-out's inside is clear of lines, yet not the part's). Clear of lines and
// marks, a box lies wholly inside or outside each.
std::optional<QPoint> InsidePart(PointNames &names, const std::vector<QPoint> &part,
                                 const std::vector<std::vector<QPoint>> &otherParts,
                                 const std::vector<CutOut> &cutOuts, QPoint middle, QSize size)
{
    const QPolygon polygon(QList<QPoint>(part.begin(), part.end()));
    const QRect around = polygon.boundingRect();
    const double area = DoubleArea(part);
    std::vector<QPolygon> inner;
    for (const std::vector<QPoint> &other : otherParts)
        if (DoubleArea(other) < area)
            inner.emplace_back(QList<QPoint>(other.begin(), other.end()));
    const int step = std::max(2, size.height() / 3);
    std::vector<QPoint> grid;
    for (int y = around.top(); y + size.height() <= around.bottom(); y += step)
        for (int x = around.left(); x + size.width() <= around.right(); x += step)
            grid.emplace_back(x, y);
    const QPoint half(size.width() / 2, size.height() / 2);
    std::stable_sort(grid.begin(), grid.end(), [&](QPoint a, QPoint b) {
        return (a + half - middle).manhattanLength() < (b + half - middle).manhattanLength();
    });
    for (const QPoint &corner : grid) {
        const QRect box(corner, size);
        const QPoint corners[] = {box.topLeft(), box.topRight(), box.bottomLeft(),
                                  box.bottomRight()};
        if (!std::all_of(std::begin(corners), std::end(corners), [&](QPoint c) {
                return polygon.containsPoint(c, Qt::OddEvenFill);
            }))
            continue;
        if (std::any_of(inner.begin(), inner.end(), [&](const QPolygon &island) {
                return island.containsPoint(box.center(), Qt::OddEvenFill);
            }))
            continue;
        if (std::any_of(cutOuts.begin(), cutOuts.end(), [&](const CutOut &cutOut) {
                return cutOut.box.intersects(box) &&
                       cutOut.outline.containsPoint(box.center(), Qt::OddEvenFill);
            }))
            continue;
        if (const std::optional<QPoint> free = names.Place({corner}, size))
            return free;
    }
    return std::nullopt;
}

// A place for a part's number just outside one of its sides, under the hard rules, its leader
// from a name's height within the part to the side; none where no side has one.
std::optional<QPoint> AgainstSide(SheetCanvas &canvas, PointNames &names,
                                  const std::vector<QPoint> &part, QSize size)
{
    const QPolygon polygon(QList<QPoint>(part.begin(), part.end()));
    const int h = size.height();
    for (std::size_t k = 0; k < part.size(); ++k) {
        const QPointF a = part[k], b = part[(k + 1) % part.size()];
        const double length = QLineF(a, b).length();
        if (length < h)
            continue;
        const QPointF middle = (a + b) / 2;
        const QPointF normal((b.y() - a.y()) / length * h, -(b.x() - a.x()) / length * h);
        for (const QPointF &within : {middle + normal, middle - normal})
            if (polygon.containsPoint(within.toPoint(), Qt::OddEvenFill))
                if (const std::optional<QPoint> at = names.PlaceHeld(
                        canvas, {}, size, within.toPoint(), 0, false, false))
                    return at;
    }
    return std::nullopt;
}

// The plan with its labels, or detail `view` of it; the anchors of the names that found no
// place. `last`: the sheet as printed, where a name the rules find no place for goes where it
// must.
std::vector<QPoint> DrawBlockViewMeasured(SheetCanvas &canvas, const OrderSheetData &data,
                                          const SheetParams &params, const FigurePlace &place,
                                          BlockSheet sheet, const BlockLayout &layout,
                                          const std::vector<FigureDetail> &details, int view,
                                          bool last)
{
    const SheetMapping &mapping = canvas.Mapping();
    const multitexture::MultiPageState &multi = data.multi;
    const multitexture::MultiPlan &split = multi.plan;
    const BlockFigure &figure = layout.figure;
    const bool onFigure = view < 0;
    const FigureDetail *detail = onFigure ? nullptr : &details[static_cast<std::size_t>(view)];
    const auto ours = [&](QPoint p) { return DetailOf(details, p) == view; };
    const int line1 = Line1Pen(mapping, params);
    const int line2 = Line2Pen(mapping, params);
    const int namePoints = NamePoints(mapping, params);
    PointNames names(canvas, onFigure ? layout.bounds : detail->frame);
    // a plan of too many points for details leaves out what finds no place, and says so
    names.HoldToRules(PointNames::LeaderReach(mapping), last && layout.held);
    if (!onFigure) {
        canvas.SetFont(params.fontName, namePoints, true);
        DrawDetailFrame(canvas, names, *detail, data.header.detail);
        canvas.SetPen(line1);
        DrawDetailWalls(canvas, names, *detail, layout.at, MarkRadius(mapping));
        canvas.SetPen(line2);
        std::vector<std::vector<QPoint>> parts;
        for (std::size_t p = 0; p < split.Parts.size(); ++p)
            if (Live(split, p))
                parts.push_back(figure.At(split.PartPoints[p]));
        DrawDetailWalls(canvas, names, *detail, parts, MarkRadius(mapping));
        for (std::size_t p = 0; p < multi.seams.size() && p < split.Parts.size(); ++p)
            if (Live(split, p))
                for (const multitexture::SeamSegment &seam : multi.seams[p])
                    DrawDetailDashes(canvas, names, *detail,
                                     QLine(figure.At(seam.first), figure.At(seam.second)));
        for (const QPoint &at : layout.freeAt)
            if (const QPoint larger = detail->At(at); detail->frame.contains(larger)) {
                canvas.Mark(larger.x(), larger.y());
                names.ReserveMark(larger, MarkRadius(mapping));
            }
    } else {
        canvas.SetPen(line1);
        // every line of the plan before any label, which keeps off them and off the other labels
        for (const std::vector<QPoint> &points : layout.at) {
            names.ReservePolygon(points);
            // the marks are drawn before the names: a name's white box would hide a neighbour's
            for (const QPoint &p : points)
                names.ReserveMark(p, MarkRadius(mapping));
        }
        for (std::size_t p = 0; p < split.Parts.size(); ++p)
            if (Live(split, p)) {
                names.ReservePolygon(figure.At(split.PartPoints[p]));
                if (p < multi.seams.size())
                    for (const multitexture::SeamSegment &seam : multi.seams[p])
                        names.ReserveLine(figure.At(seam.first), figure.At(seam.second));
            }
        const int nameHeight = [&] {
            canvas.SetFont(params.fontName, namePoints, true);
            return canvas.TextHeight(QStringLiteral("A"));
        }();
        for (const FigureDetail &shown : details) // the names keep off the details on the page
            if (shown.page == 1)
                names.Reserve(shown.frame.adjusted(0, -3 * nameHeight / 2, 0, 0));
        DrawDetailWindows(canvas, names, details);
    }
    // the parts' numbers: a part a detail shows whole (an island of a few centimetres) is
    // numbered there; a plan of too many points numbers each within its part before any name
    // (numbered after them, they found room only on long leaders across the cut-outs)
    const auto to = [&](QPoint p) { return onFigure ? p : detail->At(p); };
    const auto toAll = [&](std::vector<QPoint> points) {
        for (QPoint &p : points)
            p = to(p);
        return points;
    };
    std::vector<std::vector<QPoint>> partsAt; // as this view draws them
    std::vector<CutOut> cutOuts;
    for (std::size_t p = 0; p < split.Parts.size(); ++p)
        partsAt.push_back(Live(split, p) ? toAll(figure.At(split.PartPoints[p]))
                                         : std::vector<QPoint>{});
    for (std::size_t j = 1; j < layout.at.size(); ++j) {
        const std::vector<QPoint> at = toAll(layout.at[j]);
        const QPolygon outline(QList<QPoint>(at.begin(), at.end()));
        cutOuts.push_back({outline, outline.boundingRect()});
    }
    const auto numberParts = [&] {
        int number = 0;
        for (std::size_t p = 0; p < split.Parts.size(); ++p) {
            if (!Live(split, p))
                continue;
            ++number;
            if (split.PartPoints[p].empty())
                continue;
            plan::PlanPoint middle;
            QRect whole;
            for (const plan::PlanPoint &corner : split.PartPoints[p]) {
                middle = {middle.x + corner.x, middle.y + corner.y};
                const QRect one(figure.At(corner), QSize(1, 1));
                whole = whole.isNull() ? one : whole.united(one);
            }
            const auto count = static_cast<double>(split.PartPoints[p].size());
            const QPoint middleAt = figure.At({middle.x / count, middle.y / count});
            const int shownBy = DetailOf(details, middleAt);
            const bool inDetail =
                shownBy >= 0 && details[static_cast<std::size_t>(shownBy)].window.contains(whole);
            if (onFigure ? inDetail : shownBy != view || !inDetail)
                continue;
            const QPoint anchor = multitexture::CaptionAnchor(split.PartPoints[p]);
            const QPoint at = to(figure.At({double(anchor.x()), double(anchor.y())}));
            const QPoint centre = to(middleAt);
            const QString label = sheet == BlockSheet::Panels
                                      ? data.Msg(202) + QLatin1Char(' ') + QString::number(number)
                                      : data.Msg(160) + QString::number(number);
            // at its anchor, else around it, else about the middle of the part's corners, where a
            // thin part left its anchor against a wall
            const QSize size(canvas.TextWidth(label), canvas.TextHeight(label));
            const int w = size.width(), h = size.height();
            std::vector<QPoint> candidates;
            for (const QPoint &c : {at, centre})
                for (const QPoint &offset : {QPoint(-w / 2, 0), QPoint(-w / 2, -h), QPoint(0, 0),
                                             QPoint(-w, 0), QPoint(0, -h), QPoint(-w, -h)})
                    candidates.push_back(c + offset);
            const auto inside = [&] {
                std::vector<std::vector<QPoint>> others = partsAt;
                others.erase(others.begin() + static_cast<std::ptrdiff_t>(p));
                return InsidePart(names, partsAt[p], others, cutOuts, centre, size);
            };
            // named after the points, a number finds its anchor taken where they crowd (the
            // middle of a saw-tooth room's corners among its teeth): within its part, where a
            // leader from the anchor ran long and across the teeth
            std::optional<QPoint> free = layout.held ? names.Place(candidates, size) : inside();
            if (!free && layout.held)
                free = inside();
            // a part too small for its number inside: beside it with a short leader, else in a
            // detail, or where there are none, wherever it must
            if (!free)
                free = names.Place(candidates, size);
            // a part too narrow for its number: just outside a side, its leader from within the
            // part ending on the side; from the middle it was too far, and went on across the side
            if (!free && layout.held)
                free = AgainstSide(canvas, names, partsAt[p], size);
            // with no details a number never waits: it goes on below, never left out
            if (!free && names.Held())
                free = names.PlaceHeld(canvas, candidates, size, centre, 0, false, layout.held);
            if (!free && !layout.held)
                free = names.PlaceNear(canvas, candidates, size, centre);
            if (free)
                canvas.TextOut(free->x(), free->y(), label);
        }
    };
    if (!layout.held) { // in the font they have after the names, as on any other plan
        for (const QPoint &at : layout.freeAt) // an island's corners, marked after the names
            names.ReserveMark(at, MarkRadius(mapping));
        UseFont(canvas, place.font);
        if (data.contours.size() > 1)
            canvas.SetFontSize(namePoints);
        numberParts();
    }
    // contours with their named corners, the names running on through the cut-outs: the
    // outline's in the font the header leaves, the cut-outs' in the names' own
    UseFont(canvas, place.font);
    int named = 0;
    for (std::size_t j = 0; j < data.contours.size() && j < layout.at.size(); ++j) {
        const auto &contour = data.contours[j];
        const std::vector<QPoint> &at = layout.at[j];
        if (j >= 1)
            canvas.SetFontSize(namePoints);
        if (onFigure) {
            MarkAndName(canvas, names, at, contour, named,
                        [&](std::size_t k) { return ours(at[k]); });
            canvas.SetPen(line1);
            ClosedLine(canvas, figure, contour);
        } else {
            std::vector<QPoint> larger;
            for (const QPoint &p : at)
                larger.push_back(detail->At(p));
            names.DrawOutline(
                canvas, larger, named,
                [&contour](std::size_t k, QSize size) {
                    return NameOffsetAt(contour, k, size.width(), size.height());
                },
                [&](std::size_t k) { return ours(at[k]); });
        }
        named += static_cast<int>(contour.size());
    }
    if (onFigure) {
        // each part's seams, as its own order lays its strips
        canvas.SetPen(line2);
        for (std::size_t p = 0; p < multi.seams.size() && p < split.Parts.size(); ++p)
            if (Live(split, p))
                for (const multitexture::SeamSegment &seam : multi.seams[p])
                    DashedSegment(canvas, figure, seam.first, seam.second);
        // the parts' outlines
        for (std::size_t p = 0; p < split.Parts.size(); ++p)
            if (Live(split, p))
                ClosedLine(canvas, figure, split.PartPoints[p]);
    }
    if (layout.held)
        numberParts();
    // the free points, named on after every contour point
    const int wA = canvas.TextWidth(QStringLiteral("A"));
    const int hA = canvas.TextHeight(QStringLiteral("A"));
    const int freeFirst = split.ContourPointCount();
    for (std::size_t i = 0; i < layout.freeAt.size(); ++i) {
        const QPoint at = layout.freeAt[i];
        if (onFigure)
            canvas.Mark(at.x(), at.y());
        if (!ours(at))
            continue;
        const QPoint point = onFigure ? at : detail->At(at);
        names.Draw(canvas, point, {point.x() + wA, point.y() - hA},
                   Name(freeFirst + static_cast<int>(i)));
    }
    return names.Waiting();
}

// Measured as the layout measured it, whatever the canvas: the labels stand where it found them
// room.
std::vector<QPoint> DrawBlockView(SheetCanvas &canvas, const OrderSheetData &data,
                                  const SheetParams &params, const FigurePlace &place,
                                  BlockSheet sheet, const BlockLayout &layout,
                                  const std::vector<FigureDetail> &details, int view, bool last)
{
    const SheetCanvas::Metrics was = canvas.SetMetrics(SheetCanvas::Metrics::MappingWhole);
    std::vector<QPoint> waiting =
        DrawBlockViewMeasured(canvas, data, params, place, sheet, layout, details, view, last);
    canvas.SetMetrics(was);
    return waiting;
}

// The table's rows: its title, its header and a row for every part (one empty where none is).
int TableRows(const OrderSheetData &data)
{
    return 2 + std::max<int>(1, static_cast<int>(data.multi.rows.size()));
}

BlockLayout LayOutBlock(const SheetMapping &mapping, const OrderSheetData &data,
                        const SheetParams &params, const FigurePlace &place, BlockSheet sheet)
{
    const bool panels = sheet == BlockSheet::Panels;
    double box = place.box;
    if (panels) {
        box = std::min(25 - place.y, 16.0);
        // a header reaching past 25 cm gave a negative scale: the figure mirrored off the page
        box = std::max(box, 0.0);
    } else {
        if (place.y > 13)
            box = 28 - place.y - TableRows(data) * place.lineH;
        if (box < 0)
            box = 1;
    }
    double minX = 1000000, minY = 1000000, maxX = -1000000, maxY = -1000000;
    for (const auto &contour : data.contours)
        for (const plan::PlanPoint &p : contour) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    const double extX = maxX - minX;
    const double extY = maxY - minY;
    BlockLayout layout{BlockFigure{mapping, place.x0 + 1, 0, 1}, 0, 0, {}, {}, {}, false, {}};
    BlockFigure &figure = layout.figure;
    if (extX > extY) {
        if (extX > 0)
            figure.scale = box * mapping.PxPerCmX / extX;
    } else if (extY > 0) {
        figure.scale = box * mapping.PxPerCmX / extY;
    }
    layout.figureHeight = std::max(extY, 0.0) * figure.scale / mapping.PxPerCmY;
    figure.base = place.y + layout.figureHeight;
    layout.tableGap = panels ? PanelsTableGap : place.lineH;
    SheetCanvas canvas(mapping);
    layout.bounds = QRect(QPoint(canvas.X(0.5), canvas.Y(place.y - place.lineH)),
                          QPoint(canvas.X(20.5),
                                 canvas.Y(place.y + layout.figureHeight + layout.tableGap)));
    if (!data.splitStored || !data.multi.planRead)
        return layout;
    const multitexture::MultiPlan &split = data.multi.plan;
    for (const auto &contour : data.contours)
        layout.at.push_back(figure.At(contour));
    layout.freeAt = figure.At(split.FreePoints);
    // every corner by its own name, on the plan or in a detail; a plan of hundreds of round
    // cut-outs names its runs
    layout.held = PointCount(layout.at) + layout.freeAt.size() <= MostHeldPoints;
    if (!layout.held)
        return layout;

    CrowdedFigure crowded;
    QRect shown;
    const auto add = [&](QPoint p) {
        crowded.points.push_back(p);
        shown = shown.isNull() ? QRect(p, QSize(1, 1)) : shown.united(QRect(p, QSize(1, 1)));
    };
    for (const std::vector<QPoint> &points : layout.at)
        for (const QPoint &p : points)
            add(p);
    for (const QPoint &p : layout.freeAt)
        add(p);
    // a cut-out or an island is shown whole in a detail unless it spans much of the room
    const auto whole = [&](const std::vector<QPoint> &points) {
        QRect around;
        for (const QPoint &p : points)
            around = around.isNull() ? QRect(p, QSize(1, 1))
                                     : around.united(QRect(p, QSize(1, 1)));
        if (!around.isNull() && around.width() < shown.width() / 3 &&
            around.height() < shown.height() / 3)
            crowded.wholes.push_back(around);
    };
    for (std::size_t r = 1; r < layout.at.size(); ++r)
        whole(layout.at[r]);
    for (std::size_t p = 0; p < split.Parts.size(); ++p)
        if (Live(split, p))
            whole(figure.At(split.PartPoints[p]));
    canvas.SetFont(params.fontName, NamePoints(mapping, params), true);
    const int nameHeight = canvas.TextHeight(QStringLiteral("A"));
    const int about = 3 * nameHeight / 2;
    // a window keeps to the plan, off the header above and the table below
    crowded.regions = {QRect(QPoint(canvas.X(0.5), canvas.Y(place.y)),
                             QPoint(canvas.X(20.5), canvas.Y(figure.base)))};
    // a crowded stretch drawn again larger below the table, else on a page of details
    const double tableLine = panels ? PanelsTableRow : canvas.LineHeight();
    const double tableEnd = figure.base + layout.tableGap + TableRows(data) * tableLine;
    DetailRoom room;
    room.first = QRect(QPoint(canvas.X(1.0), canvas.Y(tableEnd)),
                       QPoint(canvas.X(20.0), canvas.Y(RoomBottom)));
    room.taken = {shown.adjusted(-about, -about, about, about)};
    room.further = QRect(QPoint(canvas.X(1.0), canvas.Y(ContinuationHeaderEnd + 0.3)),
                         QPoint(canvas.X(20.0), canvas.Y(RoomBottom)));
    room.nameHeight = nameHeight;
    room.captionWidth = canvas.TextWidth(data.header.detail.arg(99));
    const BlockLayout &laid = layout;
    crowded.figure = [&](SheetCanvas &on, const std::vector<FigureDetail> &details) {
        return DrawBlockView(on, data, params, place, sheet, laid, details, -1, false);
    };
    crowded.detail = [&](SheetCanvas &on, const std::vector<FigureDetail> &details,
                         std::size_t view) {
        return DrawBlockView(on, data, params, place, sheet, laid, details,
                             static_cast<int>(view), false);
    };
    layout.details = LayOutDetails(mapping, crowded, room);
    return layout;
}

// What a layout was made of: the pages of one sheet, and its page count before them, lay out
// the same plan and details, which the last layout made serves again.
struct BlockKey {
    SheetMapping mapping;
    FigurePlace place;
    BlockSheet sheet = BlockSheet::Picture;
    plan::ContourSet contours;
    bool splitStored = false, planRead = false;
    std::vector<plan::PlanPoint> freePoints;
    std::vector<multitexture::PlanPart> parts;
    std::vector<std::vector<plan::PlanPoint>> partPoints;
    std::vector<std::vector<multitexture::SeamSegment>> seams;
    std::size_t rows = 0;
    std::vector<PrintParRow> printpar;
    QString detail;
    std::vector<QString> msgText;
    friend bool operator==(const BlockKey &, const BlockKey &) = default;
};

const BlockLayout &LaidOut(const SheetMapping &mapping, const OrderSheetData &data,
                           const SheetParams &params, const FigurePlace &place, BlockSheet sheet)
{
    const multitexture::MultiPageState &multi = data.multi;
    BlockKey key{mapping,           place,           sheet,
                 data.contours,     data.splitStored, multi.planRead,
                 multi.plan.FreePoints, multi.plan.Parts, multi.plan.PartPoints,
                 multi.seams,       multi.rows.size(), data.printpar,
                 data.header.detail, data.msgText};
    // the page count's and the pages' layout, one for each sheet
    thread_local std::optional<std::pair<BlockKey, BlockLayout>> last[2];
    std::optional<std::pair<BlockKey, BlockLayout>> &kept = last[sheet == BlockSheet::Panels];
    if (!kept || !(kept->first == key))
        kept.emplace(std::move(key), LayOutBlock(mapping, data, params, place, sheet));
    return kept->second;
}

// The table below the plan; where it ends, cm.
double DrawTable(SheetCanvas &canvas, const OrderSheetData &data, const SheetParams &params,
                 const FigurePlace &place, BlockSheet sheet, const BlockLayout &layout)
{
    const SheetMapping &mapping = canvas.Mapping();
    double y = place.y + layout.tableGap;
    canvas.SetFontSize(NamePoints(mapping, params));
    const double lineH = sheet == BlockSheet::Panels ? PanelsTableRow : canvas.LineHeight();
    // each cell within its column: a long part name ran over the part's order number
    const auto row = [&](std::initializer_list<std::pair<double, QString>> cells) {
        const std::vector<std::pair<double, QString>> all(cells);
        for (std::size_t c = 0; c < all.size(); ++c) {
            const double x = place.x0 + all[c].first;
            const double end = c + 1 < all.size() ? place.x0 + all[c + 1].first - 0.2 : 20.0;
            canvas.Text(x, y + layout.figureHeight, canvas.Fitted(all[c].second, end - x));
        }
        y += lineH;
    };
    row({{7, data.Msg(201)}});
    row({{1, data.Msg(202)}, {3, data.Msg(203)}, {8, data.Msg(204)}});
    if (data.multi.rows.empty())
        row({{1, QString()}});
    for (const multitexture::TableRow &cells : data.multi.rows)
        row({{1, cells[0]}, {3, cells[1]}, {8, cells[2]}});
    return y + layout.figureHeight;
}

} // namespace

int MultiTextureBlockPages(const SheetMapping &mapping, const OrderSheetData &data,
                           const SheetParams &params, const FigurePlace &place, BlockSheet sheet)
{
    return LaidOut(mapping, data, params, place, sheet).details.pages;
}

void DrawMultiTextureBlock(SheetCanvas &canvas, const OrderSheetData &data,
                           const SheetParams &params, const FigurePlace &place, BlockSheet sheet,
                           int page)
{
    if (!data.splitStored || !data.multi.planRead)
        return;
    const BlockLayout &layout = LaidOut(canvas.Mapping(), data, params, place, sheet);
    const std::vector<FigureDetail> &details = layout.details.details;
    if (page == 1) {
        const std::size_t leftOut =
            DrawBlockView(canvas, data, params, place, sheet, layout, details, -1, true).size();
        const double end = DrawTable(canvas, data, params, place, sheet, layout);
        if (!layout.held) { // below the table, outside the labels' bounds, in the lengths' font
            const SheetMapping &mapping = canvas.Mapping();
            canvas.SetFont(params.fontName,
                           DevicePixel(static_cast<long double>(params.size[1]) *
                                       mapping.SheetScale),
                           false);
            canvas.SetFontColour(Qt::black);
            DrawLeftOut(canvas, data.header.labelsLeftOut, place.x0, end, leftOut);
        }
    }
    for (std::size_t d = 0; d < details.size(); ++d)
        if (details[d].page == page)
            DrawBlockView(canvas, data, params, place, sheet, layout, details,
                          static_cast<int>(d), true);
}

} // namespace sheets
