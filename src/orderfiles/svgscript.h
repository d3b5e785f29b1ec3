#pragma once

#include "orderfiles/svgreader.h"

#include <optional>
#include <string>
#include <string_view>

namespace orderfiles {

// The extents of a contour in file units, counted from its first point. A width or height of
// 0 is taken as 1, so that a preview can always divide by them.
struct SvgExtents {
    double minX = 0;
    double maxX = 0;
    double minY = 0;
    double maxY = 0;
    double width = 1;
    double height = 1;
};
SvgExtents ContourExtents(const SvgContour &contour);

// Every contour moved by (-dx, -dy).
void ShiftSvgContours(SvgContours &contours, double dx, double dy);

// The factor that gives side AB (points 0 and 1 of the outline) the typed real length; 1 when
// the typed text is no length as a whole or AB has no length.
double RealSizeFactor(const SvgContours &contours, std::string_view typedLength);
// The typed length of AB can be taken: blank (the drawing's own size) or a length as a whole.
bool TypedLengthUsable(std::string_view typedLength);
void ScaleSvgContours(SvgContours &contours, double factor);

// The bound of a ceiling's script that the script of the contours would go beyond, as
// ScriptBeyondBounds finds it, counted without writing the script: a 200-byte file of one huge
// ellipse made a script of 30,000 statements before it was refused.
std::optional<outline::ScriptExcess> SvgScriptExcess(const SvgContours &contours);

// The construction script of the contours: the outline's corner count, its sides and two fans
// of diagonals, then one polygon cut-out per further contour, given along side AB and across
// it towards the outline's inside, whichever way round the file draws the outline.
std::string SvgContoursToScript(const SvgContours &contours);

} // namespace orderfiles
