/*
 * Checks the rules that keep the additions form consistent while the user works in it: which page
 * opens, how selectors are bounded and labelled, how grids are sized, which point counts are
 * suggested and which fields and pictures are available. The rules are free functions over an
 * EditFState, so a test sets fields, calls one rule and reads the state or the returned value.
 * Nothing recalculates on its own, so a changed field takes effect in the labels, grids and counts
 * when the matching function is called. Numbers are typed as text, and unreadable input has a
 * defined result.
 */
#include "additions/editfrules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using additions::EditFState;

// The illustrations are worked out from the state at each call, so a changed field shows at once
// without a refresh.
bool Shown(const EditFState &state, const std::string &name)
{
    const std::vector<std::string> shown = additions::ShownIllustrations(state);
    return std::find(shown.begin(), shown.end(), name) != shown.end();
}

TEST(EditFPages, EveryKindOpensItsPage)
{
    // Kinds 12, 13, 14 and 18 share page 12. That is why 15, 16 and 17 open a page two below their
    // own number and 19 one three below; an unknown kind gives no page.
    const std::vector<std::pair<int, std::optional<int>>> cases = {
        {0, 0}, {5, 5}, {11, 11}, {12, 12}, {13, 12}, {14, 12}, {18, 12}, {15, 13}, {16, 14},
        {17, 15}, {19, 16}, {20, std::nullopt}, {-1, std::nullopt}};
    for (const auto &[kind, page] : cases)
        EXPECT_EQ(additions::PageOfKind(kind), page) << "kind " << kind;
}

TEST(EditFPages, TheKindListTurnsToItsPagesAndItsSeparatorsKeepThePage)
{
    // Indexed by list item, with the page as the value and -1 for the separators at items 5, 9 and
    // 14. The loop indexes it unchecked, so an item added to the list needs an entry here.
    const std::vector<int> pages = {1, 4, 5, 15, 10, -1, 6, 8, 7, -1,
                                    0, 3, 2, 9, -1, 16, 11, 12, 13, 14};
    for (int item = 0; item < additions::KindItemCount; ++item) {
        EditFState state;
        // The starting page a separator must leave untouched.
        state.PageControl2 = 7;
        additions::SelectKindItem(state, item);
        EXPECT_EQ(state.PageControl2, pages[static_cast<std::size_t>(item)] < 0
                                          ? 7
                                          : pages[static_cast<std::size_t>(item)])
            << "item " << item;
    }
    // -1 is a list without a selected item, and it keeps the page as a separator does.
    EditFState none;
    none.PageControl2 = 3;
    additions::SelectKindItem(none, -1);
    EXPECT_EQ(none.PageControl2, 3);
}

TEST(EditFSelectors, FollowThePlanAndNameTheirPositions)
{
    EditFState state;
    // 53 fits a plan of 60 points, whose last position is 59, and reads as B2 because 53 = 2 * 26
    // + 1.
    state.UpDownF1 = 53;
    state.UpDownF17 = 80; // a selector of fixed range keeps its position
    state.ComboCont = 1;
    state.ComboCont1 = 3;
    additions::FollowPlan(state, 60, {"Main", "Cut 1"});
    EXPECT_EQ(state.PointMax, 59);
    EXPECT_EQ(state.EditAngF1, "B2");
    additions::FollowPlan(state, 5, {"Main", "Cut 1"});
    EXPECT_EQ(state.UpDownF1, 4); // down to the new maximum
    EXPECT_EQ(state.EditAngF1, "E");
    EXPECT_EQ(state.UpDownF17, 80);
    EXPECT_EQ(state.ComboCont, 1);
    EXPECT_EQ(state.ComboCont1, -1); // beyond the list: no choice
    // The maximum stops at 0 for an empty plan instead of falling to -1.
    additions::FollowPlan(state, 0, {});
    EXPECT_EQ(state.PointMax, 0); // no plan: the selectors stand at A
}

TEST(EditFSelectors, LabelRefreshNamesCornersAndTheSideWithoutWrapping)
{
    EditFState state;
    additions::FollowPlan(state, 5, {"Main"});
    // Beyond the plan's last position, 4, yet the refresh names it as it stands: positions 0 to 25
    // are bare letters and 26 starts again as A1. Bounding belongs to FollowPlan.
    state.UpDownF3 = 26;
    state.UpDownF19 = 53;
    state.UpDownF18 = 0;
    additions::RefreshCornerLabels(state, "Indent l");
    EXPECT_EQ(state.EditAngF3, "A1");
    EXPECT_EQ(state.EditAngF19, "B2");
    EXPECT_EQ(state.EditAngF18, "AB");
    // 100 = 3 * 26 + 22 gives W3, and the side ends at the next point, X3.
    state.UpDownF18 = 100;
    additions::RefreshCornerLabels(state, "Indent l");
    EXPECT_EQ(state.EditAngF18, "W3X3");
}

TEST(EditFSelectors, TheOffsetsGridHasARowPerCornerOfTheTransition)
{
    EditFState state;
    additions::FollowPlan(state, 6, {"Main"}); // maximum 5
    state.PageControl2 = additions::LevelTransitionPage;
    // From C forward to B passes all six corners, so the grid gets six rows and its heading, seven
    // in all.
    state.UpDownF12_1 = 2; // C
    state.UpDownF12_2 = 1; // B: round the outline C, D, E, F, A, B
    // Typed before the refresh to show that resizing the grid keeps the values in the rows that
    // remain.
    state.StringOtst[1][1] = "10";
    additions::RefreshCornerLabels(state, "Indent l");
    ASSERT_EQ(state.StringOtst.size(), 7u);
    EXPECT_EQ(state.StringOtst[1], (additions::OffsetRow{"Indent l1", "10"}));
    EXPECT_EQ(state.StringOtst[6][0], "Indent l6");
    // B to D covers three corners, so the grid shrinks to four rows with the heading.
    state.UpDownF12_1 = 1;
    state.UpDownF12_2 = 3;
    additions::RefreshCornerLabels(state, "Indent l");
    EXPECT_EQ(state.StringOtst.size(), 4u);
    // Equal corners count as a full round of six plus the starting corner again: seven rows and
    // the heading.
    state.UpDownF12_2 = 1; // the same corner: the whole round and one more
    additions::RefreshCornerLabels(state, "Indent l");
    EXPECT_EQ(state.StringOtst.size(), 8u);
    // B to C would need three rows, so the unchanged eight prove that the refresh leaves the grid
    // alone on another page.
    state.PageControl2 = additions::RectanglePage; // another page: the grid stays
    state.UpDownF12_2 = 2;
    additions::RefreshCornerLabels(state, "Indent l");
    EXPECT_EQ(state.StringOtst.size(), 8u);
}

// Radii and counts are strings because the form's fields hold text; a null r2 sends the case to
// the circle rule.
struct CountCase {
    const char *r1;
    const char *r2; // none for a circle
    const char *points;
};

TEST(EditFSuggestions, OnePointPer5cmOfARadiusAndPer10cmOfTwoNeverFewerThan8)
{
    // Fractions are cut off: 44 / 5 = 8.8 gives 8, and 62,5 with a decimal comma gives 12. Two
    // radii are added first, so 50 and 40 give 90 / 10 = 9, and 120 and 90,5 give 21. 30 and 30
    // would give 6 and are raised to 8, as is the unreadable abc.
    const std::vector<CountCase> cases = {
        {"44", nullptr, "8"}, {"45", nullptr, "9"}, {"200", nullptr, "40"},
        {"abc", nullptr, "8"}, {"62,5", nullptr, "12"}, {"50", "40", "9"}, {"30", "30", "8"},
        {"120", "90,5", "21"}};
    for (const CountCase &c : cases) {
        EditFState state;
        if (c.r2) {
            state.EditF9_r1 = c.r1;
            state.EditF9_r2 = c.r2;
            additions::SuggestEllipsePoints(state);
            EXPECT_EQ(state.EditF9_N, c.points) << c.r1 << " " << c.r2;
        } else {
            state.EditF7_r1 = c.r1;
            additions::SuggestCirclePoints(state);
            EXPECT_EQ(state.EditF7_N, c.points) << c.r1;
        }
    }
}

TEST(EditFSegment, TheEstimateUsesTheSideOfTheSegmentsCorner)
{
    // The sides differ in length, AB being 100 and BC 300, so taking the wrong side would change
    // the chord the estimate starts from.
    const plan::ContourSet room = {{{0, 0}, {0, 100}, {300, 100}, {300, 0}}};
    EditFState state;
    state.UpDownF5 = 0; // side AB, 100 long
    state.EditF5_h = "10";
    state.EditF5_N = "10";
    additions::EstimateSegmentPoints(state, room);
    EXPECT_EQ(state.EditF5_N, "6");
    state.EditF5_h.clear();
    state.EditF5_N = "17"; // typed by hand: kept while neither value is positive
    additions::EstimateSegmentPoints(state, room);
    EXPECT_EQ(state.EditF5_N, "17");
    // The height is valid again, so the missing plan alone is what keeps the 17.
    state.EditF5_h = "10";
    additions::EstimateSegmentPoints(state, {}); // no plan: nothing to estimate on
    EXPECT_EQ(state.EditF5_N, "17");
}

TEST(EditFSegment, ArcLengthAndHeightExcludeEachOther)
{
    EditFState state;
    EXPECT_TRUE(additions::SegmentHeightEnabled(state));
    EXPECT_TRUE(additions::SegmentArcEnabled(state));
    state.EditF5_S = "110";
    EXPECT_FALSE(additions::SegmentHeightEnabled(state));
    EXPECT_TRUE(additions::SegmentArcEnabled(state));
    // A zero arc length counts as not given and leaves the height open. The filled field itself
    // stays enabled, so the user can clear it and switch to the other.
    state.EditF5_S = "0";
    state.EditF5_h = "5";
    EXPECT_TRUE(additions::SegmentHeightEnabled(state));
    EXPECT_FALSE(additions::SegmentArcEnabled(state));
}

TEST(EditFGrids, ThePointsGridFollowsTheCountAndLosesTheRowsCutOff)
{
    EditFState state;
    // The count has to be set before the call that sizes the grid. Row 0 is the heading, so 4
    // points make five rows and D is row 4.
    state.EditF15_N = "4";
    additions::SizePointsGrid(state);
    ASSERT_EQ(state.StringF15.size(), 5u);
    EXPECT_EQ(state.StringF15[4][0], "D");
    state.StringF15[3][1] = "30";
    state.StringF15[1][1] = "10";
    // Shrinking to 2 drops row 3 with its 30, while the 10 in row 1 survives.
    state.EditF15_N = "2";
    additions::SizePointsGrid(state);
    ASSERT_EQ(state.StringF15.size(), 3u);
    EXPECT_EQ(state.StringF15[1][1], "10");
    state.EditF15_N = "4";
    additions::SizePointsGrid(state);
    EXPECT_EQ(state.StringF15[3][1], ""); // the cut-off value is gone
    // An unreadable count is taken as no points, which leaves the heading alone.
    state.EditF15_N = "x";
    additions::SizePointsGrid(state);
    EXPECT_EQ(state.StringF15.size(), 1u);
    state.EditF15_N = "100000000"; // no grid of a hundred million rows
    additions::SizePointsGrid(state);
    EXPECT_EQ(state.StringF15.size(), additions::MaxPolygonPoints + 1u);
}

TEST(EditFGrids, AssignAllWritesTheTypedValueIntoEveryOffset)
{
    EditFState state;
    state.StringOtst = {{"Indents", "Value"}, {"Indent l1", "10"}, {"Indent l2", "12"}};
    // Copied as typed, decimal comma included, and the heading row is skipped. An empty text is
    // applied too, so it clears the offsets.
    state.EditDefOtst = "7,5";
    additions::ApplyOffsetToAll(state);
    EXPECT_EQ(state.StringOtst[1][1], "7,5");
    EXPECT_EQ(state.StringOtst[2][1], "7,5");
    EXPECT_EQ(state.StringOtst[0][1], "Value");
    state.EditDefOtst.clear();
    additions::ApplyOffsetToAll(state);
    EXPECT_EQ(state.StringOtst[2][1], "");
}

// Covers pictures that replace one another: when a mode or checkbox changes, the new one must
// appear and, in most of the pairs checked here, the other must be gone.
TEST(EditFIllustrations, FollowThePositionAndModeGroups)
{
    EditFState state;
    EXPECT_TRUE(Shown(state, "Image1_1"));
    EXPECT_FALSE(Shown(state, "Image1"));
    EXPECT_FALSE(additions::CutOutFieldsEnabled(state, additions::TrianglePage));
    state.RadioGroupF1 = 2; // cut-out
    EXPECT_TRUE(Shown(state, "Image1"));
    EXPECT_TRUE(additions::CutOutFieldsEnabled(state, additions::TrianglePage));

    state.RadioGroupF2 = 2;
    // With mode 2 chosen, the checkbox decides between Image2_2 and Image2.
    state.CheckBoxF2 = true;
    EXPECT_TRUE(Shown(state, "Image2_2"));
    EXPECT_FALSE(Shown(state, "Image2"));
    state.CheckBoxF2 = false;
    EXPECT_TRUE(Shown(state, "Image2"));
    EXPECT_FALSE(Shown(state, "Image2_1"));

    state.RadioGroupF7 = 3;
    EXPECT_TRUE(Shown(state, "Image7_3"));
    EXPECT_FALSE(Shown(state, "Image7"));
    // The picture's suffix is not the mode's number: mode 0 shows Image11_3 and mode 2 the plain
    // Image11.
    state.RadioOtstV = 0;
    EXPECT_TRUE(Shown(state, "Image11_3"));
    state.RadioOtstV = 2;
    EXPECT_TRUE(Shown(state, "Image11"));
    state.CheckBoxF8 = true;
    EXPECT_TRUE(Shown(state, "Image8_1"));
    EXPECT_FALSE(Shown(state, "Image8"));
}

TEST(EditFTransforms, TheRadioGroupShowsItsInnerPage)
{
    EditFState state;
    state.RadioFreeHand = additions::RotateTab;
    additions::SelectTransform(state);
    EXPECT_EQ(state.PageControl5, additions::RotateTab);
    // Without a chosen item the inner page stays on the tab selected before, so -1 never reaches
    // PageControl5.
    state.RadioFreeHand = -1; // no item
    additions::SelectTransform(state);
    EXPECT_EQ(state.PageControl5, additions::RotateTab);
}

} // namespace
