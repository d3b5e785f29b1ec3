/*
 * Lays the warranty card out in sheet centimetres, counts its pages and draws one of them.
 * Counting and drawing both take positions from LayCard and line breaks from BreakTerms, so the
 * page count agrees with what is drawn as long as mapping and data are the same. Nothing is kept
 * between calls: each one measures and breaks the terms anew. An order that is not Ready counts as
 * one page and draws nothing.
 */
#include "sheets/warrantycard.h"

#include "sheets/sheettext.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace sheets {

namespace {

constexpr int OutlineBuiltBit = 8;
constexpr double TextLeft = 2.0, TextRight = 19.0; // the terms' column, sheet cm
constexpr double FramePadding = 0.2;
constexpr double TermsBottom = 28.0; // the frame closes above the paper's margin
constexpr double NextPageTop = 1.0;
constexpr double TabStop = 1.25;     // cm: a paragraph's leading tab indents it

// Both conditions are needed: steps of 12 contains the bit 8 and passes if the figure is ready,
// while 7 fails either way.
bool Ready(const SheetOrder &order)
{
    return (order.steps & OutlineBuiltBit) != 0 && order.figureReady;
}

// Without a stored family or size the card falls back to Courier New at 10 points. Measuring,
// breaking and drawing all use this font, so they stay in step.
QFont BodyFont(const SheetMapping &mapping, const GarSheetData &data)
{
    const QString family =
        data.params.namefont.isEmpty() ? QStringLiteral("Courier New") : data.params.namefont;
    return SheetFont(family, FontPoints(mapping, data.params.fstyle[0].value_or(10)));
}

QFont TitleFont(const SheetMapping &mapping, const GarSheetData &data)
{
    QFont font = BodyFont(mapping, data);
    // This size bypasses SheetFont and its lower limit, so the limit of 1 point is applied again
    // here.
    font.setPointSize(std::max(FontPoints(mapping, 24), 1));
    font.setBold(true);
    font.setItalic(true);
    return font;
}

// Vertical positions are in sheet cm, each the top of its line.
struct CardLayout {
    double title = 1.0;
    double lineHeight = 0;
    double designation = 0;
    double film = 0;
    double termsTop = 0;
    int firstPageLines = 0; // terms lines the first page holds
    int pageLines = 0;      // and every further page
};

// Stacks the title, a gap of four body lines, the designation, the film and one blank line above
// the terms. With a title 1.0 cm high and body lines of 0.5 cm, the designation is at 4.0, the
// film at 4.5 and the terms at 5.5; the first page then holds trunc(22.3 / 0.5) = 44 lines and a
// further page trunc(26.6 / 0.5) = 53.
CardLayout LayCard(const SheetMeasure &measure, const SheetMapping &mapping,
                   const GarSheetData &data)
{
    CardLayout layout;
    layout.lineHeight = measure.LineHeight(BodyFont(mapping, data));
    double y = 1.0 + measure.LineHeight(TitleFont(mapping, data));
    y += 4 * layout.lineHeight;
    layout.designation = y;
    y += layout.lineHeight;
    layout.film = y;
    y += 2 * layout.lineHeight;
    layout.termsTop = y;
    const auto fit = [&](double top) {
        // At least one line per page, even for a huge font or a height of 0; Pages divides by this
        // count.
        if (!(layout.lineHeight > 0))
            return 1;
        return std::max(1, static_cast<int>((TermsBottom - FramePadding - top) / layout.lineHeight));
    };
    layout.firstPageLines = fit(layout.termsTop);
    layout.pageLines = fit(NextPageTop + FramePadding);
    return layout;
}

// Each term line with the layout that breaks it: drawn as laid out, tabs included.
struct TermLine {
    int start = 0;
    int length = 0;
};

// The line breaks stay in the passed layout, and the result's indexes match its lineAt, which
// DrawGarSheet relies on.
std::vector<TermLine> BreakTerms(QTextLayout &layout, const SheetMapping &mapping)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // in pixels of a 96-dpi screen: the layout scales tabs by its device's resolution itself
    option.setTabStopDistance(TabStop * CmPerInchInverse * 96);
    layout.setTextOption(option);
    const double width = DeviceX(mapping, TextRight) - DeviceX(mapping, TextLeft);
    std::vector<TermLine> lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Each line needs its width before the next is created, since the width decides where the
        // next one starts.
        line.setLineWidth(width);
        lines.push_back({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    return lines;
}

// The terms with their paragraphs: "\r\n", "\r" and "\n" all end one.
QString Paragraphs(const QString &terms)
{
    QString text = terms;
    // The pair goes first; otherwise "\r\n" would become two breaks and add an empty line.
    // QTextLayout breaks a line at LineSeparator, not at "\n".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

// Which terms lines page `page` holds: first and count.
std::pair<int, int> PageSpan(const CardLayout &layout, int page, int lines)
{
    if (page <= 1)
        return {0, std::min(lines, layout.firstPageLines)};
    // With 44 and 53 lines per page and 120 in all, page 2 is {44, 53} and page 3 is {97, 23}.
    // Page 4 would start at 150, and the clamp turns its -30 into 0.
    const int first = layout.firstPageLines + (page - 2) * layout.pageLines;
    return {first, std::clamp(lines - first, 0, layout.pageLines)};
}

int Pages(const CardLayout &layout, int lines)
{
    if (lines <= layout.firstPageLines)
        return 1;
    const int rest = lines - layout.firstPageLines;
    // Rounds the remainder up: 120 lines leave 76 after the first page, (76 + 52) / 53 = 2, so 3
    // pages.
    return 1 + (rest + layout.pageLines - 1) / layout.pageLines;
}

} // namespace

QStringList GarTermLines(const SheetMapping &mapping, const GarSheetData &data)
{
    SheetMeasure measure(mapping);
    const QString text = Paragraphs(data.params.datatxt);
    QTextLayout layout(text, BodyFont(mapping, data), measure.Device());
    QStringList lines;
    for (const TermLine &line : BreakTerms(layout, mapping))
        lines << text.mid(line.start, line.length).remove(QChar::LineSeparator);
    return lines;
}

int GarSheetPages(const SheetMapping &mapping, const SheetOrder &order, const GarSheetData &data)
{
    if (!Ready(order))
        return 1;
    const SheetMeasure measure(mapping);
    return Pages(LayCard(measure, mapping, data),
                 static_cast<int>(GarTermLines(mapping, data).size()));
}

void DrawGarSheet(QPainter &painter, const SheetMapping &mapping, const SheetOrder &order,
                  const GarSheetData &data)
{
    if (!Ready(order))
        return;
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::black);
    InstallerCanvas canvas(painter, mapping);
    // Measured on the canvas's own device and not on the painter's, as GarSheetPages does.
    const CardLayout card = LayCard(canvas.measure, mapping, data);
    const QFont body = BodyFont(mapping, data);
    const QString text = Paragraphs(data.params.datatxt);
    QTextLayout terms(text, body, canvas.measure.Device());
    const std::vector<TermLine> lines = BreakTerms(terms, mapping);

    double top = NextPageTop + FramePadding;
    if (order.page <= 1) {
        canvas.SetFont(TitleFont(mapping, data));
        canvas.Write(8.0, card.title, QString::fromUtf8("ГАРАНТИЙНЫЙ ТАЛОН"));
        const QImage &logo = data.header.logo;
        // Always 2 cm high, with the width following the picture's proportions: 200 by 100 pixels
        // reach from 2.4 to 6.4 cm.
        if (!logo.isNull() && logo.height() > 0)
            canvas.Picture(logo, 2.4, 1.0, 2.4 + 2.0 * logo.width() / logo.height(), 3.0);
        canvas.SetFont(body);
        canvas.Write(TextLeft, card.designation,
                     QString::fromUtf8("Выдан на натяжной потолок № ") + data.header.Verszak +
                         QStringLiteral("    ") + data.issued);
        canvas.Write(TextLeft, card.film,
                     QString::fromUtf8("фактуры - ") + data.header.texture +
                         QString::fromUtf8(", цвета - ") + data.header.colour);
        top = card.termsTop;
    }
    const auto [first, count] = PageSpan(card, order.page, static_cast<int>(lines.size()));
    // The first page gets its frame even without terms; a page past the last stays blank.
    if (order.page <= 1 || count > 0) {
        const double lh = card.lineHeight;
        const int x = DeviceX(mapping, TextLeft);
        for (int k = 0; k < count; ++k) {
            QTextLine line = terms.lineAt(first + k);
            line.setPosition(QPointF(0, 0));
            // Each line is placed from top anew, so rounding to pixels does not add up down the
            // page. The spacing is the card's line height, the one the page capacity was worked
            // out with.
            line.draw(&painter, QPointF(x, DeviceY(mapping, top + k * lh)));
        }
        // an empty text keeps one empty line inside its frame
        const double bottom = top + std::max(count, 1) * lh;
        painter.setPen(canvas.PaperPen(0.04, 1));
        painter.drawRect(QRect(DevicePoint(mapping, TextLeft - FramePadding, top - FramePadding),
                               DevicePoint(mapping, TextRight + FramePadding,
                                           bottom + FramePadding)));
    }
    painter.restore();
}

} // namespace sheets
