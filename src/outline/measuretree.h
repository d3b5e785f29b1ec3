#pragma once

// The measurement tree: one top node per side, each with the diagonals from its first corner,
// and the closing side last. Nodes are listed in index order, children included.

#include "outline/measurements.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace outline {

// The record a node carries.
struct TreeRec {
    int I = 0;          // first corner
    int J = 0;          // second corner, I < J
    double Length = 0;  // cm, 0 when not measured
    std::string Name;   // shown in the pair box; a diagonal's name carries trailing blanks
    friend bool operator==(const TreeRec &, const TreeRec &) = default;
};

struct MeasureNode {
    TreeRec Rec;
    std::string Caption;
    bool child = false; // a diagonal under its side
    friend bool operator==(const MeasureNode &, const MeasureNode &) = default;
};

// The tree as the parser builds it, lengths with decimalDigits decimals.
std::vector<MeasureNode> BuildMeasureTree(const Measurements &measurements, int decimalDigits);

// A node's caption after a measurement was entered: the pair, ":", the length when above 0,
// then 39 blanks.
std::string RefreshedCaption(const TreeRec &rec, const DistanceMatrix &distances,
                             int decimalDigits);

// The last node whose pair, read either way, is the typed name (compared in upper case).
// None when no node matches: the selection then stays as it is.
std::optional<std::size_t> FindNodeByPairName(const std::vector<MeasureNode> &nodes,
                                              std::string_view typed);

// The node selected after a measurement: the side after a side, the closing side after the
// last side, the first node after the closing side; a diagonal stays selected.
std::size_t NextNodeAfterEntry(const std::vector<MeasureNode> &nodes, std::size_t selected);

// The length box's text for a record: up to 16 significant digits, empty when not measured.
std::string EntryLengthText(const TreeRec &rec);

} // namespace outline
