#pragma once

#include "plan/corners.h"
#include "plan/solverdistances.h"
#include "plan/planpoint.h"

#include <QString>

#include <optional>
#include <vector>

namespace plan {

// What the outline builder from distances leaves: the builder's members of the main window and
// its report in the additions dialog.
struct DistanceBuildResult {
    // TrialX/TrialY: the kept polygon, point 0 at the origin, point 1 straight above it, turning
    // clockwise; all zero when none was kept
    std::vector<PlanPoint> trial;
    std::vector<bool> placed; // BuilderCornerPlaced as the search leaves it
    bool busy = false;        // BuilderBusy: a polygon was kept
    double error = 0;         // of the kept polygon: per cent summed over the measured pairs
    QString label;            // LabelPogrF9, in the designed Russian
    QString errorText;        // the kept polygon's error with its "%"; empty while none is kept
    std::optional<bool> speedPogrVisible; // SpeedPogr; none: it keeps its state
    bool cancelled = false; // stopped on request: nothing kept
    friend bool operator==(const DistanceBuildResult &, const DistanceBuildResult &) = default;
};

// Places the points of a polygon known only by measured distances ([i][j] > 0 measured, 0 not;
// n x n, its size is the point count): chains of triangles from every start point, forwards and,
// when no start met the distances, backwards; keeps the placement of least error that does not
// cross itself. Above 20 points the progress window shows slot 135 and one step per start.
// The progress's Cancel is asked before every point placed; it ends the search with nothing kept.
// Point 0 to the origin, point 1 straight above it, and a polygon of more than three points
// that turns counter-clockwise mirrored about the vertical through point 0, so that it runs
// clockwise.
void NormalPosition(std::vector<PlanPoint> &points);

// LabelPogrF9 in the interface language: the error caption and the error, or notBuilt.
QString DistanceBuildReport(const DistanceBuildResult &result, const QString &errorCaption,
                            const QString &notBuilt);

DistanceBuildResult BuildFromDistances(const DistanceMatrix &distances, bool noSelfCrossing,
                                       const CornerProgress &progress = {});

} // namespace plan
