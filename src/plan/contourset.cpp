/*
 * Moves a finished contour set to the origin for drawing, and takes built corners back out of
 * their rotated, turned frame. The first function numbers the points and finds their extent in one
 * pass, then moves everything by that one offset. The second undoes rotation and turns but no
 * shift, so its corners may lie anywhere in the plane.
 */
#include "plan/contourset.h"

#include "plan/corners.h"

#include <algorithm>
#include <cstddef>

namespace plan {

FinishedContours FinishContourSet(ContourSet contours, ContourSet levelContours,
                                  std::vector<PlanPoint> corners)
{
    FinishedContours result;
    bool any = false;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (std::size_t c = 0; c < contours.size(); ++c) {
        if (!contours[c].empty())
            ++result.workContourCount;
        for (std::size_t j = 0; j < contours[c].size(); ++j) {
            const PlanPoint &point = contours[c][j];
            // Read before the count goes up, so numbers start at 0: after a contour of 4 points,
            // the second point of contour 1 gets {4 + 1, 1, 1}. Empty contours still use up their
            // index.
            result.sideTable.push_back({static_cast<double>(result.pointCount),
                                        static_cast<double>(c), static_cast<double>(j)});
            ++result.pointCount;
            // The first point seeds the bounds; starting from 0 would stretch the extent of a set
            // lying away from the origin.
            if (!any) {
                minX = maxX = point.x;
                minY = maxY = point.y;
                any = true;
            }
            minX = std::min(minX, point.x);
            maxX = std::max(maxX, point.x);
            minY = std::min(minY, point.y);
            maxY = std::max(maxY, point.y);
        }
    }
    if (any) {
        // Level contours and corners did not widen the bounds, so theirs may end up negative.
        const auto shift = [&](std::vector<PlanPoint> &points) {
            for (PlanPoint &point : points)
                point = {point.x - minX, point.y - minY};
        };
        for (std::vector<PlanPoint> &contour : contours)
            shift(contour);
        for (std::vector<PlanPoint> &level : levelContours)
            shift(level);
        shift(corners);
        result.figureWidth = maxX - minX;
        result.figureHeight = maxY - minY;
    }
    result.contours = std::move(contours);
    result.levelContours = std::move(levelContours);
    result.corners = std::move(corners);
    return result;
}

std::vector<PlanPoint> StoredFrameCorners(std::vector<PlanPoint> corners, double figureRotation,
                                          const std::vector<OpenCorner> &turns)
{
    // Finish rotates after the turns, so the rotation comes off first.
    for (PlanPoint &corner : corners)
        corner = Turned(corner, -figureRotation);
    // a turn mirrors its part across a line, so each one undoes itself once the later ones are
    for (auto it = turns.rbegin(); it != turns.rend(); ++it)
        TurnOpenCorner(corners, *it);
    return corners;
}

} // namespace plan
