#include "additions/segmentestimate.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct SegmentCase {
    const char *name;
    double arc, height, chord, offset, side;
    std::optional<int> points;
};

class SolveSegmentTest : public testing::TestWithParam<SegmentCase> {};

TEST_P(SolveSegmentTest, EstimatesThePointsFromTheHalfAngle)
{
    const SegmentCase &c = GetParam();
    EXPECT_EQ(additions::SolveSegment(c.arc, c.height, c.chord, c.offset, c.side), c.points);
}

// Worked by hand: chord 100 and height 10 give R = 130 and a half-angle of 22.62 degrees, so
// 22.62 / 20 + 5 = 6; height 60 gives R = 50.83 < h, so 180 - 79.6 = 100.39 degrees and
// 100.39 * 14 / 180 + 5 = 12; an arc of 110 over 100 has a half-angle of about 43 degrees.
INSTANTIATE_TEST_SUITE_P(
    Additions, SolveSegmentTest,
    testing::Values(SegmentCase{"height10", 0, 10, 100, 0, 300, 6},
                    SegmentCase{"moreThanHalfACircle", 0, 60, 100, 0, 300, 12},
                    SegmentCase{"arc110", 110, 0, 100, 0, 300, 7},
                    SegmentCase{"arcShorterThanChord", 90, 0, 100, 0, 300, 5},
                    SegmentCase{"chordFromOffset", 0, 10, 0, 50, 300, 5},
                    // the chord is the whole side 300 when the offset passes it: 15.2 degrees
                    SegmentCase{"offsetBeyondSide", 0, 20, 0, 400, 300, 5},
                    SegmentCase{"arcWinsOverHeight", 110, 60, 100, 0, 300, 7},
                    SegmentCase{"neitherGiven", 0, 0, 100, 0, 300, std::nullopt},
                    SegmentCase{"halfCircle", 0, 50, 100, 0, 300, 12}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(SegmentSide, TheOutlineSideOfACornerClosesAtTheLastPointAndBeyond)
{
    const plan::ContourSet contours = {{{0, 0}, {0, 300}, {200, 300}, {200, 0}},
                                       {{50, 50}, {50, 60}, {60, 60}}};
    EXPECT_DOUBLE_EQ(*additions::OutlineSideLength(contours, 1), 200);
    EXPECT_DOUBLE_EQ(*additions::OutlineSideLength(contours, 3), 200); // D to A
    EXPECT_DOUBLE_EQ(*additions::OutlineSideLength(contours, 5), 200); // on the cut-out
    EXPECT_EQ(additions::OutlineSideLength({}, 0), std::nullopt);
}

TEST(SegmentSide, TheSideOfAPointCountsOverAllContours)
{
    const plan::ContourSet contours = {{{0, 0}, {0, 300}, {200, 300}, {200, 0}},
                                       {{50, 50}, {50, 60}, {60, 60}}};
    EXPECT_DOUBLE_EQ(additions::SideLengthAtPoint(contours, 1), 200);    // B to C
    EXPECT_DOUBLE_EQ(additions::SideLengthAtPoint(contours, 4), 10);     // first of the cut-out
    EXPECT_NEAR(additions::SideLengthAtPoint(contours, 6), 14.1421, 1e-4); // back to its first
    EXPECT_DOUBLE_EQ(additions::SideLengthAtPoint(contours, 7), 0);      // no such point
    EXPECT_DOUBLE_EQ(additions::SideLengthAtPoint(contours, -1), 0);
}

} // namespace
