#pragma once

#include <vector>

namespace cutting {

// What the frame keeps of the cutting layout of the current order.
struct CutState {
    double ShrinkX = 0;  // transverse shrink of the order
    double ShrinkY = 0;  // longitudinal shrink
    double SeamShift = 0;
    std::vector<double> SeamHits; // records of five: contour, point, seam, x, y
};

} // namespace cutting
