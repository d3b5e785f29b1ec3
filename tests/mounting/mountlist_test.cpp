// The lines of the mounting list in the interface language, and the ids beside them.
#include "mounting/mountlist.h"

#include "texts/texttable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// The message slots of a language as the message table gives them.
mounting::SlotText Language(int lang)
{
    // Keyed by slot number, so a slot that came twice would keep its later text.
    std::map<int, std::string> table;
    for (const auto &[slot, text] : texts::MessageTexts(texts::EmbeddedTable("messages"), lang))
        table[slot] = text.toStdString();
    // The map is captured by value because the returned function outlives this call; a reference
    // to the local table would dangle.
    return [table](int slot) {
        const auto found = table.find(slot);
        // A slot the language lacks reads as an empty text, so a gap shows up as a mismatch in the
        // compared line and not as an exception.
        return found == table.end() ? std::string() : found->second;
    };
}

// One row is checked in three languages, so the same statement and decimals must yield both
// expected texts.
struct LineCase {
    // Becomes the end of the test's name, so it must be unique among the rows and hold only
    // letters and digits.
    const char *name;
    const char *statement;
    int decimals;
    // Expected for language 2 as well as for language 1.
    const char *english;
    const char *french; // slot 40 differs there; the other slots read alike
};

class MountLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(MountLineTest, ReadsInTheInterfaceLanguage)
{
    const LineCase &c = GetParam();
    const auto element = mounting::ReadMountElement(c.statement);
    // Stops here when the statement is not read, since the lines below dereference the result.
    ASSERT_TRUE(element);
    // The 1 is the number put before the colon; a dimension row is expected without it.
    EXPECT_EQ(mounting::MountLine(*element, 1, Language(1), c.decimals), c.english);
    EXPECT_EQ(mounting::MountLine(*element, 1, Language(2), c.decimals), c.english); // Italian
    EXPECT_EQ(mounting::MountLine(*element, 1, Language(3), c.decimals), c.french);
}

// The third number in the brackets decides the placing: 1 gives plain coordinates, 0 adds the
// corner named by the fourth. Corners count from A at 0, so 1 is B, 2 is C, and 27, past Z, is B1.
// The dimension's length comes from its last two numbers: 30 and 40 give the root of 900 + 1600,
// 50.0.
INSTANTIATE_TEST_SUITE_P(
    Mounting, MountLineTest,
    testing::Values(
        LineCase{"absoluteLamp", "Form7(20,0,1,0,120.4,80,4);", 1,
                 "1: Lamp= =[X=120.4,Y=80.0,R=4.0]", "1: Lampe= =[X=120.4,Y=80.0,R=4.0]"},
        LineCase{"absoluteLampNoDecimals", "Form7(20,0,1,0,120.4,80,4);", 0,
                 "1: Lamp= =[X=120,Y=80,R=4]", "1: Lampe= =[X=120,Y=80,R=4]"},
        // no blank after the colon of a lamp from a corner
        LineCase{"lampFromCorner", "Form7(20,0,0,1,30,40,4);", 1,
                 "1:Lamp= =[Relative to B X=30.0,Y=40.0,R=4.0]",
                 "1:Lampe= =[Relatifs a B X=30.0,Y=40.0,R=4.0]"},
        LineCase{"rectangularChandelier", "Form2(21,0,1,0,1,2,40,30,15);", 0,
                 "1: Luster of ceiling fastening  =[X=1,Y=2,Width=40,Height=30,Rotation=15]",
                 "1: Luster of ceiling fastening  =[X=1,Y=2,Width=40,Height=30,Rotation=15]"},
        LineCase{"roundChandelierFromCorner27", "Form2(21,1,0,27,1,2,30,0,0);", 0,
                 "1: Luster of ceiling fastening(circle) Relative to  B1  =[X=1,Y=2,R=30]",
                 "1: Luster of ceiling fastening(circle) Relatifs a  B1  =[X=1,Y=2,R=30]"},
        LineCase{"hookFromCorner", "Form2(22,0,0,2,1,2,4);", 0,
                 "1: Luster on a hook Relative to  C =[X=1,Y=2]",
                 "1: Luster on a hook Relatifs a  C =[X=1,Y=2]"},
        LineCase{"pipe", "Form2(23,0,1,0,1,2,2.5);", 1,
                 "1: Edging of the pipe =[X=1.0,Y=2.0,R=2.5]",
                 "1: Edging of the pipe =[X=1.0,Y=2.0,R=2.5]"},
        LineCase{"splitFromCorner", "Form2(24,0,0,0,1,2,100,50,0);", 0,
                 "1: Split Relative to  A  =[X=1,Y=2,Width=100,Height=50,Rotation=0]",
                 "1: Split Relatifs a  A  =[X=1,Y=2,Width=100,Height=50,Rotation=0]"},
        LineCase{"dimension", "Form2(25,0,0,0,0,0,30,40);", 1, "Fitting dimensions[L=50.0]",
                 "Fitting dimensions[L=50.0]"}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(MountList, NumbersSkipDimensionsAndIdsFollowEveryLine)
{
    // The three statements that begin with 10 give no line. The other three do, and their ids 7, 8
    // and 9 are the digits after Form.
    const std::string script = "Last=4;Form1(10,1,0,2);Form2(10,1,0,3);Form3(10,1,0,1);"
                               "Form7(20,0,1,0,1,1,4);Form8(25,0,0,0,0,0,3,4);"
                               "Form9(23,0,1,0,2,2,2);";
    const mounting::MountList list =
        mounting::ListMountElements(mounting::MountElements(script), Language(1), 0);
    // Must hold before the lines are indexed below.
    ASSERT_EQ(list.lines.size(), 3u);
    // Only the number, colon and blank are compared, which leaves the wording to the line tests
    // above.
    EXPECT_EQ(list.lines[0].substr(0, 3), "1: ");
    EXPECT_EQ(list.lines[1], "Fitting dimensions[L=5]");
    // The dimension between them used up no number, so the pipe is 2 and not 3.
    EXPECT_EQ(list.lines[2].substr(0, 3), "2: ");
    // one id per line, whatever the number of shapes beside them
    EXPECT_EQ(list.MountItemIds, (std::vector<int>{7, 8, 9}));
    // No elements give no ids.
    EXPECT_TRUE(mounting::ListMountElements({}, Language(1), 0).MountItemIds.empty());
}

} // namespace
