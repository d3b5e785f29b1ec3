#pragma once

// The mounting elements on the additions drawing: their symbols, the outline of the element
// being placed, selected or dragged, what the mouse hits and where a dimension snaps.

#include "additions/formsdrawing.h"
#include "mounting/mountelements.h"

#include <QPainter>
#include <QString>

#include <optional>
#include <vector>

namespace mounting {

// What the elements draw, as the labels of the drawing keep off it: their lines and circles,
// a filled circle's inside and a dimension's dots.
void AddMountShapes(plan::CornerNamePlaces &places, const additions::FormsMapping &mapping,
                    const plan::ContourSet &contours, const std::vector<MountElement> &elements);
// The symbols of the elements in script order, each numbered as its list line (dimensions
// carry their length with that many decimals). The numbers and lengths are placed among what
// `places` keeps, which AddMountShapes was given first; one with no place at this zoom waits,
// counted there.
void DrawMountElements(QPainter &painter, const additions::FormsMapping &mapping,
                       const plan::ContourSet &contours,
                       const std::vector<MountElement> &elements, int decimals,
                       plan::CornerNamePlaces &places);
// The same among the elements alone, on the painter's whole device.
void DrawMountElements(QPainter &painter, const additions::FormsMapping &mapping,
                       const plan::ContourSet &contours,
                       const std::vector<MountElement> &elements, int decimals);

// The last element in script order whose box holds the point; dimensions are never hit.
std::optional<std::size_t> HitElement(const plan::ContourSet &contours,
                                      const std::vector<MountElement> &elements,
                                      const plan::PlanPoint &point);

// The last contour point less than 5 pixels away on both axes, else the point itself.
plan::PlanPoint SnapToVertex(const plan::ContourSet &contours, const plan::PlanPoint &point,
                             double scale);

enum class PreviewStyle {
    DimensionBand, // a dimension being drawn from its first point, with its length
    Selection,     // the element picked or dragged
    Placement,     // the element a click of a tool would place
};

// What the preview outlines: the page of the element's kind (0 and 6 outline no element) and
// the sizes as read from that page.
struct PreviewShape {
    int page = 0;
    bool round = false;          // a round ceiling chandelier
    double size = 0;             // R, or W
    double length = 0;           // L
    double angle = 0;            // A, degrees
    bool fromCorner = false;
    double sideDirection = 0;    // of the page's corner, radians
};
// The sizes the outline takes: in the placement style a size not above 0 becomes 4 (a width 8).
PreviewShape PreviewSizes(PreviewShape shape, PreviewStyle style);
// The dotted outline at the point: a band from dimensionStart, or the shape.
void DrawPreview(QPainter &painter, const additions::FormsMapping &mapping, PreviewStyle style,
                 const PreviewShape &shape, const plan::PlanPoint &at,
                 const plan::PlanPoint &dimensionStart);

// "Position X=..,  Y=.." in the top left corner on the button face.
void DrawPositionText(QPainter &painter, const QString &caption, double x, double y);

} // namespace mounting
