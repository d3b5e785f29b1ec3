/*
 * Prints a ceiling's corner coordinates as a table, part by part between the seams, with the
 * lengths of the pieces beside it when asked. Koord2Lines turns the contours and seam crossings
 * into one flat list of lines, LayHeader measures how much height the header leaves, and Page
 * deals the lines out by index over pages. PageKoord2 runs these steps to count the pages, and
 * DrawKoord2Sheet runs them again for the one page it paints. Both must measure the same way from
 * the same data, or the counted pages and the painted ones part. The canvas keeps a current font,
 * so the order of font changes, measuring and writing matters throughout.
 */
#include "sheets/coordsheet.h"

#include "outline/cornername.h"
#include "session/numformat.h"
#include "sheets/orderheader.h"
#include "sheets/sheetcanvas.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace sheets {

namespace {

// A mask, not the index of a bit: steps of 12 (8 + 4) pass it, 7 does not.
constexpr int OutlineBuiltBit = 8;
constexpr double TableBottom = 28.0; // the last line of a page ends above the paper's margin
// Sheet cm. Names start at NameColumn; the numbers are set back from XEnd and YEnd by their own
// width, so their digits line up at the right.
constexpr double NameColumn = 4.0, XEnd = 7.5, YEnd = 10.5;
constexpr double DimensionColumns[2] = {13.0, 16.0};
// Indexes into the message table, from which the sheet's labels are taken.
constexpr int OrderSlot = 184, CompanySlot = 186, TextureSlot = 189, HarpoonSlot = 191,
              PartSlot = 211, ShrinkSlot = 212, LengthwaysSlot = 213,
              TitleSlot = 214;

bool Ready(const SheetOrder &order)
{
    return (order.steps & OutlineBuiltBit) != 0 && order.figureReady;
}

QString Slot(const Koord2SheetData &data, int slot)
{
    return MsgAt(data.msgText, slot);
}

QString Family(const Koord2SheetData &data)
{
    return data.params.namefont.isEmpty() ? QStringLiteral("Arial") : data.params.namefont;
}

// Styles count from 1 while the array counts from 0: style 1 is the table's size, style 2 the
// order block's. A size not set is taken as 10.
int Size(const SheetMapping &mapping, const Koord2SheetData &data, int style)
{
    return FontPoints(mapping, data.params.fstyle[style - 1].value_or(10));
}

QString CornerText(int number)
{
    return QString::fromStdString(outline::CornerName(number));
}

// A coordinate as the cutting shop reads it: to a ten-thousandth, cut toward zero.
long long Key(double value)
{
    // 12.34567 becomes 123456, so two points compare equal when they agree in the first four
    // decimals, whatever rounding left behind them.
    return static_cast<long long>(std::trunc(value * 10000));
}

// Corners are numbered from 0 through all contours, so the total is also the first number free for
// the seam crossings: contours of 6 and 4 points put the first crossing at 10.
int PointCount(const plan::ContourSet &contours)
{
    int count = 0;
    for (const auto &contour : contours)
        count += static_cast<int>(contour.size());
    return count;
}

// The lines of the header, in sheet cm.
struct HeaderLayout {
    double title = 1.0;
    // Top to bottom: order, company, texture, harpoon.
    double order[4] = {};
    double orderHeight = 0;
    double shrink = 0;
    double heads = 0;
    double tableTop = 0; // y0
    double tableHeight = 0; // lt
};

// The order block's font, in the fstyle2 size.
void UseOrderFont(SheetCanvas &canvas, const Koord2SheetData &data, bool bold = false,
                  bool italic = false)
{
    canvas.SetFont(Family(data), Size(canvas.Mapping(), data, 2), bold, italic);
}

// Row height and page capacity are measured in this font, so whatever sets another font before the
// rows are written has to call this again.
void UseTableFont(SheetCanvas &canvas, const Koord2SheetData &data)
{
    canvas.SetFont(Family(data), Size(canvas.Mapping(), data, 1), false);
}

// Works down the sheet, setting each font before asking for its line height, since the canvas
// measures the current one. With a title line of 1.0 cm and order lines of 0.5, the order lines
// stand at 2.5, 3.0, 3.5 and 4.0 and the shrink line at 5.0, one blank line after them. It leaves
// the table font set.
HeaderLayout LayHeader(SheetCanvas &canvas, const Koord2SheetData &data)
{
    const SheetMapping &mapping = canvas.Mapping();
    HeaderLayout layout;
    canvas.SetFont(Family(data), FontPoints(mapping, 24), true, true);
    double y = 1.0 + canvas.LineHeight();
    // Measured bold, though most of the block is written in other styles: every order line gets
    // this one height.
    UseOrderFont(canvas, data, true);
    layout.orderHeight = canvas.LineHeight();
    y += layout.orderHeight;
    for (double &line : layout.order) {
        line = y;
        y += layout.orderHeight;
    }
    y += layout.orderHeight;
    layout.shrink = y;
    canvas.SetFont(Family(data), FontPoints(mapping, 10), false);
    y += canvas.LineHeight() + 0.2;
    layout.heads = y;
    UseTableFont(canvas, data);
    layout.tableHeight = canvas.LineHeight();
    layout.tableTop = y + layout.tableHeight + 0.2;
    return layout;
}

// The pages hold indexes into Koord2Lines, not the lines themselves, so they fit only a list built
// from the same data.
Koord2Paging Page(const HeaderLayout &layout, const Koord2SheetData &data)
{
    const std::vector<Koord2Line> lines = Koord2Lines(data);
    // Rows between the table's top and the paper's end: a top at 8.0 and rows of 0.5 give (28 - 8)
    // / 0.5 = 40.
    const int fit = layout.tableHeight > 0
                        ? static_cast<int>((TableBottom - layout.tableTop) / layout.tableHeight)
                        : 1;
    // The smaller of the font size's limit and what fits, yet at least 1: a header reaching past
    // the bottom makes fit negative, and a capacity of 0 would divide by zero in the count of
    // dimension pages below.
    const int capacity =
        std::max(1, std::min(Koord2RowsPerPage(data.params.fstyle[0]), fit));
    Koord2Paging paging;
    paging.tablePages.emplace_back();
    for (std::size_t k = 0; k < lines.size(); ++k) {
        std::vector<std::size_t> *page = &paging.tablePages.back();
        // Checked before the gap is dropped: a gap meeting a full page opens the next one and then
        // vanishes, and the heading that follows each gap fills its place.
        if (static_cast<int>(page->size()) >= capacity) {
            paging.tablePages.emplace_back();
            page = &paging.tablePages.back();
        }
        if (page->empty() && lines[k].kind == Koord2Line::Kind::Gap)
            continue; // a page starts with its heading
        page->push_back(k);
    }
    // Two entries stand side by side on each table row.
    paging.dimensionsPerPage = 2 * capacity;
    int pages = static_cast<int>(paging.tablePages.size());
    if (data.dimensions) {
        const int entries = static_cast<int>(Koord2Dimensions(data).size());
        // Rounded up: with 80 to a page, 81 entries make (81 + 79) / 80 = 2 pages. The longer of
        // table and dimensions decides.
        pages = std::max(pages, (entries + paging.dimensionsPerPage - 1) / paging.dimensionsPerPage);
    }
    paging.allPages = std::max(pages, 1);
    // allPages keeps the full count beside the limited one, so that the last page can tell that
    // the sheet was cut.
    paging.pages = std::min(paging.allPages, MaxSheetPages);
    return paging;
}

void DrawHeader(SheetCanvas &canvas, const Koord2SheetData &data, const HeaderLayout &layout)
{
    const SheetMapping &mapping = canvas.Mapping();
    const OrderHeaderTexts &h = data.header;
    // The height is also the divisor for the logo's proportions, so an image of height 0 must not
    // get through.
    if (!h.logo.isNull() && h.logo.height() > 0) {
        // it ends above the first order line: 1.6 cm high it covered part of its label
        const double height = std::clamp(layout.order[0] - 0.1 - 1.0, 0.5, 1.6);
        canvas.StretchDraw(canvas.X(1.5), canvas.Y(1.0),
                           canvas.X(1.5 + height * h.logo.width() / h.logo.height()),
                           canvas.Y(1.0 + height), h.logo);
    }
    canvas.SetFont(Family(data), FontPoints(mapping, 24), true, true);
    canvas.Text(8.0, layout.title, Slot(data, TitleSlot));
    canvas.SetPen(ThinPen(mapping));

    const int labels[4] = {OrderSlot, CompanySlot, TextureSlot, HarpoonSlot};
    UseOrderFont(canvas, data, false, true);
    for (int line = 0; line < 4; ++line)
        canvas.Text(1.5, layout.order[line], Slot(data, labels[line]));
    // long names stay within the paper; the order's title whole, its date as far as it fits
    constexpr double valueWidth = 20.0 - 5.5;
    UseOrderFont(canvas, data, true);
    canvas.Text(5.5, layout.order[0], h.verszak);
    // Taken while the bold font of the title is still set; after the next font change the width
    // would be that of other letters and the date would start in the wrong place.
    const int numberWidth = canvas.TextWidth(h.verszak);
    UseOrderFont(canvas, data);
    // The date starts 0.5 cm further right than the other values and after the title, so both come
    // off its room. The title's width is in pixels and is divided back into sheet cm for that.
    canvas.TextOut(canvas.X(6.0) + numberWidth, canvas.Y(layout.order[0]),
                   canvas.Fitted(QStringLiteral("  <") + h.date + QStringLiteral(" ") + h.time +
                                     QStringLiteral(">"),
                                 valueWidth - 0.5 -
                                     numberWidth / (mapping.SheetScale * mapping.PxPerCmX)));
    UseOrderFont(canvas, data, false, true);
    canvas.Text(5.5, layout.order[1], canvas.Fitted(h.company, valueWidth));
    UseOrderFont(canvas, data);
    canvas.Text(5.5, layout.order[2], canvas.Fitted(MaterialText(h, data.msgText), valueWidth));
    canvas.SetFont(Family(data), FontPoints(mapping, 10), false);
    canvas.Text(5.5, layout.order[3], h.harpoon);

    // The shrinks are stored as fractions and printed as percent: 0.075 reads 7.50.
    canvas.Text(3.0, layout.shrink,
                Slot(data, ShrinkSlot) + session::FloatToFixedQ(data.kusad * 100, 2) +
                    Slot(data, LengthwaysSlot) + session::FloatToFixedQ(data.kusady * 100, 2) +
                    QStringLiteral(" %"));
    UseTableFont(canvas, data);
    canvas.Text(7.0, layout.heads, QStringLiteral("X"));
    canvas.Text(10.0, layout.heads, QStringLiteral("Y"));
    canvas.Line(3.0, layout.tableTop - 0.2, 16.0, layout.tableTop - 0.2);
}

} // namespace

// Walks the parts from left to right, each from the previous seam to the next, and lists for each
// a heading, its corners and then its crossings, with a gap before every part but the first.
// Without contours the list is empty.
std::vector<Koord2Line> Koord2Lines(const Koord2SheetData &data)
{
    std::vector<Koord2Line> lines;
    if (data.workContours.empty())
        return lines;
    // The seeds suit coordinates from 0 to 100000. Only the first contour sets the extent.
    double minX = 100000, minY = 100000, maxX = 0, maxY = 0;
    for (const plan::PlanPoint &p : data.workContours.front()) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    const double width = maxX - minX, height = maxY - minY;
    // Crossings are numbered on from the last corner, as in Koord2Dimensions, so that a point has
    // the same name in the table and in the dimensions.
    const int crossingsFrom = PointCount(data.workContours);
    double left = 0;
    for (int k = 0; k <= data.seamCount; ++k) {
        bool last = k == data.seamCount;
        double right = width;
        if (!last) {
            // 0 stands for no crossing found. Where a seam has several crossings, the x of the
            // last one in the list is taken as the part's right edge.
            right = 0;
            for (const cutting::SeamHit &hit : data.seamHits)
                if (hit.seam == k)
                    right = hit.x;
            if (right == 0) { // a seam without crossings ends the walk
                right = width;
                // Moves the counter to its end, so that this part, now reaching to the full width,
                // is the last one.
                k = data.seamCount;
                last = true;
            }
        }
        // Both edges count: a point lying exactly on a seam is listed in the part on either side
        // of it.
        const auto inside = [&](double x) { return left <= x && x <= right; };
        // Seeds outside 0 to height, so that the first y looked at replaces both.
        double low = height + 1, high = -1;
        const auto span = [&](double y) {
            low = std::min(low, y);
            high = std::max(high, y);
        };
        if (!last)
            for (const cutting::SeamHit &hit : data.seamHits)
                if (hit.seam == k)
                    span(hit.y);
        if (!data.strips.empty())
            for (const plan::PlanPoint &p : data.strips.front())
                if (inside(p.x))
                    span(p.y);
        // Values are relative to the part: in one starting at x = 200, a corner at 320 stands 120
        // from its left edge. The other value counts up from the part's lowest y or down from its
        // highest, as stripsFromBelow says.
        const auto row = [&](int number, double x, double y) {
            return Koord2Line{Koord2Line::Kind::Point, CornerText(number),
                              data.stripsFromBelow ? y - low : high - y, x - left};
        };
        if (k != 0)
            lines.push_back({Koord2Line::Kind::Gap, {}, 0, 0});
        lines.push_back({Koord2Line::Kind::Heading, Slot(data, PartSlot) + QString::number(k + 1),
                         0, 0});
        int number = 0;
        for (const auto &contour : data.workContours)
            for (const plan::PlanPoint &p : contour) {
                if (inside(p.x))
                    lines.push_back(row(number, p.x, p.y));
                // Counted for points outside the part too, so that a corner keeps its name
                // whichever part lists it.
                ++number;
            }
        for (std::size_t i = 0; i < data.seamHits.size(); ++i)
            if (inside(data.seamHits[i].x))
                lines.push_back(row(crossingsFrom + static_cast<int>(i), data.seamHits[i].x,
                                    data.seamHits[i].y));
        left = right;
    }
    return lines;
}

// Headings and points count as rows; the gaps between parts do not.
int Koord2Rows(const std::vector<Koord2Line> &lines)
{
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const Koord2Line &line) {
        return line.kind != Koord2Line::Kind::Gap;
    }));
}

// An upper limit by the table's font size. A size not set and any outside 11 to 14 give 50, which
// Page lowers to what the paper holds.
int Koord2RowsPerPage(std::optional<int> fstyle1)
{
    switch (fstyle1.value_or(10)) {
    case 11:
        return 45;
    case 12:
    case 13:
        return 40;
    case 14:
        return 35;
    default:
        return 50;
    }
}

// One entry for each side of a strip outline, named by its two ends, such as a name pair, "=" and
// the length. Strips and contours are walked in pairs up to the shorter list.
QStringList Koord2Dimensions(const Koord2SheetData &data)
{
    const int crossingsFrom = PointCount(data.workContours);
    // Finds a strip point's number by its place, comparing Key values. Contours are searched after
    // the crossings, so where a corner and a crossing coincide the corner's name wins; among equal
    // points the last one does. A point matching none gets 0.
    const auto number = [&](const plan::PlanPoint &p) {
        int found = 0;
        for (std::size_t i = 0; i < data.seamHits.size(); ++i)
            if (Key(p.x) == Key(data.seamHits[i].x) && Key(p.y) == Key(data.seamHits[i].y))
                found = crossingsFrom + static_cast<int>(i);
        int running = 0;
        for (const auto &contour : data.workContours)
            for (const plan::PlanPoint &q : contour) {
                if (Key(p.x) == Key(q.x) && Key(p.y) == Key(q.y))
                    found = running;
                ++running;
            }
        return found;
    };
    QStringList entries;
    const auto piece = [&](const plan::PlanPoint &a, const plan::PlanPoint &b) {
        entries << CornerText(number(a)) + CornerText(number(b)) + QStringLiteral("=") +
                       session::FloatToFixedQ(std::hypot(b.x - a.x, b.y - a.y), data.decimals);
    };
    for (std::size_t c = 0; c < data.workContours.size() && c < data.strips.size(); ++c) {
        const std::vector<plan::PlanPoint> &points = data.strips[c];
        if (points.empty())
            continue;
        for (std::size_t j = 1; j < points.size(); ++j)
            piece(points[j - 1], points[j]);
        // Closes the outline: four points give three pieces in the loop and the fourth here.
        piece(points.back(), points.front());
    }
    return entries;
}

// Needs no painter: the canvas measures by the mapping alone, so pages can be counted before
// anything is printed.
Koord2Paging PageKoord2(const SheetMapping &mapping, const Koord2SheetData &data)
{
    SheetCanvas measure(mapping);
    return Page(LayHeader(measure, data), data);
}

// Paints the one page order.page names, counted from 1, and nothing at all for an order that is
// not ready. The header is repeated on each page, and the painter gets its state back at the end.
void DrawKoord2Sheet(QPainter &painter, const SheetMapping &mapping, const SheetOrder &order,
                     const Koord2SheetData &data)
{
    if (!Ready(order))
        return;
    painter.save();
    // measured at the mapping's resolution, as the pages were counted
    SheetCanvas canvas(painter, mapping, SheetCanvas::Metrics::Mapping);
    canvas.SetTextBackground(false);
    const HeaderLayout layout = LayHeader(canvas, data);
    DrawHeader(canvas, data, layout);
    const Koord2Paging paging = Page(layout, data);
    if (paging.pages > 1) { // each page of a longer sheet says where it stands
        canvas.SetFont(Family(data), FontPoints(mapping, 10), true);
        const QString of = data.header.pageOfPages.arg(order.page).arg(paging.pages);
        canvas.TextOut(canvas.X(20.0) - canvas.TextWidth(of), canvas.Y(1.0), of);
        UseTableFont(canvas, data); // the table goes on in its own font
    }
    // Said on the last page painted, and only when the limit on pages left some out.
    if (paging.allPages > paging.pages && order.page == paging.pages) {
        DrawSheetCut(canvas, data.header, paging.allPages);
        UseTableFont(canvas, data);
    }
    const double lt = layout.tableHeight;
    const double y0 = layout.tableTop;

    if (data.dimensions) {
        canvas.Text(DimensionColumns[0], y0 - lt - 0.2, QStringLiteral("Dimensions"));
        const QStringList entries = Koord2Dimensions(data);
        const int first = (order.page - 1) * paging.dimensionsPerPage;
        // Entries fill left, right, then the next row. The division is between whole numbers and
        // comes before the multiplication by lt, so entries 4 and 5 both stand on row 2.
        for (int u = first; u < entries.size() && u < first + paging.dimensionsPerPage; ++u)
            canvas.Text(DimensionColumns[(u - first) % 2], y0 + (u - first) / 2 * lt, entries[u]);
    }

    // The dimensions can run over more pages than the table; on those the table part stays empty.
    if (order.page >= 1 && order.page <= static_cast<int>(paging.tablePages.size())) {
        const std::vector<Koord2Line> lines = Koord2Lines(data);
        const std::vector<std::size_t> &page = paging.tablePages[order.page - 1];
        for (std::size_t w = 0; w < page.size(); ++w) {
            const Koord2Line &line = lines[page[w]];
            // The row comes from the place on the page, gaps included, so a skipped gap leaves a
            // blank row between two parts.
            const double y = y0 + static_cast<double>(w) * lt;
            if (line.kind == Koord2Line::Kind::Gap)
                continue;
            canvas.Text(NameColumn, y, line.name);
            if (line.kind != Koord2Line::Kind::Point)
                continue;
            // the end is measured with one decimal, the value written with two
            canvas.TextOut(canvas.X(XEnd) - canvas.TextWidth(session::FloatToFixedQ(line.x, 1)),
                           canvas.Y(y), session::FloatToFixedQ(line.x, 2));
            canvas.TextOut(canvas.X(YEnd) - canvas.TextWidth(session::FloatToFixedQ(line.y, 1)),
                           canvas.Y(y), session::FloatToFixedQ(line.y, 2));
        }
    }
    painter.restore();
}

} // namespace sheets
