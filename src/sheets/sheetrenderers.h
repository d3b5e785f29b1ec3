#pragma once

#include "sheets/printrun.h"
#include "sheets/sheetdata.h"
#include "sheets/sheetmapping.h"

#include <memory>

class QPainter;

namespace sheets {

// What every sheet checks before it draws; a sheet whose order is not ready leaves its page
// white.
struct SheetOrder {
    bool listed = false;      // the orders list holds the order
    bool figureReady = false; // its plan is built
    int steps = 0;            // its stage bits
    int page = 1;             // the page of a paged sheet, from 1
    std::shared_ptr<const OrderSheetData> data; // what the sheets print; none: nothing to print
};

// The white A4 page of a sheet `heightCm` high, through the mapping.
void DrawWhitePage(QPainter &painter, const SheetMapping &mapping, double heightCm);

// The renderers, one per sheet: each draws its whole sheet in centimetres through the mapping,
// on whichever device the painter has (preview bitmap, printer, recording device).
void DrawFaksSheet(QPainter &painter, const SheetMapping &mapping, const SheetOrder &order);
void DrawRisSheet(QPainter &painter, const SheetMapping &mapping, const SheetOrder &order);
void DrawRabRisSheet(QPainter &painter, const SheetMapping &mapping, const SheetOrder &order);
void DrawKoordSheet(QPainter &painter, const SheetMapping &mapping, const SheetOrder &order);
void DrawCutSheet(QPainter &painter, const SheetMapping &mapping, const SheetOrder &order);
void DrawCut2Sheet(QPainter &painter, const SheetMapping &mapping, const SheetOrder &order);
void DrawKoord2Sheet(QPainter &painter, const SheetMapping &mapping, const SheetOrder &order);
void DrawGarSheet(QPainter &painter, const SheetMapping &mapping, const SheetOrder &order);
void DrawMontSheet(QPainter &painter, const SheetMapping &mapping, const SheetOrder &order);

// The renderer of a sheet.
using SheetRenderer = void (*)(QPainter &, const SheetMapping &, const SheetOrder &);
SheetRenderer RendererOf(Sheet sheet);

} // namespace sheets
