#include "sheets/panelsheet.h"

#include "outline/cornername.h"
#include "session/numformat.h"
#include "session/stagebits.h"
#include "sheets/cutsheet.h"
#include "sheets/multitextureblock.h"
#include "sheets/orderheader.h"
#include "sheets/sheetcanvas.h"
#include "sheets/sheetdetail.h"
#include "sheets/sheetfigure.h"
#include "sheets/sheetrenderers.h"

#include <QPainter>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <utility>

namespace sheets {

namespace {

constexpr int PanelParamsRow = 4;
constexpr double PageBottom = 28.5; // a table row below this goes on on the next page, cm
constexpr double ContinuedTop = ContinuationHeaderEnd + 1.2; // under the further page's title
constexpr double RowStep = 0.6;

QString Name(int index)
{
    return QString::fromStdString(outline::CornerName(index));
}

bool Ready(const SheetOrder &order)
{
    return order.listed && order.figureReady && order.data &&
           session::TestBit(order.steps, session::StepBit::GeometryEntered);
}

int PrintparPen(const SheetMapping &mapping, double mm)
{
    return std::max(DevicePixel(static_cast<long double>(mm) * mapping.PxPerCmY * 0.1), 1);
}

// What the header leaves: the drawing's top and scale, or none for a multi-texture order.
struct PanelLayout {
    double top = 0;   // T, cm
    double width = 0; // W: the outline across the strips
    double length = 0; // L: along them
    double scale = 1.0;
    double free = 0; // where the cut numbers' line ends, or the header where there is none, cm
};

// The panel mapping of strip points: y along the strip to the right, x across it upward. A piece
// of a drawing too thin to read has its own left edge and base line, and takes its first strip's
// place off.
struct PanelFrame {
    const SheetMapping &mapping;
    PanelLayout layout;
    bool fromBelow = true;
    double lift = 0;
    double left = 2;                // cm
    std::optional<double> baseLine; // cm; the layout's T + H when none
    double shift = 0;               // work cm
    long double Edge() const
    {
        return left * mapping.SheetScale * mapping.PxPerCmX - mapping.PageOffsetX;
    }
    double Base() const
    {
        return baseLine ? *baseLine : layout.top + layout.scale * layout.width / mapping.PxPerCmY;
    }
    int PX(double y) const
    {
        return DevicePixel((fromBelow ? y : layout.length - y) * layout.scale + Edge());
    }
    int PY(double x) const
    {
        return DevicePixel(Base() * mapping.SheetScale * mapping.PxPerCmY - mapping.PageOffsetY -
                           (x + lift - shift) * layout.scale);
    }
};

// One row of a strip's table.
struct PointRow {
    QString name;
    int index = 0; // the point the name stands for
    double along = 0;
    double across = 0;
    plan::PlanPoint at; // work cm
};

std::vector<PointRow> StripRows(const OrderSheetData &data, const StripRange &strip,
                                bool fromBelow)
{
    std::vector<PointRow> rows;
    int i = 0;
    const auto add = [&](double x, double y) {
        if (x >= strip.xlo && x <= strip.xhi)
            rows.push_back({Name(i), i, fromBelow ? y - strip.ymin : strip.ymax - y, x - strip.xlo,
                            {x, y}});
        ++i;
    };
    for (const auto &row : data.workContours)
        for (const plan::PlanPoint &p : row)
            add(p.x, p.y);
    for (std::size_t r = 0; r + 5 <= data.seamHits.size(); r += 5)
        add(data.seamHits[r + 3], data.seamHits[r + 4]);
    return rows;
}

// Where the tables start: on which page, and the line their headings stand 1 cm below (the
// drawing's base line when the drawing is whole on page 1).
struct TableStart {
    int page = 1;
    double base = 0; // cm
    double FirstRowTop() const { return base + 1.6 + RowStep; }
};

// The rows that stand on a page: from the first row's top down on the tables' first page and
// from ContinuedTop on the others.
std::size_t RowsOnPage(const TableStart &start, int page)
{
    const double from = page == start.page ? start.FirstRowTop() : ContinuedTop;
    return static_cast<std::size_t>(std::max(0.0, std::floor((PageBottom - from) / RowStep)));
}

constexpr double TablesRight = 20.7; // the right edge of the last column, cm
constexpr double ColumnGap = 0.3;    // between a column's widest text and the column before

// The strips' tables side by side in blocks as wide as the paper; a block that does not fit
// goes on on a new page, below its own headings. Before, from four seams on the columns shrank
// until their numbers printed over each other.
struct TableBlocks {
    double unit = 2.0; // u, cm
    std::size_t perBlock = 1;
    std::vector<int> firstPage; // of each block
    int pages = 1;
};

// The widest text of the strips' tables in their font, in whole pixels as a device measures
// them, cm; none where the tables list no points. Measured once for the page count and every
// page, each text once: the tables of thousands of points took a second a page.
double WidestTableText(const OrderSheetData &data, const SheetParams &params,
                       const std::vector<StripRange> &strips, const SheetMapping &mapping)
{
    if (!data.panelCoordinates)
        return 0;
    SheetCanvas canvas(mapping);
    canvas.SetMetrics(SheetCanvas::Metrics::MappingWhole);
    canvas.SetFont(params.fontName,
                   DevicePixel(static_cast<long double>(params.size[3]) * mapping.SheetScale),
                   false);
    QSet<QString> texts;
    for (const StripRange &strip : strips)
        for (const PointRow &row : StripRows(data, strip, data.stripsFromBelow)) {
            texts.insert(row.name);
            texts.insert(session::FloatToFixedQ(row.along, 1));
            texts.insert(session::FloatToFixedQ(row.across, 1));
        }
    int widest = 0;
    for (const QString &text : texts)
        widest = std::max(widest, canvas.TextWidth(text));
    return widest / (mapping.SheetScale * mapping.PxPerCmX);
}

TableBlocks LayTableBlocks(const OrderSheetData &data, const std::vector<StripRange> &strips,
                           double widest, const TableStart &start)
{
    TableBlocks blocks;
    // the look of the tables wherever their numbers fit it
    blocks.unit = std::max(PanelColumnUnit(data.seamCount), widest + ColumnGap);
    const double u = blocks.unit;
    blocks.perBlock = static_cast<std::size_t>(
        std::max(0.0, std::floor((TablesRight - 2 - 2 * u) / (3 * u) + 1e-9)) + 1);
    int page = start.page;
    for (std::size_t first = 0; first < strips.size(); first += blocks.perBlock) {
        std::size_t most = 0;
        for (std::size_t k = first; k < std::min(strips.size(), first + blocks.perBlock); ++k)
            most = std::max(most, StripRows(data, strips[k], data.stripsFromBelow).size());
        if (first > 0)
            ++page; // a further block starts a page of its own
        blocks.firstPage.push_back(page);
        std::size_t placed = RowsOnPage(start, page);
        while (placed < most)
            placed += RowsOnPage(start, ++page);
    }
    blocks.pages = page;
    return blocks;
}

// Where the summary lines end, cm, and the line height of the sheet's font there.
struct SummaryEnd {
    double y = 0;
    double lineH = 0;
};

// Header and summary lines.
SummaryEnd DrawHeader(SheetCanvas &canvas, const OrderSheetData &data, const SheetParams &params)
{
    const SheetMapping &mapping = canvas.Mapping();
    const auto scaled = [&mapping](int points) {
        return DevicePixel(static_cast<long double>(points) * mapping.SheetScale);
    };
    const double x0 = 2.0;
    double y = 1.0;
    if (data.header.logo.height() > 0) {
        const long double s = mapping.SheetScale;
        const long double left = x0 * s * mapping.PxPerCmX - mapping.PageOffsetX;
        const int top = canvas.Y(1.0);
        const int right = DevicePixel(static_cast<long double>(data.header.logo.width()) * 1.6 * s *
                                    mapping.PxPerCmX / data.header.logo.height() + left);
        const int bottom = DevicePixel(1.0L * s * mapping.PxPerCmY - mapping.PageOffsetY +
                                       1.6 * s * mapping.PxPerCmY);
        canvas.Painter().drawImage(
            QRect(DevicePixel(left), top, right - DevicePixel(left), bottom - top),
            data.header.logo);
    }
    canvas.SetFont(params.fontName, scaled(32), true, true);
    const double t = canvas.LineHeight();
    canvas.Text(8.0, y, data.Msg(209));
    y += t;

    const int body = scaled(params.size[2]);
    canvas.SetFont(params.fontName, body, true);
    canvas.SetPen(std::max(DevicePixel(0.04L * mapping.PxPerCmY), 1));
    const double h = canvas.LineHeight();
    y += h;
    const auto label = [&](int slot) {
        canvas.SetFont(params.fontName, body, false, true);
        canvas.Text(x0, y, data.Msg(slot));
    };
    label(184);
    // long names stay within the paper; the order's title whole, its date as far as it fits
    const double valueWidth = 20.0 - (x0 + 4);
    canvas.SetFont(params.fontName, body, true);
    canvas.Text(x0 + 4, y, data.header.verszak);
    const int numberWidth = canvas.TextWidth(data.header.verszak);
    canvas.SetBold(false);
    canvas.TextOut(canvas.X(x0 + 4.5) + numberWidth, canvas.Y(y),
                   canvas.Fitted(QStringLiteral("  <") + data.header.date + QLatin1Char(' ') +
                                     data.header.time + QLatin1Char('>'),
                                 valueWidth - 0.5 -
                                     numberWidth / (mapping.SheetScale * mapping.PxPerCmX)));
    y += h;
    label(186);
    canvas.Text(x0 + 4, y, canvas.Fitted(data.header.company, valueWidth));
    y += h;
    label(189);
    canvas.SetFont(params.fontName, body, false);
    canvas.Text(x0 + 4, y, canvas.Fitted(MaterialText(data.header, data.msgText), valueWidth));
    y += h;
    label(191);
    canvas.SetFont(params.fontName, scaled(10), false);
    canvas.Text(x0 + 4, y, data.header.harpoon);
    y += h;
    canvas.SetFont(params.fontName, body, false);
    y += h;

    int points = 0;
    for (const auto &contour : data.contours)
        points += static_cast<int>(contour.size());
    const int digits = data.decimalDigits;
    canvas.Text(x0, y, data.Msg(195));
    canvas.Text(x0 + 3, y, QString::number(points - data.outlineCornerCount));
    y += h;
    canvas.Text(x0, y, data.Msg(196));
    canvas.Text(x0 + 3, y, data.AreaText());
    y += h;
    canvas.Text(x0, y, data.Msg(197));
    canvas.Text(x0 + 3, y,
                session::FloatToFixedQ(data.perimeter, digits) + QLatin1Char(' ') + data.lengthUnit);
    y += h;
    if (data.seamShift > 0) {
        canvas.Text(x0, y, data.Msg(210));
        canvas.Text(x0 + 4, y, session::FloatToFixedQ(data.seamShift, digits) + QStringLiteral(" см"));
        y += h;
    }
    return {y, canvas.LineHeight()};
}

// The layout of the strips below the summary lines, with the numbers of the manual cuts.
PanelLayout DrawStripsSetUp(SheetCanvas &canvas, const OrderSheetData &data,
                            const SheetParams &params, SummaryEnd end)
{
    const SheetMapping &mapping = canvas.Mapping();
    const double hh = end.lineH;
    double y = end.y;
    const double ya = y + hh + 0.6;
    PanelLayout layout;
    const double box = PanelBox(ya);
    y = ya + 3.0;
    if (!data.workContours.empty() && !data.workContours[0].empty()) {
        double minX = 100000, minY = 100000, maxX = 0, maxY = 0;
        for (const plan::PlanPoint &p : data.workContours[0]) {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
        layout.width = maxX - minX;
        layout.length = maxY - minY;
    }
    if (layout.width > layout.length) {
        if (layout.width > 0)
            layout.scale = box * mapping.PxPerCmX / layout.width * 2 / 3;
    } else if (layout.length > 0) {
        layout.scale = box * mapping.PxPerCmX / layout.length * 2 / 3;
    }

    canvas.SetFont(params.fontName, 12, true, true);
    if (data.hasManualCuts) {
        canvas.Text(2.0, y, QStringLiteral("Номера отрезов"));
        y += hh;
        long long off = 0;
        for (const ManualCutLine &cut : data.manualCuts) {
            const long long width = static_cast<long long>(session::ReadNumber(cut.width));
            off += width / 2;
            canvas.TextOut(DevicePixel(2.0L * mapping.SheetScale * mapping.PxPerCmX +
                                       off * layout.scale - mapping.PageOffsetX),
                           canvas.Y(y), cut.number);
            off += width / 2;
        }
    }
    canvas.SetBold(false);
    canvas.SetItalic(false);
    layout.free = data.hasManualCuts ? y + hh : ya;
    y += 3.0;
    layout.top = y;
    return layout;
}

// A line of the strips' drawing: a strip's border, a dimension line or a piece of a contour.
struct PanelLine {
    enum class Pen { Outline, Dimension, Contour };
    QLine line;
    Pen pen = Pen::Outline;
};

// The lines the strips from `first` to `last` are drawn with, in the frame: what their labels
// keep off, and what a detail draws again larger.
std::vector<PanelLine> StripLines(PanelFrame frame, const std::vector<StripRange> &strips,
                                  std::size_t first, std::size_t last,
                                  const plan::ContourSet &extended)
{
    const SheetMapping &mapping = frame.mapping;
    const int c2 = DevicePixel((frame.left + 1) * mapping.SheetScale * mapping.PxPerCmX -
                               mapping.PageOffsetX + frame.layout.length * frame.layout.scale);
    const int edge = DevicePixel(frame.Edge());
    std::vector<PanelLine> lines;
    for (std::size_t k = first; k <= last && k < strips.size(); ++k) {
        const StripRange &strip = strips[k];
        frame.lift = strip.xlo / 2;
        const int left = std::min(frame.PX(strip.ymin), frame.PX(strip.ymax));
        const int right = std::max(frame.PX(strip.ymin), frame.PX(strip.ymax));
        const int top = std::min(frame.PY(strip.xlo), frame.PY(strip.xhi));
        const int bottom = std::max(frame.PY(strip.xlo), frame.PY(strip.xhi));
        const QPoint corners[] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
        for (int c = 0; c < 4; ++c)
            lines.push_back({QLine(corners[c], corners[(c + 1) % 4]), PanelLine::Pen::Outline});
        const int ym = frame.PY((strip.xlo + strip.xhi) / 2);
        // the length and the distance from the edge
        lines.push_back({QLine(edge, ym, right, ym), PanelLine::Pen::Dimension});
        lines.push_back({QLine(c2, top, c2, bottom), PanelLine::Pen::Dimension});
        for (const auto &row : extended)
            for (std::size_t p = 0; p < row.size(); ++p) {
                const plan::PlanPoint &a = row[p];
                const plan::PlanPoint &b = row[p + 1 < row.size() ? p + 1 : 0];
                if (a.x >= strip.xlo && a.x <= strip.xhi && b.x >= strip.xlo && b.x <= strip.xhi)
                    lines.push_back({QLine(frame.PX(a.y), frame.PY(a.x), frame.PX(b.y),
                                           frame.PY(b.x)),
                                     PanelLine::Pen::Contour});
            }
    }
    return lines;
}

// Every line of the strips before any label: a label placed before the next strip's lines were
// drawn ran across them.
void ReserveStrips(PointNames &names, const PanelFrame &frame,
                   const std::vector<StripRange> &strips, std::size_t first, std::size_t last,
                   const plan::ContourSet &extended)
{
    for (const PanelLine &line : StripLines(frame, strips, first, last, extended))
        names.ReserveLine(line.line.p1(), line.line.p2());
}

// The strips from `first` to `last` in the frame, which sets where they stand; their lines
// reserved in `names` before (ReserveStrips).
void DrawStrips(SheetCanvas &canvas, const OrderSheetData &data, const SheetParams &params,
                PanelFrame frame, const std::vector<StripRange> &strips, std::size_t first,
                std::size_t last, const plan::ContourSet &extended, PointNames &names)
{
    const PanelLayout &layout = frame.layout;
    const SheetMapping &mapping = canvas.Mapping();
    const auto scaled = [&mapping](int points) {
        return DevicePixel(static_cast<long double>(points) * mapping.SheetScale);
    };
    const QFont upward = canvas.UpwardFont(params.fontName, params.size[1]);
    const long double s = mapping.SheetScale;
    const int c2 = DevicePixel((frame.left + 1) * s * mapping.PxPerCmX - mapping.PageOffsetX +
                               layout.length * layout.scale);
    const int c3 = DevicePixel((frame.left + 2) * s * mapping.PxPerCmX - mapping.PageOffsetX +
                               layout.length * layout.scale);
    const int edge = DevicePixel(frame.Edge());
    const auto text = [&data](double value) { return session::FloatToFixedQ(value, data.decimalDigits); };
    const auto dot = [&canvas](int x, int y) { canvas.Mark(x, y); };
    // a size or number is never left out: under the hard rules where they find it a place,
    // else where it must go
    const auto place = [&](const std::vector<QPoint> &candidates, QSize size, QPoint anchor,
                           bool upright) {
        std::optional<QPoint> at;
        if (names.Held())
            at = names.PlaceHeld(canvas, candidates, size, anchor, 0, upright, false);
        return at ? *at : names.PlaceNear(canvas, candidates, size, anchor, 0, upright);
    };
    // places along a dimension line from `from` to `to` (the label's left edge or top), those
    // nearest `middle` first: a label crowded off its middle still reads as the line's
    const auto along = [](int middle, int from, int to, int step) {
        std::vector<int> places{middle};
        for (int off = step; middle - off >= from || middle + off <= to; off += step) {
            if (middle + off <= to)
                places.push_back(middle + off);
            if (middle - off >= from)
                places.push_back(middle - off);
        }
        return places;
    };
    // the width and the name read upward beside the strip's middle, else along its column,
    // else farther out with a leader line
    const auto upwardLabel = [&](int x, int ym, int hl, const QString &label, int top,
                                 int bottom) {
        const int w = canvas.TextWidthIn(upward, label);
        // its right side on the line it stands beside, not across it
        std::vector<QPoint> candidates;
        for (const int y : along(ym + w / 2 - w, top, bottom - w, std::max(2, w / 4)))
            candidates.emplace_back(x - hl, y);
        const QPoint at = place(candidates, QSize(hl - 1, w), {x, ym}, true);
        canvas.UpwardText(at.x(), at.y() + w, label, upward);
    };
    // strips closer on paper than their names are long: the number alone at each, the word
    // once at the head of the column
    bool numbersAlone = false;
    for (std::size_t k = first; k + 1 <= last && k + 1 < strips.size(); ++k) {
        const auto middle = [&](const StripRange &strip) {
            frame.lift = strip.xlo / 2;
            return frame.PY((strip.xlo + strip.xhi) / 2);
        };
        const auto half = [&](const StripRange &strip) {
            return canvas.TextWidthIn(upward, data.Msg(211) + QString::number(strip.number + 1)) /
                   2;
        };
        const int spacing = canvas.TextHeightIn(upward) / 2;
        if (std::abs(middle(strips[k + 1]) - middle(strips[k])) <
            half(strips[k]) + half(strips[k + 1]) + spacing)
            numbersAlone = true;
    }
    if (numbersAlone) { // a heading across, over the column's top
        int head = std::numeric_limits<int>::max();
        for (std::size_t k = first; k <= last && k < strips.size(); ++k) {
            frame.lift = strips[k].xlo / 2;
            head = std::min({head, frame.PY(strips[k].xlo), frame.PY(strips[k].xhi)});
        }
        const QString word = data.Msg(211).trimmed();
        canvas.SetFontSize(scaled(params.size[1]));
        const int w = canvas.TextWidth(word), h = canvas.TextHeight(word);
        const int top = head - MarkGap(mapping) - h;
        const QPoint at = place({{c3 - w / 2, top}, {c3 - w, top}, {c3, top}}, QSize(w, h),
                                {c3, head}, false);
        canvas.TextOut(at.x(), at.y(), word);
    }
    for (std::size_t k = first; k <= last && k < strips.size(); ++k) {
        const StripRange &strip = strips[k];
        frame.lift = strip.xlo / 2;
        const QString lengthText = text(strip.ymax - strip.ymin);
        canvas.SetFontSize(scaled(params.size[1]));
        const int hl = canvas.TextHeight(lengthText); // in the font it is drawn in
        canvas.SetPen(PrintparPen(mapping, params.line[1]));
        canvas.Rectangle(std::min(frame.PX(strip.ymin), frame.PX(strip.ymax)),
                         std::min(frame.PY(strip.xlo), frame.PY(strip.xhi)),
                         std::max(frame.PX(strip.ymin), frame.PX(strip.ymax)),
                         std::max(frame.PY(strip.xlo), frame.PY(strip.xhi)));
        canvas.SetPen(PrintparPen(mapping, params.line[2]), QColor(128, 128, 128));
        canvas.SetFontSize(scaled(params.size[1]));
        const double xmid = (strip.xlo + strip.xhi) / 2;
        const double ymid = (strip.ymin + strip.ymax) / 2;
        const int ym = frame.PY(xmid);
        const int leftEnd = frame.PX(frame.fromBelow ? strip.ymin : strip.ymax);
        const int rightEnd = frame.PX(frame.fromBelow ? strip.ymax : strip.ymin);
        canvas.MoveTo(leftEnd, ym);
        canvas.LineTo(rightEnd, ym);
        dot(rightEnd, ym);
        dot(frame.PX(ymid), ym);
        // clear of the line and its marks, which the white box cut
        const int clear = std::max(PrintparPen(mapping, params.line[2]), MarkRadius(mapping));
        const int above = ym - hl - clear;
        const int below = ym + clear;
        const int wl = canvas.TextWidth(lengthText);
        std::vector<QPoint> lengthPlaces{{frame.PX(ymid), above},
                                         {frame.PX(ymid) - wl, above},
                                         {frame.PX(ymid), below},
                                         {frame.PX(ymid) - wl, below}};
        const int lineLeft = std::min(leftEnd, rightEnd), lineRight = std::max(leftEnd, rightEnd);
        for (const int x : along(frame.PX(ymid) - wl / 2, lineLeft, lineRight - wl,
                                 std::max(2, wl / 3)))
            lengthPlaces.insert(lengthPlaces.end(), {{x, above}, {x, below}});
        // a strip too thin for its length inside: just under or over it, at its middle
        const int stripTop = std::min(frame.PY(strip.xlo), frame.PY(strip.xhi));
        const int stripBottom = std::max(frame.PY(strip.xlo), frame.PY(strip.xhi));
        for (const int y : {stripBottom + clear, stripTop - hl - clear})
            lengthPlaces.insert(lengthPlaces.end(), {{frame.PX(ymid) - wl / 2, y},
                                                     {frame.PX(ymid), y},
                                                     {frame.PX(ymid) - wl, y}});
        const QPoint lengthAt = place(lengthPlaces, QSize(wl, hl), {frame.PX(ymid), ym}, false);
        canvas.TextOut(lengthAt.x(), lengthAt.y(), lengthText);
        if (strip.ymin < layout.length) {
            const double distance = frame.fromBelow ? strip.ymin : layout.length - strip.ymax;
            const int middle = DevicePixel(distance / 2 * layout.scale + frame.Edge());
            canvas.MoveTo(leftEnd, ym);
            canvas.LineTo(edge, ym);
            dot(leftEnd, ym);
            dot(edge, ym);
            dot(middle, ym);
            // below the line where the strip's length, on a short strip, takes the place above;
            // before the edge where the outline's border runs there
            const QString distanceText = text(distance);
            const int wd = canvas.TextWidth(distanceText);
            const int gap = MarkGap(mapping);
            std::vector<QPoint> places{{middle, above},
                                       {middle, below},
                                       {middle - wd - gap, above},
                                       {middle - wd - gap, below}};
            for (const int x : along(middle - wd / 2, std::min(leftEnd, edge),
                                     std::max(leftEnd, edge) - wd,
                                     std::max(2, wd / 3)))
                places.insert(places.end(), {{x, above}, {x, below}});
            // a strip from the edge: its 0 level with the line, before the edge
            for (const int y : {ym - hl / 2, above, below})
                places.emplace_back(edge - wd - 2 * gap, y);
            const QPoint at = place(places, QSize(wd, hl), {middle, ym}, false);
            canvas.TextOut(at.x(), at.y(), distanceText);
        }
        canvas.MoveTo(c2, frame.PY(strip.xlo));
        canvas.LineTo(c2, frame.PY(strip.xhi));
        dot(c2, frame.PY(strip.xlo));
        dot(c2, frame.PY(strip.xhi));
        const QString widthText = text(strip.xhi - strip.xlo);
        const QString number = numbersAlone ? QString::number(strip.number + 1)
                                            : data.Msg(211) + QString::number(strip.number + 1);
        for (const auto &[x, label] : {std::pair(c2, widthText), std::pair(c3, number)})
            upwardLabel(x, ym, hl, label, stripTop, stripBottom);

        canvas.SetFontSize(scaled(8));
        canvas.SetPen(PrintparPen(mapping, params.line[0]), QColor(0, 128, 0));
        const auto inside = [&strip](const plan::PlanPoint &p) {
            return p.x >= strip.xlo && p.x <= strip.xhi;
        };
        for (const auto &row : extended)
            for (std::size_t p = 0; p < row.size(); ++p) {
                const plan::PlanPoint &a = row[p];
                const plan::PlanPoint &b = row[p + 1 < row.size() ? p + 1 : 0];
                if (inside(a) && inside(b)) {
                    canvas.MoveTo(frame.PX(a.y), frame.PY(a.x));
                    canvas.LineTo(frame.PX(b.y), frame.PY(b.x));
                }
            }
    }
}

// The notice's own test, the drawing's height left out: it was said for every row that went on
// on a further page.
bool NoticeDue(const OrderSheetData &data, const std::vector<StripRange> &strips, double top)
{
    return std::any_of(strips.begin(), strips.end(), [&](const StripRange &strip) {
        const std::size_t rows = StripRows(data, strip, data.stripsFromBelow).size();
        return rows > 0 && top + 1.6 + RowStep * static_cast<double>(rows) > 20;
    });
}

// A strip's points on the drawing: a red mark and the name beside it, where `named` picks the
// point (a detail names the others).
void MarkPoints(SheetCanvas &canvas, const std::vector<PointRow> &rows, const PanelFrame &frame,
                PointNames &names, const std::function<bool(QPoint)> &named)
{
    const SheetMapping &mapping = canvas.Mapping();
    for (const PointRow &row : rows)
        names.ReserveMark({frame.PX(row.at.y), frame.PY(row.at.x)}, MarkRadius(mapping));
    // a seam through a corner gives one place two names: the second follows the first, where
    // it printed over it; points too close to name one by one (two hundred corners on a strip)
    // are named a run at a time
    std::vector<QPoint> points;
    std::vector<int> indices;
    for (const PointRow &row : rows) {
        points.emplace_back(frame.PX(row.at.y), frame.PY(row.at.x));
        indices.push_back(row.index);
    }
    const int gap = MarkGap(mapping);
    names.DrawNamed(
        canvas, points, indices, [gap](std::size_t, QSize) { return QPoint(gap, gap); }, {},
        [&](std::size_t k) {
            canvas.SetBrush(QColor(255, 0, 0));
            canvas.Mark(points[k].x(), points[k].y());
            canvas.SetBrush(Qt::white);
        },
        [&](std::size_t k) { return named(points[k]); });
}

// The rows of the tables that stand on the page, their columns as wide as `widest` (cm) needs.
// True when by the notice's test some value is out of sight.
bool DrawTables(SheetCanvas &canvas, const OrderSheetData &data, const SheetParams &params,
                const PanelLayout &layout, const std::vector<StripRange> &strips, int page,
                const TableStart &start, double widest)
{
    const SheetMapping &mapping = canvas.Mapping();
    const auto scaled = [&mapping](int points) {
        return DevicePixel(static_cast<long double>(points) * mapping.SheetScale);
    };
    const int pen = DevicePixel(0.03L * mapping.PxPerCmY);
    canvas.SetPen(pen < 1 ? 2 : pen);
    const double base = start.base;
    const double firstRowTop = start.FirstRowTop(); // row 1
    canvas.SetFontSize(scaled(params.size[3]));
    const TableBlocks blocks = LayTableBlocks(data, strips, widest, start);
    const double u = blocks.unit;
    const bool overflow = NoticeDue(data, strips, layout.top);
    const auto rightAligned = [&](double edge, double top, const QString &text) {
        canvas.TextOut(DevicePixel(edge * mapping.SheetScale * mapping.PxPerCmX -
                                   mapping.PageOffsetX - canvas.TextWidth(text)),
                       canvas.Y(top), text);
    };
    for (std::size_t k = 0; k < strips.size(); ++k) {
        const StripRange &strip = strips[k];
        const std::size_t block = k / blocks.perBlock;
        const int blockPage = blocks.firstPage[block];
        const double x0 = 2 + 3 * u * static_cast<double>(k % blocks.perBlock);
        const std::vector<PointRow> rows = StripRows(data, strip, data.stripsFromBelow);
        std::size_t first = 0;
        for (int p = blockPage; p < page; ++p)
            first += RowsOnPage(start, p);
        const std::size_t count =
            page >= blockPage && first < rows.size()
                ? std::min(RowsOnPage(start, page), rows.size() - first)
                : 0;
        const bool starting = page == start.page;
        const double headingTop = starting ? base + 1.0 : ContinuedTop - 1.2;
        const double rowsTop = starting ? firstRowTop : ContinuedTop;
        canvas.SetFontSize(scaled(params.size[3]));
        if (data.panelCoordinates && ((starting && block == 0) || count > 0)) {
            canvas.Text(x0, headingTop, data.Msg(211) + QString::number(strip.number + 1));
            canvas.Text(x0 + u - 0.4, headingTop + 0.6, QStringLiteral("x"));
            canvas.Text(x0 + 2 * u - 0.4, headingTop + 0.6, QStringLiteral("y"));
        }
        if (data.panelCoordinates)
            for (std::size_t r = 0; r < count; ++r) {
                const PointRow &row = rows[first + r];
                const double top = rowsTop + RowStep * static_cast<double>(r);
                rightAligned(x0, top, row.name);
                rightAligned(x0 + u, top, session::FloatToFixedQ(row.along, 1));
                rightAligned(x0 + 2 * u, top, session::FloatToFixedQ(row.across, 1));
            }
    }
    return overflow;
}

constexpr double PieceMargin = 0.5; // cm above and below a piece: the names under its points
constexpr double PiecesTop = ContinuationHeaderEnd + 0.2; // on a further page
constexpr double PieceGap = 1.0;    // cm between the pieces of a row

// A piece of a drawing too thin to read: strips `first` to `last`, where it stands (cm) and what
// its frame takes off to set its first strip on its base line.
struct PanelPiece {
    std::size_t first = 0;
    std::size_t last = 0;
    int page = 1;
    double left = 2;
    double right = 0;
    double top = 0;
    double bottom = 0;
    double base = 0;  // its first strip's lower edge
    double shift = 0; // work cm: that strip's x_lo and lift
};
struct PanelPieces {
    bool split = false;
    double scale = 0; // device pixels per work cm
    std::vector<PanelPiece> pieces;
    TableStart tables;
};

// A drawing whose strips come out shorter than ReadableFigureCm (a corridor across the roll:
// 0.25 cm, its names over each other) is drawn at the scale that gives them that length, or the
// largest that keeps the widest strip on a page, in pieces of consecutive strips set in rows
// across the page, from page 1 on; the tables follow it. Any other keeps its one drawing.
PanelPieces LayOutPieces(const OrderSheetData &data, const PanelLayout &layout,
                         const std::vector<StripRange> &strips, const SheetMapping &mapping)
{
    PanelPieces result;
    const PanelFrame frame{mapping, layout, true, 0, 2, std::nullopt, 0};
    result.tables = {1, frame.Base()};
    const double paper = layout.scale / mapping.PxPerCmX; // paper cm per work cm
    if (strips.empty() || !(layout.length > 0) || !(layout.width > 0) ||
        layout.length * paper >= ReadableFigureCm)
        return result;
    const double room = PageBottom - PiecesTop - 2 * PieceMargin;
    double widest = 0;
    for (const StripRange &strip : strips)
        widest = std::max(widest, strip.xhi - strip.xlo);
    double scale = ReadableFigureCm / layout.length;
    if (widest > 0)
        scale = std::min(scale, room / widest);
    if (scale <= paper)
        return result;
    result.split = true;
    result.scale = scale * mapping.PxPerCmX;
    const double across = layout.length * scale + 2; // with the width and number columns
    const auto height = [&](std::size_t a, std::size_t b) {
        return (strips[b].xhi - strips[a].xlo + (strips[b].xlo - strips[a].xlo) / 2) * scale;
    };
    int page = 1;
    // up to under the header or the cut numbers' line where the notice is not due, which
    // stands at the right 2.6 cm above the top of the sheet's drawing
    double top = NoticeDue(data, strips, layout.top) ? layout.top - 1.4 : layout.free + 0.2;
    double left = 2;
    double rowHeight = 0;
    for (std::size_t a = 0; a < strips.size();) {
        std::size_t b = a;
        while (b + 1 < strips.size() && height(a, b + 1) <= room)
            ++b;
        const double h = height(a, b);
        if (left > 2 && (left + across > TablesRight ||
                         top + 2 * PieceMargin + std::max(rowHeight, h) > PageBottom)) {
            top += rowHeight + 2 * PieceMargin;
            left = 2;
            rowHeight = 0;
        }
        if (left == 2 && top + 2 * PieceMargin + h > PageBottom) {
            ++page;
            top = PiecesTop;
        }
        const double pieceTop = top + PieceMargin;
        result.pieces.push_back({a, b, page, left, left + across, top, pieceTop + h + PieceMargin,
                                 pieceTop + h, strips[a].xlo * 1.5});
        rowHeight = std::max(rowHeight, h);
        left += across + PieceGap;
        a = b + 1;
    }
    // the tables below the drawing where a few rows fit, else from the next page
    const double end = top + rowHeight + 2 * PieceMargin;
    if (end + 1.6 + RowStep * 4 <= PageBottom)
        result.tables = {page, end};
    else
        result.tables = {page + 1, ContinuedTop - 1.6 - RowStep};
    return result;
}

// The layout the header leaves, measured on a blank of the device's resolution: nothing drawn.
PanelLayout MeasuredLayout(const OrderSheetData &data, const SheetParams &params,
                           const QPaintDevice &device, const SheetMapping &mapping)
{
    QImage blank(1, 1, QImage::Format_RGB32);
    blank.setDotsPerMeterX(qRound(device.logicalDpiX() / 0.0254));
    blank.setDotsPerMeterY(qRound(device.logicalDpiY() / 0.0254));
    QPainter painter(&blank);
    SheetCanvas canvas(painter, mapping);
    return DrawStripsSetUp(canvas, data, params, DrawHeader(canvas, data, params));
}

// The pages the header, the drawing and the tables take, details left out.
int DrawingPages(const OrderSheetData &data, const std::vector<StripRange> &strips,
                 const PanelPieces &pieces, double widest)
{
    const int drawing = pieces.pieces.empty() ? 1 : pieces.pieces.back().page;
    if (!data.panelCoordinates)
        return drawing;
    return std::max(drawing, LayTableBlocks(data, strips, widest, pieces.tables).pages);
}

// A stretch of the drawing on a page: the whole drawing, or a piece of one too thin to read.
struct FigurePart {
    PanelFrame frame;
    std::size_t first = 0;
    std::size_t last = 0; // both included
};

// What the strips are drawn from, measured once at the mapping's resolution.
struct PanelDrawing {
    SheetParams params;
    PanelLayout layout;
    std::vector<StripRange> strips;
    plan::ContourSet extended;
    PanelPieces pieces;
    double widestTable = 0; // cm: the tables' widest text, measured once for every page
    int drawingPages = 1;   // the header, the drawing and the tables
};

// The parts of the drawing that stand on the page and the box their labels keep within.
std::pair<std::vector<FigurePart>, QRect> FigureOn(const SheetMapping &mapping,
                                                   const OrderSheetData &data,
                                                   const PanelDrawing &drawing, int page)
{
    const auto x = [&mapping](double cm) { return DeviceX(mapping, cm); };
    const auto y = [&mapping](double cm) { return DeviceY(mapping, cm); };
    std::vector<FigurePart> parts;
    QRect bounds;
    if (!drawing.pieces.split) {
        if (page != 1 || drawing.strips.empty())
            return {};
        const PanelFrame frame{mapping, drawing.layout, data.stripsFromBelow, 0, 2, std::nullopt,
                               0};
        parts.push_back({frame, 0, drawing.strips.size() - 1});
        // the names of the drawing keep above the tables' headings
        bounds = QRect(QPoint(x(0.5), y(0.5)), QPoint(x(20.5), y(frame.Base() + 0.9)));
        return {parts, bounds};
    }
    PanelLayout readable = drawing.layout;
    readable.scale = drawing.pieces.scale;
    for (const PanelPiece &piece : drawing.pieces.pieces) {
        if (piece.page != page)
            continue;
        parts.push_back({PanelFrame{mapping, readable, data.stripsFromBelow, 0, piece.left,
                                    piece.base, piece.shift},
                         piece.first, piece.last});
        // from the gap before the piece: a distance stands left of its strip's border
        const QRect box(QPoint(x(piece.left - PieceGap + 0.2), y(piece.top)),
                        QPoint(x(piece.right), y(piece.bottom)));
        bounds = bounds.isNull() ? box : bounds.united(box);
    }
    return {parts, bounds};
}

// The strips' points of a part on the page, with the names they stand for.
struct FigurePoint {
    QPoint at;
    int index = 0;
};
std::vector<std::vector<FigurePoint>> PointsOf(const OrderSheetData &data,
                                               const PanelDrawing &drawing,
                                               const FigurePart &part)
{
    std::vector<std::vector<FigurePoint>> points;
    PanelFrame frame = part.frame;
    for (std::size_t k = part.first; k <= part.last && k < drawing.strips.size(); ++k) {
        frame.lift = drawing.strips[k].xlo / 2;
        points.emplace_back();
        for (const PointRow &row : StripRows(data, drawing.strips[k], data.stripsFromBelow))
            points.back().push_back({{frame.PX(row.at.y), frame.PY(row.at.x)}, row.index});
    }
    return points;
}

std::size_t PointCount(const OrderSheetData &data, const PanelDrawing &drawing,
                       const std::vector<FigurePart> &parts)
{
    std::size_t count = 0;
    for (const FigurePart &part : parts)
        for (const auto &strip : PointsOf(data, drawing, part))
            count += strip.size();
    return count;
}

int ScaledPoints(const SheetMapping &mapping, int points)
{
    return DevicePixel(static_cast<long double>(points) * mapping.SheetScale);
}

// The drawing of the page: the strips, their sizes and numbers, their points marked and named
// under the hard rules, the windows of the details marked; the anchors of the names that found
// no place. A name whose point a detail shows is drawn there.
std::vector<QPoint> DrawPanelFigure(SheetCanvas &canvas, const OrderSheetData &data,
                                    const PanelDrawing &drawing, int page,
                                    const std::vector<FigureDetail> &details, bool last)
{
    const SheetMapping &mapping = canvas.Mapping();
    const SheetParams &params = drawing.params;
    const auto [parts, bounds] = FigureOn(mapping, data, drawing, page);
    if (parts.empty())
        return {};
    PointNames names(canvas, bounds);
    for (const FigurePart &part : parts)
        ReserveStrips(names, part.frame, drawing.strips, part.first, part.last,
                      drawing.extended);
    // the strips' sizes and numbers are never left out: only the point names wait for a detail,
    // or where there are too many points for details, are left to the coordinates
    names.HoldToRules(PointNames::LeaderReach(mapping),
                      last && PointCount(data, drawing, parts) <= MostHeldPoints);
    canvas.SetFont(params.fontName, ScaledPoints(mapping, params.size[0]), false);
    for (const FigureDetail &detail : details)
        if (detail.page == 1) // its frame on this page, below the caption
            names.Reserve(detail.frame.adjusted(0, -3 * canvas.TextHeight(QStringLiteral("A")) / 2,
                                                0, 0));
    // the points' marks too, which no size's leader may cross
    for (const FigurePart &part : parts)
        for (const auto &strip : PointsOf(data, drawing, part))
            for (const FigurePoint &point : strip)
                names.ReserveMark(point.at, MarkRadius(mapping));
    // the windows kept off from the first, painted over the strips' white, numbered after the
    // strips' sizes, which have fewer places to go
    ReserveWindows(names, details);
    for (const FigurePart &part : parts) {
        canvas.SetFont(params.fontName, 12, false);
        DrawStrips(canvas, data, params, part.frame, drawing.strips, part.first, part.last,
                   drawing.extended, names);
    }
    PaintWindows(canvas, details);
    canvas.SetFont(params.fontName, ScaledPoints(mapping, params.size[0]), false);
    for (const FigureDetail &detail : details)
        if (detail.within < 0) // those within a detail are numbered in its frame
            NumberWindow(canvas, names, detail);
    const int pen = DevicePixel(0.03L * mapping.PxPerCmY);
    canvas.SetPen(pen < 1 ? 2 : pen);
    canvas.SetFontSize(ScaledPoints(mapping, params.size[0]));
    for (const FigurePart &part : parts) {
        PanelFrame frame = part.frame;
        for (std::size_t k = part.first; k <= part.last && k < drawing.strips.size(); ++k) {
            frame.lift = drawing.strips[k].xlo / 2;
            MarkPoints(canvas, StripRows(data, drawing.strips[k], data.stripsFromBelow), frame,
                       names, [&](QPoint at) { return DetailOf(details, at) < 0; });
        }
    }
    return names.Waiting();
}

// Detail `d` of the page's drawing: its frame and caption, the strips' lines and points in its
// window again, larger, and the names of the points it shows.
// A page's drawing as its details show it: its lines and its strips' points, the same for each
// detail, which a layout measures many times over.
struct DetailSource {
    std::vector<PanelLine> lines;
    std::vector<std::vector<FigurePoint>> strips;
    std::size_t count = 0; // the points
};

DetailSource DetailSourceOf(const SheetMapping &mapping, const OrderSheetData &data,
                            const PanelDrawing &drawing, int page)
{
    DetailSource source;
    for (const FigurePart &part : FigureOn(mapping, data, drawing, page).first) {
        for (const PanelLine &line :
             StripLines(part.frame, drawing.strips, part.first, part.last, drawing.extended))
            source.lines.push_back(line);
        for (auto &strip : PointsOf(data, drawing, part)) {
            source.count += strip.size();
            source.strips.push_back(std::move(strip));
        }
    }
    return source;
}

std::vector<QPoint> DrawPanelDetail(SheetCanvas &canvas, const OrderSheetData &data,
                                    const PanelDrawing &drawing, const DetailSource &source,
                                    const std::vector<FigureDetail> &details, std::size_t d,
                                    bool last)
{
    const SheetMapping &mapping = canvas.Mapping();
    const SheetParams &params = drawing.params;
    const FigureDetail &detail = details[d];
    PointNames names(canvas, detail.frame);
    canvas.SetFont(params.fontName, ScaledPoints(mapping, params.size[0]), false);
    DrawDetailFrame(canvas, names, detail, data.header.detail);
    const QRectF inside(detail.frame);
    for (const PanelLine &line : source.lines) {
        const std::optional<QLineF> shown = plan::Clipped(
            QLineF(detail.At(line.line.p1()), detail.At(line.line.p2())), inside);
        if (!shown)
            continue;
        const int which = line.pen == PanelLine::Pen::Outline     ? 1
                          : line.pen == PanelLine::Pen::Dimension ? 2
                                                                  : 0;
        const QColor colour = line.pen == PanelLine::Pen::Outline     ? QColor(Qt::black)
                              : line.pen == PanelLine::Pen::Dimension ? QColor(128, 128, 128)
                                                                      : QColor(0, 128, 0);
        canvas.SetPen(PrintparPen(mapping, params.line[which]), colour);
        const QLine drawn = shown->toLine();
        canvas.MoveTo(drawn.x1(), drawn.y1());
        canvas.LineTo(drawn.x2(), drawn.y2());
        names.ReserveLine(drawn.p1(), drawn.p2());
    }
    const int pen = DevicePixel(0.03L * mapping.PxPerCmY);
    canvas.SetPen(pen < 1 ? 2 : pen);
    canvas.SetFontSize(ScaledPoints(mapping, params.size[0]));
    const std::size_t count = source.count;
    const std::vector<std::vector<FigurePoint>> &strips = source.strips;
    // every point in the frame marked before any name, which keeps off the others' marks
    canvas.SetBrush(QColor(255, 0, 0));
    for (const auto &strip : strips)
        for (const FigurePoint &point : strip)
            if (const QPoint at = detail.At(point.at); detail.frame.contains(at)) {
                canvas.Mark(at.x(), at.y());
                names.ReserveMark(at, MarkRadius(mapping));
            }
    canvas.SetBrush(Qt::white);
    if (count <= MostHeldPoints)
        names.HoldToRules(PointNames::LeaderReach(mapping), last);
    DrawInnerWindows(canvas, names, details, d);
    const int gap = MarkGap(mapping);
    for (const auto &strip : strips) {
        std::vector<QPoint> points;
        std::vector<int> indices;
        for (const FigurePoint &point : strip) {
            points.push_back(detail.At(point.at));
            indices.push_back(point.index);
        }
        names.DrawNamed(
            canvas, points, indices, [gap](std::size_t, QSize) { return QPoint(gap, gap); }, {},
            {}, [&](std::size_t k) { return DetailOf(details, strip[k].at) == int(d); });
    }
    return names.Waiting();
}

// The details the names of one page's drawing need, on that page where there is room, else on
// pages of details after the sheet's own.
struct PageDetails {
    int page = 1;        // the drawing's
    DetailLayout layout; // its details numbered on from the pages before
    int firstFurther = 0; // the sheet's page of its first page of details
};

struct PanelMeasures {
    PanelDrawing drawing;
    std::vector<PageDetails> details;
    int pages = 1;
};

DetailLayout LayOutPanelDetails(const SheetMapping &mapping, const OrderSheetData &data,
                                const PanelDrawing &drawing, int page, int firstNumber)
{
    const auto [parts, bounds] = FigureOn(mapping, data, drawing, page);
    if (PointCount(data, drawing, parts) > MostHeldPoints)
        return {}; // no details: names with no place are left to the coordinates
    SheetCanvas canvas(mapping);
    canvas.SetFont(drawing.params.fontName, ScaledPoints(mapping, drawing.params.size[0]),
                   false);
    const int nameHeight = canvas.TextHeight(QStringLiteral("A"));
    CrowdedFigure crowded;
    QRect box; // of the strips and their columns
    for (const FigurePart &part : parts) {
        QRect partBox;
        for (const PanelLine &line : StripLines(part.frame, drawing.strips, part.first,
                                                part.last, drawing.extended))
            partBox |= QRect(line.line.p1(), line.line.p2()).normalized();
        // a window keeps within its piece of the drawing
        crowded.regions.push_back(partBox.adjusted(-2, -2, 2, 2));
        box |= partBox;
        for (const auto &strip : PointsOf(data, drawing, part))
            for (const FigurePoint &point : strip)
                crowded.points.push_back(point.at);
    }
    // a name and its leader beside the strips' outer lines, where nothing else stands
    crowded.pastRegion = 3 * nameHeight;
    crowded.nests = true;
    // a cut-out's piece on a strip is shown whole in a detail unless it spans much of the strip
    for (const FigurePart &part : parts) {
        PanelFrame frame = part.frame;
        for (std::size_t k = part.first; k <= part.last && k < drawing.strips.size(); ++k) {
            const StripRange &strip = drawing.strips[k];
            frame.lift = strip.xlo / 2;
            for (std::size_t c = 1; c < drawing.extended.size(); ++c) {
                QRect whole;
                for (const plan::PlanPoint &p : drawing.extended[c])
                    if (p.x >= strip.xlo && p.x <= strip.xhi)
                        whole |= QRect(QPoint(frame.PX(p.y), frame.PY(p.x)), QSize(1, 1));
                if (!whole.isNull() && whole.width() < box.width() / 3 &&
                    whole.height() < box.height() / 3)
                    crowded.wholes.push_back(whole);
            }
        }
    }
    const auto x = [&mapping](double cm) { return DeviceX(mapping, cm); };
    const auto y = [&mapping](double cm) { return DeviceY(mapping, cm); };
    DetailRoom room;
    if (!drawing.pieces.split) {
        // beside the drawing down to the tables' headings, clear of its labels and the notice
        const int about = PointNames::LeaderReach(mapping) + 3 * nameHeight;
        const PanelFrame &frame = parts.front().frame;
        const int c3 = DevicePixel((frame.left + 2) * mapping.SheetScale * mapping.PxPerCmX -
                                   mapping.PageOffsetX +
                                   drawing.layout.length * drawing.layout.scale);
        room.first = QRect(QPoint(x(1.0), y(drawing.layout.free + 0.2)),
                           QPoint(x(20.0), y(frame.Base() + 0.9)));
        room.taken = {QRect(box.topLeft(), QPoint(c3 + 2 * nameHeight, box.bottom()))
                          .adjusted(-about, -about, about, about),
                      QRect(QPoint(x(10.0), y(drawing.layout.top - 2.8)),
                            QPoint(x(20.5), y(drawing.layout.top - 1.2)))};
    }
    room.further = QRect(QPoint(x(1.0), y(ContinuationHeaderEnd + 0.3)),
                         QPoint(x(20.0), y(PageBottom)));
    room.nameHeight = nameHeight;
    room.captionWidth = canvas.TextWidth(data.header.detail.arg(99));
    room.firstNumber = firstNumber;
    // measured in whole pixels, as the sheet draws them
    crowded.figure = [&](SheetCanvas &on, const std::vector<FigureDetail> &details) {
        on.SetMetrics(SheetCanvas::Metrics::MappingWhole);
        return DrawPanelFigure(on, data, drawing, page, details, false);
    };
    const DetailSource source = DetailSourceOf(mapping, data, drawing, page);
    crowded.detail = [&](SheetCanvas &on, const std::vector<FigureDetail> &details,
                         std::size_t view) {
        on.SetMetrics(SheetCanvas::Metrics::MappingWhole);
        return DrawPanelDetail(on, data, drawing, source, details, view, false);
    };
    return LayOutDetails(mapping, crowded, room);
}

// What the measures were made of: the pages of one sheet, and its page count before them,
// measure the same drawing and details, which the last measures made serve again.
struct PanelKey {
    SheetMapping mapping;
    double top = 0, width = 0, length = 0, scale = 0, free = 0;
    plan::ContourSet workContours;
    std::vector<double> seamHits;
    std::vector<plan::PlanPoint> strip0;
    int seamCount = 0;
    std::vector<PrintParRow> printpar;
    int decimalDigits = 0;
    bool stripsFromBelow = true, panelCoordinates = true;
    QString detail, part;
    friend bool operator==(const PanelKey &, const PanelKey &) = default;
};

const PanelMeasures &Measured(const OrderSheetData &data, const SheetMapping &mapping)
{
    const SheetParams params = ParamsOf(FindPrintPar(data.printpar, PanelParamsRow));
    const PanelLayout layout = MeasuredLayout(data, params, BlankOfResolution(mapping), mapping);
    PanelKey key{mapping,          layout.top,         layout.width,          layout.length,
                 layout.scale,     layout.free,        data.workContours,     data.seamHits,
                 data.strip0,      data.seamCount,     data.printpar,         data.decimalDigits,
                 data.stripsFromBelow, data.panelCoordinates, data.header.detail, data.Msg(211)};
    thread_local std::optional<std::pair<PanelKey, PanelMeasures>> last;
    if (last && last->first == key)
        return last->second;
    PanelMeasures measures;
    PanelDrawing &drawing = measures.drawing;
    drawing.params = params;
    drawing.layout = layout;
    drawing.strips = Strips(data, layout.width, layout.length);
    drawing.extended = ExtendedContours(data.workContours, data.seamHits);
    drawing.pieces = LayOutPieces(data, layout, drawing.strips, mapping);
    drawing.widestTable = WidestTableText(data, params, drawing.strips, mapping);
    drawing.drawingPages =
        DrawingPages(data, drawing.strips, drawing.pieces, drawing.widestTable);
    int lastFigure = 1;
    for (const PanelPiece &piece : drawing.pieces.pieces)
        lastFigure = std::max(lastFigure, piece.page);
    measures.pages = drawing.drawingPages;
    int numbered = 0;
    for (int page = 1; page <= lastFigure; ++page) {
        // measured with the numbers they are shown with: a window's number of more digits
        // than measured takes a name's place
        PageDetails details{page, LayOutPanelDetails(mapping, data, drawing, page, numbered + 1),
                            measures.pages + 1};
        numbered += static_cast<int>(details.layout.details.size());
        measures.pages += details.layout.pages - 1;
        measures.details.push_back(std::move(details));
    }
    last.emplace(std::move(key), std::move(measures));
    return last->second;
}

// The parts plan's place below the header, as measured at the mapping's resolution.
FigurePlace MeasuredBlockPlace(const OrderSheetData &data, const SheetMapping &mapping)
{
    SheetCanvas canvas(mapping);
    const SummaryEnd end =
        DrawHeader(canvas, data, ParamsOf(FindPrintPar(data.printpar, PanelParamsRow)));
    return {2.0, end.y + 2 * end.lineH, end.lineH, 14, canvas.Font()};
}

} // namespace

plan::ContourSet ExtendedContours(const plan::ContourSet &workContours,
                                  const std::vector<double> &seamHits)
{
    plan::ContourSet extended;
    for (std::size_t j = 0; j < workContours.size(); ++j) {
        const auto &row = workContours[j];
        std::vector<plan::PlanPoint> points;
        if (row.empty()) {
            extended.push_back(points);
            continue;
        }
        points.push_back(row[0]);
        for (std::size_t k = 1; k <= row.size(); ++k) {
            const plan::PlanPoint &start = row[k - 1];
            std::vector<plan::PlanPoint> hits;
            for (std::size_t r = 0; r + 5 <= seamHits.size(); r += 5)
                if (static_cast<std::size_t>(seamHits[r]) == j &&
                    static_cast<std::size_t>(seamHits[r + 1]) == k - 1)
                    hits.push_back({seamHits[r + 3], seamHits[r + 4]});
            std::stable_sort(hits.begin(), hits.end(), [&start](const auto &a, const auto &b) {
                return std::abs(start.x - a.x) + std::abs(start.y - a.y) <
                       std::abs(start.x - b.x) + std::abs(start.y - b.y);
            });
            points.insert(points.end(), hits.begin(), hits.end());
            if (k < row.size())
                points.push_back(row[k]);
        }
        extended.push_back(points);
    }
    return extended;
}

double PanelBox(double ya)
{
    return FigureSpaceBelow(ya, 16);
}

double PanelColumnUnit(int seamCount)
{
    return seamCount >= 4 ? 16.0 / (3 * seamCount) : 2.0;
}

int PanelSheetPages(const OrderSheetData &data, const SheetMapping &mapping)
{
    return std::min(PanelSheetAllPages(data, mapping), MaxSheetPages);
}

int PanelSheetAllPages(const OrderSheetData &data, const SheetMapping &mapping)
{
    if (data.header.multiTexture)
        return MultiTextureBlockPages(mapping, data,
                                      ParamsOf(FindPrintPar(data.printpar, PanelParamsRow)),
                                      MeasuredBlockPlace(data, mapping), BlockSheet::Panels);
    return Measured(data, mapping).pages;
}

void DrawCut2Sheet(QPainter &painter, const SheetMapping &mapping, const SheetOrder &order)
{
    if (!Ready(order))
        return;
    const OrderSheetData &data = *order.data;
    SheetCanvas canvas(painter, mapping);
    const SheetParams params = ParamsOf(FindPrintPar(data.printpar, PanelParamsRow));
    if (data.header.multiTexture) {
        // the parts plan takes the strips' place and ends the sheet, its details after it
        const FigurePlace measured = MeasuredBlockPlace(data, mapping);
        const int pages =
            MultiTextureBlockPages(mapping, data, params, measured, BlockSheet::Panels);
        if (order.page > 1) {
            DrawContinuationHeader(canvas, data.header, order.page, pages);
            DrawMultiTextureBlock(canvas, data, params, measured, BlockSheet::Panels,
                                  order.page);
            return;
        }
        if (pages > 1)
            DrawPageOfPages(canvas, data.header, 1, pages);
        DrawHeader(canvas, data, params);
        DrawMultiTextureBlock(canvas, data, params, measured, BlockSheet::Panels);
        return;
    }
    const PanelMeasures &measured = Measured(data, mapping);
    const PanelDrawing &drawing = measured.drawing;
    const int allPages = measured.pages;
    const int pages = std::min(allPages, MaxSheetPages);
    if (allPages > pages && order.page == pages)
        DrawSheetCut(canvas, data.header, allPages);
    if (order.page > 1) {
        DrawContinuationHeader(canvas, data.header, order.page, pages);
    } else if (pages > 1) {
        DrawPageOfPages(canvas, data.header, 1, pages); // as its further pages say
    }
    if (order.page == 1)
        DrawStripsSetUp(canvas, data, params, DrawHeader(canvas, data, params));
    const PanelLayout &layout = drawing.layout;
    // the sheet's font, whose family the tables' columns are measured in on every page
    canvas.SetFont(params.fontName, 12, false);
    // the drawing of the page with the details on it, then those of its pages of details, their
    // texts measured as when their places were found
    const SheetCanvas::Metrics was = canvas.SetMetrics(SheetCanvas::Metrics::MappingWhole);
    bool leftOut = false; // names of a figure of too many points for details
    for (const PageDetails &page : measured.details) {
        const std::vector<FigureDetail> &details = page.layout.details;
        if (page.page == order.page) {
            const bool waiting =
                !DrawPanelFigure(canvas, data, drawing, page.page, details, true).empty();
            const auto parts = FigureOn(mapping, data, drawing, page.page).first;
            leftOut = waiting && PointCount(data, drawing, parts) > MostHeldPoints;
        }
        for (std::size_t d = 0; d < details.size(); ++d) {
            const int at = details[d].page == 1 ? page.page
                                                : page.firstFurther + details[d].page - 2;
            if (at == order.page)
                DrawPanelDetail(canvas, data, drawing,
                                DetailSourceOf(mapping, data, drawing, page.page), details, d,
                                true);
        }
    }
    canvas.SetMetrics(was);
    bool overflow = false;
    if (order.page <= drawing.drawingPages)
        overflow = DrawTables(canvas, data, params, layout, drawing.strips, order.page,
                              drawing.pieces.tables, drawing.widestTable);
    // the coordinates tables name what the drawing has no room for
    if ((overflow || leftOut) && order.page == 1) {
        // at 16 cm where it fits, else moved left to end at the margin: longer languages ran
        // off the paper
        constexpr double NoticeX = 16, RightMargin = 20;
        const int widest = std::max(canvas.TextWidth(data.Msg(216)), canvas.TextWidth(data.Msg(217)));
        const double x = std::min(NoticeX, RightMargin - widest / (mapping.SheetScale * mapping.PxPerCmX));
        canvas.Text(x, layout.top - 2.6, data.Msg(216));
        canvas.Text(x, layout.top - 2.0, data.Msg(217));
    }
    canvas.SetFontSize(8);
}

} // namespace sheets
