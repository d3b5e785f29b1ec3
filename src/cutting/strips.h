#pragma once

// Strips of film between consecutive seams, and the film they take.

#include "cutting/seams.h"
#include "plan/contourset.h"

#include <span>
#include <vector>

namespace cutting {

// Every working contour with the crossings of each side inserted after the side's first
// vertex, nearest first; a crossing at the vertex's own x is the vertex itself.
void InsertSeamCrossings(const plan::ContourSet &work, const std::vector<SeamHit> &hits,
                         plan::ContourSet &strips);

// Film of all strips, cm² of film.
struct StripFilm {
    double cutFilmArea = 0;       // each strip as wide as the figure it covers, plus the shift
    double fullWidthFilmArea = 0; // the outer strips at the full width of their cut
    double seamAllowanceArea = 0; // the film the seam shift adds
    friend bool operator==(const StripFilm &, const StripFilm &) = default;
};

// Strip k lies between seam k - 1 and seam k (the last up to the figure's right edge); its
// length is the extent along y of the outline with its crossings within it. A seam without
// crossings has its edge at `seamX`. `widths` holds the cut widths (the usable width alone
// without manual cuts), room cm.
StripFilm StripFilmOf(const std::vector<plan::PlanPoint> &outlineStrip,
                      const std::vector<SeamHit> &hits, std::span<const double> seamX,
                      int seamCount, double figureWidth, double figureHeight,
                      std::span<const double> widths, double seamShift, double filmPerRoomX,
                      double filmPerRoomY);

} // namespace cutting
