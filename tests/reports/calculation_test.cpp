/*
 * Checks the calculation workbook of a single order: the file name made from the order's title,
 * the list of templates offered, and the cells filled from CalculationValues. The fill tests open
 * the shipped template, save it under a temporary folder and read the cells back, so they depend
 * on that template's layout as well as on the code.
 */
#include "readback.h"
#include "reports/calculation.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

struct FileNameCase {
    const char *name;
    const char *title;
    const char *fileName;
};
class CalculationFileNameTest : public testing::TestWithParam<FileNameCase> {};
TEST_P(CalculationFileNameTest, DropsWhatAFileNameCannotHold)
{
    // Both sides are decoded as UTF-8, without which the Cyrillic case would not compare as
    // letters.
    EXPECT_EQ(reports::CalculationFileName(QString::fromUtf8(GetParam().title)),
              QString::fromUtf8(GetParam().fileName));
}
// Separators are dropped while dots stay, so "../x/y\z-1" becomes "..xyz-1", a single name that
// leads to no other folder. A title of dots alone, or an empty one, gives "_" so that there is
// always a name to save under.
INSTANTIATE_TEST_SUITE_P(
    Reports, CalculationFileNameTest,
    testing::Values(FileNameCase{"plain", "K1-7", "K1-7"},
                    FileNameCase{"version", "K1-7-b", "K1-7-b"},
                    FileNameCase{"reserved", "A\"*?:|<>'B-1", "AB-1"},
                    FileNameCase{"separators", "../x/y\\z-1", "..xyz-1"},
                    FileNameCase{"onlyDots", "..", "_"},
                    FileNameCase{"empty", "", "_"},
                    FileNameCase{"cyrillic", "Иванов-12", "Иванов-12"}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(OfferedTemplates, ThoseBeginningWithThePrefixCaseIncluded)
{
    QTemporaryDir dir;
    for (const char *name : {"calculation-b.xlsx", "calculation.xlsx", "Calculation-x.xlsx",
                             "calculation-old.xls", "other.xlsx"}) {
        // Opening for writing is enough to create the file; its content does not matter here.
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The capital C and the .xls ending are both left out. "calculation-b" comes first because '-'
    // sorts before '.'.
    EXPECT_EQ(reports::OfferedTemplates(dir.path(), "calculation"),
              (QStringList{"calculation-b.xlsx", "calculation.xlsx"}));
    // An empty prefix offers nothing, although every name begins with it.
    EXPECT_TRUE(reports::OfferedTemplates(dir.path(), "").isEmpty());
}

// The order's cells as the template's own rows show them; the price only when there is one.
TEST(FillCalculation, CellsOfTheOrderReadBack)
{
    QTemporaryDir dir;
    for (const bool withPrice : {true, false}) {
        reports::Workbook book = reports::Workbook::Open(TEMPLATES_DIR "/calculation.xlsx");
        reports::CalculationValues values;
        values.orderLine = "Order: K1-7";
        values.dateLine = "Date: 10.12.2011";
        values.materialLine = "Material: Satin/White";
        // Left unset in the second round, so that the price cell can be told apart from one
        // holding 0.
        if (withPrice)
            values.price = 12.345;
        values.areaToPay = 12.5;
        values.perimeter = 14.004;
        values.corners = 14;
        // A zero is a value and must show as 0, not as an empty cell.
        values.arcs = 0;
        values.cutOuts = 1.256;
        values.levelTransitions = 3.5;
        reports::FillCalculation(book, values);
        const QString saved = dir.filePath(withPrice ? "a.xlsx" : "b.xlsx");
        book.Save(saved);
        READ_BACK_OR_SKIP(cells, saved,
                          (QStringList{"1!A3", "1!A4", "1!A8", "1!C8", "1!D8", "1!D9", "1!D10",
                                       "1!D11", "1!D12", "1!D22", "1!B8", "1!A9"}));
        EXPECT_EQ(cells.at("1!A3").value, "'Order: K1-7'");
        EXPECT_EQ(cells.at("1!A4").value, "'Date: 10.12.2011'");
        EXPECT_EQ(cells.at("1!A8").value, "'Material: Satin/White'");
        // Numbers are rounded to two decimals: 12.345 gives 12.35 and 1.256 gives 1.26, while
        // 14.004 comes back as plain 14.
        EXPECT_EQ(cells.at("1!C8").value, withPrice ? "12.35" : "None");
        EXPECT_EQ(cells.at("1!D8").value, "12.5");
        EXPECT_EQ(cells.at("1!D9").value, "14");
        EXPECT_EQ(cells.at("1!D10").value, "14");
        EXPECT_EQ(cells.at("1!D11").value, "0");
        EXPECT_EQ(cells.at("1!D12").value, "1.26");
        EXPECT_EQ(cells.at("1!D22").value, "3.5");
        // The unit and the perimeter label are not among the values passed in, so they must
        // outlast the fill.
        EXPECT_EQ(cells.at("1!B8").value, "'m2'");
        EXPECT_FALSE(cells.at("1!A8").bold);
        EXPECT_EQ(cells.at("1!A9").value, "'Perimeter (profile)'");
    }
}

// A multi-texture ceiling not whole: its film row bills no partial area.
TEST(FillCalculation, AnAreaWithheldIsSaidInItsCell)
{
    QTemporaryDir dir;
    reports::Workbook book = reports::Workbook::Open(TEMPLATES_DIR "/calculation.xlsx");
    reports::CalculationValues values;
    values.price = 10;
    // An area is given as well, to show that the withheld text takes its place in D8; the
    // perimeter below is still written as a number.
    values.areaToPay = 6;
    values.perimeter = 14;
    values.areaWithheld = "unknown, no cutting for Part 2";
    reports::FillCalculation(book, values);
    const QString saved = dir.filePath("a.xlsx");
    book.Save(saved);
    READ_BACK_OR_SKIP(cells, saved, (QStringList{"1!D8", "1!D9"}));
    EXPECT_EQ(cells.at("1!D8").value, "'unknown, no cutting for Part 2'");
    EXPECT_EQ(cells.at("1!D9").value, "14");
}
