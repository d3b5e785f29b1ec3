// A split checked against the outline it was drawn on: which parts an outline change moves.
#include "multitexture/splitoutline.h"

#include <gtest/gtest.h>

namespace {

using multitexture::PlanPoint;

const plan::ContourSet Rectangle{{{0, 0}, {500, 0}, {500, 300}, {0, 300}}};
// Two parts on the free points 4 (250, 0) and 5 (250, 300), and a third on corners only.
const std::string Split = "250.0000;0.0000;250.0000;300.0000;a1;12;7;0.0700;0;0;0.0650;0;4;5;3;b"
                          "2;12;9;0.0700;0;0;0.0650;4;1;2;5;b3;12;9;0.0700;0;0;0.0650;0;1;2;b";

TEST(SplitOutline, TheStoredOutlineReadsBackAsItsPoints)
{
    const plan::ContourSet two{{{0, 0}, {500.00004, 0}, {500, 300}}, {{10, -2.5}, {20.125, 30}}};
    const std::string text = multitexture::OutlineText(two);
    EXPECT_EQ(text, "0.0000;0.0000;500.0000;0.0000;500.0000;300.0000;10.0000;-2.5000;20.1250;"
                    "30.0000;");
    EXPECT_EQ(multitexture::ReadOutlineText(text),
              (std::vector<PlanPoint>{{0, 0}, {500, 0}, {500, 300}, {10, -2.5}, {20.125, 30}}));
    EXPECT_TRUE(multitexture::ReadOutlineText("").empty());
    EXPECT_EQ(multitexture::ReadOutlineText("1;2;3;").size(), 1u); // a lone x is no point
}

struct OutlineCase {
    const char *name;
    plan::ContourSet now;
    std::vector<std::size_t> moved;
};

class PartsMovedTest : public testing::TestWithParam<OutlineCase> {};

TEST_P(PartsMovedTest, NamesThePartsThatRunElsewhere)
{
    const OutlineCase &c = GetParam();
    EXPECT_EQ(multitexture::PartsMoved(Split, multitexture::OutlineText(Rectangle), c.now),
              c.moved);
}

INSTANTIATE_TEST_SUITE_P(
    MultiTexture, PartsMovedTest,
    testing::Values(
        OutlineCase{"unchanged", Rectangle, {}},
        // two builds of one script differ in the last digits
        OutlineCase{"buildNoise", {{{0, 0}, {500.00003, 0}, {499.99998, 300}, {0, 300}}}, {}},
        OutlineCase{"cornerMoved", {{{0, 0}, {500, 0}, {520, 300}, {0, 300}}}, {1, 2}},
        // an outward rectangle on AB: B and every later number name other points, free ones too
        OutlineCase{"rectangleSplicedOnAB",
                    {{{0, 0}, {100, 0}, {100, -50}, {200, -50}, {200, 0}, {500, 0}, {500, 300},
                      {0, 300}}},
                    {0, 1, 2}},
        // a cut-out adds points before the free ones: the parts on free points move
        OutlineCase{"cutOutAdded",
                    {{{0, 0}, {500, 0}, {500, 300}, {0, 300}},
                     {{350, 100}, {400, 100}, {400, 150}}},
                    {0, 1}},
        // a corner fewer: the numbers past it now name nothing or the next point
        OutlineCase{"cornerDeleted", {{{0, 0}, {500, 0}, {0, 300}}}, {0, 1, 2}}),
    [](const testing::TestParamInfo<OutlineCase> &param) { return param.param.name; });

TEST(SplitOutline, NothingToCompareSaysNothing)
{
    const plan::ContourSet moved{{{0, 0}, {600, 0}, {600, 300}, {0, 300}}};
    EXPECT_TRUE(multitexture::PartsMoved(Split, "", moved).empty()); // kept before this was kept
    EXPECT_TRUE(multitexture::PartsMoved("", multitexture::OutlineText(Rectangle), moved).empty());
    // a part being deleted is no part of the split
    const std::string deleted = "a-1;12;7;0.0700;0;0;0.0650;0;1;2;b";
    EXPECT_TRUE(
        multitexture::PartsMoved(deleted, multitexture::OutlineText(Rectangle), moved).empty());
}

// In the editor a part drawn or redrawn since opening lies on the outline as it is now.
TEST(SplitOutline, ThePartsStillAsTheyWereDrawnStayNamedThroughEdits)
{
    const std::string drawnOn = multitexture::OutlineText(Rectangle);
    const plan::ContourSet now{{{0, 0}, {500, 0}, {520, 300}, {0, 300}}}; // C moved
    ASSERT_EQ(multitexture::PartsMoved(Split, drawnOn, now), (std::vector<std::size_t>{1, 2}));
    EXPECT_EQ(multitexture::PartsStillMoved(Split, Split, drawnOn, now),
              (std::vector<std::size_t>{1, 2}));

    // part 2 deleted: the third part, now the second row, is still the one drawn before
    const std::string deleted =
        multitexture::DeletePart(multitexture::ParseData(Split, now), 1);
    EXPECT_EQ(multitexture::PartsStillMoved(deleted, Split, drawnOn, now),
              (std::vector<std::size_t>{1}));
    // a part picked now on the moved corner is drawn on this outline
    multitexture::PlanPart added;
    added.number = 3;
    added.points = {1, 2, 5};
    const std::string redrawn = multitexture::AppendPart(deleted, added);
    EXPECT_EQ(multitexture::PartsStillMoved(redrawn, Split, drawnOn, now),
              (std::vector<std::size_t>{1}));
    EXPECT_TRUE(multitexture::PartsStillMoved(Split, Split, "", now).empty());
}

TEST(SplitOutline, PartsAreNamedByTheirPlaceAmongTheLiveOnes)
{
    const multitexture::MultiPlan plan = multitexture::ParseData(
        "a1;0;0;0;0;0;0;0;1;2;b-1;0;0;0;0;0;0;0;1;2;b3;0;0;0;0;0;0;0;2;3;b", Rectangle);
    EXPECT_EQ(multitexture::ListedNumbers(plan, {0, 2}), (std::vector<int>{1, 2}));
    EXPECT_TRUE(multitexture::ListedNumbers(plan, {1}).empty());
}

} // namespace
