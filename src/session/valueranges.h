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
// Order numbers: nine digits, so that the next number still fits an int.
constexpr ValueRange OrderNumbers{0, 999999999};
// Keys, codes, states and stage bits of a row: what the int the program reads them into holds.
constexpr ValueRange StoredIntegers{-2147483647, 2147483647};
// Dates as day numbers (days since 30 December 1899): up to the end of the year 9999.
constexpr ValueRange DayNumbers{0, 2958466};
// cm²: computed areas, up to a square kilometre.
constexpr ValueRange Areas{0, 1e10};
// cm: a grid step typed into a drawing's step box, up to the room's reach.
constexpr ValueRange GridSteps{1, 100000};
// Prices of a texture, in the catalogue's money.
constexpr ValueRange Prices{0, 1e9};

} // namespace session
