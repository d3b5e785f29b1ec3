#pragma once

#include "sheets/sheetdata.h"

#include <QDate>
#include <QString>

#include <array>
#include <vector>

class QPainter;

namespace sheets {

struct SheetMapping;
struct SheetOrder;

// The cutting sheet: header with the order's barcode, the film in strips with their lengths and
// distances, the dotted outline with its names, the textures table and the coordinates table.
// Tables too long for the page go on on the pages after it, as do the pieces of a figure too
// flat to read at the sheet's scale (LayOutCutFigure). Its labels keep the hard rules: a stretch
// whose names or lengths find no place is drawn again larger, in free room of page 1 or on
// numbered pages of details after the others.
void DrawCutSheet(QPainter &painter, const SheetMapping &mapping, const SheetOrder &order);
// The pages of the figure's pieces and the tables with lines `lineH` cm high (its 10-point
// font): the sheet without its pages of details.
int CutSheetPages(const OrderSheetData &data, double lineH);
// The pages the cutting sheet takes through a mapping (its device's resolution), its pages of
// details included.
int CutSheetPages(const OrderSheetData &data, const SheetMapping &mapping);

// An order without a texture: its strips have the layout's fallback width, which the sheet
// says in one line above the figure.
bool NoTexture(const OrderHeaderTexts &header);
QString NoTextureText(const OrderSheetData &data);

// ---- barcode ----
constexpr int BarcodeSymbolCount = 15;
constexpr int BarcodeStartStop = 10;
constexpr double BarcodeWide = 0.08;            // cm
constexpr double BarcodeNarrow = 0.08 / 2.8;    // cm
constexpr double BarcodeLeft = 5.5;             // where the bars start, cm
// The seven digits of the server id the code carries: a shorter id padded with zeros on the
// left, a longer one its first seven.
QString BarcodeIdDigits(const QString &idServer);
// Start, the seven id digits, the date as ddmmyy, stop: each symbol its row of the patterns.
std::array<int, BarcodeSymbolCount> BarcodeSymbols(const QString &idServer, const QDate &date);
// The text printed under the bars: a longer id whole, then the date.
QString BarcodeText(const QString &idServer, const QDate &date);
// One bar: its centre (cm from the sheet's left edge) and its pen width in device pixels.
struct BarcodeBar {
    double x = 0;
    int width = 0;
    bool wide = false;
};
struct BarcodeLayout {
    std::vector<BarcodeBar> bars;
    double end = 0; // the running position after the last symbol, cm
};
BarcodeLayout LayOutBarcode(const std::array<int, BarcodeSymbolCount> &symbols,
                            double pxPerCmX, double pxPerCmY);

// ---- strips ----
// One strip of the film between two seams: its x range, and its y extent over the outline.
struct StripRange {
    double xlo = 0;
    double xhi = 0;
    double ymin = 0;
    double ymax = 0;
    int number = 0; // from 0; the last strip may come early when a seam has no record
};
// The strips of the layout, from the seam records and row 0 of the strip outline; `width` and
// `length` are the outline's extents.
std::vector<StripRange> Strips(const OrderSheetData &data, double width, double length);

// ---- a figure too thin to read ----
// The short side on paper, cm, below which a figure's labels and names print over each other:
// a 2000 x 50 corridor came out 0.3 cm high on a 13 cm figure.
constexpr double ReadableFigureCm = 3.0;
// Consecutive pieces [from, to] of a figure `length` long, each at most `room` long, in the
// figure's own units: a piece ends at the last of the ascending `seams` that leaves it at least
// half the room, else where the room ends.
std::vector<std::pair<double, double>> FigureCuts(double length, double room,
                                                  const std::vector<double> &seams);
// One lengthwise piece of the cutting sheet's figure and where it stands.
struct FigurePiece {
    double from = 0; // work cm across the strips
    double to = 0;
    int page = 1;
    double top = 0; // sheet cm
};
// The cutting sheet's figure: for an ordinary order one piece at the sheet's scale; a figure
// whose short side would come out under ReadableFigureCm is drawn at the scale that gives it
// that side, in pieces stacked down the page and on the pages after it.
struct CutFigureLayout {
    double scale = 0; // paper cm per work cm
    bool split = false;
    std::vector<FigurePiece> pieces;
};
// `lineH`: the height of a line of the sheet's 10-point font, cm.
CutFigureLayout LayOutCutFigure(const OrderSheetData &data, double lineH);

} // namespace sheets
