#include "outline/measurements.h"

#include "app/stagebits.h"
#include "app/valueranges.h"
#include "outline/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace outline {

namespace {

bool InRange(int corner, int cornerCount)
{
    return corner >= 0 && corner < cornerCount;
}

} // namespace

Measurements ReadMeasurements(std::string_view script)
{
    const std::vector<std::string> statements = SplitStatements(script);
    Measurements result;
    result.cornerCount = ReadCornerCount(statements);
    const int n = result.cornerCount;
    result.distances.assign(n, std::vector<double>(n, 0.0));
    for (std::size_t k = 1; k < statements.size(); ++k) {
        if (ClassifyStatement(statements[k]) != StatementKind::MeasureStatement)
            continue;
        const std::optional<Measure> measure = ReadMeasure(statements[k]);
        if (!measure || !InRange(measure->i, n) || !InRange(measure->j, n))
            continue;
        result.distances[measure->i][measure->j] = measure->value;
        result.distances[measure->j][measure->i] = measure->value;
    }
    return result;
}

TypedLength ReadTypedLength(std::string_view typed)
{
    std::string text(typed);
    std::replace(text.begin(), text.end(), ',', '.');
    std::size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t'))
        ++start;
    if (start < text.size() && text[start] == '+')
        ++start; // from_chars takes no plus sign
    double value = 0;
    const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value);
    // no digits, or a number beyond the range of a double ("1e400"): no length at all
    if (error != std::errc() || end == text.data() + start || !std::isfinite(value))
        return {TypedLength::Kind::NotANumber, 0};
    if (value < 0)
        return {TypedLength::Kind::Negative, value};
    // 0 removes the measurement; a length four decimals write as 0 or beyond any room is none
    if (value != 0 && !app::Lengths.Contains(value))
        return {TypedLength::Kind::NotANumber, 0};
    return {TypedLength::Kind::Length, value};
}

bool CornerCountInRange(std::string_view typed)
{
    const int count = ReadInteger(typed);
    return count >= MinCornerCount && count <= MaxTypedCornerCount;
}

int TypedCornerCount(std::string_view typed, int shownCount)
{
    return CornerCountInRange(typed) ? ReadInteger(typed) : shownCount;
}

DrawingEdit ApplyCornerCount(std::string_view script, int cornerCount, int steps)
{
    if (script.empty())
        return {WriteLastStatement(cornerCount), {"QAng"}, steps + 2, false};

    std::vector<std::string> statements = SplitStatements(script);
    std::vector<std::string> kept{WriteLastStatement(cornerCount)};
    for (std::size_t k = 1; k < statements.size(); ++k) {
        if (ClassifyStatement(statements[k]) != StatementKind::MeasureStatement)
            continue; // the shapes, mounting elements and seams belong to the old outline
        const std::vector<std::string_view> pieces = MeasurePieces(statements[k]);
        if (pieces.size() >= 2 && (!InRange(ReadInteger(pieces[0]), cornerCount) ||
                                   !InRange(ReadInteger(pieces[1]), cornerCount)))
            continue;
        kept.push_back(std::move(statements[k]));
    }
    return {JoinStatements(kept),
            {"DAng", "DCut", "DScut", "angcurv", "QAng"},
            app::StepsAfterNewCornerCount,
            true};
}

std::optional<DrawingEdit> EnterMeasurement(std::string_view script, int i, int j, double value,
                                            int steps)
{
    if (script.empty())
        return std::nullopt;
    // a last statement that lost its ";" is closed, so the new one never joins it or becomes
    // the first statement
    std::string closed(script);
    if (closed.find_last_not_of(" \t\r\n") != std::string::npos && closed.back() != ';')
        closed += ';';
    std::vector<std::string> statements = SplitStatements(closed);
    const std::string written = WriteMeasureStatement(i, j, value);
    bool found = false;
    for (std::size_t k = 1; k < statements.size(); ++k) {
        if (ClassifyStatement(statements[k]) != StatementKind::MeasureStatement)
            continue;
        const std::vector<std::string_view> pieces = MeasurePieces(statements[k]);
        if (pieces.size() >= 2 && ReadInteger(pieces[0]) == i && ReadInteger(pieces[1]) == j) {
            statements[k] = written;
            found = true;
        }
    }
    if (!found)
        statements.push_back(written);
    int newSteps = app::ClearIfSet(steps, app::StepBit::StoredCoordinatesKept);
    newSteps = app::SetIfClear(newSteps, app::StepBit::GeometryEntered);
    return DrawingEdit{JoinStatements(statements),
                       {"DAng", "DCut", "DScut", "angcurv", "DKoord"},
                       newSteps,
                       true};
}

} // namespace outline
