#pragma once

#include "outline/script.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace orderfiles {

// A point of an SVG drawing in the file's own units, y downwards as the file draws it.
struct SvgPoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const SvgPoint &, const SvgPoint &) = default;
};
using SvgContour = std::vector<SvgPoint>;   // closed: the first point is not repeated
using SvgContours = std::vector<SvgContour>; // file order; contour 0 becomes the outline

// No element adds more points than this: a huge radius or curve cannot exhaust memory.
constexpr std::size_t SvgMaxElementPoints = 10000;
// Nor the whole drawing: its points become the outline's corners (201 at most) and the points
// of its cut-outs, which no script holds more of; a hundred huge circles hung the window before.
constexpr std::size_t SvgMaxDrawingPoints =
    outline::MaxCornerCount + outline::MaxScriptPoints; // 10,201

// The cubic Bezier polynomial of one coordinate: t = 0 gives p0, t = 1 gives p3.
double BezierPoint(double t, double p3, double p2, double p1, double p0);

// Appends the polyline of one cubic segment from p0 to p3 (B(0) first, p3 last), at most
// maxPoints points; one segment per 30 units of its estimated length.
void FlattenSvgCurve(SvgContour &contour, SvgPoint p0, SvgPoint p1, SvgPoint p2, SvgPoint p3,
                     std::size_t maxPoints = SvgMaxElementPoints);

// The outlines of the polygon, rect, circle, ellipse and path elements of an SVG text, one
// contour per element and one per subpath, in file order. Comments, styles, transforms and
// units are not applied: the numbers stand as the file writes them. lines, when given, gets the
// line (from 1) of each contour's element, to name it when the file is refused. Reading stops
// once the contours hold more than SvgMaxDrawingPoints; tooMany, when given, tells so. It stops
// too at a polygon or path that draws more than SvgMaxElementPoints points, whose line (from 1)
// cutLine gets when given, else 0; a circle or ellipse is drawn with fewer points instead.
SvgContours ReadSvgContours(std::string_view text, std::vector<std::size_t> *lines = nullptr,
                            bool *tooMany = nullptr, std::size_t *cutLine = nullptr);

// The contours of one path's data ("d"): moveto, lineto, horizontal, vertical, cubic curve and
// close, absolute and relative, with implicit repetition. Reading stops at the first error, as
// SVG renders a path up to its first error. No more than SvgMaxElementPoints points are read;
// cut, when given, tells whether the data drew more.
SvgContours ReadSvgPath(std::string_view data, bool *cut = nullptr);

// Drops contours of fewer than three points, points midway between their neighbours and points
// within one unit of the next; further contours left with fewer than three points are dropped.
// None when no outline of at least three points remains; refused, when given, then gets the
// index of the contour that would have been the outline (the first of three points or more,
// else the first).
std::optional<SvgContours> CleanSvgContours(const SvgContours &contours,
                                            std::size_t *refused = nullptr);

} // namespace orderfiles
