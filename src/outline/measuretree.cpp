/*
 * Flattens the distance matrix into the node list of the measurement tree and answers lookups on
 * that list: the caption after an edit, the node a typed pair name means, the node to select next.
 * A node is identified by its position, so NextNodeAfterEntry depends on the order
 * BuildMeasureTree pushes, with the last side and the closing side at the end. Lengths in the
 * records are those of build time, while RefreshedCaption reads the matrix again.
 */
#include "outline/measuretree.h"

#include "outline/cornername.h"
#include "session/numformat.h"

namespace outline {

namespace {

// The blanks after the names pad the nodes to a width that later captions fit in.
std::string Blanks(std::size_t count)
{
    return std::string(count, ' ');
}

std::string ValueText(double length, int decimalDigits)
{
    return session::FloatToFixed(length, decimalDigits);
}

MeasureNode MakeNode(int i, int j, double length, std::string caption, std::string name,
                     bool child)
{
    return MeasureNode{TreeRec{i, j, length, std::move(name)}, std::move(caption), child};
}

} // namespace

std::vector<MeasureNode> BuildMeasureTree(const Measurements &measurements, int decimalDigits)
{
    const int n = measurements.cornerCount;
    const DistanceMatrix &d = measurements.distances;
    std::vector<MeasureNode> nodes;
    // Only the number of rows is checked here; the loops index d[i][a] directly, so each row must
    // hold n values.
    if (n < 2 || static_cast<int>(d.size()) < n)
        return nodes;
    const auto caption = [&](int i, int j, double length, std::size_t blanks) {
        return PairName(i, j) + (length != 0 ? ":" + ValueText(length, decimalDigits)
                                              : Blanks(blanks));
    };
    // For n = 4 the order is 0-1, 0-2, 1-2, 1-3, 2-3 and then the closing 0-3: six nodes, one per
    // pair. For n = 2 the pair 0-1 appears twice, as side and as closing side.
    for (int i = 0; i + 1 < n; ++i) {
        const int u = i + 1;
        nodes.push_back(MakeNode(i, u, d[i][u], caption(i, u, d[i][u], 42), PairName(i, u),
                                 false));
        // from corner 0 the pair (0, N-1) is the closing side, not a diagonal
        const int last = i == 0 ? n - 2 : n - 1;
        for (int a = i + 2; a <= last; ++a)
            nodes.push_back(MakeNode(i, a, d[i][a], caption(i, a, d[i][a], i == 0 ? 40 : 42),
                                     PairName(i, a) + Blanks(i == 0 ? 43 : 30), true));
    }
    const double closing = d[0][n - 1];
    nodes.push_back(MakeNode(0, n - 1, closing,
                             PairName(n - 1, 0) + (closing != 0
                                                       ? ":" + ValueText(closing, decimalDigits)
                                                       : Blanks(44)),
                             PairName(0, n - 1), false));
    return nodes;
}

std::string RefreshedCaption(const TreeRec &rec, const DistanceMatrix &distances,
                             int decimalDigits)
{
    double length = 0;
    // A record whose corners lie outside the matrix keeps length 0 and gets a caption without a
    // number.
    if (rec.I >= 0 && rec.J >= 0 && static_cast<std::size_t>(rec.I) < distances.size() &&
        static_cast<std::size_t>(rec.J) < distances[rec.I].size())
        length = distances[rec.I][rec.J];
    // one string: an edit refreshes every node, 20,000 of them at 200 corners
    std::string caption;
    caption.reserve(64);
    caption += CornerName(rec.I);
    caption += CornerName(rec.J);
    caption += ':';
    if (length > 0)
        caption += ValueText(length, decimalDigits);
    caption.append(39, ' ');
    return caption;
}

std::optional<std::size_t> FindNodeByPairName(const std::vector<MeasureNode> &nodes,
                                              std::string_view typed)
{
    std::string name(typed);
    for (char &c : name)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A'); // the pair box shows upper case
    // the name read once and the nodes' corners compared: a name matched against each of
    // 20,000 nodes took a millisecond
    const std::optional<std::vector<int>> corners = CornersOfName(name);
    if (!corners)
        return std::nullopt;
    // a node's name is those of its corners that exist, in either order
    const auto names = [&](int first, int second) {
        // k moves on only for corners that are not negative, and the final comparison rejects a
        // typed name with corners left over.
        std::size_t k = 0;
        for (const int corner : {first, second})
            if (corner >= 0 && (k >= corners->size() || (*corners)[k++] != corner))
                return false;
        return k == corners->size();
    };
    std::optional<std::size_t> found;
    // There is no early exit, because the last match wins: with two corners, 0-1 gives index 1,
    // the closing side.
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        const TreeRec &rec = nodes[k].Rec;
        if (names(rec.I, rec.J) || names(rec.J, rec.I))
            found = k;
    }
    return found;
}

std::size_t NextNodeAfterEntry(const std::vector<MeasureNode> &nodes, std::size_t selected)
{
    const std::size_t count = nodes.size();
    if (selected >= count)
        return selected;
    // The last side has no diagonals, so it is always next to last. The search below would look
    // for a side from corner N-1 to N and find none.
    if (selected + 2 == count)
        return count - 1;
    if (selected + 1 == count)
        return 0;
    const TreeRec &rec = nodes[selected].Rec;
    // Neighbouring corners mark a side; anything else still here is a diagonal.
    if (rec.J != rec.I + 1)
        return selected;
    for (std::size_t k = 0; k < count; ++k)
        if (nodes[k].Rec.I == rec.I + 1 && nodes[k].Rec.J == rec.I + 2)
            return k;
    return selected;
}

std::string EntryLengthText(const TreeRec &rec)
{
    return rec.Length > 0 ? session::ShortestText(rec.Length) : std::string();
}

} // namespace outline
