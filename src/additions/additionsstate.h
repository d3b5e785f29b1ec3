#pragma once

#include "additions/editfstate.h"
#include "additions/formsdrawing.h"

namespace additions {

// The two pictures a picture addition is taken hold of on, each in its own mapping.
enum class PictureSurface { Forms, Plan }; // the additions drawing, the plan picture

// A picture addition taken hold of with the mouse (cm, the frame of the picture pressed).
struct PictureDragState {
    PictureSurface Surface = PictureSurface::Forms; // where the press took it
    int PicDragMode = 0;     // 0 none, 1 picture selected, 2 drag armed or running
    bool DragActive = false; // a picture has been taken hold of: its outline is shown
    double MouseX = 0, MouseY = 0;       // the last mouse position
    double DragStartX = 0, DragStartY = 0; // the press
    double DragOrgX = 0, DragOrgY = 0;   // the picture's corner P0 at the press
    double DragParamA = 0, DragParamB = 0; // its height and ratio at the press
    int PlanMouseState = 0;              // the part pressed, a PicturePart
    plan::PlanPoint Preview;             // corner P0 of the outline shown while DragActive
    bool Moved = false;                  // the mouse moved since the press
};

// The additions of the current order as the window keeps them.
struct AdditionsState {
    EditFState EditF;         // the additions dialog between its showings
    bool GridOnForms = false; // the grid of the additions drawing
    double FormsScale = 0;    // pixels per cm of the additions drawing, as it was drawn last
    FormsFrame Frame;         // the figure as the additions drawing drew it last
    double GridStep = 0;      // cm, of the last drawing with its grid on
    bool FormsCanvasAnd = false; // corner names are ANDed onto the picture once it was drawn
    bool PanelShown = false;  // the additions panel under the plan
    PictureDragState PicDrag;
    plan::LabelRecord Labels; // what the last drawing wrote and what waits for a larger zoom
};

} // namespace additions
