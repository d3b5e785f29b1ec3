#pragma once

#include "outline/script.h"
#include "plan/opencorners.h"
#include "plan/outlinetie.h"
#include "plan/solverdistances.h"
#include "plan/planpoint.h"
#include "plan/triangulation.h"
#include "plan/triangulationahead.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace plan {

// The message texts the corner build shows, from the window's MsgText slots.
struct CornerTexts {
    QString triangleError;     // slot 14 "Triangles sides error"
    QString triangleErrorTail; // slot 15
    QString angleHeader;       // slot 21 "Angle"
    QString degreeHeader;      // slot 22 "Degree"
    QString turnable;      // slot 362: %1 the open corners, each with the two it hangs on
    QString turnedCrosses; // slot 363: %1 the ticked corners of a crossing outline, %2 the list
    QString noOutline;     // slot 397: %1 the measurements that contradict each other
    QString notFixed;      // slot 398: %1 the corners no two placed corners reach
    QString turnCrosses;   // slot 399: %1 an open corner whose tick would make the outline cross
    QString turnMisses;    // slot 400: %1 an open corner whose tick would miss a measurement
    QString turnedMisses;  // slot 401: %1 the ticked corners, %2 the list, %3 the measurements
    QString queriedList;   // the caption over QAngtBox
    // slot 402: %1 the measurements missed last by a search that stopped at its bound
    QString noOutlineFound;
    // slot 450: %1 this area, %2 the others', %3 corners, %4 pair, %5 its length here, %6 there
    QString tie;
    QString missing; // slot 451: %1 the corner placed from one measurement
    QString stopped; // slot 453: the side search stopped at its bound
};

// The progress window during long builds; any member may be empty.
struct CornerProgress {
    std::function<void(int captionSlot)> show; // MsgText slot 135 or 125
    std::function<void(int position)> step;    // 0..100
    std::function<void()> close;
    // Asked often while the outline is placed or minimised; true ends the build unbuilt.
    std::function<bool()> cancelled;
};

struct CornerBuildInput {
    bool orderRows = true; // the order list holds a row
    int cornerCount = 0;   // N
    DistanceMatrix distMatrix;
    QString dKoord; // stored coordinates: x;y; per corner
    QString qAng;   // queried corners: item positions, each ended by ","
    // the first value of the script the order file reader refuses: no outline is built from it
    std::optional<outline::RefusedValue> refusedValue;
    int steps = 0;
    bool figureChanged = false;
    bool autoBuild = false;
    bool minimiseActive = false;
    bool noSelfCrossing = false;
    bool queriedEdited = false; // a queried corner was just ticked or unticked
    double figureRotation = 0; // radians
    int decimalDigits = 1;
    CornerTexts texts;
    CornerProgress progress;
    // triangulation: the starts the last builds kept, tried first (the result is the same)
    std::vector<TriangulationStart> startHints;
    // the outline's triangulations: this one reads what the last placed (the same result), and
    // a build that leaves the outline to "Построение" starts it ahead
    TriangulationAhead *triangulations = nullptr;
    // the caller fills the corner grids itself (CornerGridsOf), once the plan's drawing runs
    bool gridsLater = false;
};

// The queried-corners check list: the open corners, the user turns them.
struct QueriedCorners {
    QStringList items; // the names, each said to cross where its tick would make it cross
    QStringList names; // "K (AJ)"
    std::vector<bool> checked;
    bool panelVisible = false;
    friend bool operator==(const QueriedCorners &, const QueriedCorners &) = default;
};

enum class CornerSource { None, Triangle, Stored, Triangulated };

// Why a stored order gives no outline: the user hears it, as for a triangle that cannot close.
struct BuildFault {
    enum class Kind { NegativeLength, LengthOutOfRange, StoredCornersDamaged, ValueRefused };
    Kind kind = Kind::NegativeLength;
    int i = 0; // the measured pair of a length, i < j
    int j = 0;
    double length = 0;
    outline::RefusedValue refused = {}; // ValueRefused: the statement and its value
    friend bool operator==(const BuildFault &, const BuildFault &) = default;
};
// The rows of the corner grids: each corner's coordinates (y from the top) and its angle.
struct CornerGrids {
    std::vector<QStringList> points; // header row first: "", "X", "Y"
    std::vector<QStringList> angles; // header row first: angle, degree
};
CornerGrids CornerGridsOf(const std::vector<PlanPoint> &corners, const CornerTexts &texts,
                          int decimalDigits);

// The first measured length that is negative or beyond any room; none when all can be used.
std::optional<BuildFault> LengthFault(const DistanceMatrix &matrix, int cornerCount);
// What the user is told of it, from the message slots of the interface language.
QString BuildFaultText(const BuildFault &fault, const std::vector<QString> &msgText);

struct CornerBuildResult {
    bool attempted = false;          // the order has corners and geometry: a source was tried
    CornerSource source = CornerSource::None;
    std::optional<bool> figureReady; // none: the build stopped early and the old value stays
    std::vector<PlanPoint> corners;  // CornerX/CornerY, finally shifted to the axes
    std::vector<bool> placed;        // CornerPlaced
    DistanceMatrix distMatrixWork;   // measured plus derived distances of the last attempt
    std::vector<int> planIntsA;      // measured diagonals per corner
    std::vector<int> qAngList;       // the turned corners, ascending
    std::vector<int> turnList;       // the corner of each item of the queried-corners list
    std::vector<OpenCorner> turns;   // the turns applied, in order
    std::optional<int> acceptedStart;          // triangulation: the start that was kept
    bool acceptedBackward = false;             // ... by the backward pass
    std::optional<QString> dKoord;             // to store in DKoord
    std::optional<QString> qAng;               // to store in QAng: the turns as sides kept
    // none: the list keeps its items; PanelAngQ is hidden unless this says it is shown
    std::optional<QueriedCorners> queriedCorners;
    std::vector<QStringList> pointsGrid; // header row first: "", "X", "Y"
    std::vector<QStringList> anglesGrid; // header row first: angle, degree
    int steps = 0;
    bool figureChanged = false;
    bool autoBuild = false;
    bool minimiseActive = false;
    bool cancelled = false;         // the user stopped the build: nothing was placed
    bool clearErrorCaption = false; // LabelPogr := ""
    std::vector<QString> messages;  // message boxes, in order
    // What the list of open corners says beside it: the corners and the two each hangs on,
    // and ticks that make the outline cross itself; empty for none.
    QString turnableText;
    // no outline fits every measurement without crossing: which contradict each other, or (the
    // search stopped at its bound) which it missed last
    QString noOutlineText;
    std::vector<QString> problems;  // damaged input, for LabelErr
    std::optional<BuildFault> fault; // the outline was not built from damaged input
    // another outline fits as well (none once a corner is turned); tieText says it
    std::optional<OutlineTie> tie;
    QString tieText;
    // the outline cannot be placed: which corner lacks a measurement, and what to add
    QString missingText;
    // the side search stopped at its bound: another outline may have more right angles or tie
    bool searchStopped = false;
    QString stoppedText;
};

// The corner phases of the plan rebuild: gating by the order and the stage bits, the corners from
// the triangle, the stored coordinates or the triangulation, readiness, the turn and orientation
// (every outline of four or more corners runs clockwise), the stored-coordinates write-back, the
// queried-corner flips, the rotation and the shift to the axes, the points and angles grids.
CornerBuildResult BuildCorners(const CornerBuildInput &input);

// Starts the triangulation that BuildCorners would start ahead for these (an outline left to
// "Построение"), so that an edit has it under way before its own work; BuildCorners then finds
// it running. Nothing else is built or changed.
void StartTriangulationAhead(const CornerBuildInput &input);

// Pieces of the build, also used on their own.
std::vector<double> ReadStoredNumbers(const QString &dKoord);
QString StoredCoordinatesText(const std::vector<PlanPoint> &corners);
// The corners of a triangle of sides ab, bc and ca; none when they cannot close.
std::optional<std::vector<PlanPoint>> TriangleCorners(double ab, double bc, double ca);
// Turns corner 1 onto the +y axis above corner 0 and mirrors a counter-clockwise outline.
void TurnAndOrient(std::vector<PlanPoint> &corners);
// Mirrors the corner across the line through its two neighbours.
void FlipCorner(std::vector<PlanPoint> &corners, int corner);
// The inner angle at the corner in degrees, 0..180.
double CornerAngle(const std::vector<PlanPoint> &corners, int corner);
// A number with the given decimals and "."; a value that rounds to zero shows no sign.
QString FixedText(double value, int decimals);

} // namespace plan
