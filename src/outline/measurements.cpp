/*
 * Reads the distances of a script, screens typed lengths and corner counts, and prepares the edits
 * that change them. ReadMeasurements makes a symmetric matrix of the measure statements.
 * ApplyCornerCount and EnterMeasurement split the script, change its statements and join them
 * again. Both return a DrawingEdit with the new script, the columns to empty and the new steps,
 * and store nothing themselves. The first statement is treated apart from the rest, so the loops
 * over measures start at 1.
 */
#include "outline/measurements.h"

#include "outline/script.h"
#include "session/numformat.h"
#include "session/stagebits.h"
#include "session/valueranges.h"

#include <algorithm>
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
    // A pair without a statement stays 0, which means not measured.
    result.distances.assign(n, std::vector<double>(n, 0.0));
    for (std::size_t k = 1; k < statements.size(); ++k) {
        if (ClassifyStatement(statements[k]) != StatementKind::MeasureStatement)
            continue;
        const std::optional<Measure> measure = ReadMeasure(statements[k]);
        // Corners outside the outline are dropped here, because the two lines below use them as
        // subscripts.
        if (!measure || !InRange(measure->i, n) || !InRange(measure->j, n))
            continue;
        // Writing both directions keeps the matrix symmetric; when a pair occurs twice, the later
        // statement wins.
        result.distances[measure->i][measure->j] = measure->value;
        result.distances[measure->j][measure->i] = measure->value;
    }
    return result;
}

// The value counts for Negative and Length only; NotANumber comes with 0.
TypedLength ReadTypedLength(std::string_view typed)
{
    // "5OO" for 500 was stored as 5: only a number as a whole is a length
    const std::optional<double> value = session::ReadTypedValue(typed);
    if (!value)
        return {TypedLength::Kind::NotANumber, 0};
    if (*value < 0)
        return {TypedLength::Kind::Negative, *value};
    // 0 removes the measurement; a length four decimals write as 0 or beyond any room is none
    if (*value != 0 && !session::Lengths.Contains(*value))
        return {TypedLength::Kind::NotANumber, 0};
    // as the script stores it: 100.12345 was built and shown as typed, stored as 100.1235
    return {TypedLength::Kind::Length, session::ReadNumber(session::FloatToFixed(*value, 4))};
}

bool CornerCountInRange(std::string_view typed)
{
    // 5.5 was taken as 5 corners without a word
    if (const std::optional<double> number = session::ReadTypedValue(typed);
        number && *number != std::trunc(*number))
        return false;
    // Text that is no number passes the test above, so the range test on what ReadInteger makes of
    // it decides.
    const int count = ReadInteger(typed);
    return count >= MinCornerCount && count <= MaxTypedCornerCount;
}

int TypedCornerCount(std::string_view typed, int shownCount)
{
    return CornerCountInRange(typed) ? ReadInteger(typed) : shownCount;
}

DrawingEdit ApplyCornerCount(std::string_view script, int cornerCount, int steps)
{
    // With no outline yet there are no measures to keep, and steps moves on by 2 from its present
    // value.
    if (script.empty())
        return {WriteLastStatement(cornerCount), {"QAng"}, steps + 2, false};

    // a last statement typed without its ";" is one of the outline's too
    std::vector<std::string> statements = SplitStatements(CloseLastStatement(script));
    // The new count takes the place of statement 0, which the loop below skips.
    std::vector<std::string> kept{WriteLastStatement(cornerCount)};
    for (std::size_t k = 1; k < statements.size(); ++k) {
        if (ClassifyStatement(statements[k]) != StatementKind::MeasureStatement)
            continue; // the shapes, mounting elements and seams belong to the old outline
        const std::vector<std::string_view> pieces = MeasurePieces(statements[k]);
        // A measure survives only if both its corners still exist: going from six corners to four,
        // 0-3 stays and 3-4 goes.
        if (pieces.size() >= 2 && (!InRange(ReadInteger(pieces[0]), cornerCount) ||
                                   !InRange(ReadInteger(pieces[1]), cornerCount)))
            continue;
        // The pieces refer to the statement's text, so they have to be read before it is moved
        // away.
        kept.push_back(std::move(statements[k]));
    }
    return {JoinStatements(kept),
            {"DAng", "DCut", "DScut", "angcurv", "QAng"},
            session::StepsAfterNewCornerCount,
            true};
}

// Replaces the statement of the pair or appends a new one; an empty script has no outline to
// measure and gives none.
std::optional<DrawingEdit> EnterMeasurement(std::string_view script, int i, int j, double value,
                                            int steps)
{
    if (script.empty())
        return std::nullopt;
    std::vector<std::string> statements = SplitStatements(CloseLastStatement(script));
    const std::string written = WriteMeasureStatement(i, j, value);
    bool found = false;
    for (std::size_t k = 1; k < statements.size(); ++k) {
        if (ClassifyStatement(statements[k]) != StatementKind::MeasureStatement)
            continue;
        const std::vector<std::string_view> pieces = MeasurePieces(statements[k]);
        // The order of the corners counts: a statement for 1 and 0 is not replaced by a value for
        // 0 and 1. The new statement is then appended, and as the later one it is what
        // ReadMeasurements keeps.
        if (pieces.size() >= 2 && ReadInteger(pieces[0]) == i && ReadInteger(pieces[1]) == j) {
            statements[k] = written;
            // The search goes on, so a repeated statement of the same pair gets the new value too.
            found = true;
        }
    }
    int newSteps = session::ClearIfSet(steps, session::StepBit::StoredCoordinatesKept);
    // This works on the result of the line before, so both step changes hold.
    newSteps = session::SetIfClear(newSteps, session::StepBit::GeometryEntered);
    const std::string joined = JoinStatements(statements);
    return DrawingEdit{found ? joined : AppendStatement(joined, written),
                       {"DAng", "DCut", "DScut", "angcurv", "DKoord"},
                       newSteps,
                       true};
}

} // namespace outline
