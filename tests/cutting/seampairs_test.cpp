/*
 * Checks how a line number of the seam list becomes a pair of figure points, and how that pair
 * gives the seam's angle, main point and label. The list numbers the neighbouring rows of the side
 * table first, then the closing pair, then the remaining pairs. SeamPairAt decodes a number,
 * SeamLinesNamed finds numbers by letters, and ImportedSeamLine turns a file's side into a number.
 * ChooseSeamDirection combines the pair with the rest of the choice. The angle is the turn that
 * brings the pair's direction onto the +y axis.
 */
#include "cutting/seampairs.h"

#include "shapes.h"

#include <gtest/gtest.h>

#include <numbers>
#include <optional>

namespace {

using cutting::SeamPair;
using cutting::SeamPairKind;
using cuttingtest::Rectangle;
using cuttingtest::SideTableOf;

constexpr double Pi = std::numbers::pi;

// The label is joined without separators, so the first two texts carry their own trailing space.
const cutting::SeamLabelTexts Texts{"Parallel ", "Perpendiculary ", "Left", "Right", "cm"};

TEST(SeamPairs, FourPointsGiveSevenNumbers)
{
    // Three neighbouring pairs, one closing pair and three diagonals. A single point still has its
    // closing pair, and no points give no lines.
    EXPECT_EQ(cutting::SeamPairCount(4), 7);
    EXPECT_EQ(cutting::SeamPairCount(1), 1);
    EXPECT_EQ(cutting::SeamPairCount(0), 0);
    // The diagonals run by first row, then by second. Rows 0 and 3 appear twice, as closing pair 3
    // and as diagonal 5, with their order swapped. The last entry is the first number past the
    // list.
    const std::optional<SeamPair> expected[] = {
        SeamPair{0, 1, SeamPairKind::Adjacent}, SeamPair{1, 2, SeamPairKind::Adjacent},
        SeamPair{2, 3, SeamPairKind::Adjacent}, SeamPair{3, 0, SeamPairKind::Closing},
        SeamPair{0, 2, SeamPairKind::Diagonal}, SeamPair{0, 3, SeamPairKind::Diagonal},
        SeamPair{1, 3, SeamPairKind::Diagonal}, std::nullopt};
    for (int line = 0; line < 8; ++line)
        EXPECT_EQ(cutting::SeamPairAt(4, line), expected[line]) << line;
    EXPECT_EQ(cutting::SeamPairAt(4, -1), std::nullopt);
}

TEST(SeamPairs, NamedLinesInListOrder)
{
    const cutting::SideTable square = SideTableOf({Rectangle(100, 100)});
    const std::pair<const char *, std::vector<long long>> cases[] = {
        {"AB", {0}}, {"BA", {0}}, {"CD", {2}}, {"AC", {4}}, {"BD", {6}},
        // the closing pair, then the diagonal pass meets the same two points
        {"DA", {3, 5}}, {"AD", {3, 5}},
        {"AE", {}}, {"A", {}}, {"ab", {}}, {"ABC", {}}};
    // Both letter orders find the same lines. Lower case, a letter beyond the figure, or any
    // length other than two letters finds nothing.
    for (const auto &[text, lines] : cases)
        EXPECT_EQ(cutting::SeamLinesNamed(square, text), lines) << text;
    EXPECT_TRUE(cutting::SeamLinesNamed({}, "AB").empty());
}

// The expected main point is a contour and a point in it, so {0, 1} is B.
struct DirectionCase {
    const char *name;
    long long line;
    bool perpendicular;
    double angle;
    const char *pairText; // "" : unchanged
    cutting::ContourPoint mainPoint;
};

class SeamDirectionTest : public testing::TestWithParam<DirectionCase> {};

// A square A(0,0) B(0,100) C(100,100) D(100,0).
TEST_P(SeamDirectionTest, PairAngleAndMainPoint)
{
    const DirectionCase &c = GetParam();
    const plan::ContourSet square{Rectangle(100, 100)};
    cutting::SeamChoice choice;
    choice.line = c.line;
    choice.perpendicular = c.perpendicular;
    choice.pairText = "XY";
    const cutting::SeamDirection direction =
        cutting::ChooseSeamDirection(SideTableOf(square), square, choice, Texts);
    EXPECT_NEAR(direction.angle, c.angle, 1e-12);
    // An unset pair text reads as "" here, which is how the cases for lines beyond the list say
    // that "XY" was left alone.
    EXPECT_EQ(direction.pairText.value_or(""), c.pairText);
    EXPECT_EQ(direction.mainPoint, c.mainPoint);
}

// BC runs along +x and needs a quarter turn, pi / 2; BD runs along (100, -100) and needs 3 pi / 4.
// Perpendicular takes pi / 2 off, so BC comes to 0, and a line beyond the list, whose angle is 0,
// comes to -pi / 2.
INSTANTIATE_TEST_SUITE_P(
    Cutting, SeamDirectionTest,
    testing::Values(DirectionCase{"sideAB", 0, false, 0, "AB", {0, 0}},
                    DirectionCase{"sideBC", 1, false, Pi / 2, "BC", {0, 1}},
                    DirectionCase{"sideBCPerpendicular", 1, true, 0, "BC", {0, 1}},
                    // the closing pair runs from D to A but is named A first
                    DirectionCase{"closing", 3, false, -Pi / 2, "AD", {0, 3}},
                    DirectionCase{"diagonalAC", 4, false, Pi / 4, "AC", {0, 0}},
                    // A to D turned by half a turn: the closing pair's direction
                    DirectionCase{"firstToLast", 5, false, -Pi / 2, "AD", {0, 0}},
                    DirectionCase{"diagonalBD", 6, false, 3 * Pi / 4, "BD", {0, 1}},
                    DirectionCase{"beyondTheList", 7, false, 0, "", {0, 0}},
                    DirectionCase{"beyondPerpendicular", 7, true, -Pi / 2, "", {0, 0}}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(SeamDirection, SideAlongXTurnsOntoTheYAxis)
{
    const plan::ContourSet figure{{{0, 0}, {100, 0}, {100, -50}}};
    cutting::SeamChoice choice;
    const cutting::SeamDirection parallel =
        cutting::ChooseSeamDirection(SideTableOf(figure), figure, choice, Texts);
    EXPECT_NEAR(parallel.angle, Pi / 2, 1e-15);
    const double c = std::cos(parallel.angle);
    const double s = std::sin(parallel.angle);
    // Turns B = (100, 0) by the angle as the usual counterclockwise rotation, which fixes the sign
    // of the angle as well as its size.
    EXPECT_NEAR(100 * c - 0 * s, 0, 1e-12); // B lies on the +y axis
    EXPECT_NEAR(100 * s + 0 * c, 100, 1e-12);
    choice.perpendicular = true;
    EXPECT_NEAR(cutting::ChooseSeamDirection(SideTableOf(figure), figure, choice, Texts).angle, 0,
                1e-15);
}

// The offset is text as typed, and page chooses its side: 0 is left, 1 is right.
struct LabelCase {
    const char *name;
    bool perpendicular;
    int mode;
    const char *modeText;
    int page;
    const char *offset;
    long long line;
    const char *label;
};

class SeamLabelTest : public testing::TestWithParam<LabelCase> {};

TEST_P(SeamLabelTest, NamesTheChoice)
{
    const LabelCase &c = GetParam();
    const plan::ContourSet square{Rectangle(100, 100)};
    // Filled by position, so the order of SeamChoice's members matters here; the last one, "XY",
    // is the pair text used when the line names no pair.
    cutting::SeamChoice choice{c.perpendicular, c.mode, c.modeText, c.line, c.page, c.offset,
                               "XY"};
    EXPECT_EQ(cutting::ChooseSeamDirection(SideTableOf(square), square, choice, Texts).label,
              c.label);
}

// The dot in brackets appears for perpendicular mode 0 and is the first letter of the pair's name,
// so the closing pair shows A although its main point is D. An empty or zero offset adds nothing,
// and a decimal comma is kept as typed.
INSTANTIATE_TEST_SUITE_P(
    Cutting, SeamLabelTest,
    testing::Values(
        LabelCase{"parallel", false, 0, " Seam from the side", 0, "", 0,
                  "Parallel AB. Seam from the side."},
        LabelCase{"perpendicularMainPoint", true, 0, " Seam from the main dot", 0, "", 1,
                  "Perpendiculary BC. Seam from the main dot(B)."},
        LabelCase{"closingNamesRowZero", true, 0, " Seam from the main dot", 0, "", 3,
                  "Perpendiculary AD. Seam from the main dot(A)."},
        LabelCase{"perpendicularOtherMode", true, 3, " Seam from the left side of the figure", 0,
                  "", 1, "Perpendiculary BC. Seam from the left side of the figure."},
        LabelCase{"offsetRight", false, 0, " Seam from the side", 1, "12", 0,
                  "Parallel AB. Seam from the side.Right12cm"},
        LabelCase{"offsetLeftWithComma", false, 0, " Seam from the side", 0, "2,5", 0,
                  "Parallel AB. Seam from the side.Left2,5cm"},
        LabelCase{"offsetZero", false, 0, " Seam from the side", 1, "0", 0,
                  "Parallel AB. Seam from the side."},
        LabelCase{"noPairKeepsTheText", false, 0, " Seam from the side", 0, "", 9,
                  "Parallel XY. Seam from the side."}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(ImportedSeamLine, SidesOfTheFileBecomePairsOfTheList)
{
    const plan::ContourSet square{Rectangle(100, 100)};
    const cutting::SideTable table = SideTableOf(square);
    EXPECT_EQ(cutting::ImportedSeamLine(table, square, 2), 2); // CD
    EXPECT_EQ(cutting::ImportedSeamLine(table, square, 1), 1); // BC
    // DA matches the closing pair (3) and the pair of rows 0 and 3 (5); the last wins
    EXPECT_EQ(cutting::ImportedSeamLine(table, square, 3), 5);
    // A side the table does not hold leaves the number as it came.
    EXPECT_EQ(cutting::ImportedSeamLine(table, square, 40), 40); // no such side

    // the closing side G-E of a triangular cut-out: rows 4 and 6 of seven
    const plan::ContourSet withCutOut{Rectangle(100, 100), {{10, 10}, {10, 20}, {20, 10}}};
    // Seven rows give neighbours 0 to 5 and the closing pair 6. The diagonals from row 0 take 7 to
    // 11, from row 1 12 to 15, from row 2 16 to 18, from row 3 19 and 20, so rows 4 and 6 are 21.
    EXPECT_EQ(cutting::ImportedSeamLine(SideTableOf(withCutOut), withCutOut, 6), 21);
}

TEST(SeamDirection, DamagedSideTableChoosesNothing)
{
    const plan::ContourSet square{Rectangle(100, 100)};
    cutting::SideTable table = SideTableOf(square);
    table[1] = {1, 5, 0}; // no contour 5
    cutting::SeamChoice choice;
    choice.line = 0;
    const cutting::SeamDirection direction =
        cutting::ChooseSeamDirection(table, square, choice, Texts);
    // Gives the same result as a line beyond the list: no turn, and the caller's pair text stays.
    EXPECT_EQ(direction.angle, 0);
    EXPECT_FALSE(direction.pairText.has_value());
}

} // namespace
