#pragma once

// The side of every corner the measurements leave open: where a corner placed from two distances
// fits them on either side, the outline a measurer expects is the one of right angles.

#include "plan/planpoint.h"
#include "plan/solverdistances.h"

#include <QString>

#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace plan {

// One corner placed from two corners placed before it, on either side of the line a -> b.
struct PlacingStep {
    int corner = 0;
    int a = 0;
    int b = 0;
    std::vector<int> checks; // the other corners placed before it that it was measured to
};

// How the corners are placed from the first measured pair that places them all: then always the
// corner measured to the most corners already placed, from two of them measured to each other
// where it can. Empty steps when no start places every corner; unplaced then lists the corners
// the best start left.
struct PlacingOrder {
    int first = 0;
    int second = 1;
    std::vector<PlacingStep> steps;
    bool placesAll = false;
    std::vector<int> unplaced;
};
PlacingOrder PlacingOrderOf(const SolverDistances &measured);

struct SideChoice {
    // the outline that fits every measurement without crossing itself; empty: none was found
    std::vector<PlanPoint> corners;
    bool keptBase = false; // the outline given was kept as it was
    // none found: the measurements that contradict each other (pairs i < j)
    std::vector<std::pair<int, int>> conflict;
    // ... and the search stopped at its bound before it had tried every side: those are the
    // measurements it missed last, not ones shown to contradict each other
    bool searchBounded = false;
    // the search by sides ran out of work before it had tried every side: an outline with more
    // right angles, or another as good, may have been left untried
    bool stopped = false;
    // none found as no two placed corners reach these, from any start: the corners left open
    std::vector<int> unplaced;
    // other outlines that fit every measurement without crossing, with as many right angles as
    // the one chosen or more, each enclosing an area apart from it and from each other (the
    // farthest first); empty where the search could not tell
    std::vector<std::vector<PlanPoint>> rivals;
    bool moreRivals = false; // more fit than these: the smallest and the largest are among them
    // SquaredByTurns of the outline a build keeps from these sides, once worked out: see
    // SquareChosenSides
    struct Squared {
        std::optional<std::vector<PlanPoint>> corners;
        std::vector<std::vector<PlanPoint>> rivals; // the above's, as the squaring left them
    };
    std::optional<Squared> squared;
};

// Places corner after corner from two measured distances, each on either side, and keeps the
// outline that fits every measurement without crossing itself (crossing checked as the setting
// says) with the most corners at right angles (90 or 270 degrees). The base, when given, is the
// triangulation's outline: it is kept where no other has more right angles, and one with fewer
// than half its corners right (a room that is not right-angled) is kept as it is; one that misses
// a measurement beyond the tape counts as none, and is kept only where no outline fits. Without a base,
// of outlines with as many right angles the larger is taken. The search is bounded: where it
// cannot finish, the steps are taken once more with the outlines that go on alike merged (a long
// chain of triangles closed by one measurement), and the best either found is kept. Where the
// outline kept misses a length by more than a tape's reading, or has corners square as far as
// the tape tells that are not built square (half its corners or more square so), the corners are
// placed once more from a wall, next always the corner two placed ones it was measured to meet at
// the widest angle, from those two: an outline of another area with more right angles so placed
// than the one kept so placed, or as many and a fit clearly closer, is taken instead, and another
// of as many right angles that fits it about as well is among the rivals.
SideChoice ChooseSides(const SolverDistances &measured, std::span<const PlanPoint> base,
                       bool noSelfCrossing);

// Where the user turned corners the outline itself is kept: the side of the two corners it is
// placed from that each placed corner stands on, "@K+," (left) or "@K-,". The placing order
// follows from which pairs are measured alone, so another first outline (a better rule, another
// build) places the same ceiling from them.
struct PlacedSide {
    int corner = 0;
    bool left = false;
    friend bool operator==(const PlacedSide &, const PlacedSide &) = default;
};
std::vector<PlacedSide> ReadPlacedSides(const QString &qAng);
QString PlacedSidesText(const SolverDistances &measured, std::span<const PlanPoint> corners);
// The outline placed on those sides, corner 0 at the origin and corner 1 up the y axis; none
// where a corner has no side kept or its triangle does not close.
std::optional<std::vector<PlanPoint>> PlacedOnSides(const SolverDistances &measured,
                                                    const std::vector<PlacedSide> &sides);
// The side the corner stands on of the two it is placed from; none for the first two.
std::optional<bool> PlacedLeft(const SolverDistances &measured, std::span<const PlanPoint> corners,
                               int corner);
// How many placed corners stand on the side kept for them.
int SidesKept(const SolverDistances &measured, std::span<const PlanPoint> corners,
              const std::vector<PlacedSide> &sides);

// The outline's open corners turned as the most right angles ask, where that gives more than
// the outline has: the search by sides judges each corner as one pair of lengths places it, and
// the tape's few millimetres tilt a corner placed far down a chain by degrees, where the outline
// that settles every length keeps it square. Outlines the turns reach with as many right angles
// as the one kept and another area are added to the rivals. Every measured length is kept as the
// outline given keeps it; none where no turn gives more. Settled: the outline given is the
// triangulation's, its misses the tape's own, shared over every length.
std::optional<std::vector<PlanPoint>> SquaredByTurns(
    const SolverDistances &measured, std::span<const PlanPoint> corners, bool noSelfCrossing,
    bool settled, std::vector<std::vector<PlanPoint>> &rivals);

// Whether a build squares the outline of these sides, or else the triangulation's when it accepted
// a start, and which it is; the build's own outline turned against the base is never squared.
bool SidesTakenOver(const SideChoice &sides);
// SquaredByTurns of that outline with the sides' rivals, kept in `sides.squared`: worked out
// beside the side choice, on the thread that made it, and not again for a result kept.
void SquareChosenSides(const SolverDistances &measured, std::span<const PlanPoint> triangulated,
                       bool accepted, bool noSelfCrossing, SideChoice &sides);

// The rivals of stored corners as their build found them: none of fewer right angles than the
// corners have, and the outlines the corners' open turns reach with as many and another area.
void StoredOutlineRivals(const SolverDistances &measured, std::span<const PlanPoint> stored,
                         bool noSelfCrossing, std::vector<std::vector<PlanPoint>> &rivals);

// Degrees: a corner built this close to 90 or 270 is a right angle.
constexpr double RightAngleTolerance = 1.0;

} // namespace plan
