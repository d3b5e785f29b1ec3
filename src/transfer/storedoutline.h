#pragma once

// The outline of another stored order as the outline pickers show it and hand it on.

#include "plan/planpoint.h"

#include <QImage>
#include <QPoint>
#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace transfer {

struct PickedOutline {
    // Contour 0 levelled: its first side runs straight up from the origin, then the whole
    // outline is shifted so that its smallest x and y are 0. Cm, y up.
    std::vector<plan::PlanPoint> outline;
    double width = 0;  // cm
    double height = 0; // cm
    double sideAB = 0; // |AB| of the levelled outline; 0 for an outline of two points or fewer
};

// The order's outline rebuilt from its stored corners (`DKoord`) and the shape statements of
// its script (`BForm`, decoded), levelled and measured. None when the stored corners hold fewer
// than two points, or the statements leave the outline fewer than two: nothing to show; none
// either when the corners or the script are longer than any ceiling's.
std::optional<PickedOutline> PickOutline(std::string_view dKoord, const std::string &script,
                                         int steps);

// Whether every point and size of the outline is a value a ceiling can have: stored corners far
// out of range (1e308) gave a label of 309 digits and a side AB of "inf".
bool WithinRange(const PickedOutline &picked);

// The outline turned about its first point so that its first side runs straight up; a first
// side of no length, or one already pointing up, leaves it where it is.
std::vector<plan::PlanPoint> LevelOutline(std::vector<plan::PlanPoint> outline);

// The preview: pixels per cm for an outline of that size in a picture of that size, and the
// outline's points in the picture (a margin of 5 pixels at the left and the bottom, y down).
double PreviewScale(double width, double height, int pictureWidth, int pictureHeight);
std::vector<QPoint> PreviewPoints(const std::vector<plan::PlanPoint> &outline, double scale,
                                  int pictureHeight);
// The picture blanked in the background colour, then the outline drawn on it, when there is one.
void DrawPreview(QImage &picture, const QColor &background,
                 const std::optional<PickedOutline> &outline);

// The width and height labels after a rebuild, in the language; none where the language sets
// none (Russian keeps them as they were).
struct SizeTexts {
    QString width;
    QString height;
};
std::optional<SizeTexts> SizeLabels(double width, double height, int lang);

} // namespace transfer
