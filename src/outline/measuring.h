#pragma once

// The ruler and protractor of the drawings: picking vertices, the texts of distances and
// angles, and the measuring forms of the plan and of the cutting picture. A measuring form
// maps a point (x, y) of its contours to the pixel (trunc(x s / k) + 50, H - 50 - trunc(y s / k)),
// s the picture's pixels per cm and k the shrink divisor (1 on the plan).

#include "cutting/cutlayout.h"
#include "outline/measurestate.h"
#include "plan/contourset.h"
#include "plan/plandrawing.h"

#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace outline {

// The cutting layout's work lengths are film; divided by 1 - Kusad they are room lengths again.
// A divisor that is not positive counts as 1.
double ShrinkDivisor(double kusad);

struct VertexPick {
    double scale = 1; // the picture's scale, 1 when it was not positive
    std::optional<RulerPick> pick;
};
// The vertex under a mouse pixel of a picture of the given height: the first one, rows and points
// in order, whose window of +-5 / scale cm (both bounds cut to whole cm) holds the mouse. The
// mouse is taken in contour cm (multiplied by k); with a scale that is not positive the scale
// becomes 1 and the mouse (-5, -5).
VertexPick PickVertex(const plan::ContourSet &contours, QPoint mouse, int imageHeight,
                      double scale, double k = 1);

// Drops the picks that index no point of the contours; true when any was dropped.
bool DropPicksOutside(std::vector<RulerPick> &picks, const plan::ContourSet &contours);

// The running number of a pick's point over all contours, which names it (A, B, ... A1).
int PointNumber(const plan::ContourSet &contours, const RulerPick &pick);

// One line per completed pair of picks, in click order: both names, "=" and the distance divided
// by k. The names count through `naming`, the points are read from `points`.
QStringList RulerMemoLines(const std::vector<RulerPick> &picks, const plan::ContourSet &naming,
                           const plan::ContourSet &points, double k, int decimals);

// The angle at a vertex between the directions to a and to b, and its complement to 360:
// "90.0°(270.0°)".
QString AngleText(const plan::PlanPoint &vertex, const plan::PlanPoint &a,
                  const plan::PlanPoint &b, int decimals);

using MeasureGrid = plan::PlanGrid;
// The typed whole number when above 0, else the automatic step from the figure height, else 40.
MeasureGrid MeasureGridLayout(const QString &stepText, double figureHeight, int imageWidth,
                              int imageHeight, double scale);

using cutting::SeamSegment;
using cutting::SeamSegments;

struct MeasureView {
    double scale = 1;                // pixels per cm: PlanScale or CutScale
    bool ruler = false;              // the view's ruler is down
    bool protractor = false;         // and its protractor
    std::vector<RulerPick> picks;
    std::optional<QPoint> mouse;     // while a pair is half done: the rubber band's end pixel
    bool gridOn = false;
    QString stepText;                // the grid step box
    double figureHeight = 0;         // cm, for the automatic grid step
    bool showDimensions = true;      // length labels of the cutting form
    int decimalDigits = 1;
};

struct MeasureDrawing {
    std::optional<MeasureGrid> grid; // when the grid was drawn
    int workContourCount = 0;        // contours holding at least one point
};

// The plan's measuring form: the outline, the grid over it, the cut-outs, the names and the
// picks. None, and the picture untouched, without a tool down or without an outline point.
// `stampsAnd`: names are ANDed onto the picture as the plan drawing leaves it.
std::optional<MeasureDrawing> DrawPlanMeasureView(QImage &image,
                                                  const plan::ContourSet &contours,
                                                  const MeasureView &view, bool stampsAnd);

// The cutting picture's measuring form, in room measure: the work contours and their names, the
// grid, the seams and the sides split at them with their lengths, and the picks.
std::optional<MeasureDrawing> DrawCutMeasureView(QImage &image, const cutting::CutGeometry &work,
                                                 int seamCount, double k,
                                                 const MeasureView &view);

} // namespace outline
