#include "sheets/cutsheet.h"

#include "outline/cornername.h"
#include "session/numformat.h"
#include "session/stagebits.h"
#include "sheets/orderheader.h"
#include "plan/plandrawing.h"
#include "sheets/sheetcanvas.h"
#include "sheets/sheetdetail.h"
#include "sheets/sheetfigure.h"
#include "sheets/sheetrenderers.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace sheets {

namespace {

constexpr const char *PatternRowsA[11] = {"00110", "10001", "01001", "11000", "00101", "10100",
                                          "01100", "00011", "10010", "01010", "00110"};
constexpr const char *PatternRowsB[11] = {"01000", "01000", "01000", "01000", "01000", "01000",
                                          "01000", "01000", "01000", "01000", "10000"};
constexpr double TableBottom = 28.5;   // where a table goes on on the next page, cm
constexpr double ContinuedTop = ContinuationHeaderEnd; // where it goes on there
constexpr double CoordinatesTop = 5.4;
constexpr double CoordinatesStep = 0.4;

QString Name(int index)
{
    return QString::fromStdString(outline::CornerName(index));
}

// The figure's frame: work cm to device pixels, x from 2 cm, y up from the bottom of the box.
struct CutFigure {
    SheetMapping mapping; // a copy: the figure is laid out on a measuring canvas gone since
    double scale = 1.0; // DrawScale
    double dy = 0;
    double top = 0;     // T, cm
    double from = 0;    // the work X at the figure's left edge: a piece's start
    int X(double x) const
    {
        return DevicePixel((1.0 + 1) * mapping.SheetScale * mapping.PxPerCmX - mapping.PageOffsetX +
                           scale * (x - from));
    }
    int Y(double y) const
    {
        return DevicePixel(
            mapping.PxPerCmY * ((scale * dy / mapping.PxPerCmY + top) * mapping.SheetScale) -
            mapping.PageOffsetY - scale * y);
    }
};

void Dot(SheetCanvas &canvas, int x, int y)
{
    canvas.Mark(x, y);
}

// One line of the tables: its texts at their x (cm).
struct TableLine {
    std::vector<std::pair<double, QString>> cells;
};

// The coordinates table's rows from row 2 on: name, x, dy - y.
std::vector<TableLine> CoordinateRows(const OrderSheetData &data, double dy)
{
    std::vector<TableLine> rows;
    const int digits = data.decimalDigits;
    int first = 0;
    for (std::size_t c = 0; c < data.workContours.size(); ++c) {
        const auto &row = data.workContours[c];
        const std::size_t n =
            c < data.contours.size() ? std::min(row.size(), data.contours[c].size()) : row.size();
        for (std::size_t j = 0; j < n; ++j)
            rows.push_back({{{18.2, Name(first + static_cast<int>(j))},
                             {18.7, session::FloatToFixedQ(row[j].x, digits)},
                             {19.7, session::FloatToFixedQ(dy - row[j].y, digits)}}});
        first += static_cast<int>(c < data.contours.size() ? data.contours[c].size() : row.size());
    }
    int named = 0;
    for (const auto &row : data.workContours)
        named += static_cast<int>(row.size());
    for (std::size_t r = 0; r + 5 <= data.seamHits.size(); r += 5)
        rows.push_back({{{18.2, Name(named++)},
                         {18.7, session::FloatToFixedQ(data.seamHits[r + 3], digits)},
                         {19.7, session::FloatToFixedQ(dy - data.seamHits[r + 4], digits)}}});
    return rows;
}

// The textures table: title, heading, one line per cut, the totals' title and one line per
// texture.
std::vector<TableLine> TextureLines(const OrderSheetData &data)
{
    std::vector<TableLine> lines;
    lines.push_back({{{14.0, QStringLiteral("Таблица фактур и площадей")}}});
    lines.push_back({{{14.0, QStringLiteral("№")},
                      {16.3, QStringLiteral("Факт.")},
                      {17.5, QStringLiteral("S, м.кв.")},
                      {18.8, QStringLiteral("Цвет")}}});
    std::vector<QString> names;
    std::map<QString, double> sums;
    int number = 1;
    for (const ManualCutLine &cut : data.manualCuts) {
        lines.push_back({{{14.0, QString::number(number++)},
                          {16.3, cut.texture},
                          {17.8, cut.area},
                          {18.8, cut.colour}}});
        if (!sums.count(cut.texture))
            names.push_back(cut.texture);
        sums[cut.texture] += session::ReadNumber(cut.area);
    }
    lines.push_back({});
    lines.push_back({});
    lines.push_back({{{14.0, QStringLiteral("По фактурам")}}});
    for (std::size_t k = 0; k < names.size(); ++k)
        lines.push_back({{{14.0, QString::number(k + 1)},
                          {16.3, names[k]},
                          {17.8, QString::number(sums[names[k]], 'g', 15)}}});
    return lines;
}

// Which lines of a table stand on a page: those from `top` down to the page's bottom on page 1,
// then from the top of each further page.
struct TablePage {
    std::size_t first = 0;
    std::size_t count = 0;
    double top = 0;
};
TablePage PageOfTable(std::size_t lines, double top, double step, int page)
{
    const auto fit = [step](double from) {
        return static_cast<std::size_t>(std::max(1.0, std::floor((TableBottom - from) / step)));
    };
    std::size_t first = 0;
    double at = top;
    for (int p = 1; p < page; ++p) {
        first += fit(at);
        at = ContinuedTop;
    }
    if (first >= lines)
        return {lines, 0, at};
    return {first, std::min(fit(at), lines - first), at};
}

int PagesOfTable(std::size_t lines, double top, double step)
{
    int pages = 1;
    while (PageOfTable(lines, top, step, pages).first + PageOfTable(lines, top, step, pages).count <
           lines)
        ++pages;
    return pages;
}

struct Extent {
    double dx = 0;
    double dy = 0;
};
Extent ExtentOfOutline(const OrderSheetData &data)
{
    Extent e;
    if (data.workContours.empty())
        return e;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const plan::PlanPoint &p : data.workContours[0]) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    return {maxX - minX, maxY - minY};
}

// Where the figure's top T lies: the header's end, the cut numbers' line, three more cm.
double FigureTop(double headerEnd, double lineH, bool manualCuts)
{
    return headerEnd + (manualCuts ? lineH : 0) + 3;
}

constexpr double SameCut = 1e-6;   // work cm: a piece's end at the figure's end
constexpr double PieceAbove = 1.8; // the dimension lines over a piece, cm
constexpr double PieceBelow = 0.8; // the names under it
constexpr double TexturesLeft = 14.0;
constexpr double MostPieces = 24; // six pages of a figure

// h: the figure's size along its longer extent, cm
double FigureBox(double headerEnd)
{
    return FigureSpaceBelow(headerEnd, 13);
}

void DrawTable(SheetCanvas &canvas, const std::vector<TableLine> &lines, const TablePage &page,
               double step)
{
    double y = page.top;
    for (std::size_t k = page.first; k < page.first + page.count; ++k) {
        for (const auto &[x, text] : lines[k].cells)
            canvas.Text(x, y, text);
        y += step;
    }
}

bool Ready(const SheetOrder &order)
{
    return order.listed && order.figureReady && order.data &&
           session::TestBit(order.steps, session::StepBit::GeometryEntered);
}

// The trimmed widths of the first and last strips, 0 where not trimmed.
std::pair<double, double> TrimmedEdges(const OrderSheetData &data,
                                       const std::vector<StripRange> &strips, double dx)
{
    const auto lengthText = [&data](double value) {
        return session::FloatToFixedQ(value, data.decimalDigits);
    };
    // compared as printed: a full strip of 319.999 on a 320 roll was labelled trimmed
    const auto printed = [&lengthText](double value) {
        return session::ReadNumber(lengthText(value));
    };
    double ll = 0;
    double rr = 0;
    for (const StripRange &strip : strips) {
        if (strip.number == 0 && !data.manualCutData.empty() &&
            printed(data.manualCutData[0]) > printed(strip.xhi))
            ll = strip.xhi;
        if (strip.number == data.seamCount && strip.number > 0 && !data.manualCutData.empty() &&
            printed(dx - strip.xlo) < printed(data.manualCutData.back()))
            rr = dx - strip.xlo;
    }
    return {ll, rr};
}

// How far lines keep off an upward label's cell across it: the labels' rules leave them a tenth
// of it on either side, where the glyphs' edges may stand.
int UpwardEdge(int across)
{
    return across / 8 + 1;
}

// A strip's middle line on the figure, device pixels.
int MiddleOf(const CutFigure &figure, const StripRange &strip)
{
    const SheetMapping &mapping = figure.mapping;
    return DevicePixel((strip.xlo * 0.5 + strip.xhi * 0.5 - figure.from) * figure.scale +
                       2.0L * mapping.SheetScale * mapping.PxPerCmX - mapping.PageOffsetX);
}

// How a piece is drawn among the details of the figure's crowded stretches. Figure pixels are
// the device pixels of the piece's page, `shift` lower: the pieces of every page one figure.
struct PieceView {
    const std::vector<FigureDetail> *details = nullptr;
    int shift = 0;
    bool held = false; // the labels keep the hard rules
    bool last = false; // the sheet as printed: a label the rules find no place for goes anyhow
    std::vector<QRect> frames; // the details on the piece's page, with their caption rows
};

// The anchor of a strip's upward length: its middle line where the stretch is centred.
QPoint UpwardAnchor(int xm, int bottom, int length)
{
    return {xm, bottom - length + length / 2};
}

// The strips, their dimensions and the dotted outline with its names over the piece's range of
// the figure: the whole figure for an ordinary order. The points and lengths within a detail's
// window are left to the detail; the anchors (figure pixels) of those that found no place.
std::vector<QPoint> DrawFigurePiece(SheetCanvas &canvas, const OrderSheetData &data,
                                    const CutFigure &figure, const FigurePiece &piece, bool split,
                                    std::pair<double, double> trimmed, const PieceView &view)
{
    static const std::vector<FigureDetail> none;
    const std::vector<FigureDetail> &details = view.details ? *view.details : none;
    const QPoint shift(0, view.shift);
    const auto inDetail = [&](QPoint p) {
        return !details.empty() && DetailOf(details, p + shift) >= 0;
    };
    const SheetMapping &mapping = canvas.Mapping();
    const auto scaled = [&mapping](int points) {
        return DevicePixel(static_cast<long double>(points) * mapping.SheetScale);
    };
    const QString arial = QStringLiteral("Arial");
    const Extent extent = ExtentOfOutline(data);
    const double dx = extent.dx;
    const double dy = extent.dy;
    const auto [ll, rr] = trimmed;
    const bool first = piece.from <= 0;
    const bool last = piece.to >= dx;
    const auto within = [&piece](double x) { return x >= piece.from && x <= piece.to; };
    // the piece's lines stop at its cut; texts are placed whole or left out
    const auto clip = [&](bool on) {
        if (!split)
            return;
        if (on)
            canvas.Painter().setClipRect(QRect(QPoint(figure.X(piece.from), 0),
                                               QPoint(figure.X(piece.to), canvas.Y(29.7))));
        else
            canvas.Painter().setClipping(false);
    };
    if (split)
        canvas.SetFont(arial, 12, false);
    const QFont upward = canvas.UpwardFont(arial, 6);

    // strips
    const int stripPen = std::max(DevicePixel(0.02L * mapping.PxPerCmY), 1);
    canvas.SetPen(stripPen);
    const auto lengthText = [&data](double value) {
        return session::FloatToFixedQ(value, data.decimalDigits);
    };
    // a label that goes farther out stays on the piece's part of the paper
    PointNames names(canvas, QRect(QPoint(canvas.X(0.5), canvas.Y(piece.top - 0.5)),
                           QPoint(canvas.X(20.5),
                                  figure.Y(0) + canvas.Y(PieceBelow) - canvas.Y(0))));
    if (view.held)
        names.HoldToRules(PointNames::LeaderReach(mapping), view.last);
    for (const QRect &frame : view.frames)
        names.Reserve(frame);
    // a split figure's lines stop at its piece's cut, and so do those its labels keep off:
    // kept whole, they ran on under the details beside the piece
    const auto reservePolygon = [&](const std::vector<QPoint> &corners) {
        if (!split)
            return names.ReservePolygon(corners);
        const QRectF band(QPointF(figure.X(piece.from), -1e6), QPointF(figure.X(piece.to), 1e6));
        for (std::size_t k = 0; k < corners.size(); ++k)
            if (const std::optional<QLineF> part = plan::Clipped(
                    QLineF(corners[k], corners[(k + 1) % corners.size()]), band))
                names.ReserveLine(part->p1().toPoint(), part->p2().toPoint());
    };
    // the walls and every strip's edges before any label: a length read across the edge of
    // the strip beside it
    for (const auto &row : data.workContours) {
        std::vector<QPoint> corners;
        for (const plan::PlanPoint &p : row)
            corners.emplace_back(figure.X(p.x), figure.Y(p.y));
        reservePolygon(corners);
        if (view.held) // a leader past another point's mark points at it
            for (std::size_t j = 0; j < row.size(); ++j)
                if (!split || within(row[j].x))
                    names.ReserveMark(corners[j], MarkRadius(mapping));
    }
    for (const StripRange &strip : Strips(data, dx, dy)) {
        const QPoint low(std::min(figure.X(strip.xhi), figure.X(strip.xlo)),
                         std::min(figure.Y(strip.ymin), figure.Y(strip.ymax)));
        const QPoint high(std::max(figure.X(strip.xhi), figure.X(strip.xlo)),
                          std::max(figure.Y(strip.ymin), figure.Y(strip.ymax)));
        reservePolygon({low, {high.x(), low.y()}, high, {low.x(), high.y()}});
    }
    const auto middleOf = [&](const StripRange &strip) { return MiddleOf(figure, strip); };
    // a strip's white box, within the piece
    const auto stripBox = [&](const StripRange &strip) {
        clip(true);
        canvas.Rectangle(std::min(figure.X(strip.xhi), figure.X(strip.xlo)),
                         std::min(figure.Y(strip.ymin), figure.Y(strip.ymax)),
                         std::max(figure.X(strip.xhi), figure.X(strip.xlo)),
                         std::max(figure.Y(strip.ymin), figure.Y(strip.ymax)));
        clip(false);
    };
    // and every middle line drawn on this piece: an earlier strip's leader ran across the next's
    for (const StripRange &strip : Strips(data, dx, dy)) {
        if (split && (strip.xhi <= piece.from || strip.xlo >= piece.to ||
                      !within(strip.xlo * 0.5 + strip.xhi * 0.5)))
            continue;
        names.ReserveLine({middleOf(strip), figure.Y(strip.ymax)},
                          {middleOf(strip), figure.Y(0)});
    }
    const int gap = MarkGap(mapping);
    // dimension lines, before the strips' lengths, which keep off them
    canvas.SetPenColour(Qt::black);
    canvas.SetFontSize(scaled(7));
    const auto horizontalText = [&](const QString &text, double lineY, double from, double to,
                                    double centre) {
        const int tw = canvas.TextWidth(text);
        const int th = canvas.TextHeight(text);
        const int y = canvas.Y(lineY);
        canvas.MoveTo(figure.X(from), y);
        canvas.LineTo(figure.X(to), y);
        names.ReserveLine({figure.X(from), y}, {figure.X(to), y});
        Dot(canvas, figure.X(from), y);
        Dot(canvas, figure.X(to), y);
        canvas.TextOut(figure.X(centre) - tw / 2, y - th, text);
        names.Reserve(QRect(figure.X(centre) - tw / 2, y - th, tw, th));
    };
    const auto horizontal = [&](const QString &prefix, double value, double lineY, double from,
                                double to, double centre) {
        horizontalText(prefix + lengthText(value), lineY, from, to, centre);
    };
    // a piece shows the first strip's trim, the last one's, or both
    const double llEnd = std::min(ll, piece.to);
    const double rrStart = std::max(dx - rr, piece.from);
    if (first)
        horizontal(QStringLiteral("LL="), ll, figure.top - 1.2, llEnd, piece.from, llEnd / 2);
    if (last) {
        // on a narrow figure the two labels met: the right one goes a line higher
        const auto span = [&](const QString &prefix, double value, double centre) {
            const int tw = canvas.TextWidth(prefix + lengthText(value));
            return std::pair(figure.X(centre) - tw / 2, figure.X(centre) - tw / 2 + tw);
        };
        const auto [llLeft, llRight] = span(QStringLiteral("LL="), ll, llEnd / 2);
        const double rrCentre = split ? (rrStart + dx) / 2 : dx - rr / 2;
        const auto [rrLeft, rrRight] = span(QStringLiteral("RR="), rr, rrCentre);
        const bool meet = first && rrLeft < llRight + gap && llLeft < rrRight + gap;
        horizontal(QStringLiteral("RR="), rr, figure.top - (meet ? 1.8 : 1.2), rrStart, dx,
                   rrCentre);
    }
    if (!split) {
        horizontal(QStringLiteral("W="), dx, figure.top - 0.6, dx, 0, dx / 2);
    } else {
        // the range of the piece, on the first with the whole width
        const QString range =
            lengthText(piece.from) + QStringLiteral(" – ") + lengthText(piece.to);
        horizontalText(first ? QStringLiteral("W=") + lengthText(dx) + QStringLiteral(": ") + range
                             : range,
                       figure.top - 0.6, piece.to, piece.from, (piece.from + piece.to) / 2);
        // where the figure goes on: a dashed line across the cut
        canvas.SetPenStyle(Qt::DashLine);
        for (const double cut : {piece.from, piece.to})
            if (cut > 0 && cut < dx) {
                const QPoint top(figure.X(cut), figure.Y(dy) - (canvas.Y(0.4) - canvas.Y(0)));
                const QPoint bottom(figure.X(cut), figure.Y(0) + (canvas.Y(0.4) - canvas.Y(0)));
                canvas.MoveTo(top.x(), top.y());
                canvas.LineTo(bottom.x(), bottom.y());
                names.ReserveLine(top, bottom);
            }
        canvas.SetPenStyle(Qt::SolidLine);
    }
    {
        const QString text = QStringLiteral("L=") + lengthText(dy);
        const int tw = canvas.TextWidth(text);
        const int x = canvas.X(1.5);
        canvas.MoveTo(x, figure.Y(0));
        canvas.LineTo(x, figure.Y(dy));
        names.ReserveLine({x, figure.Y(0)}, {x, figure.Y(dy)});
        Dot(canvas, x, figure.Y(0));
        Dot(canvas, x, figure.Y(dy));
        canvas.UpwardText(canvas.X(1.0), figure.Y(dy / 2) + tw / 2, text, upward);
        names.Reserve(QRect(canvas.X(1.0), figure.Y(dy / 2) + tw / 2 - tw,
                            canvas.TextHeightIn(upward), tw));
    }

    // the windows of the details shown on this piece, numbered, before any label but after the
    // dimensions and the dashed cut, which a number landed on; the strips first, whose white
    // would hide them
    if (!details.empty()) {
        canvas.SetPenColour(Qt::black);
        for (const StripRange &strip : Strips(data, dx, dy))
            if (!split || (strip.xhi > piece.from && strip.xlo < piece.to))
                stripBox(strip);
        const QRect shown(QPoint(figure.X(piece.from), figure.Y(dy)) + shift,
                          QPoint(figure.X(piece.to), figure.Y(0)) + shift);
        std::vector<FigureDetail> here;
        for (const FigureDetail &detail : details)
            if (detail.window.intersects(shown)) {
                here.push_back(detail);
                here.back().window.translate(-shift);
            }
        canvas.SetFontSize(scaled(8));
        DrawDetailWindows(canvas, names, here);
    }

    for (const StripRange &strip : Strips(data, dx, dy)) {
        if (split && (strip.xhi <= piece.from || strip.xlo >= piece.to))
            continue;
        const QString ls = lengthText(strip.ymax - strip.ymin);
        canvas.SetPenColour(Qt::black);
        if (details.empty())
            stripBox(strip);
        if (split && !within(strip.xlo * 0.5 + strip.xhi * 0.5))
            continue; // its lengths stand on the piece with its middle
        canvas.SetPenColour(QColor(128, 128, 128));
        const int xm = middleOf(strip);
        canvas.MoveTo(xm, figure.Y(strip.ymax));
        canvas.LineTo(xm, figure.Y(strip.ymin));
        if (strip.ymin < dy) {
            canvas.MoveTo(xm, figure.Y(strip.ymin));
            canvas.LineTo(xm, figure.Y(0));
            Dot(canvas, xm, figure.Y(0));
        }
        Dot(canvas, xm, figure.Y(strip.ymin));
        Dot(canvas, xm, figure.Y(strip.ymax));
        // the lengths read upward, centred on their stretch of the middle line, left of it
        // where free, else right of it; a distance too short for its text stands below the
        // figure. The names of the outline keep clear of them.
        const int across = canvas.TextHeightIn(upward);
        const int edge = UpwardEdge(across);
        const auto upwardLabel = [&](const QString &text, std::vector<int> bottoms) {
            const int length = canvas.TextWidthIn(upward, text);
            std::vector<QPoint> candidates;
            // a narrow strip: midway between its edge and its middle line
            const int left = std::min(figure.X(strip.xlo), figure.X(strip.xhi));
            const int right = std::max(figure.X(strip.xlo), figure.X(strip.xhi));
            for (const int bottom : bottoms)
                for (const int x : {xm - across - gap / 2, xm + gap / 2,
                                    (left + xm - across) / 2, (xm + right - across) / 2})
                    candidates.emplace_back(x - edge, bottom - length);
            const QPoint anchor = UpwardAnchor(xm, bottoms.front(), length);
            if (inDetail(anchor))
                return; // the detail shows it
            std::optional<QPoint> place;
            if (view.held)
                place = names.PlaceHeld(canvas, candidates, QSize(across + 2 * edge, length),
                                        anchor, 0, true);
            else
                place = names.PlaceNear(canvas, candidates, QSize(across + 2 * edge, length),
                                        anchor, 0, true);
            if (place)
                canvas.UpwardText(place->x() + edge, place->y() + length, text, upward);
        };
        const auto centredOn = [&](double middle, const QString &text) {
            return figure.Y(middle) + canvas.TextWidthIn(upward, text) / 2;
        };
        // a strip too narrow for it: below the figure, as a short distance
        upwardLabel(ls, {centredOn(strip.ymax * 0.5 + strip.ymin * 0.5, ls),
                         figure.Y(0) + gap + canvas.TextWidthIn(upward, ls)});
        if (strip.ymin < dy) {
            const QString distance = lengthText(strip.ymin);
            upwardLabel(distance, {centredOn(strip.ymin * 0.5, distance),
                                   figure.Y(0) + gap + canvas.TextWidthIn(upward, distance)});
        }
    }

    // outline, dotted, with the corner names
    canvas.SetFontSize(scaled(8));
    canvas.SetPen(1);
    canvas.SetPenStyle(Qt::DotLine);
    int named = 0;
    for (const auto &row : data.workContours) {
        // points too close to name one by one are named a run at a time
        std::vector<QPoint> points;
        std::vector<int> indices;
        std::vector<std::size_t> ofRow;
        for (std::size_t j = 0; j < row.size(); ++j) {
            if (split && !within(row[j].x))
                continue;
            points.emplace_back(figure.X(row[j].x), figure.Y(row[j].y));
            indices.push_back(named + static_cast<int>(j));
            ofRow.push_back(j);
        }
        names.DrawNamed(
            canvas, points, indices,
            [&](std::size_t k, QSize size) {
                return NameOffsetAt(row, ofRow[k], size.width(), size.height());
            },
            [&](std::size_t k) { Dot(canvas, points[k].x(), points[k].y()); }, {},
            [&](std::size_t k) { return !inDetail(points[k]); });
        for (const QPoint &point : points) // named in a detail, marked here
            if (inDetail(point))
                Dot(canvas, point.x(), point.y());
        if (!row.empty()) {
            clip(true);
            canvas.MoveTo(figure.X(row[0].x), figure.Y(row[0].y));
            for (const plan::PlanPoint &p : row)
                canvas.LineTo(figure.X(p.x), figure.Y(p.y));
            canvas.LineTo(figure.X(row[0].x), figure.Y(row[0].y));
            clip(false);
        }
        named += static_cast<int>(row.size());
    }
    canvas.SetBold(true);
    for (std::size_t r = 0; r + 5 <= data.seamHits.size(); r += 5, ++named) {
        if (split && !within(data.seamHits[r + 3]))
            continue;
        const int x = figure.X(data.seamHits[r + 3]);
        const int y = figure.Y(data.seamHits[r + 4]);
        if (!inDetail({x, y}))
            names.Draw(canvas, {x, y}, {x + MarkGap(mapping), y + MarkGap(mapping)}, Name(named));
    }
    canvas.SetBold(false);
    canvas.SetPenStyle(Qt::SolidLine);
    std::vector<QPoint> waiting = names.Waiting();
    for (QPoint &anchor : waiting)
        anchor += shift;
    return waiting;
}

// The part of a line of the figure (figure pixels) within the detail's frame, larger, in the
// canvas's pen; the labels keep off it.
void DetailLine(SheetCanvas &canvas, PointNames &names, const FigureDetail &detail, QLine line)
{
    const std::optional<QLineF> part =
        plan::Clipped(QLineF(detail.At(line.p1()), detail.At(line.p2())), QRectF(detail.frame));
    if (!part)
        return;
    const QLine shown = part->toLine();
    canvas.MoveTo(shown.x1(), shown.y1());
    canvas.LineTo(shown.x2(), shown.y2());
    names.ReserveLine(shown.p1(), shown.p2());
}

// Detail `view` of the piece it lies on: the strips' edges and middle lines, the dotted outline,
// the names of its points and the strips' lengths whose anchors its window holds; the anchors of
// those that found no place.
std::vector<QPoint> DrawCutDetail(SheetCanvas &canvas, const OrderSheetData &data,
                                  const CutFigure &figure, const FigurePiece &piece, bool split,
                                  int shift, const std::vector<FigureDetail> &details,
                                  std::size_t view, bool last)
{
    const SheetMapping &mapping = canvas.Mapping();
    const FigureDetail &detail = details[view];
    const auto scaled = [&mapping](int points) {
        return DevicePixel(static_cast<long double>(points) * mapping.SheetScale);
    };
    const QString arial = QStringLiteral("Arial");
    const auto at = [&](double x, double y) { return QPoint(figure.X(x), figure.Y(y) + shift); };
    const auto ours = [&](QPoint p) { return DetailOf(details, p) == static_cast<int>(view); };
    const auto within = [&piece, split](double x) {
        return !split || (x >= piece.from && x <= piece.to);
    };
    const Extent extent = ExtentOfOutline(data);
    PointNames names(canvas, detail.frame);
    names.HoldToRules(PointNames::LeaderReach(mapping), last);
    canvas.SetFont(arial, scaled(8), false);
    DrawDetailFrame(canvas, names, detail, data.header.detail);
    // the strips' edges, then their middle lines in grey
    canvas.SetPen(std::max(DevicePixel(0.02L * mapping.PxPerCmY), 1));
    const std::vector<StripRange> strips = Strips(data, extent.dx, extent.dy);
    for (const StripRange &strip : strips) {
        const QPoint a = at(strip.xlo, strip.ymin), b = at(strip.xhi, strip.ymin),
                     c = at(strip.xhi, strip.ymax), d = at(strip.xlo, strip.ymax);
        for (const QLine &edge : {QLine(a, b), QLine(b, c), QLine(c, d), QLine(d, a)})
            DetailLine(canvas, names, detail, edge);
    }
    canvas.SetPenColour(QColor(128, 128, 128));
    for (const StripRange &strip : strips)
        if (within(strip.xlo * 0.5 + strip.xhi * 0.5)) {
            const int xm = MiddleOf(figure, strip);
            DetailLine(canvas, names, detail,
                       QLine(xm, figure.Y(strip.ymax) + shift, xm, figure.Y(0) + shift));
        }
    canvas.SetPenColour(Qt::black);
    // the outline and its cut-outs, dotted, with their points' marks
    std::vector<std::vector<QPoint>> contours;
    for (const auto &row : data.workContours) {
        contours.emplace_back();
        for (const plan::PlanPoint &p : row)
            contours.back().push_back(at(p.x, p.y));
    }
    canvas.SetPen(1);
    canvas.SetPenStyle(Qt::DotLine);
    DrawDetailWalls(canvas, names, detail, contours, MarkRadius(mapping));
    DrawInnerWindows(canvas, names, details, view);
    canvas.SetPenStyle(Qt::SolidLine);
    // the strips' lengths this window holds, upward beside their middle line
    const QFont upward = canvas.UpwardFont(arial, 6);
    const int gap = MarkGap(mapping);
    const int across = canvas.TextHeightIn(upward);
    const int edge = UpwardEdge(across);
    const auto upwardLabel = [&](const QString &text, int xm, double middle) {
        const int length = canvas.TextWidthIn(upward, text);
        const QPoint anchor =
            UpwardAnchor(xm, figure.Y(middle) + length / 2, length) + QPoint(0, shift);
        if (!ours(anchor))
            return;
        const QPoint larger = detail.At(anchor);
        std::vector<QPoint> candidates;
        for (const int along : {0, -1, 1, -2, 2})
            for (const int x : {larger.x() - across - gap / 2, larger.x() + gap / 2})
                candidates.emplace_back(x - edge, larger.y() - length / 2 + along * length);
        if (const std::optional<QPoint> place = names.PlaceHeld(
                canvas, candidates, QSize(across + 2 * edge, length), larger, 0, true))
            canvas.UpwardText(place->x() + edge, place->y() + length, text, upward);
    };
    for (const StripRange &strip : strips) {
        if (!within(strip.xlo * 0.5 + strip.xhi * 0.5))
            continue;
        const int xm = MiddleOf(figure, strip);
        upwardLabel(session::FloatToFixedQ(strip.ymax - strip.ymin, data.decimalDigits), xm,
                    strip.ymax * 0.5 + strip.ymin * 0.5);
        if (strip.ymin < extent.dy)
            upwardLabel(session::FloatToFixedQ(strip.ymin, data.decimalDigits), xm,
                        strip.ymin * 0.5);
    }
    // the points' names, then the seam points'
    canvas.SetFontSize(scaled(8));
    int named = 0;
    for (std::size_t c = 0; c < data.workContours.size(); ++c) {
        const auto &row = data.workContours[c];
        std::vector<QPoint> larger;
        std::vector<int> indices;
        std::vector<std::size_t> ofRow;
        for (std::size_t j = 0; j < row.size(); ++j)
            if (within(row[j].x) && ours(contours[c][j])) {
                larger.push_back(detail.At(contours[c][j]));
                indices.push_back(named + static_cast<int>(j));
                ofRow.push_back(j);
            }
        names.DrawNamed(canvas, larger, indices, [&](std::size_t k, QSize size) {
            return NameOffsetAt(row, ofRow[k], size.width(), size.height());
        });
        named += static_cast<int>(row.size());
    }
    canvas.SetBold(true);
    for (std::size_t r = 0; r + 5 <= data.seamHits.size(); r += 5, ++named) {
        const QPoint point = at(data.seamHits[r + 3], data.seamHits[r + 4]);
        if (!within(data.seamHits[r + 3]) || !ours(point))
            continue;
        const QPoint larger = detail.At(point);
        names.Draw(canvas, larger, larger + QPoint(gap, gap), Name(named));
    }
    canvas.SetBold(false);
    return names.Waiting();
}

} // namespace

bool NoTexture(const OrderHeaderTexts &header)
{
    return !header.multiTexture && header.texture.trimmed().isEmpty();
}

QString NoTextureText(const OrderSheetData &data)
{
    const double width = data.manualCutData.empty() ? 0 : data.manualCutData.front();
    return QStringLiteral("Фактура не выбрана: полосы шириной %1 см")
        .arg(session::FloatToFixedQ(width, data.decimalDigits));
}

QString BarcodeIdDigits(const QString &idServer)
{
    const QString id = idServer.trimmed();
    if (id.size() >= 7)
        return id.left(7); // took the last seven before, unlike the code's readers
    return QString(7 - id.size(), QLatin1Char('0')) + id;
}

std::array<int, BarcodeSymbolCount> BarcodeSymbols(const QString &idServer, const QDate &date)
{
    std::array<int, BarcodeSymbolCount> symbols{};
    symbols.front() = BarcodeStartStop;
    symbols.back() = BarcodeStartStop;
    const QString digits = BarcodeIdDigits(idServer) + date.toString(QStringLiteral("ddMMyy"));
    for (int k = 0; k < 13; ++k) {
        const QChar c = k < digits.size() ? digits[k] : QLatin1Char('0');
        symbols[k + 1] = c.isDigit() ? c.digitValue() : 0; // anything else reads as 0
    }
    return symbols;
}

QString BarcodeText(const QString &idServer, const QDate &date)
{
    // the whole id of a long one, a short one as the code pads it
    const QString id = idServer.trimmed();
    return (id.size() > 7 ? id : BarcodeIdDigits(idServer)) +
           date.toString(QStringLiteral("ddMMyy"));
}

BarcodeLayout LayOutBarcode(const std::array<int, BarcodeSymbolCount> &symbols,
                            double pxPerCmX, double pxPerCmY)
{
    constexpr double n = BarcodeNarrow;
    constexpr double w = BarcodeWide;
    BarcodeLayout layout;
    double x = BarcodeLeft;
    for (const int row : symbols) {
        double previous = n;
        for (int j = 0; j < 10; ++j) {
            if (j % 2 == 0) {
                const bool wide = PatternRowsA[row][j / 2] == '1';
                const double e = wide ? w : n;
                x += e / 2 + previous / 2;
                int width = DevicePixel(e * pxPerCmY);
                if (DevicePixel(e * pxPerCmX) <= 0)
                    width = wide ? 2 : 1;
                layout.bars.push_back({x, width, wide});
                previous = e;
            } else {
                const bool wide = PatternRowsB[row][(j + 1) / 2 - 1] == '1';
                const double e = wide ? w : n;
                if (wide)
                    x += w / 2 + previous / 2;
                else if (j != 9)
                    x += n / 2 + previous / 2;
                else
                    x += previous == n ? n / 2 : w / 2 + n / 2;
                previous = e;
            }
        }
    }
    layout.end = x;
    return layout;
}

std::vector<StripRange> Strips(const OrderSheetData &data, double width, double length)
{
    std::vector<StripRange> strips;
    double xlo = 0;
    for (int k = 0; k <= data.seamCount; ++k) {
        StripRange strip{xlo, 0, length + 1, -1, k};
        if (k == data.seamCount) {
            strip.xhi = width;
        } else {
            for (std::size_t r = 0; r + 5 <= data.seamHits.size(); r += 5)
                if (static_cast<int>(data.seamHits[r + 2]) == k) {
                    strip.xhi = data.seamHits[r + 3];
                    strip.ymin = std::min(strip.ymin, data.seamHits[r + 4]);
                    strip.ymax = std::max(strip.ymax, data.seamHits[r + 4]);
                }
            if (strip.xhi == 0) { // a seam without a record: this strip runs to the end
                strip.xhi = width;
                k = data.seamCount;
            }
        }
        for (const plan::PlanPoint &p : data.strip0)
            if (p.x >= strip.xlo && p.x <= strip.xhi) {
                strip.ymin = std::min(strip.ymin, p.y);
                strip.ymax = std::max(strip.ymax, p.y);
            }
        strip.number = k;
        strips.push_back(strip);
        xlo = strip.xhi;
    }
    return strips;
}

namespace {

// Where the piece from `from` ends: see FigureCuts.
double NextCut(double from, double length, double room, const std::vector<double> &seams)
{
    if (!(room > 0))
        return length;
    double to = std::min(length, from + room);
    if (to < length)
        for (const double seam : seams)
            if (seam >= from + room / 2 && seam <= from + room)
                to = seam; // the last one: the seams ascend
    return to;
}

} // namespace

std::vector<std::pair<double, double>> FigureCuts(double length, double room,
                                                  const std::vector<double> &seams)
{
    std::vector<std::pair<double, double>> pieces;
    for (double from = 0; pieces.empty() || length - from > SameCut;) {
        const double to = NextCut(from, length, room, seams);
        pieces.emplace_back(from, to);
        from = to;
    }
    return pieces;
}

CutFigureLayout LayOutCutFigure(const OrderSheetData &data, double lineH)
{
    const Extent extent = ExtentOfOutline(data);
    const double headerEnd = 3.2 + lineH + 0.3 + 0.3;
    const double h = FigureBox(headerEnd);
    const double top = FigureTop(headerEnd, lineH, data.hasManualCuts);
    CutFigureLayout layout;
    if (extent.dx > extent.dy && extent.dx > 0)
        layout.scale = h / extent.dx;
    else if (extent.dy > 0)
        layout.scale = h / extent.dy;
    layout.split = extent.dx > extent.dy && extent.dy > 0 &&
                   extent.dy * layout.scale < ReadableFigureCm;
    if (!layout.split) {
        layout.pieces.push_back({0, extent.dx, 1, top});
        return layout;
    }
    // a sliver of an outline would take thousands of pieces
    layout.scale = std::min(ReadableFigureCm / extent.dy, MostPieces * h / extent.dx);
    // pieces beside the textures table stop left of it
    const std::size_t tableLines = data.hasManualCuts ? TextureLines(data).size() : 0;
    const auto besideTable = [&](int page, double pieceTop) {
        const TablePage lines = PageOfTable(tableLines, top, lineH, page);
        return lines.count > 0 &&
               pieceTop - PieceAbove < lines.top + lineH * static_cast<double>(lines.count);
    };
    std::vector<double> seams;
    for (const StripRange &strip : Strips(data, extent.dx, extent.dy))
        seams.push_back(strip.xhi);
    const double height = extent.dy * layout.scale;
    int page = 1;
    double at = top;
    for (double from = 0; layout.pieces.empty() || extent.dx - from > SameCut;) {
        if (!layout.pieces.empty() && at + height + PieceBelow > TableBottom) {
            ++page;
            at = ContinuedTop + 0.2 + PieceAbove;
        }
        const double room = besideTable(page, at) ? std::min(h, TexturesLeft - 2 - 0.2) : h;
        const double to = NextCut(from, extent.dx, room / layout.scale, seams);
        layout.pieces.push_back({from, to, page, at});
        at += height + PieceBelow + PieceAbove;
        from = to;
    }
    return layout;
}

int CutSheetPages(const OrderSheetData &data, double lineH)
{
    int pages = LayOutCutFigure(data, lineH).pieces.back().page;
    if (data.hasManualCuts)
        pages = std::max(pages, PagesOfTable(TextureLines(data).size(),
                                             FigureTop(3.2 + lineH + 0.6, lineH, true), lineH));
    if (data.cutCoordinates)
        pages = std::max(pages, PagesOfTable(CoordinateRows(data, ExtentOfOutline(data).dy).size() + 2,
                                             CoordinatesTop, CoordinatesStep));
    return pages;
}

namespace {

// The cutting sheet's figure as laid out for a device: its pieces' frames, and the details of
// its crowded stretches on page 1 or on pages of details after the figure's and tables' pages.
struct CutLayout {
    CutFigureLayout figure;
    std::vector<CutFigure> frames; // of each piece
    int stride = 0;                // figure pixels from one page to the next
    int basePages = 1;             // the figure's pieces and the tables
    bool many = false; // too many points for details: a label with no place is left out
    DetailLayout details;
    int Shift(const FigurePiece &piece) const { return (piece.page - 1) * stride; }
    int Pages() const { return basePages + details.pages - 1; }
    int PageOf(const FigureDetail &detail) const
    {
        return detail.page == 1 ? 1 : basePages + detail.page - 1;
    }
    // the piece a detail shows: the one its window's middle lies nearest, two pieces of a page
    // lying closer than any margin round them
    std::size_t PieceOf(const FigureDetail &detail) const
    {
        const QPoint middle = detail.window.center();
        std::size_t nearest = 0;
        long long best = -1;
        for (std::size_t k = 0; k < frames.size(); ++k) {
            const CutFigure &f = frames[k];
            const FigurePiece &piece = figure.pieces[k];
            const QRect drawn = QRect(QPoint(f.X(piece.from), f.Y(f.dy) + Shift(piece)),
                                      QPoint(f.X(piece.to), f.Y(0) + Shift(piece)))
                                    .normalized();
            const long long outX = std::max({0, drawn.left() - middle.x(),
                                             middle.x() - drawn.right()});
            const long long outY = std::max({0, drawn.top() - middle.y(),
                                             middle.y() - drawn.bottom()});
            const long long off = outX * outX + outY * outY;
            if (best < 0 || off < best) {
                best = off;
                nearest = k;
            }
        }
        return nearest;
    }
};

// The frames of the pieces, as the sheet has always worked them out from its line height.
std::vector<CutFigure> PieceFrames(const OrderSheetData &data, const SheetMapping &mapping,
                                   double lh, const CutFigureLayout &layout)
{
    const Extent extent = ExtentOfOutline(data);
    double w = 3.2 + lh + 0.3;
    w += 0.3;
    double h = 29 - w - 4;
    if (h < 0)
        h = 1.0;
    if (h > 13)
        h = 13.0;
    CutFigure whole{mapping, 1.0, extent.dy, 0};
    if (extent.dx > extent.dy && extent.dx > 0)
        whole.scale = h * mapping.PxPerCmX / extent.dx;
    else if (extent.dy > 0)
        whole.scale = h * mapping.PxPerCmX / extent.dy;
    if (data.hasManualCuts)
        w += lh;
    w += 3;
    whole.top = w;
    std::vector<CutFigure> frames;
    for (const FigurePiece &piece : layout.pieces) {
        CutFigure frame = whole;
        if (layout.split) {
            frame.scale = layout.scale * mapping.PxPerCmX;
            frame.top = piece.top;
            frame.from = piece.from;
        }
        frames.push_back(frame);
    }
    return frames;
}

std::size_t PointCount(const OrderSheetData &data)
{
    std::size_t count = data.seamHits.size() / 5;
    for (const auto &row : data.workContours)
        count += row.size();
    return count;
}

// Every piece of the figure drawn with its labels, on one canvas: the anchors, in figure pixels,
// of the labels that found no place.
std::vector<QPoint> DrawPieces(SheetCanvas &canvas, const OrderSheetData &data,
                               const CutLayout &layout, const std::vector<FigureDetail> &details,
                               int page, bool last)
{
    const SheetCanvas::Metrics was = canvas.SetMetrics(SheetCanvas::Metrics::MappingWhole);
    const Extent extent = ExtentOfOutline(data);
    const auto trimmed = TrimmedEdges(data, Strips(data, extent.dx, extent.dy), extent.dx);
    // a detail's caption row, in the names' font whatever the canvas's was
    canvas.SetFont(QStringLiteral("Arial"),
                   DevicePixel(static_cast<long double>(8) * canvas.Mapping().SheetScale), false);
    const int caption = 3 * canvas.TextHeight(QStringLiteral("A")) / 2;
    std::vector<QPoint> waiting;
    for (std::size_t k = 0; k < layout.figure.pieces.size(); ++k) {
        const FigurePiece &piece = layout.figure.pieces[k];
        if (page > 0 && piece.page != page)
            continue;
        PieceView view{&details, layout.Shift(piece), true, last && !layout.many, {}};
        for (const FigureDetail &detail : details)
            if (layout.PageOf(detail) == piece.page)
                view.frames.push_back(detail.frame.adjusted(0, -caption, 0, 0));
        canvas.SetFont(QStringLiteral("Arial"), 12, false);
        const std::vector<QPoint> own = DrawFigurePiece(canvas, data, layout.frames[k], piece,
                                                        layout.figure.split, trimmed, view);
        waiting.insert(waiting.end(), own.begin(), own.end());
    }
    canvas.SetMetrics(was);
    return waiting;
}

std::vector<QPoint> DrawDetail(SheetCanvas &canvas, const OrderSheetData &data,
                               const CutLayout &layout, const std::vector<FigureDetail> &details,
                               std::size_t view, bool last)
{
    const SheetCanvas::Metrics was = canvas.SetMetrics(SheetCanvas::Metrics::MappingWhole);
    const std::size_t k = layout.PieceOf(details[view]);
    const FigurePiece &piece = layout.figure.pieces[k];
    std::vector<QPoint> waiting =
        DrawCutDetail(canvas, data, layout.frames[k], piece, layout.figure.split,
                      layout.Shift(piece), details, view, last);
    canvas.SetMetrics(was);
    return waiting;
}

CutLayout LayOutCut(const OrderSheetData &data, const SheetMapping &mapping, double lh)
{
    CutLayout layout;
    layout.figure = LayOutCutFigure(data, lh);
    layout.frames = PieceFrames(data, mapping, lh, layout.figure);
    layout.stride = DevicePixel(30.0L * mapping.SheetScale * mapping.PxPerCmY);
    layout.basePages = CutSheetPages(data, lh);
    layout.many = PointCount(data) > MostHeldPoints;
    if (layout.many || data.workContours.empty())
        return layout;
    SheetCanvas canvas(mapping);
    canvas.SetFont(QStringLiteral("Arial"),
                   DevicePixel(static_cast<long double>(8) * mapping.SheetScale), false);
    const int nameHeight = canvas.TextHeight(QStringLiteral("A"));
    const int about = 3 * nameHeight / 2;
    CrowdedFigure crowded;
    crowded.nests = true;
    DetailRoom room;
    const Extent extent = ExtentOfOutline(data);
    for (std::size_t k = 0; k < layout.frames.size(); ++k) {
        const CutFigure &f = layout.frames[k];
        const FigurePiece &piece = layout.figure.pieces[k];
        const int shift = layout.Shift(piece);
        const auto within = [&](double x) {
            return !layout.figure.split || (x >= piece.from && x <= piece.to);
        };
        QRect shown;
        for (std::size_t c = 0; c < data.workContours.size(); ++c) {
            QRect whole;
            for (const plan::PlanPoint &p : data.workContours[c])
                if (within(p.x)) {
                    const QPoint at(f.X(p.x), f.Y(p.y) + shift);
                    crowded.points.push_back(at);
                    const QRect dot(at, QSize(1, 1));
                    whole = whole.isNull() ? dot : whole | dot;
                }
            if (c == 0)
                shown = whole;
            // a cut-out is shown whole in a detail unless it spans much of the room
            else if (!whole.isNull() && whole.width() < shown.width() / 3 &&
                     whole.height() < shown.height() / 3)
                crowded.wholes.push_back(whole);
        }
        // a window keeps within its piece, off the dimension lines above it and left of it
        const QRect band(
            QPoint(layout.figure.split ? f.X(piece.from)
                                       : std::max(canvas.X(1.9), f.X(piece.from) - about),
                   f.Y(extent.dy) + shift - about),
            QPoint(layout.figure.split ? f.X(piece.to) : f.X(piece.to) + about,
                   f.Y(0) + shift + about));
        crowded.regions.push_back(band);
        if (piece.page == 1) // the piece, its dimensions above it and its names about it
            room.taken.push_back(QRect(QPoint(canvas.X(0.8), canvas.Y(f.top - 3.0)),
                                       QPoint(std::max(band.right() + about, canvas.X(3.0)),
                                              f.Y(0) + about)));
    }
    const double top = FigureTop(3.2 + lh + 0.6, lh, data.hasManualCuts);
    // the cut numbers' and the missing texture's lines across the page
    room.taken.push_back(QRect(QPoint(canvas.X(0.8), canvas.Y(3.2 + lh + 0.6)),
                               QPoint(canvas.X(20.5), canvas.Y(top - 3.0 + 2 * lh))));
    if (data.hasManualCuts) {
        const TablePage lines = PageOfTable(TextureLines(data).size(), top, lh, 1);
        room.taken.push_back(QRect(QPoint(canvas.X(TexturesLeft), canvas.Y(top)),
                                   QPoint(canvas.X(20.5),
                                          canvas.Y(top + lh * static_cast<double>(lines.count)))));
    }
    if (data.cutCoordinates)
        room.taken.push_back(QRect(QPoint(canvas.X(18.0), canvas.Y(CoordinatesTop)),
                                   QPoint(canvas.X(20.5), canvas.Y(TableBottom))));
    room.first = QRect(QPoint(canvas.X(1.0), canvas.Y(3.2 + lh + 0.6)),
                       QPoint(canvas.X(20.0), canvas.Y(28.3)));
    room.further = QRect(QPoint(canvas.X(1.0), canvas.Y(ContinuationHeaderEnd + 0.3)),
                         QPoint(canvas.X(20.0), canvas.Y(28.3)));
    room.nameHeight = nameHeight;
    room.captionWidth = canvas.TextWidth(data.header.detail.arg(99));
    const CutLayout &laid = layout;
    crowded.figure = [&](SheetCanvas &on, const std::vector<FigureDetail> &details) {
        return DrawPieces(on, data, laid, details, 0, false);
    };
    crowded.detail = [&](SheetCanvas &on, const std::vector<FigureDetail> &details,
                         std::size_t view) {
        return DrawDetail(on, data, laid, details, view, false);
    };
    layout.details = LayOutDetails(mapping, crowded, room);
    return layout;
}

// What a layout was made of: the pages of one sheet, and its page count before them, lay out
// the same figure and details, which the last layout made serves again.
struct CutLayoutKey {
    SheetMapping mapping;
    double lh = 0;
    plan::ContourSet workContours;
    std::vector<double> seamHits;
    int seamCount = 0;
    std::vector<plan::PlanPoint> strip0;
    std::vector<double> manualCutData;
    std::vector<QString> cutTexts; // the manual cuts' textures and areas, for the table's size
    int decimalDigits = 0;
    bool hasManualCuts = false;
    bool cutCoordinates = false;
    QString detail;
    friend bool operator==(const CutLayoutKey &, const CutLayoutKey &) = default;
};

const CutLayout &MeasuredCut(const OrderSheetData &data, const SheetMapping &mapping, double lh)
{
    CutLayoutKey key{mapping,           lh,
                     data.workContours, data.seamHits,
                     data.seamCount,    data.strip0,
                     data.manualCutData, {},
                     data.decimalDigits, data.hasManualCuts,
                     data.cutCoordinates, data.header.detail};
    for (const ManualCutLine &cut : data.manualCuts)
        key.cutTexts.insert(key.cutTexts.end(), {cut.texture, cut.area});
    thread_local std::optional<std::pair<CutLayoutKey, CutLayout>> last;
    if (!last || !(last->first == key))
        last.emplace(std::move(key), LayOutCut(data, mapping, lh));
    return last->second;
}

// The line height of the sheet's 10-point font on a device of the mapping's resolution.
double CutLineHeight(const SheetMapping &mapping)
{
    QImage blank = BlankOfResolution(mapping);
    QPainter painter(&blank);
    SheetCanvas canvas(painter, mapping);
    canvas.SetFont(QStringLiteral("Arial"),
                   static_cast<int>(std::trunc(10 * mapping.SheetScale)), false);
    return canvas.LineHeight();
}

} // namespace

void DrawCutSheet(QPainter &painter, const SheetMapping &mapping, const SheetOrder &order)
{
    if (!Ready(order))
        return;
    const OrderSheetData &data = *order.data;
    SheetCanvas canvas(painter, mapping);
    const auto scaled = [&mapping](int points) {
        return DevicePixel(static_cast<long double>(points) * mapping.SheetScale);
    };
    const QString arial = QStringLiteral("Arial");
    canvas.SetFont(arial, scaled(10), false);
    const double lh = canvas.LineHeight();
    const Extent extent = ExtentOfOutline(data);
    const double headerEnd = 3.2 + lh + 0.3 + 0.3;
    const double top = FigureTop(headerEnd, lh, data.hasManualCuts);
    const CutLayout &laid = MeasuredCut(data, mapping, lh);
    const std::vector<FigureDetail> &details = laid.details.details;
    const auto detailsOf = [&](int page) {
        for (std::size_t d = 0; d < details.size(); ++d)
            if (laid.PageOf(details[d]) == page)
                DrawDetail(canvas, data, laid, details, d, true);
    };

    if (order.page > 1) { // the tables' further pages, under the order's title line
        DrawContinuationHeader(canvas, data.header, order.page, laid.Pages());
        canvas.SetFont(arial, scaled(10), false);
        const std::vector<TableLine> coordinates = CoordinateRows(data, extent.dy);
        if (data.hasManualCuts) {
            const std::vector<TableLine> textures = TextureLines(data);
            DrawTable(canvas, textures, PageOfTable(textures.size(), top, lh, order.page), lh);
        }
        if (data.cutCoordinates) {
            std::vector<TableLine> table{{{{18.2, QStringLiteral("Coordinates:")}}},
                                         {{{18.7, QStringLiteral("x")}, {19.7, QStringLiteral("y")}}}};
            table.insert(table.end(), coordinates.begin(), coordinates.end());
            canvas.SetFontSize(8);
            DrawTable(canvas, table, PageOfTable(table.size(), CoordinatesTop, CoordinatesStep,
                                                 order.page),
                      CoordinatesStep);
        }
        // the pieces of a figure too thin to read that go on here, and the details
        DrawPieces(canvas, data, laid, details, order.page, true);
        detailsOf(order.page);
        return;
    }

    // header
    const double x0 = 1.5;
    canvas.SetFontSize(scaled(30));
    canvas.Text(12.5, 1.0, QStringLiteral("Раскрой"));
    if (const int pages = laid.Pages(); pages > 1)
        DrawPageOfPages(canvas, data.header, 1, pages); // as its further pages say
    canvas.SetFont(arial, scaled(10), false);
    // long names stay within the paper
    canvas.Text(12.5, 2.0, canvas.Fitted(QStringLiteral("заказ от: ") + data.header.company,
                                         20.0 - 12.5));
    canvas.Text(12.5, 2.4,
                canvas.Fitted(QStringLiteral("Менеджер: ") + data.manager, 20.0 - 12.5));
    if (data.header.logo.height() > 0) {
        const long double s = mapping.SheetScale;
        const int left = canvas.X(x0 + 0.4);
        const int logoTop = canvas.Y(1.0);
        const int bottom = DevicePixel(1.0L * s * mapping.PxPerCmY - mapping.PageOffsetY +
                                       1.4 * s * mapping.PxPerCmY);
        const int right = DevicePixel(static_cast<long double>(data.header.logo.width()) * 1.4 * s *
                                    mapping.PxPerCmX / data.header.logo.height() +
                                1.9 * s * mapping.PxPerCmX - mapping.PageOffsetX);
        canvas.Painter().drawImage(QRect(left, logoTop, right - left, bottom - logoTop),
                                   data.header.logo);
    }
    canvas.SetFontSize(scaled(6));
    canvas.Text(1.5, 2.5, QStringLiteral("RurEzovizAzoroZezudaDil 2.0 (2023)"));
    canvas.Line(x0, 3.0, 20.0, 3.0);
    canvas.SetFontSize(scaled(11));
    canvas.SetBold(true);
    const QString label = QStringLiteral("№ заказа:");
    canvas.Text(x0, 3.2, label);
    // the order's title whole: where it reaches the date, the date moves right, then loses its
    // label, then the title starts nearer its label
    const auto cm = [&mapping](int pixels) {
        return pixels / (mapping.SheetScale * mapping.PxPerCmX);
    };
    const double titleWidth = cm(canvas.TextWidth(data.header.verszak));
    double titleAt = x0 + 4;
    QString dated = QStringLiteral("Дата: ") + data.header.date + QLatin1Char(' ') +
                    data.header.time;
    double dateAt = std::max(x0 + 10, std::min(titleAt + titleWidth + 0.5,
                                               20.0 - cm(canvas.TextWidth(dated))));
    if (titleAt + titleWidth + 0.5 > dateAt) {
        dated = data.header.date + QLatin1Char(' ') + data.header.time;
        dateAt = 20.0 - cm(canvas.TextWidth(dated));
        titleAt = std::max(x0 + cm(canvas.TextWidth(label)) + 0.3,
                           std::min(titleAt, dateAt - 0.5 - titleWidth));
    }
    canvas.Text(titleAt, 3.2, data.header.verszak);
    canvas.Text(std::max(dateAt, titleAt + titleWidth + 0.5), 3.2, dated);

    // barcode
    canvas.SetBold(false);
    canvas.SetFontSize(scaled(10));
    const BarcodeLayout barcode =
        LayOutBarcode(BarcodeSymbols(data.idServer, data.orderDate.date()), mapping.PxPerCmX,
                      mapping.PxPerCmY);
    for (const BarcodeBar &bar : barcode.bars) {
        canvas.SetExactPen(bar.width);
        canvas.Line(bar.x, 1.0, bar.x, 2.0);
    }
    // the trim starts at the bars: from 4 cm it cut through the logo
    canvas.SetExactPen(DevicePixel(BarcodeWide * mapping.PxPerCmY), Qt::white);
    canvas.Line(BarcodeLeft, 2.0, barcode.end, 2.0);
    canvas.Line(BarcodeLeft, 1.0, barcode.end, 1.0);
    canvas.SetPenColour(Qt::black);
    canvas.Text(7.3, 2.1, BarcodeText(data.idServer, data.orderDate.date()));
    canvas.SetPen(std::max(DevicePixel(0.04L * mapping.PxPerCmY), 1));
    double w = 3.2 + lh + 0.3;
    canvas.Line(x0, w, 20.0, w);
    w += 0.3;

    // frame and scale
    const double dx = extent.dx;
    const double dy = extent.dy;
    double h = 29 - w - 4;
    if (h < 0)
        h = 1.0;
    if (h > 13)
        h = 13.0;
    CutFigure figure{mapping, 1.0, dy, 0};
    if (dx > dy && dx > 0)
        figure.scale = h * mapping.PxPerCmX / dx;
    else if (dy > 0)
        figure.scale = h * mapping.PxPerCmX / dy;

    // cut numbers
    canvas.SetFont(arial, 12, true, true);
    if (data.hasManualCuts) {
        canvas.Text(2.0, w, QStringLiteral("Номера отрезов"));
        w += lh;
        long long c = 0;
        for (const ManualCutLine &cut : data.manualCuts) {
            c += static_cast<long long>(session::ReadNumber(cut.width)) / 2;
            canvas.TextOut(DevicePixel(2.0L * mapping.SheetScale * mapping.PxPerCmX +
                                       c * figure.scale - mapping.PageOffsetX),
                           canvas.Y(w), cut.number);
            c += static_cast<long long>(session::ReadNumber(cut.width)) / 2;
        }
    }
    canvas.SetBold(false);
    canvas.SetItalic(false);
    if (NoTexture(data.header)) { // else the strips look cut from a film no one chose
        canvas.SetFont(arial, scaled(11), true);
        canvas.Text(x0, w, NoTextureText(data));
        canvas.SetFont(arial, 12, false);
    }
    const double leftOutY = NoTexture(data.header) ? w + lh : w;
    w += 3;
    std::size_t leftOut = DrawPieces(canvas, data, laid, details, 1, true).size();
    if (laid.many) {
        // the pieces of further pages leave names out too: page 1 says how many in all
        if (std::any_of(laid.figure.pieces.begin(), laid.figure.pieces.end(),
                        [](const FigurePiece &piece) { return piece.page > 1; })) {
            SheetCanvas measuring(mapping);
            leftOut = DrawPieces(measuring, data, laid, details, 0, true).size();
        }
        canvas.SetFont(arial, scaled(10), false);
        DrawLeftOut(canvas, data.header.labelsLeftOut, x0, leftOutY, leftOut);
        canvas.SetFont(arial, 12, false);
    }
    detailsOf(1);

    // tables
    if (data.hasManualCuts) {
        canvas.SetFontSize(scaled(10));
        const std::vector<TableLine> textures = TextureLines(data);
        DrawTable(canvas, textures, PageOfTable(textures.size(), w, lh, 1), lh);
    }
    if (data.cutCoordinates) {
        std::vector<TableLine> table{{{{18.2, QStringLiteral("Coordinates:")}}},
                                     {{{18.7, QStringLiteral("x")}, {19.7, QStringLiteral("y")}}}};
        const std::vector<TableLine> rows = CoordinateRows(data, dy);
        table.insert(table.end(), rows.begin(), rows.end());
        canvas.SetFontSize(8);
        DrawTable(canvas, table, PageOfTable(table.size(), CoordinatesTop, CoordinatesStep, 1),
                  CoordinatesStep);
    }
}

} // namespace sheets

namespace sheets {

int CutSheetPages(const OrderSheetData &data, const SheetMapping &mapping)
{
    if (!data.workContours.empty() && !data.workContours[0].empty())
        return MeasuredCut(data, mapping, CutLineHeight(mapping)).Pages();
    return CutSheetPages(data, CutLineHeight(mapping));
}

} // namespace sheets
