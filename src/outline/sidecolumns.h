#pragma once

// The side columns of an order's drawing beside the script. Like the script, every item ends
// with its separator; text after the last separator is no item and is dropped on reading.

#include "outline/script.h"
#include "session/valueranges.h"

#include <string>
#include <string_view>
#include <vector>

namespace outline {

// The longest texts the side columns hold at a ceiling's limits. A number of a room's reach
// with its 4 decimals and separator takes 13 characters; twice that leaves room for older
// writers' digits.
constexpr int MaxCornerCoordinatesLength = MaxCornerCount * 2 * 26; // DKoord: x;y; per corner
constexpr int MaxQueriedCornersLength = MaxCornerCount * 8;         // QAng: i, per corner
constexpr int MaxCurvedSidesLength = MaxCornerCount * 8;           // angcurv: i; per side
// A layout lays its manual cuts side by side, each at least 10 cm of film, across a figure of a
// kilometre at most: no more than it has seams.
constexpr int MaxManualCuts = static_cast<int>(session::Lengths.max / 10);
// MShov: t;c; per manual cut, two keys of 11 characters at most.
constexpr int MaxManualCutsLength = MaxManualCuts * 2 * 26;

// `DKoord` (`CornerCoordinates`): x ";" y ";" per corner in corner order, cm, 4 decimals.
struct CornerPoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const CornerPoint &, const CornerPoint &) = default;
};
std::vector<CornerPoint> ReadCornerCoordinates(std::string_view text); // an unpaired x is dropped
std::string WriteCornerCoordinates(const std::vector<CornerPoint> &corners);

// Index lists: i followed by the separator for every index.
constexpr char QueriedCornersSeparator = ','; // `QAng` (`QueriedCorners`)
constexpr char CurvedSidesSeparator = ';';    // `angcurv` (`CurvedSides`)
constexpr char DiagonalPicksSeparator = ';';  // `pdiag` (`DiagonalPicks`)
std::vector<int> ReadIndexList(std::string_view text, char separator);
std::string WriteIndexList(const std::vector<int> &indices, char separator);

// `MShov` (`ManualCuts`): t ";" c ";" for every manual cut.
struct ManualCut {
    int texture = 0; // `Id_server` of the texture
    int color = 0;   // `Id_color` of its colour
    friend bool operator==(const ManualCut &, const ManualCut &) = default;
};
std::vector<ManualCut> ReadManualCuts(std::string_view text); // an unpaired texture is dropped
std::string WriteManualCuts(const std::vector<ManualCut> &cuts);

} // namespace outline
