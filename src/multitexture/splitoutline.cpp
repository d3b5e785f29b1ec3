/*
 * Tells which parts of a split no longer lie where they were drawn, after the outline under them
 * has changed. Boundaries go to text and back so that they can be stored beside the plan, and
 * PartsMoved compares them with the points the plan has now. For an open editor, the parts found
 * moved at opening are recognised in the edited plan by a key of their points, which decides both
 * what is still reported and which old boundaries are stored again.
 */
#include "multitexture/splitoutline.h"

#include "session/numformat.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace multitexture {

namespace {

// Below a tenth of a millimetre a point has not moved: two builds of one script differ by less.
constexpr double SamePlace = 0.01;

bool Near(PlanPoint a, PlanPoint b)
{
    return std::abs(a.x - b.x) <= SamePlace && std::abs(a.y - b.y) <= SamePlace;
}

bool SameBoundary(const std::vector<PlanPoint> &drawn, const std::vector<PlanPoint> &now)
{
    return drawn.size() == now.size() && std::ranges::equal(drawn, now, Near);
}

// A contour point by its number, a free point by its place.
struct PointKey {
    int contourPoint = -1;
    PlanPoint place;
    friend bool operator==(const PointKey &, const PointKey &) = default;
};

// Point numbers index AllPoints, contour points first. A free point's number shifts when an
// earlier one is deleted, so its place identifies it; a contour point keeps its number even when
// the outline moves it.
std::vector<PointKey> PartKey(const MultiPlan &plan, std::size_t row)
{
    const int contourPoints = plan.ContourPointCount();
    std::vector<PointKey> key;
    for (const int number : plan.Parts[row].points)
        if (number < contourPoints)
            key.push_back({number, {}});
        else
            key.push_back({-1, plan.AllPoints[static_cast<std::size_t>(number)]});
    return key;
}

// The row of opening whose part moved and is the part at row of plan, if any.
std::optional<std::size_t> MovedAtOpening(const MultiPlan &plan, std::size_t row,
                                          const MultiPlan &opening,
                                          const std::vector<std::size_t> &movedThen)
{
    const std::vector<PointKey> key = PartKey(plan, row);
    for (const std::size_t then : movedThen)
        if (PartKey(opening, then) == key)
            return then;
    return std::nullopt;
}

} // namespace

std::string BoundariesText(const Boundaries &parts)
{
    std::string text;
    for (const auto &part : parts) {
        for (const PlanPoint &point : part) {
            text += session::FloatToFixed(point.x, 4);
            text += ';';
            text += session::FloatToFixed(point.y, 4);
            text += ';';
        }
        // A part without points still writes its "b", so the n-th closed group in the text stays
        // the n-th part record.
        text += 'b';
    }
    return text;
}

Boundaries ReadBoundariesText(const std::string &text)
{
    Boundaries parts;
    std::vector<PlanPoint> part;
    std::string field;
    bool haveX = false;
    double x = 0;
    for (const char c : text) {
        if (c == 'b') {
            parts.push_back(std::move(part));
            // The moved-from vector has no guaranteed content, so it is emptied before it takes
            // the next part's points.
            part.clear();
            field.clear();
            haveX = false; // a lone x is no point
        } else if (c == ';') {
            const double value = session::ReadNumber(std::string_view(field));
            field.clear();
            if (haveX)
                part.push_back({x, value});
            else
                x = value;
            haveX = !haveX;
        } else {
            field += c;
        }
    }
    // Points after the last "b" are dropped: "1;2;b3;4;" gives one part with one point. An empty
    // text gives no parts.
    return parts;
}

std::vector<std::size_t> PartsMoved(const MultiPlan &plan, const Boundaries &drawn)
{
    std::vector<std::size_t> moved;
    // Records beyond the stored boundaries are not compared, so with nothing stored no part counts
    // as moved.
    for (std::size_t p = 0; p < plan.Parts.size() && p < drawn.size(); ++p)
        if (plan.Parts[p].number > -1 && !SameBoundary(drawn[p], plan.PartPoints[p]))
            moved.push_back(p);
    return moved;
}

std::vector<std::size_t> PartsStillMoved(const MultiPlan &plan, const MultiPlan &opening,
                                         const Boundaries &drawn)
{
    const std::vector<std::size_t> movedThen = PartsMoved(opening, drawn);
    std::vector<std::size_t> still;
    for (std::size_t p = 0; p < plan.Parts.size() && !movedThen.empty(); ++p)
        if (plan.Parts[p].number > -1 && MovedAtOpening(plan, p, opening, movedThen))
            still.push_back(p);
    return still;
}

Boundaries BoundariesToStore(const MultiPlan &plan, const MultiPlan &opening,
                             const Boundaries &drawn)
{
    const std::vector<std::size_t> movedThen = PartsMoved(opening, drawn);
    Boundaries parts = plan.PartPoints;
    // Dead records are matched here too, unlike in PartsStillMoved. The index into drawn is in
    // range because PartsMoved returns no row beyond it.
    for (std::size_t p = 0; p < plan.Parts.size() && p < parts.size(); ++p)
        if (const auto then = MovedAtOpening(plan, p, opening, movedThen))
            parts[p] = drawn[*then];
    return parts;
}

std::vector<int> ListedNumbers(const MultiPlan &plan, const std::vector<std::size_t> &rows)
{
    std::vector<int> numbers;
    int listed = 0;
    for (std::size_t p = 0; p < plan.Parts.size(); ++p) {
        if (plan.Parts[p].number <= -1)
            continue;
        // Dead records take no number: with live, dead, live and rows holding 2, the third record
        // is reported as 2.
        ++listed;
        if (std::ranges::find(rows, p) != rows.end())
            numbers.push_back(listed);
    }
    return numbers;
}

} // namespace multitexture
