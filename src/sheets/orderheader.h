#pragma once

#include "sheets/printparams.h"
#include "sheets/sheetcanvas.h"
#include "sheets/sheetdata.h"

#include <QImage>
#include <QString>

#include <optional>

namespace sheets {

// The maker's lines printed at the head and foot of the sheets.
QString MakerName();
QStringList MakerContactLines(); // web address, telephone, fax
QString MakerFooterLine();
// The maker's logo: a picture of 300 x 135 pixels.
QImage MakerLogo();

// The fonts, sizes and pens of one row of the print parameters, as the sheets apply them.
struct SheetParams {
    QString fontName;
    std::array<int, 5> size{};   // fstyle1 .. fstyle5, points
    std::array<double, 5> line{}; // line1 .. line5, mm
};
// A row's parameters; a size that is missing or 0 (a fresh row) reads as 10 points, and a
// missing row has no font name and widths of 0.
SheetParams ParamsOf(const std::optional<PrintParRow> &row);

// Pens of the sheets in device pixels.
int RulePen(const SheetMapping &mapping); // 0.06 cm, at least 2
int ThinPen(const SheetMapping &mapping); // 0.04 cm, at least 1
int Line1Pen(const SheetMapping &mapping, const SheetParams &params); // at least 2
int Line2Pen(const SheetMapping &mapping, const SheetParams &params); // at least 1

// What a sheet varies in the header.
enum class HeaderStyle {
    Fax,     // note in the size-8 font; the lower rule after one line, then two
    Picture, // note spaced by the order lines; two lines, the rule, then one
};
struct HeaderDesign {
    SheetParams params;
    int bodySize = 10;   // points of the order lines
    QString title;
    HeaderStyle style = HeaderStyle::Fax;
    int titleSize = 32;  // points
    double titleX = 9.0; // cm
    bool lowerRule = true; // the rule under the order lines
    QString pageOf{};      // "page 1 of m" on a sheet of several pages, at the title's right
};

// Where the sheet goes on below the header: its line position (cm) and line height (cm).
struct HeaderEnd {
    double y = 0;
    double lineH = 0;
};

// The order header block: maker lines, rule, logo, title, order lines, note box, lower rule.
// It leaves the body font (bold) on the canvas.
HeaderEnd DrawOrderHeader(SheetCanvas &canvas, const HeaderDesign &layout,
                          const OrderHeaderTexts &header, const std::vector<QString> &msgText);

// "Page n of m" in the interface language at the top right, 1 cm from the top, where every page
// of a sheet that runs to several says where it stands; its width in cm.
double DrawPageOfPages(SheetCanvas &canvas, const OrderHeaderTexts &header, int page, int pages);

// The pages a reader works through: the film panels and the coordinates of a ceiling of
// hundreds of cut-outs ran to 69 and 206 pages. A longer sheet stops there and says so.
constexpr int MaxSheetPages = 20;
// At the foot of the last page printed of a sheet that stops before its end: where it stops
// and where the rest is, below the content, which ends above 28.5 cm.
void DrawSheetCut(SheetCanvas &canvas, const OrderHeaderTexts &header, int pages);

// The title line of a sheet's further page: the order and its date at the left, the page of
// how many at the right, at 1 cm from the top; a page without it could not be told apart.
void DrawContinuationHeader(SheetCanvas &canvas, const OrderHeaderTexts &header, int page,
                            int pages);
constexpr double ContinuationHeaderEnd = 1.8; // cm: where a further page's content may start

// The device rectangle of the logo: 2 cm high from 1 cm, its left edge at 15.4 cm, as wide as
// its aspect gives; none for a logo without height.
std::optional<QRect> LogoRect(const SheetMapping &mapping, QSize logoSize);

// The material line: the texture, colour and pattern names, or the multi-texture text.
QString MaterialText(const OrderHeaderTexts &header, const std::vector<QString> &msgText);

} // namespace sheets
