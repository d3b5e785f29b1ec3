#pragma once

// A corner angle is not stored: it becomes distances. With a built plan one corner is moved so
// that the chosen corner gets the angle, and every measured distance to it is rewritten; without
// one the diagonal across the corner is worked out from the two sides that meet there.

#include "outline/measurements.h"
#include "outline/measuretree.h"
#include "outline/sidecolumns.h"

#include <optional>
#include <string_view>
#include <vector>

namespace outline {

// The node of the measurement tree the angle belongs to.
enum class AngleSide {
    First, // the side from corner 0 to 1: the angle at corner 0
    Last,  // the closing side: the angle at corner N - 1
    Other, // the side (or a diagonal) from corner `start`: the angle at that corner
};
struct AngleNode {
    AngleSide side = AngleSide::Other;
    int start = 0; // I of the node's record
    friend bool operator==(const AngleNode &, const AngleNode &) = default;
};
// What the node at index selected of the tree stands for.
AngleNode AngleNodeOf(const std::vector<MeasureNode> &nodes, std::size_t selected);

// The node the corner up-down chooses for corner k: the side from k to k + 1, or the closing
// side for the last corner; none when no node matches.
std::optional<std::size_t> CornerNode(const std::vector<MeasureNode> &nodes, int corner);

// The plan of the last build, as far as the angle reads it.
struct BuiltCorners {
    std::vector<CornerPoint> points; // CornerX, CornerY; fewer than N when no plan was built
    std::vector<bool> placed;        // CornerPlaced
    bool figureReady = false;
};

// The script with the angle (radians) set at the node's corner, and `DKoord` emptied; `steps`
// stays. Coordinates and distances outside the arrays read as not placed and not measured.
// None for an empty script: nothing is stored.
std::optional<DrawingEdit> SetCornerAngle(std::string_view script, int steps, int cornerCount,
                                          const DistanceMatrix &distances,
                                          const BuiltCorners &built, AngleNode node,
                                          double angle);

} // namespace outline
