#pragma once

#include "plan/opencorners.h"
#include "plan/plandrawing.h"
#include "plan/planpoint.h"

#include <array>
#include <vector>

namespace plan {

// The finished contour set of a build and what the drawing and the pickers read of it.
struct FinishedContours {
    ContourSet contours;             // contour 0 the outline, then the cut-outs
    ContourSet levelContours;
    std::vector<PlanPoint> corners;  // the outline's corners
    int workContourCount = 0;        // contours holding at least one point
    int pointCount = 0;              // over all contours
    std::vector<std::array<double, 3>> sideTable; // running number, contour, point index
    double figureWidth = 0;          // cm
    double figureHeight = 0;
};

// Shifts contours, corners and level contours together so that the smallest x and y of the
// contour set become 0. A set without points has no extent: everything stays where it is, so
// the corners keep their positions relative to each other.
FinishedContours FinishContourSet(ContourSet contours, ContourSet levelContours,
                                  std::vector<PlanPoint> corners);

// Built corners brought back to the frame of the stored coordinates: the rotation turned back
// and the turns undone, last first, so that the next build that reads them and flips again
// shows the same outline.
std::vector<PlanPoint> StoredFrameCorners(std::vector<PlanPoint> corners, double figureRotation,
                                          const std::vector<OpenCorner> &turns);

} // namespace plan
