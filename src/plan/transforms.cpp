// Point, side and contour transforms, the point removal, and the short-side pass that follows
// every statement.
#include "plan/assemblysteps.h"

#include <cmath>
#include <numbers>

namespace plan {

namespace {

constexpr double ShortSide = 1.0; // cm: a point this close to its successor is dropped

// Fractions are cut off, so 1.9 names contour 1. The negated comparison also rejects NaN, and the
// conversion to an integer comes only after the range check, as converting an out-of-range double
// is undefined.
std::optional<std::size_t> ContourNumber(const ContourSet &contours, double number)
{
    const double whole = std::trunc(number);
    if (!(whole >= 0) || whole >= static_cast<double>(contours.size()))
        return std::nullopt;
    return static_cast<std::size_t>(whole);
}

// A transform written with fewer than its two numbers moves nothing.
bool Complete(const ShapeStatement &st)
{
    return st.Has(1);
}

} // namespace

// Points are numbered from 0 straight through all contours. With contours of 4 and 3 points,
// number 5 leaves 5 - 4 = 1 and names point 1 of contour 1; number 7 names nothing.
std::optional<PointPlace> LocatePoint(const ContourSet &contours, long long number)
{
    if (number < 0)
        return std::nullopt;
    auto rest = static_cast<unsigned long long>(number);
    for (std::size_t c = 0; c < contours.size(); ++c) {
        if (rest < contours[c].size())
            return PointPlace{c, static_cast<std::size_t>(rest)};
        rest -= contours[c].size();
    }
    return std::nullopt;
}

ContourSet ShortSidePass(const ContourSet &contours)
{
    ContourSet kept(contours.size());
    for (std::size_t c = 0; c < contours.size(); ++c) {
        const std::vector<PlanPoint> &row = contours[c];
        // Distances are measured in the input, not among the points kept. On a line with points at
        // 0, 0.6, 1.2 and 5, the first two are dropped. A lone point is its own successor at
        // distance 0 and goes too. Emptied contours stay, so contour numbers hold.
        for (std::size_t j = 0; j < row.size(); ++j)
            if (Distance(row[j], row[(j + 1) % row.size()]) > ShortSide)
                kept[c].push_back(row[j]);
    }
    return kept;
}

void DeleteCorner(const ShapeStatement &st, ContourSet &contours, AssemblyTotals &)
{
    if (const std::optional<PointPlace> place = LocatePoint(contours, st.form.anchor)) {
        std::vector<PlanPoint> &row = contours[place->contour];
        // Every later point moves down by one number, which statements that follow must count
        // with.
        row.erase(row.begin() + static_cast<long>(place->index));
    }
}

void ShiftPoint(const ShapeStatement &st, ContourSet &contours, AssemblyTotals &)
{
    if (!Complete(st))
        return;
    if (const std::optional<PointPlace> place = LocatePoint(contours, st.form.anchor)) {
        PlanPoint &point = contours[place->contour][place->index];
        point = point + PlanPoint{st.V(0), st.V(1)};
    }
}

void ShiftSide(const ShapeStatement &st, ContourSet &contours, AssemblyTotals &)
{
    if (!Complete(st))
        return;
    const std::optional<PointPlace> place = LocatePoint(contours, st.form.anchor);
    if (!place)
        return;
    std::vector<PlanPoint> &row = contours[place->contour];
    const PlanPoint shift{st.V(0), st.V(1)};
    // The side after the last point closes the contour, so its partner is point 0. In a contour of
    // one point both ends coincide, and the check below keeps it from moving twice.
    const std::size_t partner = (place->index + 1) % row.size();
    row[place->index] = row[place->index] + shift;
    if (partner != place->index)
        row[partner] = row[partner] + shift;
}

void ShiftContour(const ShapeStatement &st, ContourSet &contours, AssemblyTotals &)
{
    if (!Complete(st))
        return;
    // Here the anchor is a contour number, not a point number as in the shifts above.
    const std::optional<std::size_t> contour = ContourNumber(contours, st.form.anchor);
    if (!contour)
        return;
    for (PlanPoint &point : contours[*contour])
        point = point + PlanPoint{st.V(0), st.V(1)};
}

void RotateContour(const ShapeStatement &st, ContourSet &contours, AssemblyTotals &)
{
    if (!Complete(st))
        return;
    // The pivot is a copy: it may belong to the contour being turned, and the loop would otherwise
    // move it midway.
    PlanPoint pivot{0, 0}; // the model's origin when the pivot number names no point
    if (const std::optional<PointPlace> place = LocatePoint(contours, st.form.anchor))
        pivot = contours[place->contour][place->index];
    const std::optional<std::size_t> contour = ContourNumber(contours, st.V(0));
    if (!contour)
        return;
    // Degrees to radians; with x to the right and y upwards, positive angles turn
    // counterclockwise: 90 takes (1, 0) about the origin to (0, 1).
    const double angle = st.V(1) * std::numbers::pi * (1.0 / 180);
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (PlanPoint &point : contours[*contour]) {
        const PlanPoint d = point - pivot;
        point = {pivot.x + c * d.x - s * d.y, pivot.y + s * d.x + c * d.y};
    }
}

} // namespace plan
