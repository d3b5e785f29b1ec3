// What the mouse hits and where a dimension snaps on the additions drawing, and the symbols drawn.
#include "mounting/mountdrawing.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <string>

namespace {

// Clockwise from the origin, so the side of corner 0 runs up +Y to (0, 400); placements 0 and 2
// are measured from a corner's side.
const plan::ContourSet Room{{{0, 0}, {0, 400}, {300, 400}, {300, 0}}};

// The statement has to be one ReadMountElement accepts, since the optional is dereferenced
// unchecked.
mounting::MountElement Element(const char *statement)
{
    return *mounting::ReadMountElement(statement);
}

struct HitCase {
    const char *name;
    const char *statement;
    plan::PlanPoint point;
    bool hit;
};

class HitTest : public testing::TestWithParam<HitCase> {};

TEST_P(HitTest, PicksInsideTheElementsBox)
{
    const HitCase &c = GetParam();
    EXPECT_EQ(mounting::HitElement(Room, {Element(c.statement)}, c.point).has_value(), c.hit);
}

// The round chandelier is hit 9.9 off its centre on both axes, about 14 away in a straight line:
// its radius of 10 makes a square box, not a circle. The bounds are exclusive, so x = 110 misses.
// A 40 by 20 rectangle reaches 20 along X and 10 along Y, so y = 109 is in and 111 out; turned by
// 90 degrees the two reaches swap. A dimension is not picked even at its start point.
INSTANTIATE_TEST_SUITE_P(
    Mounting, HitTest,
    testing::Values(
        HitCase{"roundChandelierInside", "Form1(21,1,1,0,100,100,10,0,0);", {109.9, 90.1}, true},
        HitCase{"roundChandelierOnItsEdge", "Form1(21,1,1,0,100,100,10,0,0);", {110, 100}, false},
        HitCase{"rectangleAlongX", "Form1(21,0,1,0,100,100,40,20,0);", {119, 109}, true},
        HitCase{"rectangleBeyondHalfLength", "Form1(21,0,1,0,100,100,40,20,0);", {119, 111}, false},
        HitCase{"rectangleTurned90", "Form1(24,0,1,0,100,100,40,20,90);", {109, 119}, true},
        HitCase{"hookFixedRadius", "Form1(22,0,1,0,50,50,4);", {53.9, 46.1}, true},
        // from corner 0, whose side runs up +Y: 10 across and 50 along stands at (10, 50)
        HitCase{"lampFromCorner", "Form1(20,0,0,0,10,50,4);", {12, 52}, true},
        // placement 2 is no absolute position: it is taken from the corner like 0
        HitCase{"placementTwoFromCorner", "Form1(20,0,2,0,10,50,4);", {12, 52}, true},
        HitCase{"placementTwoNotAbsolute", "Form1(20,0,2,0,10,50,4);", {10, 50 + 40}, false},
        HitCase{"dimensionNever", "Form1(25,0,0,0,0,0,30,40);", {0, 0}, false}),
    [](const auto &row) { return std::string(row.param.name); });

// The lamp's box spans x from 90 to 110 and the pipe's from 95 to 115, so 102 lies in both and 92
// in the lamp's alone. The result is an index into the vector, not the statement's number: Form2
// is 1u.
TEST(Hit, TheLaterOfTwoOverlappingElementsWins)
{
    const std::vector<mounting::MountElement> elements{Element("Form1(20,0,1,0,100,100,10);"),
                                                       Element("Form2(23,0,1,0,105,100,10);"),
                                                       Element("Form3(20,0,1,0,300,300,4);")};
    EXPECT_EQ(mounting::HitElement(Room, elements, {102, 100}), 1u);
    EXPECT_EQ(mounting::HitElement(Room, elements, {92, 100}), 0u);
    EXPECT_FALSE(mounting::HitElement(Room, elements, {200, 200}));
}

TEST(Snap, TakesTheLastVertexLessThanFivePixelsAwayOnBothAxes)
{
    const plan::ContourSet close{{{0, 0}, {0, 100}, {1, 101}, {100, 0}}};
    // scale 2: 2.5 cm are 5 pixels, not less
    EXPECT_EQ(mounting::SnapToVertex(close, {2.5, 0}, 2), (plan::PlanPoint{2.5, 0}));
    // 2.4 cm are 4.8 pixels and 1 cm is 2, both under the limit, so the corner replaces the point.
    EXPECT_EQ(mounting::SnapToVertex(close, {2.4, 1}, 2), (plan::PlanPoint{0, 0}));
    // both corners in reach: the later one
    EXPECT_EQ(mounting::SnapToVertex(close, {0.5, 100.5}, 2), (plan::PlanPoint{1, 101}));
}

TEST(Symbols, LampIsACircleOfItsRadiusWithItsNumberBeside)
{
    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // At scale 2 the plan's (0, 0) lands on pixel (50, 350) and the radius of 4 becomes 8
        // pixels.
        mounting::DrawMountElements(painter, {2, 400}, Room,
                                    {Element("Form1(20,0,1,0,0,0,4);")}, 1);
    }
    // the box (42, 342) to (58, 358): its left and right ends carry the green pen
    EXPECT_EQ(image.pixelColor(42, 350).green(), 128);
    EXPECT_EQ(image.pixelColor(58, 350).green(), 128);
    EXPECT_EQ(image.pixelColor(50, 350), plan::ButtonFace); // filled with the brush
    EXPECT_EQ(image.pixelColor(38, 350), QColor(Qt::white));
    bool numberBelowRight = false; // the "1" from (55, 355) on
    for (int x = 55; x < 65; ++x)
        for (int y = 355; y < 372; ++y)
            numberBelowRight |= image.pixelColor(x, y) != QColor(Qt::white) &&
                                image.pixelColor(x, y) != plan::ButtonFace;
    EXPECT_TRUE(numberBelowRight);
}

TEST(Preview, PlacementSizesDefaultWhereTheSelectionKeepsZero)
{
    mounting::PreviewShape split;
    split.page = 5;
    // Only the page is set: placing fills in 8 and 4, selecting leaves the size at 0, except for
    // the pipe below, which gets 4 even then.
    const auto placed = mounting::PreviewSizes(split, mounting::PreviewStyle::Placement);
    EXPECT_EQ(placed.size, 8);
    EXPECT_EQ(placed.length, 4);
    const auto selected = mounting::PreviewSizes(split, mounting::PreviewStyle::Selection);
    EXPECT_EQ(selected.size, 0);
    mounting::PreviewShape pipe;
    pipe.page = 4;
    EXPECT_EQ(mounting::PreviewSizes(pipe, mounting::PreviewStyle::Selection).size, 4);
}

} // namespace
