#pragma once

#include "plan/plandrawing.h"

#include <QImage>
#include <QRect>
#include <QSize>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sheets {

// A picture statement of the construction script as the picture sheet places it.
struct PicturePlacement {
    int point = 0;   // c: the point counted over all working contours
    double along = 0;  // l1, cm along the side that starts at the point
    double across = 0; // l2, cm across it
    double angle = 0;  // degrees
    double height = 0; // a, cm
    int imageId = 0;   // g
    friend bool operator==(const PicturePlacement &, const PicturePlacement &) = default;
};

// The picture statements of a script, in order; a statement without its six values is left
// out, so that one bad statement costs only its own picture.
std::vector<PicturePlacement> PictureStatements(const std::string &script);

// Where a picture lands in the figure, cm in the figure's y-up frame: the top-left corner of
// its turned box, the box's size, and the turn (radians, single precision as the sheets hold it).
struct PictureBox {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    float theta = 0;
};
// None when no working-contour point has the statement's number. `size` is the picture's own.
std::optional<PictureBox> PlacePicture(const PicturePlacement &placement,
                                       const plan::ContourSet &workContours, double kx,
                                       double ky, QSize size);

// The picture turned by `theta` about its origin, white where it does not reach.
QImage TurnPicture(const QImage &source, float theta);

// The target rectangle on a layer `layerHeight` pixels high at `scale` pixels per cm, its
// width following the turned picture's own aspect.
QRect LayerRect(const PictureBox &box, double scale, int layerHeight, QSize turned);

// The layer of an order's pictures over the figure: `scale` pixels per figure cm, the figure
// `extX` by `extY` stretched cm, white outside the outline (row 0 of the working contours).
// Empty when no picture was placed.
struct PictureLayerInput {
    std::string script;
    plan::ContourSet workContours;
    const std::map<int, QImage> *pictures = nullptr;
    double kx = 1;
    double ky = 1;
    double extX = 0;
    double extY = 0;
};
QImage BuildPictureLayer(const PictureLayerInput &input, double scale);

} // namespace sheets
