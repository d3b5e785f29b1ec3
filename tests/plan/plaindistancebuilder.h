#pragma once
// The side polygon's search as plain loops, kept to check that the fast one keeps every result.

#include "plan/distancebuilder.h"

namespace plan::plain {

DistanceBuildResult BuildFromDistances(const DistanceMatrix &distances, bool noSelfCrossing);

} // namespace plan::plain
