/*
 * Runs plan::ListAdditions on short scripts and compares the readable list it returns. One table
 * of single statements goes through a shared parameterized test that checks the text of the entry
 * and the id beside it, and two separate tests check counts and order over whole scripts. The List
 * helper feeds both, so a script here starts with the same prefix and gets its labels from the
 * Messages fixture. The entries are compared as exact text, so a change of spacing, label or
 * rounding shows up here.
 */
#include "assemblyfixture.h"

#include <string>

namespace {

using namespace assemblytest;

// Puts the same "Last=4;" in front of the statements, so a row holds only what it is about. The
// prefix itself is not counted as a list item: a row of one statement expects a listItemCount of
// 1.
plan::AdditionsList List(const std::string &statements, int decimals = 1)
{
    return plan::ListAdditions("Last=4;" + statements, 4, decimals, Messages());
}

// One statement with the exact text expected for it. The decimals apply to the lengths and angles
// in the text; point counts such as N=5 are printed whole.
struct EntryCase {
    const char *name;
    std::string statement;
    const char *entry; // nullptr: the statement shows no entry
    int decimals = 1;
};

class AdditionsEntryTest : public testing::TestWithParam<EntryCase> {};

// Each row uses the id 7, so the id that comes back shows that it was read from the "Form7" name
// and not counted up from the position in the script.
TEST_P(AdditionsEntryTest, NamesTheStatementWithItsNumbers)
{
    const EntryCase &c = GetParam();
    const plan::AdditionsList list = List(c.statement, c.decimals);
    // Checked before the branch because a statement counts as a list item even when it shows no
    // entry.
    EXPECT_EQ(list.listItemCount, 1);
    if (!c.entry) {
        EXPECT_TRUE(list.entries.isEmpty());
        EXPECT_TRUE(list.itemIds.empty());
        return;
    }
    // Stops the test here if there is no entry, since the next line reads entries[0].
    ASSERT_EQ(list.entries.size(), 1);
    EXPECT_EQ(list.entries[0].toStdString(), c.entry);
    EXPECT_EQ(list.itemIds, std::vector<int>{7});
}

// The first number picks the kind, the second the position (0 ext, 1 int, 2 cut) and the fourth
// the corner or side, from 0 for A. So Form7(1,1,0,0,100,0,0,200,50,1) reads "Rectangle -int-AB"
// with 100, 0, 0, 200 and 50 as its values. A value that is absent is shown as 0.0, as c is in
// triangleMissingItsLastValue. In noDecimals 10.46 becomes 10 and -0.4 becomes 0 without a minus
// sign, while the count 9.9 is cut to 9, not rounded to 10.
INSTANTIATE_TEST_SUITE_P(
    Plan, AdditionsEntryTest,
    testing::Values(
        EntryCase{"triangleOutward", "Form7(0,0,0,2,0,10,10,40,30,50);",
                  "Triangle -ext-CD=[l1=0.0,l2=10.0,l3=10.0,a=40.0,b=30.0,c=50.0]"},
        EntryCase{"triangleCutOut", "Form7(0,2,0,2,0,10,10,40,30,50);",
                  "Triangle -cut-CD=[l1=0.0,l2=10.0,l3=10.0,a=40.0,b=30.0,c=50.0]"},
        EntryCase{"triangleOfTransformPosition", "Form7(0,3,0,2,0,10,10,40,30,50);", nullptr},
        EntryCase{"triangleMissingItsLastValue", "Form7(0,0,0,0,100,0,0,200,250);",
                  "Triangle -ext-AB=[l1=100.0,l2=0.0,l3=0.0,a=200.0,b=250.0,c=0.0]"},
        EntryCase{"rectangleInward", "Form7(1,1,0,0,100,0,0,200,50,1);",
                  "Rectangle -int-AB=[l1=100.0,l2=0.0,l3=0.0,a=200.0,b=50.0]"},
        EntryCase{"parallelogram", "Form7(2,2,0,1,1,2,3,4,5,6);",
                  "Parallelogram -cut-BC=[l1=1.0,l2=2.0,l3=3.0,l4=4.0,l5=5.0,l6=6.0]"},
        EntryCase{"trapezoidCutOut", "Form7(3,2,0,0,1,2,3,4,5,6,7);",
                  "Trapezium-cut-AB=[l1=1.0,l2=2.0,l3=3.0,l4=4.0,l5=5.0,l6=6.0,a=7.0]"},
        EntryCase{"trapezoidOutward", "Form7(3,0,0,0,1,2,3,4,5,6,7);",
                  "Trapezium -ext-AB=[l1=1.0,l2=2.0,l3=3.0,l4=4.0,l5=5.0,l6=6.0,a=7.0]"},
        EntryCase{"segmentOfFourValues", "Form7(4,0,0,0,100,200,100,5);",
                  "Segment -ext-AB=[S=0.0,h=100.0,l1=200.0,c=100.0,N=5]"},
        EntryCase{"segmentByArc", "Form7(4,1,0,0,100,200,100,5,300);",
                  "Segment -int-AB=[S=300.0,h=100.0,l1=200.0,c=100.0,N=5]"},
        EntryCase{"segmentCutOut", "Form7(4,2,0,0,100,200,100,5);", nullptr},
        EntryCase{"cutCornerAlwaysInward", "Form7(5,0,0,1,50,30);",
                  "Cut's angle -int-BC=[l1=50.0,l2=30.0]"},
        EntryCase{"circle", "Form7(6,2,0,0,100,50,0,20,2,4);",
                  "Circle -cut-AB=[l1=100.0,l2=50.0,a=0.0,R=20.0,N=4]"},
        EntryCase{"sidePolygon", "Form7(7,2,3,0,100,50,50,0,1,100,555,555,1);",
                  "Polygon -cut-AB=[l1=100.0,l2=50.0,l3=50.0,Кол-во точек=3]"},
        EntryCase{"ellipse", "Form7(8,2,0,0,100,50,30,40,20,12,1);",
                  "Ellipse -cut-AB=[l1=100.0,l2=50.0,a=30.0,r1=40.0,r2=20.0,N=12]"},
        EntryCase{"rhombus", "Form7(9,2,0,0,100,50,50,100,141.42);",
                  "Rhomb -cut-AB=[l1=100.0,l2=50.0,l3=50.0,a=100.0,d=141.4]"},
        EntryCase{"deletedCorner", "Form7(10,1,0,2);", "Removed angle -C"},
        EntryCase{"levelTransition", "Form7(11,0,0,2,5,10,20,);",
                  "Crossing to another level from  C - F [l1=10.0,l2=20.0]"},
        EntryCase{"levelTransitionOfTwoValues", "Form7(11,0,0,2,5,);",
                  "Crossing to another level from  C - F ["},
        EntryCase{"levelTransitionOfOneValue", "Form7(11,0,0,2,5);", nullptr},
        EntryCase{"shiftPoint", "Form7(12,3,0,1,10,-20);", "Shift -B [DX=10.0,DY=-20.0]"},
        EntryCase{"shiftContour", "Form7(13,3,0,2,10,0);", "Shift contour2 [DX=10.0,DY=0.0]"},
        EntryCase{"rotateContour", "Form7(14,3,0,0,1,90);",
                  "Rotation contour1 Relative to  A [Rotation=90.0]"},
        EntryCase{"polygon", "Form7(15,2,3,0,3,0,50,50,0,50,50);", "Polygon from A [Points=3]"},
        EntryCase{"picture", "Form7(16,2,0,1,10,20,45,5,0,12);",
                  "Image[12] Relative to B [l1=10.0,l2=20.0,Rotation=45.0,a=5.0]"},
        EntryCase{"roundCorner", "Form7(17,0,0,1,100,100,3);",
                  "Round angle -ext-B=[l1=100.0,l2=100.0,N=3]"},
        EntryCase{"roundCornerCutOut", "Form7(17,2,0,1,100,100,3);", nullptr},
        EntryCase{"shiftSide", "Form7(18,3,0,3,10,20);",
                  "Shift of the side -DE [DX=10.0,DY=20.0]"},
        EntryCase{"contourLevelTransition", "Form7(19,0,0,0,10);",
                  "Crossing to another level by contour from   -A [l1=10.0]"},
        EntryCase{"mountingElement", "Form7(20,0,0,2,10,10,1);", nullptr},
        EntryCase{"noDecimals", "Form7(12,3,0,1,10.46,-0.4);", "Shift -B [DX=10,DY=0]", 0},
        EntryCase{"wholePartTruncated", "Form7(17,0,0,1,100,100,9.9);",
                  "Round angle -ext-B=[l1=100.0,l2=100.0,N=9]"},
        EntryCase{"twoDecimals", "Form7(5,0,0,1,50.126,30);",
                  "Cut's angle -int-BC=[l1=50.13,l2=30.00]", 2}),
    [](const auto &row) { return std::string(row.param.name); });

// The ids 3, 5, 4 are expected in the order of the script, not sorted. Form9 is among the four
// counted statements but gives no entry and no id, which is why there are only three of each.
TEST(AdditionsList, CountsStatementsPicturesAndKeepsScriptOrder)
{
    const plan::AdditionsList list =
        List("0_1=400;Form3(6,2,0,0,100,50,0,20,2,4);Form9(20,0,0,2,10,10,1);"
             "Form5(16,2,0,1,10,20,45,5,0,12);form8(12,3,0,1,1,1);Form4(12,3,0,1,10,-20);");
    EXPECT_EQ(list.listItemCount, 4); // the lower-case "form" is no statement
    EXPECT_EQ(list.additionCount, 1);
    EXPECT_EQ(list.itemIds, (std::vector<int>{3, 5, 4}));
    EXPECT_EQ(list.entries.size(), 3);
}

// Side lengths alone must leave the result equal to a default-made list, so no count or entry may
// come from them.
TEST(AdditionsList, ScriptWithoutShapesIsEmpty)
{
    const plan::AdditionsList list = List("0_1=400;1_2=400;");
    EXPECT_EQ(list, plan::AdditionsList{});
}

} // namespace
