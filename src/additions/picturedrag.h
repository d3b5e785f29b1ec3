#pragma once

// Picture additions under the mouse: where a picture statement puts its picture, which part of
// it a press takes hold of, the outline a drag previews and the offsets a drop writes. Plan
// frame, cm, y up. The picture's side a runs along the side leaving its corner, turned by its
// angle; its other side, a times the ratio, lies to the right of it.

#include "outline/script.h"
#include "plan/plandrawing.h"

#include <array>
#include <optional>

namespace additions {

struct PicturePlace {
    plan::PlanPoint anchor; // corner P0 of the picture
    plan::PlanPoint along;  // unit vector of side a
    plan::PlanPoint across; // unit vector of the other side: along turned by -90 degrees
};

// The side direction at a running point number: the angle beta = atan2(dx, dy) of the side to
// the next point of its contour (0 when the two points coincide). None for no such point.
struct CornerSide {
    plan::PlanPoint corner;
    double beta = 0;
};
std::optional<CornerSide> PictureCorner(const plan::ContourSet &contours, int corner);

// The place of a picture statement (values l1, l2, angle, a, ratio); none when its corner
// matches no point, so that it is neither drawn nor hit.
std::optional<PicturePlace> PlacePicture(const plan::ContourSet &contours,
                                         const outline::FormTokens &tokens);
// The place of a picture at corner c and angle, with its corner P0 at the given point; with a
// corner matching no point, side a is turned by the angle from the plan's x axis.
PicturePlace PlaceAt(const plan::ContourSet &contours, int corner, double angle,
                     plan::PlanPoint at);

// P0, P0 + a along, then across by a * ratio, and P0 + a * ratio across.
std::array<plan::PlanPoint, 4> PictureCorners(const PicturePlace &place, double a, double ratio);

// The point in the picture's own axes: x across (0 .. a * ratio), y along (0 .. a).
plan::PlanPoint PictureLocal(const PicturePlace &place, plan::PlanPoint point);
// Strictly inside, edges excluded.
bool InsidePicture(plan::PlanPoint local, double a, double ratio);

// What a press inside a picture takes hold of: the body (or an edge) moves it, a corner within
// five pixels changes its height a. The corner names follow the picture as drawn upright.
enum class PicturePart { Body = 0, BottomLeft = 1, TopLeft = 3, TopRight = 5, BottomRight = 7 };
PicturePart PressedPart(plan::PlanPoint local, double a, double ratio, double scale);

// The height a after a corner drag that moved the mouse by dy cm (never negative).
double DraggedHeight(PicturePart part, double startHeight, double dy);

// The offsets (l1 along, l2 across the side at the corner) of a picture corner P0 dropped at R.
plan::PlanPoint OffsetsAt(const plan::ContourSet &contours, int corner, plan::PlanPoint dropped);

} // namespace additions
