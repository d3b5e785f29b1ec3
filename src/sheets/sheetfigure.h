#pragma once

#include "plan/planpoint.h"

#include <QPoint>
#include <QString>

#include <functional>
#include <vector>

namespace sheets {

// The height left for a figure on an A4 page whose text ends at top cm: the page less 4 cm of
// margins, 1 cm when nothing is left, and at most the given height.
double FigureSpaceBelow(double top, double most);

// Where a point's name stands beside the point: the offset of its top-left corner from the
// point in device pixels, from the signs of the differences to the point's neighbours (plan y
// up) and the name's width and height, so that the name lies outside the figure.
QPoint NameOffset(double dxPrev, double dxNext, double dyPrev, double dyNext, int w, int h);

// The same for point k of a closed polygon, its neighbours wrapping round.
QPoint NameOffsetAt(const std::vector<plan::PlanPoint> &polygon, std::size_t k, int w, int h);

class PointNames;
class SheetCanvas;
// The points of a polygon marked where they stand on the device (`at`, one for each) and named
// from `firstName` on, each name set off from its corner as NameOffsetAt sets it; where `named`
// is given, only the points it picks are named.
void MarkAndName(SheetCanvas &canvas, PointNames &names, const std::vector<QPoint> &at,
                 const std::vector<plan::PlanPoint> &polygon, int firstName,
                 const std::function<bool(std::size_t)> &named = {});

// Texts laid into lines no wider than `maxWidth`: a line is closed before the item that would
// make it wider, which opens the next one; an item wider than a line by itself stands alone.
// The last line is the one still open (empty when there were no items).
std::vector<QString> WrapItems(const std::vector<QString> &items,
                               const std::function<int(const QString &)> &width, double maxWidth);

// A text broken after a comma once the piece has grown wider than `maxWidth`.
std::vector<QString> BreakAfterCommas(const QString &text,
                                      const std::function<int(const QString &)> &width,
                                      double maxWidth);

// The points of a dashed vertical segment from `fromPx` up to `toPx` (device y, from below):
// dashes and gaps of `dashPx` starting with a dash, then a closing line to the upper end. Each
// entry is a device y and whether the pen draws to it (false: it moves).
struct DashStep {
    int y = 0;
    bool draw = false;
    friend bool operator==(const DashStep &, const DashStep &) = default;
};
// base: the device y of figure y 0; from, to: figure y (cm); scale: pixels per figure cm.
std::vector<DashStep> DashedSeam(double base, double from, double to, double scale,
                                 double pxPerCmY);

// The pieces of one seam that the sheets draw: from the stretched hit ordinates, the lower and
// upper end of each piece. Two or three hits give one piece from the lowest to the highest;
// four or more pair off from the top, an odd lowest hit drawing nothing.
struct SeamPiece {
    double from = 0;
    double to = 0;
    friend bool operator==(const SeamPiece &, const SeamPiece &) = default;
};
std::vector<SeamPiece> SeamPieces(std::vector<double> hitYs, double extY);

} // namespace sheets
