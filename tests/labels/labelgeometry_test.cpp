/*
 * Checks the plain geometry under the label placement against values worked out by hand: how near
 * a point lies to a segment, whether a segment meets a box, which pixels the taken boxes cover,
 * and where a label may stand around a point. Nearness runs from a table of cases, the rest as
 * single tests, and no state passes between them.
 */
#include "labels/labelgeometry.h"

#include <gtest/gtest.h>

namespace {

struct NearCase {
    const char *name;
    QLineF segment;
    QPointF point;
    double reach;
    bool near;
};

class LabelNearTest : public testing::TestWithParam<NearCase> {};

// Worked out by hand: the nearest point of the segment is its foot or an end.
TEST_P(LabelNearTest, ComesNearerThanItsReach)
{
    const NearCase &c = GetParam();
    EXPECT_EQ(labels::Near(c.segment, c.point, c.reach), c.near);
}

// Near compares strictly, so a point 3 away is not within a reach of 3. The point (13, 4) lies 3
// past the end (10, 0) and 4 beside it, thus 5 away: refused at 5, taken at 5.01. A reach of -4
// must fail even on the segment, which comparing squares alone would let through.
INSTANTIATE_TEST_SUITE_P(
    Labels, LabelNearTest,
    testing::Values(
        NearCase{"footWithin", {0, 0, 10, 0}, {5, 2.9}, 3, true},
        NearCase{"footJustAtReach", {0, 0, 10, 0}, {5, 3}, 3, false},
        NearCase{"pastTheEndByAThreeFourFive", {0, 0, 10, 0}, {13, 4}, 5, false},
        NearCase{"pastTheEndWithin", {0, 0, 10, 0}, {13, 4}, 5.01, true},
        NearCase{"offTheSegmentsBox", {0, 0, 10, 10}, {30, -30}, 5, false},
        NearCase{"onTheDiagonal", {0, 0, 10, 10}, {6, 4}, 1.5, true},
        NearCase{"aPointSegment", {2, 2, 2, 2}, {2, 4}, 2.5, true},
        NearCase{"noReach", {0, 0, 10, 0}, {5, 0}, 0, false},
        NearCase{"negativeReach", {0, 0, 10, 0}, {5, 0}, -4, false}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(LabelGeometry, ASegmentMeetsABoxWhereItCrossesOrEndsInIt)
{
    const QRectF box(QPointF(10, 10), QPointF(20, 20));
    EXPECT_TRUE(labels::SegmentMeetsBox({0, 15, 30, 15}, box));  // across
    EXPECT_TRUE(labels::SegmentMeetsBox({15, 15, 40, 40}, box)); // from inside
    // Touching is enough: the segment ends exactly on the box's corner (5, 10).
    EXPECT_TRUE(labels::SegmentMeetsBox({0, 10, 5, 10}, QRectF(QPointF(5, 0), QPointF(9, 10))));
    EXPECT_FALSE(labels::SegmentMeetsBox({0, 0, 9, 30}, box));   // past its left edge
    EXPECT_FALSE(labels::SegmentMeetsBox({0, 25, 40, 35}, box)); // below it
}

TEST(LabelGeometry, TheBoxesTakenAreMetByTheirPixelsWhereverTheMaskKeepsThem)
{
    labels::BoxCover cover;
    cover.Add(QRect(100, 100, 20, 10));
    cover.Add(QRect(0, 0, 5000, 5000)); // wider than the mask takes: kept apart
    cover.Add(QRect(300, 40, 0, 8));    // no width: kept apart
    EXPECT_EQ(cover.Apart().size(), 2U);
    EXPECT_TRUE(cover.Meets(QRect(119, 109, 3, 3)));
    EXPECT_TRUE(cover.Covered(QPoint(100, 100)));
    // Covered asks the mask only: this pixel lies in the 5000 wide box, but that one is kept
    // apart. Meets looks at both.
    EXPECT_FALSE(cover.Covered(QPoint(120, 100)));
    EXPECT_FALSE(cover.Meets(QRect(6000, 6000, 10, 10)));
    EXPECT_TRUE(cover.Meets(QRect(4990, 4990, 30, 30)));
    EXPECT_FALSE(cover.Meets(QRect(4990, 4990, 0, 30))); // an empty box meets nothing

    labels::BoxCover small;
    small.Add(QRect(10, 10, 10, 10));
    EXPECT_FALSE(small.Meets(QRect(20, 10, 5, 5))); // beside it, not on it
    EXPECT_TRUE(small.Meets(QRect(19, 19, 5, 5)));
}

TEST(LabelGeometry, ThePlacesAroundAPointStandOffItByTheGap)
{
    const QSize size(20, 10);
    // Places are top left corners: the left ones start at 50 - 3 - 20 = 27, the upper ones at 50 -
    // 3 - 10 = 37, the level ones at 50 - 10 / 2 = 45.
    const std::vector<QPoint> around = labels::Around(QPoint(50, 50), size, 3);
    ASSERT_EQ(around.size(), 6U);
    EXPECT_EQ(around[0], QPoint(53, 53));                // right below
    EXPECT_EQ(around[1], QPoint(53, 37));                // right above
    EXPECT_EQ(around[2], QPoint(27, 37));                // left above
    EXPECT_EQ(around[3], QPoint(27, 53));                // left below
    EXPECT_EQ(around[4], QPoint(53, 45));                // level, right
    EXPECT_EQ(around[5], QPoint(27, 45));                // level, left
    for (const QPoint &at : around)
        EXPECT_FALSE(QRect(at, size).contains(QPoint(50, 50)));
}

} // namespace
