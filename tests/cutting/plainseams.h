#pragma once
// The crossings' ordering, the strips and the seam steps as plain loops over every crossing,
// kept to check that the layout's own keeps every result.

#include "cutting/seams.h"
#include "cutting/strips.h"

#include <span>
#include <vector>

namespace cutting::plain {

void OrderSeamHits(std::vector<SeamHit> &hits, int seamCount);
void InsertSeamCrossings(const plan::ContourSet &work, const std::vector<SeamHit> &hits,
                         plan::ContourSet &strips);
void BuildCutRows(const plan::ContourSet &work, const std::vector<SeamHit> &hits,
                  plan::ContourSet &rows);
StripFilm StripFilmOf(const std::vector<plan::PlanPoint> &outlineStrip,
                      const std::vector<SeamHit> &hits, std::span<const double> seamX,
                      int seamCount, double figureWidth, double figureHeight,
                      std::span<const double> widths, double seamShift, double filmPerRoomX,
                      double filmPerRoomY);
std::vector<SeamSegment> SeamSegments(const std::vector<SeamHit> &hits, int seamCount,
                                      double figureHeight, double k);
void CutFilmAreas(const plan::ContourSet &rows, const std::vector<SeamHit> &hits,
                  std::span<const double> widths, double filmPerRoomX, double filmPerRoomY,
                  std::vector<double> &areas);
// One width at a time, as long as it takes.
double StepDownTo(double position, double width, double limit);
double StepUpAbove(double position, double width, double limit);

} // namespace cutting::plain
