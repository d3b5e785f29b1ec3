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
            result.sideTable.push_back({static_cast<double>(result.pointCount),
                                        static_cast<double>(c), static_cast<double>(j)});
            ++result.pointCount;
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

std::vector<int> FlippedCorners(const std::vector<int> &planIntsA,
                                const std::vector<int> &qAngList)
{
    std::vector<int> flipped;
    int position = 0; // item position in the queried-corners list
    for (std::size_t i = 0; i < planIntsA.size(); ++i) {
        if (planIntsA[i] != 0)
            continue;
        if (std::find(qAngList.begin(), qAngList.end(), position) != qAngList.end())
            flipped.push_back(static_cast<int>(i));
        ++position;
    }
    return flipped;
}

std::vector<PlanPoint> StoredFrameCorners(std::vector<PlanPoint> corners, double figureRotation,
                                          const std::vector<int> &flipped)
{
    for (PlanPoint &corner : corners)
        corner = Turned(corner, -figureRotation);
    // a flip moves only its own corner, so each one undoes itself once the later ones are undone
    for (auto it = flipped.rbegin(); it != flipped.rend(); ++it)
        FlipCorner(corners, *it);
    return corners;
}

} // namespace plan
