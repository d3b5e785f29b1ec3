#pragma once

// The steps of the contour assembly, one per shape kind, and the frames they are placed in. The
// assembly and the additions list reach them through the table of kinds (StepsOfKind).

#include "outline/script.h"
#include "plan/corners.h"
#include "plan/cutoutbounds.h"
#include "plan/distancebuilder.h"
#include "plan/plandrawing.h"
#include "plan/planpoint.h"

#include <QString>

#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace plan {

class SidePolygonCache;

// A shape statement as the assembly reads it.
struct ShapeStatement {
    outline::FormTokens form;      // values padded with 0 up to the count the kind carries
    std::size_t writtenValues = 0; // values the statement writes itself
    double V(std::size_t index) const { return form.Value(index); } // 0 when missing
    bool Has(std::size_t index) const { return index < writtenValues; }
};

// Everything the statements add up to beside the contours themselves.
struct AssemblyTotals {
    ContourSet levelContours;
    double perimeter = 0;       // cm of curved parts
    int outlineCornerCount = 0; // points on curves
    double planGlobalA = 0;     // cm of walls under level transitions
    std::optional<int> errorSlot; // MsgText slot of the last cut-out input error
    std::vector<QString> problems;
    std::optional<DistanceBuildResult> lastSolve; // of the last side polygon solved
    std::vector<AppendedCutOut> cutOuts; // every contour a cut-out appended
    bool cancelled = false; // a side polygon's search was stopped on request
    std::span<const QString> msgText; // the window's message table, for the problems
};

// What the cut-outs read besides the statement: the order and the side polygon solver.
struct CutOutServices {
    int steps = 0;
    bool noSelfCrossing = false;
    SidePolygonCache *cache = nullptr;
    CornerProgress progress;
};

// The frame of a splice at the anchor A, point j of its row.
struct SpliceFrame {
    PlanPoint a;         // the anchor
    PlanPoint s;         // its successor in the row
    PlanPoint r;         // its predecessor
    double length = 0;   // L = |AS|
    double theta = 0;    // direction of AS; pi/2 when S equals A
    double phi = 0;      // direction of RA; 0 when R equals A
    PlanPoint u;         // along AS
    PlanPoint n;         // left normal of AS
    int position = 0;    // 0 outward, 1 inward
    double sigma = 1;    // +1 outward, -1 inward
};

// The frame of a cut-out: offsets run along AS (u) and across it to the right (w).
struct CutOutFrame {
    PlanPoint a;
    PlanPoint s;
    bool sameAsAnchor = false; // S equals A: AS has no direction
    double Theta(double fallback) const;
    double SideLength() const; // e: 0 when S equals A
};

// Texts of the additions list and the contour names.
struct EntryTexts {
    std::span<const QString> msgText;
    int decimalDigits = 1;
    QString M(int slot) const;      // empty for a slot outside the table
    QString F(double value) const;  // decimals of the setting
    static QString I(double value); // integer part
    static QString Name(double point);
    static QString Names(int point); // Name c followed by Name c+1
};

// The anchor's slot and the slots after it: the anchor (or its replacement) first, then the
// inserted points; the row's later points follow them.
using SpliceStep = std::vector<PlanPoint> (*)(const SpliceFrame &, const ShapeStatement &,
                                              AssemblyTotals &);
// The contour to append; none when the kind adds none.
using CutOutStep = std::optional<std::vector<PlanPoint>> (*)(const CutOutFrame &,
                                                             const ShapeStatement &,
                                                             const CutOutServices &,
                                                             AssemblyTotals &);
// A step on the whole contour set.
using SetStep = void (*)(const ShapeStatement &, ContourSet &, AssemblyTotals &);
// The additions list entry; none when the statement shows none.
using EntryStep = std::optional<QString> (*)(const ShapeStatement &, const EntryTexts &);
using NameStep = QString (*)(const ShapeStatement &, const EntryTexts &);

struct KindSteps {
    EntryStep entry = nullptr;       // additions list
    SpliceStep splice = nullptr;     // positions outward and inward
    CutOutStep cutOut = nullptr;     // any other position
    NameStep name = nullptr;         // of the contour a cut-out appends
    SetStep afterWalk = nullptr;     // level transitions, on the walked set
    SetStep transform = nullptr;     // after the first short-side pass
    bool countsCurvePoints = false;  // its new points count as points on curves
};

// The steps of a kind; none for a kind that is no shape (mounting elements, unknown numbers).
const KindSteps *StepsOfKind(int kind);

// Geometry helpers shared by the steps.
inline PlanPoint Dir(double angle)
{
    return {std::cos(angle), std::sin(angle)};
}
inline PlanPoint operator+(const PlanPoint &a, const PlanPoint &b)
{
    return {a.x + b.x, a.y + b.y};
}
inline PlanPoint operator-(const PlanPoint &a, const PlanPoint &b)
{
    return {a.x - b.x, a.y - b.y};
}
inline PlanPoint operator*(double k, const PlanPoint &a)
{
    return {k * a.x, k * a.y};
}
// atan2 of the vector from one point to another, or the fallback when they are the same point.
inline double Direction(const PlanPoint &from, const PlanPoint &to, double fallback)
{
    return from == to ? fallback : std::atan2(to.y - from.y, to.x - from.x);
}
// A point count as a whole number, clamped so that no conversion overflows.
int WholeCount(double value);

// Kinds 0, 1, 2, 3, 5 (straight) and 4, 17 (curves).
std::vector<PlanPoint> SpliceTriangle(const SpliceFrame &, const ShapeStatement &,
                                      AssemblyTotals &);
std::vector<PlanPoint> SpliceRectangle(const SpliceFrame &, const ShapeStatement &,
                                       AssemblyTotals &);
std::vector<PlanPoint> SpliceParallelogram(const SpliceFrame &, const ShapeStatement &,
                                           AssemblyTotals &);
std::vector<PlanPoint> SpliceTrapezoid(const SpliceFrame &, const ShapeStatement &,
                                       AssemblyTotals &);
std::vector<PlanPoint> SpliceCutCorner(const SpliceFrame &, const ShapeStatement &,
                                       AssemblyTotals &);
std::vector<PlanPoint> SpliceSegment(const SpliceFrame &, const ShapeStatement &,
                                     AssemblyTotals &);
std::vector<PlanPoint> SpliceRoundCorner(const SpliceFrame &, const ShapeStatement &,
                                         AssemblyTotals &);

// Kinds 0, 1, 2, 3, 9 (straight), 6, 8 (round), 7, 15 (polygons).
using CutOut = std::optional<std::vector<PlanPoint>>;
CutOut CutOutTriangle(const CutOutFrame &, const ShapeStatement &, const CutOutServices &,
                      AssemblyTotals &);
CutOut CutOutRectangle(const CutOutFrame &, const ShapeStatement &, const CutOutServices &,
                       AssemblyTotals &);
CutOut CutOutParallelogram(const CutOutFrame &, const ShapeStatement &, const CutOutServices &,
                           AssemblyTotals &);
CutOut CutOutTrapezoid(const CutOutFrame &, const ShapeStatement &, const CutOutServices &,
                       AssemblyTotals &);
CutOut CutOutRhombus(const CutOutFrame &, const ShapeStatement &, const CutOutServices &,
                     AssemblyTotals &);
CutOut CutOutCircle(const CutOutFrame &, const ShapeStatement &, const CutOutServices &,
                    AssemblyTotals &);
CutOut CutOutEllipse(const CutOutFrame &, const ShapeStatement &, const CutOutServices &,
                     AssemblyTotals &);
CutOut CutOutSidePolygon(const CutOutFrame &, const ShapeStatement &, const CutOutServices &,
                         AssemblyTotals &);
CutOut CutOutPolygon(const CutOutFrame &, const ShapeStatement &, const CutOutServices &,
                     AssemblyTotals &);
// The first vertex of a cut-out placed by its distances l1 from A and l2 from S, on the right
// of AS; the failures set the kind's slots.
PlanPoint DistancePlacedPoint(const CutOutFrame &frame, double l1, double l2, int outOfRangeSlot,
                              int invalidSlot, AssemblyTotals &totals);

// Kinds 11 and 19.
void LevelTransition(const ShapeStatement &, ContourSet &, AssemblyTotals &);
void ContourLevelTransition(const ShapeStatement &, ContourSet &, AssemblyTotals &);

// Kinds 10, 12, 13, 14, 18, and the pass every statement ends with.
void DeleteCorner(const ShapeStatement &, ContourSet &, AssemblyTotals &);
void ShiftPoint(const ShapeStatement &, ContourSet &, AssemblyTotals &);
void ShiftContour(const ShapeStatement &, ContourSet &, AssemblyTotals &);
void RotateContour(const ShapeStatement &, ContourSet &, AssemblyTotals &);
void ShiftSide(const ShapeStatement &, ContourSet &, AssemblyTotals &);
// Drops every point that lies 1.0 cm or less from its successor in its contour.
ContourSet ShortSidePass(const ContourSet &contours);

// Where point number c of a contour set lies: contour and index.
struct PointPlace {
    std::size_t contour = 0;
    std::size_t index = 0;
};
std::optional<PointPlace> LocatePoint(const ContourSet &contours, long long number);

// The report of a point count brought into range.
constexpr int PointCountSlot = 291;  // a point count brought into range
constexpr int BeyondRangeSlot = 292; // a statement left out: its points are beyond the numbers
// The text of a message slot, or its English text where the table has none.
QString MessageText(std::span<const QString> msgText, int slot);
QString PointCountProblem(const AssemblyTotals &totals, const ShapeStatement &statement,
                          double written, int used);

} // namespace plan
