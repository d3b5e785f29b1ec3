#pragma once

#include <vector>

namespace outline {

// A picked vertex: indices into the contours of the drawing that was clicked (the plan's
// contours for the plan and additions pictures, the work contours for the cutting picture).
struct RulerPick {
    int contour = 0;
    int point = 0;
    friend bool operator==(const RulerPick &, const RulerPick &) = default;
};

// The ruler and protractor of the three drawings. The picks are shared by the drawings and
// paired in click order; nothing of this is stored with the order.
struct MeasureState {
    std::vector<RulerPick> RulerPicks;
    bool MeasureFirstPicked = false; // a pair of picks is half done
    // the Down state each tool's click gives its button
    bool PlanRulerOn = false, PlanProtractorOn = false;
    bool FormsRulerOn = false, FormsProtractorOn = false;
    bool CutRulerOn = false, CutProtractorOn = false;
    int PicksOrderId = 0;  // the order whose contours the picks index
};

} // namespace outline
