/*
 * Checks what is written to an order when a seam choice is accepted, and two small rules of
 * choosing: the allowed shrink and the texts of the mode list. Row and Choice build a plain order
 * and a plain choice, and the tests change single fields before AcceptanceColumns turns the pair
 * into column writes. The seam goes into the script as a Shov statement, and values already
 * present in the row are left out of the writes.
 */
#include "cutting/seamchoice.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using cutting::AcceptanceRow;
using cutting::AcceptedChoice;

std::map<QString, QVariant> Columns(const std::vector<cutting::ColumnWrite> &writes)
{
    std::map<QString, QVariant> columns;
    for (const cutting::ColumnWrite &write : writes)
        columns[write.column] = write.value;
    return columns;
}

// The null flags stay at their defaults, under which DAng, DCut and DScut count as empty and get
// filled.
AcceptanceRow Row()
{
    AcceptanceRow row;
    row.script = "Last=4;0_1=300;1_2=400;";
    row.steps = 31;
    row.pCut = 1.25;
    row.pDug = 3.5;
    return row;
}

AcceptedChoice Choice()
{
    AcceptedChoice choice;
    choice.seam = {0, 2, 5, 1, 12.5}; // parallel, mode 2, line 5, ">>", 12.5 cm
    choice.cornerCount = 6;
    choice.shrinkX = 0.07;
    choice.shrinkY = 0.05;
    choice.seamShift = 2;
    return choice;
}

TEST(SeamAcceptance, WritesTheStatementTheStageTheShrinkAndTheEmptyWorkOrderValues)
{
    const std::optional<std::vector<cutting::ColumnWrite>> writes =
        cutting::AcceptanceColumns(Row(), Choice());
    ASSERT_TRUE(writes.has_value());
    std::vector<QString> order;
    for (const cutting::ColumnWrite &write : *writes)
        order.push_back(write.column);
    // The work order values come first, then the script, the stage, the shrinks and the shift.
    EXPECT_EQ(order, (std::vector<QString>{"DAng", "DCut", "DScut", "BForm", "steps", "Kusad",
                                           "kusady", "shovshift"}));
    std::map<QString, QVariant> columns = Columns(*writes);
    // A script without a Shov statement gets one at its end. The fourth number is a 1 that is no
    // field of the choice; the side (1) and the offset (12.5) follow it.
    EXPECT_EQ(columns["BForm"].toString(), "Last=4;0_1=300;1_2=400;Shov(0,2,5,1,1,12.5);");
    // 31 has the five low bits set; accepting adds the bit worth 32, giving 63.
    EXPECT_EQ(columns["steps"].toInt(), 63);
    EXPECT_EQ(columns["DAng"].toInt(), 6);
    EXPECT_DOUBLE_EQ(columns["DCut"].toDouble(), 1.25);
    EXPECT_DOUBLE_EQ(columns["DScut"].toDouble(), 3.5);
    EXPECT_DOUBLE_EQ(columns["Kusad"].toDouble(), 0.07);
    EXPECT_DOUBLE_EQ(columns["kusady"].toDouble(), 0.05);
    EXPECT_DOUBLE_EQ(columns["shovshift"].toDouble(), 2);
}

TEST(SeamAcceptance, StatementFieldsAsWritten)
{
    AcceptedChoice choice = Choice();
    choice.seam = {1, 6, 0, 0, 2.5};
    AcceptanceRow row = Row();
    row.script = "Last=4;Shov(0,0,3,1,0,7);0_1=300;";
    // A Shov statement already in the script is replaced where it stands, so the statements around
    // it keep their places and no second one appears.
    EXPECT_EQ(Columns(*cutting::AcceptanceColumns(row, choice))["BForm"].toString(),
              "Last=4;Shov(1,6,0,1,0,2.5);0_1=300;");
    // A zero offset is still written, as 0, so the statement keeps its six numbers. The row was
    // not changed by the first call, so this starts from the same script.
    choice.seam.offset = 0;
    EXPECT_EQ(Columns(*cutting::AcceptanceColumns(row, choice))["BForm"].toString(),
              "Last=4;Shov(1,6,0,1,0,0);0_1=300;");
}

TEST(SeamAcceptance, KeepsWhatIsThereAlready)
{
    AcceptanceRow row = Row();
    row.steps = 63; // accepted before: the stage bit is not added twice
    row.dAngNull = row.dCutNull = row.dScutNull = false;
    AcceptedChoice choice = Choice();
    choice.shrinkX = 1;     // no shrink factor at all
    choice.shrinkY = -0.01;
    choice.seamShift = 0;   // but the shift always goes in
    std::map<QString, QVariant> columns = Columns(*cutting::AcceptanceColumns(row, choice));
    // The columns must be absent, not merely equal: a shrink outside the range is skipped without
    // touching the stored one.
    for (const char *kept : {"steps", "DAng", "DCut", "DScut", "Kusad", "kusady"})
        EXPECT_EQ(columns.count(kept), 0u) << kept;
    EXPECT_DOUBLE_EQ(columns.at("shovshift").toDouble(), 0);
}

TEST(SeamAcceptance, WithoutHarpoonTheWorkOrderHasNoCorners)
{
    AcceptanceRow row = Row();
    row.withoutHarpoon = true;
    EXPECT_EQ(Columns(*cutting::AcceptanceColumns(row, Choice()))["DAng"].toInt(), 0);
}

TEST(SeamAcceptance, AnEmptyScriptAcceptsNothing)
{
    AcceptanceRow row = Row();
    row.script.clear();
    // An empty optional, not an empty list: without a script even the shift is not written.
    EXPECT_FALSE(cutting::AcceptanceColumns(row, Choice()).has_value());
}

TEST(SeamChoice, ShrinkRangeIncludesZeroNotOne)
{
    EXPECT_TRUE(cutting::ShrinkInRange(0));
    EXPECT_TRUE(cutting::ShrinkInRange(0.5));
    // The upper bound stops a little short of one, so a value this close to it is refused as well.
    EXPECT_FALSE(cutting::ShrinkInRange(0.9999999999)); // no film left to stretch
    EXPECT_FALSE(cutting::ShrinkInRange(NAN));
    EXPECT_FALSE(cutting::ShrinkInRange(1));
    EXPECT_FALSE(cutting::ShrinkInRange(-0.01));
}

TEST(SeamChoice, ModeItemsComeFromTheirSlots)
{
    // Each text is its own slot number, so the items returned show which slots were read: seven
    // from 28 on, or three from 37 on.
    std::vector<QString> texts(300);
    for (int slot = 0; slot < 300; ++slot)
        texts[static_cast<std::size_t>(slot)] = QString::number(slot);
    EXPECT_EQ(cutting::SeamModeItems(true, texts),
              (QStringList{"28", "29", "30", "31", "32", "33", "34"}));
    EXPECT_EQ(cutting::SeamModeItems(false, texts), (QStringList{"37", "38", "39"}));
}

} // namespace
