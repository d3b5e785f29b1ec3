#include "sheets/cutsheet.h"

#include "outline/cornername.h"
#include "session/numformat.h"
#include "session/stagebits.h"
#include "sheets/orderheader.h"
#include "sheets/sheetcanvas.h"
#include "sheets/sheetfigure.h"
#include "sheets/sheetrenderers.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>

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
    const SheetMapping &mapping;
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

// The strips, their dimensions and the dotted outline with its names over the piece's range of
// the figure: the whole figure for an ordinary order.
void DrawFigurePiece(SheetCanvas &canvas, const OrderSheetData &data, const CutFigure &figure,
                     const FigurePiece &piece, bool split, std::pair<double, double> trimmed)
{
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
    // the walls and every strip's edges before any label: a length read across the edge of
    // the strip beside it
    for (const auto &row : data.workContours) {
        std::vector<QPoint> corners;
        for (const plan::PlanPoint &p : row)
            corners.emplace_back(figure.X(p.x), figure.Y(p.y));
        names.ReservePolygon(corners);
    }
    for (const StripRange &strip : Strips(data, dx, dy)) {
        const QPoint low(std::min(figure.X(strip.xhi), figure.X(strip.xlo)),
                         std::min(figure.Y(strip.ymin), figure.Y(strip.ymax)));
        const QPoint high(std::max(figure.X(strip.xhi), figure.X(strip.xlo)),
                          std::max(figure.Y(strip.ymin), figure.Y(strip.ymax)));
        names.ReservePolygon({low, {high.x(), low.y()}, high, {low.x(), high.y()}});
    }
    const auto middleOf = [&](const StripRange &strip) {
        return DevicePixel((strip.xlo * 0.5 + strip.xhi * 0.5 - figure.from) * figure.scale +
                           2.0L * mapping.SheetScale * mapping.PxPerCmX - mapping.PageOffsetX);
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

    for (const StripRange &strip : Strips(data, dx, dy)) {
        if (split && (strip.xhi <= piece.from || strip.xlo >= piece.to))
            continue;
        const QString ls = lengthText(strip.ymax - strip.ymin);
        canvas.SetPenColour(Qt::black);
        clip(true);
        canvas.Rectangle(std::min(figure.X(strip.xhi), figure.X(strip.xlo)),
                         std::min(figure.Y(strip.ymin), figure.Y(strip.ymax)),
                         std::max(figure.X(strip.xhi), figure.X(strip.xlo)),
                         std::max(figure.Y(strip.ymin), figure.Y(strip.ymax)));
        clip(false);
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
        const auto upwardLabel = [&](const QString &text, std::vector<int> bottoms) {
            const int length = canvas.TextWidthIn(upward, text);
            std::vector<QPoint> candidates;
            // a narrow strip: midway between its edge and its middle line
            const int left = std::min(figure.X(strip.xlo), figure.X(strip.xhi));
            const int right = std::max(figure.X(strip.xlo), figure.X(strip.xhi));
            for (const int bottom : bottoms)
                for (const int x : {xm - across - gap / 2, xm + gap / 2,
                                    (left + xm - across) / 2, (xm + right - across) / 2})
                    candidates.emplace_back(x, bottom - length);
            const QPoint place = names.PlaceNear(canvas, candidates, QSize(across, length),
                                                 {xm, candidates.front().y() + length / 2}, 0,
                                                 true);
            canvas.UpwardText(place.x(), place.y() + length, text, upward);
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
            [&](std::size_t k) { Dot(canvas, points[k].x(), points[k].y()); });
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
        names.Draw(canvas, {x, y}, {x + MarkGap(mapping), y + MarkGap(mapping)}, Name(named));
    }
    canvas.SetBold(false);
    canvas.SetPenStyle(Qt::SolidLine);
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

    if (order.page > 1) { // the tables' further pages, under the order's title line
        DrawContinuationHeader(canvas, data.header, order.page, CutSheetPages(data, lh));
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
        // the pieces of a figure too thin to read that go on here
        const CutFigureLayout layout = LayOutCutFigure(data, lh);
        const auto trimmed = TrimmedEdges(data, Strips(data, extent.dx, extent.dy), extent.dx);
        for (const FigurePiece &piece : layout.pieces)
            if (piece.page == order.page) {
                const CutFigure figure{mapping, layout.scale * mapping.PxPerCmX, extent.dy,
                                       piece.top, piece.from};
                DrawFigurePiece(canvas, data, figure, piece, true, trimmed);
            }
        return;
    }

    // header
    const double x0 = 1.5;
    canvas.SetFontSize(scaled(30));
    canvas.Text(12.5, 1.0, QStringLiteral("Раскрой"));
    if (const int pages = CutSheetPages(data, lh); pages > 1)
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
    w += 3;
    figure.top = w;
    const CutFigureLayout layout = LayOutCutFigure(data, lh);
    const auto trimmed = TrimmedEdges(data, Strips(data, dx, dy), dx);
    for (const FigurePiece &piece : layout.pieces) {
        if (piece.page != 1)
            continue;
        CutFigure pieceFigure = figure;
        if (layout.split) {
            pieceFigure.scale = layout.scale * mapping.PxPerCmX;
            pieceFigure.top = piece.top;
            pieceFigure.from = piece.from;
        }
        DrawFigurePiece(canvas, data, pieceFigure, piece, layout.split, trimmed);
    }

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
    QImage blank = BlankOfResolution(mapping);
    QPainter painter(&blank);
    SheetCanvas canvas(painter, mapping);
    canvas.SetFont(QStringLiteral("Arial"),
                   static_cast<int>(std::trunc(10 * mapping.SheetScale)), false);
    return CutSheetPages(data, canvas.LineHeight());
}

} // namespace sheets
