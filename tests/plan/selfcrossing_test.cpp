#include "plan/selfcrossing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct CrossingCase {
    const char *name;
    std::vector<plan::PlanPoint> outline;
    bool switchedOn;
    bool crosses;
};

class OutlineSelfCrossesTest : public testing::TestWithParam<CrossingCase> {};

TEST_P(OutlineSelfCrossesTest, FindsMeetingNonAdjacentSides)
{
    const CrossingCase &c = GetParam();
    EXPECT_EQ(plan::OutlineSelfCrosses(c.outline, c.switchedOn), c.crosses);
}

INSTANTIATE_TEST_SUITE_P(
    Plan, OutlineSelfCrossesTest,
    testing::Values(
        CrossingCase{"bowTie", {{0, 0}, {100, 100}, {0, 100}, {100, 0}}, true, true},
        CrossingCase{"mirroredBowTie", {{0, 0}, {-100, 100}, {0, 100}, {-100, 0}}, true, true},
        CrossingCase{"switchedOff", {{0, 0}, {100, 100}, {0, 100}, {100, 0}}, false, false},
        CrossingCase{"threeCorners", {{0, 0}, {100, 100}, {0, 100}}, true, false},
        CrossingCase{"convex", {{0, 0}, {0, 100}, {100, 100}, {100, 0}}, true, false},
        // the vertical side and the far horizontal side do not touch
        CrossingCase{"verticalAndFarHorizontal",
                     {{0, 0}, {0, 100}, {100, 50}, {200, 50}, {200, -50}},
                     true, false},
        CrossingCase{"lShapedRoom",
                     {{0, 0}, {0, 400}, {200, 400}, {200, 200}, {500, 200}, {500, 0}},
                     true, false},
        CrossingCase{"cornerOnFarSide",
                     {{0, 0}, {0, 100}, {100, 100}, {0, 50}, {-50, 60}, {-50, -10}},
                     true, true},
        // the closing side lies along side 0, but so does the end of the side before it
        CrossingCase{"cornerOnSideZero",
                     {{0, 0}, {0, 100}, {100, 100}, {100, 50}, {0, 50}},
                     true, true},
        CrossingCase{"parallelCloseButApart",
                     {{0, 0}, {0, 100}, {0.01, 100}, {0.01, 0.5}, {50, 0.5}, {50, -20}},
                     true, false}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(SidesMeet, ToleranceOfAThousandthCentimetre)
{
    EXPECT_TRUE(plan::SidesMeet({0, 0}, {100, 0}, {50, 0.0005}, {50, 50}));
    EXPECT_FALSE(plan::SidesMeet({0, 0}, {100, 0}, {50, 0.002}, {50, 50}));
    EXPECT_TRUE(plan::SidesMeet({0, 0}, {100, 0}, {50, 0}, {50, 0})); // a side of no length
}

// The test of the moved corners' sides answers as the whole outline's, down to the tolerance:
// an L-shaped room with one corner moved.
TEST(MovedSidesCross, AnswersAsTheOutlineTest)
{
    const std::vector<plan::PlanPoint> room{{0, 0},     {0, 400},   {200, 400},
                                            {200, 200}, {500, 200}, {500, 0}};
    const struct {
        int corner;
        plan::PlanPoint to;
        bool crosses;
    } moves[] = {
        {3, {250, 250}, false},
        {3, {200, -50}, true},     // through the bottom side
        {3, {200, 0.0005}, true},  // on it, within the tolerance
        {3, {200, 0.0015}, false}, // just off it
        {4, {0, 200}, true},       // on the first side, the two in line
        {1, {0, 100}, false},      // the moved corner's own sides only shorten
        {0, {300, 300}, true},     // the first and the closing side
    };
    for (const auto &move : moves) {
        std::vector<plan::PlanPoint> after = room;
        after[static_cast<std::size_t>(move.corner)] = move.to;
        EXPECT_EQ(plan::OutlineSelfCrosses(after, true), move.crosses) << move.corner;
        EXPECT_EQ(plan::MovedSidesCross(room, after), move.crosses) << move.corner;
    }
    EXPECT_FALSE(plan::MovedSidesCross(room, room));
}

} // namespace

namespace {

TEST(TrialSelfCrosses, AnswersAsTheOutlineTest)
{
    const std::vector<plan::PlanPoint> bowTie{{0, 0}, {100, 100}, {0, 100}, {100, 0}};
    EXPECT_TRUE(plan::TrialSelfCrosses(bowTie, true));
    EXPECT_FALSE(plan::TrialSelfCrosses(bowTie, false));
    EXPECT_FALSE(plan::TrialSelfCrosses(std::vector<plan::PlanPoint>{{0, 0}, {0, 100}, {100, 100},
                                                                     {100, 0}},
                                        true));
}

} // namespace
