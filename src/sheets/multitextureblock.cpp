#include "sheets/multitextureblock.h"

#include "multitexture/editordrawing.h"
#include "outline/cornername.h"
#include "sheets/orderheader.h"
#include "sheets/sheetcanvas.h"
#include "sheets/sheetdetail.h"
#include "sheets/sheetfigure.h"

#include <algorithm>
#include <cmath>

namespace sheets {

namespace {

constexpr double DashCm = 0.2;
// The film-panels sheet's parts table, cm: below the figure, and from row to row.
constexpr double PanelsTableGap = 1.0;
constexpr double PanelsTableRow = 0.6;

QString Name(int index)
{
    return QString::fromStdString(outline::CornerName(index));
}

// Plan cm to device pixels: x from 1 cm right of the text columns, y up from the figure's base.
struct BlockFigure {
    const SheetMapping &mapping;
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

} // namespace

void DrawMultiTextureBlock(SheetCanvas &canvas, const OrderSheetData &data,
                           const SheetParams &params, FigurePlace place, BlockSheet sheet)
{
    const SheetMapping &mapping = canvas.Mapping();
    const multitexture::MultiPageState &multi = data.multi;
    const bool panels = sheet == BlockSheet::Panels;
    const int tableRows = 1 + std::max<int>(1, static_cast<int>(multi.rows.size()));
    double box = place.box;
    if (panels) {
        box = std::min(25 - place.y, 16.0);
        // a header reaching past 25 cm gave a negative scale: the figure mirrored off the page
        box = std::max(box, 0.0);
    } else {
        if (place.y > 13)
            box = 28 - place.y - tableRows * place.lineH;
        if (box < 0)
            box = 1;
    }
    if (!data.splitStored || !multi.planRead)
        return;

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
    BlockFigure figure{mapping, place.x0 + 1, 0, 1};
    if (extX > extY) {
        if (extX > 0)
            figure.scale = box * mapping.PxPerCmX / extX;
    } else if (extY > 0) {
        figure.scale = box * mapping.PxPerCmX / extY;
    }
    const double figureHeight = std::max(extY, 0.0) * figure.scale / mapping.PxPerCmY;
    figure.base = place.y + figureHeight;

    // contours with their named corners, the names running on through the cut-outs
    const int line1 = Line1Pen(mapping, params);
    const int line2 = Line2Pen(mapping, params);
    canvas.SetPen(line1);
    // every line of the plan before any label, which keeps off them and off the other labels
    const multitexture::MultiPlan &split = multi.plan;
    const double tableGap = panels ? PanelsTableGap : place.lineH; // to the table's first row
    PointNames names(canvas, QRect(QPoint(canvas.X(0.5), canvas.Y(place.y - place.lineH)),
                           QPoint(canvas.X(20.5), canvas.Y(place.y + figureHeight + tableGap))));
    const auto reserve = [&](const std::vector<plan::PlanPoint> &points) {
        std::vector<QPoint> corners;
        for (const plan::PlanPoint &p : points)
            corners.push_back(figure.At(p));
        names.ReservePolygon(corners);
    };
    for (const auto &contour : data.contours) {
        reserve(contour);
        // the marks are drawn before the names: a name's white box would hide a neighbour's
        for (const plan::PlanPoint &p : contour)
            names.ReserveMark(figure.At(p), MarkRadius(mapping));
    }
    for (std::size_t p = 0; p < split.Parts.size(); ++p)
        if (split.Parts[p].number > -1) {
            reserve(split.PartPoints[p]);
            if (p < multi.seams.size())
                for (const multitexture::SeamSegment &seam : multi.seams[p])
                    names.ReserveLine(figure.At(seam.first), figure.At(seam.second));
        }
    // every corner by its own name, the plan having no details to name a run's corners: under
    // the hard rules where they find it a place, else where it must go
    std::size_t pointCount = split.FreePoints.size();
    for (const auto &contour : data.contours)
        pointCount += contour.size();
    if (pointCount <= MostHeldPoints)
        names.HoldToRules(PointNames::LeaderReach(mapping), true);
    int named = 0;
    for (std::size_t j = 0; j < data.contours.size(); ++j) {
        const auto &contour = data.contours[j];
        if (j >= 1)
            canvas.SetFontSize(DevicePixel(static_cast<long double>(params.size[0]) *
                                           mapping.SheetScale));
        std::vector<QPoint> points;
        for (const plan::PlanPoint &p : contour)
            points.push_back(figure.At(p));
        MarkAndName(canvas, names, points, contour, named);
        canvas.SetPen(line1);
        ClosedLine(canvas, figure, contour);
        named += static_cast<int>(contour.size());
    }

    // each part's seams, as its own order lays its strips
    canvas.SetPen(line2);
    for (std::size_t p = 0; p < multi.seams.size() && p < split.Parts.size(); ++p)
        if (split.Parts[p].number > -1)
            for (const multitexture::SeamSegment &seam : multi.seams[p])
                DashedSegment(canvas, figure, seam.first, seam.second);

    // the parts' outlines and numbers
    canvas.SetPen(line2);
    int number = 0;
    for (std::size_t p = 0; p < split.Parts.size(); ++p) {
        if (split.Parts[p].number <= -1)
            continue;
        ClosedLine(canvas, figure, split.PartPoints[p]);
    }
    for (std::size_t p = 0; p < split.Parts.size(); ++p) {
        if (split.Parts[p].number <= -1)
            continue;
        ++number;
        if (split.PartPoints[p].empty())
            continue;
        const QPoint anchor = multitexture::CaptionAnchor(split.PartPoints[p]);
        const QPoint at = figure.At({double(anchor.x()), double(anchor.y())});
        const QString label = panels ? data.Msg(202) + QLatin1Char(' ') + QString::number(number)
                                     : data.Msg(160) + QString::number(number);
        // at its anchor, else around it, else about the middle of the part's corners, where a
        // thin part left its anchor against a wall
        const QSize size(canvas.TextWidth(label), canvas.TextHeight(label));
        const int w = size.width(), h = size.height();
        plan::PlanPoint middle;
        for (const plan::PlanPoint &corner : split.PartPoints[p])
            middle = {middle.x + corner.x, middle.y + corner.y};
        const auto count = static_cast<double>(split.PartPoints[p].size());
        const QPoint centre = figure.At({middle.x / count, middle.y / count});
        std::vector<QPoint> candidates;
        for (const QPoint &c : {at, centre})
            for (const QPoint &offset : {QPoint(-w / 2, 0), QPoint(-w / 2, -h), QPoint(0, 0),
                                         QPoint(-w, 0), QPoint(0, -h), QPoint(-w, -h)})
                candidates.push_back(c + offset);
        // a part too small for its number inside (an island): beside it with a short leader
        std::optional<QPoint> free = names.Place(candidates, size);
        if (!free && names.Held())
            free = names.PlaceHeld(canvas, candidates, size, centre, 0, false, false);
        if (free)
            canvas.TextOut(free->x(), free->y(), label);
    }

    // the free points, named on after every contour point
    const int wA = canvas.TextWidth(QStringLiteral("A"));
    const int hA = canvas.TextHeight(QStringLiteral("A"));
    const int freeFirst = split.ContourPointCount();
    for (std::size_t i = 0; i < split.FreePoints.size(); ++i) {
        const QPoint at = figure.At(split.FreePoints[i]);
        canvas.Mark(at.x(), at.y());
        names.Draw(canvas, at, {at.x() + wA, at.y() - hA}, Name(freeFirst + static_cast<int>(i)));
    }

    // the parts table below the figure
    double y = place.y + tableGap;
    canvas.SetFontSize(DevicePixel(static_cast<long double>(params.size[0]) * mapping.SheetScale));
    const double lineH = panels ? PanelsTableRow : canvas.LineHeight();
    // each cell within its column: a long part name ran over the part's order number
    const auto row = [&](std::initializer_list<std::pair<double, QString>> cells) {
        const std::vector<std::pair<double, QString>> all(cells);
        for (std::size_t c = 0; c < all.size(); ++c) {
            const double x = place.x0 + all[c].first;
            const double end = c + 1 < all.size() ? place.x0 + all[c + 1].first - 0.2 : 20.0;
            canvas.Text(x, y + figureHeight, canvas.Fitted(all[c].second, end - x));
        }
        y += lineH;
    };
    row({{7, data.Msg(201)}});
    row({{1, data.Msg(202)}, {3, data.Msg(203)}, {8, data.Msg(204)}});
    if (multi.rows.empty())
        row({{1, QString()}});
    for (const multitexture::TableRow &cells : multi.rows)
        row({{1, cells[0]}, {3, cells[1]}, {8, cells[2]}});
}

} // namespace sheets
