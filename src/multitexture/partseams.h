#pragma once

#include "multitexture/multiplan.h"

#include <string>
#include <utility>
#include <vector>

namespace multitexture {

using SeamSegment = std::pair<PlanPoint, PlanPoint>; // plan cm

// A part order as its seams need it.
struct PartOrderLayout {
    std::string script;      // the part order's construction script, decoded
    double kusad = 0;        // shrink across the strips
    double rollWidth = 0;    // Sfakt of its texture, cm
};

// Where the seams of a part's own cutting layout fall on the part's outline as the split holds
// it: the strips of the part order laid over the part's points. `alpha` carries the first turn
// from one part to the next when a part's first two points coincide. A strip width that is not
// positive is taken as 100 cm, as the part order's own cutting layout takes it.
std::vector<SeamSegment> PartSeamSegments(const std::vector<PlanPoint> &points,
                                          const PartOrderLayout &order, double &alpha);

} // namespace multitexture
