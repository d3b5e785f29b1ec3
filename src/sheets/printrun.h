#pragma once

#include "session/stagebits.h"

#include <optional>
#include <vector>

namespace session {
struct Settings;
}

namespace sheets {

// The sheets of the print page, in page order.
enum class Sheet : int {
    Faks = 0,     // fax
    Ris = 1,      // picture
    RabRis = 2,   // drawing
    Koord = 3,    // coordinate table
    Cut = 4,      // cutting
    Cut2 = 5,     // film panels
    Koord2 = 6,   // coordinates
    Gar = 7,      // warranty card
    Mont = 8,     // mounting
};
constexpr int SheetCount = 9;

// Rows of the coordinate table on one page.
constexpr int CoordinateRowsPerPage = 40;
// Rows of the coordinates sheet on one page, until that sheet counts its own.
constexpr int CoordinatesRowsPerPage = 50;

// Pages a table of `rows` rows takes: every row on a page, and at least one page.
int PageCount(int rows, int rowsPerPage);

// The drawing and coordinate-table sheets draw nothing in this edition: white pages.
constexpr bool DrawsNothing(Sheet sheet) { return sheet == Sheet::RabRis || sheet == Sheet::Koord; }

// The copies of a sheet as the settings give them; each sheet has its own and at least one.
int SheetCopies(const session::Settings &settings, Sheet sheet);

// The page numbers (from 1) of one document in print order: every copy holds every page.
std::vector<int> PrintedPages(int copies, int pages);

// The stage bit a printed sheet records, where it records one.
std::optional<session::StepBit> PrintedStage(Sheet sheet);

// The sheet's height on the page in cm.
double SheetHeight(Sheet sheet);

// Where a print goes, from the printer index of the print settings: one of the installed
// printers, the default printer, or a PDF file (the entry after the printers, or no printer at
// all). An index beyond that entry names a printer removed since it was chosen.
enum class PrinterChoice { Listed, Default, DefaultForRemoved, File, FileForRemoved };
PrinterChoice ChoosePrinter(int printerIndex, int printerCount, bool hasDefault);
// The item of the printer list (the printers, then the PDF file at printerCount) that a print
// goes to; defaultIndex is the default printer's place in the list (-1: not listed).
int UsedPrinter(int printerIndex, int printerCount, bool hasDefault, int defaultIndex);

// Sheets that the mouse wheel scrolls.
bool WheelScrolls(Sheet sheet);

} // namespace sheets
