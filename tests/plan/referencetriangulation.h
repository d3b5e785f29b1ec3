#pragma once

#include "plan/solverdistances.h"
#include "plan/planpoint.h"
#include "plan/triangulation.h"

#include <optional>
#include <vector>

// The triangulation written step by step as the plain loops over the whole matrix, kept to check
// that the fast one places every corner the same way.
struct ReferenceResult {
    std::vector<plan::PlanPoint> corners;
    std::optional<int> acceptedStart;
    bool acceptedBackward = false;
    plan::DistanceMatrix work;
    std::optional<plan::BadTriangle> badTriangle;
};

ReferenceResult ReferenceTriangulate(const plan::DistanceMatrix &d, int n, bool noSelfCrossing);
