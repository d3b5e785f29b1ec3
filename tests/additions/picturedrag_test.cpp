#include "additions/picturedrag.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using additions::PicturePart;
using plan::PlanPoint;

// A room whose first side runs from (0, 0) along +X, and one whose first side runs up +Y.
const plan::ContourSet AlongX{{{0, 0}, {400, 0}, {400, -300}, {0, -300}}};
const plan::ContourSet AlongY{{{0, 0}, {0, 300}, {400, 300}, {400, 0}}};

void ExpectPoint(PlanPoint got, PlanPoint want)
{
    EXPECT_NEAR(got.x, want.x, 1e-9);
    EXPECT_NEAR(got.y, want.y, 1e-9);
}

TEST(PictureDrag, ThePreviewOutlinesSideAAlongTheSideAndTheRestToItsRight)
{
    const additions::PicturePlace place = additions::PlaceAt(AlongX, 0, 0, {10, 20});
    const auto corners = additions::PictureCorners(place, 100, 0.5);
    ExpectPoint(corners[0], {10, 20});
    ExpectPoint(corners[1], {110, 20});
    ExpectPoint(corners[2], {110, -30});
    ExpectPoint(corners[3], {10, -30});
    // a corner number past the last point: side a along the x axis, turned by the angle
    const auto turned = additions::PictureCorners(additions::PlaceAt(AlongX, 99, 90, {0, 0}),
                                                  10, 1);
    ExpectPoint(turned[1], {0, -10});
    // at the last point of a contour the side is the closing one, towards point 0
    const auto closing = additions::PictureCorners(additions::PlaceAt(AlongY, 3, 0, {0, 0}),
                                                   10, 1);
    ExpectPoint(closing[1], {-10, 0});
}

struct HitCase {
    const char *name;
    PlanPoint point;
    bool inside;
};
class PictureHit : public testing::TestWithParam<HitCase> {};

// The picture of the preview example covers 10 < x < 110 and -30 < y < 20, edges excluded.
TEST_P(PictureHit, IsStrictlyInside)
{
    outline::FormTokens tokens;
    tokens.kind = 16;
    tokens.anchor = 0;
    tokens.values = {10, 20, 0, 100, 0.5, 1}; // along the side 10, across it 20: down from y 0
    const std::optional<additions::PicturePlace> place = additions::PlacePicture(AlongX, tokens);
    ASSERT_TRUE(place);
    ExpectPoint(place->anchor, {10, -20});
    tokens.values = {10, -20, 0, 100, 0.5, 1};
    const additions::PicturePlace up = *additions::PlacePicture(AlongX, tokens);
    ExpectPoint(up.anchor, {10, 20});
    EXPECT_EQ(additions::InsidePicture(additions::PictureLocal(up, GetParam().point), 100, 0.5),
              GetParam().inside);
}

INSTANTIATE_TEST_SUITE_P(PictureDrag, PictureHit,
                         testing::Values(HitCase{"middle", {60, -5}, true},
                                         HitCase{"nearCorner", {109.9, -29.9}, true},
                                         HitCase{"leftEdge", {10, 0}, false},
                                         HitCase{"topEdge", {60, 20}, false},
                                         HitCase{"bottomEdge", {60, -30}, false},
                                         HitCase{"pastRight", {111, 0}, false}),
                         [](const auto &row) { return std::string(row.param.name); });

TEST(PictureDrag, APictureAtACornerThatIsNoPointIsNowhere)
{
    outline::FormTokens tokens;
    tokens.anchor = 4;
    tokens.values = {0, 0, 0, 100, 0.5, 1};
    EXPECT_FALSE(additions::PlacePicture(AlongX, tokens));
}

struct PartCase {
    const char *name;
    PlanPoint local; // across, along; the picture is 50 wide and 100 high, 1 pixel a cm
    PicturePart part;
};
class PressedPart : public testing::TestWithParam<PartCase> {};

TEST_P(PressedPart, CornersWithinFivePixelsResizeTheRestMoves)
{
    EXPECT_EQ(additions::PressedPart(GetParam().local, 100, 0.5, 1), GetParam().part);
}

INSTANTIATE_TEST_SUITE_P(
    PictureDrag, PressedPart,
    testing::Values(PartCase{"bottomLeft", {2, 2}, PicturePart::BottomLeft},
                    PartCase{"topLeft", {2, 97}, PicturePart::TopLeft},
                    PartCase{"topRight", {48, 97}, PicturePart::TopRight},
                    PartCase{"bottomRight", {48, 2}, PicturePart::BottomRight},
                    PartCase{"leftEdgeMiddle", {2, 50}, PicturePart::Body},
                    PartCase{"leftEdgeElsewhere", {2, 30}, PicturePart::Body},
                    PartCase{"body", {25, 50}, PicturePart::Body}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(PictureDrag, ACornerDragChangesOnlyTheHeight)
{
    EXPECT_DOUBLE_EQ(additions::DraggedHeight(PicturePart::TopRight, 100, 10), 110);
    EXPECT_DOUBLE_EQ(additions::DraggedHeight(PicturePart::TopLeft, 100, -30), 70);
    EXPECT_DOUBLE_EQ(additions::DraggedHeight(PicturePart::BottomLeft, 100, 10), 90);
    EXPECT_DOUBLE_EQ(additions::DraggedHeight(PicturePart::BottomRight, 100, 130), 30);
    EXPECT_DOUBLE_EQ(additions::DraggedHeight(PicturePart::Body, 100, 10), 100);
}

// A drop gives back the offsets of the place it was dropped at, on any side: the drag of
// 20 cm to the right of a side running up +Y is 20 more across it and nothing along it.
TEST(PictureDrag, ADropIsWrittenAsOffsetsFromTheCorner)
{
    ExpectPoint(additions::OffsetsAt(AlongY, 0, {20, 30}), {30, 20});
    const plan::ContourSet slanted{{{100, 100}, {130, 140}, {0, 300}}};
    outline::FormTokens tokens;
    tokens.values = {12.5, -7.25, 30, 10, 1, 1};
    const additions::PicturePlace place = *additions::PlacePicture(slanted, tokens);
    ExpectPoint(additions::OffsetsAt(slanted, 0, place.anchor), {12.5, -7.25});
}

} // namespace
