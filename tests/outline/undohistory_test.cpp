/*
 * Covers the text form of a row's six fields and the history that steps between such rows. The
 * codec tests encode fields and decode them again, then feed in damaged text. The history tests
 * record each edit as a state before and a state after: Undo returns the first, Redo the second,
 * and StepIndex counts the steps now applied. They use short labels for snapshots, since the
 * history has only to hand them back.
 */
#include "outline/ordersnapshot.h"
#include "outline/undohistory.h"

#include <gtest/gtest.h>

namespace {

using outline::SnapshotFields;
using Fields = std::vector<std::string>;

outline::HistoryState S(const char *snapshot, double rotation = 0)
{
    return {snapshot, rotation};
}

TEST(OrderSnapshot, PlainFormJoinsTheSixColumnsWithAmpersands)
{
    const SnapshotFields fields{"31", "Last=3;0_1=2.0000;", "12;3;", "0.0000;1.0000;", "1,",
                                "call first"};
    const std::string text = outline::EncodeSnapshot(fields);
    EXPECT_EQ(text, "31&Last=3;0_1=2.0000;&12;3;&0.0000;1.0000;&1,&call first&");
    EXPECT_EQ(outline::DecodeSnapshot(text), Fields(fields.begin(), fields.end()));
    // Six empty fields are still six, unlike empty text, which holds none.
    EXPECT_EQ(outline::DecodeSnapshot("&&&&&&"), Fields(6, ""));
}

TEST(OrderSnapshot, NoteWithAmpersandsSurvives)
{
    // In the plain form each of these notes would be split at its ampersands; the last one also
    // looks like a marked, length-prefixed field.
    for (const std::string &note : {std::string("Smith & Sons"), std::string("&"),
                                    std::string("a&&b&"), std::string("#7:x&")}) {
        const SnapshotFields fields{"5", "Last=4;", "", "", "", note};
        EXPECT_EQ(outline::DecodeSnapshot(outline::EncodeSnapshot(fields)),
                  Fields(fields.begin(), fields.end()))
            << note;
    }
}

TEST(OrderSnapshot, AFirstFieldStartingWithTheMarkSurvives)
{
    // Without any ampersand the plain form would do, but its leading "#" would make the decoder
    // expect field lengths.
    const SnapshotFields fields{"#5", "Last=4;", "", "", "", "note"};
    EXPECT_EQ(outline::DecodeSnapshot(outline::EncodeSnapshot(fields)),
              Fields(fields.begin(), fields.end()));
}

TEST(OrderSnapshot, ShortAndDamagedSnapshotsGiveTheFieldsTheyHold)
{
    struct Case {
        const char *text;
        Fields fields;
    };
    // After "#" each field is a length, a colon, that many characters and "&", so "3:a&b&" gives
    // "a&b". A length past the end, or one that is no number, stops the reading and keeps the
    // fields before it.
    for (const Case &c : {
             Case{"", {}},
             Case{"31&Last=3;&", {"31", "Last=3;"}},
             Case{"31&Last=3;", {"31"}}, // a field counts only with its "&"
             Case{"1&2&3&4&5&6&7&", {"1", "2", "3", "4", "5", "6"}},
             Case{"#2:31&99:abc", {"31"}},
             Case{"#2:31&x:abc&", {"31"}},
             Case{"#2:31&3:a&b&1:", {"31", "a&b"}},
         }) {
        EXPECT_EQ(outline::DecodeSnapshot(c.text), c.fields) << c.text;
    }
}

// Snapshots s0 (before any edit), s1, s2: the row after each edit.
class History : public testing::Test {
protected:
    void SetUp() override
    {
        history.Record(S("s0"), S("s1"));
        history.Record(S("s1"), S("s2"));
    }
    outline::UndoHistory history;
};

TEST_F(History, UndoTwiceThenRedoTwice)
{
    EXPECT_EQ(history.StepIndex(), 2);
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.Undo(), S("s1"));
    EXPECT_EQ(history.Undo(), S("s0"));
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(history.Undo(), std::nullopt);
    EXPECT_EQ(history.StepIndex(), 0);

    EXPECT_EQ(history.Redo(), S("s1"));
    EXPECT_EQ(history.Redo(), S("s2"));
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.Redo(), std::nullopt);
    EXPECT_EQ(history.StepIndex(), 2);
    EXPECT_TRUE(history.CanUndo());
}

TEST_F(History, NewEditAfterUndoDiscardsTheUndoneEdit)
{
    EXPECT_EQ(history.Undo(), S("s1"));
    // One step is applied here, so this replaces the second entry of both lists and the index
    // returns to 2.
    history.Record(S("s1"), S("s3"));
    EXPECT_EQ(history.UndoList(), (Fields{"s0", "s1"}));
    EXPECT_EQ(history.RedoList(), (Fields{"s1", "s3"}));
    EXPECT_EQ(history.StepIndex(), 2);
    EXPECT_FALSE(history.CanRedo());

    EXPECT_EQ(history.Undo(), S("s1"));
    EXPECT_EQ(history.Undo(), S("s0"));
    EXPECT_EQ(history.Redo(), S("s1"));
    EXPECT_EQ(history.Redo(), S("s3")); // never the abandoned s2
    EXPECT_EQ(history.Redo(), std::nullopt);
}

TEST_F(History, NewEditAfterUndoingEverythingStartsAfresh)
{
    history.Undo();
    history.Undo();
    history.Record(S("s0"), S("s4"));
    EXPECT_EQ(history.UndoList(), (Fields{"s0"}));
    EXPECT_EQ(history.RedoList(), (Fields{"s4"}));
    EXPECT_EQ(history.Undo(), S("s0"));
    EXPECT_EQ(history.Redo(), S("s4"));
    EXPECT_FALSE(history.CanRedo());
}

// The rotation tool changes no column: its step brings the plan's turn back.
TEST_F(History, AStepBringsBackThePlansTurn)
{
    // Equal snapshots still make a step, because the rotation differs.
    history.Record(S("s2", 0), S("s2", 1.5));
    EXPECT_EQ(history.Undo(), S("s2", 0));
    EXPECT_EQ(history.Redo(), S("s2", 1.5));
    EXPECT_EQ(history.UndoList(), (Fields{"s0", "s1", "s2"}));
}

TEST_F(History, ClearEmptiesBothLists)
{
    // Undoing one step first leaves something to undo and to redo, so Clear has both to remove.
    history.Undo();
    history.Clear();
    EXPECT_EQ(history.StepIndex(), 0);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    EXPECT_TRUE(history.UndoList().empty());
}

} // namespace
