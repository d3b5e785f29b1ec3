/*
 * Draws the text and rules that open an order's printed sheets, and the page marks and closing
 * lines of sheets that run to several pages. Positions are centimetres on the paper, and the sheet
 * mapping turns them into device pixels. The main header works down the page with one running y,
 * each block moving it on, and returns the y and line height from which the caller continues.
 * Widths are measured in whichever font the canvas holds at that moment, so the order of font
 * changes, measuring and drawing matters throughout.
 */
#include "sheets/orderheader.h"

#include "session/numformat.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace sheets {

namespace {

constexpr double X0 = 2.0;      // left text column
constexpr double ValueAt = 4.0; // the value column's offset from X0
constexpr int FreshRowSize = 10; // a size no one has set yet
constexpr double RightEdge = 20.0; // where the rules end: the right margin of the text
constexpr double NoteLeft = X0 + 12.8; // the note box's left edge

// Leaves the page offset out, so it converts widths and not positions. At scale 1 and 40 pixels
// per cm, 100 pixels give 2.5 cm.
double CmOf(const SheetMapping &mapping, int pixels)
{
    return pixels / (mapping.SheetScale * mapping.PxPerCmX);
}

int PenOf(double widthCm, double pxPerCm, int floor)
{
    // The sheet scale is not applied, so a rule keeps its thickness when the sheet is scaled. The
    // floor stands in only for a width that comes out below 1 pixel.
    const int width = DevicePixel(static_cast<long double>(widthCm) * pxPerCm);
    return width < 1 ? floor : width;
}

} // namespace

QString MakerName()
{
    return QStringLiteral("Quilm Design LTD");
}

// The order header advances one line for each entry here, so adding one pushes the rule, the title
// and all that follows down, while the logo stays where it is.
QStringList MakerContactLines()
{
    return {QStringLiteral("www.quilm-design.example"), QStringLiteral("Tel. +39 02 4000 1200"),
            QStringLiteral("Fax +39 02 4000 1201")};
}

QString MakerFooterLine()
{
    return QStringLiteral("Via dei Mille 12, 20100 Milano  Tel. 02 4000 1200  "
                          "Fax 02 4000 1201  info@quilm-design.example");
}

QImage MakerLogo()
{
    QImage logo(300, 135, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so the ground must be filled before the rounded
    // frame is drawn.
    logo.fill(Qt::white);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(20, 60, 120), 6));
    painter.setBrush(QColor(225, 235, 250));
    painter.drawRoundedRect(QRectF(6, 6, 288, 123), 24, 24);
    QFont font(SheetFontFamily(QStringLiteral("Times New Roman")));
    // Sized in pixels, not points, so the letters fill the same part of the picture whatever the
    // resolution.
    font.setPixelSize(78);
    font.setBold(true);
    font.setItalic(true);
    painter.setFont(font);
    painter.setPen(QColor(20, 60, 120));
    painter.drawText(QRectF(0, 0, 300, 135), Qt::AlignCenter, QStringLiteral("QD"));
    return logo;
}

SheetParams ParamsOf(const std::optional<PrintParRow> &row)
{
    SheetParams params;
    // Filled before the row is looked at, so a missing row and a row with unset sizes both end up
    // with usable sizes.
    params.size.fill(FreshRowSize);
    if (!row)
        return params;
    params.fontName = row->namefont;
    for (std::size_t k = 0; k < params.size.size(); ++k) {
        // An absent, zero or negative size keeps the default set above.
        if (row->fstyle[k] && *row->fstyle[k] > 0)
            params.size[k] = *row->fstyle[k];
        params.line[k] = row->line[k].value_or(0);
    }
    return params;
}

int RulePen(const SheetMapping &mapping)
{
    return PenOf(0.06, mapping.PxPerCmY, 2);
}

int ThinPen(const SheetMapping &mapping)
{
    return PenOf(0.04, mapping.PxPerCmY, 1);
}

int Line1Pen(const SheetMapping &mapping, const SheetParams &params)
{
    return PenFromMm(mapping, params.line[0], 2);
}

int Line2Pen(const SheetMapping &mapping, const SheetParams &params)
{
    return PenFromMm(mapping, params.line[1], 1);
}

std::optional<QRect> LogoRect(const SheetMapping &mapping, QSize logoSize)
{
    if (logoSize.height() <= 0 || logoSize.width() <= 0)
        return std::nullopt; // nothing to keep the aspect of
    const long double scale = mapping.SheetScale;
    const int left = DeviceX(mapping, X0 + 13.4);
    const int top = DeviceY(mapping, 1.0);
    // The bottom and right edges are each rounded once from the full sum, not built from an
    // already rounded edge plus a rounded size.
    const int bottom = DevicePixel(1.0L * scale * mapping.PxPerCmY - mapping.PageOffsetY +
                                   2 * scale * mapping.PxPerCmY);
    // The width in cm is 2 * width / height, taken at the horizontal resolution so the aspect
    // holds on paper even where the two resolutions differ. A picture of 300 x 135 comes out 4.44
    // cm wide and ends at 19.84 cm, inside the right margin.
    const int right = DevicePixel(static_cast<long double>(logoSize.width()) * 2 * scale *
                                mapping.PxPerCmX / logoSize.height() +
                            ((X0 + 13.4) * scale * mapping.PxPerCmX - mapping.PageOffsetX));
    return QRect(left, top, right - left, bottom - top);
}

double DrawPageOfPages(SheetCanvas &canvas, const OrderHeaderTexts &header, int page, int pages)
{
    // Set before measuring, as the right alignment depends on this font's width. The font stays on
    // the canvas afterwards, and the continuation header prints its title in it.
    canvas.SetFont(QStringLiteral("Arial"), FontPoints(canvas.Mapping(), 10), true);
    const QString of = header.pageOfPages.arg(page).arg(pages);
    const double width = CmOf(canvas.Mapping(), canvas.TextWidth(of));
    canvas.Text(RightEdge - width, 1.0, of);
    return width;
}

void DrawSheetCut(SheetCanvas &canvas, const OrderHeaderTexts &header, int pages)
{
    constexpr double FirstLine = 28.65, SecondLine = 29.05; // cm, below every sheet's content
    canvas.SetFont(QStringLiteral("Arial"), FontPoints(canvas.Mapping(), 8), true);
    // The first placeholder takes the page limit, the second the count passed in, which is the
    // full length of the sheet and not the pages printed.
    canvas.Text(X0, FirstLine, header.sheetCut.arg(MaxSheetPages).arg(pages));
    canvas.SetFont(QStringLiteral("Arial"), FontPoints(canvas.Mapping(), 8), false);
    canvas.Text(X0, SecondLine, header.sheetRest);
}

void DrawContinuationHeader(SheetCanvas &canvas, const OrderHeaderTexts &header, int page,
                            int pages)
{
    const SheetMapping &mapping = canvas.Mapping();
    // Drawn first because its width limits the date, and because it sets the font for the title
    // line.
    const double ofWidth = DrawPageOfPages(canvas, header, page, pages);
    // the order's title whole; its date as far as the line has room
    canvas.Text(X0, 1.0, header.verszak);
    const double titleEnd = X0 + CmOf(mapping, canvas.TextWidth(header.verszak));
    // With a title ending at 9 cm and a page mark 3 cm wide, the date gets 20 - 3 - 0.5 - 9 = 7.5
    // cm.
    canvas.Text(titleEnd, 1.0,
                canvas.Fitted(QStringLiteral("  <") + header.date + QLatin1Char(' ') +
                                  header.time + QLatin1Char('>'),
                              RightEdge - ofWidth - 0.5 - titleEnd));
    canvas.SetPen(ThinPen(mapping));
    canvas.Line(1.0, 1.6, RightEdge, 1.6);
}

QString MaterialText(const OrderHeaderTexts &header, const std::vector<QString> &msgText)
{
    if (header.multiTexture)
        return MsgAt(msgText, 190);
    // the names there are: an empty pattern left a trailing " / "
    QStringList names;
    // Names that are blank or only spaces are skipped, so a missing colour gives "texture /
    // pattern" with a single separator. If all three are blank the result is empty.
    for (const QString &name : {header.texture, header.colour, header.pattern})
        if (!name.trimmed().isEmpty())
            names << name;
    return names.join(QStringLiteral(" / "));
}

HeaderEnd DrawOrderHeader(SheetCanvas &canvas, const HeaderDesign &layout,
                          const OrderHeaderTexts &header, const std::vector<QString> &msgText)
{
    const SheetMapping &mapping = canvas.Mapping();
    const auto msg = [&msgText](int slot) { return MsgAt(msgText, slot); };

    // maker block
    canvas.SetFont(QStringLiteral("Times New Roman"), FontPoints(mapping, 12), true);
    // Kept as the step of the whole maker block, including the gap after the rule; the title and
    // order lines measure their own.
    const double m = canvas.LineHeight();
    double y = 1.0;
    canvas.Text(X0, y, MakerName());
    y += m;
    for (const QString &line : MakerContactLines()) {
        canvas.Text(X0, y, line);
        y += m;
    }
    y += 0.3;
    canvas.SetPen(RulePen(mapping));
    canvas.Line(1.0, y, 20.0, y);
    y += m;
    // The logo has a fixed place and does not move y.
    if (const std::optional<QRect> logo = LogoRect(mapping, header.logo.size()))
        canvas.Painter().drawImage(*logo, header.logo);

    // title, and the page of how many at the right of its line on a sheet of several pages
    canvas.SetFontSize(FontPoints(mapping, layout.titleSize));
    canvas.SetItalic(true);
    canvas.Text(layout.titleX, y, layout.title);
    const double titleH = canvas.LineHeight();
    if (!layout.pageOf.isEmpty()) {
        canvas.SetFont(QStringLiteral("Arial"), FontPoints(mapping, 10), true);
        // Centred on the height of the title's line, which is why titleH is taken before the font
        // changes.
        canvas.Text(RightEdge - CmOf(mapping, canvas.TextWidth(layout.pageOf)),
                    y + (titleH - canvas.LineHeight()) / 2, layout.pageOf);
    }
    y += titleH;

    // order lines
    canvas.SetFont(layout.params.fontName, FontPoints(mapping, layout.bodySize), true);
    if (layout.style == HeaderStyle::Picture)
        canvas.SetPen(ThinPen(mapping));
    double lineH = canvas.LineHeight();
    y += lineH;
    const double orderY = y;

    // The note box beside the order lines, 1.8 cm above the harpoon line, yet below the order
    // line, which takes the whole width for the order's title. Its lines are wrapped to the
    // room left of the paper's margin, and it grows down as far as they need: a long note lost
    // its end.
    std::vector<QString> note;
    double noteStep = lineH;
    double boxTop = orderY + 5 * lineH - 1.8;
    // Without a note the box has no height, and its bottom lies above the last order line, so the
    // max() calls at the end pick y.
    double boxBottom = boxTop;
    if (!header.note.isEmpty()) {
        canvas.SetFontSize(FontPoints(mapping, 8));
        if (layout.style == HeaderStyle::Fax) {
            canvas.SetBold(false);
            noteStep = canvas.LineHeight();
        }
        // The two limits meet at a line height of 0.475 cm. At 0.5 the box starts 0.7 below orderY
        // by the first; at 0.42 the first gives only 0.3, so this one holds it at 0.52.
        boxTop = std::max(boxTop, orderY + lineH + 0.1);
        // Wrapped in the same font the box is later drawn in, or the lines would not fit. The room
        // is 4.8 cm: text from 15.0 ends by 19.8, and the frame 0.2 further at 20.0.
        for (const QString &line : header.note)
            for (const QString &piece : canvas.Wrapped(line, RightEdge - (X0 + 13.2)))
                note.push_back(piece);
        boxBottom = boxTop + static_cast<double>(note.size()) * noteStep + 0.1;
        // Back to the body font, since the values below are measured and drawn in it.
        canvas.SetFont(layout.params.fontName, FontPoints(mapping, layout.bodySize), true);
    }
    // a value beside the box keeps left of it; one below it has the width of the paper
    const auto valueWidth = [&](double at) {
        const bool beside = !note.empty() && at < boxBottom + 0.1 && at + lineH > boxTop - 0.1;
        // Measured from the value column at 6 cm: 14.8 - 0.2 - 6 = 8.6 cm beside the box, 14 cm
        // elsewhere.
        return (beside ? NoteLeft - 0.2 : RightEdge) - (X0 + ValueAt);
    };

    // the order's title whole, its date after it or, where the line has no room, below it
    canvas.Text(X0, y, msg(184));
    const QString when =
        QStringLiteral("  <") + header.date + QLatin1Char(' ') + header.time + QLatin1Char('>');
    const int numberWidth = canvas.TextWidth(header.verszak);
    canvas.Text(X0 + ValueAt, y, header.verszak);
    // The 0.5 is the gap drawn between title and date. A 9 cm title with a 4.4 cm date needs 13.9
    // of 14 cm and stays on one line; a 4.6 cm date moves below.
    if (CmOf(mapping, numberWidth + canvas.TextWidth(when)) + 0.5 <= valueWidth(y)) {
        canvas.TextOut(canvas.X(X0 + ValueAt + 0.5) + numberWidth, canvas.Y(y), when);
    } else {
        y += lineH;
        canvas.Text(X0 + ValueAt, y, when.trimmed());
    }
    // the typed values whole, wrapped in their column
    const std::pair<int, QString> lines[] = {{186, header.company},
                                             {187, header.address},
                                             {188, header.phone},
                                             {189, MaterialText(header, msgText)},
                                             {191, header.harpoon}};
    for (const auto &[slot, value] : lines) {
        y += lineH;
        canvas.Text(X0, y, msg(slot));
        // The width is taken at the value's first line and kept for all its pieces. Each extra
        // piece moves y, so later labels shift down with it.
        const std::vector<QString> pieces = canvas.Wrapped(value, valueWidth(y));
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            if (k > 0)
                y += lineH;
            canvas.Text(X0 + ValueAt, y, pieces[k]);
        }
    }

    // note box
    if (!note.empty()) {
        canvas.SetPen(RulePen(mapping));
        canvas.SetFontSize(FontPoints(mapping, 8));
        if (layout.style == HeaderStyle::Fax)
            canvas.SetBold(false);
        int widest = 0;
        for (std::size_t k = 0; k < note.size(); ++k) {
            // Uses the same top and step that boxBottom was worked out from; change them together
            // or the frame no longer encloses the text.
            canvas.Text(X0 + 13.0, boxTop + static_cast<double>(k) * noteStep, note[k]);
            widest = std::max(widest, canvas.TextWidth(note[k]));
        }
        const int left = canvas.X(X0 + 12.8);
        const int right = canvas.X(X0 + 13.2) + widest;
        const int top = canvas.Y(boxTop - 0.1); // as far above the first line as below the last
        const int bottom = canvas.Y(boxBottom);
        canvas.MoveTo(left, top);
        canvas.LineTo(right, top);
        canvas.LineTo(right, bottom);
        canvas.LineTo(left, bottom);
        canvas.LineTo(left, top);
        // The caller goes on in the bold body font, so the note's size and weight are undone here.
        canvas.SetFontSize(FontPoints(mapping, layout.bodySize));
        canvas.SetBold(true);
        canvas.SetPen(ThinPen(mapping));
        if (layout.style == HeaderStyle::Fax)
            lineH = canvas.LineHeight();
    }
    // what follows the order lines starts below the box
    const double below = boxBottom + 0.15; // clear of the box's frame
    if (!layout.lowerRule)
        return {std::max(y + 3 * lineH, below + 2 * lineH), lineH};
    canvas.SetPen(RulePen(mapping));
    if (layout.style == HeaderStyle::Fax) {
        // Keeps the rule, drawn 0.3 below y, from crossing the box. With y = 10, lineH = 0.5 and
        // boxBottom = 11.5, y becomes 11.35, the rule stands at 11.65 and the sheet goes on at
        // 12.35.
        y = std::max(y + lineH, below - 0.3);
        canvas.Line(1.0, y + 0.3, 20.0, y + 0.3);
        y += 2 * lineH;
    } else {
        y = std::max(y + 2 * lineH, below - 0.3);
        canvas.Line(1.0, y + 0.3, 20.0, y + 0.3);
        y += lineH;
    }
    return {y, lineH};
}

QString MsgAt(const std::vector<QString> &msgText, int slot)
{
    // A slot outside the list gives an empty string, so a short message list prints blank labels
    // instead of reading past its end.
    return slot >= 0 && slot < static_cast<int>(msgText.size()) ? msgText[slot] : QString();
}

QString OrderSheetData::Msg(int slot) const
{
    return MsgAt(msgText, slot);
}

QString OrderSheetData::AreaText() const
{
    // A withheld text replaces the number and its unit together.
    if (!areaWithheld.isEmpty())
        return areaWithheld;
    return session::FloatToFixedQ(area, decimalDigits) + QLatin1Char(' ') + areaUnit;
}

} // namespace sheets
