#pragma once

// The film cutting layout of an order: the plan turned so that the seams run along y, seams at
// the usable roll width or at the widths of manual cuts, the strips between them, and every
// area and length the order keeps. Plain data in, plain data out: no database, no window.

#include "cutting/curves.h"
#include "cutting/manualcuts.h"
#include "cutting/results.h"
#include "cutting/seampairs.h"
#include "cutting/seams.h"
#include "cutting/strips.h"
#include "plan/contourset.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace cutting {

struct CutInput {
    // the built plan, room cm
    plan::ContourSet contours;              // ContourX/ContourY: outline, then cut-outs
    std::vector<plan::PlanPoint> corners;   // CornerX/CornerY
    SideTable sideTable;
    bool figureReady = false;
    double planPerimeter = 0;               // Perimeter as the plan rebuild left it
    int planOutlineCornerCount = 0;         // OutlineCornerCount likewise

    // the order
    bool orderRows = true;       // the orders list holds a row
    bool outlineBuilt = false;   // steps bit 8
    bool withoutHarpoon = false; // Id_Garpun 3
    bool multiTexture = false;   // spayk
    double orderShrink = 0;      // Kusad as stored, for a cut without roll width
    std::string script;          // BForm, decoded; read only for the seam statement rewrite
    std::string curvedSides;     // angcurv
    bool hasManualCuts = false;  // MShov is not empty
    std::vector<ManualCut> manualCuts; // ResolveManualCuts of outline::ReadManualCuts(MShov)

    // the order's texture
    QString textureName;  // as the order header shows it
    double rollWidth = 0; // Sfakt, cm of film

    // the seam page
    double shrinkX = 0;   // ShrinkX, across the roll
    double shrinkY = 0;   // ShrinkY, along it
    double seamShift = 0; // SeamShift, cm
    SeamChoice seam;
    bool loadedFromFile = false; // the seam line number still counts sides of an order file
    bool optimising = false;     // only the film area is wanted

    // settings and texts
    int decimalDigits = 1;
    OffcutSettings offcut;
    CurveSettings curves;
    SeamLabelTexts labelTexts;
    QString calculatedShrink = QString::fromUtf8("Расчетная"); // LabelUsad's caption
};

// Working coordinates: turned, floored to hundredths, contour 0 from 0 on both axes.
struct CutGeometry {
    plan::ContourSet workContours;       // WorkContourX/WorkContourY
    plan::ContourSet strips;             // StripX/StripY
    std::vector<SeamHit> seamHits;       // SeamHits, by seam, y ascending
    std::vector<double> manualCutData;   // cut widths; the usable width alone without cuts
};

// One row of the manual cuts table, from row 1.
struct ManualCutRow {
    QString number;   // 1-based
    QString texture;
    QString width;    // the roll width as the catalogue stores it
    QString area;     // m² of film
    QString colour;
    double rollWidth = 0;
    friend bool operator==(const ManualCutRow &, const ManualCutRow &) = default;
};

struct CutResult {
    // the seam line after an order-file import: the converted number and the script that
    // carries it (none when the script is empty); LoadedFromFile is then cleared
    bool loadedFromFileConsumed = false;
    std::optional<long long> seamLine;
    std::optional<std::string> rewrittenScript;

    SeamDirection direction;            // angle, main point, EditShov, LabelShov
    std::vector<plan::PlanPoint> seamCorners; // SeamCornerX/Y: turned, not shifted
    plan::ContourSet seamContours;      // SeamContourX/Y
    double figureWidth = 0;             // extents of working contour 0, room cm
    double figureHeight = 0;

    double usableWidth = 0;             // room cm
    double seamShift = 0;               // SeamShift, 0 when it exceeded the roll
    int wrongDataMessages = 0;          // "wrong data" (slot 127) boxes to show, in a row
    int seamCount = 0;
    std::vector<double> seamX;          // x of every seam, room cm

    CutGeometry room;                   // room measure: what the drawing shows
    CutGeometry film;                   // film measure: what the sheets and tools read
    plan::ContourSet cutRows;           // StripBuildX/Y with manual cuts

    // manual cuts page
    bool hasManualCuts = false;
    std::vector<ManualCutRow> manualCutRows; // one empty row without cuts
    QStringList manualCutLines;         // ManualCutLines
    std::optional<QString> labelUsad;   // none: unchanged
    bool insertCutEnabled = true;       // ButtonInsertShov

    OutlineSums sums;
    StripFilm stripFilm;
    double paidOffcutArea = 0;          // cm²
    double filmArea = 0;                // FilmArea, m²

    // only when not optimising
    Curves curves;                      // Perimeter, OutlineCornerCount, EditSAng, CheckCurv
    int totalPointCount = 0;
    SeamPageLabels labels;
    std::vector<ColumnWrite> columns;   // the order row, in order

    // working space kept between runs
    std::vector<SeamHit> scratchHits;
    CutWidths cutWidths;
    std::vector<double> cutAreas;
};

// Computes the layout into `result`, reusing its storage. False, with `result` untouched, when
// there is nothing to lay out (no order, no built outline): the previous layout stays and the
// film area is 0.
bool ComputeCutLayout(const CutInput &input, CutResult &result);
std::optional<CutResult> ComputeCutLayout(const CutInput &input);

// Turned and floored to hundredths of a cm, towards minus infinity.
double FloorHundredths(double value);

} // namespace cutting
