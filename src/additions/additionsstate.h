#pragma once

#include "additions/editfstate.h"

namespace additions {

// The additions of the current order as the window keeps them.
struct AdditionsState {
    EditFState EditF;         // the additions dialog between its showings
    bool GridOnForms = false; // the grid of the additions drawing
    double FormsScale = 0;    // pixels per cm of the additions drawing, as it was drawn last
    bool PanelShown = false;  // the additions panel under the plan
};

} // namespace additions
