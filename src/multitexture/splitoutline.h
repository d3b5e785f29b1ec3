#pragma once

#include "multitexture/multiplan.h"

#include <string>
#include <vector>

namespace multitexture {

// A split names the plan's points by number only. The order row keeps beside it where each
// part's points lay when the split was stored: per part record, in text order, x and y of its
// points with four decimals, each followed by ";", the part closed by "b".
using Boundaries = std::vector<std::vector<PlanPoint>>;
std::string BoundariesText(const Boundaries &parts);
Boundaries ReadBoundariesText(const std::string &text);

// The rows of the live parts whose points no longer lie where they did when stored: a point
// moved, or a number now names another point or none. A part stored without its points (an
// order from before they were kept) tells nothing.
std::vector<std::size_t> PartsMoved(const MultiPlan &plan, const Boundaries &drawn);

// In an editor opened on `opening`, whose parts had the stored boundaries `drawn`: the rows of
// the parts of `plan` that are still as they were at opening and moved then. A part is known by
// its contour point numbers and the places of its free points, so deleting another part or a
// free point leaves it known; a part drawn or reshaped since lies on the outline as it is now.
std::vector<std::size_t> PartsStillMoved(const MultiPlan &plan, const MultiPlan &opening,
                                         const Boundaries &drawn);
// The boundaries to store with `plan`: those parts keep the boundaries they were drawn on, every
// other part takes its points as they are now.
Boundaries BoundariesToStore(const MultiPlan &plan, const MultiPlan &opening,
                             const Boundaries &drawn);

// The rows' positions among the live parts, from 1: the numbers the parts are listed by.
std::vector<int> ListedNumbers(const MultiPlan &plan, const std::vector<std::size_t> &rows);

} // namespace multitexture
