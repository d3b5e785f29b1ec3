#pragma once

#include "outline/measurements.h"
#include "outline/measuretree.h"
#include "outline/roundoutline.h"
#include "outline/undohistory.h"

#include <vector>

namespace outline {

// The outline input of the current order.
struct OutlineState {
    int CornerCount = 0;
    // one row and one column more than the corners, as the plan build expects
    DistanceMatrix DistMatrix;
    std::vector<MeasureNode> MeasureNodes; // the records of TreeView, in index order
    UndoHistory EditHistory;
    TypedRadii Radii; // the radii dialog shows what it showed last, whichever order is shown
    // curved sides: the panel is shown, and the mouse releases that make a Shift range
    bool CurvesMode = false;
    int CurveClickCount = 0; // releases over the list since the last pair ended
    int CurveRangeStart = 0; // the item that starts a Shift range
};

} // namespace outline
