#include "sheets/picturesheet.h"

#include "outline/cornername.h"
#include "session/numformat.h"
#include "session/stagebits.h"
#include "sheets/multitextureblock.h"
#include "sheets/orderheader.h"
#include "sheets/picturelayer.h"
#include "sheets/sheetcanvas.h"
#include "sheets/sheetdetail.h"
#include "sheets/sheetfigure.h"
#include "sheets/sheetrenderers.h"
#include "sheets/tienote.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace sheets {

namespace {

constexpr double X0 = 2.0;
constexpr int PictureParamsRow = 2;
// the note of labels left out on a figure of too many points: below it, above the signature
constexpr double LeftOutY = 26.9;
// The picture layer is composed at most at this density, whatever the printer's: a finer layer
// only costs memory and time for photographs that are no finer.
constexpr double LayerPxPerCm = 300 * CmPerInchInverse;

QString Name(int index)
{
    return QString::fromStdString(outline::CornerName(index));
}

// The figure: working-contour cm to device pixels, x from 3 cm, y up from the base line.
struct Figure {
    SheetMapping mapping; // a copy: the figure is laid out on a measuring canvas gone since
    double scale = 1.0; // DrawScale
    double kx = 1;
    double ky = 1;
    double base = 0;    // cm
    long double Left() const
    {
        return (X0 + 1) * mapping.SheetScale * mapping.PxPerCmX - mapping.PageOffsetX;
    }
    long double Bottom() const
    {
        return base * mapping.SheetScale * mapping.PxPerCmY - mapping.PageOffsetY;
    }
    QPoint At(const plan::PlanPoint &p) const
    {
        return {DevicePixel(p.x * scale * kx + Left()), DevicePixel(Bottom() - p.y * scale * ky)};
    }
};

std::vector<plan::PlanPoint> Stretched(const std::vector<plan::PlanPoint> &points, double kx,
                                       double ky)
{
    std::vector<plan::PlanPoint> stretched;
    stretched.reserve(points.size());
    for (const plan::PlanPoint &p : points)
        stretched.push_back({p.x * kx, p.y * ky});
    return stretched;
}

void DrawPictures(SheetCanvas &canvas, const OrderSheetData &data, const Figure &figure,
                  double extX, double extY, double top)
{
    const SheetMapping &mapping = canvas.Mapping();
    const double density = std::min(figure.scale, figure.scale * LayerPxPerCm / mapping.PxPerCmX);
    const QImage layer = BuildPictureLayer({data.script, data.workContours, &data.pictures,
                                            figure.kx, figure.ky, extX, extY},
                                           density);
    if (layer.isNull())
        return;
    const QRect target(canvas.X(X0 + 1), canvas.Y(top), DevicePixel(figure.scale * extX),
                       DevicePixel(figure.scale * extY));
    canvas.Painter().drawImage(target, layer);
}

// Whether side k of the closed polygon is a chord of a curve: it turns gently from the sides
// before and after it. A curve stands for its own length; its chords need no figure each.
bool Chord(const std::vector<plan::PlanPoint> &polygon, std::size_t k)
{
    constexpr double Gentle = 25 * std::numbers::pi / 180;
    const std::size_t n = polygon.size();
    if (n < 5)
        return false;
    const auto direction = [&](std::size_t i) {
        const plan::PlanPoint &a = polygon[i % n], &b = polygon[(i + 1) % n];
        return std::atan2(b.y - a.y, b.x - a.x);
    };
    const auto turn = [&](std::size_t from, std::size_t to) {
        const double angle = std::remainder(direction(to) - direction(from), 2 * std::numbers::pi);
        return std::abs(angle);
    };
    return turn(k + n - 1, k) < Gentle && turn(k, k + 1) < Gentle;
}

// The runs of chords that make a curve: its first side and how many sides it has. A run of
// fewer than three sides, or one that hardly turns, is no curve: a wall split on a straight
// line.
std::vector<std::pair<std::size_t, std::size_t>> Curves(const std::vector<plan::PlanPoint> &polygon)
{
    constexpr double Turned = 20 * std::numbers::pi / 180;
    const std::size_t n = polygon.size();
    std::vector<std::pair<std::size_t, std::size_t>> curves;
    std::size_t start = 0; // a side that is no chord, else the whole outline is one curve
    while (start < n && Chord(polygon, start))
        ++start;
    const auto direction = [&](std::size_t i) {
        const plan::PlanPoint &a = polygon[i % n], &b = polygon[(i + 1) % n];
        return std::atan2(b.y - a.y, b.x - a.x);
    };
    const auto turn = [&](std::size_t i) { // from side i to the next
        return std::remainder(direction(i + 1) - direction(i), 2 * std::numbers::pi);
    };
    const auto arc = [&](std::size_t first, std::size_t count) {
        double turned = 0;
        for (std::size_t i = first; i + 1 < first + count; ++i)
            turned += turn(i);
        if (count >= 3 && std::abs(turned) >= Turned)
            curves.emplace_back(first % n, count);
    };
    // a wavy wall is one arc for each way it bends
    const auto add = [&](std::size_t first, std::size_t count) {
        std::size_t from = first;
        for (std::size_t i = first; i + 1 < first + count; ++i)
            if ((turn(i) > 0) != (turn(from) > 0)) {
                arc(from, i + 1 - from);
                from = i + 1;
            }
        arc(from, first + count - from);
    };
    if (start == n) {
        if (n >= 3)
            curves.emplace_back(0, n);
        return curves;
    }
    for (std::size_t k = start + 1; k <= start + n; ++k) {
        if (!Chord(polygon, k % n))
            continue;
        std::size_t count = 0;
        while (k + count < start + n && Chord(polygon, (k + count) % n))
            ++count;
        add(k, count);
        k += count;
    }
    return curves;
}

// The radius of the circle through three points; none where they stand on a line.
std::optional<double> Radius(const plan::PlanPoint &a, const plan::PlanPoint &b,
                             const plan::PlanPoint &c)
{
    const double twiceArea = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (std::abs(twiceArea) < 1e-9)
        return std::nullopt;
    return plan::Distance(a, b) * plan::Distance(b, c) * plan::Distance(c, a) /
           (2 * std::abs(twiceArea));
}

// Whether each side of the closed polygon is a chord of a curve that is one arc: its points on
// one circle, whose radius may stand for the chords' lengths. A wavy wall or a traced outline
// bends by many radii: each of its sides is measured.
std::vector<bool> OnOneArc(const std::vector<plan::PlanPoint> &polygon,
                           std::vector<std::pair<double, std::size_t>> *radii = nullptr)
{
    const std::size_t n = polygon.size();
    std::vector<bool> arc(n, false);
    for (const auto &[first, count] : Curves(polygon)) {
        const auto point = [&, first = first](std::size_t i) { return (first + i) % n; };
        const bool closed = count == n; // a round cut-out: three points a third apart
        const plan::PlanPoint &a = polygon[point(0)];
        const plan::PlanPoint &b = polygon[point(closed ? n / 3 : count / 2)];
        const plan::PlanPoint &c = polygon[point(closed ? 2 * n / 3 : count)];
        const std::optional<double> radius = Radius(a, b, c);
        if (!radius)
            continue;
        // the circle's centre: equally far from a, b and c
        const double d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
        const double aa = a.x * a.x + a.y * a.y, bb = b.x * b.x + b.y * b.y,
                     cc = c.x * c.x + c.y * c.y;
        const plan::PlanPoint centre{(aa * (b.y - c.y) + bb * (c.y - a.y) + cc * (a.y - b.y)) / d,
                                     (aa * (c.x - b.x) + bb * (a.x - c.x) + cc * (b.x - a.x)) / d};
        // a wavy wall bends by many radii: one of its bends is no arc whose radius says it
        if (count < n && (Chord(polygon, (first + n - 1) % n) || Chord(polygon, (first + count) % n)))
            continue;
        const double off = std::max(0.15, 0.002 * *radius); // cm a measured point may stray
        bool one = true;
        for (std::size_t i = 0; i <= count && one; ++i)
            one = std::abs(plan::Distance(polygon[point(i)], centre) - *radius) <= off;
        if (!one)
            continue;
        for (std::size_t i = 0; i < count; ++i)
            arc[point(i)] = true;
        if (radii)
            radii->emplace_back(*radius, point(count / 2));
    }
    return arc;
}

// A seam piece as the figure draws it: its line and its dashes.
struct SeamDash {
    QLine line;
    std::vector<DashStep> steps;
};

std::vector<SeamDash> SeamDashes(const OrderSheetData &data, const Figure &figure, double extY,
                                 const SheetMapping &mapping)
{
    std::vector<SeamDash> dashes;
    const std::size_t records = data.seamHits.size() / 5;
    for (int seam = 0; seam < data.seamCount; ++seam) {
        std::vector<double> ys;
        double x = 0;
        for (std::size_t r = 0; r < records; ++r)
            if (static_cast<int>(data.seamHits[r * 5 + 2]) == seam) {
                ys.push_back(data.seamHits[r * 5 + 4] * figure.ky);
                x = data.seamHits[r * 5 + 3];
            }
        const int xs = DevicePixel(x * figure.scale * figure.kx + figure.Left());
        for (const SeamPiece &piece : SeamPieces(ys, extY)) {
            const long double bottom = figure.Bottom();
            dashes.push_back({QLine(xs, DevicePixel(bottom - piece.from * figure.scale), xs,
                                    DevicePixel(bottom - piece.to * figure.scale)),
                              DashedSeam(static_cast<double>(bottom), piece.from, piece.to,
                                         figure.scale, mapping.PxPerCmY)});
        }
    }
    return dashes;
}

// A side's length in its white box with a grey frame; a curve's radius likewise, with no mark.
// A chord of a curve that is one arc goes only where there is room; any other waits under the
// hard rules where none is near.
void LengthLabel(SheetCanvas &canvas, PointNames &names, const QString &label, QPoint middle,
                 std::optional<std::pair<QPoint, QPoint>> mark, bool optional)
{
    const int w = canvas.TextWidth(label);
    const int h = canvas.TextHeight(label);
    // above and left of the midpoint, else around it; a straight side farther out with
    // a leader, as the customer signs for every side; a chord where there is room
    const int g = MarkGap(canvas.Mapping());
    const int xm = middle.x(), ym = middle.y();
    const std::vector<QPoint> around{{xm - w - g, ym - h - g}, {xm + g, ym - h - g},
                                     {xm - w - g, ym + g},     {xm + g, ym + g},
                                     {xm - w / 2, ym - h - g}, {xm - w / 2, ym + g},
                                     {xm - w - g, ym - h / 2}, {xm + g, ym - h / 2}};
    std::optional<QPoint> placed;
    const int clearance = mark ? (mark->second.x() - mark->first.x()) / 2 + 1 : 0;
    const QPoint anchor = mark ? QRect(mark->first, mark->second).center() : middle;
    if (optional)
        placed = names.Place(around, QSize(w, h));
    else if (names.Held())
        placed = names.PlaceHeld(canvas, around, QSize(w, h), anchor, clearance);
    else
        placed = names.PlaceNear(canvas, around, QSize(w, h), anchor, clearance);
    if (placed) {
        canvas.Rectangle(placed->x(), placed->y(), placed->x() + w, placed->y() + h);
        canvas.TextOut(placed->x(), placed->y(), label);
    }
    if (mark)
        canvas.Ellipse(mark->first.x(), mark->first.y(), mark->second.x(), mark->second.y());
}

// A seam's end on a wall, named on after the contours' points.
struct SeamPoint {
    QPoint at;
    QString name;
};

// A side's length or a curve's radius, by the side's middle on the figure.
struct Length {
    QString label;
    QPoint middle;
    std::optional<std::pair<QPoint, QPoint>> mark; // its box on the figure; none for a radius
    bool optional = false;
};

// Everything the figure shows, in figure pixels: what its details show again larger.
struct PictureFigure {
    std::vector<std::vector<QPoint>> at;                 // each contour's points
    std::vector<std::vector<plan::PlanPoint>> stretched; // the same in the plan, for the names
    std::vector<SeamDash> seams;
    std::vector<std::vector<Length>> lengths; // of each contour
    std::vector<SeamPoint> seamPoints;
    QRect bounds; // where the figure's labels go
    int about = 0; // a caption's row above a detail
};

// A length's mark on the figure, or in the detail where the larger side's middle stands.
std::pair<QPoint, QPoint> MarkIn(const Length &length, const FigureDetail *detail)
{
    if (!detail)
        return *length.mark;
    const QPoint half = (length.mark->second - length.mark->first) / 2;
    const QPoint larger = detail->At(length.middle);
    return {larger - half, larger + half};
}

PictureFigure FigureOf(const OrderSheetData &data, const Figure &figure, double extY,
                       const SheetMapping &mapping)
{
    PictureFigure drawn;
    drawn.seams = SeamDashes(data, figure, extY, mapping);
    for (const auto &row : data.workContours) {
        drawn.at.emplace_back();
        for (const plan::PlanPoint &p : row)
            drawn.at.back().push_back(figure.At(p));
        drawn.stretched.push_back(Stretched(row, figure.kx, figure.ky));
    }
    for (std::size_t r = 0; r < data.workContours.size(); ++r) {
        drawn.lengths.emplace_back();
        const auto &row = data.workContours[r];
        const std::vector<plan::PlanPoint> *trueRow =
            r < data.contours.size() ? &data.contours[r] : nullptr;
        const std::size_t n = trueRow ? std::min(row.size(), trueRow->size()) : 0;
        if (n == 0)
            continue;
        std::vector<std::pair<double, std::size_t>> radii;
        const std::vector<bool> arc = n == trueRow->size() ? OnOneArc(*trueRow, &radii)
                                                           : std::vector<bool>(n, false);
        const auto middleOf = [&](std::size_t k) {
            const std::size_t m = k + 1 < n ? k + 1 : 0;
            const double sumX =
                (row[k].x * figure.kx + row[m].x * figure.kx) * figure.scale * 0.5;
            const double sumY =
                (row[k].y * figure.ky + row[m].y * figure.ky) * figure.scale * 0.5;
            return QPoint(DevicePixel(sumX + figure.Left()), DevicePixel(figure.Bottom() - sumY));
        };
        // a side's length mark at its midpoint, a box from its top-left to its bottom-right
        // corner
        const auto markOf = [&](std::size_t k) {
            const std::size_t m = k + 1 < n ? k + 1 : 0;
            const double sumX =
                (row[k].x * figure.kx + row[m].x * figure.kx) * figure.scale * 0.5;
            const double sumY =
                (row[k].y * figure.ky + row[m].y * figure.ky) * figure.scale * 0.5;
            const long double s = mapping.SheetScale;
            const auto at = [&](double dx, double dy) {
                return QPoint(DevicePixel(sumX + ((X0 + 1 + dx) * s * mapping.PxPerCmX -
                                            mapping.PageOffsetX)),
                              DevicePixel(((figure.base + dy) * s * mapping.PxPerCmY -
                                     mapping.PageOffsetY) -
                                    sumY));
            };
            return std::pair(at(-0.05, -0.05), at(0.05, 0.05));
        };
        // a curve's chords may go without a figure each: its radius once, beside its middle
        for (const auto &[radius, side] : radii)
            drawn.lengths.back().push_back(
                {QStringLiteral("R=") + session::FloatToFixedQ(radius, data.decimalDigits),
                 middleOf(side), {}, false});
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t m = k + 1 < n ? k + 1 : 0;
            drawn.lengths.back().push_back(
                {session::FloatToFixedQ(plan::Distance((*trueRow)[k], (*trueRow)[m]),
                                        data.decimalDigits),
                 middleOf(k), markOf(k), static_cast<bool>(arc[k])});
        }
    }
    int named = 0;
    for (const auto &row : data.workContours)
        named += static_cast<int>(row.size());
    for (std::size_t r = 0; r + 5 <= data.seamHits.size(); r += 5)
        drawn.seamPoints.push_back(
            {figure.At({data.seamHits[r + 3], data.seamHits[r + 4]}), Name(named++)});
    return drawn;
}

// The figure, or detail `view` of it, drawn with its labels under the hard rules; the anchors
// of the labels that found no place. `last`: the sheet as printed, where a label the rules find
// no place for goes where it must.
std::vector<QPoint> DrawViewMeasured(SheetCanvas &canvas, const OrderSheetData &data,
                             const SheetParams &params, const PictureFigure &drawn,
                             const std::vector<FigureDetail> &details, int view, bool last)
{
    const SheetMapping &mapping = canvas.Mapping();
    const int nameSize = DevicePixel(static_cast<long double>(params.size[0]) * mapping.SheetScale);
    const int lengthSize =
        DevicePixel(static_cast<long double>(params.size[1]) * mapping.SheetScale);
    const int thin = std::max(DevicePixel(0.02L * mapping.PxPerCmY), 1);
    const int markRadius = MarkRadius(mapping);
    const bool onFigure = view < 0;
    const FigureDetail *detail = onFigure ? nullptr : &details[static_cast<std::size_t>(view)];
    // where a figure's point lands in this view, and whether this view labels it
    const auto to = [&](QPoint p) { return onFigure ? p : detail->At(p); };
    const auto ours = [&](QPoint p) { return DetailOf(details, p) == view; };
    PointNames names(canvas, onFigure ? drawn.bounds : detail->frame);
    const bool many = PointCount(drawn.at) > MostHeldPoints;
    names.HoldToRules(PointNames::LeaderReach(mapping), last && !many);
    if (onFigure && many) {
        canvas.SetFont(params.fontName, lengthSize, false);
        names.Reserve(LeftOutBox(canvas, data.header.labelsLeftOut, X0, LeftOutY));
    }
    // the header's font on every canvas: a measuring canvas starts in the sheets' first font
    canvas.SetFont(params.fontName, nameSize, true);
    if (onFigure) {
        for (const FigureDetail &shown : details)
            if (shown.page == 1)
                names.Reserve(shown.frame.adjusted(0, -drawn.about, 0, 0));
    } else {
        DrawDetailFrame(canvas, names, *detail, data.header.detail);
    }
    // the seams, dashed
    canvas.SetPen(Line2Pen(mapping, params));
    for (const SeamDash &seam : drawn.seams) {
        if (onFigure) {
            names.ReserveLine(seam.line.p1(), seam.line.p2());
            bool started = false;
            for (const DashStep &step : seam.steps) {
                if (step.draw && started)
                    canvas.LineTo(seam.line.x1(), step.y);
                else
                    canvas.MoveTo(seam.line.x1(), step.y);
                started = true;
            }
        } else {
            DrawDetailDashes(canvas, names, *detail, seam.line);
        }
    }
    canvas.SetPenColour(Qt::black);
    // the walls of every contour, the point marks and the length marks, before any label takes
    // its place: a leader placed before a later side's mark was reserved ran across it
    if (onFigure) {
        for (const std::vector<QPoint> &corners : drawn.at) {
            for (const QPoint &corner : corners)
                names.ReserveMark(corner, markRadius);
            names.ReservePolygon(corners);
        }
    } else {
        canvas.SetPen(Line1Pen(mapping, params));
        DrawDetailWalls(canvas, names, *detail, drawn.at, markRadius);
    }
    for (const auto &row : drawn.lengths)
        for (const Length &length : row)
            if (length.mark && (onFigure || ours(length.middle))) {
                const auto [from, until] = MarkIn(length, onFigure ? nullptr : detail);
                names.ReserveMark(QRect(from, until).center(), (until.x() - from.x()) / 2);
            }
    canvas.SetFontSize(nameSize);
    if (onFigure)
        DrawDetailWindows(canvas, names, details);
    else
        DrawInnerWindows(canvas, names, details, static_cast<std::size_t>(view));
    int named = 0;
    for (std::size_t r = 0; r < drawn.at.size(); ++r) {
        const std::vector<QPoint> &at = drawn.at[r];
        const std::vector<plan::PlanPoint> &stretched = drawn.stretched[r];
        canvas.SetFontSize(nameSize);
        if (onFigure && !at.empty()) {
            canvas.SetPen(r > 0 ? Line1Pen(mapping, params) : Line2Pen(mapping, params));
            MarkAndName(canvas, names, at, stretched, named,
                        [&](std::size_t k) { return ours(at[k]); });
            canvas.SetPen(Line1Pen(mapping, params));
            canvas.MoveTo(at[0].x(), at[0].y());
            for (const QPoint &p : at)
                canvas.LineTo(p.x(), p.y());
            canvas.LineTo(at[0].x(), at[0].y());
        } else if (!at.empty()) {
            std::vector<QPoint> points;
            for (const QPoint &p : at)
                points.push_back(to(p));
            names.DrawOutline(
                canvas, points, named,
                [&stretched](std::size_t k, QSize size) {
                    return NameOffsetAt(stretched, k, size.width(), size.height());
                },
                [&](std::size_t k) { return ours(at[k]); });
        }
        named += static_cast<int>(at.size());
        // true side lengths, boxed above and left of each side's midpoint
        canvas.SetFontSize(lengthSize);
        canvas.SetFontColour(Qt::black);
        canvas.SetPen(thin, QColor(0x80, 0x80, 0x80));
        if (r < drawn.lengths.size())
            for (const Length &length : drawn.lengths[r]) {
                if (!ours(length.middle))
                    continue;
                const QPoint middle = to(length.middle);
                std::optional<std::pair<QPoint, QPoint>> mark;
                if (length.mark)
                    mark = MarkIn(length, onFigure ? nullptr : detail);
                LengthLabel(canvas, names, length.label, middle, mark, length.optional);
            }
        canvas.SetPenColour(Qt::black);
    }
    // the seam points, named on after the last corner
    canvas.SetPen(1);
    canvas.SetBold(true);
    canvas.SetFontSize(nameSize);
    const int g = MarkGap(mapping);
    for (const SeamPoint &seam : drawn.seamPoints)
        if (ours(seam.at)) {
            const QPoint point = to(seam.at);
            names.Draw(canvas, point, point + QPoint(g, g), seam.name);
        }
    return names.Waiting();
}

// Measured as the layout measured it, whatever the canvas: the labels stand where it found them
// room.
std::vector<QPoint> DrawView(SheetCanvas &canvas, const OrderSheetData &data,
                             const SheetParams &params, const PictureFigure &drawn,
                             const std::vector<FigureDetail> &details, int view, bool last)
{
    const SheetCanvas::Metrics was = canvas.SetMetrics(SheetCanvas::Metrics::MappingWhole);
    std::vector<QPoint> waiting = DrawViewMeasured(canvas, data, params, drawn, details, view, last);
    canvas.SetMetrics(was);
    return waiting;
}

void DrawFooter(SheetCanvas &canvas)
{
    canvas.SetFontColour(Qt::black);
    canvas.SetPen(RulePen(canvas.Mapping()));
    canvas.Line(1, 28.5, 20, 28.5);
    canvas.SetFont(QStringLiteral("Times New Roman"), 12, true);
    canvas.Text(X0 + 0.5, 28.8, MakerFooterLine());
}

} // namespace

double PictureFigureBoxHeight(double y)
{
    double height = 14;
    if (y > 13)
        height = 28 - y;
    if (height < 0)
        height = 1;
    return height;
}

double StretchOf(double shrink)
{
    return shrink < 1 ? 1 / (1 - shrink) : 1.0;
}

namespace {

bool RisReady(const SheetOrder &order)
{
    return session::TestBit(order.steps, session::StepBit::OutlineBuilt) && order.figureReady &&
           order.data;
}

// The header and the summary lines of page 1, and where the figure goes on below them (cm).
HeaderEnd DrawSummary(SheetCanvas &canvas, const OrderSheetData &data, const SheetParams &params,
                      const QString &pageOf)
{
    HeaderDesign design{params, params.size[2], data.Msg(199), HeaderStyle::Picture};
    design.pageOf = pageOf;
    HeaderEnd end = DrawOrderHeader(canvas, design, data.header, data.msgText);
    const int digits = data.decimalDigits;
    int points = 0;
    for (const auto &contour : data.contours)
        points += static_cast<int>(contour.size());
    const std::pair<int, QString> summary[] = {
        {195, QString::number(points - data.outlineCornerCount)},
        {196, data.AreaText()},
        {197, session::FloatToFixedQ(data.perimeter, digits) + QLatin1Char(' ') + data.lengthUnit},
        {198, data.header.multiTexture ? data.Msg(190) : data.seamLabel}};
    for (const auto &[slot, value] : summary) {
        canvas.Text(X0, end.y, data.Msg(slot));
        canvas.Text(X0 + 3, end.y, value);
        end.y += end.lineH;
    }
    end.y += end.lineH;
    return end;
}

// The figure to scale in its box below the summary lines, and the details its crowded
// stretches need, on page 1 or the pages of details after it.
struct PictureLayout {
    Figure figure;
    double extX = 0, extY = 0;
    double y = 0;   // cm: where the summary lines end
    double top = 0; // cm: the figure's top
    PictureFigure drawn;
    DetailLayout details;
};

PictureLayout LayOutPicture(SheetCanvas &canvas, const OrderSheetData &data,
                            const SheetParams &params, double y, double lineH)
{
    const SheetMapping &mapping = canvas.Mapping();
    PictureLayout layout{Figure{mapping, 1.0, StretchOf(data.shrinkX), StretchOf(data.shrinkY), 0},
                         0, 0, y, y, {}, {}};
    Figure &figure = layout.figure;
    if (!data.workContours.empty() && !data.workContours[0].empty()) {
        double minX = 10000, minY = 10000, maxX = 0, maxY = 0;
        for (const plan::PlanPoint &p : data.workContours[0]) {
            minX = std::min(minX, p.x * figure.kx);
            maxX = std::max(maxX, p.x * figure.kx);
            minY = std::min(minY, p.y * figure.ky);
            maxY = std::max(maxY, p.y * figure.ky);
        }
        layout.extX = maxX - minX;
        layout.extY = maxY - minY;
    }
    const double box = PictureFigureBoxHeight(y);
    const double extX = layout.extX, extY = layout.extY;
    if (extX > extY) {
        if (extX > 0)
            figure.scale = box * mapping.PxPerCmX / extX;
    } else if (extY > 0) {
        figure.scale = box * mapping.PxPerCmX / extY;
    }
    canvas.SetFontSize(DevicePixel(static_cast<long double>(params.size[0]) * mapping.SheetScale));
    const int nameHeight = canvas.TextHeight(QStringLiteral("A"));
    const int about = 3 * nameHeight / 2;
    // a figure thinner than its names' rows above and below it (a long corridor) starts a
    // row lower: its top wall's names get a row of their own above its length
    const bool thin = figure.scale * extY < 2 * about;
    layout.top = thin ? y + about / mapping.PxPerCmY : y;
    figure.base = layout.top + figure.scale * extY / mapping.PxPerCmY;
    layout.drawn = FigureOf(data, figure, extY, mapping);
    // below the summary lines, above the footer
    layout.drawn.bounds =
        QRect(QPoint(canvas.X(0.5), canvas.Y(y - lineH)), QPoint(canvas.X(20.5), canvas.Y(28.4)));
    layout.drawn.about = about;
    if (PointCount(layout.drawn.at) > MostHeldPoints)
        return layout; // no details: labels with no place are left out, and said
    QRect shown;
    CrowdedFigure crowded;
    crowded.nests = true;
    for (const std::vector<QPoint> &row : layout.drawn.at)
        for (const QPoint &p : row) {
            shown = shown.isNull() ? QRect(p, QSize(1, 1)) : shown.united(QRect(p, QSize(1, 1)));
            crowded.points.push_back(p);
        }
    // a cut-out is shown whole in a detail unless it spans much of the room
    for (std::size_t r = 1; r < layout.drawn.at.size(); ++r) {
        QRect whole;
        for (const QPoint &p : layout.drawn.at[r])
            whole = whole.isNull() ? QRect(p, QSize(1, 1)) : whole.united(QRect(p, QSize(1, 1)));
        if (whole.width() < shown.width() / 3 && whole.height() < shown.height() / 3)
            crowded.wholes.push_back(whole);
    }
    // a window keeps below the summary lines, which a window over the top wall ran across
    crowded.regions = {QRect(QPoint(canvas.X(0.5), canvas.Y(y)), QPoint(canvas.X(20.5),
                                                                        canvas.Y(28.4)))};
    // a crowded stretch drawn again larger below the figure, above the signature and the build
    // error's note, else on a page of details
    const bool warned = data.deltaForm > data.maxBuildError || !data.tieNote.isEmpty();
    DetailRoom room;
    room.first = QRect(QPoint(canvas.X(1.0), canvas.Y(y)),
                       QPoint(canvas.X(20.0), canvas.Y(warned ? 26.1 : 27.3)));
    room.taken = {shown.adjusted(-about, -about, about, about)};
    room.further = QRect(QPoint(canvas.X(1.0), canvas.Y(ContinuationHeaderEnd + 0.3)),
                         QPoint(canvas.X(20.0), canvas.Y(28.3)));
    room.nameHeight = nameHeight;
    room.captionWidth = canvas.TextWidth(data.header.detail.arg(99));
    const PictureFigure &drawn = layout.drawn;
    crowded.figure = [&](SheetCanvas &on, const std::vector<FigureDetail> &details) {
        return DrawView(on, data, params, drawn, details, -1, false);
    };
    crowded.detail = [&](SheetCanvas &on, const std::vector<FigureDetail> &details,
                         std::size_t view) {
        return DrawView(on, data, params, drawn, details, static_cast<int>(view), false);
    };
    layout.details = LayOutDetails(mapping, crowded, room);
    return layout;
}

// What a layout was made of: the pages of one sheet, and its page count before them, lay out
// the same figure and details, which the last layout made serves again.
struct LayoutKey {
    SheetMapping mapping;
    double y = 0, lineH = 0;
    plan::ContourSet workContours, contours;
    std::vector<double> seamHits;
    int seamCount = 0;
    double shrinkX = 0, shrinkY = 0;
    std::vector<PrintParRow> printpar;
    int decimalDigits = 0;
    QString detail;
    double deltaForm = 0, maxBuildError = 0;
    friend bool operator==(const LayoutKey &, const LayoutKey &) = default;
};

// Page 1 as measured, at the mapping's resolution, as every page draws it.
const PictureLayout &MeasuredPicture(const OrderSheetData &data, const SheetMapping &mapping,
                                     const SheetParams &params)
{
    SheetCanvas canvas(mapping);
    const HeaderEnd end = DrawSummary(canvas, data, params, {});
    LayoutKey key{mapping,          end.y,         end.lineH,     data.workContours,
                  data.contours,    data.seamHits, data.seamCount, data.shrinkX,
                  data.shrinkY,     data.printpar, data.decimalDigits, data.header.detail,
                  data.deltaForm,   data.maxBuildError};
    thread_local std::optional<std::pair<LayoutKey, PictureLayout>> last;
    if (!last || !(last->first == key))
        last.emplace(std::move(key), LayOutPicture(canvas, data, params, end.y, end.lineH));
    return last->second;
}

// The parts plan's place below the summary lines, as measured at the mapping's resolution.
FigurePlace MeasuredBlockPlace(const OrderSheetData &data, const SheetMapping &mapping,
                               const SheetParams &params)
{
    SheetCanvas canvas(mapping);
    const HeaderEnd end = DrawSummary(canvas, data, params, {});
    return {X0, end.y, end.lineH, PictureFigureBoxHeight(end.y), canvas.Font()};
}

} // namespace

void DrawRisSheet(QPainter &painter, const SheetMapping &mapping, const SheetOrder &order)
{
    if (!RisReady(order))
        return;
    const OrderSheetData &data = *order.data;
    const SheetParams params = ParamsOf(FindPrintPar(data.printpar, PictureParamsRow));
    if (data.header.multiTexture) { // the parts plan and its table end the sheet
        const FigurePlace measured = MeasuredBlockPlace(data, mapping, params);
        const int pages =
            MultiTextureBlockPages(mapping, data, params, measured, BlockSheet::Picture);
        SheetCanvas canvas(painter, mapping);
        if (order.page > 1) { // a page of details
            DrawContinuationHeader(canvas, data.header, order.page, pages);
            DrawMultiTextureBlock(canvas, data, params, measured, BlockSheet::Picture,
                                  order.page);
            return;
        }
        DrawSummary(canvas, data, params,
                    pages > 1 ? data.header.pageOfPages.arg(1).arg(pages) : QString());
        DrawMultiTextureBlock(canvas, data, params, measured, BlockSheet::Picture);
        DrawFooter(canvas);
        return;
    }
    const PictureLayout &measured = MeasuredPicture(data, mapping, params);
    const PictureLayout *shown = &measured;
    SheetCanvas canvas(painter, mapping);
    if (order.page > 1) { // a page of details
        const PictureLayout &layout = measured;
        const std::vector<FigureDetail> &details = layout.details.details;
        DrawContinuationHeader(canvas, data.header, order.page, layout.details.pages);
        for (std::size_t d = 0; d < details.size(); ++d)
            if (details[d].page == order.page) {
                DrawView(canvas, data, params, layout.drawn, details, static_cast<int>(d), true);
            }
        return;
    }
    const QString pageOf = measured.details.pages > 1
                               ? data.header.pageOfPages.arg(1).arg(measured.details.pages)
                               : QString();
    const HeaderEnd end = DrawSummary(canvas, data, params, pageOf);
    const double lineH = end.lineH;
    // a figure with no details stands where the summary drawn on this device ends, as it always
    // has; one with details where the layout that counted the pages put it
    std::optional<PictureLayout> here;
    if (measured.details.details.empty() && end.y != measured.y) {
        SheetCanvas measuring(mapping);
        here = LayOutPicture(measuring, data, params, end.y, end.lineH);
        if (here->details.details.empty())
            shown = &*here;
    }
    const PictureLayout &layout = *shown;
    const std::vector<FigureDetail> &details = layout.details.details;
    if (data.additionCount > 0)
        DrawPictures(canvas, data, layout.figure, layout.extX, layout.extY, layout.top);
    const std::size_t leftOut =
        DrawView(canvas, data, params, layout.drawn, details, -1, true).size();
    for (std::size_t d = 0; d < details.size(); ++d)
        if (details[d].page == 1)
            DrawView(canvas, data, params, layout.drawn, details, static_cast<int>(d), true);
    if (PointCount(layout.drawn.at) > MostHeldPoints) {
        canvas.SetFont(params.fontName, DevicePixel(static_cast<long double>(params.size[1]) *
                                                    mapping.SheetScale),
                       false);
        canvas.SetFontColour(Qt::black);
        DrawLeftOut(canvas, data.header.labelsLeftOut, X0, LeftOutY, leftOut);
    }

    // signature line
    canvas.SetPen(std::max(DevicePixel(0.02L * mapping.PxPerCmY), 1));
    canvas.SetFontSize(DevicePixel(static_cast<long double>(params.size[0]) * mapping.SheetScale));
    canvas.SetBold(true);
    canvas.SetItalic(true);
    const QString signature = data.Msg(200);
    canvas.Text(X0, 27.5, signature);
    const int w = canvas.TextWidth(signature);
    canvas.MoveTo(canvas.X(X0 + 0.2) + w, canvas.Y(27.5 + lineH));
    canvas.LineTo(canvas.X(X0 + 4) + w, canvas.Y(27.5 + lineH));

    // build error note
    canvas.SetBold(false);
    canvas.SetItalic(false);
    canvas.SetFontSize(30);
    canvas.SetFontColour(QColor(0xC8, 0xC8, 0xC8));
    if (data.deltaForm > data.maxBuildError)
        canvas.Text(X0 + 1, 26.2, data.Msg(16) + session::FloatToFixedQ(data.deltaForm,
                                                                         data.decimalDigits) +
                                      QStringLiteral(" %"));
    else // the client signs for the ceiling drawn: the other that fits is said above the line
        DrawTieNote(canvas, data.tieNote, X0 + 1, 26.3, 20.0);

    DrawFooter(canvas);
}

int RisSheetPages(const OrderSheetData &data, const SheetMapping &mapping)
{
    const SheetParams params = ParamsOf(FindPrintPar(data.printpar, PictureParamsRow));
    if (data.header.multiTexture)
        return MultiTextureBlockPages(mapping, data, params,
                                      MeasuredBlockPlace(data, mapping, params),
                                      BlockSheet::Picture);
    return MeasuredPicture(data, mapping, params).details.pages;
}

} // namespace sheets
