/*
 * Converts between the numbers of a picture statement and positions on the plan, for drawing and
 * for the mouse. A contour corner supplies a base point and a side direction; offsets and angle
 * turn these into a place, from which the picture's corners and the local coordinates of a mouse
 * point follow. Press tests work on that local point, and a dropped position is turned back into
 * offsets. No state is kept between calls.
 */
#include "additions/picturedrag.h"

#include <cmath>
#include <numbers>

namespace additions {

namespace {

constexpr double HandlePixels = 5; // a corner handle's size on the drawing
constexpr double BandPixels = 2;   // half the band at mid-height that moves from an edge
// cm: a point on an edge lands a few bits off it once turned by the side's sine and cosine
constexpr double OnEdge = 1e-9;

// The angle counts from the y axis towards x: 0 gives along (0, 1) and across (1, 0), 90 degrees
// gives (1, 0) and (0, -1).
PicturePlace PlaceTurned(plan::PlanPoint anchor, double phi)
{
    return {anchor, {std::sin(phi), std::cos(phi)}, {std::cos(phi), -std::sin(phi)}};
}

plan::PlanPoint Step(plan::PlanPoint from, plan::PlanPoint direction, double length)
{
    return {from.x + direction.x * length, from.y + direction.y * length};
}

} // namespace

// Numbers run on from contour to contour: after a contour of 4 points, corner 5 is the second
// point of the next one.
std::optional<CornerSide> PictureCorner(const plan::ContourSet &contours, int corner)
{
    // A negative number would become a huge index in the unsigned conversion below.
    if (corner < 0)
        return std::nullopt;
    std::size_t running = 0;
    const auto index = static_cast<std::size_t>(corner);
    for (const std::vector<plan::PlanPoint> &contour : contours) {
        if (index < running + contour.size()) {
            const std::size_t j = index - running;
            const plan::PlanPoint p = contour[j];
            // The last point's side leads back to the first point of the same contour.
            const plan::PlanPoint n = contour[j + 1 == contour.size() ? 0 : j + 1];
            return CornerSide{p, n == p ? 0 : std::atan2(n.x - p.x, n.y - p.y)};
        }
        running += contour.size();
    }
    return std::nullopt;
}

std::optional<PicturePlace> PlacePicture(const plan::ContourSet &contours,
                                         const outline::FormTokens &tokens)
{
    const std::optional<CornerSide> side = PictureCorner(contours, tokens.anchor);
    if (!side)
        return std::nullopt;
    const double l1 = tokens.Value(0), l2 = tokens.Value(1);
    const double beta = side->beta;
    // With the corner at (100, 50), a side along x, l1 = 30 and l2 = 10, the anchor is (130, 40):
    // 30 along the side, 10 to its right.
    const plan::PlanPoint anchor{side->corner.x + l1 * std::sin(beta) + l2 * std::cos(beta),
                                 side->corner.y + l1 * std::cos(beta) - l2 * std::sin(beta)};
    return PlaceTurned(anchor, tokens.Value(2) * std::numbers::pi / 180 + beta);
}

PicturePlace PlaceAt(const plan::ContourSet &contours, int corner, double angle,
                     plan::PlanPoint at)
{
    const std::optional<CornerSide> side = PictureCorner(contours, corner);
    // without a corner, side a runs along the plan's x axis before its turn
    return PlaceTurned(at, angle * std::numbers::pi / 180 + (side ? side->beta : std::numbers::pi / 2));
}

std::array<plan::PlanPoint, 4> PictureCorners(const PicturePlace &place, double a, double ratio)
{
    const plan::PlanPoint p1 = Step(place.anchor, place.along, a);
    return {place.anchor, p1, Step(p1, place.across, a * ratio),
            Step(place.anchor, place.across, a * ratio)};
}

plan::PlanPoint PictureLocal(const PicturePlace &place, plan::PlanPoint point)
{
    const double dx = point.x - place.anchor.x, dy = point.y - place.anchor.y;
    // Projections on two perpendicular unit vectors, which undo the steps PictureCorners takes
    // from the anchor.
    return {dx * place.across.x + dy * place.across.y, dx * place.along.x + dy * place.along.y};
}

bool InsidePicture(plan::PlanPoint local, double a, double ratio)
{
    return local.x > OnEdge && local.x < a * ratio - OnEdge && local.y > OnEdge &&
           local.y < a - OnEdge;
}

PicturePart PressedPart(plan::PlanPoint local, double a, double ratio, double scale)
{
    // Dividing by the scale turns pixels into cm, so handles keep their size on screen; a scale of
    // 0 or less would break the division and counts as 1.
    const double s = scale > 0 ? scale : 1.0;
    const double t = HandlePixels / s;
    const bool band = local.y >= a / 2 - BandPixels / s && local.y <= a / 2 + BandPixels / s;
    // The order matters in low pictures. At scale 1 and height 12, y = 7.5 lies within 5 of the
    // top, but the band from 4 to 8 is asked first and the press moves the picture; y = 8.5 takes
    // the top corner.
    const auto corner = [&](PicturePart low, PicturePart high) {
        if (local.y <= t)
            return low;
        if (band)
            return PicturePart::Body;
        return local.y >= a - t ? high : PicturePart::Body;
    };
    // Asked before the right edge, so a picture too narrow for both handles gives the left one.
    if (local.x <= t)
        return corner(PicturePart::BottomLeft, PicturePart::TopLeft);
    if (local.x >= a * ratio - t)
        return corner(PicturePart::BottomRight, PicturePart::TopRight);
    return PicturePart::Body;
}

// From height 40, moving up by 10 gives 30 at a bottom corner and 50 at a top one. Dragging a
// bottom corner up by 50, past the top, gives 10 instead of -10.
double DraggedHeight(PicturePart part, double startHeight, double dy)
{
    switch (part) {
    case PicturePart::BottomLeft:
    case PicturePart::BottomRight:
        return std::abs(startHeight - dy);
    case PicturePart::TopLeft:
    case PicturePart::TopRight:
        return std::abs(startHeight + dy);
    case PicturePart::Body:
        break;
    }
    return startHeight;
}

// The inverse of the offset step in PlacePicture: a drop at (130, 40) for the corner (100, 50)
// with its side along x gives back 30 and 10.
plan::PlanPoint OffsetsAt(const plan::ContourSet &contours, int corner, plan::PlanPoint dropped)
{
    const std::optional<CornerSide> side = PictureCorner(contours, corner);
    const plan::PlanPoint p = side ? side->corner : plan::PlanPoint{};
    const double beta = side ? side->beta : 0;
    const double dx = dropped.x - p.x, dy = dropped.y - p.y;
    return {dx * std::sin(beta) + dy * std::cos(beta), dx * std::cos(beta) - dy * std::sin(beta)};
}

} // namespace additions
