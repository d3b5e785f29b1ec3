#pragma once

#include "sheets/sheetdata.h"
#include "sheets/sheetmapping.h"

#include <QFont>

namespace sheets {

class SheetCanvas;
struct SheetParams;

// Where the figure of a picture sheet starts and how much room it has, as the sheet hands it
// over.
struct FigurePlace {
    double x0 = 2;    // cm: the left origin of the sheet's text columns
    double y = 0;     // cm: the figure's top
    double lineH = 0; // cm
    double box = 14;  // cm: the figure box height of a single-texture order
    QFont font;       // the outline's names: the font the sheet's header leaves
    friend bool operator==(const FigurePlace &, const FigurePlace &) = default;
};

// The sheet the block stands on. The film-panels sheet has no footer below the block: its figure
// takes a taller box, its parts carry the table's word and its table rows stand closer.
enum class BlockSheet { Picture, Panels };

// The sheet's pages: its first, then the pages of details of the plan's crowded stretches that
// find no room on it.
int MultiTextureBlockPages(const SheetMapping &mapping, const OrderSheetData &data,
                           const SheetParams &params, const FigurePlace &place, BlockSheet sheet);

// The figure of a multi-texture order on page 1: the plan with named corners, each part's seams
// from its own order, the parts' outlines and numbers, the free points, the parts table below,
// and the details of its crowded stretches that find room there. On a further page the details
// that stand on it (the sheet draws its title line). `place` as measured at the mapping's
// resolution on every page and for the page count: a device's own measures put the plan a
// little higher or lower, where other names wanted details.
void DrawMultiTextureBlock(SheetCanvas &canvas, const OrderSheetData &data,
                           const SheetParams &params, const FigurePlace &place, BlockSheet sheet,
                           int page = 1);

} // namespace sheets
