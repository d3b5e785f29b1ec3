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

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace sheets {

namespace {

constexpr double X0 = 2.0;
constexpr int PictureParamsRow = 2;
// The picture layer is composed at most at this density, whatever the printer's: a finer layer
// only costs memory and time for photographs that are no finer.
constexpr double LayerPxPerCm = 300 * CmPerInchInverse;

int Trunc(long double value)
{
    return static_cast<int>(std::trunc(value));
}

QString Name(int index)
{
    return QString::fromStdString(outline::CornerName(index));
}

// The figure: working-contour cm to device pixels, x from 3 cm, y up from the base line.
struct Figure {
    const SheetMapping &mapping;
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
        return {Trunc(p.x * scale * kx + Left()), Trunc(Bottom() - p.y * scale * ky)};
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
    const QRect target(canvas.X(X0 + 1), canvas.Y(top), Trunc(figure.scale * extX),
                       Trunc(figure.scale * extY));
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

// The seams, dashed; the labels keep off them.
void DrawSeams(SheetCanvas &canvas, const OrderSheetData &data, const Figure &figure,
               double extY, PointNames &names, std::vector<QLine> &drawn)
{
    const std::size_t records = data.seamHits.size() / 5;
    for (int seam = 0; seam < data.seamCount; ++seam) {
        std::vector<double> ys;
        double x = 0;
        for (std::size_t r = 0; r < records; ++r)
            if (static_cast<int>(data.seamHits[r * 5 + 2]) == seam) {
                ys.push_back(data.seamHits[r * 5 + 4] * figure.ky);
                x = data.seamHits[r * 5 + 3];
            }
        const int xs = Trunc(x * figure.scale * figure.kx + figure.Left());
        for (const SeamPiece &piece : SeamPieces(ys, extY)) {
            const long double bottom = figure.Bottom();
            names.ReserveLine({xs, Trunc(bottom - piece.from * figure.scale)},
                              {xs, Trunc(bottom - piece.to * figure.scale)});
            drawn.emplace_back(xs, Trunc(bottom - piece.from * figure.scale), xs,
                               Trunc(bottom - piece.to * figure.scale));
            bool started = false;
            for (const DashStep &step : DashedSeam(static_cast<double>(figure.Bottom()),
                                                   piece.from, piece.to, figure.scale,
                                                   canvas.Mapping().PxPerCmY)) {
                if (step.draw && started)
                    canvas.LineTo(xs, step.y);
                else
                    canvas.MoveTo(xs, step.y);
                started = true;
            }
        }
    }
}

// A side's length in its white box with a grey frame, or none where `Place` finds no room.
void LengthLabel(SheetCanvas &canvas, PointNames &names, const QString &label, QPoint middle,
                 std::pair<QPoint, QPoint> mark, bool chord)
{
    const int w = canvas.TextWidth(label);
    const int h = canvas.TextHeight(label);
    const auto [from, to] = mark;
    // above and left of the midpoint, else around it; a straight side farther out with
    // a leader, as the customer signs for every side; a chord where there is room
    const int g = MarkGap(canvas.Mapping());
    const int xm = middle.x(), ym = middle.y();
    const std::vector<QPoint> around{{xm - w - g, ym - h - g}, {xm + g, ym - h - g},
                                     {xm - w - g, ym + g},     {xm + g, ym + g},
                                     {xm - w / 2, ym - h - g}, {xm - w / 2, ym + g},
                                     {xm - w - g, ym - h / 2}, {xm + g, ym - h / 2}};
    std::optional<QPoint> placed;
    if (chord)
        placed = names.Place(around, QSize(w, h));
    else
        placed = names.PlaceNear(canvas, around, QSize(w, h), QRect(from, to).center(),
                                 (to.x() - from.x()) / 2 + 1);
    if (placed) {
        canvas.Rectangle(placed->x(), placed->y(), placed->x() + w, placed->y() + h);
        canvas.TextOut(placed->x(), placed->y(), label);
    }
    canvas.Ellipse(from.x(), from.y(), to.x(), to.y());
}

// A seam's end on a wall, named on after the contours' points.
struct SeamPoint {
    QPoint at;
    QString name;
};

void DrawContours(SheetCanvas &canvas, const OrderSheetData &data, const Figure &figure,
                  const SheetParams &params, PointNames &names,
                  const std::vector<FigureDetail> &details, const std::vector<QLine> &seams,
                  const std::vector<SeamPoint> &seamPoints)
{
    const SheetMapping &mapping = canvas.Mapping();
    const int nameSize = Trunc(static_cast<long double>(params.size[0]) * mapping.SheetScale);
    const int lengthSize = Trunc(static_cast<long double>(params.size[1]) * mapping.SheetScale);
    const int thin = std::max(Trunc(0.02L * mapping.PxPerCmY), 1);
    const int markRadius = MarkRadius(mapping);
    // a side's length mark at its midpoint, a box from its top-left to its bottom-right corner
    const auto lengthMark = [&](const std::vector<plan::PlanPoint> &row, std::size_t k,
                                std::size_t sides) {
        const std::size_t m = k + 1 < sides ? k + 1 : 0;
        const double sumX = (row[k].x * figure.kx + row[m].x * figure.kx) * figure.scale * 0.5;
        const double sumY = (row[k].y * figure.ky + row[m].y * figure.ky) * figure.scale * 0.5;
        const long double s = mapping.SheetScale;
        const auto at = [&](double dx, double dy) {
            return QPoint(Trunc(sumX + ((X0 + 1 + dx) * s * mapping.PxPerCmX -
                                        mapping.PageOffsetX)),
                          Trunc(((figure.base + dy) * s * mapping.PxPerCmY -
                                 mapping.PageOffsetY) - sumY));
        };
        return std::pair(at(-0.05, -0.05), at(0.05, 0.05));
    };
    // the walls of every contour, the point marks and the length marks, before any label takes
    // its place: a leader placed before a later side's mark was reserved ran across it
    for (std::size_t r = 0; r < data.workContours.size(); ++r) {
        const auto &row = data.workContours[r];
        std::vector<QPoint> corners;
        for (const plan::PlanPoint &p : row) {
            corners.push_back(figure.At(p));
            names.ReserveMark(corners.back(), markRadius);
        }
        names.ReservePolygon(corners);
        const std::size_t sides =
            r < data.contours.size() ? std::min(row.size(), data.contours[r].size()) : 0;
        for (std::size_t k = 0; k < sides; ++k) {
            const auto [from, to] = lengthMark(row, k, sides);
            names.ReserveMark(QRect(from, to).center(), (to.x() - from.x()) / 2);
        }
    }
    canvas.SetFontSize(nameSize);
    for (const FigureDetail &detail : details)
        DrawDetailMarks(canvas, names, detail, data.header.detail);
    struct Length {
        QString label;
        QPoint middle;
        std::pair<QPoint, QPoint> mark;
        bool chord = false;
    };
    std::vector<std::vector<Length>> detailLengths(details.size());
    int named = 0;
    for (std::size_t r = 0; r < data.workContours.size(); ++r) {
        const auto &row = data.workContours[r];
        const std::vector<plan::PlanPoint> stretched = Stretched(row, figure.kx, figure.ky);
        if (!row.empty()) {
            if (r > 0)
                canvas.SetPen(Line1Pen(mapping, params));
            else
                canvas.SetPen(Line2Pen(mapping, params));
            canvas.SetFontSize(nameSize);
            std::vector<QPoint> points;
            for (const plan::PlanPoint &p : row)
                points.push_back(figure.At(p));
            MarkAndName(canvas, names, points, stretched, named, [&](std::size_t k) {
                return DetailOf(details, points[k]) < 0;
            });
            canvas.SetPen(Line1Pen(mapping, params));
            const QPoint first = figure.At(row[0]);
            canvas.MoveTo(first.x(), first.y());
            for (const plan::PlanPoint &p : row) {
                const QPoint at = figure.At(p);
                canvas.LineTo(at.x(), at.y());
            }
            canvas.LineTo(first.x(), first.y());
        }
        named += static_cast<int>(row.size());

        // true side lengths, boxed above and left of each side's midpoint
        canvas.SetFontSize(lengthSize);
        canvas.SetFontColour(Qt::black);
        canvas.SetPen(thin, QColor(0x80, 0x80, 0x80));
        const std::vector<plan::PlanPoint> *trueRow =
            r < data.contours.size() ? &data.contours[r] : nullptr;
        const std::size_t n = trueRow ? std::min(row.size(), trueRow->size()) : 0;
        // a curve's chords may go without a figure each: its radius once, beside its middle
        if (trueRow && n == trueRow->size())
            for (const auto &[first, count] : Curves(*trueRow)) {
                const auto point = [&, first = first](std::size_t i) { return (first + i) % n; };
                const bool closed = count == n; // a round cut-out: three points a third apart
                const std::optional<double> radius =
                    Radius((*trueRow)[point(0)], (*trueRow)[point(closed ? n / 3 : count / 2)],
                           (*trueRow)[point(closed ? 2 * n / 3 : count)]);
                if (!radius)
                    continue;
                const QString label =
                    QStringLiteral("R=") + session::FloatToFixedQ(*radius, data.decimalDigits);
                const QPoint a = figure.At(row[point(count / 2)]);
                const QPoint b = figure.At(row[point(count / 2 + 1)]);
                const QPoint middle = (a + b) / 2;
                const int w = canvas.TextWidth(label);
                const int h = canvas.TextHeight(label);
                const int g = MarkGap(mapping);
                const int x = middle.x(), y = middle.y();
                const QPoint place = names.PlaceNear(
                    canvas,
                    {{x - w - g, y - h - g}, {x + g, y - h - g}, {x - w - g, y + g},
                     {x + g, y + g}, {x - w / 2, y - h - g}, {x - w / 2, y + g},
                     {x - w - g, y - h / 2}, {x + g, y - h / 2}},
                    QSize(w, h), middle, 0);
                canvas.Rectangle(place.x(), place.y(), place.x() + w, place.y() + h);
                canvas.TextOut(place.x(), place.y(), label);
            }
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t m = k + 1 < n ? k + 1 : 0;
            const QString label = session::FloatToFixedQ(
                plan::Distance((*trueRow)[k], (*trueRow)[m]), data.decimalDigits);
            const double sumX = (row[k].x * figure.kx + row[m].x * figure.kx) * figure.scale * 0.5;
            const double sumY = (row[k].y * figure.ky + row[m].y * figure.ky) * figure.scale * 0.5;
            const QPoint middle(Trunc(sumX + figure.Left()), Trunc(figure.Bottom() - sumY));
            const std::pair<QPoint, QPoint> mark = lengthMark(row, k, n);
            const int detail = DetailOf(details, middle);
            if (detail < 0) {
                LengthLabel(canvas, names, label, middle, mark, Chord(*trueRow, k));
                continue;
            }
            // measured in the detail: its mark there, where the larger side's middle stands
            const FigureDetail &shown = details[static_cast<std::size_t>(detail)];
            const QPoint larger = shown.At(middle);
            const QPoint half = (mark.second - mark.first) / 2;
            detailLengths[static_cast<std::size_t>(detail)].push_back(
                {label, larger, {larger - half, larger + half}, Chord(*trueRow, k)});
        }
        canvas.SetPenColour(Qt::black);
    }
    // each detail: the walls and marks again, larger, its points' names and its sides' lengths
    std::vector<std::vector<QPoint>> at;
    for (const auto &row : data.workContours) {
        at.emplace_back();
        for (const plan::PlanPoint &p : row)
            at.back().push_back(figure.At(p));
    }
    for (std::size_t d = 0; d < details.size(); ++d) {
        const FigureDetail &detail = details[d];
        PointNames larger(canvas, detail.frame);
        canvas.SetPen(Line1Pen(mapping, params));
        DrawDetailWalls(canvas, larger, detail, at, markRadius);
        canvas.SetPen(Line2Pen(mapping, params));
        for (const QLine &seam : seams)
            DrawDetailDashes(canvas, larger, detail, seam);
        canvas.SetPen(Line1Pen(mapping, params));
        for (const Length &length : detailLengths[d])
            larger.ReserveMark((length.mark.first + length.mark.second) / 2,
                               (length.mark.second.x() - length.mark.first.x()) / 2);
        canvas.SetFontSize(nameSize);
        named = 0;
        for (std::size_t r = 0; r < data.workContours.size(); ++r) {
            const std::vector<plan::PlanPoint> stretched =
                Stretched(data.workContours[r], figure.kx, figure.ky);
            std::vector<QPoint> points;
            for (const QPoint &p : at[r])
                points.push_back(detail.At(p));
            larger.DrawOutline(
                canvas, points, named,
                [&stretched](std::size_t k, QSize size) {
                    return NameOffsetAt(stretched, k, size.width(), size.height());
                },
                [&](std::size_t k) { return DetailOf(details, at[r][k]) == static_cast<int>(d); });
            named += static_cast<int>(at[r].size());
        }
        // the seams' ends it shows, on its walls
        canvas.SetPen(1);
        for (const SeamPoint &seam : seamPoints)
            if (DetailOf(details, seam.at) == static_cast<int>(d)) {
                const QPoint point = detail.At(seam.at);
                larger.Draw(canvas, point, point + QPoint(MarkGap(mapping), MarkGap(mapping)),
                            seam.name);
            }
        canvas.SetFontSize(lengthSize);
        canvas.SetPen(thin, QColor(0x80, 0x80, 0x80));
        for (const Length &length : detailLengths[d])
            LengthLabel(canvas, larger, length.label, length.middle, length.mark, length.chord);
        canvas.SetPenColour(Qt::black);
    }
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

void DrawRisSheet(QPainter &painter, const SheetMapping &mapping, const SheetOrder &order)
{
    if (!session::TestBit(order.steps, session::StepBit::OutlineBuilt) || !order.figureReady ||
        !order.data)
        return;
    const OrderSheetData &data = *order.data;
    SheetCanvas canvas(painter, mapping);
    const SheetParams params = ParamsOf(FindPrintPar(data.printpar, PictureParamsRow));
    const HeaderEnd end = DrawOrderHeader(canvas, {params, params.size[2], data.Msg(199),
                                                   HeaderStyle::Picture},
                                          data.header, data.msgText);
    double y = end.y;
    const double lineH = end.lineH;
    const int digits = data.decimalDigits;

    // summary lines
    int points = 0;
    for (const auto &contour : data.contours)
        points += static_cast<int>(contour.size());
    const std::pair<int, QString> summary[] = {
        {195, QString::number(points - data.outlineCornerCount)},
        {196, data.AreaText()},
        {197, session::FloatToFixedQ(data.perimeter, digits) + QLatin1Char(' ') + data.lengthUnit},
        {198, data.header.multiTexture ? data.Msg(190) : data.seamLabel}};
    for (const auto &[slot, value] : summary) {
        canvas.Text(X0, y, data.Msg(slot));
        canvas.Text(X0 + 3, y, value);
        y += lineH;
    }
    y += lineH;

    // the figure box and its scale
    const double box = PictureFigureBoxHeight(y);
    if (data.header.multiTexture) {
        // the parts plan and its table end the sheet
        DrawMultiTextureBlock(canvas, data, params, {X0, y, lineH, box}, BlockSheet::Picture);
        DrawFooter(canvas);
        return;
    }
    Figure figure{mapping, 1.0, StretchOf(data.shrinkX), StretchOf(data.shrinkY), 0};
    double extX = 0;
    double extY = 0;
    if (!data.workContours.empty() && !data.workContours[0].empty()) {
        double minX = 10000, minY = 10000, maxX = 0, maxY = 0;
        for (const plan::PlanPoint &p : data.workContours[0]) {
            minX = std::min(minX, p.x * figure.kx);
            maxX = std::max(maxX, p.x * figure.kx);
            minY = std::min(minY, p.y * figure.ky);
            maxY = std::max(maxY, p.y * figure.ky);
        }
        extX = maxX - minX;
        extY = maxY - minY;
    }
    // below the summary lines, above the footer
    PointNames names(canvas, QRect(QPoint(canvas.X(0.5), canvas.Y(y - lineH)),
                           QPoint(canvas.X(20.5), canvas.Y(28.4))));
    // a stretch too crowded for its names and lengths at the figure's scale drawn again larger
    // below it, above the signature and the build error's note; where the page has no room for
    // every one, the figure drawn smaller leaves them room beside and below it
    canvas.SetFontSize(Trunc(static_cast<long double>(params.size[0]) * mapping.SheetScale));
    const int nameHeight = canvas.TextHeight(QStringLiteral("A"));
    const int about = 3 * nameHeight / 2;
    const bool warned = data.deltaForm > data.maxBuildError;
    const QRect room(QPoint(canvas.X(1.0), canvas.Y(y)),
                     QPoint(canvas.X(20.0), canvas.Y(warned ? 26.1 : 27.3)));
    const QSize caption(canvas.TextWidth(data.header.detail.arg(99)), nameHeight);
    std::vector<FigureDetail> details;
    std::vector<QRect> taken;
    double figureTop = y;
    // past 70 % the stretches crowd past their room at any size: the figure keeps its own
    for (const double smaller : {1.0, 0.9, 0.8, 0.7, 1.0}) {
        if (extX > extY) {
            if (extX > 0)
                figure.scale = smaller * box * mapping.PxPerCmX / extX;
        } else if (extY > 0) {
            figure.scale = smaller * box * mapping.PxPerCmX / extY;
        }
        // a figure thinner than its names' rows above and below it (a long corridor) starts a
        // row lower: its top wall's names get a row of their own above its length
        const bool thin = figure.scale * extY < 2 * about;
        figureTop = thin ? y + about / mapping.PxPerCmY : y;
        figure.base = figureTop + figure.scale * extY / mapping.PxPerCmY;
        std::vector<std::vector<QPoint>> at;
        QRect drawn;
        for (const auto &row : data.workContours) {
            at.emplace_back();
            for (const plan::PlanPoint &p : row) {
                at.back().push_back(figure.At(p));
                drawn = drawn.isNull() ? QRect(at.back().back(), QSize(1, 1))
                                       : drawn.united(QRect(at.back().back(), QSize(1, 1)));
            }
        }
        taken = {drawn.adjusted(-about, -about, about, about)};
        std::vector<QPoint> seamEnds; // named in the detail of the stretch they are part of
        for (std::size_t r = 0; r + 5 <= data.seamHits.size(); r += 5)
            seamEnds.push_back(figure.At({data.seamHits[r + 3], data.seamHits[r + 4]}));
        bool allShown = true;
        // a length is as wide as two names are high: sides nearer than that crowd theirs
        details = PlanDetails(at, caption, 2 * nameHeight, 2 * nameHeight, room, taken, 1,
                              &allShown, seamEnds);
        if (allShown)
            break;
    }
    std::vector<FigureDetail *> grown;
    for (FigureDetail &detail : details)
        grown.push_back(&detail);
    GrowDetails(grown, nameHeight, caption.width(), room, taken);
    if (data.additionCount > 0)
        DrawPictures(canvas, data, figure, extX, extY, figureTop);
    for (const FigureDetail &detail : details)
        names.Reserve(detail.frame.adjusted(0, -about, 0, 0));
    canvas.SetPen(Line2Pen(mapping, params));
    std::vector<QLine> seams;
    DrawSeams(canvas, data, figure, extY, names, seams);
    canvas.SetPenColour(Qt::black);
    // seam points, named on after the last corner; those a detail shows named there
    std::vector<SeamPoint> seamPoints;
    int named = 0;
    for (const auto &row : data.workContours)
        named += static_cast<int>(row.size());
    for (std::size_t r = 0; r + 5 <= data.seamHits.size(); r += 5)
        seamPoints.push_back(
            {figure.At({data.seamHits[r + 3], data.seamHits[r + 4]}), Name(named++)});
    DrawContours(canvas, data, figure, params, names, details, seams, seamPoints);

    canvas.SetPen(1);
    canvas.SetBold(true);
    canvas.SetFontSize(Trunc(static_cast<long double>(params.size[0]) * mapping.SheetScale));
    for (const SeamPoint &seam : seamPoints)
        if (DetailOf(details, seam.at) < 0)
            names.Draw(canvas, seam.at, seam.at + QPoint(MarkGap(mapping), MarkGap(mapping)),
                       seam.name);

    // signature line
    canvas.SetPen(std::max(Trunc(0.02L * mapping.PxPerCmY), 1));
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
        canvas.Text(X0 + 1, 26.2, data.Msg(16) + session::FloatToFixedQ(data.deltaForm, digits) +
                                      QStringLiteral(" %"));

    DrawFooter(canvas);
}

int RisSheetPages(const OrderSheetData &, const SheetMapping &)
{
    return 1;
}

} // namespace sheets
