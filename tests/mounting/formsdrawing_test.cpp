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

namespace {

// A 10 x 20 pixel black picture at corner A of a room whose first side runs up +Y.
TEST(PictureAdditions, StandUprightBesideTheirCornerAndLeaveWhiteAsItWas)
{
    const additions::FormsFrame frame =
        additions::ShiftedFigure({{{0, 0}, {0, 100}, {100, 100}, {100, 0}}});
    QImage picture(10, 20, QImage::Format_RGB32);
    picture.fill(Qt::black);
    const auto tokens = outline::ReadFormTokens("Form1(16,2,4,0,0,0,0,20,0.5,7);");
    ASSERT_TRUE(tokens);
    QImage image(300, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixelColor(100, 300, Qt::red); // beside the picture: the AND keeps it
    additions::DrawPictureAdditions(image, frame, {2, 400}, {{*tokens, picture}});
    // 20 cm high and 10 wide at 2 pixels per cm, its bottom left at A's pixel (50, 350)
    EXPECT_EQ(image.pixelColor(51, 348), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(68, 312), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(72, 330), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(60, 306), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(100, 300), QColor(Qt::red));
    // a corner beyond the figure draws nothing
    QImage untouched(300, 400, QImage::Format_RGB32);
    untouched.fill(Qt::white);
    auto far = *tokens;
    far.anchor = 9;
    additions::DrawPictureAdditions(untouched, frame, {2, 400}, {{far, picture}});
    EXPECT_EQ(untouched.pixelColor(60, 330), QColor(Qt::white));
}

} // namespace
