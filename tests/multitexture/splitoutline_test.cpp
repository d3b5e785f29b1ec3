// A split checked against the outline it was drawn on: which parts an outline change moves.
#include "multitexture/multiplan.h"
#include "multitexture/splitoutline.h"

#include <gtest/gtest.h>

namespace {

using multitexture::PlanPoint;

const plan::ContourSet Rectangle{{{0, 0}, {500, 0}, {500, 300}, {0, 300}}};
// Two parts on the free points 4 (250, 0) and 5 (250, 300), and a third on corners only.
const std::string Split = "250.0000;0.0000;250.0000;300.0000;a1;12;7;0.0700;0;0;0.0650;0;4;5;3;b"
                          "2;12;9;0.0700;0;0;0.0650;4;1;2;5;b3;12;9;0.0700;0;0;0.0650;0;1;2;b";

multitexture::Boundaries DrawnOn(const plan::ContourSet &contours, const std::string &text = Split)
{
    return multitexture::ParseData(text, contours).PartPoints;
}

TEST(SplitOutline, TheStoredBoundariesReadBackAsTheyWere)
{
    const multitexture::Boundaries parts{{{0, 0}, {500.00004, 0}, {10, -2.5}}, {}, {{20.125, 30}}};
    const std::string text = multitexture::BoundariesText(parts);
    EXPECT_EQ(text, "0.0000;0.0000;500.0000;0.0000;10.0000;-2.5000;bb20.1250;30.0000;b");
    EXPECT_EQ(multitexture::ReadBoundariesText(text),
              (multitexture::Boundaries{{{0, 0}, {500, 0}, {10, -2.5}}, {}, {{20.125, 30}}}));
    EXPECT_TRUE(multitexture::ReadBoundariesText("").empty());
    EXPECT_EQ(multitexture::ReadBoundariesText("1;2;3;b"), (multitexture::Boundaries{{{1, 2}}}));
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
    EXPECT_EQ(multitexture::PartsMoved(multitexture::ParseData(Split, c.now), DrawnOn(Rectangle)),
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
    const multitexture::MultiPlan moved =
        multitexture::ParseData(Split, {{{0, 0}, {600, 0}, {600, 300}, {0, 300}}});
    EXPECT_TRUE(multitexture::PartsMoved(moved, {}).empty()); // stored before they were kept
    // the third part was added after the boundaries were stored: it moved, but nothing tells
    const multitexture::Boundaries drawn = DrawnOn(Rectangle);
    EXPECT_EQ(multitexture::PartsMoved(moved, {drawn[0], drawn[1]}), (std::vector<std::size_t>{1}));
    EXPECT_EQ(multitexture::PartsMoved(moved, drawn), (std::vector<std::size_t>{1, 2}));
    // a part being deleted is no part of the split
    const std::string deleted = "a-1;12;7;0.0700;0;0;0.0650;0;1;2;b";
    EXPECT_TRUE(
        multitexture::PartsMoved(multitexture::ParseData(deleted, Rectangle), {{{1, 1}}}).empty());
}

// In the editor a part drawn or redrawn since opening lies on the outline as it is now.
TEST(SplitOutline, ThePartsStillAsTheyWereDrawnStayNamedThroughEdits)
{
    const multitexture::Boundaries drawn = DrawnOn(Rectangle);
    const plan::ContourSet now{{{0, 0}, {500, 0}, {520, 300}, {0, 300}}}; // C moved
    const multitexture::MultiPlan opening = multitexture::ParseData(Split, now);
    ASSERT_EQ(multitexture::PartsMoved(opening, drawn), (std::vector<std::size_t>{1, 2}));
    EXPECT_EQ(multitexture::PartsStillMoved(opening, opening, drawn),
              (std::vector<std::size_t>{1, 2}));

    // part 2 deleted: the third part, now the second row, is still the one drawn before
    const multitexture::MultiPlan deleted =
        multitexture::ParseData(multitexture::DeletePart(opening, 1), now);
    EXPECT_EQ(multitexture::PartsStillMoved(deleted, opening, drawn),
              (std::vector<std::size_t>{1}));
    // a part picked now on the moved corner is drawn on this outline
    multitexture::PlanPart added;
    added.number = 3;
    added.points = {1, 2, 5};
    const multitexture::MultiPlan redrawn =
        multitexture::ParseData(multitexture::AppendPart(multitexture::RebuildText(deleted), added), now);
    EXPECT_EQ(multitexture::PartsStillMoved(redrawn, opening, drawn),
              (std::vector<std::size_t>{1}));
    // stored: the old part keeps where it was drawn, the new one takes where it lies now
    const multitexture::Boundaries stored =
        multitexture::BoundariesToStore(redrawn, opening, drawn);
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0], redrawn.PartPoints[0]);
    EXPECT_EQ(stored[1], drawn[2]);
    EXPECT_EQ(stored[2], redrawn.PartPoints[2]);
    EXPECT_EQ(multitexture::PartsMoved(redrawn, stored), (std::vector<std::size_t>{1}));

}

// Deleting a free point renumbers the points after it: a part is still known by their places.
TEST(SplitOutline, APartIsKnownAfterAFreePointBeforeItsOwnIsDeleted)
{
    const std::string split = "100.0000;100.0000;250.0000;0.0000;250.0000;300.0000;a"
                              "1;12;9;0.0700;0;0;0.0650;5;1;2;6;b";
    const plan::ContourSet now{{{0, 0}, {500, 0}, {520, 300}, {0, 300}}};
    const multitexture::MultiPlan opening = multitexture::ParseData(split, now);
    const multitexture::Boundaries drawn = DrawnOn(Rectangle, split);
    const multitexture::MultiPlan after =
        multitexture::ParseData(multitexture::DeleteFreePoint(opening, 0), now);
    ASSERT_EQ(after.Parts.at(0).points, (std::vector<int>{4, 1, 2, 5}));
    EXPECT_EQ(multitexture::PartsStillMoved(after, opening, drawn), (std::vector<std::size_t>{0}));
}

TEST(SplitOutline, PartsAreNamedByTheirPlaceAmongTheLiveOnes)
{
    const multitexture::MultiPlan plan = multitexture::ParseData(
        "a1;0;0;0;0;0;0;0;1;2;b-1;0;0;0;0;0;0;0;1;2;b3;0;0;0;0;0;0;0;2;3;b", Rectangle);
    EXPECT_EQ(multitexture::ListedNumbers(plan, {0, 2}), (std::vector<int>{1, 2}));
    EXPECT_TRUE(multitexture::ListedNumbers(plan, {1}).empty());
}

} // namespace
