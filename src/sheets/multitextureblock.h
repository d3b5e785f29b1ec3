#pragma once

#include "sheets/sheetdata.h"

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
};

// The sheet the block stands on. The film-panels sheet has no footer below the block: its figure
// takes a taller box, its parts carry the table's word and its table rows stand closer.
enum class BlockSheet { Picture, Panels };

// The figure of a multi-texture order: the plan with named corners, each part's seams from its
// own order, the parts' outlines and numbers, the free points, and the parts table below.
void DrawMultiTextureBlock(SheetCanvas &canvas, const OrderSheetData &data,
                           const SheetParams &params, FigurePlace place, BlockSheet sheet);

} // namespace sheets
