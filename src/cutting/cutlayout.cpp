/*
 * Turns a plan so that its seams run along y, lays the seams by roll width or by a list of manual
 * cuts, and derives strips, film areas, labels and order columns from them. ComputeCutLayout
 * drives it in one pass: gate, value check, seam direction, turning, flooring and shifting, seams,
 * strips, sums, texts. Geometry is worked out in room measure, and ScaleGeometry derives the film
 * measure from it as the last step. The result object is reused between calls, so values of an
 * earlier run stand until a step overwrites them.
 */
#include "cutting/cutlayout.h"

#include "cutting/storedtexts.h"
#include "outline/script.h"
#include "session/numformat.h"
#include "session/valueranges.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cutting {

namespace {

// A turned coordinate meant to be whole hundredths may come out a few bits below them.
constexpr double HundredthsSlack = 1e-6; // of a hundredth

bool GateOpen(const CutInput &input)
{
    return input.orderRows && !input.contours.empty() && input.figureReady &&
           !input.contours[0].empty() && input.outlineBuilt;
}

// Rotates about the plan's origin by x cos - y sin and x sin + y cos; at 90 degrees (100, 0) goes
// to (0, 100). Rows and points keep their indexes, empty rows included, so a contour or point
// number means the same in both sets.
void TurnContours(const plan::ContourSet &contours, double cosA, double sinA,
                  plan::ContourSet &turned)
{
    turned.resize(contours.size());
    for (std::size_t c = 0; c < contours.size(); ++c) {
        const std::vector<plan::PlanPoint> &points = contours[c];
        std::vector<plan::PlanPoint> &row = turned[c];
        row.resize(points.size());
        for (std::size_t p = 0; p < points.size(); ++p)
            row[p] = {points[p].x * cosA - points[p].y * sinA,
                      points[p].x * sinA + points[p].y * cosA};
    }
}

// Scales the finished room geometry instead of laying it out again, so room and film hold the same
// points and seams under the same indexes. Cut widths run across the roll and take fx alone: with
// fx 0.95 a 300 cm cut becomes 285 cm.
void ScaleGeometry(const CutGeometry &room, double fx, double fy, CutGeometry &film)
{
    const auto scaleSet = [fx, fy](const plan::ContourSet &from, plan::ContourSet &to) {
        to.resize(from.size());
        for (std::size_t c = 0; c < from.size(); ++c) {
            to[c].resize(from[c].size());
            for (std::size_t p = 0; p < from[c].size(); ++p)
                to[c][p] = {from[c][p].x * fx, from[c][p].y * fy};
        }
    };
    scaleSet(room.workContours, film.workContours);
    scaleSet(room.strips, film.strips);
    film.seamHits = room.seamHits;
    for (SeamHit &hit : film.seamHits) {
        hit.x *= fx;
        hit.y *= fy;
    }
    film.manualCutData = room.manualCutData;
    for (double &width : film.manualCutData)
        width *= fx;
}

// Holds the line number to the int range, since a plain cast of 3000000000 would yield another
// number; here it becomes 2147483647.
int SeamLineField(long long line)
{
    return static_cast<int>(std::clamp<long long>(line, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

// The width of the outline turned into working coordinates, before their flooring to
// hundredths: enough to count its seams.
double WorkingWidth(const std::vector<plan::PlanPoint> &outline, double cosA, double sinA)
{
    double minX = std::numeric_limits<double>::infinity();
    double maxX = -minX;
    for (const plan::PlanPoint &point : outline) {
        const double x = point.x * cosA - point.y * sinA;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
    }
    return maxX - minX;
}

bool WidthUsable(double rollWidth)
{
    return rollWidth == 0 || session::Lengths.Contains(rollWidth); // 0: a texture without width
}

// Tests the same ranges that DropUnusableValues repairs. The two must change together: a range
// added there alone would have no effect while the rest passes, because the repair runs after a
// failure here.
bool ValuesUsable(const CutInput &input)
{
    return WidthUsable(input.rollWidth) && session::Shrinks.Contains(input.shrinkX)
           && session::Shrinks.Contains(input.shrinkY) && session::Offsets.Contains(input.seamShift)
           && session::Offsets.Contains(ReadTypedNumber(input.seam.offsetText));
}

// Values no ceiling can have, from the row, the catalogue or a box, are not used: a roll width
// counts as none, which the layout says itself, the others as 0. Returns how many of those.
int DropUnusableValues(CutInput &input)
{
    int dropped = 0;
    if (!WidthUsable(input.rollWidth))
        input.rollWidth = 0;
    for (double *value : {&input.shrinkX, &input.shrinkY})
        if (!session::Shrinks.Contains(*value)) {
            *value = 0;
            ++dropped;
        }
    if (!session::Offsets.Contains(input.seamShift)) {
        input.seamShift = 0;
        ++dropped;
    }
    if (!session::Offsets.Contains(ReadTypedNumber(input.seam.offsetText))) {
        // The text is replaced because the layout reads the offset from this text again further
        // on.
        input.seam.offsetText = QStringLiteral("0");
        ++dropped;
    }
    return dropped;
}

} // namespace

// The slack goes in before the floor: 12.3 that turning left at 12.2999999999 gives 1229.99999999,
// with the slack 1230.00000099, so 12.30 and not 12.29. Negative values go down as well, -0.005 to
// -0.01.
double FloorHundredths(double value)
{
    return std::floor(100 * value + HundredthsSlack) * 0.01;
}

// A refusal returns false with nothing but seamsBeyondReach written, so that flag tells a layout
// refused for its seams from a closed gate. The later steps build on each other through the
// result: turned contours, working contours, hits, strips, sums.
bool ComputeCutLayout(const CutInput &given, CutResult &result)
{
    result.seamsBeyondReach = false;
    if (!GateOpen(given))
        return false;
    const bool allUsable = ValuesUsable(given);
    CutInput checked; // copied only in the rare case: the optimiser lays out thousands of times
    int wrongValues = 0;
    if (!allUsable) {
        checked = given;
        wrongValues = DropUnusableValues(checked);
    }
    // Code below must read input and not given, or a dropped value would come back.
    const CutInput &input = allUsable ? given : checked;
    const ShrinkFactors factorsX = ShrinkFactorsOf(input.shrinkX);
    const ShrinkFactors factorsY = ShrinkFactorsOf(input.shrinkY);
    const double fx = factorsX.filmPerRoom;
    const double fy = factorsY.filmPerRoom;
    const bool optimising = input.optimising;

    // an order-file import numbered its seam line by sides
    SeamChoice choice = input.seam;
    const bool importedLine = input.loadedFromFile && choice.line >= 1;
    // The converted number goes into a copy of the seam choice, as the input is const. It has to
    // be in place before the direction is chosen from that copy.
    if (importedLine)
        choice.line = ImportedSeamLine(input.sideTable, input.contours, choice.line);

    SeamDirection direction =
        ChooseSeamDirection(input.sideTable, input.contours, choice, input.labelTexts);
    const double cosA = std::cos(direction.angle);
    const double sinA = std::sin(direction.angle);
    const UsableWidth usable =
        UsableWidthOf(input.rollWidth, input.seamShift, factorsX.roomPerFilm, optimising);
    // refused before anything is written: the previous layout stays
    result.seamsBeyondReach =
        !SeamsWithinReach(WorkingWidth(input.contours[0], cosA, sinA), usable.width,
                          input.hasManualCuts, input.manualCuts.size());
    if (result.seamsBeyondReach)
        return false;

    // Past the last refusal, so writing starts here. The optional values are reset because a
    // reused result may carry them from an earlier import.
    result.loadedFromFileConsumed = importedLine;
    result.seamLine.reset();
    result.rewrittenScript.reset();
    if (importedLine) {
        result.seamLine = choice.line;
        if (!input.script.empty()) {
            const outline::SeamStatement statement{
                choice.perpendicular ? 1 : 0, choice.mode, SeamLineField(choice.line),
                choice.page, ReadTypedNumber(choice.offsetText)};
            result.rewrittenScript =
                ReplaceSeamStatement(input.script, outline::WriteShovStatement(statement));
        }
    }

    result.direction = std::move(direction);
    result.seamCorners.resize(input.corners.size());
    for (std::size_t k = 0; k < input.corners.size(); ++k)
        result.seamCorners[k] = {input.corners[k].x * cosA - input.corners[k].y * sinA,
                                 input.corners[k].x * sinA + input.corners[k].y * cosA};
    TurnContours(input.contours, cosA, sinA, result.seamContours);

    result.usableWidth = usable.width;
    result.seamShift = usable.seamShift;
    // An optimising run leaves the dropped values out of the count, though they are still replaced
    // by 0.
    result.wrongDataMessages = usable.messages + (optimising ? 0 : wrongValues);

    if (input.hasManualCuts) {
        ManualCutWidths(input.manualCuts, factorsX.roomPerFilm, usable.width,
                        input.orderShrink, optimising, result.cutWidths);
        result.wrongDataMessages += result.cutWidths.messages;
    }

    // working contours: one row per contour row, empty rows included
    plan::ContourSet &work = result.room.workContours;
    work.resize(result.seamContours.size());
    // Contour 0 alone sets the extents, and cut-outs move by the same shift, so they keep their
    // place in the figure. An outline floored to x from -120.50 to 279.50 becomes 0 to 400, width
    // 400, and a cut-out point at -20.50 lands at 100.
    double minX = std::numeric_limits<double>::infinity();
    double minY = minX;
    double maxX = -minX;
    double maxY = -minX;
    for (std::size_t c = 0; c < result.seamContours.size(); ++c) {
        const std::vector<plan::PlanPoint> &turned = result.seamContours[c];
        work[c].resize(turned.size());
        for (std::size_t p = 0; p < turned.size(); ++p) {
            plan::PlanPoint &point = work[c][p];
            point = {FloorHundredths(turned[p].x), FloorHundredths(turned[p].y)};
            if (c == 0) {
                minX = std::min(minX, point.x);
                maxX = std::max(maxX, point.x);
                minY = std::min(minY, point.y);
                maxY = std::max(maxY, point.y);
            }
        }
    }
    for (std::vector<plan::PlanPoint> &row : work)
        for (plan::PlanPoint &point : row) {
            point.x -= minX;
            point.y -= minY;
        }
    result.figureWidth = maxX - minX;
    result.figureHeight = maxY - minY;

    result.hasManualCuts = input.hasManualCuts;
    const double offset = ReadTypedNumber(choice.offsetText);
    // With manual cuts the perpendicular choice is passed as false, whatever the seam page holds.
    const double first =
        FirstSeamPosition(work, result.direction, !input.hasManualCuts && choice.perpendicular,
                          choice.mode, result.figureWidth, usable.width);
    std::vector<SeamHit> &hits = result.room.seamHits;
    std::vector<double> &cutData = result.room.manualCutData;
    if (!input.hasManualCuts) {
        // The strip film step reads cutData in both branches, so the automatic layout supplies the
        // one usable width.
        cutData.assign(1, usable.width);
        result.seamCount = LayAutomaticSeams(work, result.figureWidth, first, usable.width,
                                             choice.page, offset, hits, result.seamX);
        result.insertCutEnabled = true;
        result.cutRows.clear();
    } else {
        cutData = result.cutWidths.widths;
        const ManualSeams seams = LayManualSeams(work, result.figureWidth, first, cutData,
                                                 choice.page, offset, hits, result.seamX);
        result.seamCount = seams.seamCount;
        // A further cut can be inserted as long as the last seam lies short of the figure's right
        // edge.
        result.insertCutEnabled = !seams.coverFigure;
        // Rows first, then areas: CutFilmAreas picks row edges by seam position, so it needs the
        // crossings that BuildCutRows inserts.
        BuildCutRows(work, hits, result.cutRows);
        CutFilmAreas(result.cutRows, hits, cutData, fx, fy, result.cutAreas);
    }
    // The hits are put in order by seam after the cut rows have been built from them in the order
    // of laying, and before the strips use them.
    OrderSeamHits(hits, result.seamCount, result.scratchHits);

    InsertSeamCrossings(work, hits, result.room.strips);
    // the gate leaves contour 0, so the strips have a row 0
    result.stripFilm =
        StripFilmOf(result.room.strips[0], hits, result.seamX, result.seamCount,
                    result.figureWidth, result.figureHeight, cutData, result.seamShift, fx, fy);
    // From cm² to m², so 184000 gives 18.4; the sign of the sum is dropped.
    result.filmArea = std::abs(result.stripFilm.cutFilmArea) * 0.0001;
    result.sums = OutlineSumsOf(input.contours, work, fx, fy);
    result.paidOffcutArea =
        PaidOffcutArea(result.stripFilm.cutFilmArea, result.sums.shrunkArea, input.offcut);

    // An optimising run skips the texts, curves and columns, and those fields then keep what the
    // result held before.
    if (!optimising) {
        result.manualCutRows.clear();
        result.manualCutLines.clear();
        result.labelUsad.reset();
        if (input.hasManualCuts) {
            for (std::size_t k = 0; k < input.manualCuts.size(); ++k) {
                const ManualCut &cut = input.manualCuts[k];
                const bool ownWidth = cut.rollWidth > 0;
                const double rollWidth = ownWidth ? cut.rollWidth : input.rollWidth;
                const double area = k < result.cutAreas.size() ? result.cutAreas[k] : 0;
                result.manualCutLines << cut.textureName;
                result.manualCutRows.push_back(
                    {QString::number(k + 1), ownWidth ? cut.textureName : input.textureName,
                     session::FloatToTextQ(rollWidth),
                     session::FloatToFixedQ(area * 0.0001, input.decimalDigits),
                     cut.colourName.value_or(QString()), rollWidth});
            }
            result.labelUsad = input.calculatedShrink + QLatin1Char('-') +
                               session::FloatToFixedQ(result.cutWidths.meanShrink, 2);
        }
        if (result.manualCutRows.empty())
            result.manualCutRows.push_back({});

        result.totalPointCount = 0;
        for (const std::vector<plan::PlanPoint> &contour : input.contours)
            result.totalPointCount += static_cast<int>(contour.size());
        // Must come before the values below, which take the curve length and the corner count from
        // it.
        result.curves = CurvesOf(work, result.totalPointCount, input.curves, input.curvedSides,
                                 input.planPerimeter, input.planOutlineCornerCount,
                                 input.withoutHarpoon);
        ResultValues values;
        values.sums = result.sums;
        values.film = result.stripFilm;
        values.paidOffcutArea = result.paidOffcutArea;
        values.curveLength = result.curves.perimeter;
        values.outlineVertexCount = static_cast<int>(work[0].size());
        values.cornerCount = result.curves.cornerCount;
        values.withoutHarpoon = input.withoutHarpoon;
        values.multiTexture = input.multiTexture;
        values.payWithShrink = input.offcut.payWithShrink;
        result.labels = SeamPageLabelsOf(values, input.decimalDigits, input.labelTexts.filmArea,
                                         input.labelTexts.squareMetres);
        result.columns = ResultColumns(values);
    }

    // Runs last, when hits and strips are final, and in an optimising run too.
    ScaleGeometry(result.room, fx, fy, result.film);
    return true;
}

// Uses fresh storage for the call. An empty return does not tell why the layout was refused; the
// other form shows it through seamsBeyondReach.
std::optional<CutResult> ComputeCutLayout(const CutInput &input)
{
    CutResult result;
    if (!ComputeCutLayout(input, result))
        return std::nullopt;
    return result;
}

} // namespace cutting
