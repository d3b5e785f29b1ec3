/*
 * Lays out film strips over room outlines given in centimetres and checks the seams, strips, areas
 * and table columns against figures worked by hand. A test usually takes the ordinary order from
 * Input, changes the fields its case is about, runs it through Compute and reads the result
 * directly or by column name through Columns. Results come in two measures: room holds the figure
 * as it hangs, film the same figure with the shrink taken off. Film area and the order's columns
 * are in metres and square metres, the strip film sums in square centimetres. Gates, seam
 * positions and absurd values run from tables of cases. No state is shared between the tests.
 */
#include "cutting/cutlayout.h"

#include "shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>

namespace {

using cutting::CutInput;
using cutting::CutResult;
using cutting::SeamHit;
using cuttingtest::Circle;
using cuttingtest::Rectangle;
using cuttingtest::SideTableOf;

// The outline is contours[0] and is read without a check, so at least one contour must be passed;
// the later ones are cut-outs. Corners and side table are derived here, so a test that swaps
// input.contours afterwards has to refresh what depends on them.
CutInput Input(const plan::ContourSet &contours)
{
    CutInput input;
    input.contours = contours;
    input.corners = contours[0];
    input.sideTable = SideTableOf(contours);
    input.figureReady = true;
    input.outlineBuilt = true;
    input.rollWidth = 320;
    input.textureName = "Order texture";
    input.labelTexts = {"Parallel ", "Perpendiculary ", "Left", "Right", "cm"};
    input.seam.modeText = " Seam from the side";
    return input;
}

// An ASSERT cannot be used in a function that returns a value, so a refused layout is reported by
// EXPECT and an empty result is handed back. The calling test then goes on to its own checks
// instead of reading an empty optional.
CutResult Compute(const CutInput &input)
{
    const std::optional<CutResult> result = cutting::ComputeCutLayout(input);
    EXPECT_TRUE(result.has_value());
    return result.value_or(CutResult{});
}

// Keyed by column name, so the order of the writes is lost and a column written twice keeps its
// last value. Tests read it with at(), which throws for a column that was not written and so fails
// the test rather than comparing a default.
std::map<QString, QVariant> Columns(const CutResult &result)
{
    std::map<QString, QVariant> columns;
    for (const cutting::ColumnWrite &write : result.columns)
        columns[write.column] = write.value;
    return columns;
}

TEST(CutLayout, FlooredToHundredthsTowardsMinusInfinity)
{
    // 12.349 is 1234.9 hundredths and drops to 1234. For -0.004 the floor of -0.4 is -1, hence
    // -0.01, where cutting off the digits would give 0; WorkingContoursStartAtZero depends on
    // this.
    EXPECT_DOUBLE_EQ(cutting::FloorHundredths(12.349), 12.34);
    EXPECT_DOUBLE_EQ(cutting::FloorHundredths(-0.004), -0.01);
    EXPECT_DOUBLE_EQ(cutting::FloorHundredths(500), 500);
}

// The lambdas in the table capture nothing, so they convert to this plain function pointer. Each
// one breaks a single precondition of an otherwise valid input.
struct GateCase {
    const char *name;
    void (*spoil)(CutInput &);
};

class CutGateTest : public testing::TestWithParam<GateCase> {};

// Uses the overload that fills a result the caller owns. 99 and 7 are marks no layout put there:
// if they survive, the refusal came before anything was written.
TEST_P(CutGateTest, NothingToLayOutLeavesThePreviousLayout)
{
    CutInput input = Input({Rectangle(500, 300)});
    GetParam().spoil(input);
    CutResult result;
    result.filmArea = 99;
    result.seamCount = 7;
    EXPECT_FALSE(cutting::ComputeCutLayout(input, result));
    EXPECT_EQ(result.filmArea, 99);
    EXPECT_EQ(result.seamCount, 7);
}

// The last argument turns the case name into the test's name, so names must be unique and made of
// letters, digits or underscores, without spaces.
INSTANTIATE_TEST_SUITE_P(
    Cutting, CutGateTest,
    testing::Values(GateCase{"noOrderRows", [](CutInput &in) { in.orderRows = false; }},
                    GateCase{"figureNotReady", [](CutInput &in) { in.figureReady = false; }},
                    GateCase{"outlineNotBuilt", [](CutInput &in) { in.outlineBuilt = false; }},
                    GateCase{"noContours", [](CutInput &in) { in.contours.clear(); }},
                    GateCase{"emptyOutline", [](CutInput &in) { in.contours[0].clear(); }}),
    [](const auto &row) { return std::string(row.param.name); });

// One way of placing the seams and the x positions expected from it. The offset is text because it
// is passed on as typed, with either decimal sign.
struct SeamCase {
    const char *name;
    bool perpendicular;
    int mode;
    long long line;
    int page;
    const char *offset;
    std::vector<double> seams;
};

class CutSeamsTest : public testing::TestWithParam<SeamCase> {};

// A room 1000 x 300, roll 320 with shrink 0.2 across: seams every 400.
TEST_P(CutSeamsTest, SeamsAcrossTheRoom)
{
    const SeamCase &c = GetParam();
    CutInput input = Input({Rectangle(1000, 300)});
    input.shrinkX = 0.2;
    input.seam.perpendicular = c.perpendicular;
    input.seam.mode = c.mode;
    input.seam.line = c.line;
    input.seam.page = c.page;
    input.seam.offsetText = c.offset;
    const CutResult result = Compute(input);
    // The shrink is a share of the room measure, so the roll covers 320 / (1 - 0.2) = 400 cm of
    // room.
    EXPECT_DOUBLE_EQ(result.usableWidth, 400);
    EXPECT_EQ(result.figureWidth, 1000);
    EXPECT_EQ(result.figureHeight, 300);
    ASSERT_EQ(result.seamCount, static_cast<int>(c.seams.size()));
    // Each seam crosses this rectangle twice. Both counts are asserted because the loop below
    // indexes the hits in pairs.
    ASSERT_EQ(result.room.seamHits.size(), 2 * c.seams.size());
    for (std::size_t k = 0; k < c.seams.size(); ++k) {
        // Hits come seam by seam, the lower crossing first. The point is the corner where the
        // crossed side starts: the top side runs from corner 1 to 2, the bottom one from corner 3
        // back to 0.
        const SeamHit &bottom = result.room.seamHits[2 * k];
        const SeamHit &top = result.room.seamHits[2 * k + 1];
        EXPECT_NEAR(bottom.x, c.seams[k], 1e-9);
        EXPECT_EQ(bottom.y, 0);
        EXPECT_EQ(top.y, 300);
        EXPECT_EQ(bottom.point, 3);
        EXPECT_EQ(top.point, 1);
        // film measure across the roll for the sheets
        EXPECT_NEAR(result.film.seamHits[2 * k].x, c.seams[k] * 0.8, 1e-9);
    }
}

// Seams stand 0.001 short of their nominal place, so a step of 400 gives 399.999 and 799.999. The
// other cases move the start and keep the step: an offset of 50 gives 50, 450 and 850, counting
// from the right edge at 1000 gives 600 and 200, and the centre at 500 gives 100 and 900 on either
// side.
INSTANTIATE_TEST_SUITE_P(
    Cutting, CutSeamsTest,
    testing::Values(SeamCase{"parallelToAB", false, 0, 0, 0, "", {399.999, 799.999}},
                    SeamCase{"leftEdge", true, 3, 1, 0, "", {399.999, 799.999}},
                    SeamCase{"leftEdgeOffset", true, 3, 1, 1, "50", {49.999, 449.999, 849.999}},
                    SeamCase{"offsetWithComma", true, 3, 1, 1, "50,5",
                             {50.499, 450.499, 850.499}},
                    // the right edge itself takes no seam: it would cut a sliver strip
                    SeamCase{"rightEdge", true, 4, 1, 0, "", {199.999, 599.999}},
                    SeamCase{"figureCentre", true, 5, 1, 0, "", {99.999, 499.999, 899.999}}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(CutLayout, WorkingContoursStartAtZero)
{
    // Coordinates are floored first and shifted afterwards. -0.004 becomes -0.01 and 500.006
    // becomes 500.00, so moving the left edge to 0 makes the width 500.01. The cut-out shows the
    // order of the steps: -20 + 0.01 is -19.99, while shifting by 0.004 and then flooring would
    // give -20.
    CutInput input = Input({{{-0.004, 0}, {-0.004, 300}, {500.006, 300}, {500.006, 0}},
                            Rectangle(-20, 100, 50, 150)});
    const CutResult result = Compute(input);
    EXPECT_EQ(result.room.workContours[0][0], (plan::PlanPoint{0, 0}));
    EXPECT_NEAR(result.room.workContours[0][2].x, 500.01, 1e-9);
    EXPECT_NEAR(result.figureWidth, 500.01, 1e-9);
    EXPECT_EQ(result.figureHeight, 300);
    // a cut-out beyond the outline keeps its negative x
    EXPECT_NEAR(result.room.workContours[1][0].x, -19.99, 1e-9);
}

TEST(CutLayout, TurnedRoomKeepsItsWholeCentimetres)
{
    // a room 400 x 300 measured at an angle: the turn onto its side brings back whole numbers
    // that the floor to hundredths must not cut to 399.99
    for (int degrees = 1; degrees < 90; degrees += 7) {
        const double a = degrees * std::numbers::pi / 180;
        plan::ContourSet room{Rectangle(400, 300)};
        // Both new coordinates are computed from the old point before the assignment takes place,
        // so y is not worked out from an x already turned.
        for (plan::PlanPoint &point : room[0])
            point = {point.x * std::cos(a) + point.y * std::sin(a),
                     point.y * std::cos(a) - point.x * std::sin(a)};
        CutInput input = Input(room);
        // Wider than the 400 cm room, so no seam adds to the figures. They are then simply 4 x 3 =
        // 12 square metres and 2 x (4 + 3) = 14 metres.
        input.rollWidth = 500;
        const CutResult result = Compute(input);
        EXPECT_DOUBLE_EQ(result.figureWidth, 400) << degrees;
        EXPECT_DOUBLE_EQ(result.figureHeight, 300) << degrees;
        EXPECT_DOUBLE_EQ(Columns(result).at("SUsad").toDouble(), 12) << degrees;
        EXPECT_DOUBLE_EQ(Columns(result).at("PUsad").toDouble(), 14) << degrees;
    }
}

TEST(CutLayout, StripsOfARoom500By300)
{
    CutInput input = Input({Rectangle(500, 300)});
    input.rollWidth = 200;
    CutResult result = Compute(input);
    ASSERT_EQ(result.seamCount, 2);
    // Two areas in two units: 5 x 3 = 15 square metres for the room itself, and three strips of
    // the full 200 x 300 = 180000 square centimetres for the film off the roll.
    EXPECT_NEAR(result.filmArea, 15, 1e-9);
    EXPECT_NEAR(result.stripFilm.fullWidthFilmArea, 180000, 1e-6);
    // The strips hold one row per contour, not one per strip. The outline's row has its 4 corners
    // plus 2 crossings for each of the 2 seams, which makes 8 points.
    ASSERT_EQ(result.room.strips.size(), 1u);
    EXPECT_EQ(result.room.strips[0].size(), 8u);
    EXPECT_EQ(result.room.manualCutData, std::vector<double>{200});

    // The shift comes off the usable width: 200 - 2 = 198, so seams fall near 198 and 396 and the
    // next, near 594, is past the room. Each seam adds 2 x 300 square centimetres, so the cut film
    // is 150000 + 1200.
    input.seamShift = 2; // seams every 198 now, and 2 cm more film at each
    result = Compute(input);
    ASSERT_EQ(result.seamCount, 2);
    EXPECT_NEAR(result.stripFilm.seamAllowanceArea, 2 * 2 * 300, 1e-9);
    EXPECT_NEAR(result.stripFilm.cutFilmArea, 500 * 300 + 2 * 2 * 300, 1e-6);
}

TEST(CutLayout, AreasAndLengthsOfTheOrder)
{
    // The second rectangle is given by two opposite corners, so the cut-out is 50 x 50. It takes
    // 0.25 from the 12 square metres of the room but adds 2 metres to its 14 of perimeter. After a
    // shrink of 0.1 each way its sides are 45, whose sum is the 1.8 of PCut.
    CutInput input = Input({Rectangle(400, 300), Rectangle(100, 100, 150, 150)});
    input.rollWidth = 500; // one strip
    input.shrinkX = 0.1;
    input.shrinkY = 0.1;
    const CutResult result = Compute(input);
    std::map<QString, QVariant> columns = Columns(result);
    EXPECT_DOUBLE_EQ(columns.at("SForm").toDouble(), 11.75);
    EXPECT_DOUBLE_EQ(columns.at("PForm").toDouble(), 16);
    EXPECT_DOUBLE_EQ(columns.at("SUsad").toDouble(), 9.5175); // (360 x 270 - 45 x 45) cm²
    EXPECT_DOUBLE_EQ(columns.at("PUsad").toDouble(), 14.4);   // 12.6 + 1.8
    EXPECT_DOUBLE_EQ(columns.at("PCut").toDouble(), 1.8);
    EXPECT_EQ(columns.at("Nang").toInt(), 4);
    EXPECT_EQ(columns.at("DAng").toInt(), 8);
    EXPECT_EQ(result.totalPointCount, 8);
    EXPECT_EQ(result.curves.sideNames.size(), 8);
}

// A value no ceiling can have, from a row, the catalogue or a box, gets the "wrong data"
// message and is not used: the layout is the one without it, and every column finite.
struct AbsurdCase {
    const char *name;
    void (*spoil)(CutInput &);
    // Applied to the untouched input to build the order the spoiled one must equal.
    void (*fallBack)(CutInput &); // what the layout takes in its place
};
class AbsurdValueTest : public testing::TestWithParam<AbsurdCase> {};
TEST_P(AbsurdValueTest, GetsTheWrongDataMessageAndIsNotUsed)
{
    const AbsurdCase &c = GetParam();
    CutInput input = Input({Rectangle(500, 300)});
    input.seam.perpendicular = true;
    CutInput expected = input;
    c.spoil(input);
    c.fallBack(expected);
    const CutResult result = Compute(input);
    const CutResult without = Compute(expected);
    // Only the spoiled run is checked for messages, and for at least one, since a fallback such as
    // a roll width of 0 is itself reported as wrong data.
    EXPECT_GE(result.wrongDataMessages, 1);
    std::map<QString, QVariant> columns = Columns(result);
    // The comparison of the two maps below is not enough alone: an infinity in both would count as
    // equal. This loop also names the column at fault.
    for (const auto &[column, value] : columns) {
        if (value.typeId() == QMetaType::Double) {
            EXPECT_TRUE(std::isfinite(value.toDouble())) << column.toStdString();
        }
    }
    EXPECT_EQ(columns, Columns(without));
    EXPECT_EQ(result.seamX, without.seamX);
}
// The values are chosen to pass simple checks. 1e-300 is above zero, a shrink of 0.9999999999 is
// below 1 yet would stretch a 320 roll over some 3.2e12 cm of room, and "1e15" reads as a proper
// number.
INSTANTIATE_TEST_SUITE_P(
    CutLayout, AbsurdValueTest,
    testing::Values(
        AbsurdCase{"rollWidthBeyondAnyRoll", [](CutInput &in) { in.rollWidth = 1e308; },
                   [](CutInput &in) { in.rollWidth = 0; }},
        AbsurdCase{"rollWidthNextToNothing", [](CutInput &in) { in.rollWidth = 1e-300; },
                   [](CutInput &in) { in.rollWidth = 0; }},
        AbsurdCase{"shrinkOfAllTheFilm", [](CutInput &in) { in.shrinkX = 0.9999999999; },
                   [](CutInput &in) { in.shrinkX = 0; }},
        AbsurdCase{"shrinkAlongNotANumber", [](CutInput &in) { in.shrinkY = NAN; },
                   [](CutInput &in) { in.shrinkY = 0; }},
        AbsurdCase{"seamShiftNotANumber", [](CutInput &in) { in.seamShift = NAN; },
                   [](CutInput &in) { in.seamShift = 0; }},
        AbsurdCase{"seamOffsetBeyondAnyRoom", [](CutInput &in) { in.seam.offsetText = "1e15"; },
                   [](CutInput &in) { in.seam.offsetText = "0"; }}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(CutLayout, FilmMeasureForTheSheets)
{
    CutInput input = Input({Rectangle(500, 300)});
    input.shrinkX = 0.1;
    // 180 / (1 - 0.1) = 200, so the manual cut data shows 200 in the room measure and 180 in the
    // film measure. Only shrinkX is set, which is why the heights stay at 300.
    input.rollWidth = 180; // 200 cm of room
    const CutResult result = Compute(input);
    EXPECT_NEAR(result.room.workContours[0][2].x, 500, 1e-9);
    EXPECT_NEAR(result.film.workContours[0][2].x, 450, 1e-9);
    EXPECT_NEAR(result.film.workContours[0][2].y, 300, 1e-9);
    EXPECT_NEAR(result.room.manualCutData[0], 200, 1e-9);
    EXPECT_NEAR(result.film.manualCutData[0], 180, 1e-9);
    ASSERT_EQ(result.film.strips[0].size(), result.room.strips[0].size());
    EXPECT_NEAR(result.film.strips[0][2].x, result.room.strips[0][2].x * 0.9, 1e-9);
    EXPECT_EQ(result.film.seamHits.size(), result.room.seamHits.size());
}

TEST(CutLayout, SeamLineOfAnOrderFileIsRewritten)
{
    CutInput input = Input({Rectangle(100, 100)});
    // Shov holds the seam settings inside the script. Its second value takes the mode 2, its third
    // the renumbered side 5 and its last the typed offset 3.7, while the text before and after it
    // stays as it was.
    input.script = "Last=4;Shov(0,0,3,1,0,0);0_1=100;";
    input.loadedFromFile = true;
    input.seam.perpendicular = true;
    input.seam.mode = 2;
    input.seam.line = 3; // the closing side DA of the file
    input.seam.page = 1;
    input.seam.offsetText = "3.7";
    CutResult result = Compute(input);
    EXPECT_TRUE(result.loadedFromFileConsumed);
    EXPECT_EQ(result.seamLine, 5);
    // the offset as typed: the import must not cut it to 3
    EXPECT_EQ(result.rewrittenScript, "Last=4;Shov(1,2,5,1,1,3.7);0_1=100;");
    EXPECT_EQ(result.direction.pairText, "AD");

    // With no script there is nothing to rewrite, yet the loaded mark is still used up.
    input.script.clear();
    result = Compute(input);
    EXPECT_TRUE(result.loadedFromFileConsumed);
    EXPECT_FALSE(result.rewrittenScript.has_value());

    // Side 0 leaves the mark standing and changes neither the side nor the script, so a later
    // layout can still do the rewriting.
    input.script = "Last=4;";
    input.seam.line = 0; // waits for a position
    result = Compute(input);
    EXPECT_FALSE(result.loadedFromFileConsumed);
    EXPECT_FALSE(result.seamLine.has_value());
    EXPECT_FALSE(result.rewrittenScript.has_value());
}

TEST(CutLayout, ManualCutsSideBySide)
{
    CutInput input = Input({Rectangle(1000, 300)});
    input.hasManualCuts = true;
    // Each cut is texture, roll width, shrink and an optional colour; a missing colour becomes an
    // empty cell in its row.
    input.manualCuts = {{"Satin", 320, 0.06, QString("White")}, {"Matt", 250, 0.08, {}}};
    input.seam.perpendicular = true; // the cuts read the parallel modes: 4 is none of them
    input.seam.mode = 4;
    input.seam.line = 1;
    const CutResult result = Compute(input);
    ASSERT_EQ(result.seamCount, 2);
    // Running sums of the cut widths, 320 and 320 + 250, without the 0.001 taken off automatic
    // seams. The last one ends short of the 1000 cm room, so another cut can still be inserted.
    EXPECT_EQ(result.seamX, (std::vector<double>{320, 570}));
    EXPECT_EQ(result.room.manualCutData, (std::vector<double>{320, 250}));
    EXPECT_TRUE(result.insertCutEnabled);
    EXPECT_EQ(result.labelUsad, QString::fromUtf8("Расчетная-0.07"));
    EXPECT_EQ(result.manualCutLines, (QStringList{"Satin", "Matt"}));
    // The fourth cell is the strip's area in square metres: 3.2 x 3 = 9.6 and 2.5 x 3 = 7.5.
    EXPECT_EQ(result.manualCutRows,
              (std::vector<cutting::ManualCutRow>{{"1", "Satin", "320", "9.6", "White", 320},
                                                  {"2", "Matt", "250", "7.5", "", 250}}));
}

TEST(CutLayout, ManualCutWithoutRollWidthTakesTheOrdersTexture)
{
    CutInput input = Input({Rectangle(1000, 300)});
    input.hasManualCuts = true;
    // A width of 0 marks the cut as unusable: its name and its shrink of 0.5 give way to the
    // order's texture, roll width and orderShrink, with one message. The colour is kept.
    input.manualCuts = {{"Loose", 0, 0.5, QString("Red")}};
    input.orderShrink = 0.04;
    const CutResult result = Compute(input);
    EXPECT_EQ(result.wrongDataMessages, 1);
    EXPECT_EQ(result.room.manualCutData, std::vector<double>{320});
    ASSERT_EQ(result.manualCutRows.size(), 1u);
    EXPECT_EQ(result.manualCutRows[0].texture, "Order texture");
    EXPECT_EQ(result.manualCutRows[0].width, "320");
    EXPECT_EQ(result.manualCutRows[0].colour, "Red");
    EXPECT_EQ(result.labelUsad, QString::fromUtf8("Расчетная-0.04"));
}

TEST(CutLayout, CutsBeyondTheFigure)
{
    CutInput input = Input({Rectangle(700, 300)});
    input.hasManualCuts = true;
    // The cuts end at 320, 640 and 960. The third ends past 700, so it gives no seam and closes
    // the list to further cuts, but it still gets its row.
    input.manualCuts = {{"A", 320, 0, {}}, {"B", 320, 0, {}}, {"C", 320, 0, {}}};
    CutResult result = Compute(input);
    EXPECT_EQ(result.seamCount, 2);
    EXPECT_FALSE(result.insertCutEnabled);
    EXPECT_EQ(result.manualCutRows.size(), 3u);

    input.contours = {Rectangle(300, 300)};
    // The side table describes the contours and has to be rebuilt with them.
    input.sideTable = SideTableOf(input.contours);
    input.manualCuts = {{"A", 320, 0, {}}};
    result = Compute(input);
    EXPECT_EQ(result.seamCount, 0);
    EXPECT_TRUE(result.room.seamHits.empty());
    EXPECT_NEAR(result.filmArea, 9, 1e-9); // one strip as wide as the room
}

TEST(CutLayout, ManualCutsNoneFound)
{
    CutInput input = Input({Rectangle(700, 300)});
    input.hasManualCuts = true;
    // Manual mode with an empty list does not fall back to automatic seams: the room is one piece
    // of 7 x 3 = 21 square metres, and the table still shows one row.
    const CutResult result = Compute(input);
    EXPECT_EQ(result.seamCount, 0);
    EXPECT_TRUE(result.room.manualCutData.empty());
    EXPECT_EQ(result.manualCutRows.size(), 1u);
    EXPECT_NEAR(result.filmArea, 21, 1e-9);
}

TEST(CutLayout, EmptyContourRowKeepsItsPlace)
{
    // The empty contour sits in the middle so that dropping it would move the circle from index 2
    // to 1. Hits, strips and working contours refer to contours by index. The 28 side names are 4
    // + 0 + 24.
    CutInput input = Input({Rectangle(500, 300), {}, Circle(250, 150, 50, 24)});
    input.rollWidth = 200;
    const CutResult result = Compute(input);
    ASSERT_EQ(result.room.workContours.size(), 3u);
    ASSERT_EQ(result.room.strips.size(), 3u);
    EXPECT_TRUE(result.room.workContours[1].empty());
    EXPECT_EQ(result.room.workContours[2].size(), 24u);
    for (const SeamHit &hit : result.room.seamHits)
        EXPECT_NE(hit.contour, 1);
    EXPECT_EQ(result.curves.sideNames.size(), 28);
}

TEST(CutLayout, NarrowUsableWidthLaysHundredCentimetreSeams)
{
    CutInput input = Input({Rectangle(1000, 300)});
    // 320 - 319.9 leaves 0.1 cm of usable width, which would mean thousands of seams; 100 is used
    // in its place and reported.
    input.seamShift = 319.9;
    const CutResult result = Compute(input);
    EXPECT_EQ(result.usableWidth, 100);
    EXPECT_EQ(result.wrongDataMessages, 1);
    EXPECT_EQ(result.seamCount, 9); // none on the right edge, 0.001 from it
}

TEST(CutLayout, ARoomTwoRollWidthsWideTakesOneSeamAndItsOwnArea)
{
    CutInput input = Input({Rectangle(300, 300)});
    // Seams would fall at 149.999 and 299.999; the second is 0.001 from the right edge and is left
    // out.
    input.rollWidth = 150;
    const CutResult result = Compute(input);
    EXPECT_EQ(result.seamCount, 1);
    EXPECT_NEAR(result.filmArea, 9, 1e-3); // two strips of 1.5 x 3 m, no sliver third
}

TEST(CutLayout, OptimisingComputesTheFilmOnly)
{
    CutInput input = Input({Rectangle(1000, 300)});
    // A width of 0 is reported in an ordinary run, which lets the test show that optimising keeps
    // quiet while reaching exactly the same film area.
    input.rollWidth = 0;
    const CutResult shown = Compute(input);
    input.optimising = true;
    const CutResult optimised = Compute(input);
    EXPECT_EQ(shown.wrongDataMessages, 1);
    EXPECT_EQ(optimised.wrongDataMessages, 0);
    EXPECT_EQ(optimised.filmArea, shown.filmArea);
    EXPECT_TRUE(optimised.columns.empty());
    EXPECT_FALSE(shown.columns.empty());
}

TEST(CutLayout, ReusedResultEqualsAFreshOne)
{
    CutInput input = Input({Rectangle(600, 400), Circle(300, 200, 60, 24)});
    input.rollWidth = 250;
    // One result is carried through all 20 runs while a fresh one is made for each. Seams or
    // strips left over from an earlier run would show as a difference, and the side number printed
    // tells which run it was.
    CutResult reused;
    for (long long line = 0; line < 20; ++line) {
        input.seam.line = line;
        ASSERT_TRUE(cutting::ComputeCutLayout(input, reused));
        const CutResult fresh = Compute(input);
        EXPECT_EQ(reused.room.seamHits, fresh.room.seamHits) << line;
        EXPECT_EQ(reused.room.strips, fresh.room.strips) << line;
        EXPECT_EQ(reused.filmArea, fresh.filmArea) << line;
    }
}

} // namespace
