#pragma once

#include "outline/script.h"
#include "plan/plandrawing.h"
#include "plan/planpoint.h"

#include <optional>
#include <string>
#include <vector>

namespace multitexture {

using plan::ContourSet;
using plan::PlanPoint;

// One part of a split as the plan text holds it. Points are numbers in the point list: every
// contour point of the built plan, contour 0 first, then the free points.
struct PlanPart {
    int number = 0;    // above -1 for a live part
    int idFaktura = 0; // texture: id_server of the faktura row
    int idColor = 0;   // colour: id_server of the mcolor row
    double kusady = 0; // longitudinal shrink, a fraction
    int idZakaz = 0;   // the part order's local key; 0 until created
    int idServer = 0;  // the part order's server id; 0 until known
    double kusad = 0;  // transverse shrink, a fraction
    std::vector<int> points;
    friend bool operator==(const PlanPart &, const PlanPart &) = default;
};

// The longest plan text (fpoint) a split at a ceiling's limits gives. A part becomes an order
// whose outline is its boundary: MaxCornerCount points at most, each a number below 100,000
// and ";". A ceiling of MaxFormStatements shapes splits into as many parts; its free points mark
// where parts meet, no more than the points its shapes add. A number takes 26 characters at
// most, as in the corner coordinates; "a" once, "b" for every part.
constexpr int MaxPlanParts = outline::MaxFormStatements;
constexpr int MaxPlanFreePoints = outline::MaxScriptPoints;
constexpr int MaxPlanTextLength =
    MaxPlanFreePoints * 2 * 26 + 1 + MaxPlanParts * (7 * 26 + outline::MaxCornerCount * 6 + 1);

// The plan text parsed against the contours it refers to.
struct MultiPlan {
    std::vector<PlanPoint> FreePoints;
    std::vector<PlanPoint> AllPoints; // contour points, then the free points
    std::vector<PlanPart> Parts;      // PartRecords with PartPointIndex, in text order
    std::vector<std::vector<PlanPoint>> PartPoints; // PartX, PartY: the parts' accepted points
    int ContourPointCount() const
    {
        return static_cast<int>(AllPoints.size() - FreePoints.size());
    }
};

// Reads the text leniently: fields that are not numbers read 0, point numbers outside the point
// list are dropped from their part.
MultiPlan ParseData(const std::string &text, const ContourSet &contours);

// The canonical text: free points, "a", then every part closed by "b".
std::string RebuildText(const std::vector<PlanPoint> &freePoints,
                        const std::vector<PlanPart> &parts);
std::string RebuildText(const MultiPlan &plan);

// The current text with one part appended ("a" first when the text is empty).
std::string AppendPart(const std::string &text, const PlanPart &part);
// The current text with a free point inserted before its first "a".
std::string InsertFreePoint(const std::string &text, PlanPoint point);
// The parts without the one at row; the others numbered 0, 1, 2 ... by position.
std::string DeletePart(const MultiPlan &plan, std::size_t row);

// The parts whose boundary uses the free point.
std::vector<std::size_t> PartsUsingFreePoint(const MultiPlan &plan, std::size_t freeIndex);
// The plan without the free point: later point numbers move one down in every part, so each
// part keeps its shape; the parts that used the point are left out.
std::string DeleteFreePoint(const MultiPlan &plan, std::size_t freeIndex);

// The lines the point-on-line dialog offers over n points: (i, i+1) first, then (j, k) with
// k >= j + 2; each pair has first < second.
struct PointPair {
    int first = 0;
    int second = 0;
    friend bool operator==(const PointPair &, const PointPair &) = default;
};
std::vector<PointPair> PointLines(int pointCount);
// The point at a distance from a along the line towards b; a itself when a and b coincide.
PlanPoint PointOnLine(PlanPoint a, PlanPoint b, double distance);

// Shrink as typed: 0 <= k < 1, "," accepted for the decimals; none otherwise.
std::optional<double> ReadShrink(const std::string &text);

} // namespace multitexture
