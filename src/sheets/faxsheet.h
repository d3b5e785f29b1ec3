#pragma once

#include "sheets/sheetdata.h"

#include <QString>

#include <vector>

class QPainter;

namespace sheets {

struct SheetMapping;
struct SheetOrder;

// The fax sheet: the order header, the build error, every measured side and diagonal, the
// additions, the production figures, the measured polygon and the built contours to scale, the
// warning of a build error above the maximum and the maker's footer.
// A measurement list too long for the figures to keep their size goes on on further pages.
void DrawFaksSheet(QPainter &painter, const SheetMapping &mapping, const SheetOrder &order);
// The pages the fax sheet takes through a mapping, for an order of those stage bits.
int FaxSheetPages(const OrderSheetData &data, const SheetMapping &mapping, int steps);

// The sides and measured diagonals of the outline; the pair of the first and last corner is a
// side.
int MeasurementCount(const OrderSheetData &data);
// "MEASURES[8][F]:" in English.
QString MeasuresTitle(const OrderSheetData &data);
// One item per side ("AB=350.0; "), with the built lengths when `builtLengths`.
std::vector<QString> SideItems(const OrderSheetData &data, bool builtLengths);
// One item per measured diagonal, in corner order.
std::vector<QString> DiagonalItems(const OrderSheetData &data, bool builtLengths);
// The height of the figure box (cm) whose top is at `top` cm.
double FaxFigureBoxHeight(double top);

} // namespace sheets
