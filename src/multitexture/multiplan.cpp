/*
 * Reads the stored text of a split into a MultiPlan and writes it back. ParseData resolves point
 * numbers against the contours followed by the free points, so a text has meaning only with the
 * contours it was made for. The editing functions return a new text and leave their input
 * unchanged; a caller that needs the new plan parses that text again.
 */
#include "multitexture/multiplan.h"

#include "session/numformat.h"

#include <algorithm>
#include <cmath>

namespace multitexture {

namespace {

int ReadInteger(const std::string &field)
{
    // The comparison below is negated so that a value that is not a number fails it too and gives
    // 0. An ordinary fraction such as 12.9 gives 12.
    const double value = session::ReadNumber(std::string_view(field));
    // a stored fraction or a number beyond an int is not a key: it reads as its whole part
    if (!(std::abs(value) < 2147483647.0))
        return 0;
    return static_cast<int>(std::trunc(value));
}

double ReadDecimal(const std::string &field)
{
    return session::ReadNumber(std::string_view(field));
}

void WriteFixed(std::string &text, double value)
{
    text += session::FloatToFixed(value, 4);
    text += ';';
}

void WriteInteger(std::string &text, int value)
{
    text += std::to_string(value);
    text += ';';
}

// The order of the fields must match the cases in ParseData. The point numbers come last because
// their count varies, and the "b" ends them.
void WritePart(std::string &text, const PlanPart &part)
{
    WriteInteger(text, part.number);
    WriteInteger(text, part.idFaktura);
    WriteInteger(text, part.idColor);
    WriteFixed(text, part.kusady);
    WriteInteger(text, part.idZakaz);
    WriteInteger(text, part.idServer);
    WriteFixed(text, part.kusad);
    for (int point : part.points)
        WriteInteger(text, point);
    text += 'b';
}

} // namespace

MultiPlan ParseData(const std::string &text, const ContourSet &contours)
{
    MultiPlan plan;
    // Contour points go in first; the free points read below are added behind them, which fixes
    // the numbers the parts use.
    for (const auto &contour : contours)
        plan.AllPoints.insert(plan.AllPoints.end(), contour.begin(), contour.end());
    std::string field;
    int k = 0;
    bool partMode = false;
    // With a contour of 4 points, "10;20;a0;5;7;0;0;0;0;0;1;4;b" gives free point 4 at (10, 20)
    // and part 0 with texture 5, colour 7 and points 0, 1 and 4.
    for (char c : text) {
        if (c == 'a' || c == 'b') {
            partMode = true;
            // The first field of a part is read from its second character on. The "b" that ends
            // the last part opens a field no ";" closes, so it makes no further part.
            field.assign(1, c); // the marker opens the next record's first field
            k = 0;
            continue;
        }
        if (c != ';') {
            field += c;
            continue;
        }
        ++k;
        if (!partMode) {
            // Odd fields are x and open a point, even ones are its y. The point is held in both
            // lists, so y is set in both.
            if (k % 2 == 1) {
                plan.FreePoints.push_back({ReadDecimal(field), 0});
                plan.AllPoints.push_back(plan.FreePoints.back());
            } else {
                plan.FreePoints.back().y = ReadDecimal(field);
                plan.AllPoints.back().y = plan.FreePoints.back().y;
            }
        } else if (k == 1) {
            plan.Parts.emplace_back();
            plan.PartPoints.emplace_back();
            plan.Parts.back().number = ReadInteger(field.substr(field.empty() ? 0 : 1));
        } else {
            PlanPart &part = plan.Parts.back();
            switch (k) {
            case 2: part.idFaktura = ReadInteger(field); break;
            case 3: part.idColor = ReadInteger(field); break;
            case 4: part.kusady = ReadDecimal(field); break;
            case 5: part.idZakaz = ReadInteger(field); break;
            case 6: part.idServer = ReadInteger(field); break;
            case 7: part.kusad = ReadDecimal(field); break;
            default: {
                const int index = ReadInteger(field);
                // A dropped number is left out of both lists, so points and PartPoints stay the
                // same length and in step.
                if (index >= 0 && index < static_cast<int>(plan.AllPoints.size())) {
                    part.points.push_back(index);
                    plan.PartPoints.back().push_back(
                        plan.AllPoints[static_cast<std::size_t>(index)]);
                }
            }
            }
        }
        field.clear();
    }
    return plan;
}

std::string RebuildText(const std::vector<PlanPoint> &freePoints,
                        const std::vector<PlanPart> &parts)
{
    std::string text;
    for (const PlanPoint &point : freePoints) {
        WriteFixed(text, point.x);
        WriteFixed(text, point.y);
    }
    // Written even when there are no parts, so that AppendPart and InsertFreePoint find the
    // marker.
    text += 'a';
    for (const PlanPart &part : parts)
        WritePart(text, part);
    return text;
}

std::string RebuildText(const MultiPlan &plan)
{
    return RebuildText(plan.FreePoints, plan.Parts);
}

std::string AppendPart(const std::string &text, const PlanPart &part)
{
    // The new record needs no opening marker of its own: the "a" or the "b" of the part before it
    // serves as one.
    std::string next = text.empty() ? std::string("a") : text;
    WritePart(next, part);
    return next;
}

std::string InsertFreePoint(const std::string &text, PlanPoint point)
{
    std::string pair;
    WriteFixed(pair, point.x);
    WriteFixed(pair, point.y);
    // The pair goes in behind the free points already there, so the new point gets the highest
    // number and the numbers stored in the parts stay valid.
    const std::size_t marker = text.find('a');
    if (marker == std::string::npos)
        return text + pair + 'a'; // a text without the marker still gets one: parts may follow
    return text.substr(0, marker) + pair + text.substr(marker);
}

// A row beyond the end removes nothing, but the parts are still renumbered.
std::string DeletePart(const MultiPlan &plan, std::size_t row)
{
    std::vector<PlanPart> parts;
    for (std::size_t i = 0; i < plan.Parts.size(); ++i)
        if (i != row) {
            parts.push_back(plan.Parts[i]);
            parts.back().number = static_cast<int>(parts.size()) - 1;
        }
    return RebuildText(plan.FreePoints, parts);
}

std::vector<std::size_t> PartsUsingFreePoint(const MultiPlan &plan, std::size_t freeIndex)
{
    const int number = plan.ContourPointCount() + static_cast<int>(freeIndex);
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < plan.Parts.size(); ++i)
        if (std::ranges::find(plan.Parts[i].points, number) != plan.Parts[i].points.end())
            rows.push_back(i);
    return rows;
}

// With 4 contour points and free points 4, 5 and 6, deleting freeIndex 1 removes point 5: parts
// using 5 go, and 6 becomes 5 in the others. The parts that stay keep their own number field.
std::string DeleteFreePoint(const MultiPlan &plan, std::size_t freeIndex)
{
    const int number = plan.ContourPointCount() + static_cast<int>(freeIndex);
    std::vector<PlanPoint> freePoints = plan.FreePoints;
    if (freeIndex < freePoints.size())
        freePoints.erase(freePoints.begin() + static_cast<std::ptrdiff_t>(freeIndex));
    std::vector<PlanPart> parts;
    for (const PlanPart &part : plan.Parts) {
        if (std::ranges::find(part.points, number) != part.points.end())
            continue;
        parts.push_back(part);
        for (int &point : parts.back().points)
            if (point > number)
                --point;
    }
    return RebuildText(freePoints, parts);
}

std::vector<PointPair> PointLines(int pointCount)
{
    std::vector<PointPair> lines;
    if (pointCount < 2)
        return lines;
    lines.reserve(static_cast<std::size_t>(pointCount) * static_cast<std::size_t>(pointCount - 1)
                  / 2);
    // For 4 points this gives (0,1), (1,2), (2,3), and the second loop adds (0,2), (0,3), (1,3): 6
    // lines, the 4 * 3 / 2 reserved. The closing side (0,3) is among the later ones.
    for (int i = 0; i + 1 < pointCount; ++i)
        lines.push_back({i, i + 1});
    for (int j = 0; j < pointCount; ++j)
        for (int k = j + 2; k < pointCount; ++k)
            lines.push_back({j, k});
    return lines;
}

PlanPoint PointOnLine(PlanPoint a, PlanPoint b, double distance)
{
    if (a == b)
        return a; // no direction: the point stays on a
    // From (0, 0) towards (3, 4), a distance of 10 gives (6, 8): the point may lie beyond b, and a
    // negative distance goes the other way from a.
    const double angle = std::atan2(b.y - a.y, b.x - a.x);
    return {a.x + distance * std::cos(angle), a.y + distance * std::sin(angle)};
}

std::optional<double> ReadShrink(const std::string &text)
{
    const std::optional<double> value = session::ReadTypedValue(text);
    // 0 is accepted and 1 is not, so 1 minus the result stays above 0.
    if (!value || *value < 0 || *value >= 1)
        return std::nullopt;
    return value;
}

} // namespace multitexture
