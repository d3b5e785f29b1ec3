#pragma once

// The warranty card: title, logo, the order's designation and film, and the stored warranty
// terms wrapped inside their frame, continued on a further page when they run long.

#include "sheets/printparams.h"
#include "sheets/sheetheader.h"
#include "sheets/sheetmapping.h"
#include "sheets/sheetrenderers.h"

#include <QString>
#include <QStringList>

#include <vector>

class QPainter;

namespace sheets {

struct GarSheetData {
    SheetHeader header;
    PrintParRow params; // print parameters row 9: font, size, terms (datatxt)
    QString issued;     // the date of issue after the designation
};

// The terms broken into the lines the frame holds at this mapping: at every line break, and
// wherever a line reaches the frame's width in the card's font.
QStringList GarTermLines(const SheetMapping &mapping, const GarSheetData &data);

// The pages the card takes at this mapping.
int GarSheetPages(const SheetMapping &mapping, const SheetOrder &order, const GarSheetData &data);

// Page `order.page` of the card; nothing unless the order's plan is built (stage bit 8).
void DrawGarSheet(QPainter &painter, const SheetMapping &mapping, const SheetOrder &order,
                  const GarSheetData &data);

} // namespace sheets
