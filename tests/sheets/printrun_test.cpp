/*
 * Pins down the decisions around a print run: how many pages the rows fill, in what order copies
 * come out, how many copies a sheet gets, which stage its printing completes and which printer is
 * used. The functions get plain values, so no printer is needed. Most cases stand in tables, and a
 * failing row is told by the value streamed after the check or by its test name.
 */
#include "sheets/printrun.h"

#include "session/settings.h"

#include <gtest/gtest.h>

namespace {

TEST(PrintRun, PagesHoldEveryRowAndThereIsAlwaysOne)
{
    // Pages are rounded up at 40 rows each: 40 rows fill one page, the 41st opens a second and the
    // 81st a third. No rows still give one page.
    const std::pair<int, int> rowsPages[] = {{0, 1}, {35, 1}, {40, 1}, {41, 2}, {79, 2},
                                             {80, 2}, {81, 3}};
    for (const auto &[rows, pages] : rowsPages)
        EXPECT_EQ(sheets::PageCount(rows, sheets::CoordinateRowsPerPage), pages) << rows;
    EXPECT_EQ(sheets::PageCount(10, 0), 1); // no rows per page known: one page, no division
}

TEST(PrintRun, EveryCopyHoldsEveryPage)
{
    EXPECT_EQ(sheets::PrintedPages(2, 2), (std::vector<int>{1, 2, 1, 2}));
    // The copies come first and the pages second: one copy of three pages here, three copies of
    // one page below. Two of each give 1, 2, 1, 2, a whole copy before the next.
    EXPECT_EQ(sheets::PrintedPages(1, 3), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(sheets::PrintedPages(3, 1), (std::vector<int>{1, 1, 1}));
}

TEST(PrintRun, EachSheetHasItsOwnCopiesAndAtLeastOne)
{
    session::Settings settings;
    settings.CopiesFax = 2;
    settings.CopiesDrawing = 0;
    settings.CopiesDraft = 3;
    settings.CopiesCoords = 4;
    settings.CopiesStrips = -1;
    using sheets::Sheet;
    // The settings of 2, 3 and 4 differ so that a mix-up shows. Koord and Koord2 both give the 4,
    // and no count falls below one despite the 0 and the -1.
    const std::pair<Sheet, int> copies[] = {
        {Sheet::Faks, 2}, {Sheet::Ris, 1},    {Sheet::RabRis, 3}, {Sheet::Koord, 4}, {Sheet::Cut, 1},
        {Sheet::Cut2, 1}, {Sheet::Koord2, 4}, {Sheet::Gar, 1},    {Sheet::Mont, 1}};
    for (const auto &[sheet, count] : copies)
        EXPECT_EQ(sheets::SheetCopies(settings, sheet), count) << static_cast<int>(sheet);
}

TEST(PrintRun, OnlyThePictureDrawingAndTableSheetsCompleteAStage)
{
    using sheets::Sheet;
    EXPECT_EQ(sheets::PrintedStage(Sheet::Ris), session::StepBit::PictureSheetPrinted);
    EXPECT_EQ(sheets::PrintedStage(Sheet::RabRis), session::StepBit::DrawingSheetPrinted);
    EXPECT_EQ(sheets::PrintedStage(Sheet::Koord), session::StepBit::CoordinatesPrinted);
    for (Sheet sheet :
         {Sheet::Faks, Sheet::Cut, Sheet::Cut2, Sheet::Koord2, Sheet::Gar, Sheet::Mont})
        EXPECT_EQ(sheets::PrintedStage(sheet), std::nullopt);
}

struct ChoiceCase {
    const char *name;
    // An index below count is a listed printer, one equal to count is the file, and -1 is no
    // choice. Past count, as 5 with 2 printers, the chosen one is gone.
    int index, count;
    bool hasDefault;
    sheets::PrinterChoice choice;
    int shown; // the item of the printer list, the default printer first, the file last
};

class ChoosePrinterTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(ChoosePrinterTest, ChosenDefaultOrFileAndShownSo)
{
    const ChoiceCase &c = GetParam();
    EXPECT_EQ(sheets::ChoosePrinter(c.index, c.count, c.hasDefault), c.choice);
    // The last argument is the default printer's place in the list: the first, or -1 without one.
    EXPECT_EQ(sheets::UsedPrinter(c.index, c.count, c.hasDefault, c.hasDefault ? 0 : -1),
              c.shown);
}

using sheets::PrinterChoice;
INSTANTIATE_TEST_SUITE_P(
    Sheets, ChoosePrinterTest,
    testing::Values(ChoiceCase{"chosen", 1, 2, true, PrinterChoice::Listed, 1},
                    ChoiceCase{"noneChosen", -1, 2, true, PrinterChoice::Default, 0},
                    ChoiceCase{"noPrinterAtAll", -1, 0, false, PrinterChoice::File, 0},
                    ChoiceCase{"printToFile", 2, 2, true, PrinterChoice::File, 2},
                    ChoiceCase{"removedSinceChosen", 5, 2, true, PrinterChoice::DefaultForRemoved,
                               0},
                    ChoiceCase{"removedAndNoDefault", 5, 0, false, PrinterChoice::FileForRemoved,
                               0}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
