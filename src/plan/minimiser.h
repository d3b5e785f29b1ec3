#pragma once

#include "plan/solverdistances.h"
#include "plan/planpoint.h"

#include <functional>
#include <span>
#include <vector>

namespace plan {

// Called at the start of each pass with the pass number 0..99.
using MinimiserProgress = std::function<void(int pass)>;
// Asked before every move; true ends the minimisation at once.
using MinimiserCancel = std::function<bool()>;

// Moves the worst corner in small steps, pass after pass, to lower the largest relative error of
// the measured pairs. The step is 1/2000 of the corner's next side in the work distances
// (n x n row-major). Leaves the corners alone when they already meet the measurements to 0.2 %
// summed. False when cancelled: the corners are then part way.
bool MinimiseError(std::vector<PlanPoint> &corners, const SolverDistances &measurements,
                   std::span<const double> work, const MinimiserProgress &progress = {},
                   const MinimiserCancel &cancel = {});

} // namespace plan
