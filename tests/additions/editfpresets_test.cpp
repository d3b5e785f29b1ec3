/*
 * Checks how the state behind the additions form is filled, either emptied for a new addition or
 * preset from a stored statement. FollowPlan comes first and gives the state the plan's point
 * count and contour names; ResetForAdd or PresetForEdit then works within those limits. Presetting
 * takes the tokens of the statement together with the count of values actually written, so values
 * left out at the end can be told from written ones. The tests compare the resulting pages, texts,
 * selectors and grids, with corners numbered from A = 0.
 */
#include "additions/editfpresets.h"

#include "additions/editfrules.h"
#include "outline/script.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using additions::EditFState;

// The state as a plan of `points` points leaves it, with its statement preset for editing.
EditFState Edited(const std::string &statement, int points = 8,
                  const additions::ResetTexts &texts = {})
{
    EditFState state;
    // Must run before the preset, which holds the corner selectors within the plan: with 8 points
    // the last position is 7, or H.
    additions::FollowPlan(state, points, {"Main", "Cut 1"});
    // The parsed tokens are dereferenced without a check, so a statement passed to this helper has
    // to be readable.
    additions::PresetForEdit(state, *outline::ReadFormTokens(statement),
                             outline::WrittenValueCount(statement), texts);
    return state;
}

TEST(EditFReset, EmptiesWhatAddingResetsAndKeepsTheRest)
{
    EditFState state;
    additions::FollowPlan(state, 6, {"Main"});
    // Values differing from a fresh state go into fields that are cleared and fields that are
    // kept, so a reset that does too much fails as well as one that does too little.
    state.EditF1_a = "10";
    state.UpDownF1 = 3;
    state.RadioGroupF1 = 2;
    state.EditF5_S = "120";
    state.EditF5_h = "10";
    state.EditF15_N = "4";
    state.EditF19_l1 = "5";
    state.UpDownF11 = 2;
    state.RadioGroupF17 = 1;
    state.EditAngF9 = "Q";
    state.LevelCornersLocked = true;
    state.CheckBoxF8 = true;
    state.EditF8_N = "4";
    // Built after the count of 4 is set, so that there is a tree for the reset to empty.
    additions::RebuildSidesTree(state);
    state.StringOtst = {{"a", "b"}, {"Indent l1", "10"}, {"Indent l2", "12"}};
    state.RadioFreeHand = 3;
    state.PageControl5 = 3;
    additions::ResetForAdd(state, 17, {"Indents", "Value"});

    EXPECT_EQ(state.EditF1_a, "");
    EXPECT_EQ(state.UpDownF1, 0);
    EXPECT_EQ(state.EditAngF1, "A");
    EXPECT_EQ(state.RadioGroupF1, 0);
    EXPECT_EQ(state.EditF5_S, "120"); // kept
    // The height is emptied although the arc length beside it stays: the reset works field by
    // field, not page by page.
    EXPECT_EQ(state.EditF5_h, "");
    EXPECT_EQ(state.EditF15_N, "4");  // kept
    EXPECT_EQ(state.EditF19_l1, "5"); // kept
    EXPECT_EQ(state.UpDownF11, 2);    // kept
    EXPECT_EQ(state.RadioGroupF17, 1);
    EXPECT_EQ(state.EditAngF9, "Q");
    EXPECT_EQ(state.EditAngF10, "");
    EXPECT_EQ(state.EditAngF12_1, "");
    EXPECT_FALSE(state.LevelCornersLocked);
    EXPECT_FALSE(state.CheckBoxF8);
    EXPECT_TRUE(state.TreeViewF9.empty());
    // The two offset rows shrink to one below the heading, and the heading takes the texts passed
    // to the reset.
    ASSERT_EQ(state.StringOtst.size(), 2u);
    EXPECT_EQ(state.StringOtst[0], (additions::OffsetRow{"Indents", "Value"}));
    EXPECT_EQ(state.StringF15[0], (additions::PointRow{"Indents", "  x  ", "  y  "}));
    EXPECT_EQ(state.EditAngF18, "AB");
    EXPECT_EQ(state.PageControl5, 0);
    EXPECT_EQ(state.RadioFreeHand, 0);
    EXPECT_EQ(state.ComboBoxF, 0);
    EXPECT_EQ(state.PageControl2, additions::RoundCornerPage);
}

TEST(EditFReset, AnUnknownKindLeavesTheRectanglePage)
{
    // Starts on the circle page to show that an unknown kind moves to the rectangle page instead
    // of leaving the page as it was.
    EditFState state;
    state.PageControl2 = additions::CirclePage;
    additions::ResetForAdd(state, 23, {"", ""});
    EXPECT_EQ(state.PageControl2, additions::RectanglePage);
    additions::ResetForAdd(state, 13, {"", ""}); // a contour shift opens on the point shift
    EXPECT_EQ(state.PageControl2, additions::TransformPage);
    EXPECT_EQ(state.PageControl5, additions::ShiftPointTab);
}

TEST(EditFPreset, ALevelTransitionLocksItsCornersAndListsItsOffsets)
{
    // Corners 4 and 7 read as E and H. The grid has three rows, the heading and the two written
    // offsets 10 and 12; the comma at the end adds no empty row.
    const EditFState state = Edited("Form3(11,1,2,4,7,10,12,);");
    EXPECT_EQ(state.PageControl2, additions::LevelTransitionPage);
    EXPECT_EQ(state.EditAngF12_1, "E");
    EXPECT_EQ(state.EditAngF12_2, "H");
    EXPECT_TRUE(state.LevelCornersLocked);
    EXPECT_TRUE(state.CheckL);
    EXPECT_EQ(state.RadioOtstV, 2);
    ASSERT_EQ(state.StringOtst.size(), 3u);
    // With no texts passed, the default row title is used and the row's number is appended to it,
    // as it is to "Trattino l" below.
    EXPECT_EQ(state.StringOtst[1], (additions::OffsetRow{"Отступ l1", "10"}));
    EXPECT_EQ(state.StringOtst[2], (additions::OffsetRow{"Отступ l2", "12"}));
    // the headings of the interface language, as the reset writes them
    const EditFState italian =
        Edited("Form3(11,1,2,4,7,10,12,);", 8, {"Trattini", "Valore", "Trattino l"});
    EXPECT_EQ(italian.StringOtst[0], (additions::OffsetRow{"Trattini", "Valore"}));
    EXPECT_EQ(italian.StringOtst[2], (additions::OffsetRow{"Trattino l2", "12"}));
}

TEST(EditFPreset, ASidePolygonTitlesTheGivenPairsAndTheClosingSideFromItsLastPoint)
{
    // Four points make six pairs, hence six tree rows. The triple 0,2,250 becomes AC:250, while
    // 0,3,300 joins the first and last points and is titled DA.
    const EditFState state =
        Edited("Form2(7,2,4,1,5,0,0,0,2,250,0,3,300,1,3,0,555,555,1);");
    EXPECT_EQ(state.EditF8_N, "4");
    ASSERT_EQ(state.TreeViewF9.size(), 6u);
    EXPECT_EQ(state.TreeViewF9[1].Text, "AC:250");
    EXPECT_EQ(state.TreeViewF9[3].Text, "BD:"); // a length of 0 keeps the title
    EXPECT_EQ(state.TreeViewF9[5].Text, "DA:300");
    EXPECT_DOUBLE_EQ(state.TreeViewF9[5].Rec.Length, 300);
    EXPECT_TRUE(state.CheckBoxF8);
    EXPECT_EQ(state.EditF8_l1, "5");
    EXPECT_EQ(state.EditAngF8, "B");
}

TEST(EditFPreset, ValuesGoIntoThePageOfTheirKind)
{
    // Corner 2 is C, and the stored 30.0000 loses its trailing zeros in the field.
    const EditFState cut = Edited("Form7(5,0,4,2,30.0000,40.0000);");
    EXPECT_EQ(cut.PageControl2, additions::CutCornerPage);
    EXPECT_EQ(cut.EditF6_l1, "30");
    EXPECT_EQ(cut.EditF6_l2, "40");
    EXPECT_EQ(cut.EditAngF6, "C");

    const EditFState circle = Edited("Form1(6,2,0,3,10,20,0,50,2,17);");
    EXPECT_EQ(circle.EditF7_r1, "50");
    EXPECT_EQ(circle.EditF7_N, "17"); // the stored count, not the suggested 10
    EXPECT_EQ(circle.RadioGroupF7, 2);

    // Side 60 is 2 * 26 + 8, which gives I2, and the next point is J2. The plan has just 8 points,
    // so a clamped selector would have stopped at H.
    const EditFState shift = Edited("Form1(18,3,0,60,5,-5);");
    EXPECT_EQ(shift.PageControl2, additions::TransformPage);
    EXPECT_EQ(shift.PageControl5, additions::ShiftSideTab);
    EXPECT_EQ(shift.RadioFreeHand, additions::ShiftSideTab);
    EXPECT_EQ(shift.EditAngF18, "I2J2"); // the side selector is not bound to the plan

    // The contour choice counts from 0 in the list Main, Cut 1, so 1 picks the cut; 5 lies beyond
    // the list and leaves no choice.
    const EditFState rotation = Edited("Form1(14,3,0,2,1,90);");
    EXPECT_EQ(rotation.ComboCont1, 1);
    EXPECT_EQ(rotation.EditF14_l1, "90");
    EXPECT_EQ(Edited("Form1(14,3,0,2,5,90);").ComboCont1, -1); // no such contour

    // Two points give the heading and two rows, and the second pair, 30.5 and 40, lands in row B.
    const EditFState polygon = Edited("Form4(15,2,2,0,2,10,20,30.5,40);");
    ASSERT_EQ(polygon.StringF15.size(), 3u);
    EXPECT_EQ(polygon.StringF15[2], (additions::PointRow{"B", "30.5", "40"}));
}

TEST(EditFPreset, AShortStatementReadsItsMissingValuesAsZero)
{
    const EditFState segment = Edited("Form2(4,1,4,0,10,100,0,9);"); // no arc length
    EXPECT_EQ(segment.EditF5_S, "0");
    EXPECT_EQ(segment.EditF5_N, "9");
    EXPECT_EQ(segment.RadioGroupF5, 1);

    const EditFState ellipse = Edited("Form2(8,2,0,1,10,20,0,50,40,9);"); // no offset mode
    EXPECT_EQ(ellipse.RadioGroupF9, 0);
    EXPECT_EQ(ellipse.EditF9_N, "9");

    // The mode 9 is held to the highest one, 2, and the point 70 to 7. The statement ends after
    // the value 10, so c reads as 0.
    const EditFState triangle = Edited("Form2(0,9,3,70,10);"); // out of every range
    EXPECT_EQ(triangle.EditF1_l1, "10");
    EXPECT_EQ(triangle.EditF1_c, "0");
    EXPECT_EQ(triangle.RadioGroupF1, 2);
    EXPECT_EQ(triangle.UpDownF1, 7); // the plan's last point

    const EditFState rectangle = Edited("Form2(1,0,4,0,1,2,3,4,5);");
    EXPECT_FALSE(rectangle.CheckBoxF2);
}

TEST(EditFPreset, APictureNamesTheImageToShow)
{
    // Calls the preset directly because Edited drops its return value, which carries the image id.
    EditFState state;
    additions::FollowPlan(state, 4, {"Main"});
    const std::string picture = "Form6(16,2,4,1,10,20,30,100,1.5,42);";
    const additions::EditPreset preset = additions::PresetForEdit(
        state, *outline::ReadFormTokens(picture), outline::WrittenValueCount(picture));
    EXPECT_TRUE(preset.picture);
    EXPECT_EQ(preset.imageId, 42);
    EXPECT_EQ(state.EditF16_b, "1.5");
    // The same statement one value shorter. A missing image id stays unset instead of reading as
    // zero like the other missing values, so it can't be taken for an image numbered 0.
    const std::string withoutImage = "Form6(16,2,4,1,10,20,30,100,1.5);";
    EXPECT_EQ(additions::PresetForEdit(state, *outline::ReadFormTokens(withoutImage),
                                       outline::WrittenValueCount(withoutImage))
                  .imageId,
              std::nullopt);
}

} // namespace
