/*
 * Exercises the text script that holds a drawing's measurements, from reading and editing it to
 * listing it as a tree. ReadMeasurements turns statements such as "0_1=300;" into a symmetric
 * table of distances, while ApplyCornerCount and EnterMeasurement return a new script together
 * with the columns to empty and the changed step bits. BuildMeasureTree lists the corner pairs of
 * the table as nodes, and lookup and selection address these nodes by position. The expected
 * positions therefore depend on the tree order, in which each side is followed by its diagonals
 * and the closing side comes last.
 */
#include "outline/cornername.h"
#include "outline/measurements.h"
#include "outline/measuretree.h"

#include <gtest/gtest.h>

namespace {

using outline::DrawingEdit;
using outline::Measurements;
using Columns = std::vector<std::string>;

const Columns EmptiedByMeasurement{"DAng", "DCut", "DScut", "angcurv", "DKoord"};
const Columns EmptiedByCornerCount{"DAng", "DCut", "DScut", "angcurv", "QAng"};

TEST(ReadMeasurements, PairsAreSymmetricTheLaterWinsAndOutsidePairsAreIgnored)
{
    // Each pair has one value whichever way it is written: 1_3=100 is overwritten by 3_1=120, and
    // the second 1_2 replaces 40 with 45.
    const Measurements m =
        outline::ReadMeasurements("Last=5;3_7=250.5;4_0=300;1_3=100;3_1=120;1_2=40;1_2=45;");
    ASSERT_EQ(m.cornerCount, 5);
    ASSERT_EQ(m.distances.size(), 5u);
    EXPECT_EQ(m.distances[0][4], 300); // the closing side, written backwards
    EXPECT_EQ(m.distances[4][0], 300);
    EXPECT_EQ(m.distances[1][3], 120);
    EXPECT_EQ(m.distances[3][1], 120);
    EXPECT_EQ(m.distances[2][1], 45);
    EXPECT_EQ(m.distances[3][4], 0); // 3_7 names no corner of five
}

TEST(ReadMeasurements, DamagedScriptsSkipWhatTheyCannotRead)
{
    // Only 0_2=40 survives. The first Last sets the count and the later Last=2 does not shrink it;
    // 0_1 has no value, 01=3 no underscore, two pairs have a negative corner, and 0_3=5 lacks the
    // semicolon that completes a statement.
    const Measurements m = outline::ReadMeasurements(
        " Last=5;0_1;01=3;-1_2=7;2_-1=7;Form1(5,0,2,1,20,20);Shov(0,3,1,1,0,0);Last=2;0_2=40;"
        "0_3=5");
    ASSERT_EQ(m.cornerCount, 5);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ(m.distances[i][j], (i + j == 2 && i != j) ? 40 : 0) << i << "," << j;

    // The count is accepted only from a completed first statement with a usable number. Otherwise
    // the result is count 0 with an empty table, so 100000000 does not lead to a table of that
    // size.
    for (const char *script : {"", "Last=5", "Last=0;0_1=3;", "Last=-3;", "Last=100000000;",
                               "0_1=300;Last=5;"}) {
        const Measurements none = outline::ReadMeasurements(script);
        EXPECT_EQ(none.cornerCount, 0) << script;
        EXPECT_TRUE(none.distances.empty()) << script;
    }
}

TEST(CornerCount, TypedCountAppliesOnlyWithinThreeTo198)
{
    struct Case {
        const char *typed;
        int count;
    };
    // The second argument, 12, is the count kept when the typed one is refused. Leading blanks and
    // trailing letters are passed over, so " 7x" gives 7, and "6.0" counts as 6, but a real
    // fraction such as 5.5 is refused instead of being cut to 5.
    for (const Case &c : {Case{"5", 5}, Case{"3", 3}, Case{"198", 198}, Case{" 7x", 7},
                          Case{"199", 12}, Case{"2", 12}, Case{"abc", 12}, Case{"", 12},
                          Case{"5.5", 12}, Case{"5,5", 12}, Case{"6.0", 6}}) {
        EXPECT_EQ(outline::TypedCornerCount(c.typed, 12), c.count) << c.typed;
    }
    EXPECT_TRUE(outline::BuildsAtOnce(40));
    EXPECT_FALSE(outline::BuildsAtOnce(41));
}

TEST(CornerCount, EmptyScriptGetsItsCountAndTheCornerCountBit)
{
    // An empty script has no measurements to lose, so only QAng is emptied and the last flag stays
    // false. Bit 2 joins the 1 passed in, giving 3.
    EXPECT_EQ(outline::ApplyCornerCount("", 5, 1), (DrawingEdit{"Last=5;", {"QAng"}, 3, false}));
}

TEST(CornerCount, NonEmptyScriptKeepsOnlyMeasuresWithinTheNewCount)
{
    struct Case {
        const char *name;
        const char *script;
        int count;
        const char *result;
    };
    for (const Case &c : {
             // Corners are numbered from 0, so with a count of 4 the statements 3_4 and 1_4 go. In
             // the damaged script both old Last statements give way to one new one, and -1_2, 2_9
             // and 0_8 fall out for their corners, while 0_1 without a value and abc are kept as
             // they stand. Text without a single semicolon keeps nothing.
             Case{"fewerCorners",
                  "Last=5;0_1=300.0000;1_2=400.0000;3_4=250.0000;1_4=500.0000;"
                  "Form1(5,0,2,1,20.0000,20.0000);",
                  4, "Last=4;0_1=300.0000;1_2=400.0000;"},
             Case{"sameCountDropsAdditionsMountingAndSeam",
                  "Last=4;0_1=300.0000;Form1(5,0,2,1,20.0000,20.0000);Shov(0,0,1,1,0,0);"
                  "Form2(20,0,0,1,10.0000,10.0000,4.0000);2_3=80.0000;",
                  4, "Last=4;0_1=300.0000;2_3=80.0000;"},
             Case{"moreCorners", "Last=3;0_2=100.0000;", 6, "Last=6;0_2=100.0000;"},
             Case{"damaged", "Last=9;Last=4;0_1=3;-1_2=5;2_9=4;0_1;0_8;abc;tail", 4,
                  "Last=4;0_1=3;0_1;abc;tail;"}, // a tail is a statement without its ";"
             Case{"noCompleteStatement", "garbage", 4, "Last=4;"},
         }) {
        // Bits 32 and 64 are taken out of 127, leaving 31; bit 2 is already set there.
        const DrawingEdit edit = outline::ApplyCornerCount(c.script, c.count, 127);
        EXPECT_EQ(edit, (DrawingEdit{c.result, EmptiedByCornerCount, 31, true})) << c.name;
    }
}

TEST(EnterMeasurement, ReplacesThePairOrAppendsIt)
{
    struct Case {
        const char *name;
        const char *script;
        int i;
        int j;
        double value;
        const char *result;
    };
    for (const Case &c : {
             Case{"replaced", "Last=4;0_1=300.0000;", 0, 1, 310, "Last=4;0_1=310.0000;"},
             Case{"closingSideAppended", "Last=4;0_1=300.0000;", 0, 3, 250,
                  "Last=4;0_1=300.0000;0_3=250.0000;"},
             // only i "_" j is looked for: the reversed statement stays and the new one wins
             Case{"reversedNotFound", "Last=4;1_0=300.0000;", 0, 1, 310,
                  "Last=4;1_0=300.0000;0_1=310.0000;"},
             Case{"everyCopyReplaced", "Last=4;0_2=1.0000;Form1(5,0,2,1,20.0000,20.0000);0_2=2;",
                  0, 2, 7, "Last=4;0_2=7.0000;Form1(5,0,2,1,20.0000,20.0000);0_2=7.0000;"},
             // a statement that lost its ";" is closed and kept: nothing typed is lost
             Case{"tailClosed", "Last=4;0_1=3;junk", 0, 2, 5, "Last=4;0_1=3;junk;0_2=5.0000;"},
             Case{"countWithoutSemicolon", "Last=4", 0, 1, 300, "Last=4;0_1=300.0000;"},
         }) {
        const std::optional<DrawingEdit> edit =
            outline::EnterMeasurement(c.script, c.i, c.j, c.value, 7);
        ASSERT_TRUE(edit) << c.name;
        EXPECT_EQ(*edit, (DrawingEdit{c.result, EmptiedByMeasurement, 7, true})) << c.name;
    }
    // Reads the edited script back: the kept 1_0=300 and the appended 0_1=310 name the same pair,
    // and since the reader lets the later one win, the new value counts.
    const Measurements after =
        outline::ReadMeasurements(outline::EnterMeasurement("Last=4;1_0=300.0000;", 0, 1, 310, 7)
                                      ->script);
    EXPECT_EQ(after.distances[1][0], 310);

    EXPECT_FALSE(outline::EnterMeasurement("", 0, 1, 310, 7));
}

TEST(EnterMeasurement, ClearsStoredCoordinatesBitAndSetsGeometryBitOnce)
{
    struct Case {
        int before;
        int after;
    };
    // 64 is removed, 4 is added and the other bits stay: 64 + 3 becomes 3 + 4 = 7, and 4096 + 64
    // becomes 4096 + 4.
    for (const Case &c : {Case{64 + 3, 7}, Case{7, 7}, Case{0, 4}, Case{64 + 4 + 1, 5},
                          Case{31, 31}, Case{4096 + 64, 4096 + 4}}) {
        EXPECT_EQ(outline::EnterMeasurement("Last=4;", 0, 1, 1, c.before)->steps, c.after)
            << c.before;
    }
}

// Builds names from the corner numbers because Rec.Name may carry blanks. A trailing dash marks a
// child node, so one list shows both order and nesting.
std::vector<std::string> NodeNames(const std::vector<outline::MeasureNode> &nodes)
{
    std::vector<std::string> names;
    for (const outline::MeasureNode &node : nodes)
        names.push_back(outline::PairName(node.Rec.I, node.Rec.J) + (node.child ? "-" : ""));
    return names;
}

TEST(MeasureTree, SidesWithTheirDiagonalsThenTheClosingSide)
{
    const std::vector<outline::MeasureNode> nodes =
        outline::BuildMeasureTree(outline::ReadMeasurements("Last=5;"), 2);
    // Five corners give 5 * 4 / 2 = 10 pairs, each once: AE is not among A's diagonals because it
    // is the closing side.
    EXPECT_EQ(NodeNames(nodes), (std::vector<std::string>{"AB", "AC-", "AD-", "BC", "BD-",
                                                          "BE-", "CD", "CE-", "DE", "AE"}));
    const std::string blanks(50, ' ');
    EXPECT_EQ(nodes[0].Caption, "AB" + blanks.substr(0, 42));
    EXPECT_EQ(nodes[0].Rec.Name, "AB");
    EXPECT_EQ(nodes[1].Caption, "AC" + blanks.substr(0, 40));
    EXPECT_EQ(nodes[1].Rec.Name, "AC" + blanks.substr(0, 43));
    EXPECT_EQ(nodes[4].Caption, "BD" + blanks.substr(0, 42));
    EXPECT_EQ(nodes[4].Rec.Name, "BD" + blanks.substr(0, 30));
    // The closing side is captioned EA, going on round the outline, while its record keeps the
    // smaller corner first.
    EXPECT_EQ(nodes[9].Caption, "EA" + blanks.substr(0, 44));
    EXPECT_EQ(nodes[9].Rec.Name, "AE");
    EXPECT_EQ(nodes[9].Rec, (outline::TreeRec{0, 4, 0, "AE"}));

    EXPECT_EQ(NodeNames(outline::BuildMeasureTree(outline::ReadMeasurements("Last=4;"), 2)),
              (std::vector<std::string>{"AB", "AC-", "BC", "BD-", "CD", "AD"}));
    EXPECT_TRUE(outline::BuildMeasureTree(outline::ReadMeasurements("Last=0;"), 2).empty());
}

TEST(MeasureTree, CaptionsShowLengthsWithTheChosenDecimals)
{
    const Measurements m = outline::ReadMeasurements("Last=4;0_1=300;3_0=250.5;0_2=-5;");
    const std::vector<outline::MeasureNode> nodes = outline::BuildMeasureTree(m, 2);
    EXPECT_EQ(nodes[0].Caption, "AB:300.00");
    EXPECT_EQ(nodes[0].Rec.Length, 300);
    EXPECT_EQ(nodes[1].Caption, "AC:-5.00");
    EXPECT_EQ(nodes[5].Caption, "DA:250.50");
    EXPECT_EQ(outline::BuildMeasureTree(m, 0)[0].Caption, "AB:300");

    const std::string blanks(39, ' ');
    EXPECT_EQ(outline::RefreshedCaption(nodes[5].Rec, m.distances, 1), "AD:250.5" + blanks);
    EXPECT_EQ(outline::RefreshedCaption(nodes[1].Rec, m.distances, 1), "AC:" + blanks);
    EXPECT_EQ(outline::RefreshedCaption(outline::TreeRec{7, 9, 0, ""}, m.distances, 1),
              "HJ:" + blanks);

    EXPECT_EQ(outline::EntryLengthText(nodes[0].Rec), "300");
    EXPECT_EQ(outline::EntryLengthText(nodes[5].Rec), "250.5");
    EXPECT_EQ(outline::EntryLengthText(nodes[2].Rec), "");
}

TEST(MeasureTree, TypedPairNamesSelectTheirNode)
{
    const std::vector<outline::MeasureNode> nodes =
        outline::BuildMeasureTree(outline::ReadMeasurements("Last=4;"), 2);
    struct Case {
        const char *typed;
        std::optional<std::size_t> node;
    };
    for (const Case &c : {Case{"AC", 1}, Case{"ac", 1}, Case{"CA", 1}, Case{"DA", 5},
                          Case{"AD", 5}, Case{"BD", 3}, Case{"AE", std::nullopt},
                          Case{"", std::nullopt}, Case{"A", std::nullopt}}) {
        EXPECT_EQ(outline::FindNodeByPairName(nodes, c.typed), c.node) << c.typed;
    }
    // a diagonal's record name carries blanks: it matches nothing, so the clicked node stays
    EXPECT_FALSE(outline::FindNodeByPairName(nodes, nodes[1].Rec.Name));

    const std::vector<outline::MeasureNode> many =
        outline::BuildMeasureTree(outline::ReadMeasurements("Last=28;"), 2);
    // Corner names go on with A1 after Z, so ZA1 has to be split into Z and A1.
    const std::optional<std::size_t> za1 = outline::FindNodeByPairName(many, "ZA1");
    ASSERT_TRUE(za1);
    EXPECT_EQ(many[*za1].Rec.I, 25);
    EXPECT_EQ(many[*za1].Rec.J, 26);
}

// Every pair name of a 30-corner tree, turned round, in lower case, and names no node has,
// found as by matching each node's own name in place.
TEST(MeasureTree, TypedPairNamesFoundAsByEachNodesName)
{
    std::vector<outline::MeasureNode> nodes =
        outline::BuildMeasureTree(outline::ReadMeasurements("Last=30;"), 2);
    nodes.push_back({outline::TreeRec{-1, 3, 0, ""}, ""}); // nodes without a corner
    nodes.push_back({outline::TreeRec{-1, -1, 0, ""}, ""});
    // Plain reference search: it compares each node's name in both directions and does not stop at
    // a hit, so the last matching node would win. Only ASCII letters are raised to capitals, which
    // leaves the bytes of Ä alone.
    const auto plain = [&](const std::string &typed) {
        std::string name = typed;
        for (char &c : name)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        std::optional<std::size_t> found;
        for (std::size_t k = 0; k < nodes.size(); ++k) {
            const outline::TreeRec &rec = nodes[k].Rec;
            if (outline::CornerName(rec.I) + outline::CornerName(rec.J) == name ||
                outline::CornerName(rec.J) + outline::CornerName(rec.I) == name)
                found = k;
        }
        return found;
    };
    std::vector<std::string> names = {"",    "D",    "A0B",  "A01B", "AB0",   "A1B1C", "ABC",
                                      "1A",  "A-B",  "A B",  "ZZ",   "A99999999999B", "B2A",
                                      "b1a", "AB1 ", "Ä"};
    for (int i = -1; i < 32; ++i)
        for (int j = -1; j < 32; ++j)
            names.push_back(outline::CornerName(i) + outline::CornerName(j));
    names.push_back("ab1");
    for (const std::string &name : names)
        EXPECT_EQ(outline::FindNodeByPairName(nodes, name), plain(name)) << name;
    // Corner -1 has an empty name, so the added node {-1, 3} answers to D alone.
    EXPECT_TRUE(outline::FindNodeByPairName(nodes, "D")); // the node without its first corner
}

TEST(MeasureTree, SelectionMovesToTheNextSide)
{
    // AB AC BC BD CD DA
    const std::vector<outline::MeasureNode> nodes =
        outline::BuildMeasureTree(outline::ReadMeasurements("Last=4;"), 2);
    struct Case {
        std::size_t selected;
        std::size_t next;
    };
    // A side leads to the next side past the diagonals, as 0 to 2, and the closing side 5 wraps to
    // 0. A diagonal keeps the selection, and so does 9, which is beyond the six nodes.
    for (const Case &c : {Case{0, 2}, Case{1, 1}, Case{2, 4}, Case{3, 3}, Case{4, 5},
                          Case{5, 0}, Case{9, 9}}) {
        EXPECT_EQ(outline::NextNodeAfterEntry(nodes, c.selected), c.next) << c.selected;
    }
}

} // namespace
