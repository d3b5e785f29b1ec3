/*
 * Checks the figures a layout stores in an order's row and shows as labels. The tests fill
 * ResultValues by hand or through OutlineSumsOf, let ResultColumns turn them into an ordered list
 * of column writes, and look the values up by column name. ChangedColumns then gets such a list
 * beside a simulated row and picks the writes to post. Inputs are in centimetres and square
 * centimetres, while the row holds metres and square metres. The order of the writes is part of
 * the result, so it is compared on the list itself.
 */
#include "cutting/results.h"

#include "cutting/seams.h"
#include "shapes.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using cutting::ColumnWrite;
using cuttingtest::Rectangle;

// The map loses the order of the writes, so tests of the order walk the vector instead. A column
// written twice would keep its last value.
std::map<QString, QVariant> Columns(const std::vector<ColumnWrite> &writes)
{
    std::map<QString, QVariant> columns;
    for (const ColumnWrite &write : writes)
        columns[write.column] = write.value;
    return columns;
}

// Contours are in cm, the outline first and the cut-outs after it; the expected sums are in m² and
// m. pCut is expected in both PCut and DCut.
struct SumsCase {
    const char *name;
    plan::ContourSet contours;
    double shrink;
    double sForm, pForm, sUsad, pUsad, pCut;
};

class OutlineSumsTest : public testing::TestWithParam<SumsCase> {};

TEST_P(OutlineSumsTest, AreasAndPerimetersInTheRow)
{
    const SumsCase &c = GetParam();
    const double f = cutting::ShrinkFactorsOf(c.shrink).filmPerRoom;
    cutting::ResultValues values;
    // The factor goes in twice, so an area takes it squared and a perimeter once: with a shrink of
    // 0.1 it is 0.9, and 12 * 0.81 = 9.72 m² while 14 * 0.9 = 12.6 m.
    values.sums = cutting::OutlineSumsOf(c.contours, c.contours, f, f);
    const std::map<QString, QVariant> columns = Columns(cutting::ResultColumns(values));
    EXPECT_DOUBLE_EQ(columns.at("SForm").toDouble(), c.sForm);
    EXPECT_DOUBLE_EQ(columns.at("PForm").toDouble(), c.pForm);
    EXPECT_DOUBLE_EQ(columns.at("SUsad").toDouble(), c.sUsad);
    EXPECT_DOUBLE_EQ(columns.at("PUsad").toDouble(), c.pUsad);
    EXPECT_DOUBLE_EQ(columns.at("PCut").toDouble(), c.pCut);
    EXPECT_DOUBLE_EQ(columns.at("DCut").toDouble(), c.pCut);
}

// The inner 50 x 50 cut-out takes 0.25 m² off 12 and adds its 2 m of edge to 14. The 50 x 100 one
// at the wall takes 0.5 m²; its 1 m along the wall leaves the perimeter and its other three sides
// add 2 m, so 14 - 1 + 2 = 15, and those 2 m are the cut.
INSTANTIATE_TEST_SUITE_P(
    Cutting, OutlineSumsTest,
    testing::Values(
        SumsCase{"rectangle", {Rectangle(400, 300)}, 0, 12, 14, 12, 14, 0},
        SumsCase{"cutOut", {Rectangle(400, 300), Rectangle(100, 100, 150, 150)}, 0, 11.75, 16,
                 11.75, 16, 2},
        SumsCase{"shrink", {Rectangle(400, 300)}, 0.1, 12, 14, 9.72, 12.6, 0},
        // a cut-out cut at the wall is a notch: no film edge where it runs along the wall
        SumsCase{"cutOutAtTheWall", {Rectangle(400, 300), Rectangle(0, 100, 50, 200)}, 0, 11.5,
                 15, 11.5, 15, 2},
        // an empty contour row is no cut-out
        SumsCase{"emptyRow", {Rectangle(400, 300), {}}, 0, 12, 14, 12, 14, 0}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(ResultColumns, LengthsKeepFourDecimalsCutOff)
{
    // The argument counts ten-thousandths of the result: cm² go in as they are, cm times 100. Here
    // 123456.789 loses its fraction and 123456 / 10000 gives 12.3456; rounding would give 12.3457.
    EXPECT_DOUBLE_EQ(cutting::Truncated(100 * 1234.56789), 12.3456);
    EXPECT_DOUBLE_EQ(cutting::Truncated(123456.9), 12.3456);
    // Negative values are cut towards zero too; a floor would give -12.3457.
    EXPECT_DOUBLE_EQ(cutting::Truncated(-123456.9), -12.3456);
}

TEST(PaidOffcut, BelowTheFreeAreaAtTheShareElseTheFreeArea)
{
    // The free area of 1.5 is in m², while the areas passed below are in cm², so the limit is
    // 15000 there.
    const cutting::OffcutSettings settings{1.5, 0.5, true};
    // The offcut is 112000 - 100000 = 12000 cm², below the limit, so the share of 0.5 makes it
    // 6000.
    EXPECT_DOUBLE_EQ(cutting::PaidOffcutArea(112000, 100000, settings), 6000);
    EXPECT_DOUBLE_EQ(cutting::PaidOffcutArea(120000, 100000, settings), 15000);
    // An offcut of exactly 15000 is no longer below the limit; taken at the share it would be
    // 7500.
    EXPECT_DOUBLE_EQ(cutting::PaidOffcutArea(115000, 100000, settings), 15000); // at the edge

    cutting::ResultValues values;
    values.sums.roomArea = 110000;
    values.sums.shrunkArea = 100000;
    values.payWithShrink = true;
    values.paidOffcutArea = 6000;
    // With the shrink paid, the offcut is added to the shrunk area: 100000 + 6000 cm² is 10.6 m².
    // Without it, the last case adds to the room area: 110000 + 15000 gives 12.5.
    EXPECT_DOUBLE_EQ(Columns(cutting::ResultColumns(values)).at("SOpl").toDouble(), 10.6);
    values.paidOffcutArea = 15000;
    EXPECT_DOUBLE_EQ(Columns(cutting::ResultColumns(values)).at("SOpl").toDouble(), 11.5);
    values.payWithShrink = false;
    EXPECT_DOUBLE_EQ(Columns(cutting::ResultColumns(values)).at("SOpl").toDouble(), 12.5);
}

TEST(ResultColumns, OrderOfWritesAndTheWorkOrderValues)
{
    cutting::ResultValues values;
    values.sums = cutting::OutlineSumsOf({Rectangle(400, 300)}, {Rectangle(400, 300)}, 1, 1);
    values.film = {150000, 180000, 0};
    // The sign is dropped before the conversion: 314.159 cm becomes 31415.9 and is cut to 3.1415
    // m, in both PDug and DScut.
    values.curveLength = -314.159;
    values.outlineVertexCount = 4;
    values.cornerCount = 3;
    const std::vector<ColumnWrite> writes = cutting::ResultColumns(values);
    QStringList names;
    for (const ColumnWrite &write : writes)
        names << write.column;
    // Compared as a list, so a column that moves, goes missing or is added fails here.
    EXPECT_EQ(names, (QStringList{"SForm", "SOpl", "PForm", "SUsad", "PUsad", "PDug", "PCut",
                                  "splen", "splenm", "Nang", "DAng", "DScut", "DCut"}));
    const std::map<QString, QVariant> columns = Columns(writes);
    EXPECT_DOUBLE_EQ(columns.at("splen").toDouble(), 15);
    EXPECT_DOUBLE_EQ(columns.at("splenm").toDouble(), 18);
    EXPECT_DOUBLE_EQ(columns.at("PDug").toDouble(), 3.1415);
    EXPECT_DOUBLE_EQ(columns.at("DScut").toDouble(), 3.1415);
    EXPECT_EQ(columns.at("Nang").toInt(), 4);
    EXPECT_EQ(columns.at("DAng").toInt(), 3);

    // Without harpoon both counts are written as 0 although the values still hold 4 and 3; the
    // columns stay in the list, so an older count in the row gets overwritten.
    values.withoutHarpoon = true;
    EXPECT_EQ(Columns(cutting::ResultColumns(values)).at("Nang").toInt(), 0);
    EXPECT_EQ(Columns(cutting::ResultColumns(values)).at("DAng").toInt(), 0);

    values.multiTexture = true;
    names.clear();
    for (const ColumnWrite &write : cutting::ResultColumns(values))
        names << write.column;
    // With several textures the paid area, the shrunk area and the two film areas (SOpl, SUsad,
    // splen, splenm) are not written; the other columns keep their relative order.
    EXPECT_EQ(names, (QStringList{"SForm", "PForm", "PUsad", "PDug", "PCut", "Nang", "DAng",
                                  "DScut", "DCut"}));
}

TEST(ChangedColumns, NothingPostedWhenNothingChanged)
{
    cutting::ResultValues values;
    values.sums = cutting::OutlineSumsOf({Rectangle(400, 300)}, {Rectangle(400, 300)}, 1, 1);
    values.curveLength = 250;
    values.outlineVertexCount = 4;
    values.cornerCount = 4;
    const std::vector<ColumnWrite> writes = cutting::ResultColumns(values);
    std::map<QString, QVariant> row = Columns(writes);
    // Captures the row by reference, so the edits made to it below are seen by the later calls.
    const auto current = [&row](const QString &column) { return row[column]; };
    EXPECT_TRUE(cutting::ChangedColumns(writes, current).empty());

    // a work order of another outline, or none, gives way to the values just computed
    row["DAng"] = 9;
    row["DCut"] = 1.5;
    row["DScut"] = QVariant();
    row["SForm"] = 11.75;
    // The result follows the order of the writes, not that of the edits above. An empty QVariant
    // counts as changed, so DScut is posted.
    EXPECT_EQ(cutting::ChangedColumns(writes, current),
              (std::vector<ColumnWrite>{{"SForm", 12.0}, {"DAng", 4}, {"DScut", 2.5},
                                        {"DCut", 0.0}}));

    // two units of the fourth decimal are recomputed last digits; three are a change
    row = Columns(writes);
    row["SForm"] = 12.0002;
    row["PForm"] = 13.9998;
    EXPECT_TRUE(cutting::ChangedColumns(writes, current).empty());
    row["SForm"] = 12.0003;
    EXPECT_EQ(cutting::ChangedColumns(writes, current),
              (std::vector<ColumnWrite>{{"SForm", 12.0}}));
}

// A side moved by 0.005 cm: the area the layout computes moves by a unit of the fourth decimal
// from the one it computed before, and the row takes it although it is within the slack.
TEST(ChangedColumns, AnEditsResultIsWrittenAsTheTruncationGivesIt)
{
    cutting::ResultValues values;
    values.sums = cutting::OutlineSumsOf({Rectangle(400, 300)}, {Rectangle(400, 300)}, 1, 1);
    const std::vector<ColumnWrite> before = cutting::ResultColumns(values);
    values.sums = cutting::OutlineSumsOf({Rectangle(400.005, 300)}, {Rectangle(400.005, 300)}, 1,
                                         1);
    const std::vector<ColumnWrite> after = cutting::ResultColumns(values);
    std::map<QString, QVariant> row = Columns(before);
    const auto current = [&row](const QString &column) { return row[column]; };
    // 400.005 x 300 = 120001.5 cm²: 12.0001 m²; the perimeter 1400.01 cm: 14.0001 m
    const std::vector<ColumnWrite> written = cutting::ChangedColumns(after, current, before);
    const std::vector<std::pair<QString, double>> expected{
        {"SForm", 12.0001}, {"SOpl", 12.0001}, {"PForm", 14.0001}, {"SUsad", 12.0001},
        {"PUsad", 14.0001}};
    // Stops here on a wrong count, since the loop indexes both lists by the length of the expected
    // one.
    ASSERT_EQ(written.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(written[k].column, expected[k].first);
        EXPECT_NEAR(written[k].value.toDouble(), expected[k].second, 1e-9);
    }
    // the first layout of a loaded order, or one computing what the last did, posts nothing
    EXPECT_TRUE(cutting::ChangedColumns(after, current).empty());
    row = Columns(after);
    EXPECT_TRUE(cutting::ChangedColumns(after, current, after).empty());
}

TEST(SeamPageLabels, SquareMetresWithTheDecimals)
{
    cutting::ResultValues values;
    values.sums.roomArea = 120000;
    values.sums.shrunkArea = 97200;
    values.film = {150000, 180000, 1200};
    values.paidOffcutArea = 6000;
    const cutting::SeamPageLabels labels = cutting::SeamPageLabelsOf(values, 2);
    // Room area plus paid offcut, 12 + 0.6; once the shrink is paid, the last check takes 9.72 +
    // 0.6 = 10.32, shown as 10.3 with one decimal.
    EXPECT_EQ(labels.label37, "12.60");
    EXPECT_EQ(labels.label36, "0.60");
    EXPECT_EQ(labels.label26, "5.16"); // 15 - 9.72 - 0.12
    EXPECT_EQ(labels.label30, "15.00");
    // The difference of the two film areas, 18 - 15.
    EXPECT_EQ(labels.label32, "3.00");
    EXPECT_EQ(labels.label35, "18.00");
    EXPECT_EQ(labels.label166, QString::fromUtf8("Площадь пленки:   15.00 (18.00)          кв.м."));
    values.payWithShrink = true;
    EXPECT_EQ(cutting::SeamPageLabelsOf(values, 1).label37, "10.3");
}

} // namespace
