#include "cutting/seamsearch.h"

#include "shapes.h"

#include <gtest/gtest.h>

namespace {

using cuttingtest::Rectangle;
using cuttingtest::SideTableOf;

// A room 300 wide and 400 long, a roll of 330 and a seam shift of 10: 320 cm usable.
// Seams along the 400 sides (lines 0 and 2) leave one strip of 310 x 400 = 124000 cm²; seams
// along the 300 sides (lines 1, 3 and 5) two strips of 300 cm, 330 + 80 wide: 123000 cm². The
// diagonals cut strips far longer than the room.
cutting::CutInput Room()
{
    const plan::ContourSet contours{Rectangle(300, 400)};
    cutting::CutInput input;
    input.contours = contours;
    input.corners = contours[0];
    input.sideTable = SideTableOf(contours);
    input.figureReady = true;
    input.outlineBuilt = true;
    input.rollWidth = 330;
    input.seamShift = 10;
    return input;
}

TEST(SeamSearch, TheLeastFilmWinsAndATieKeepsTheLowerLine)
{
    cutting::CutResult scratch;
    EXPECT_EQ(cutting::LeastFilmSeamLine(Room(), 7, scratch), 1);
    // the same layout, line by line, as the search saw it
    cutting::CutInput input = Room();
    input.seam.line = 1;
    EXPECT_NEAR(cutting::ComputeCutLayout(input)->filmArea, 12.3, 1e-9);
    input.seam.line = 0;
    EXPECT_NEAR(cutting::ComputeCutLayout(input)->filmArea, 12.4, 1e-9);
}

TEST(SeamSearch, EveryLineIsTriedWithItsProgress)
{
    std::vector<int> percents;
    cutting::CutResult scratch;
    cutting::LeastFilmSeamLine(Room(), 7, scratch,
                               [&](int percent) { percents.push_back(percent); });
    EXPECT_EQ(percents, (std::vector<int>{0, 14, 28, 42, 57, 71, 85}));
    EXPECT_EQ(cutting::LeastFilmSeamLine(Room(), 1, scratch), 0);
    EXPECT_EQ(cutting::LeastFilmSeamLine(Room(), 0, scratch), 0);
}

TEST(SeamSearch, CancelEndsTheSearchWithNoLine)
{
    int asked = 0;
    int runs = 0;
    cutting::CutResult scratch;
    EXPECT_EQ(cutting::LeastFilmSeamLine(
                  Room(), 7, scratch, [&](int) { ++runs; }, [&] { return ++asked == 3; }),
              std::nullopt);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(cutting::LeastFilmSeamLine(Room(), 7, scratch, {}, [] { return false; }), 1);
}

TEST(SeamSearch, ALineNeedingTooManySeamsIsNoChoice)
{
    // 5 km long, 3 m deep: seams across it would be 15625, along it one strip
    cutting::CutInput input = Room();
    input.contours = {Rectangle(5e6, 300)};
    input.corners = input.contours[0];
    cutting::CutResult scratch;
    input.seam.line = 0;
    ASSERT_FALSE(cutting::ComputeCutLayout(input, scratch));
    ASSERT_TRUE(scratch.seamsBeyondReach);
    const std::optional<long long> best = cutting::LeastFilmSeamLine(input, 7, scratch);
    ASSERT_TRUE(best.has_value());
    input.seam.line = *best;
    EXPECT_TRUE(cutting::ComputeCutLayout(input, scratch));
}

TEST(SeamSearch, NothingToLayOutChoosesLineZero)
{
    cutting::CutInput input = Room();
    input.outlineBuilt = false;
    int runs = 0;
    cutting::CutResult scratch;
    EXPECT_EQ(cutting::LeastFilmSeamLine(input, 7, scratch, [&](int) { ++runs; }), 0);
    EXPECT_EQ(runs, 7);
}

} // namespace
