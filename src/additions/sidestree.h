#pragma once

#include "additions/editfstate.h"
#include "outline/script.h"

#include <cstddef>
#include <vector>

namespace additions {

// The side polygons the page builds a tree for: the tree grows with the square of the count.
constexpr int MinSidePolygonPoints = 3;
constexpr int MaxSidePolygonPoints = 200;
static_assert(MaxSidePolygonPoints <= outline::MaxSidePolygonCorners,
              "a statement of every pair measured must stay within the script's bound");

// Every side and diagonal of an n-gon in tree order: the sides (i, i + 1) as roots, each with
// the diagonals from its first point as children, the closing side (0, n - 1) last and named
// from its last point ("DA"). No length is given yet.
std::vector<SidesNode> BuildSidesTree(int n);

// The node text once a length is applied: the name, ":" and the length ("AB:250", "AB:0").
std::string AppliedNodeText(const TreeRec &rec);

// The node selected after a length was applied to node `applied`: the next side, the closing
// side after the last side, the first node after the closing side; a diagonal keeps it.
std::size_t NodeAfterApply(const std::vector<SidesNode> &nodes, std::size_t applied);

} // namespace additions
