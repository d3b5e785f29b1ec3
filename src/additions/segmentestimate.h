#pragma once

#include "plan/plandrawing.h"

#include <optional>

namespace additions {

// The side of the outline (contour 0) that starts at point p: to point p + 1, or the closing
// side when p is its last point or lies beyond it. None without a contour.
std::optional<double> OutlineSideLength(const plan::ContourSet &contours, int p);

// The side that starts at point p counted over the points of all contours in order: to the next
// point of its contour, or to the contour's first point from its last. 0 when no point has p.
double SideLengthAtPoint(const plan::ContourSet &contours, int p);

// The points that approximate a segment's arc, estimated from its half-angle: arc length s
// (wins when both are given) or height h, chord l1, chord offset c from the corner, and the
// length of the side it stands on. None when neither s nor h is positive.
std::optional<int> SolveSegment(double s, double h, double l1, double c, double side);

} // namespace additions
