#include "cutting/cutdrawing.h"

#include "shapes.h"

#include <gtest/gtest.h>

namespace {

using cuttingtest::Rectangle;
using cuttingtest::SideTableOf;

cutting::CutResult Layout(const plan::ContourSet &contours, double rollWidth)
{
    cutting::CutInput input;
    input.contours = contours;
    input.sideTable = SideTableOf(contours);
    input.figureReady = true;
    input.outlineBuilt = true;
    input.rollWidth = rollWidth;
    return cutting::ComputeCutLayout(input).value_or(cutting::CutResult{});
}

int CountPixels(const QImage &image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == colour;
    return count;
}

TEST(CutDrawing, ScaleFitsTheFigureIntoThePicture)
{
    EXPECT_DOUBLE_EQ(cutting::CutDrawScale(500, 300, 600, 400), 0.6);
    EXPECT_DOUBLE_EQ(cutting::CutDrawScale(0, 0, 600, 400), 1.0);
}

TEST(CutDrawing, RoomWithTwoSeams)
{
    const cutting::CutResult result = Layout({Rectangle(500, 300)}, 200);
    ASSERT_EQ(result.seamCount, 2);
    QImage image(600, 400, QImage::Format_RGB32);
    const cutting::CutDrawing drawing = cutting::DrawCutLayout(image, result, {});
    EXPECT_DOUBLE_EQ(drawing.drawScale, 0.6);
    EXPECT_FALSE(drawing.grid.has_value());
    EXPECT_EQ(image.pixel(595, 5), plan::ButtonFace.rgb());
    EXPECT_EQ(image.pixel(230, 260), QColor(Qt::white).rgb()); // inside the room
    // the outline: x 0 to 500 is pixels 50 to 350, y 0 to 300 is 350 up to 170
    EXPECT_EQ(image.pixel(200, 350), QColor(Qt::blue).rgb());
    EXPECT_EQ(image.pixel(350, 300), QColor(Qt::blue).rgb());
    // the first seam at x 199.999 is the dotted column 169
    int seamPixels = 0;
    for (int y = 180; y < 240; ++y)
        seamPixels += image.pixel(169, y) == QColor(Qt::blue).rgb();
    EXPECT_GT(seamPixels, 5);
    EXPECT_LT(seamPixels, 60);

    QImage bare(600, 400, QImage::Format_RGB32);
    cutting::CutView noDimensions;
    noDimensions.showDimensions = false;
    cutting::DrawCutLayout(bare, result, noDimensions);
    EXPECT_GT(CountPixels(bare, QColor(Qt::white).rgb()),
              CountPixels(image, QColor(Qt::white).rgb()));
}

TEST(CutDrawing, SeamCrossingTheOutlineFourTimesIsTwoLines)
{
    // a room with a notch from the right: the seam at x 150 crosses y 300, 200, 100 and 0
    const cutting::CutResult result = Layout(
        {{{0, 0}, {0, 300}, {300, 300}, {300, 200}, {100, 200}, {100, 100}, {300, 100}, {300, 0}}},
        150);
    ASSERT_GE(result.seamCount, 1);
    ASSERT_NEAR(result.seamX[0], 149.999, 1e-9);
    QImage image(600, 400, QImage::Format_RGB32);
    cutting::DrawCutLayout(image, result, {}); // 1 pixel a cm: the seam is column 199
    const auto bluePixels = [&image](int from, int to) {
        int count = 0;
        for (int y = from; y < to; ++y)
            count += image.pixel(199, y) == QColor(Qt::blue).rgb();
        return count;
    };
    EXPECT_GT(bluePixels(110, 140), 3); // y 210 to 290: the upper arm
    EXPECT_EQ(bluePixels(210, 240), 0); // y 110 to 190: the notch
    EXPECT_GT(bluePixels(310, 340), 3); // y 10 to 90: the lower arm
}

TEST(CutDrawing, GridTakesTheTypedOrTheAutomaticStep)
{
    const cutting::CutResult result = Layout({Rectangle(400, 520)}, 320);
    QImage image(600, 700, QImage::Format_RGB32);
    cutting::CutView view;
    view.gridOn = true;
    cutting::CutDrawing drawing = cutting::DrawCutLayout(image, result, view);
    ASSERT_TRUE(drawing.grid.has_value());
    EXPECT_EQ(drawing.grid->step, 30);
    EXPECT_EQ(drawing.grid->editStep, "30");
    view.gridStepText = "50";
    drawing = cutting::DrawCutLayout(image, result, view);
    EXPECT_EQ(drawing.grid->step, 50);
    EXPECT_FALSE(drawing.grid->editStep.has_value());
}

} // namespace
