/*
 * Checks the ruler, protractor and grid both as plain calculations and as drawn pictures. A mouse
 * position is turned into a pick, which is a contour index with a vertex index; pairs of picks
 * become memo lines, and the drawing functions mark picks on an image. Film measures are divided
 * by a shrink divisor in picking, in lengths and in drawing, so the three agree. The picture tests
 * look for exact colours at computed pixels, so they depend on the 50-pixel margin and on the
 * scale the image size leads to.
 */
#include "outline/measuring.h"

#include "plan/plandrawing.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

namespace {

using outline::RulerPick;
using plan::ContourSet;
using plan::PlanPoint;

// A(0,0) B(0,400) C(300,400) D(300,0), clockwise; a cut-out E F G H inside it.
const std::vector<PlanPoint> Room = {{0, 0}, {0, 400}, {300, 400}, {300, 0}};
const std::vector<PlanPoint> Hole = {{100, 100}, {100, 200}, {200, 200}, {200, 100}};

struct PickCase {
    const char *name;
    ContourSet contours;
    QPoint mouse;
    double scale;
    // Contour coordinates are divided by this before the comparison, so work y 320 with 0.8 is
    // found at 320 / 0.8 = 400, pixel 950 - 400 = 550.
    double k;
    // The scale is handed back with the pick because 0 is replaced by 1, and this happens even
    // when an empty outline yields no pick.
    double expectedScale;
    // Contour index first, then the vertex in it: {1, 0} is E, the cut-out's first point.
    std::optional<RulerPick> pick;
};

class PickVertexTest : public testing::TestWithParam<PickCase> {};

// Pictures 1000 pixels high: a point (x, y) of scale s is at pixel (50 + x s, 950 - y s).
TEST_P(PickVertexTest, PicksTheFirstVertexWhoseWindowHoldsTheMouse)
{
    const PickCase &c = GetParam();
    const outline::VertexPick found =
        outline::PickVertex(c.contours, c.mouse, 1000, c.scale, c.k);
    EXPECT_DOUBLE_EQ(found.scale, c.expectedScale);
    EXPECT_EQ(found.pick, c.pick);
}

INSTANTIATE_TEST_SUITE_P(
    Measuring, PickVertexTest,
    testing::Values(
        PickCase{"onB", {Room}, {50, 150}, 2, 1, 2, RulerPick{0, 1}},
        // the window of 5 / 2 cm is cut to whole cm: x 2 is in it, x 2.5 is not
        PickCase{"twoCmRightOfB", {Room}, {54, 150}, 2, 1, 2, RulerPick{0, 1}},
        PickCase{"twoAndAHalfCmRightOfB", {Room}, {55, 150}, 2, 1, 2, std::nullopt},
        PickCase{"cutOutPointE", {Room, Hole}, {250, 750}, 2, 1, 2, RulerPick{1, 0}},
        PickCase{"nowhere", {Room, Hole}, {400, 500}, 2, 1, 2, std::nullopt},
        // overlapping windows: the outline's vertex comes first, not the nearest one
        PickCase{"firstNotNearest", {Room, {{3, 3}, {3, 50}, {50, 50}}}, {54, 946}, 1, 1, 1,
                 RulerPick{0, 0}},
        // no scale yet: the scale becomes 1 and the mouse (-5, -5), which is in A's window
        PickCase{"noScale", {Room}, {700, 100}, 0, 1, 1, RulerPick{0, 0}},
        // film (0, 320) shown 1.25 times larger on the cutting picture with Kusad 0.2
        PickCase{"shrunkWork", {{{0, 0}, {0, 320}, {240, 320}, {240, 0}}}, {50, 550}, 1, 0.8, 1,
                 RulerPick{0, 1}},
        PickCase{"emptyOutline", {{}, Hole}, {250, 750}, 0, 1, 1, std::nullopt}),
    [](const auto &row) { return std::string(row.param.name); });

struct MemoCase {
    const char *name;
    std::vector<RulerPick> picks;
    double k;
    int decimals;
    // A line appears only once a pair is complete, so three picks give one line. Letters run on
    // through the contours: after A to D of the outline the cut-out's points are E, F and G, so
    // {1, 2} is G.
    QStringList lines;
};

class RulerMemoTest : public testing::TestWithParam<MemoCase> {};

TEST_P(RulerMemoTest, OneLinePerCompletedPair)
{
    const MemoCase &c = GetParam();
    // A(0,0) B(0,250) C(200,250) D(200,0) and a cut-out E(50,50) F(50,100) G(100,100)
    const ContourSet contours = {{{0, 0}, {0, 250}, {200, 250}, {200, 0}},
                                 {{50, 50}, {50, 100}, {100, 100}}};
    EXPECT_EQ(outline::RulerMemoLines(c.picks, contours, contours, c.k, c.decimals), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Measuring, RulerMemoTest,
    testing::Values(
        MemoCase{"ab", {{0, 0}, {0, 1}}, 1, 1, {"AB=250.0"}},
        MemoCase{"oddLastPickWaits", {{0, 0}, {0, 1}, {0, 2}}, 1, 1, {"AB=250.0"}},
        MemoCase{"twoPairs", {{0, 0}, {0, 2}, {0, 3}, {0, 1}}, 1, 2, {"AC=320.16", "DB=320.16"}},
        MemoCase{"cutOutNamedOnFromTheOutline", {{0, 3}, {1, 0}}, 1, 1, {"DE=158.1"}},
        // Kusad 0.2: film lengths shown 1.25 times larger
        MemoCase{"shrinkDivisor", {{0, 0}, {0, 1}}, 0.8, 1, {"AB=312.5"}},
        MemoCase{"samePointTwice", {{1, 2}, {1, 2}}, 1, 0, {"GG=0"}}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(Measuring, ShrinkDivisorIsOneLessKusadAndOneWhenThatIsNotPositive)
{
    EXPECT_DOUBLE_EQ(outline::ShrinkDivisor(0), 1);
    EXPECT_DOUBLE_EQ(outline::ShrinkDivisor(0.2), 0.8);
    // 1 - 1 is 0 and 1 - 1.5 is negative; as lengths are divided by the result, both fall back to
    // 1, which means no shrink.
    EXPECT_DOUBLE_EQ(outline::ShrinkDivisor(1), 1);
    EXPECT_DOUBLE_EQ(outline::ShrinkDivisor(1.5), 1);
}

TEST(Measuring, PicksOutsideTheContoursAreDropped)
{
    // {1, 3} asks for a fourth point of a three-point contour and {2, 0} for a third contour;
    // negative indexes go as well. The result tells whether anything was removed, so the second
    // call, on the shortened list, returns false.
    std::vector<RulerPick> picks = {{0, 1}, {1, 3}, {2, 0}, {1, 0}, {0, -1}, {-1, 0}};
    EXPECT_TRUE(outline::DropPicksOutside(picks, {Room, {{1, 1}, {1, 2}, {2, 2}}}));
    EXPECT_EQ(picks, (std::vector<RulerPick>{{0, 1}, {1, 0}}));
    EXPECT_FALSE(outline::DropPicksOutside(picks, {Room, Hole}));
    EXPECT_TRUE(outline::DropPicksOutside(picks, {}));
    EXPECT_TRUE(picks.empty());
}

TEST(Measuring, AngleTextGivesTheAngleAndItsComplementTo360)
{
    const PlanPoint v{10, 10};
    const auto text = [&v](const PlanPoint &a, const PlanPoint &b, int decimals) {
        return outline::AngleText(v, a, b, decimals).toStdString();
    };
    // The angle runs counter-clockwise from a to b with y pointing up: from straight down to the
    // right is 90, from straight up to the right is 270.
    EXPECT_EQ(text({10, 0}, {110, 10}, 1), "90.0°(270.0°)");
    EXPECT_EQ(text({10, 110}, {110, 10}, 1), "270.0°(90.0°)");
    // both directions the same, as when two picks of a triangle are one vertex
    EXPECT_EQ(text({50, 50}, {50, 50}, 1), "0.0°(360.0°)");
    EXPECT_EQ(text({10, 0}, {20, 20}, 2), "135.00°(225.00°)");
}

struct GridCase {
    const char *name;
    // Only the leading whole number is used, so "12.7cm" means 12, and "0" counts as nothing
    // typed.
    QString stepText;
    double figureHeight;
    double step;
    // Filled only when the step is worked out from the figure's height; a typed step and the
    // fallback of 40 leave it unset.
    std::optional<QString> editStep;
    // A 50-pixel margin leaves 600 by 400 pixels, and the counts are cut to whole numbers: a 30 cm
    // step is 60 pixels, giving 600 / 60 = 10 and 400 / 60 = 6.
    int countX, countY; // a 650 x 450 picture at 2 pixels per cm
};

class MeasureGridTest : public testing::TestWithParam<GridCase> {};

TEST_P(MeasureGridTest, TypedStepElseFromTheHeightElseForty)
{
    const GridCase &c = GetParam();
    const outline::MeasureGrid grid = outline::MeasureGridLayout(c.stepText, c.figureHeight,
                                                                 650, 450, 2);
    EXPECT_DOUBLE_EQ(grid.step, c.step);
    EXPECT_EQ(grid.editStep, c.editStep);
    EXPECT_EQ(grid.countX, c.countX);
    EXPECT_EQ(grid.countY, c.countY);
}

INSTANTIATE_TEST_SUITE_P(
    Measuring, MeasureGridTest,
    testing::Values(GridCase{"fromHeight523", "", 523, 30, "30", 10, 6},
                    GridCase{"fromHeight347", "", 347, 20, "20", 15, 10},
                    // lines half a pixel apart are drawn a pixel apart
                    GridCase{"smallFigure", "", 4.2, 0.25, "0.25", 300, 200},
                    GridCase{"typed", "25", 523, 25, std::nullopt, 12, 8},
                    GridCase{"typedLeadingWholeNumber", "12.7cm", 523, 12, std::nullopt, 25, 16},
                    GridCase{"noHeight", "", 0, 40, std::nullopt, 7, 5},
                    GridCase{"zeroTyped", "0", 0, 40, std::nullopt, 7, 5}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(Measuring, GridLinesOnATinyScaleStayAPixelApart)
{
    const outline::MeasureGrid grid = outline::MeasureGridLayout("", 0, 650, 450, 0.001);
    EXPECT_DOUBLE_EQ(grid.step, 40);
    // At 0.001 pixels per cm a 40 cm step would be 0.04 pixels, so the lines are set 1000 cm, one
    // pixel, apart while the nominal step stays 40.
    EXPECT_DOUBLE_EQ(grid.lineStep, 1000);
    EXPECT_EQ(grid.countX, 600);
}

cutting::SeamHit Hit(int seam, double x, double y)
{
    return {0, 0, seam, x, y};
}

TEST(Measuring, SeamSegmentsJoinUpToThreeHitsAndPairFourOrMoreFromTheTop)
{
    const std::vector<cutting::SeamHit> hits = {
        Hit(0, 100, 30), Hit(0, 100, 10), Hit(0, 101, 50),                   // three
        Hit(2, 200, 10), Hit(2, 200, 50), Hit(2, 200, 30), Hit(2, 200, 20), // five
        Hit(2, 200, 40), Hit(3, 300, 70)};                                   // one
    using S = outline::SeamSegment;
    // Hits are grouped by seam and ordered by y. Seam 0 has three and gives one segment from 10 to
    // 50; seam 2 has five, paired from the top as 50-40 and 30-20 with 10 left over; seam 3's
    // single hit gives length 0, and seam 1 without hits gives nothing. With the divisor 0.8
    // below, the positions stay and the length becomes 40 / 0.8 = 50.
    EXPECT_EQ(outline::SeamSegments(hits, 4, 100, 1),
              (std::vector<S>{{101, 10, 50, 40}, {200, 40, 50, 10}, {200, 20, 30, 10},
                              {300, 70, 70, 0}}));
    // Kusad 0.2
    EXPECT_EQ(outline::SeamSegments(hits, 1, 100, 0.8), (std::vector<S>{{101, 10, 50, 50}}));
    // hits above the figure's height are not a segment
    EXPECT_TRUE(outline::SeamSegments({Hit(0, 5, 120)}, 1, 100, 1).empty());
}

// ---- the measuring forms, looked at pixel by pixel ----

const QRgb Red = QColor(Qt::red).rgb();
const QRgb Blue = QColor(Qt::blue).rgb();
const QRgb Green = QColor(0, 128, 0).rgb();
const QRgb White = QColor(Qt::white).rgb();
const QRgb Face = plan::ButtonFace.rgb();

// The magenta fill shows whether anything was drawn. At this size Room comes out at one pixel per
// cm, with point (x, y) at pixel (50 + x, 500 - y).
QImage Picture()
{
    QImage image(700, 550, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    return image;
}

outline::MeasureView Ruler(std::vector<RulerPick> picks)
{
    outline::MeasureView view;
    view.ruler = true;
    view.picks = std::move(picks);
    return view;
}

// QRect's right() and bottom() name the last pixel inside, so both loops include their bounds.
int Count(const QImage &image, const QRect &area, QRgb colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixel(x, y) == colour;
    return count;
}

TEST(Measuring, NothingIsDrawnWithoutATool)
{
    QImage image = Picture();
    outline::MeasureView view;
    EXPECT_FALSE(outline::DrawPlanMeasureView(image, {Room}, view, false));
    view.ruler = true;
    EXPECT_FALSE(outline::DrawPlanMeasureView(image, {}, view, false));
    // An empty outline stops the drawing even though a cut-out exists, and the image must then
    // stay as it was.
    EXPECT_FALSE(outline::DrawPlanMeasureView(image, {{}, Hole}, view, false));
    cutting::CutGeometry work;
    work.workContours = {{}, Hole};
    EXPECT_FALSE(outline::DrawCutMeasureView(image, work, 0, 1, view));
    EXPECT_EQ(image.pixel(0, 0), QColor(Qt::magenta).rgb());
}

TEST(Measuring, PlanRulerFramesBothPicksAndJoinsThem)
{
    QImage image = Picture();
    // A at pixel (50, 500), C at (350, 100)
    const auto drawn =
        outline::DrawPlanMeasureView(image, {Room, {}, Hole}, Ruler({{0, 0}, {0, 2}}), false);
    ASSERT_TRUE(drawn);
    // Three contours go in, but the empty one is not counted.
    EXPECT_EQ(drawn->workContourCount, 2);
    EXPECT_FALSE(drawn->grid);
    EXPECT_EQ(image.pixel(5, 5), Face);
    EXPECT_EQ(image.pixel(250, 450), White);           // inside the outline
    EXPECT_EQ(image.pixel(160, 380), Face);            // inside the cut-out
    EXPECT_EQ(image.pixel(47, 497), Red);              // the frame around A
    EXPECT_EQ(image.pixel(347, 97), Red);              // and around C
    EXPECT_GT(Count(image, {80, 360, 80, 100}, Green), 60); // the line A-C, away from its label
}

TEST(Measuring, RubberBandRunsFromTheLastPickToTheMouse)
{
    QImage still = Picture();
    outline::DrawPlanMeasureView(still, {Room}, Ruler({{0, 0}}), false);
    EXPECT_EQ(Count(still, {60, 60, 230, 430}, Green), 0);
    QImage live = Picture();
    outline::MeasureView view = Ruler({{0, 0}});
    view.mouse = QPoint(650, 500); // along the bottom side, right of D
    outline::DrawPlanMeasureView(live, {Room}, view, false);
    // A solid line would fill all 200 pixels of this row, so a count between the two limits means
    // dots.
    const int dots = Count(live, {60, 500, 200, 1}, Green);
    EXPECT_GT(dots, 40);  // dotted
    EXPECT_LT(dots, 180);
}

TEST(Measuring, PlanGridLiesOverTheOutlineAndUnderTheCutOuts)
{
    QImage image = Picture();
    outline::MeasureView view = Ruler({});
    view.gridOn = true;
    view.figureHeight = 400; // step 20 cm, a line every 20 pixels
    const auto drawn = outline::DrawPlanMeasureView(image, {Room, Hole}, view, false);
    ASSERT_TRUE(drawn && drawn->grid);
    EXPECT_DOUBLE_EQ(drawn->grid->step, 20);
    EXPECT_EQ(drawn->grid->editStep, QString("20"));
    const QRgb grid = QColor(200, 200, 200).rgb();
    // Both columns lie on a grid line, as 240 and 140 are multiples of 20; only the second is
    // hidden, since the cut-out covers the grid.
    EXPECT_GT(Count(image, {290, 260, 1, 80}, grid), 10); // x 240 in the outline
    EXPECT_EQ(Count(image, {190, 310, 1, 80}, grid), 0);  // x 140 in the cut-out
}

TEST(Measuring, StalePicksAreLeftOutOfTheDrawing)
{
    QImage image = Picture();
    // The outline has no tenth vertex and there is no fourth contour; the view is still drawn,
    // without frames for them.
    EXPECT_TRUE(outline::DrawPlanMeasureView(image, {Room}, Ruler({{0, 9}, {3, 0}}), false));
    EXPECT_EQ(Count(image, image.rect(), Red), 0);
}

TEST(Measuring, TriangleAndProtractorModesMarkTheirPicks)
{
    outline::MeasureView view = Ruler({{0, 0}, {0, 0}, {0, 2}});
    view.protractor = true;
    QImage triangle = Picture();
    ASSERT_TRUE(outline::DrawPlanMeasureView(triangle, {Room}, view, false));
    EXPECT_EQ(triangle.pixel(347, 97), Blue); // the first three picks framed in blue
    view.ruler = false;
    QImage angles = Picture();
    ASSERT_TRUE(outline::DrawPlanMeasureView(angles, {Room}, view, false));
    EXPECT_EQ(angles.pixel(347, 97), Blue);
    EXPECT_EQ(Count(angles, angles.rect(), Red), 0);
}

TEST(Measuring, CuttingFormShowsWorkValuesDividedByTheShrinkDivisor)
{
    cutting::CutGeometry work;
    // film 0..240 across, 0..320 up: 300 x 400 room cm with Kusad 0.2
    work.workContours = {{{0, 0}, {0, 320}, {240, 320}, {240, 0}}};
    work.strips = work.workContours;
    outline::MeasureView view = Ruler({});
    view.figureHeight = 400;
    QImage shrunk = Picture();
    ASSERT_TRUE(outline::DrawCutMeasureView(shrunk, work, 0, 0.8, view));
    EXPECT_EQ(shrunk.pixel(120, 100), Blue);  // the top side at y 400, pixel 500 - 400
    EXPECT_EQ(shrunk.pixel(340, 400), White); // inside, left of the right side at x 300
    // With divisor 1 the film keeps its own size: the right side lies at 50 + 240 = 290, so pixel
    // 340 is now outside.
    QImage plain = Picture();
    ASSERT_TRUE(outline::DrawCutMeasureView(plain, work, 0, 1, view));
    EXPECT_EQ(plain.pixel(120, 180), Blue);   // the top side at y 320
    EXPECT_EQ(plain.pixel(120, 100), Face);
    EXPECT_EQ(plain.pixel(340, 400), Face);
}

TEST(Measuring, CuttingFormDrawsTheSeamsDotted)
{
    cutting::CutGeometry work;
    work.workContours = {{{0, 0}, {0, 400}, {300, 400}, {300, 0}}};
    work.seamHits = {{0, 0, 0, 150, 0}, {0, 1, 0, 150, 400}};
    work.strips = {{{0, 0}, {0, 400}, {150, 400}, {300, 400}, {300, 0}, {150, 0}}};
    outline::MeasureView view = Ruler({});
    view.showDimensions = false;
    QImage image = Picture();
    ASSERT_TRUE(outline::DrawCutMeasureView(image, work, 1, 1, view));
    // The seam at x 150 falls on pixel column 200. The 300 rows from 150 to 449 stay clear of the
    // top and bottom sides at 100 and 500, so those sides add nothing to the count; a solid seam
    // would give 300.
    const int dots = Count(image, {200, 150, 1, 300}, Blue);
    EXPECT_GT(dots, 60);
    EXPECT_LT(dots, 250);
}

} // namespace
