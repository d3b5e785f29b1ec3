#pragma once

#include "multitexture/multiplan.h"

#include <string>
#include <vector>

namespace multitexture {

// Signed area in cm², positive for points walked clockwise with y up.
double PartSignedArea(const std::vector<PlanPoint> &points);
// Even-odd test in which both end heights of a side count.
bool InsidePart(PlanPoint point, const std::vector<PlanPoint> &part);
// The summed turn at the inner points of a picked chain, radians; above 0 when it turns left.
// The parts cut out of part p, in row order: each lies inside p, shares no point with it, and
// every part it touches lies inside p the same way (parts side by side within a frame), and no
// other such part holds it. count bounds the parts looked at.
std::vector<std::size_t> EnclosedParts(const std::vector<std::vector<PlanPoint>> &points,
                                       std::size_t count, std::size_t p);
// A side of enclosed part s that another enclosed part holds too: it lies in the hole.
bool SharedInHole(const std::vector<std::vector<PlanPoint>> &points,
                  const std::vector<std::size_t> &enclosed, std::size_t s, PlanPoint from,
                  PlanPoint to);

double ChainTurn(const std::vector<PlanPoint> &chain);

// Some point of the plan lies on no live part.
bool HasUnusedPoint(const MultiPlan &plan);
// The live parts cover the outline short by two or more units of 1000 cm².
bool AreaShort(const MultiPlan &plan, const std::vector<PlanPoint> &outline);

// The live parts that enclose no area (fewer than three points left, or all on one line), by
// row: they can make no order.
std::vector<std::size_t> UnbuildableParts(const MultiPlan &plan);

// What a part order says of its part: the construction script and the soldering note.
struct PartOrderText {
    std::string script;
    std::string soldering;
    friend bool operator==(const PartOrderText &, const PartOrderText &) = default;
};
// One entry per part row; a part that is not live or cannot be built gets empty texts.
// solderingHeading opens every note.
std::vector<PartOrderText> PartOrderTexts(const MultiPlan &plan,
                                          const std::string &solderingHeading);

} // namespace multitexture
