#pragma once

#include "plan/planpoint.h"

#include <span>

namespace plan {

// Whether two sides meet: they cross, or an end of one lies on the other, within
// CrossingTolerance.
bool SidesMeet(const PlanPoint &a, const PlanPoint &b, const PlanPoint &c, const PlanPoint &d);

// Whether two non-adjacent sides of the closed outline meet. Side i runs from corner i to the next,
// the last side back to corner 0; side 0 and the closing side share corner 0 and are not tested.
// False when the check is switched off or the outline has fewer than four corners.
bool OutlineSelfCrosses(std::span<const PlanPoint> outline, bool noSelfCrossing);

// Whether the outline crosses itself once the corners that differ from the outline before (which
// does not) stand where they are after: only their sides can meet another.
bool MovedSidesCross(std::span<const PlanPoint> before, std::span<const PlanPoint> after);

// The same test on a trial polygon of the outline builder from distances.
bool TrialSelfCrosses(std::span<const PlanPoint> trial, bool noSelfCrossing);

} // namespace plan
