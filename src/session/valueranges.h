#pragma once

#include <cmath>

namespace session {

// The values a ceiling can have, one range per quantity. A value outside its range, typed,
// imported or read from a row, is a data error: it is neither stored nor used.
struct ValueRange {
    double min;
    double max;
    constexpr bool Contains(double value) const
    {
        return std::isfinite(value) && value >= min && value <= max;
    }
};

// cm: sides, diagonals, roll widths. From the smallest length four decimals keep to 1 km,
// beyond any room.
constexpr ValueRange Lengths{0.0001, 100000};
// Fraction of the length the film loses as it is stretched: half of it is already no film.
constexpr ValueRange Shrinks{0, 0.5};
// cm, either way: seam offsets and shifts, within a room's reach of the outline.
constexpr ValueRange Offsets{-100000, 100000};
// Points, pieces, corners and other counts.
constexpr ValueRange Counts{0, 100000};

} // namespace session
