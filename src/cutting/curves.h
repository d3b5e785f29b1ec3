#pragma once

// Curves of the outline and the corner count of the work order: sides marked curved by the
// user, or runs of short, slightly turning sides found by the layout itself.

#include "plan/contourset.h"

#include <QStringList>

#include <string_view>
#include <vector>

namespace cutting {

struct CurveSettings {
    bool autoCurves = false; // AutoCurves
    int sideCount = 3;       // ArcSideCount: sides examined together
    double maxSide = 30;     // ArcMaxSide, cm
    double maxAngle = 10;    // ArcMaxAngle, degrees between neighbouring sides
};

struct Curves {
    double perimeter = 0;       // curve length, room cm (Perimeter)
    int outlineCornerCount = 0; // points on curves (OutlineCornerCount)
    int cornerCount = 0;        // EditSAng, 0 for an order without harpoon
    std::vector<int> markedSides;                 // sides of `angcurv` found, ascending
    std::vector<std::vector<bool>> autoMarks;     // per working point: starts a found curve
    QStringList sideNames;      // CheckCurv: one per side, "AB" ... over all contours
    std::vector<bool> checked;  // its ticks
};

// Sides are numbered over all working contours in order; side k runs from point k to the
// next point of its contour. `work` is in room measure; `totalPointCount` counts the points of
// the plan's contours; the plan's curve length and curve point count hold unless curves are
// found or marked.
Curves CurvesOf(const plan::ContourSet &work, int totalPointCount, const CurveSettings &settings,
                std::string_view curvedSides, double planPerimeter, int planOutlineCornerCount,
                bool withoutHarpoon);

// The contour and first point of a side by its global number; false when there is none.
bool FindSide(const plan::ContourSet &work, int side, int &contour, int &point);

} // namespace cutting
