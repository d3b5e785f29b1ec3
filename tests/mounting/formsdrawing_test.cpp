// The frame and the mapping of the additions drawing.
#include "additions/formsdrawing.h"

#include <gtest/gtest.h>

namespace {

TEST(FormsFrame, MovesEveryContourToTheAxesAndKeepsTheExtents)
{
    const additions::FormsFrame frame =
        additions::ShiftedFigure({{{10, 20}, {10, 220}, {310, 220}}, {{50, 5}, {60, 5}, {60, 15}}});
    EXPECT_EQ(frame.contours[0][0], (plan::PlanPoint{0, 15}));
    EXPECT_EQ(frame.contours[1][0], (plan::PlanPoint{40, 0}));
    EXPECT_EQ(frame.FigureWidth, 300);
    EXPECT_EQ(frame.FigureHeight, 215);
    EXPECT_TRUE(additions::ShiftedFigure({}).contours.empty());
}

TEST(FormsFrame, ScaleFillsTheSmallerSideLessItsMargins)
{
    additions::FormsFrame wide;
    wide.FigureWidth = 300;
    wide.FigureHeight = 200;
    EXPECT_DOUBLE_EQ(additions::FormsDrawScale(wide, 700, 900), 2.0); // 600 pixels for 300 cm
    additions::FormsFrame dot;
    EXPECT_DOUBLE_EQ(additions::FormsDrawScale(dot, 700, 900), 1.0);
}

TEST(FormsMapping, APixelAndItsPointAreInverses)
{
    const additions::FormsMapping mapping{2, 400};
    EXPECT_EQ(mapping.Pixel({50, 50}), QPoint(150, 250));
    EXPECT_EQ(mapping.Point({150, 250}), (plan::PlanPoint{50, 50}));
    EXPECT_EQ(mapping.Pixel({-0.4, 0}), QPoint(50, 350)); // truncated toward zero
    EXPECT_EQ((additions::FormsMapping{0, 400}.Point({60, 340})), (plan::PlanPoint{10, 10}));
}

} // namespace
