#pragma once

// The ellipse tool: the measured distances of a script replaced by the sides and the fan of
// diagonals from corner 0 of N points of an ellipse or a circle.

#include "outline/measurements.h"
#include "outline/sidecolumns.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace outline {

enum class RoundFigure { Ellipse, Circle };
// An ellipse when r2 is above 0 and differs from r1, else the circle of radius r1.
RoundFigure RoundFigureOf(double r1, double r2);

// The N corners of the figure, r1 above 0. The ellipse is centred at the origin with its larger
// radius along y; corner 0 ends the r1 semi-axis and the corners follow at equal steps of the
// polar angle. The circle starts at the origin and is centred at (r1, 0).
std::vector<CornerPoint> RoundOutlinePoints(RoundFigure figure, double r1, double r2,
                                            int cornerCount);

// The script with statement 0 kept, then the sides, the fan from corner 0 (the closing side
// last), then the Form and Shov statements in their order; every other statement is dropped.
// Marks the geometry and the ellipse bits, clears the stored-coordinates bit, empties `QAng`.
// A statement 0 naming no corner count writes no distances. None for a script holding no
// statement, or r1 not above 0.
std::optional<DrawingEdit> RoundOutline(std::string_view script, double r1, double r2,
                                        int steps);

// What the radii dialog showed when it was closed last: it shows them again the next time.
struct TypedRadii {
    std::string r1;
    std::string r2;
    friend bool operator==(const TypedRadii &, const TypedRadii &) = default;
};

} // namespace outline
