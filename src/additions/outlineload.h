#pragma once

// Pages of the additions dialog filled from the outline of another stored order, as a picker
// hands it over.

#include "additions/editfstate.h"
#include "plan/planpoint.h"

#include <string>
#include <vector>

namespace additions {

// The two pickers: the complex cut-out page's and the polygon page's.
enum class OutlineLoad { ComplexCutOut, Polygon };

// What a picker hands over after "Load".
struct PickedOutline {
    std::vector<plan::PlanPoint> points; // the picked outline, cm
    double sideAB = 0;                   // the polygon picker: the length of its first side
    std::string newAB, dx, dy;           // the polygon picker's fields, as typed
};

constexpr int DraftNotDefinedSlot = 58; // "draft not defined!": fewer than 3 points picked

// The sides and diagonals page takes the points as a polygon of that many points: every side
// with its length, the diagonals from the first two points with theirs, the other diagonals
// without one. False, and the page as it was, when the page holds no polygon of that count.
bool LoadSidesAndDiagonals(EditFState &state, const std::vector<plan::PlanPoint> &points);

// The polygon page takes the points scaled by the typed length of the first side over its
// picked length (1 unless both are above 0), then shifted by DX and DY. False, and the page as
// it was, when the page holds no polygon of that count.
bool LoadPolygonPoints(EditFState &state, const PickedOutline &picked);
// The polygon picker's fields are blank or numbers as a whole within reach: "5OO" typed for
// the side scaled the polygon by 5.
bool PickedFieldsAreNumbers(const PickedOutline &picked);

} // namespace additions
