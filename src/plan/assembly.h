#pragma once

#include "plan/corners.h"
#include "plan/distancebuilder.h"
#include "plan/plandrawing.h"
#include "plan/planpoint.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plan {

class SidePolygonCache;

// The statements of a script as the additions list and the assembly walk them: each with its
// own ";", then whatever follows the last ";" (normally nothing). Item 0 is the corner count.
std::vector<std::string> StatementItems(const std::string &script);
// The same items as views into the script, for the walks that only read them: a large order's
// script holds hundreds of measurements, copied three times a rebuild before.
std::vector<std::string_view> StatementViews(std::string_view script);

// The additions list under the plan.
struct AdditionsList {
    QStringList entries;             // ListBoxForms, in script order
    std::vector<int> itemIds;        // AdditionItemIds of the entries: each one's statement number
    int listItemCount = 0;           // ListItemCount: every Form statement, mounting included
    int additionCount = 0;           // AdditionCount: picture statements
    friend bool operator==(const AdditionsList &, const AdditionsList &) = default;
};

// One entry per shape statement of kinds 0 to 19, with the numbers in decimalDigits decimals;
// msgText is the window's message table (slots 41 and 62 to 83).
AdditionsList ListAdditions(const std::string &script, int cornerCount, int decimalDigits,
                            std::span<const QString> msgText);

// Whose figure the statements build: the current order's plan, or the outline of another stored
// order as the outline pickers show it. The pickers solve no side polygon and shift no side:
// those statements change nothing there, every other kind is placed with the plan's geometry.
enum class AssemblyMode { Plan, StoredOutline };

struct AssemblyInput {
    std::vector<PlanPoint> corners; // the built outline, clockwise
    std::string script;             // the decoded construction script
    int steps = 0;                  // the order's stage bits
    int decimalDigits = 1;
    bool noSelfCrossing = true;
    std::span<const QString> msgText; // the window's message table
    // shown while a side polygon of over 20 points is solved, and once the walk over the
    // statements has run progressAfterMs; its Cancel stops either
    CornerProgress progress;
    long long progressAfterMs = 300;
    AssemblyMode mode = AssemblyMode::Plan;
};

struct AssemblyResult {
    ContourSet contours;       // ContourX/ContourY: the outline with its additions, then cut-outs
    ContourSet levelContours;  // LevelContourX/LevelContourY: one row per level transition
    double perimeter = 0;      // Perimeter: cm of curved parts
    int outlineCornerCount = 0; // OutlineCornerCount: points on curves
    double planGlobalA = 0;    // PlanGlobalA: cm of walls under level transitions
    QStringList contourNames;  // ContourNames: "Main Contour", then one per further contour
    AdditionsList additions;
    std::optional<int> errorSlot;  // LabelErr: message slot of the last cut-out input error
    std::vector<QString> problems; // LabelErr: damaged statements, in our own words
    // LabelPogrF9, SpeedPogr and the builder's members after the last side polygon solved
    std::optional<DistanceBuildResult> lastSolve;
    bool cancelled = false; // stopped on request: nothing else holds
};

// The additions list and every contour of the finished figure: the shape statements applied to
// the outline one by one in script order, each on the contour set the statements before it left.
// Side polygons already solved come from the cache, which the caller keeps between rebuilds.
AssemblyResult AssembleContours(const AssemblyInput &input, SidePolygonCache &cache);

// The contours of a stored order: its stored corners as they stand, with the shape statements
// of its script applied in the stored-outline mode. steps: the order's stage bits.
ContourSet RebuildStoredOutline(std::vector<PlanPoint> corners, const std::string &script,
                                int steps);

} // namespace plan
