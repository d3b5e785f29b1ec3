/*
 * Works out what a print run needs before anything is drawn: page numbers, copies, the stage to
 * record and the printer. The functions keep no state and depend on their arguments alone.
 * PageCount and SheetCopies both give at least 1, so the list PrintedPages makes from them is
 * never empty.
 */
#include "sheets/printrun.h"

#include "session/settings.h"
#include "sheets/sheetmapping.h"

#include <algorithm>

namespace sheets {

int PageCount(int rows, int rowsPerPage)
{
    if (rows <= 0 || rowsPerPage <= 0)
        return 1;
    // Rounds up: with 40 rows a page, 40 rows give 79 / 40 = 1 and 41 give 80 / 40 = 2.
    return (rows + rowsPerPage - 1) / rowsPerPage;
}

int SheetCopies(const session::Settings &settings, Sheet sheet)
{
    int copies = 1;
    switch (sheet) {
    case Sheet::Faks:
        copies = settings.CopiesFax;
        break;
    case Sheet::Ris:
        copies = settings.CopiesDrawing;
        break;
    case Sheet::RabRis:
        copies = settings.CopiesDraft;
        break;
    case Sheet::Koord:
    case Sheet::Koord2:
        copies = settings.CopiesCoords;
        break;
    case Sheet::Cut2:
        copies = settings.CopiesStrips;
        break;
    // These sheets read no setting and keep the single copy set above.
    case Sheet::Cut:
    case Sheet::Gar:
    case Sheet::Mont:
        break;
    }
    return std::max(copies, 1);
}

std::vector<int> PrintedPages(int copies, int pages)
{
    std::vector<int> printed;
    // Copies are the outer loop, so 2 copies of 3 pages come out as 1 2 3 1 2 3.
    for (int copy = 0; copy < copies; ++copy)
        for (int page = 1; page <= pages; ++page)
            printed.push_back(page);
    return printed;
}

std::optional<session::StepBit> PrintedStage(Sheet sheet)
{
    switch (sheet) {
    case Sheet::Ris:
        return session::StepBit::PictureSheetPrinted;
    case Sheet::RabRis:
        return session::StepBit::DrawingSheetPrinted;
    case Sheet::Koord:
        return session::StepBit::CoordinatesPrinted;
    default:
        return std::nullopt;
    }
}

double SheetHeight(Sheet sheet)
{
    return sheet == Sheet::Koord2 ? TallSheetHeightCm : SheetHeightCm;
}

PrinterChoice ChoosePrinter(int printerIndex, int printerCount, bool hasDefault)
{
    if (printerIndex >= 0 && printerIndex < printerCount)
        return PrinterChoice::Listed;
    if (printerIndex == printerCount)
        return PrinterChoice::File;
    // Only a negative index or one past the file entry gets here. With 3 printers, 5 counts as
    // removed and -1 as none chosen.
    const bool removed = printerIndex > printerCount;
    if (hasDefault)
        return removed ? PrinterChoice::DefaultForRemoved : PrinterChoice::Default;
    return removed ? PrinterChoice::FileForRemoved : PrinterChoice::File;
}

int UsedPrinter(int printerIndex, int printerCount, bool hasDefault, int defaultIndex)
{
    switch (ChoosePrinter(printerIndex, printerCount, hasDefault)) {
    case PrinterChoice::Listed:
        return printerIndex;
    case PrinterChoice::Default:
    case PrinterChoice::DefaultForRemoved:
        // Passed on unchecked, so the result is -1 when the default printer is not in the list.
        return defaultIndex;
    case PrinterChoice::File:
    case PrinterChoice::FileForRemoved:
        break;
    }
    return printerCount;
}

bool WheelScrolls(Sheet sheet)
{
    return sheet != Sheet::Koord && sheet != Sheet::Cut && sheet != Sheet::Gar;
}

} // namespace sheets
