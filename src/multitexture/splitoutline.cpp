#include "multitexture/splitoutline.h"

#include "session/numformat.h"

#include <algorithm>
#include <cmath>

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
    if (drawn.size() != now.size())
        return false;
    for (std::size_t i = 0; i < drawn.size(); ++i)
        if (!Near(drawn[i], now[i]))
            return false;
    return true;
}

} // namespace

std::string OutlineText(const ContourSet &contours)
{
    std::string text;
    for (const auto &contour : contours)
        for (const PlanPoint &point : contour) {
            text += session::FloatToFixed(point.x, 4);
            text += ';';
            text += session::FloatToFixed(point.y, 4);
            text += ';';
        }
    return text;
}

std::vector<PlanPoint> ReadOutlineText(const std::string &text)
{
    std::vector<PlanPoint> points;
    std::string field;
    bool haveX = false;
    double x = 0;
    for (const char c : text) {
        if (c != ';') {
            field += c;
            continue;
        }
        const double value = session::ReadNumber(std::string_view(field));
        field.clear();
        if (!haveX) {
            x = value;
            haveX = true;
        } else {
            points.push_back({x, value});
            haveX = false;
        }
    }
    return points;
}

std::vector<std::size_t> PartsMoved(const std::string &planText, const std::string &storedOutline,
                                    const ContourSet &contours)
{
    std::vector<std::size_t> moved;
    if (storedOutline.empty() || planText.empty())
        return moved;
    // the free points are in the text itself; only the contour points can have changed under it
    const MultiPlan drawn = ParseData(planText, {ReadOutlineText(storedOutline)});
    const MultiPlan now = ParseData(planText, contours);
    for (std::size_t p = 0; p < now.Parts.size() && p < drawn.Parts.size(); ++p)
        if (now.Parts[p].number > -1 && !SameBoundary(drawn.PartPoints[p], now.PartPoints[p]))
            moved.push_back(p);
    return moved;
}

std::vector<std::size_t> PartsStillMoved(const std::string &planText,
                                         const std::string &openingText,
                                         const std::string &storedOutline,
                                         const ContourSet &contours)
{
    std::vector<std::size_t> still;
    if (storedOutline.empty())
        return still;
    // a part is known by the boundary the stored outline gives it
    const ContourSet drawnOn{ReadOutlineText(storedOutline)};
    const MultiPlan opening = ParseData(openingText, drawnOn);
    std::vector<std::vector<PlanPoint>> movedThen;
    for (const std::size_t row : PartsMoved(openingText, storedOutline, contours))
        movedThen.push_back(opening.PartPoints[row]);
    const MultiPlan drawn = ParseData(planText, drawnOn);
    for (const std::size_t row : PartsMoved(planText, storedOutline, contours))
        if (std::ranges::find(movedThen, drawn.PartPoints[row]) != movedThen.end())
            still.push_back(row);
    return still;
}

std::vector<int> ListedNumbers(const MultiPlan &plan, const std::vector<std::size_t> &rows)
{
    std::vector<int> numbers;
    int listed = 0;
    for (std::size_t p = 0; p < plan.Parts.size(); ++p) {
        if (plan.Parts[p].number <= -1)
            continue;
        ++listed;
        if (std::ranges::find(rows, p) != rows.end())
            numbers.push_back(listed);
    }
    return numbers;
}

} // namespace multitexture
