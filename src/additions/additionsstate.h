#pragma once

#include "additions/editfstate.h"
#include "additions/formsdrawing.h"

namespace additions {

// The additions of the current order as the window keeps them.
struct AdditionsState {
    EditFState EditF;         // the additions dialog between its showings
    bool GridOnForms = false; // the grid of the additions drawing
    double FormsScale = 0;    // pixels per cm of the additions drawing, as it was drawn last
    FormsFrame Frame;         // the figure as the additions drawing drew it last
    double GridStep = 0;      // cm, of the last drawing with its grid on
    bool FormsCanvasAnd = false; // corner names are ANDed onto the picture once it was drawn
    bool PanelShown = false;  // the additions panel under the plan
};

} // namespace additions
