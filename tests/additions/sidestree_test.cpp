/*
 * Checks the list of sides and diagonals of a polygon entered by its lengths. BuildSidesTree gives
 * a flat vector in which a side is followed by the diagonals from its first corner. The later
 * tests drive that list through EditFState: RebuildSidesTree fills it from the count in EditF8_N,
 * ApplySideLength stores EditF8_D in the selected node and selects the next side, and
 * ShowSelectedNode puts a stored length back into the box.
 */
#include "additions/editfrules.h"
#include "additions/sidestree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using additions::EditFState;
using additions::SidesNode;

// Flattens the nodes to strings, with two blanks before a diagonal, so one comparison covers
// order, text and the Diagonal flag.
std::vector<std::string> Texts(const std::vector<SidesNode> &nodes)
{
    std::vector<std::string> texts;
    for (const SidesNode &node : nodes)
        texts.push_back((node.Diagonal ? "  " : "") + node.Text);
    return texts;
}

TEST(SidesTree, ListsTheSidesAsRootsWithTheirDiagonalsAndTheClosingSideLast)
{
    EXPECT_EQ(Texts(additions::BuildSidesTree(3)),
              (std::vector<std::string>{"AB:", "BC:", "CA:"}));
    EXPECT_EQ(Texts(additions::BuildSidesTree(4)),
              (std::vector<std::string>{"AB:", "  AC:", "BC:", "  BD:", "CD:", "DA:"}));
    EXPECT_EQ(Texts(additions::BuildSidesTree(5)),
              (std::vector<std::string>{"AB:", "  AC:", "  AD:", "BC:", "  BD:", "  BE:", "CD:",
                                        "  CE:", "DE:", "EA:"}));
    const std::vector<SidesNode> closing = additions::BuildSidesTree(4);
    // The closing side keeps its corners in rising order, 0 and 3, though its name reads from the
    // last corner to the first.
    EXPECT_EQ(closing.back().Rec, (additions::TreeRec{0, 3, 0.0, "DA"}));
}

TEST(SidesTree, ThirtyPointsNameTheirCornersOnFromA1)
{
    const std::vector<SidesNode> nodes = additions::BuildSidesTree(30);
    // n sides and n(n-3)/2 diagonals: 30 + 405 = 435.
    EXPECT_EQ(nodes.size(), 30u + 30u * 27u / 2u); // sides and diagonals
    // Z is corner 25 counted from 0, so A1 is 26 and D1 is 29, the last of thirty.
    EXPECT_EQ(nodes.back().Text, "D1A:");
    int sides = 0;
    for (const SidesNode &node : nodes)
        sides += node.Diagonal ? 0 : 1;
    EXPECT_EQ(sides, 30);
    EXPECT_EQ(nodes[nodes.size() - 2].Text, "C1D1:");
}

struct ApplyCase {
    const char *name;
    std::string applied;
    std::string next;
};

class SidesApplyTest : public testing::TestWithParam<ApplyCase> {};

TEST_P(SidesApplyTest, MovesToTheNextSide)
{
    const std::vector<SidesNode> nodes = additions::BuildSidesTree(4);
    std::size_t applied = 0;
    // The walk has no end check, so the applied name of a row must exist in the four-point tree.
    while (nodes[applied].Rec.Name != GetParam().applied)
        ++applied;
    EXPECT_EQ(nodes[additions::NodeAfterApply(nodes, applied)].Rec.Name, GetParam().next);
}

INSTANTIATE_TEST_SUITE_P(Additions, SidesApplyTest,
                         testing::Values(ApplyCase{"firstSide", "AB", "BC"},
                                         ApplyCase{"lastSide", "CD", "DA"},
                                         ApplyCase{"closingSide", "DA", "AB"},
                                         ApplyCase{"diagonalStays", "AC", "AC"}),
                         [](const auto &row) { return std::string(row.param.name); });

TEST(SidesTree, TypedCountBuildsTheTreeOnlyFromThreePoints)
{
    EditFState state;
    state.EditF8_N = "1";
    additions::RebuildSidesTree(state);
    EXPECT_TRUE(state.TreeViewF9.empty());
    state.EditF8_N = "12";
    additions::RebuildSidesTree(state);
    // 12 + 54 = 66, the size the two refused counts below must leave standing.
    EXPECT_EQ(state.TreeViewF9.size(), 12u + 12u * 9u / 2u);
    state.EditF8_N = "1"; // the "2" erased: the tree stays
    additions::RebuildSidesTree(state);
    EXPECT_EQ(state.TreeViewF9.size(), 66u);
    state.EditF8_N = "201"; // beyond the page's range: no tree of 20000 nodes
    additions::RebuildSidesTree(state);
    EXPECT_EQ(state.TreeViewF9.size(), 66u);
}

TEST(SidesTree, AppliedLengthWalksTheSidesAndAnEmptyLengthReadsZero)
{
    EditFState state;
    state.EditF8_N = "4";
    additions::RebuildSidesTree(state);
    state.SelectedNode = 0;
    state.EditF8_D = "250,5"; // a decimal comma
    additions::ApplySideLength(state);
    EXPECT_EQ(state.TreeViewF9[0].Text, "AB:250.5");
    EXPECT_DOUBLE_EQ(state.TreeViewF9[0].Rec.Length, 250.5);
    // Node 1 is the diagonal AC, which the move skips.
    EXPECT_EQ(state.SelectedNode, 2u); // BC
    EXPECT_EQ(state.EditF8_S, "BC");
    EXPECT_EQ(state.EditF8_D, "");
    additions::ApplySideLength(state); // nothing typed
    EXPECT_EQ(state.TreeViewF9[2].Text, "BC:0");
    // Set by hand, because applying a length also moves the selection.
    state.SelectedNode = 2;
    additions::ShowSelectedNode(state);
    EXPECT_EQ(state.EditF8_D, ""); // no length is shown as none
    state.SelectedNode = 0;
    additions::ShowSelectedNode(state);
    EXPECT_EQ(state.EditF8_D, "250.5");
}

} // namespace
