// The split's plan text read and written, and the edits that rewrite it.
#include "multitexture/edithistory.h"
#include "multitexture/multiplan.h"

#include <gtest/gtest.h>

namespace {

using multitexture::PlanPoint;

// The outline for every text parsed below. Its corners take the numbers 0 to 3, so the first free
// point of a text is always number 4.
const plan::ContourSet Rectangle{{{0, 0}, {500, 0}, {500, 300}, {0, 300}}};

// The name ends up in the test's own name, so it has to be unique and made of letters, digits or
// underscores.
struct TextCase {
    const char *name;
    const char *stored;
    const char *canonical; // as the next rebuild writes it
};

class PlanTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(PlanTextTest, ReadsAndWritesBack)
{
    const TextCase &c = GetParam();
    const multitexture::MultiPlan parsed = multitexture::ParseData(c.stored, Rectangle);
    const std::string written = multitexture::RebuildText(parsed);
    EXPECT_EQ(written, c.canonical);
    // the canonical text is a fixed point of reading and writing
    EXPECT_EQ(multitexture::RebuildText(multitexture::ParseData(written, Rectangle)), written);
}

// Free points come first as x;y pairs, "a" opens the parts and "b" closes each one. With four
// corners and no free point, index 4 names nothing and is dropped from 0;4;2. An empty number
// reads as 0. Whole-number fields lose their fraction towards zero, 12.9 to 12 and -3.2 to -3,
// while coordinates and shrinks are rounded to four decimals, 0.06506 to 0.0651.
INSTANTIATE_TEST_SUITE_P(
    MultiTexture, PlanTextTest,
    testing::Values(
        TextCase{"workedExample",
                 "250.0000;0.0000;250.0000;300.0000;a1;12;7;0.0700;0;0;0.0650;0;3;5;4;b2;12;9;"
                 "0.0700;0;0;0.0650;4;5;2;1;b",
                 "250.0000;0.0000;250.0000;300.0000;a1;12;7;0.0700;0;0;0.0650;0;3;5;4;b2;12;9;"
                 "0.0700;0;0;0.0650;4;5;2;1;b"},
        TextCase{"markerAlone", "a", "a"},
        TextCase{"shortFreePoint", "12.5;-3;a", "12.5000;-3.0000;a"},
        TextCase{"indexBeyondPointList", "a1;12;7;0.07;0;0;0.065;0;4;2;b",
                 "a1;12;7;0.0700;0;0;0.0650;0;2;b"},
        TextCase{"emptyNumberField", "a;3;4;0;0;0;0;1;2;3;b", "a0;3;4;0.0000;0;0;0.0000;1;2;3;b"},
        TextCase{"longShrinksAndFractionKeys", "a2;12.9;7;0.123456;41.7;-3.2;0.06506;0;1;2;b",
                 "a2;12;7;0.1235;41;-3;0.0651;0;1;2;b"}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(PlanText, WorkedExampleModel)
{
    const auto plan = multitexture::ParseData(
        "250.0000;0.0000;250.0000;300.0000;a1;12;7;0.0700;0;0;0.0650;0;3;5;4;b2;12;9;"
        "0.0700;0;0;0.0650;4;5;2;1;b",
        Rectangle);
    // Four corners and then the two free points, so index 5 is the second free point.
    ASSERT_EQ(plan.AllPoints.size(), 6u);
    EXPECT_EQ(plan.AllPoints[5], (PlanPoint{250, 300}));
    ASSERT_EQ(plan.Parts.size(), 2u);
    EXPECT_EQ(plan.Parts[1].number, 2);
    EXPECT_EQ(plan.Parts[1].idColor, 9);
    // The two fractions are the fourth and seventh fields of a part; different values show up a
    // swap.
    EXPECT_DOUBLE_EQ(plan.Parts[1].kusady, 0.07);
    EXPECT_DOUBLE_EQ(plan.Parts[1].kusad, 0.065);
    EXPECT_EQ(plan.Parts[1].points, (std::vector<int>{4, 5, 2, 1}));
    // The part's indexes 0;3;5;4 looked up in AllPoints: two corners, then the second and the
    // first free point.
    EXPECT_EQ(plan.PartPoints[0],
              (std::vector<PlanPoint>{{0, 0}, {0, 300}, {250, 300}, {250, 0}}));
    // the empty text still lists every contour point
    EXPECT_EQ(multitexture::ParseData("", Rectangle).AllPoints.size(), 4u);
}

TEST(PlanText, WritersOfOneEdit)
{
    multitexture::PlanPart part{1, 12, 7, 0.07, 0, 0, 0.065, {0, 1, 2}};
    EXPECT_EQ(multitexture::AppendPart("", part), "a1;12;7;0.0700;0;0;0.0650;0;1;2;b");
    // The first point of an empty text brings the "a" marker with it.
    EXPECT_EQ(multitexture::InsertFreePoint("", {12.3456, 7.5}), "12.3456;7.5000;a");
    // The new pair goes behind the existing free points, so the indexes already stored in the
    // parts keep their meaning and need no rewriting.
    EXPECT_EQ(multitexture::InsertFreePoint("1.0000;2.0000;a1;5;6;0.1000;0;0;0.2000;0;1;2;b",
                                            {3, 4}),
              "1.0000;2.0000;3.0000;4.0000;a1;5;6;0.1000;0;0;0.2000;0;1;2;b");
    const auto three = multitexture::ParseData(
        "a1;1;1;0;0;0;0;0;1;2;b2;2;2;0;0;0;0;1;2;3;b3;3;3;0;0;0;0;2;3;0;b", Rectangle);
    // The remaining parts are numbered again from 0 in their old order; the second and third
    // fields, 2 and 3, show which ones stayed.
    EXPECT_EQ(multitexture::DeletePart(three, 0),
              "a0;2;2;0.0000;0;0;0.0000;1;2;3;b1;3;3;0.0000;0;0;0.0000;2;3;0;b");
}

TEST(PlanText, DeletingAFreePointKeepsTheOtherPartsShapes)
{
    // free points E F G make a triangle (part 3); H(250,0) and I(250,300) split the rectangle
    const auto before = multitexture::ParseData(
        "100;100;150;150;100;150;250;0;250;300;a1;1;1;0;0;0;0;0;3;8;7;b2;1;1;0;0;0;0;7;8;2;1;b"
        "3;1;1;0;0;0;0;4;6;5;b",
        Rectangle);
    // The argument counts free points only: 3 is H, number 7 among all points. The answer holds
    // positions in Parts, not part numbers.
    EXPECT_EQ(multitexture::PartsUsingFreePoint(before, 3), (std::vector<std::size_t>{0, 1}));
    // E goes with the triangle; the halves keep their corners under the numbers one lower
    const auto after =
        multitexture::ParseData(multitexture::DeleteFreePoint(before, 0), Rectangle);
    ASSERT_EQ(after.Parts.size(), 2u);
    EXPECT_EQ(after.PartPoints[0], before.PartPoints[0]);
    EXPECT_EQ(after.PartPoints[1], before.PartPoints[1]);
    EXPECT_EQ(after.Parts[1].points, (std::vector<int>{6, 7, 2, 1}));
    EXPECT_EQ(after.FreePoints.size(), 4u);
}

TEST(PointOnLine, LinesAndPoints)
{
    using Pair = multitexture::PointPair;
    // Neighbours come first, then the other pairs in ascending order, with the closing side 0, 3
    // among them.
    EXPECT_EQ(multitexture::PointLines(4),
              (std::vector<Pair>{{0, 1}, {1, 2}, {2, 3}, {0, 2}, {0, 3}, {1, 3}}));
    EXPECT_TRUE(multitexture::PointLines(1).empty());
    // Each pair is listed once: 100 * 99 / 2.
    EXPECT_EQ(multitexture::PointLines(100).size(), 4950u);
    const PlanPoint a{0, 0}, b{300, 400};
    // The distance runs from the first point: the line is 500 long, so 100 is a fifth of the way.
    const PlanPoint along = multitexture::PointOnLine(a, b, 100);
    EXPECT_NEAR(along.x, 60, 1e-9);
    EXPECT_NEAR(along.y, 80, 1e-9);
    // A negative distance goes past the first point, away from the second.
    const PlanPoint back = multitexture::PointOnLine(a, b, -50);
    EXPECT_NEAR(back.x, -30, 1e-9);
    EXPECT_NEAR(back.y, -40, 1e-9);
    // Two equal points give no direction to follow, so the point itself comes back.
    EXPECT_EQ(multitexture::PointOnLine(b, b, 100), b);
}

TEST(Shrink, ReadsFractionsBelowOne)
{
    // Comma and dot both serve as the decimal sign. Zero is accepted and one is refused, so the
    // range is 0 up to but not including 1.
    EXPECT_EQ(multitexture::ReadShrink("0,05"), 0.05);
    EXPECT_EQ(multitexture::ReadShrink("0.07"), 0.07);
    EXPECT_EQ(multitexture::ReadShrink("0"), 0.0);
    EXPECT_FALSE(multitexture::ReadShrink("1"));
    EXPECT_FALSE(multitexture::ReadShrink("7,5"));
    EXPECT_FALSE(multitexture::ReadShrink("-0.1"));
    EXPECT_FALSE(multitexture::ReadShrink(""));
    EXPECT_FALSE(multitexture::ReadShrink("abc"));
}

// Edit A, edit B, undo, edit C: entries are only appended, so nothing is lost. The redo right
// after C shows C again; three undos reach the start through A twice; three redos give A, B, C.
TEST(EditHistory, KeepsEveryStateOfBothBranches)
{
    struct Step {
        char action; // 'e' edit, 'u' undo, 'r' redo
        const char *text; // the edit's new text, or the text shown after an undo or redo
        bool canUndo;
        bool canRedo;
    };
    // The texts fit steps that each hold a before and an after: t0 to A, A to B, A to C. Undo
    // shows the before, so C and B both lead back to A; redo shows the after. The second undo at
    // t0 changes nothing.
    const Step steps[] = {
        {'e', "A", true, false},  {'e', "B", true, false},  {'u', "A", true, true},
        {'e', "C", true, true},   {'r', "C", true, false},  {'u', "A", true, true},
        {'u', "A", true, true},   {'u', "t0", false, true}, {'u', "t0", false, true},
        {'r', "A", true, true},   {'r', "B", true, true},   {'r', "C", true, false},
    };
    multitexture::EditHistory history;
    // Set before the first edit, as this is the text the last undo has to return to.
    history.PlanText = "t0";
    for (const Step &step : steps) {
        SCOPED_TRACE(testing::Message() << step.action << " -> " << step.text);
        if (step.action == 'e')
            history.Edit(step.text);
        else if (step.action == 'u')
            history.Undo();
        else
            history.Redo();
        EXPECT_EQ(history.PlanText, step.text);
        EXPECT_EQ(history.CanUndo(), step.canUndo);
        EXPECT_EQ(history.CanRedo(), step.canRedo);
    }
    // Saving drops the steps in both directions but keeps the text on show.
    history.Saved();
    EXPECT_EQ(history.StepIndex, 0);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.PlanText, "C");
}

} // namespace
