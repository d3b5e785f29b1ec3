#pragma once

#include "cutting/cutlayout.h"

#include <vector>

namespace cutting {

// What the window keeps of the cutting layout of the current order.
struct CutState {
    double ShrinkX = 0;   // transverse shrink of the order
    double ShrinkY = 0;   // longitudinal shrink
    double SeamShift = 0;
    double FilmArea = 0;  // m² of film of the last layout
    double CutScale = 0;  // pixels per cm of the cutting picture
    double GridStep = 0;  // cm
    bool LoadedFromFile = false; // an imported designer drawing: its seam line numbers sides
    bool GridOnCut = false;
    CutResult Layout;     // the last layout; its film measure is what sheets and tools read
    std::vector<double> SeamHits; // records of five: contour, point, seam, x, y (film measure)
};

} // namespace cutting
