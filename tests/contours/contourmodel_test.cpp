#include "contours/contourhistory.h"
#include "contours/contourmodel.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using contours::ContourModel;

TEST(ContourText, RoundTripsAndReadsLeniently)
{
    const ContourModel model{{{0, 0}, {300, 0}, {150, 250.12346}}, {}};
    const std::string text = contours::BuildContourText(model);
    EXPECT_EQ(text, "a0.0000;0.0000;300.0000;0.0000;150.0000;250.1235;a");
    const ContourModel back = contours::ParseContourText(text);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0][2], (plan::PlanPoint{150, 250.1235}));
    EXPECT_TRUE(back[1].empty());
    EXPECT_EQ(contours::ParseContourText("a1;2;3;4;a"),
              (ContourModel{{{1, 2}, {3, 4}}, {}}));
    EXPECT_EQ(contours::ParseContourText("a1;2;3"), (ContourModel{{{1, 2}}}));
    EXPECT_EQ(contours::ParseContourText("a1,5;x;;2;"), (ContourModel{{{1, 0}, {0, 2}}}));
    EXPECT_TRUE(contours::ParseContourText("").empty());
    EXPECT_EQ(contours::BuildContourText({}), "");
}

// One step of the history table: an edit to `text`, an undo or a redo, and what shows after it.
struct HistoryStep {
    char action; // 'e' edit, 'u' undo, 'r' redo
    const char *text; // the edit's new text; for undo and redo the text shown after the step
    int stepIndex;
    bool canUndo;
    bool canRedo;
};

// Entries are only appended: after an undo and a new edit, redo walks on into the later edits
// of either branch (T1 T0 T1 T2 T3), and undo back to the opening never loses a state.
TEST(ContourHistory, FollowsTheAppendOnlyTable)
{
    const HistoryStep steps[] = {
        {'e', "T1", 1, true, false}, {'e', "T2", 2, true, false}, {'u', "T1", 1, true, true},
        {'e', "T3", 2, true, true},  {'u', "T1", 1, true, true},  {'u', "T0", 0, false, true},
        {'u', "T0", 0, false, true}, {'r', "T1", 1, true, true},  {'r', "T2", 2, true, true},
        {'r', "T3", 3, true, false}, {'r', "T3", 3, true, false},
    };
    contours::ContourHistory history;
    std::string shown = "T0";
    for (const HistoryStep &step : steps) {
        SCOPED_TRACE(testing::Message() << step.action << " -> " << step.text);
        if (step.action == 'e') {
            history.Record(shown, step.text);
            shown = step.text;
        } else {
            shown = (step.action == 'u' ? history.Undo() : history.Redo()).value_or(shown);
        }
        EXPECT_EQ(shown, step.text);
        EXPECT_EQ(history.StepIndex, step.stepIndex);
        EXPECT_EQ(history.CanUndo(), step.canUndo);
        EXPECT_EQ(history.CanRedo(), step.canRedo);
    }
    EXPECT_EQ(history.UndoList, (std::vector<std::string>{"T0", "T1", "T1"}));
    EXPECT_EQ(history.RedoList, (std::vector<std::string>{"T1", "T2", "T3"}));
    history.Saved();
    EXPECT_EQ(history.StepIndex, 0);
    EXPECT_FALSE(history.Undo());
    EXPECT_FALSE(history.Redo());
}

TEST(ContourPoints, AreNamedAndListedInOneRunningOrder)
{
    const ContourModel model{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{5, 5}, {300, 250.5}, {6, 6}}};
    EXPECT_EQ(contours::PointAt(model, 5), (contours::PointRef{1, 1}));
    EXPECT_FALSE(contours::PointAt(model, 7));
    EXPECT_EQ(contours::RunningNumber(model, {1, 2}), 6);
    const std::vector<std::string> lines = contours::PointListLines(model);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[5], "F: x=300.00, y=250.50");
}

TEST(ContourFit, MovesContourZerosBoxToTheOriginAndFitsItsLargerExtent)
{
    ContourModel model{{{120, 80}, {520, 80}, {520, 380}, {120, 380}}, {{100, 60}, {130, 90}}};
    const contours::DrawFit fit = contours::FitToImage(model, 600, 500);
    EXPECT_DOUBLE_EQ(fit.DrawScale, 1.0);
    EXPECT_DOUBLE_EQ(fit.FigureWidth, 400);
    EXPECT_DOUBLE_EQ(fit.FigureHeight, 300);
    EXPECT_EQ(model[0][0], (plan::PlanPoint{0, 0}));
    EXPECT_EQ(model[1][0], (plan::PlanPoint{-20, -20})); // only contour 0 decides the shift
    EXPECT_EQ(contours::ToPixel({0, 0}, fit.DrawScale, 500), QPoint(50, 450));
    EXPECT_EQ(contours::ToPixel({400, 300}, fit.DrawScale, 500), QPoint(450, 150));
    ContourModel upright{{{0, 0}, {0, 300}}};
    EXPECT_DOUBLE_EQ(contours::FitToImage(upright, 600, 500).FigureWidth, 1000);
    // an image with no room for the margins still draws at a small positive scale
    EXPECT_GT(contours::FitToImage(model, 80, 80).DrawScale, 0);
    EXPECT_EQ(contours::ToModel({50, 450}, 0, 500), (plan::PlanPoint{-5, -5}));
}

struct GridCase {
    const char *name;
    double width, height, scale;
    double step;
    int countX, countY;
};
class ContourGrid : public testing::TestWithParam<GridCase> {};

TEST_P(ContourGrid, FollowsTheHeightAndStaysReadable)
{
    const GridCase &c = GetParam();
    const contours::Grid grid = contours::GridFor(c.width, c.height, c.scale);
    EXPECT_DOUBLE_EQ(grid.step, c.step);
    EXPECT_EQ(grid.countX, c.countX);
    EXPECT_EQ(grid.countY, c.countY);
}

INSTANTIATE_TEST_SUITE_P(
    Contours, ContourGrid,
    testing::Values(GridCase{"height347", 800, 347, 1, 40, 20, 9},
                    GridCase{"height300", 400, 300, 1, 30, 14, 10},
                    GridCase{"emptyDrawing", 1000, 1000, 0.5, 100, 10, 10},
                    GridCase{"flat", 500, 0, 1, 50, 10, 0},
                    // a tenth of 1 cm would be 10 001 lines under a pixel apart: 6.4 cm
                    GridCase{"veryFlat", 1000, 1, 0.8, 6.4, 157, 1}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(ContourEdits, RescaleByABKeepsAAndScalesEveryDistanceFromIt)
{
    const ContourModel model{{{10, 10}, {10, 260}, {210, 260}}, {{60, 60}}};
    const std::optional<ContourModel> doubled = contours::RescaledByAB(model, 500);
    ASSERT_TRUE(doubled);
    EXPECT_EQ((*doubled)[0][0], (plan::PlanPoint{10, 10}));
    EXPECT_EQ((*doubled)[0][1], (plan::PlanPoint{10, 510}));
    EXPECT_EQ((*doubled)[0][2], (plan::PlanPoint{410, 510}));
    EXPECT_EQ((*doubled)[1][0], (plan::PlanPoint{110, 110}));
    EXPECT_FALSE(contours::RescaledByAB(model, 0));
    EXPECT_FALSE(contours::RescaledByAB({{{1, 1}, {1, 1}, {2, 2}}}, 100));
    EXPECT_FALSE(contours::RescaledByAB({{{1, 1}}}, 100));
}

TEST(ContourEdits, APointIsPickedWithinFourPixelsLowerContourFirst)
{
    const ContourModel model{{{100.7, 50}, {300, 0}}, {{101, 50}}};
    EXPECT_EQ(contours::PickPoint(model, {98, 50}, 2), (contours::PointRef{0, 0}));
    EXPECT_EQ(contours::PickPoint(model, {102, 50}, 2), (contours::PointRef{0, 0}));
    EXPECT_FALSE(contours::PickPoint(model, {97.9, 50}, 2));
    EXPECT_FALSE(contours::PickPoint(model, {100, 50}, 0));
}

TEST(ContourEdits, ANewPointGoesWhereTheDialogSays)
{
    ContourModel model;
    contours::PlaceNewPoint(model, {1, 1}, std::nullopt);
    EXPECT_EQ(model, (ContourModel{{{1, 1}}}));
    contours::PlaceNewPoint(model, {2, 2}, std::nullopt);
    EXPECT_EQ(model, (ContourModel{{{1, 1}, {2, 2}}}));
    contours::PlaceNewPoint(model, {3, 3}, contours::NewPointPlace{false, 0, 1});
    EXPECT_EQ(model, (ContourModel{{{1, 1}, {3, 3}, {2, 2}}}));
    contours::PlaceNewPoint(model, {4, 4}, contours::NewPointPlace{false, 0, 3});
    EXPECT_EQ(model[0].back(), (plan::PlanPoint{4, 4}));
    contours::PlaceNewPoint(model, {5, 5}, contours::NewPointPlace{true, 0, 4});
    EXPECT_EQ(model.size(), 2u);
    contours::PlaceNewPoint(model, {6, 6}, contours::NewPointPlace{false, 1, 0});
    EXPECT_EQ(model[1], (std::vector<plan::PlanPoint>{{5, 5}, {6, 6}})); // past its range: last
    contours::PlaceNewPoint(model, {7, 7}, std::nullopt); // the dialog cancelled
    EXPECT_EQ(contours::PointCount(model), 6);
}

TEST(ContourSave, WritesSidesThenTheFanOfDiagonalsInItsOrder)
{
    EXPECT_EQ(*contours::SaveScript({{{0, 0}, {0, 400}, {300, 0}}}),
              "Last=3;0_1=400.0000;1_2=500.0000;2_0=300.0000;");
    const std::string four = *contours::SaveScript({{{0, 0}, {0, 200}, {300, 200}, {300, 0}}});
    EXPECT_EQ(four, "Last=4;0_1=200.0000;0_2=360.5551;0_3=300.0000;1_3=360.5551;"
                    "1_2=300.0000;2_3=200.0000;3_0=300.0000;");
    std::vector<plan::PlanPoint> seven;
    for (int k = 0; k < 7; ++k)
        seven.push_back({100 * std::cos(k * 0.9), 100 * std::sin(k * 0.9)});
    const std::string script = *contours::SaveScript({seven});
    EXPECT_EQ(std::count(script.begin(), script.end(), '='), 1 + 7 + 3 * 7 - 9);
    EXPECT_FALSE(contours::SaveScript({{{0, 0}, {1, 1}}}));
    EXPECT_FALSE(contours::SaveScript({}));
}

// The plan is built again clockwise from the distances alone. A contour drawn counter-clockwise
// is written as the same contour traced clockwise from the same first corner, its holes in the
// frame of that first side, so neither comes back as a mirror image. Holes of fewer than three
// points take no number.
TEST(ContourSave, KeepsTheHandednessOfAContourDrawnEitherWay)
{
    struct Case {
        const char *name;
        std::vector<plan::PlanPoint> counter;   // as drawn, interior on the left
        std::vector<plan::PlanPoint> clockwise; // the same shape traced the other way
    };
    const std::vector<plan::PlanPoint> hole{{100, 50}, {120, 50}, {120, 70}, {100, 70}};
    const Case cases[] = {
        {"rectangle", {{0, 0}, {300, 0}, {300, 200}, {0, 200}},
         {{0, 0}, {0, 200}, {300, 200}, {300, 0}}},
        {"notchedL", {{0, 0}, {800, 0}, {800, 400}, {450, 400}, {450, 600}, {0, 600}},
         {{0, 0}, {0, 600}, {450, 600}, {450, 400}, {800, 400}, {800, 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string cw = *contours::SaveScript({c.clockwise, {{5, 5}, {6, 6}}, hole});
        EXPECT_EQ(*contours::SaveScript({c.counter, hole}), cw);
        // first side along +y: x is the offset along +x, y the offset along +y
        EXPECT_NE(cw.find("Form1(15,2,4,0,4,100.00,50.00,120.00,50.00,120.00,70.00,100.00,70.00);"),
                  std::string::npos)
            << cw;
    }
    // the notch of the L drawn counter-clockwise: after A (0,0) comes the corner at (0,600)
    EXPECT_EQ(contours::SaveScript({cases[1].counter})->substr(0, 20), "Last=6;0_1=600.0000;");
}

} // namespace
