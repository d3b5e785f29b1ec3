#pragma once
// The triangulation as plain loops: every start run to its end, every pair of placed partners of
// a corner tried, every candidate's error summed term by term, no bound, estimate or skip. It adds
// the terms in the program's order, so that the fast one must agree with it bit for bit.

#include "plan/solverdistances.h"
#include "plan/triangulation.h"

namespace plan::plain {

TriangulationResult Triangulate(const SolverDistances &measurements, bool noSelfCrossing);

} // namespace plan::plain
