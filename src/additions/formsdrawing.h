#pragma once

// The additions drawing: the built figure in its own frame (moved so that its smallest X and Y
// are 0) with the corner names, the grid and the picture additions. The mounting elements are
// drawn over it in the same frame and mapping.

#include "outline/script.h"
#include "plan/plandrawing.h"

#include <QImage>
#include <QPoint>
#include <QString>

#include <optional>
#include <vector>

namespace additions {

// The figure as the additions drawing, its mouse and the mounting sheet place things on it.
struct FormsFrame {
    plan::ContourSet contours; // every contour moved by the same shift
    double FigureWidth = 0;    // cm: extents over all contours
    double FigureHeight = 0;
};
// The contours moved so that their smallest X and smallest Y are 0.
FormsFrame ShiftedFigure(const plan::ContourSet &contours);

// A point (x, y) in cm at the pixel (50 + trunc(x s), height - 50 - trunc(y s)), and back.
struct FormsMapping {
    double scale = 1; // FormsScale, pixels per cm
    int height = 0;   // of the picture
    QPoint Pixel(const plan::PlanPoint &point) const;
    // The plan point of a mouse pixel; a scale not above 0 counts as 1.
    plan::PlanPoint Point(const QPoint &pixel) const;
};

// Pixels per cm that fit the larger extent into the smaller side less 100 pixels; 1 for a
// figure without extent.
double FormsDrawScale(const FormsFrame &frame, int imageWidth, int imageHeight);

struct FormsView {
    bool gridOn = false;           // GridOnForms
    QString editStep;              // EditStep1 as typed
    bool labelsCombineAnd = false; // corner names ANDed onto the picture, else copied white
};

// Clears the picture and draws the contours, the grid (on contour 0) and the corner dots and
// names, the names placed among what `places` keeps already (the mounting elements drawn over
// the figure), which keeps their record for the labels placed after. Returns the grid, with the
// automatic step for the step box.
std::optional<plan::PlanGrid> DrawAdditionsFigure(QImage &image, const FormsFrame &frame,
                                                  double scale, const FormsView &view,
                                                  plan::CornerNamePlaces &places);

// A picture addition with the picture of its row of the images table.
struct PictureAddition {
    outline::FormTokens tokens; // kind 16: l1, l2, turn, height a, ratio, id_image
    QImage picture;
};
// The picture statements among the items (from item 1 on), in script order.
std::vector<outline::FormTokens> PictureStatements(const std::string &script);
// Each picture beside its corner, turned with the corner's side and its own angle, combined with
// the drawing by AND so that its white leaves the drawing as it is.
void DrawPictureAdditions(QImage &image, const FormsFrame &frame, const FormsMapping &mapping,
                          const std::vector<PictureAddition> &pictures);

} // namespace additions
