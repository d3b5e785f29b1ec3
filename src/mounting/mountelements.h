#pragma once

// Mounting elements (lamps, chandeliers, pipe bypasses, split units, setting-out dimensions):
// Form statements of the kinds 20 to 25 in the construction script, their positions given in
// the plan frame or from a corner, and the edits of the script that the mounting pages and the
// mouse make. The plan frame is the one the additions drawing draws in (additions::FormsFrame).

#include "outline/script.h"
#include "plan/plandrawing.h"
#include "plan/planpoint.h"
#include "session/valueranges.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mounting {

using outline::FormKind;
constexpr int FirstMountKind = static_cast<int>(FormKind::Lamp);
constexpr int LastMountKind = static_cast<int>(FormKind::SettingOutDimension);
constexpr double HookRadius = 4; // a hook chandelier's cross: arms of 4 + 3 cm
constexpr double DefaultSize = 4; // a radius or width left at 0

enum class MountPlacement : int { FromCorner = 0, Absolute = 1 };
enum class ChandelierShape : int { Rectangular = 0, Circular = 1 };

// One mounting statement as read: "Form" id "(" kind "," shape "," placement "," corner ","
// values ");". Values: X, Y, then R (or W, L, A); a dimension holds x1, y1, x2, y2.
struct MountElement {
    int id = 0;
    int kind = 0;
    int shape = 0;     // ChandelierShape of a ceiling chandelier, 0 otherwise
    int placement = 0; // 1 absolute, anything else from the corner
    int corner = 0;    // running point number over all contours
    std::vector<double> values; // never shorter than the kind's layout
    double Value(std::size_t index) const { return index < values.size() ? values[index] : 0; }
    bool Absolute() const { return placement == static_cast<int>(MountPlacement::Absolute); }
    bool Round() const { return shape != static_cast<int>(ChandelierShape::Rectangular); }
    friend bool operator==(const MountElement &, const MountElement &) = default;
};

// The element of a Form statement of a kind 20 to 25; none for anything else.
std::optional<MountElement> ReadMountElement(std::string_view statement);
// Every mounting statement from item 1 on, in script order.
std::vector<MountElement> MountElements(const std::vector<std::string> &items);
std::vector<MountElement> MountElements(const std::string &script);

// A corner's frame: the corner and the direction (radians from +X) of the side that leaves it
// towards the next point of its contour (the contour's first after its last).
struct CornerSide {
    plan::PlanPoint corner;
    double direction = 0;
};
// None when no point has that running number.
std::optional<CornerSide> FindCornerSide(const plan::ContourSet &contours, int corner);

// x across the side (to its right), y along it, to the plan point; the origin with direction 0
// when the corner names no point.
struct PlacedPoint {
    plan::PlanPoint point;
    double direction = 0;
};
PlacedPoint CornerFrameToPlan(const plan::ContourSet &contours, int corner, double x, double y);
// The exact inverse; none when the corner names no point.
std::optional<plan::PlanPoint> PlanToCornerFrame(const plan::ContourSet &contours, int corner,
                                                 const plan::PlanPoint &point);

// Whether a point lies on the ceiling: inside the outline (contour 0) or on its sides, and not
// inside a cut-out (the further contours; their sides are on it). True when there is no outline
// to tell.
bool OnCeiling(const plan::ContourSet &contours, const plan::PlanPoint &point);

// Where an element stands in the plan frame and the turn of its frame (0 when absolute).
PlacedPoint ElementAnchor(const plan::ContourSet &contours, const MountElement &element);
// Where the picture shows and picks it: its anchor, or for one stored beyond the figure's box
// the nearest point of that box, so that it can be seen and dragged back.
PlacedPoint ShownAnchor(const plan::ContourSet &contours, const MountElement &element);
// Where the values of a page put an element in the plan frame; none when the corner names no
// point.
std::optional<plan::PlanPoint> PagePlace(const plan::ContourSet &contours, int placement,
                                         int corner, double x, double y);

// The corners of a W x L rectangle centred on the anchor, W along the direction theta.
std::vector<plan::PlanPoint> RectangleCorners(const plan::PlanPoint &anchor, double width,
                                              double length, double theta);
// The turn of a rectangular element's width: its angle, turned with the corner's side.
double RectangleTheta(const MountElement &element, double sideDirection);

// ---- writing ----

// The values of an element page as typed (numbers already read).
struct PageValues {
    int kind = 0;
    int shape = 0;
    int placement = 0;
    int corner = 0;
    double x = 0, y = 0;
    double size = 0;   // R, or W
    double length = 0; // L
    double angle = 0;  // A, degrees
};
// "Form" id "(" ... ");" with four decimals; a hook chandelier's radius is the text "4".
std::string WriteMountStatement(int id, int kind, int shape, int placement, int corner,
                                const std::vector<double> &values);
// The statement "New" appends: a radius or width of exactly 0 becomes 4.
std::string NewElementStatement(int id, const PageValues &page);
// The statement "Accept" writes in place: a lamp radius of 0 or less becomes 4.
std::string AcceptedElementStatement(int id, const PageValues &page);
// The statement a click with a tool places: a radius, width or length not above 0 becomes 4.
std::string PlacedElementStatement(int id, const PageValues &page);
// The element moved to the position (in its own frame), every size kept exactly.
std::string MovedElementStatement(const MountElement &element, double x, double y);
std::string DimensionStatement(int id, const plan::PlanPoint &from, const plan::PlanPoint &to);
// The dimension laid again from start in its own direction, length long.
std::string RescaledDimension(const MountElement &dimension, const plan::PlanPoint &start,
                              double length);
double DimensionLength(const MountElement &dimension);

// ---- showing ----

// The value as a statement stores it (four decimals): a box filled from a click shows what the
// list and the sheet will show of the statement written from that click.
double StoredValue(double value);
// A stored value at the given decimals, as every box, list line and sheet shows it: one rounding,
// and no "-0.0" for a stored -0 or a value that rounds to it.
std::string ShownValue(double value, int decimals);
QString ShownValueQ(double value, int decimals);

// ---- the script ----

// The script with the statement appended as its last item.
std::string AppendMountStatement(const std::string &script, const std::string &statement);
// Every mounting statement of that id rewritten (none from rewrite keeps it); kinds 0 to 19 are
// never touched.
std::string RewriteElement(
    const std::string &script, int id,
    const std::function<std::optional<std::string>(const MountElement &)> &rewrite);
// The last mounting statement of that id removed; the script as it was when there is none.
std::string DeleteElement(const std::string &script, int id);
// Every setting-out dimension removed.
std::string DeleteDimensions(const std::string &script);

// The range of the position and angle boxes of the pages: within a room's reach either way.
constexpr session::ValueRange PageRange = session::Offsets;
// Sizes and lengths typed into a page: a radius of 0 or -4 was put back without a word.
constexpr session::ValueRange PageSizeRange = session::Lengths;

// A number typed into a page: blanks dropped, "," read as ".", "-0" read as 0; none when the box
// is empty, holds anything but a number ("5OO", "7cm") or a number outside the range.
std::optional<double> ReadPageNumber(std::string_view text, session::ValueRange range);

} // namespace mounting
