/*
 * Rebuilds a stored order's outline from its script and returns the result columns its cut layout
 * computes. StoredOrderResults runs the stages in a fixed order, each fed by the one before:
 * measurements, corners, assembled contours, finished contours with their side table, then
 * ComputeCutLayout. StoredSeamChoice supplies the seam settings from the same script. A stage that
 * yields no usable result ends the run with nullopt, and the order itself is only read.
 */
#include "cutting/orderlayout.h"

#include "cutting/cutlayout.h"
#include "outline/measurements.h"
#include "outline/script.h"
#include "plan/assembly.h"
#include "plan/contourset.h"
#include "plan/corners.h"
#include "plan/sidepolygoncache.h"
#include "session/numformat.h"
#include "session/stagebits.h"

namespace cutting {

namespace {

// The seam choice a load restores from the script: the last seam statement, else the defaults.
SeamChoice StoredSeamChoice(const std::string &script)
{
    SeamChoice choice;
    const std::vector<std::string> statements = outline::SplitStatements(script);
    // Statement 0 is skipped and never tried as a seam. Every seam statement found overwrites the
    // same fields, so of two the second decides.
    for (std::size_t k = 1; k < statements.size(); ++k)
        if (const std::optional<outline::SeamStatement> seam =
                outline::ReadShovStatement(statements[k])) {
            choice.perpendicular = seam->orientation != 0;
            choice.mode = seam->reference;
            choice.line = seam->line;
            choice.page = seam->page;
            // The choice holds the offset as text: ChooseSeamDirection reads the number back from
            // it and puts the text itself into the label.
            choice.offsetText = session::FloatToTextQ(seam->offset);
        }
    return choice;
}

} // namespace

std::optional<std::vector<ColumnWrite>> StoredOrderResults(const StoredOrder &order,
                                                          const LayoutSettings &settings)
{
    if (order.rollWidth <= 0)
        return std::nullopt; // a width made up for it would bill film the ceiling never gets
    const outline::Measurements measured = outline::ReadMeasurements(order.script);
    plan::CornerBuildInput cornerInput;
    cornerInput.cornerCount = measured.cornerCount;
    cornerInput.distMatrix = measured.distances;
    cornerInput.refusedValue = outline::FirstRefusedValue(order.script);
    cornerInput.steps = order.steps;
    cornerInput.autoBuild = true; // placed at once, whatever its size: nobody waits at a button
    cornerInput.noSelfCrossing = settings.noSelfCrossing;
    cornerInput.decimalDigits = settings.decimalDigits;
    const plan::CornerBuildResult built = plan::BuildCorners(cornerInput);
    // An unset ready flag counts as not ready, and fewer than three corners enclose no area.
    if (!built.figureReady.value_or(false) || built.corners.size() < 3)
        return std::nullopt;

    // The assembly gets the stage bits of an outline that is already built. They are set on a
    // local copy; order.steps keeps its value.
    const int steps = session::SetIfClear(
        session::SetIfClear(order.steps, session::StepBit::OutlineBuilt),
        session::StepBit::CalculationsAvailable);
    plan::AssemblyInput assembly;
    assembly.corners = built.corners;
    assembly.script = order.script;
    assembly.steps = steps;
    assembly.decimalDigits = settings.decimalDigits;
    assembly.noSelfCrossing = settings.noSelfCrossing;
    assembly.msgText = settings.msgText;
    plan::SidePolygonCache cache;
    plan::AssemblyResult assembled = plan::AssembleContours(assembly, cache);
    if (assembled.cancelled)
        return std::nullopt;
    // Only the contours are moved out of assembled; its perimeter and corner count are still read
    // below.
    plan::FinishedContours finished = plan::FinishContourSet(
        std::move(assembled.contours), std::move(assembled.levelContours), built.corners);

    CutInput input;
    input.contours = std::move(finished.contours);
    input.corners = std::move(finished.corners);
    input.sideTable = std::move(finished.sideTable);
    input.figureReady = true;
    input.planPerimeter = assembled.perimeter;
    input.planOutlineCornerCount = assembled.outlineCornerCount;
    input.outlineBuilt = true;
    input.withoutHarpoon = order.withoutHarpoon;
    input.orderShrink = order.shrinkX;
    input.script = order.script;
    input.rollWidth = order.rollWidth;
    input.shrinkX = order.shrinkX;
    input.shrinkY = order.shrinkY;
    input.seamShift = order.seamShift;
    input.seam = StoredSeamChoice(order.script);
    input.decimalDigits = settings.decimalDigits;
    input.offcut = settings.offcut;
    input.curves = settings.curves;
    std::optional<CutResult> laid = ComputeCutLayout(input);
    if (!laid)
        return std::nullopt;
    // The columns are a member of a local, so without the move the return would copy them.
    return std::move(laid->columns);
}

} // namespace cutting
