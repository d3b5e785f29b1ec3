#pragma once

// Cut-outs against the ceiling they are cut from: a hole can only take off film that is there.

#include "plan/planpoint.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <span>
#include <vector>

namespace plan {

using ContourSet = std::vector<std::vector<PlanPoint>>;

// A contour a cut-out statement appended, as the assembly recorded it.
struct AppendedCutOut {
    std::size_t contour = 0;
    QString name;           // its contour name, as the additions list heads it
    QString entry;          // its line of the additions list: what a message names
    double curveLength = 0; // cm it added to the curved lengths (circles and ellipses)
};

struct CutOutBounds {
    double curveLengthBeyond = 0;  // cm of curved sides that lie outside the outline
    int curvePointChange = 0;      // points on curves the cut-outs lost or gained
    std::vector<QString> beyond;   // entries of the cut-outs wholly outside, now empty
    std::vector<QString> cutToWall; // entries of the cut-outs cut at the outline's sides
};

// Each recorded cut-out against contour 0: one wholly outside is emptied, one partly outside
// keeps what lies inside (pieces past the first are appended, named as their cut-out).
CutOutBounds BoundCutOuts(ContourSet &contours, QStringList &contourNames,
                          std::span<const AppendedCutOut> cutOuts);

// The length of the sides of a cut-out that run along the outline's sides (cm, with the
// factors of the film's measure): no film edge lies there.
double LengthAlongOutline(const std::vector<PlanPoint> &cutOut,
                          const std::vector<PlanPoint> &outline, double fx = 1, double fy = 1);

} // namespace plan
