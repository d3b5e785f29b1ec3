#pragma once

// The contour editor's model: contours as free lists of points (cm, x right, y up), contour 0
// the ceiling outline and every further contour an inner one; its text form, the point list,
// the fit of the drawing, the grid, the edits that need arithmetic, and the construction
// script the editor saves.

#include "plan/plandrawing.h"

#include <QPoint>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace contours {

using ContourModel = plan::ContourSet; // [contour][point]; a contour may hold no point

// "a" before each contour, then "x;y;" per point with four decimals; "" for no contour.
std::string BuildContourText(const ContourModel &model);
// The inverse; an "x;" without its "y;" at the end is dropped, a token without a number is 0.
ContourModel ParseContourText(std::string_view text);

int PointCount(const ContourModel &model);
struct PointRef {
    int contour = 0;
    int index = 0;
    friend bool operator==(const PointRef &, const PointRef &) = default;
};
// The point of a running number over all contours; none past the last.
std::optional<PointRef> PointAt(const ContourModel &model, int running);
int RunningNumber(const ContourModel &model, PointRef point);
// "C: x=300.00, y=250.50", one line per point in running order.
std::vector<std::string> PointListLines(const ContourModel &model);

// The fit of the drawing: contour 0's box moved to the origin, the larger extent over the
// smaller image side less 100 pixels.
struct DrawFit {
    double DrawScale = 1; // pixels per cm, never below plan::MinDrawScale
    double FigureWidth = 1000;
    double FigureHeight = 1000;
};
DrawFit FitToImage(ContourModel &model, int width, int height);
// A typed grid width over the image's height.
DrawFit FitToGridWidth(double width, int imageHeight);
// Pixel of a model point and model point of a pixel, 50 pixels in from the left and the bottom.
QPoint ToPixel(plan::PlanPoint point, double scale, int height);
plan::PlanPoint ToModel(QPoint pixel, double scale, int height);

// Where the name of point j of a contour goes, from its top-left corner at the point's pixel,
// for a name w x h pixels: away from the sides that meet there.
QPoint LabelOffset(const std::vector<plan::PlanPoint> &contour, std::size_t j, int w, int h);

// The grid: a tenth of the figure's height rounded up to a multiple of its leading power of
// ten, 50 cm for a flat figure; grown until its lines are at least MinGridPixels apart so that
// a very flat figure never asks for thousands of lines.
constexpr double MinGridPixels = 5;
struct Grid {
    double step = 50;
    int countX = 0;
    int countY = 0;
};
Grid GridFor(double figureWidth, double figureHeight, double scale);

// Every point moved so that side AB of contour 0 gets the new length, A staying; none when
// contour 0 has no two points, AB is 0 or the length is not above 0.
std::optional<ContourModel> RescaledByAB(const ContourModel &model, double newLength);
std::optional<double> SideAB(const ContourModel &model);

// The point under the mouse: within 4 pixels, whole-cm window edges; lower contour, then lower
// index, first.
std::optional<PointRef> PickPoint(const ContourModel &model, plan::PlanPoint mouse, double scale);

// Where a new point goes: a new contour, or contour `contour` at running number `running`
// (inserted there when it falls within the contour, appended otherwise).
struct NewPointPlace {
    bool newContour = false;
    int contour = 0;
    int running = 0;
};
void PlaceNewPoint(ContourModel &model, plan::PlanPoint point,
                   std::optional<NewPointPlace> place);

// The construction script of the model: contour 0 as corner count and measured sides and
// diagonals, every further contour of three points or more as a polygon cut-out relative to
// corner 0. None when contour 0 has fewer than three points.
std::optional<std::string> SaveScript(const ContourModel &model);

} // namespace contours
