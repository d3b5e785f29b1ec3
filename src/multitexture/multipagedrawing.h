#pragma once

#include "multitexture/multipagestate.h"
#include "plan/labelplaces.h"

#include <QImage>
#include <QString>

#include <optional>

namespace multitexture {

// The grid of the page: the typed step (its leading whole number) when above 0, else a
// twentieth of the height taken up to its leading power of ten, which the step box then shows.
struct PageGrid {
    double step = 1;   // cm
    int countX = 0;    // steps up the height
    int countY = 0;    // steps across the width
    std::optional<QString> stepText; // the automatic step, for the step box
};
PageGrid MultiPageGrid(const QString &typedStep, const ContourSet &contours, double scale,
                       int imageWidth, int imageHeight);

// Pixels per cm that fit the contours into the picture less 100 pixels each way.
double MultiPageScale(const ContourSet &contours, int imageWidth, int imageHeight);

// The page's picture: outline and cut-outs with named corners, the grid, each part's seams
// dotted, the parts' outlines and captions (prefix and running number), and the free points.
// A label with no place under the placement's rules waits for a larger zoom; the record says
// what was written and how many wait.
plan::LabelRecord DrawMultiPage(QImage &image, const ContourSet &contours,
                                const MultiPageState &state, double scale,
                                const std::optional<PageGrid> &grid, const QString &captionPrefix);

} // namespace multitexture
