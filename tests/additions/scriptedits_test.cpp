/*
 * Checks how shape statements are numbered, replaced and deleted inside the semicolon-separated
 * script that holds a room's sides and its forms. The editing tests join Head with FormN
 * statements and compare the whole returned string, so a change to a neighbouring statement fails
 * them. ReplaceShapes and DeleteShape return nullopt when no statement was changed.
 */
#include "additions/scriptedits.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string Head = "Last=4;0_1=300.0000;1_2=200.0000;2_3=300.0000;0_3=200.0000;";

TEST(ScriptEdits, NewIdsCountMountingElementsAndNeverTheFirstStatement)
{
    // Head holds sides but no FormN, so numbering starts at 1.
    EXPECT_EQ(additions::NewStatementId(Head), 1);
    const std::string lamp = "Form7(20,0,0,0,1,1,5);"; // mounting elements count too
    // One past the highest id, not the number of statements: ids 3 and 7 give 8.
    EXPECT_EQ(additions::NewStatementId(Head + "Form3(1,0,4,0,1,1,1,1,1,0);" + lamp), 8);
    // substr(7) cuts off "Last=4;", so Form9 stands first, where its id is not looked at: 1, not
    // 10.
    EXPECT_EQ(additions::NewStatementId("Form9(10,1,0,2);" + Head.substr(7)), 1);
}

TEST(ScriptEdits, AnEditReplacesItsStatementInPlaceAndLeavesTheOthersByteForByte)
{
    const std::string before = Head + "Form3(1,0,4,0,1,1,1,1,1,0);";
    const std::string after = "Shov(0,0,0,1,0,0);Form9(10,1,0,2); trailing";
    const std::string script = before + "Form7(5,0,4,2,30.0000,40.0000);" + after;
    int calls = 0;
    const std::optional<std::string> edited =
        additions::ReplaceShapes(script, 7, [&calls](const additions::ShapeItem &shape) {
            ++calls;
            EXPECT_EQ(shape.tokens.kind, 5);
            // The values counted are those after the four leading fields: 30.0000 and 40.0000.
            EXPECT_EQ(shape.writtenValues, 2u);
            return std::optional<std::string>("Form7(5,0,4,2,35.0000,40.0000);");
        });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(edited, before + "Form7(5,0,4,2,35.0000,40.0000);" + after);
}

TEST(ScriptEdits, ARefusedOrMissingStatementReplacesNothing)
{
    const std::string script = Head + "Form7(5,0,4,2,30.0000,40.0000);Form8(20,0,0,0,1,1,5);";
    const auto refuse = [](const additions::ShapeItem &) { return std::optional<std::string>(); };
    EXPECT_EQ(additions::ReplaceShapes(script, 7, refuse), std::nullopt);
    const auto write = [](const additions::ShapeItem &) {
        return std::optional<std::string>("X;");
    };
    // No statement has id 9, so the "X;" has no place to go.
    EXPECT_EQ(additions::ReplaceShapes(script, 9, write), std::nullopt);
    EXPECT_EQ(additions::ReplaceShapes(script, 8, write), std::nullopt); // a mounting element
}

TEST(ScriptEdits, DeleteRemovesOneStatementAndKeepsTheOtherIds)
{
    const std::string one = "Form1(10,1,0,2);";
    const std::string two = "Form2(5,0,4,2,30.0000,40.0000);";
    const std::string three = "Form3(6,2,0,1,10,20,0,50,2,17);";
    const std::string seam = "Shov(0,0,0,1,0,0);";
    EXPECT_EQ(additions::DeleteShape(Head + one + seam + two + three, 2),
              Head + one + seam + three);
    EXPECT_EQ(additions::DeleteShape(Head + two + seam, 2), Head + seam);
    EXPECT_EQ(additions::DeleteShape(Head + one, 4), std::nullopt);
    // a statement standing first is the corner count's place: never examined
    EXPECT_EQ(additions::DeleteShape(one + Head.substr(7), 1), std::nullopt);
    // of two statements with one id, the later goes
    EXPECT_EQ(additions::DeleteShape(Head + one + "Form1(5,0,4,0,1,1);", 1), Head + one);
}

} // namespace
