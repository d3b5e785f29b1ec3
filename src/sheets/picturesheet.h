#pragma once

#include "sheets/sheetdata.h"

class QPainter;

namespace sheets {

struct SheetMapping;
struct SheetOrder;

// The picture sheet: the order header, the summary lines, the figure with its pictures, dashed
// seams, named corners and side lengths, the seam points, the signature line and the footer.
void DrawRisSheet(QPainter &painter, const SheetMapping &mapping, const SheetOrder &order);
// The pages the sheet takes at this mapping.
int RisSheetPages(const OrderSheetData &data, const SheetMapping &mapping);

// The height of the figure box (cm) below the summary lines ending at `y` cm.
double PictureFigureBoxHeight(double y);
// The stretch of the film back to the room: 1 / (1 - shrink), 1 for a shrink of 1 or more.
double StretchOf(double shrink);

} // namespace sheets
