#pragma once

#include "plan/opencorners.h"
#include "plan/plandrawing.h"
#include "plan/planpoint.h"

#include <QStringList>

#include <array>
#include <vector>

namespace plan {

// The plan of the current order as the last rebuild left it.
struct PlanState {
    std::vector<PlanPoint> Corners;  // CornerX, CornerY: the outline's corners, shifted to the axes
    std::vector<bool> CornerPlaced;
    DistanceMatrix DistMatrixWork;   // measured plus derived distances of the last attempt
    std::vector<int> PlanIntsA;      // measured diagonals per corner
    std::vector<int> QAngList;       // the turned corners, ascending
    std::vector<int> TurnList;       // the corner of each item of the queried-corners list
    std::vector<OpenCorner> Turns;   // the turns the build applied, in order
    QString TieNote;                 // another outline fits as well: the note, else empty
    ContourSet Contours;             // ContourX, ContourY: contour 0 the outline, then cut-outs
    ContourSet LevelContours;        // LevelContourX, LevelContourY
    std::vector<std::array<double, 3>> SideTable; // running number, contour, point index
    QStringList ContourNames;        // entry k names contour k
    int WorkContourCount = 0;        // contours holding at least one point
    double Perimeter = 0;
    int OutlineCornerCount = 0;
    double PlanGlobalA = 0;
    double FigureWidth = 0, FigureHeight = 0; // cm
    double FigureRotation = 0;       // radians
    bool FigureReady = false;
    bool FigureChanged = false;      // the measurements changed since the last build
    bool MinimiseActive = false;
    bool OutlineUnbuilt = false;     // the last build could not place the outline
    bool AutoBuild = false;          // the next rebuild places the corners without asking
    bool PlanCanvasAnd = false;      // corner names are ANDed onto the plan once it was drawn
    double DrawScale = 0;            // pixels per cm of the plan picture
    double PlanScale = 0, PrevDrawScale = 0;
    std::vector<int> AdditionItemIds; // statement number of each entry of the additions list
    int ListItemCount = 0;           // every Form statement, mounting included
    int AdditionCount = 0;           // picture statements
    QString SidePolygonReport;       // LabelPogrF9: the result of the last side polygon built
    bool SpeedPogrVisible = false;   // its minimiser button
    bool GridOnPlan = false;
    double GridStep = 0;             // cm
    int GridCountX = 0, GridCountY = 0;
};

} // namespace plan
