#pragma once

#include "multitexture/multiplan.h"

#include <QImage>
#include <QPoint>
#include <QString>

#include <vector>

namespace multitexture {

// The scale of the editor's drawing and the outline's extent, fitted to a picture.
struct OutlineFit {
    double Scale = 0;        // pixels per cm
    double FigureWidth = 0;  // cm, 100 for an outline without width
    double FigureHeight = 0; // cm
};
// Moves contour 0 so that its bounding box starts at (0, 0) and fits its larger extent into
// the smaller side of the picture less a margin of 50 pixels on each side.
OutlineFit FitOutline(ContourSet &contours, int imageWidth, int imageHeight);

struct EditorGrid {
    double GridStep = 50; // cm: a tenth of the height raised to one digit; 50 below 1 cm
    int GridColumns = 0;
    int GridRows = 0;
    friend bool operator==(const EditorGrid &, const EditorGrid &) = default;
};
EditorGrid GridFor(double figureWidth, double figureHeight);

// Where a part's caption hangs: a quarter of the way from its first point to the mean of points
// sampled every 10 cm along its sides, in whole cm.
QPoint CaptionAnchor(const std::vector<PlanPoint> &points);

// The editor's own picking and measuring, drawn over the plan.
struct EditorView {
    double Scale = 0;
    double PickScale = 0;
    bool GridOn = false;
    EditorGrid Grid;
    int SelectedPart = -1; // line of the parts list
    std::vector<int> ChainPoints;
    std::vector<int> RulerPicks;
    bool RulerPickToggle = false;
    bool RulerOn = false;
    PlanPoint Mouse; // cm
    QString Caption; // the captions' text before their number
};

// The whole drawing: outline and cut-outs, the parts hatched and captioned, the grid, corner and
// free-point marks with names, the picked chain and the ruler. A part of fewer than three points
// has no area to show and is left out of the picture.
void DrawEditor(QImage &image, const ContourSet &contours, const MultiPlan &plan,
                const EditorView &view);

} // namespace multitexture
