#pragma once
// The triangulation built once more, scanning whole every corner that one of its shortcuts
// settles and counting where the two part.

#include "plan/triangulation.h"

namespace plan::checked {

struct ShortcutChecks {
    long checked = 0;    // corners settled by a shortcut, since the program started
    long mismatched = 0; // ... whose whole scan found otherwise
};
ShortcutChecks CheckedShortcuts();

TriangulationResult Triangulate(const SolverDistances &measurements,
                                std::span<const int> diagonalCounts, bool noSelfCrossing,
                                const TriangulationProgress &progress = {},
                                const TriangulationCancel &cancel = {});

} // namespace plan::checked
