#pragma once

#include "sheets/sheetdata.h"

#include <vector>

class QPainter;

namespace sheets {

struct SheetMapping;
struct SheetOrder;

// The film-panels sheet: header and summary lines, then every strip of film drawn on its own
// with its length, distance, width and number, the pieces of the contours on it, its points
// marked and tabulated in the strip's own frame. Tables too long for the page go on on the pages
// after it, and the sheet says so above the drawing. Strips that would come out shorter than
// ReadableFigureCm are drawn at a scale that gives them that length, in rows of pieces of whole
// strips from page 1 on, the tables after them.
void DrawCut2Sheet(QPainter &painter, const SheetMapping &mapping, const SheetOrder &order);
// The pages printed of the sheet, MaxSheetPages at most, and the pages it would take.
int PanelSheetPages(const OrderSheetData &data, const SheetMapping &mapping);
int PanelSheetAllPages(const OrderSheetData &data, const SheetMapping &mapping);

// Every working contour with the seam points of each edge inserted in order along the edge.
plan::ContourSet ExtendedContours(const plan::ContourSet &workContours,
                                  const std::vector<double> &seamHits);
// The box (cm) the strips are fitted into, below the header ending at `ya` cm.
double PanelBox(double ya);
// The column unit of the strips' tables, cm.
double PanelColumnUnit(int seamCount);

} // namespace sheets
