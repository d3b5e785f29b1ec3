#include "plan/corners.h"

#include "outline/cornername.h"
#include "plan/minimiser.h"
#include "plan/outlinetie.h"
#include "plan/selfcrossing.h"
#include "plan/sidesearch.h"
#include "plan/triangulation.h"
#include "session/numformat.h"
#include "session/stagebits.h"
#include "session/valueranges.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>
#include <utility>

namespace plan {

namespace {

using session::StepBit;

constexpr int ConstructionSlot = 135;  // "Construction"
constexpr int MinimisationSlot = 125;  // "error minimization"
constexpr int ProgressShownAbove = 20; // corners
// corners: a smaller outline is built sooner than a thread is started for it
constexpr int AheadAbove = 20;

std::size_t Index(int i)
{
    return static_cast<std::size_t>(i);
}

DistanceMatrix ToRows(const std::vector<double> &flat, int n)
{
    DistanceMatrix rows;
    rows.reserve(Index(n));
    for (int i = 0; i < n; ++i) {
        const auto row = flat.begin() + static_cast<std::ptrdiff_t>(Index(i) * Index(n));
        rows.emplace_back(row, row + n);
    }
    return rows;
}

bool AllPlaced(const std::vector<bool> &placed)
{
    return std::all_of(placed.begin(), placed.end(), [](bool p) { return p; });
}

// Every corner on one vertical line, also the all-zero result of a triangulation that kept none.
bool AllOnOneVertical(const std::vector<PlanPoint> &corners)
{
    const std::size_t n = corners.size();
    std::size_t same = 1;
    for (std::size_t i = 1; i < n; ++i)
        if (corners[i].x == corners[(i + 1) % n].x)
            ++same;
    return same == n;
}

QString BadTriangleMessage(const CornerTexts &texts, const BadTriangle &t)
{
    const std::string names =
        outline::CornerName(t.c) + outline::CornerName(t.p) + outline::CornerName(t.q);
    return texts.triangleError + QLatin1Char(' ') + QString::fromStdString(names)
        + QLatin1Char(' ') + texts.triangleErrorTail + QLatin1Char('\n');
}

void Show(const CornerProgress &progress, int slot)
{
    if (progress.show)
        progress.show(slot);
    if (progress.step)
        progress.step(0);
}

void Close(const CornerProgress &progress)
{
    if (progress.close)
        progress.close();
}

void BuildTriangle(const SolverDistances &measurements, const CornerTexts &texts,
                   CornerBuildResult &result, bool &ready)
{
    result.source = CornerSource::Triangle;
    result.figureChanged = false;
    result.placed[0] = true;
    const double ab = measurements.At(0, 1);
    if (!(ab > 0))
        return;
    result.corners[1] = {0, ab};
    result.placed[1] = true;
    const double bc = measurements.At(1, 2);
    const double ca = measurements.At(0, 2);
    if (!(bc > 0 && ca > 0))
        return;
    const std::optional<std::vector<PlanPoint>> triangle = TriangleCorners(ab, bc, ca);
    if (!triangle) {
        result.messages.push_back(texts.triangleError + QStringLiteral(" ABC ")
                                  + texts.triangleErrorTail);
        return;
    }
    result.corners = *triangle;
    result.placed[2] = true;
    ready = true;
}

void ReadStored(const QString &dKoord, int n, CornerBuildResult &result, bool &ready)
{
    result.source = CornerSource::Stored;
    // every rebuild of an edit reads the same stored corners: read once while they stay
    struct Reading {
        QString dKoord;
        int n = -1;
        std::vector<double> numbers;
        bool textNotNumber = false; // among the first 2 n values
    };
    thread_local Reading last;
    if (last.n != n || last.dKoord != dKoord) {
        last = {dKoord, n, ReadStoredNumbers(dKoord), false};
        // a text that is no number read as 0 and put a corner where none was measured
        const QStringList tokens = dKoord.split(QLatin1Char(';'));
        for (qsizetype k = 0; k + 1 < tokens.size() && k < 2 * static_cast<qsizetype>(n); ++k) {
            bool number = false;
            const double value = QString(tokens[k])
                                     .replace(QLatin1Char(','), QLatin1Char('.'))
                                     .trimmed()
                                     .toDouble(&number);
            if (!number || !std::isfinite(value))
                last.textNotNumber = true;
        }
    }
    const std::vector<double> &numbers = last.numbers;
    // no ceiling reaches 100 km: a larger stored value is damage, and the figure it would give
    // has no finite size to draw
    constexpr double MaxStoredCoordinate = 1e7; // cm
    const auto usable = [](double value) {
        return std::isfinite(value) && std::abs(value) <= MaxStoredCoordinate;
    };
    bool damaged = false;
    for (std::size_t k = 0; k + 1 < numbers.size() && k / 2 < Index(n); k += 2) {
        if (!usable(numbers[k]) || !usable(numbers[k + 1])) {
            damaged = true;
            continue;
        }
        result.corners[k / 2] = {numbers[k], numbers[k + 1]};
        result.placed[k / 2] = true;
    }
    if (last.textNotNumber) {
        damaged = true;
        std::fill(result.placed.begin(), result.placed.end(), false);
    }
    if (damaged)
        result.fault = BuildFault{BuildFault::Kind::StoredCornersDamaged, 0, 0, 0};
    ready = AllPlaced(result.placed);
    if (!ready) {
        std::fill(result.placed.begin(), result.placed.end(), false);
        result.figureChanged = true; // the next rebuild triangulates
    }
}

// The corner placed from one measurement, with what to add: where no triangulation places the
// outline, the user hears which measurement is missing, not only that nothing was built.
QString MissingText(const SolverDistances &measurements, const QString &text)
{
    if (text.isEmpty())
        return {};
    const PlacingOrder order = PlacingOrderOf(measurements);
    if (order.placesAll || order.unplaced.empty())
        return {};
    std::vector<bool> left(Index(measurements.cornerCount), false);
    for (const int corner : order.unplaced)
        left[Index(corner)] = true;
    // the corner left with the most measurements to corners placed: one more places it
    int named = order.unplaced.front();
    int most = -1;
    for (const int corner : order.unplaced) {
        int toPlaced = 0;
        for (const int to : measurements.neighbours[Index(corner)])
            toPlaced += left[Index(to)] ? 0 : 1;
        if (toPlaced > most) {
            most = toPlaced;
            named = corner;
        }
    }
    return text.arg(QString::fromStdString(outline::CornerName(named)));
}

// Turns stored as the older list's item positions ("0,") were made against the triangulation's
// outline, before the other sides were tried: read against another outline, a tick turned the
// corner away from the room that build had made.
bool TurnedAgainstTheBase(const CornerBuildInput &input)
{
    return ReadPlacedSides(input.qAng).empty() && TurnsByItem(input.qAng);
}

void Triangulated(const CornerBuildInput &input, const SolverDistances &measurements,
                  std::vector<double> &work, CornerBuildResult &result, bool &ready,
                  std::vector<std::vector<PlanPoint>> &rivals, bool &moreRivals)
{
    result.source = CornerSource::Triangulated;
    if (!TriangulationPossible(measurements, result.planIntsA)) {
        result.missingText = MissingText(measurements, input.texts.missing);
        return;
    }
    ready = true;
    const int n = input.cornerCount;
    // none for a result already there: the window would flash up and go
    const bool showProgress = n > ProgressShownAbove
        && !(input.triangulations
             && input.triangulations->Ready(measurements, result.planIntsA,
                                            input.noSelfCrossing));
    if (showProgress)
        Show(input.progress, ConstructionSlot);
    TriangulationProgress step;
    TriangulationCancel cancel;
    if (showProgress) {
        step = input.progress.step;
        cancel = input.progress.cancelled;
    }
    // the sides the run ahead chose beside its corners, or those of a result kept
    std::optional<SideChoice> chosen;
    TriangulationResult built;
    if (input.triangulations) {
        chosen.emplace();
        built = input.triangulations->Take(measurements, result.planIntsA, input.noSelfCrossing,
                                           step, cancel, input.startHints, &*chosen);
    } else {
        built = Triangulate(measurements, result.planIntsA, input.noSelfCrossing, step, cancel,
                            input.startHints);
    }
    if (showProgress)
        Close(input.progress);
    if (built.cancelled) {
        ready = false;
        result.cancelled = true;
        return;
    }
    result.corners = std::move(built.corners);
    result.acceptedStart = built.acceptedStart;
    result.acceptedBackward = built.acceptedBackward;
    work = std::move(built.work); // n x n
    std::fill(result.placed.begin(), result.placed.end(), true);
    if (built.badTriangle)
        result.messages.push_back(BadTriangleMessage(input.texts, *built.badTriangle));
    // the first sides may fold a room of right angles or cross: the other sides are tried
    const bool accepted = built.acceptedStart.has_value();
    SideChoice sides = chosen
        ? std::move(*chosen)
        : ChooseSides(measurements,
                      accepted ? std::span<const PlanPoint>(result.corners)
                               : std::span<const PlanPoint>(),
                      input.noSelfCrossing);
    rivals = sides.rivals;
    moreRivals = sides.moreRivals;
    result.searchStopped = sides.stopped;
    if (sides.stopped)
        result.stoppedText = input.texts.stopped;
    // (a triangulation that accepted no start built nothing then: its turns meet today's outline)
    const bool turnedAgainstBase = accepted && TurnedAgainstTheBase(input);
    const bool sidesTaken = !sides.keptBase && !sides.corners.empty() && !turnedAgainstBase;
    if (sidesTaken)
        result.corners = sides.corners;
    else if (!accepted && !sides.conflict.empty()) {
        // only a search that tried every side may say the measurements contradict each other
        const QString &text =
            sides.searchBounded ? input.texts.noOutlineFound : input.texts.noOutline;
        QStringList pairs;
        for (const auto &[i, j] : sides.conflict)
            pairs << QString::fromStdString(outline::PairName(i, j));
        if (!text.isEmpty())
            result.noOutlineText = text.arg(pairs.join(QStringLiteral(", ")));
    } else if (!accepted && !sides.unplaced.empty() && !input.texts.notFixed.isEmpty()) {
        QStringList corners;
        for (const int corner : sides.unplaced)
            corners << QString::fromStdString(outline::CornerName(corner));
        result.noOutlineText = input.texts.notFixed.arg(corners.join(QStringLiteral(", ")));
    }
    if ((sidesTaken || accepted) && !turnedAgainstBase) {
        // (sidesTaken is SidesTakenOver here: the squaring of a run ahead or a kept result holds)
        SquareChosenSides(measurements, result.corners, accepted, input.noSelfCrossing, sides);
        if (sides.squared) {
            rivals = std::move(sides.squared->rivals);
            if (sides.squared->corners)
                result.corners = std::move(*sides.squared->corners);
        }
    }
    if (result.minimiseActive) {
        Show(input.progress, MinimisationSlot);
        const bool finished = MinimiseError(result.corners, measurements, work,
                                            input.progress.step, input.progress.cancelled);
        Close(input.progress);
        if (!finished) {
            ready = false;
            std::fill(result.placed.begin(), result.placed.end(), false);
            std::fill(result.corners.begin(), result.corners.end(), PlanPoint{});
            result.cancelled = true;
        }
    }
}

// The open corners in the list, the ticked ones turned, one after another. Each item names the
// corners its tick or untick moves, the other ticks as they stand: a turn placed after another
// turns what that one left. Where the outline built neither crosses itself nor misses a
// measurement, an item whose toggle would make it do so says so.
void Queried(const SolverDistances &measurements, const CornerBuildInput &input,
             CornerBuildResult &result, QueriedCorners &queried)
{
    const CornerTexts &texts = input.texts;
    const std::vector<PlanPoint> unturned = result.corners;
    const std::vector<OpenCorner> open = OpenCornersOf(measurements, unturned);
    // the sides the user's turns kept, with the ticks that gave them: where another first
    // outline (a better rule, another build) no longer gets them from those ticks, each open
    // corner is ticked where its own side differs, the turns before it taken
    const std::vector<PlacedSide> sides = ReadPlacedSides(input.qAng);
    std::optional<std::vector<PlanPoint>> kept;
    if (!sides.empty() && (kept = PlacedOnSides(measurements, sides))) {
        const int allKept = SidesKept(measurements, *kept, sides);
        std::vector<PlanPoint> outline = unturned;
        for (const OpenCorner &turn : TurnsFor(open, result.qAngList))
            TurnOpenCorner(outline, turn);
        if (SidesKept(measurements, outline, sides) < allKept) {
            outline = unturned;
            result.qAngList.clear();
            for (const OpenCorner &corner : open) {
                const auto side = std::find_if(sides.begin(), sides.end(),
                                               [&](const PlacedSide &s) {
                                                   return s.corner == corner.corner;
                                               });
                const std::optional<bool> left =
                    PlacedLeft(measurements, outline, corner.corner);
                if (side == sides.end() || !left || *left == side->left)
                    continue;
                TurnOpenCorner(outline, corner);
                result.qAngList.push_back(corner.corner);
            }
            std::sort(result.qAngList.begin(), result.qAngList.end());
        }
    }
    result.turns = TurnsFor(open, result.qAngList);
    for (const OpenCorner &turn : result.turns)
        TurnOpenCorner(result.corners, turn);
    // no ticks of this list give the outline kept: it is built all the same, in this frame
    if (kept
        && SidesKept(measurements, result.corners, sides) < SidesKept(measurements, *kept, sides))
        result.corners = *kept;
    // the ticks are kept with the sides they give, so that a later build of other first sides
    // keeps this ceiling; turns made against another outline (the older list's) become these
    if (!input.qAng.trimmed().isEmpty()) {
        const QString placed = PlacedSidesText(measurements, result.corners);
        const QString text =
            placed.isEmpty() ? QString() : TurnedCornersText(result.qAngList) + placed;
        if (!text.isEmpty() && text != input.qAng)
            result.qAng = text;
    }
    const bool warns = !OutlineSelfCrosses(result.corners, true)
        && MeasurementsMissed(measurements, unturned, result.corners).empty()
        && (!texts.turnCrosses.isEmpty() || !texts.turnMisses.isEmpty());
    std::vector<bool> ticked;
    for (const OpenCorner &corner : open)
        ticked.push_back(
            std::binary_search(result.qAngList.begin(), result.qAngList.end(), corner.corner));
    // the ticked turns before an item, turned: the same with its tick on or off
    std::vector<PlanPoint> before = unturned;
    for (std::size_t k = 0; k < open.size(); ++k) {
        const OpenCorner &corner = open[k];
        std::vector<PlanPoint> toggled = before;
        if (ticked[k])
            TurnOpenCorner(before, corner);
        else
            TurnOpenCorner(toggled, corner);
        for (std::size_t later = k + 1; later < open.size(); ++later)
            if (ticked[later])
                TurnOpenCorner(toggled, open[later]);
        QString item = OpenCornerItem(corner, CornersMoved(result.corners, toggled));
        if (warns) {
            if (!texts.turnCrosses.isEmpty() && MovedSidesCross(result.corners, toggled))
                item = texts.turnCrosses.arg(item);
            else if (!texts.turnMisses.isEmpty()
                     && !MeasurementsMissed(measurements, unturned, toggled).empty())
                item = texts.turnMisses.arg(item);
        }
        queried.names.push_back(OpenCornerName(corner));
        queried.items.push_back(item);
        queried.checked.push_back(ticked[k]);
        result.turnList.push_back(corner.corner);
    }
}

// What the list of open corners says beside it: the corners and the two each hangs on, and
// ticks that make the outline cross itself or miss measurements where it did not unturned.
void TellQueried(const CornerBuildInput &input, const SolverDistances &measurements,
                 const std::vector<PlanPoint> &unturned, const QueriedCorners &queried,
                 CornerBuildResult &result)
{
    if (!queried.items.isEmpty() && !input.texts.turnable.isEmpty())
        result.turnableText = input.texts.turnable.arg(queried.names.join(QStringLiteral(", ")));
    QStringList ticked;
    for (const OpenCorner &turn : result.turns)
        ticked << QString::fromStdString(outline::CornerName(turn.corner));
    if (ticked.isEmpty())
        return;
    const auto tell = [&result](const QString &text) {
        if (!result.turnableText.isEmpty())
            result.turnableText += QLatin1Char('\n');
        result.turnableText += text;
    };
    const QString corners = ticked.join(QStringLiteral(", "));
    if (!input.texts.turnedCrosses.isEmpty() && OutlineSelfCrosses(result.corners, true)
        && !OutlineSelfCrosses(unturned, true))
        tell(input.texts.turnedCrosses.arg(corners, input.texts.queriedList));
    if (input.texts.turnedMisses.isEmpty())
        return;
    QStringList missed;
    for (const auto &[i, j] : MeasurementsMissed(measurements, unturned, result.corners))
        missed << QString::fromStdString(outline::PairName(i, j));
    if (!missed.isEmpty())
        tell(input.texts.turnedMisses.arg(corners, input.texts.queriedList,
                                          missed.join(QStringLiteral(", "))));
}

void FillGrids(const CornerBuildInput &input, CornerBuildResult &result)
{
    if (input.gridsLater)
        return;
    CornerGrids grids = CornerGridsOf(result.corners, input.texts, input.decimalDigits);
    result.pointsGrid = std::move(grids.points);
    result.anglesGrid = std::move(grids.angles);
}

// Outlines that fit the measurements beside the one built, and whether more fit than those.
struct StoredRivalOutlines {
    std::vector<std::vector<PlanPoint>> outlines;
    bool more = false;
};

// The rivals the build from the lengths alone tells, where that build gives the stored corners:
// a stored order tells the tie its build told, in its words (read against the stored corners
// alone, another set was told: a tie of the build lost, or one it had not told). None where it
// gives another outline (another program's, a minimised one) or nothing.
std::optional<StoredRivalOutlines> BuildsRivals(const SolverDistances &measurements,
                                                std::span<const PlanPoint> stored,
                                                bool noSelfCrossing)
{
    const std::vector<int> diagonals = DiagonalCounts(measurements);
    if (!TriangulationPossible(measurements, diagonals))
        return std::nullopt;
    const TriangulationResult triangulated =
        Triangulate(measurements, diagonals, noSelfCrossing);
    const bool accepted = triangulated.acceptedStart.has_value();
    SideChoice sides = ChooseSides(measurements,
                                   accepted ? std::span<const PlanPoint>(triangulated.corners)
                                            : std::span<const PlanPoint>(),
                                   noSelfCrossing);
    const bool taken = SidesTakenOver(sides);
    if (!taken && !accepted)
        return std::nullopt;
    std::vector<PlanPoint> corners = taken ? sides.corners : triangulated.corners;
    StoredRivalOutlines rivals{sides.rivals, sides.moreRivals};
    SquareChosenSides(measurements, triangulated.corners, accepted, noSelfCrossing, sides);
    if (sides.squared) {
        rivals.outlines = std::move(sides.squared->rivals);
        if (sides.squared->corners)
            corners = std::move(*sides.squared->corners);
    }
    TurnAndOrient(corners);
    constexpr double StoredRounding = 0.01; // cm: the corners are stored to four decimals
    for (std::size_t k = 0; k < corners.size(); ++k)
        if (k >= stored.size() || Distance(corners[k], stored[k]) > StoredRounding)
            return std::nullopt;
    return rivals;
}

// Corners that miss a measurement beyond the tape are said by the build error: an outline placed
// from the measurements encloses another area without being another room.
bool MissesBeyondTheTape(const SolverDistances &measurements, std::span<const PlanPoint> corners)
{
    return std::any_of(
        measurements.pairs.begin(), measurements.pairs.end(), [&](const MeasuredPair &pair) {
            return std::abs(Distance(corners[Index(pair.i)], corners[Index(pair.j)]) - pair.length)
                > std::max(1.0, 0.01 * pair.length);
        });
}

// The other outlines the measurements allow beside stored corners, for an outline of a few dozen
// corners; kept while the measurements and corners stay.
const StoredRivalOutlines &StoredRivals(const CornerBuildInput &input,
                                        const SolverDistances &measurements,
                                        std::span<const PlanPoint> stored)
{
    constexpr int SearchedUpTo = 40; // corners: an edit of a larger room keeps its frame
    static const StoredRivalOutlines none;
    if (input.cornerCount > SearchedUpTo)
        return none;
    struct Kept {
        DistanceMatrix distMatrix;
        QString dKoord;
        bool noSelfCrossing = false;
        StoredRivalOutlines rivals;
    };
    thread_local std::optional<Kept> kept;
    if (!kept || kept->dKoord != input.dKoord || kept->noSelfCrossing != input.noSelfCrossing
        || kept->distMatrix != input.distMatrix) {
        StoredRivalOutlines rivals;
        if (std::optional<StoredRivalOutlines> built =
                BuildsRivals(measurements, stored, input.noSelfCrossing)) {
            rivals = std::move(*built);
        } else if (!MissesBeyondTheTape(measurements, stored)) {
            // corners of another build: the side search guided by them
            SideChoice choice = ChooseSides(measurements, stored, input.noSelfCrossing);
            rivals.outlines = std::move(choice.rivals);
            rivals.more = choice.moreRivals;
            // the stored order keeps its corners; an outline the search prefers is another
            // that fits
            if (!choice.keptBase && !choice.corners.empty())
                rivals.outlines.insert(rivals.outlines.begin(), std::move(choice.corners));
            StoredOutlineRivals(measurements, stored, input.noSelfCrossing, rivals.outlines);
        }
        kept = Kept{input.distMatrix, input.dKoord, input.noSelfCrossing, std::move(rivals)};
    }
    return kept->rivals;
}

void Finish(const CornerBuildInput &input, const SolverDistances &measurements,
            CornerBuildResult &result, std::vector<std::vector<PlanPoint>> rivals,
            bool moreRivals)
{
    TurnAndOrient(result.corners);
    const bool turnsKept = !session::TestBit(input.steps, StepBit::StoredCoordinatesKept);
    // once the user turns a corner the outline is settled: the note goes
    const bool settled = !result.qAngList.empty() || !ReadPlacedSides(input.qAng).empty();
    if (turnsKept && !settled && result.source != CornerSource::Triangle) {
        if (result.source == CornerSource::Stored) {
            const StoredRivalOutlines &stored = StoredRivals(input, measurements, result.corners);
            rivals = stored.outlines;
            moreRivals = stored.more;
        }
        for (std::vector<PlanPoint> &other : rivals)
            TurnAndOrient(other);
        result.tie = TieOf(measurements, result.corners, rivals, moreRivals);
        if (result.tie && !input.texts.tie.isEmpty())
            result.tieText = TieText(*result.tie, input.texts.tie, input.decimalDigits);
    }
    if (turnsKept) {
        if (result.autoBuild)
            result.dKoord = StoredCoordinatesText(result.corners);
        result.autoBuild = false;
        QueriedCorners queried;
        const std::vector<PlanPoint> unturned = result.corners;
        Queried(measurements, input, result, queried);
        queried.panelVisible = !queried.items.isEmpty();
        TellQueried(input, measurements, unturned, queried, result);
        result.queriedCorners = queried;
    }
    for (PlanPoint &corner : result.corners)
        corner = Turned(corner, input.figureRotation);
    // the smallest coordinates themselves, so that far-off stored corners touch the axes too
    double minX = result.corners.front().x;
    double minY = result.corners.front().y;
    for (const PlanPoint &corner : result.corners) {
        minX = std::min(minX, corner.x);
        minY = std::min(minY, corner.y);
    }
    for (PlanPoint &corner : result.corners)
        corner = {corner.x - minX, corner.y - minY};
    FillGrids(input, result);
    result.steps = session::SetIfClear(result.steps, StepBit::OutlineBuilt);
    result.steps = session::SetIfClear(result.steps, StepBit::CalculationsAvailable);
}

} // namespace

CornerGrids CornerGridsOf(const std::vector<PlanPoint> &corners, const CornerTexts &texts,
                          int decimalDigits)
{
    CornerGrids grids;
    double top = 0;
    for (const PlanPoint &corner : corners)
        top = std::max(top, corner.y);
    grids.points.reserve(corners.size() + 1);
    grids.angles.reserve(corners.size() + 1);
    grids.points.push_back({QString(), QStringLiteral("X"), QStringLiteral("Y")});
    grids.angles.push_back({texts.angleHeader, texts.degreeHeader});
    for (int i = 0; i < static_cast<int>(corners.size()); ++i) {
        const PlanPoint &corner = corners[Index(i)];
        const QString name = QString::fromStdString(outline::CornerName(i)); // for both grids
        grids.points.push_back({name, FixedText(corner.x, decimalDigits),
                                FixedText(top - corner.y, decimalDigits)});
        grids.angles.push_back({name, FixedText(CornerAngle(corners, i), decimalDigits)});
    }
    return grids;
}

QString FixedText(double value, int decimals)
{
    QString text = session::FloatToFixedQ(value, decimals);
    if (text.startsWith(QLatin1Char('-'))
        && std::none_of(text.cbegin(), text.cend(),
                        [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); }))
        text.remove(0, 1);
    return text;
}

std::optional<BuildFault> LengthFault(const DistanceMatrix &matrix, int cornerCount)
{
    const int n = std::min(cornerCount, static_cast<int>(matrix.size()));
    // Every build asks, and faults are rare: one pass along the rows first, the diagonal
    // included, clears the 40,000 lengths at 200 corners with 0.40 M instructions, where the
    // walk by pairs, every second length read down a column, took 0.64 M. NaN and infinities
    // fail its comparisons; the walk then names the first fault.
    const auto sound = [n](const std::vector<double> &row) {
        const double *length = row.data();
        const std::size_t end = std::min(row.size(), Index(n));
        bool within = true;
        for (std::size_t j = 0; j < end; ++j)
            within &= (length[j] >= 0) & (length[j] <= session::Lengths.max); // no branch
        return within;
    };
    if (n <= 0 || std::all_of(matrix.begin(), matrix.begin() + n, sound))
        return std::nullopt;
    const auto entry = [&matrix](int row, int column) {
        return matrix[Index(row)].size() > Index(column) ? matrix[Index(row)][Index(column)] : 0.0;
    };
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            for (const double length : {entry(i, j), entry(j, i)}) {
                if (length < 0)
                    return BuildFault{BuildFault::Kind::NegativeLength, i, j, length};
                if (!std::isfinite(length) || length > session::Lengths.max)
                    return BuildFault{BuildFault::Kind::LengthOutOfRange, i, j, length};
            }
        }
    return std::nullopt;
}

QString BuildFaultText(const BuildFault &fault, const std::vector<QString> &msgText)
{
    constexpr std::size_t NotBuiltSlot = 303;
    constexpr std::size_t NegativeSlot = 304;
    constexpr std::size_t OutOfRangeSlot = 305;
    constexpr std::size_t StoredSlot = 306;
    const auto slot = [&msgText](std::size_t index) {
        return index < msgText.size() ? msgText[index] : QString();
    };
    QString reason;
    if (fault.kind == BuildFault::Kind::StoredCornersDamaged)
        reason = slot(StoredSlot);
    else if (fault.kind == BuildFault::Kind::ValueRefused)
        reason = outline::RefusedValueText(fault.refused, msgText);
    else
        reason = slot(fault.kind == BuildFault::Kind::NegativeLength ? NegativeSlot
                                                                     : OutOfRangeSlot)
                     .arg(QString::number(fault.length),
                          QString::fromStdString(outline::PairName(fault.i, fault.j)));
    return slot(NotBuiltSlot).arg(reason);
}

std::vector<double> ReadStoredNumbers(const QString &dKoord)
{
    std::vector<double> numbers;
    QString token;
    for (const QChar ch : dKoord) {
        if (ch != QLatin1Char(';')) {
            token += ch;
            continue;
        }
        token.replace(QLatin1Char(','), QLatin1Char('.'));
        numbers.push_back(session::ReadNumber(token));
        token.clear();
    }
    return numbers;
}

QString StoredCoordinatesText(const std::vector<PlanPoint> &corners)
{
    QString text;
    for (const PlanPoint &corner : corners)
        text += FixedText(corner.x, 4) + QLatin1Char(';') + FixedText(corner.y, 4)
            + QLatin1Char(';');
    return text;
}

std::optional<std::vector<PlanPoint>> TriangleCorners(double ab, double bc, double ca)
{
    const double cosine = (ab * ab + bc * bc - ca * ca) / (2 * bc * ab);
    if (!(std::abs(cosine) <= 1))
        return std::nullopt;
    const double angle = std::acos(cosine);
    return std::vector<PlanPoint>{
        {0, 0}, {0, ab}, {bc * std::sin(angle), ab - bc * std::cos(angle)}};
}

void TurnAndOrient(std::vector<PlanPoint> &corners)
{
    const int n = static_cast<int>(corners.size());
    if (n < 2)
        return;
    if (corners[0] != corners[1]) {
        const double r = -Bearing(corners[0], corners[1]);
        if (r != 0) {
            const PlanPoint origin = corners[0];
            for (PlanPoint &corner : corners)
                corner = Turned({corner.x - origin.x, corner.y - origin.y}, r);
        }
    }
    if (n < 4)
        return;
    const auto sideBearing = [&](int from, int to) {
        const PlanPoint &a = corners[Index(from)];
        const PlanPoint &b = corners[Index(to)];
        return a == b ? 0.0 : Bearing(a, b);
    };
    // a clockwise outline turns right: its bearings grow, so these turns sum to about -2 pi
    double previous = sideBearing(0, 1);
    double sum = 0;
    for (int k = 2; k <= n; ++k) {
        const double current = sideBearing(k - 1, k % n);
        double turn = previous - current;
        if (turn > std::numbers::pi)
            turn -= 2 * std::numbers::pi;
        else if (turn < -std::numbers::pi)
            turn += 2 * std::numbers::pi;
        sum += turn;
        previous = current;
    }
    if (sum > 0)
        for (int k = 2; k < n; ++k)
            corners[Index(k)].x = 2 * corners[0].x - corners[Index(k)].x;
}

void FlipCorner(std::vector<PlanPoint> &corners, int corner)
{
    const int n = static_cast<int>(corners.size());
    if (corner < 0 || corner >= n || n < 3)
        return;
    const PlanPoint previous = corners[Index(corner == 0 ? n - 1 : corner - 1)];
    const PlanPoint next = corners[Index(corner == n - 1 ? 0 : corner + 1)];
    PlanPoint &point = corners[Index(corner)];
    if (point == previous || point == next)
        return;
    const double a1 = Bearing(previous, point);
    const double a2 = Bearing(previous, next);
    const double r = Distance(previous, point);
    point = {previous.x + r * std::sin(2 * a2 - a1), previous.y + r * std::cos(2 * a2 - a1)};
}

double CornerAngle(const std::vector<PlanPoint> &corners, int corner)
{
    const int n = static_cast<int>(corners.size());
    if (corner < 0 || corner >= n)
        return 0;
    const PlanPoint &point = corners[Index(corner)];
    const PlanPoint &previous = corners[Index(corner == 0 ? n - 1 : corner - 1)];
    const PlanPoint &next = corners[Index(corner == n - 1 ? 0 : corner + 1)];
    const double toPrevious = point == previous ? 0.0 : Bearing(point, previous);
    const double toNext = point == next ? 0.0 : Bearing(point, next);
    double d = toPrevious - toNext;
    if (d > std::numbers::pi)
        d = 2 * std::numbers::pi - d;
    if (d < -std::numbers::pi)
        d += 2 * std::numbers::pi;
    return std::abs(d) * 180 / std::numbers::pi;
}

namespace {

// A value the order file reader refuses builds nothing: "nan" read leniently as 0, an unmeasured
// pair, and the stored corners drew the room whole. A length beyond any room is LengthFault's.
std::optional<BuildFault> RefusedFault(const CornerBuildInput &input)
{
    const std::optional<outline::RefusedValue> &refused = input.refusedValue;
    if (!refused || (refused->i >= 0 && !refused->notANumber))
        return std::nullopt;
    return BuildFault{BuildFault::Kind::ValueRefused, refused->i, refused->j, 0, *refused};
}

// Whether the build leaves the corners to "Построение" and triangulates them ahead meanwhile: a
// measured outline of many corners, placed from the distances (no stored corners, or changed
// since), not at once.
bool TriangulatesAhead(const CornerBuildInput &input)
{
    return input.triangulations && input.orderRows && input.cornerCount > AheadAbove
        && session::TestBit(input.steps, StepBit::GeometryEntered)
        && (input.dKoord.isEmpty() || input.figureChanged) && !input.autoBuild;
}

} // namespace

void StartTriangulationAhead(const CornerBuildInput &input)
{
    const int n = input.cornerCount;
    if (!TriangulatesAhead(input) || LengthFault(input.distMatrix, n) || RefusedFault(input))
        return;
    std::vector<QString> problems; // the build reports them
    const std::shared_ptr<const SolverDistances> read =
        SharedSolverDistances(input.distMatrix, n, problems);
    std::vector<int> diagonalCounts = DiagonalCounts(*read);
    if (TriangulationPossible(*read, diagonalCounts))
        input.triangulations->Start(read, std::move(diagonalCounts), input.noSelfCrossing,
                                    input.startHints);
}

CornerBuildResult BuildCorners(const CornerBuildInput &input)
{
    CornerBuildResult result;
    result.steps = input.steps;
    result.figureChanged = input.figureChanged;
    result.autoBuild = input.autoBuild;
    result.minimiseActive = input.minimiseActive;
    const int n = input.cornerCount;
    if (!input.orderRows || n < 1)
        return result;
    if (session::TestBit(input.steps, StepBit::MinimiserOn))
        result.minimiseActive = true;
    result.corners.assign(Index(n), PlanPoint{});
    result.placed.assign(Index(n), false);
    if (!session::TestBit(input.steps, StepBit::GeometryEntered)) {
        result.clearErrorCaption = true;
        return result;
    }
    result.attempted = true;
    // a damaged length would leave the pair out and build another room than the one measured
    result.fault = LengthFault(input.distMatrix, n);
    if (!result.fault)
        result.fault = RefusedFault(input);
    const std::shared_ptr<const SolverDistances> read =
        SharedSolverDistances(input.distMatrix, n, result.problems);
    const SolverDistances &measurements = *read;
    // the triangulation's own n x n; the measured one stands for it where none ran: each copy
    // of 200 x 200 took a build of a one-statement script a few milliseconds of fresh pages
    std::vector<double> work;
    result.planIntsA = DiagonalCounts(measurements);
    result.qAngList = ReadTurnedCorners(input.qAng, result.planIntsA);

    bool ready = false;
    std::vector<std::vector<PlanPoint>> rivals;
    bool moreRivals = false;
    if (result.fault) {
        // nothing is placed
    } else if (n == 3)
        BuildTriangle(measurements, input.texts, result, ready);
    else if (!input.dKoord.isEmpty() && !input.figureChanged)
        ReadStored(input.dKoord, n, result, ready);
    else if (input.autoBuild)
        Triangulated(input, measurements, work, result, ready, rivals, moreRivals);
    else if (TriangulatesAhead(input) && TriangulationPossible(measurements, result.planIntsA))
        input.triangulations->Start(read, result.planIntsA, input.noSelfCrossing,
                                    input.startHints);
    result.distMatrixWork = ToRows(work.empty() ? measurements.distance : work, n);
    if (!AllPlaced(result.placed) || AllOnOneVertical(result.corners))
        ready = false;
    result.figureReady = ready;
    if (ready)
        Finish(input, measurements, result, std::move(rivals), moreRivals);
    result.autoBuild = false;
    if (!ready)
        result.clearErrorCaption = true;
    return result;
}

} // namespace plan
