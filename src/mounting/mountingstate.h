#pragma once

#include "mounting/mountdrawing.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace mounting {

// What the preview draws over the additions picture until the next mouse move or drawing.
struct PreviewOverlay {
    PreviewStyle style = PreviewStyle::Placement;
    PreviewShape shape;
    plan::PlanPoint at;
    plan::PlanPoint dimensionStart;
    std::optional<plan::PlanPoint> position; // the position text, when written
};

// The mounting elements of the current order as the window keeps them between events.
struct MountingState {
    std::vector<int> MountItemIds;   // entry i: the statement id of list line i
    int MountDragMode = 0;           // 0 nothing selected, 1 selected, 2 a drag armed
    bool DragActive = false;         // the selected element is shown and may be dragged
    plan::PlanPoint DragStart;       // the press that picked the element
    plan::PlanPoint DragOrg;         // the element's plan position at that press
    plan::PlanPoint DimStart;        // the first point of a dimension
    bool DimStartSet = false;
    std::array<bool, 6> MountToolDown{}; // lamp, ceiling, hook, pipe, split, dimension
    std::optional<PreviewOverlay> Overlay;
};

} // namespace mounting
