#pragma once

// The mounting sheet: the header, the plan to scale with its corner letters, grid and axis
// cross, every mounting element numbered on the plan and the legend under it, continued on
// further pages.

#include "plan/plandrawing.h"
#include "sheets/printparams.h"
#include "sheets/sheetheader.h"
#include "sheets/sheetmapping.h"
#include "sheets/sheetrenderers.h"

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class QPainter;

namespace sheets {

struct MontSheetData {
    SheetHeader header;
    PrintParRow params;        // print parameters row 10
    plan::ContourSet contours; // the figure in the additions drawing's frame
    std::string script;        // BForm
    bool gridOn = false;       // GridOnForms
    QString editStep;          // EditStep1 as typed
    int decimals = 1;          // DecimalDigits
    std::vector<QString> msgText;
};

// Where the plan lies on the sheet, in sheet cm, and its scale in device pixels per plan cm.
struct MontPlanPlace {
    double figureTop = 0;  // y0
    double box = 14;       // the larger extent fills it
    double width = 0, height = 0; // extents of the outline, plan cm
    double DrawScale = 1;
    double originX = 0, originY = 0; // the plan's (0, 0) on the sheet
    double lineHeight = 0; // of the client block
};

// The numbered legend lines of the mounting elements, in script order.
QStringList MontLegend(const MontSheetData &data);

// The automatic grid step of a figure whose larger extent is `extent` cm: never below 1 cm.
double MontGridStep(const QString &editStep, double width, double height);

// Where the plan goes at this mapping.
MontPlanPlace PlaceMontPlan(const SheetMapping &mapping, const MontSheetData &data);

// The pages the sheet takes at this mapping: the legend continues on further pages; one page
// for a sheet that draws nothing.
int MontSheetPages(const SheetMapping &mapping, const SheetOrder &order,
                   const MontSheetData &data);

// Page `order.page` of the sheet; nothing unless the order's plan is built (stage bit 8).
void DrawMontSheet(QPainter &painter, const SheetMapping &mapping, const SheetOrder &order,
                   const MontSheetData &data);

} // namespace sheets
