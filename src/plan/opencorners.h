#pragma once

// Open corners: where the measurements leave a corner on either side of the line through the two
// corners it hangs on, and the turns the user asks for.

#include "plan/planpoint.h"
#include "plan/solverdistances.h"

#include <QString>
#include <QStringList>

#include <span>
#include <utility>
#include <vector>

namespace plan {

// A part of the outline that hangs on two corners only: every measurement from it ends at a or
// at b, so its mirror image across the line ab fits them all as well. Or a bend: the corner
// placed from a and b takes its other side and the corners placed after it follow, each from its
// own two corners, on the side it had or (where the measurements ask for it) the other.
struct OpenCorner {
    int corner = 0;          // the corner named for the part
    int a = 0;               // the two corners it hangs on, a < b
    int b = 0;
    std::vector<int> moved;  // the part's corners, ascending; corner among them
    // a bend: the corners placed from the first that takes its other side on, in placing order,
    // each from these two, and which of them take their other side
    std::vector<int> bent;
    std::vector<std::pair<int, int>> from;
    std::vector<bool> flipped;
    friend bool operator==(const OpenCorner &, const OpenCorner &) = default;
};

// The open corners of the measured outline, by corner. A corner without a diagonal is one
// (it hangs on its neighbours); so is every part that two corners cut off from the rest, where
// the larger rest stays put. Needs four corners or more.
std::vector<OpenCorner> OpenCorners(const SolverDistances &measured);

// The open corners of the built outline: those above, and each part whose every measured partner
// outside it lies on one line through a side of the outline (a U measured as a chain: its notch
// fits mirrored across the wall between its arms), and each bend whose outline keeps every
// measured distance (a chain of triangles). Each corner names one part.
std::vector<OpenCorner> OpenCornersOf(const SolverDistances &measured,
                                      std::span<const PlanPoint> corners);

// Mirrors the part across the line through its two corners, or bends it there; nothing moves
// where they coincide. Either undoes itself.
void TurnOpenCorner(std::vector<PlanPoint> &corners, const OpenCorner &open);

// The turned corners a `QAng` text asks for, ascending. Its numbers are the older list's item
// positions, counted over the corners without a diagonal; a number written after "#" is the
// corner itself (any open corner: the list holds those with diagonals too).
std::vector<int> ReadTurnedCorners(const QString &qAng, const std::vector<int> &diagonalCounts);
QString TurnedCornersText(const std::vector<int> &corners);

// Turns written as the older list's item positions ("0,"): made against the triangulation's
// outline, before the other sides were tried.
bool TurnsByItem(const QString &qAng);

// The turns the build applies for these turned corners, in corner order; a corner no longer
// open is left alone.
std::vector<OpenCorner> TurnsFor(const std::vector<OpenCorner> &open,
                                 const std::vector<int> &turnedCorners);

// "K (AJ)": the corner and the two it hangs on.
QString OpenCornerName(const OpenCorner &open);

// The corners that stand elsewhere in the second outline, ascending: what a tick moves, the
// outline with it against the one without it, the other ticks as they stand in both.
std::vector<int> CornersMoved(std::span<const PlanPoint> before, std::span<const PlanPoint> after);

// The name, and where the tick moves more than the corner named, every corner it moves:
// "E (CD) → D, E, F".
QString OpenCornerItem(const OpenCorner &open, const std::vector<int> &moved);

// The measured pairs the turned outline misses where the outline before the turns kept them
// (beyond the rounding and a little of the length), in pair order.
std::vector<std::pair<int, int>> MeasurementsMissed(const SolverDistances &measured,
                                                    std::span<const PlanPoint> before,
                                                    std::span<const PlanPoint> turned);

} // namespace plan
