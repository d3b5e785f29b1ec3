#pragma once

#include "multitexture/multiplan.h"

#include <string>
#include <vector>

namespace multitexture {

// A split names the plan's points by number only. The order row keeps beside it the points the
// numbers named when the split was stored: x and y of every contour point, contour 0 first, each
// with four decimals and followed by ";".
std::string OutlineText(const ContourSet &contours);
std::vector<PlanPoint> ReadOutlineText(const std::string &text);

// The rows of the live parts whose boundary no longer runs through the points it was drawn on:
// a point moved, or a number now names another point or none. Nothing when no outline was kept.
std::vector<std::size_t> PartsMoved(const std::string &planText, const std::string &storedOutline,
                                    const ContourSet &contours);

// Of the parts PartsMoved names in planText, those that were already there, moved, in
// openingText: a part drawn or reshaped since is drawn on the outline as it is now.
std::vector<std::size_t> PartsStillMoved(const std::string &planText,
                                         const std::string &openingText,
                                         const std::string &storedOutline,
                                         const ContourSet &contours);

// The rows' positions among the live parts, from 1: the numbers the parts are listed by.
std::vector<int> ListedNumbers(const MultiPlan &plan, const std::vector<std::size_t> &rows);

} // namespace multitexture
