/*
 * Lists the corner pairs of a polygon as tree nodes and picks the node to fill in next;
 * NodeAfterApply relies on the order BuildSidesTree gives them.
 */
#include "additions/sidestree.h"

#include "additions/fieldnumbers.h"
#include "outline/cornername.h"

namespace additions {

namespace {

SidesNode Node(int i, int j, std::string name, bool diagonal)
{
    SidesNode node;
    node.Rec = TreeRec{i, j, 0.0, name};
    node.Text = name + ":";
    node.Diagonal = diagonal;
    return node;
}

} // namespace

std::vector<SidesNode> BuildSidesTree(int n)
{
    std::vector<SidesNode> nodes;
    if (n < MinSidePolygonPoints)
        return nodes;
    // For n = 4 the pairs come as (0,1), (0,2), (1,2), (1,3), (2,3) and last (0,3).
    for (int i = 0; i + 1 < n; ++i) {
        nodes.push_back(Node(i, i + 1, outline::PairName(i, i + 1), false));
        for (int j = i + 2; j < n; ++j)
            if (!(i == 0 && j == n - 1)) // the closing side is a root of its own
                nodes.push_back(Node(i, j, outline::PairName(i, j), true));
    }
    nodes.push_back(Node(0, n - 1, outline::PairName(n - 1, 0), false));
    return nodes;
}

std::string AppliedNodeText(const TreeRec &rec)
{
    return rec.Name + ":" + ShortestText(rec.Length);
}

std::size_t NodeAfterApply(const std::vector<SidesNode> &nodes, std::size_t applied)
{
    const std::size_t count = nodes.size();
    if (applied >= count)
        return applied;
    // The last side has no diagonals, so the closing side follows it directly. The search below
    // would miss that one, because it is stored as (0, n - 1).
    if (count >= 2 && applied == count - 2)
        return count - 1;
    if (applied == count - 1)
        return 0;
    const TreeRec &rec = nodes[applied].Rec;
    if (rec.J != rec.I + 1)
        return applied; // diagonals are chosen with the mouse
    for (std::size_t k = 0; k < count; ++k)
        if (nodes[k].Rec.I == rec.I + 1 && nodes[k].Rec.J == rec.I + 2)
            return k;
    return applied;
}

} // namespace additions
