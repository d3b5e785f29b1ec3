// The editor's fit, grid and caption anchor, and what the drawing leaves out.
#include "multitexture/editordrawing.h"

#include "plan/plandrawing.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

TEST(EditorDrawing, FitsTheLargerExtentIntoTheSmallerSide)
{
    plan::ContourSet wide{{{10, 20}, {10, 320}, {410, 320}, {410, 20}}};
    const multitexture::OutlineFit fit = multitexture::FitOutline(wide, 900, 700);
    EXPECT_DOUBLE_EQ(fit.Scale, 1.5);
    EXPECT_EQ(wide[0][0], (plan::PlanPoint{0, 0})); // moved to the axes
    EXPECT_EQ(plan::PlanPixel(wide[0][2], fit.Scale, 700), QPoint(650, 200));
    plan::ContourSet tall{{{0, 0}, {0, 400}, {300, 400}, {300, 0}}};
    EXPECT_DOUBLE_EQ(multitexture::FitOutline(tall, 900, 700).Scale, 1.5);
    plan::ContourSet line{{{0, 0}, {0, 250}}};
    const multitexture::OutlineFit thin = multitexture::FitOutline(line, 900, 700);
    EXPECT_DOUBLE_EQ(thin.FigureWidth, 100);
    EXPECT_DOUBLE_EQ(thin.Scale, 600.0 / 250);
}

TEST(EditorDrawing, GridStepIsATenthOfTheHeightToOneDigit)
{
    EXPECT_DOUBLE_EQ(multitexture::GridFor(620, 437).GridStep, 50);
    EXPECT_EQ(multitexture::GridFor(620, 437).GridColumns, 13);
    EXPECT_EQ(multitexture::GridFor(620, 437).GridRows, 9);
    EXPECT_DOUBLE_EQ(multitexture::GridFor(100, 1234).GridStep, 200);
    EXPECT_DOUBLE_EQ(multitexture::GridFor(100, 100).GridStep, 10);
    EXPECT_DOUBLE_EQ(multitexture::GridFor(100, 0).GridStep, 50);
    // a flat figure keeps the default step: a step of its height left no countable columns;
    // at the stored precision its height is none, so it has no row
    EXPECT_EQ(multitexture::GridFor(500, 1e-9), (multitexture::EditorGrid{50, 10, 0}));
    EXPECT_EQ(multitexture::GridFor(500, 0.5), (multitexture::EditorGrid{50, 10, 1}));
}

TEST(EditorDrawing, CaptionAnchor)
{
    EXPECT_EQ(multitexture::CaptionAnchor({{0, 0}, {100, 0}, {100, 100}, {0, 100}}),
              QPoint(12, 12));
    EXPECT_EQ(multitexture::CaptionAnchor({}), QPoint(0, 0));
}

TEST(EditorDrawing, PartsOfTwoPointsAndBadPicksAreLeftOut)
{
    const plan::ContourSet square{{{0, 0}, {0, 100}, {100, 100}, {100, 0}}};
    const auto plan = multitexture::ParseData("a1;1;1;0;0;0;0;0;2;b", square);
    multitexture::EditorView view;
    view.Scale = view.PickScale = 2;
    view.RulerOn = true;
    view.RulerPicks = {0, 7}; // 7 names no point
    view.RulerPickToggle = true;
    view.ChainPoints = {9};
    QImage image(400, 400, QImage::Format_RGB32);
    multitexture::DrawEditor(image, square, plan, view);
    // the two-point part hatches nothing inside the square: its middle stays white
    EXPECT_EQ(image.pixelColor(plan::PlanPixel({50, 60}, 2, 400)), QColor(Qt::white));
}

} // namespace
