/*
 * Builds a ceiling's finished figure by replaying the shape statements of its script on the corner
 * outline, and lists the same statements as text entries. The script is cut into views, and each
 * shape statement goes through the table of kinds: splices replace the anchor point inside a row,
 * cut-outs append a contour, and set steps act on the whole set. A statement sees the contour set
 * left by the one before it, so script order matters. Lengths, counts, problems and appended
 * cut-outs gather in one totals object, which is rolled back when a statement yields values that
 * are not finite. Cut-outs are bounded to the ceiling after the last statement, before the totals
 * move into the result.
 */
#include "plan/assembly.h"

#include "outline/script.h"
#include "plan/assemblysteps.h"
#include "plan/sidepolygoncache.h"
#include "session/stagebits.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plan {

namespace {

constexpr int MainContourSlot = 61; // "Main Contour"
constexpr int ConstructionCaptionSlot = 135; // "Construction"
constexpr std::size_t NotBuiltSlot = 385; // "The additions are not built: %1"
constexpr int PictureKind = static_cast<int>(outline::FormKind::Picture);
constexpr std::size_t CutOutBeyondSlot = 440; // "%1 lies wholly beyond the ceiling: ..."
constexpr std::size_t CutOutAtWallSlot = 441; // "%1 reaches beyond the ceiling: ..."

// A table text without the %1 placeholder would lose the name that the caller puts in with arg(),
// so the English text stands in for it just as for a slot past the table's end.
QString SlotOr(std::span<const QString> msgText, std::size_t slot, const char *english)
{
    return slot < msgText.size() && msgText[slot].contains(QLatin1String("%1"))
               ? msgText[slot]
               : QString::fromUtf8(english);
}

// A cut-out placed beyond a wall took film off that is not there: the area came out smaller and
// the perimeter longer, and the sheets drew holes outside the film.
void BoundToTheCeiling(ContourSet &contours, QStringList &names, AssemblyTotals &totals)
{
    const CutOutBounds bounds = BoundCutOuts(contours, names, totals.cutOuts);
    if (bounds.beyond.empty() && bounds.cutToWall.empty())
        return;
    // The curve length that fell outside is taken back from what the cut-out steps had added; the
    // clamp keeps the perimeter from going below zero.
    totals.perimeter = std::max(0.0, totals.perimeter - bounds.curveLengthBeyond);
    totals.outlineCornerCount += bounds.curvePointChange;
    for (const QString &name : bounds.beyond)
        totals.problems.push_back(
            SlotOr(totals.msgText, CutOutBeyondSlot,
                   "\"%1\" lies wholly beyond the ceiling: it takes nothing off.")
                .arg(name));
    for (const QString &name : bounds.cutToWall)
        totals.problems.push_back(
            SlotOr(totals.msgText, CutOutAtWallSlot,
                   "\"%1\" reaches beyond the ceiling: only its part inside the ceiling is "
                   "cut out.")
                .arg(name));
}

// Keeps the number of values actually written beside the padded ones, so that ShapeStatement::Has
// can tell a written 0 from a missing value.
std::optional<ShapeStatement> ReadShape(std::string_view item)
{
    std::optional<outline::FormTokens> form = outline::ReadFormTokens(item);
    if (!form)
        return std::nullopt;
    return ShapeStatement{std::move(*form), outline::WrittenValueCount(item)};
}

std::size_t PointCount(const ContourSet &contours)
{
    std::size_t count = 0;
    for (const std::vector<PlanPoint> &row : contours)
        count += row.size();
    return count;
}

// Infinity and NaN both fail the test; a set without points passes.
bool Finite(const ContourSet &contours)
{
    for (const std::vector<PlanPoint> &row : contours)
        for (const PlanPoint &point : row)
            if (!std::isfinite(point.x) || !std::isfinite(point.y))
                return false;
    return true;
}

// The row is a closed ring and must hold at least one point, since its size is the divisor. In a
// row of 4, j = 3 has successor 0 and predecessor 2. Adding size before subtracting 1 keeps the
// unsigned index from wrapping at j = 0, whose predecessor is 3.
SpliceFrame MakeSpliceFrame(const std::vector<PlanPoint> &row, std::size_t j, int position)
{
    const std::size_t size = row.size();
    SpliceFrame f;
    f.a = row[j];
    f.s = row[(j + 1) % size];
    f.r = row[(j + size - 1) % size];
    f.length = Distance(f.a, f.s);
    f.theta = Direction(f.a, f.s, std::numbers::pi / 2);
    f.phi = Direction(f.r, f.a, 0);
    // u and n are perpendicular unit vectors: with AS pointing along +x, theta is 0, u is (1, 0)
    // and n is (0, 1).
    f.u = Dir(f.theta);
    f.n = Dir(f.theta + std::numbers::pi / 2);
    f.position = position;
    f.sigma = position == 0 ? 1 : -1;
    return f;
}

// The steps of a kind in the mode; none where the kind changes nothing there.
const KindSteps *StepsInMode(int kind, AssemblyMode mode)
{
    // A null here makes ApplyStatement place nothing, yet the short-side passes still run. Side
    // polygons must stay out of this mode because AssembleContours passes no cache with it.
    if (mode == AssemblyMode::StoredOutline
        && (kind == static_cast<int>(outline::FormKind::SidePolygon)
            || kind == static_cast<int>(outline::FormKind::ShiftSide)))
        return nullptr;
    return StepsOfKind(kind);
}

// One statement on the contour set the statements before it left.
ContourSet ApplyStatement(const ShapeStatement &st, const ContourSet &previous,
                          const CutOutServices &services, const EntryTexts &texts,
                          AssemblyTotals &totals, QStringList &names, AssemblyMode mode)
{
    // Signed, because the set may end up with fewer points than it began with.
    const long long before = static_cast<long long>(PointCount(previous));
    const KindSteps *steps = StepsInMode(st.form.kind, mode);
    ContourSet current = previous;
    const int position = st.form.position;
    // The anchor number refers to the set before this statement. When no such point exists nothing
    // is spliced or cut out, but the set steps further down still run.
    if (const std::optional<PointPlace> anchor = LocatePoint(previous, st.form.anchor);
        anchor && steps) {
        // The row is read from the previous set, so changes to current cannot invalidate the
        // reference.
        const std::vector<PlanPoint> &row = previous[anchor->contour];
        if (position == 0 || position == 1) {
            if (steps->splice) {
                const std::vector<PlanPoint> points =
                    steps->splice(MakeSpliceFrame(row, anchor->index, position), st, totals);
                std::vector<PlanPoint> &target = current[anchor->contour];
                const auto slot = target.begin() + static_cast<long>(anchor->index);
                // erase returns the place after the anchor, and the new points go in there. With
                // the row A B C D, anchor B and points P Q R, the row becomes A P Q R C D. A step
                // that wants to keep the anchor must therefore return it as its first point.
                target.insert(target.erase(slot), points.begin(), points.end());
            }
        } else if (steps->cutOut) {
            // The cut-out step adds its curve length straight to the running perimeter; the
            // difference from this value is that one contour's share, recorded for the bounding at
            // the end.
            const double curvesBefore = totals.perimeter;
            CutOutFrame frame;
            frame.a = row[anchor->index];
            frame.s = row[(anchor->index + 1) % row.size()];
            frame.sameAsAnchor = frame.a == frame.s;
            if (std::optional<std::vector<PlanPoint>> contour =
                    steps->cutOut(frame, st, services, totals)) {
                // The contour and its name are added together, which keeps the names parallel to
                // the contours.
                current.push_back(std::move(*contour));
                names << steps->name(st, texts);
                // the list's line tells apart cut-outs of one kind on one side
                const std::optional<QString> entry =
                    steps->entry ? steps->entry(st, texts) : std::nullopt;
                totals.cutOuts.push_back({current.size() - 1, names.back(),
                                          entry.value_or(names.back()),
                                          totals.perimeter - curvesBefore});
            }
        }
    }
    // Runs without an anchor too, and before points lying close together are dropped.
    if (steps && steps->afterWalk)
        steps->afterWalk(st, current, totals);
    ContourSet working = ShortSidePass(current);
    // Counted after the short-side pass, so points it drops are not included: a set growing from 4
    // points to 12 adds 8. A transform comes later and does not affect the count.
    if (steps && steps->countsCurvePoints)
        totals.outlineCornerCount +=
            static_cast<int>(static_cast<long long>(PointCount(working)) - before);
    if (steps && steps->transform)
        steps->transform(st, working, totals);
    // The transform may have brought points close together, hence a second pass.
    return ShortSidePass(working);
}

} // namespace

// Returns owned copies, which stay valid after the script is gone.
std::vector<std::string> StatementItems(const std::string &script)
{
    const std::vector<std::string_view> views = StatementViews(script);
    return {views.begin(), views.end()};
}

// The views point into the caller's script and are valid only as long as its text is neither
// changed nor freed.
std::vector<std::string_view> StatementViews(std::string_view script)
{
    std::vector<std::string_view> items = outline::SplitStatementViews(script);
    // The items lie end to end from the start of the script, so their total length is where the
    // tail begins. For "4;ab;cd" the items take 2 + 3 characters and the tail is "cd" from offset
    // 5. After a final ";" the tail is an empty item.
    std::size_t used = 0;
    for (const std::string_view item : items)
        used += item.size();
    items.push_back(script.substr(used));
    return items;
}

AdditionsList ListAdditions(const std::string &script, int cornerCount, int decimalDigits,
                            std::span<const QString> msgText)
{
    AdditionsList list;
    const std::vector<std::string_view> items = StatementViews(script);
    const EntryTexts texts{msgText, decimalDigits};
    const bool counted = script.find(';') != std::string::npos && cornerCount >= 1;
    // Item 0 is the corner count, not a shape.
    for (std::size_t i = 1; i < items.size(); ++i) {
        const std::optional<ShapeStatement> st = ReadShape(items[i]);
        if (!st)
            continue;
        // Counted before the kind is looked up, so a statement that shows no entry still counts.
        if (counted)
            ++list.listItemCount;
        if (st->form.kind == PictureKind)
            ++list.additionCount;
        const KindSteps *steps = StepsOfKind(st->form.kind);
        if (!steps || !steps->entry)
            continue;
        if (std::optional<QString> entry = steps->entry(*st, texts)) {
            // Entry and id are added as a pair: the same index in both lists means the same
            // statement.
            list.entries << *entry;
            list.itemIds.push_back(st->form.id);
        }
    }
    return list;
}

AssemblyResult AssembleContours(const AssemblyInput &input, SidePolygonCache &cache)
{
    AssemblyResult result;
    const EntryTexts texts{input.msgText, input.decimalDigits};
    const int n = static_cast<int>(input.corners.size());
    // a script stored elsewhere beyond any ceiling's: its 32,000 shapes held the start for 18 s
    if (const std::optional<outline::ScriptExcess> excess =
            outline::ScriptBeyondBounds(input.script)) {
        // The bare outline is returned with its one name, and the additions list stays empty.
        result.contours = {input.corners};
        result.contourNames << texts.M(MainContourSlot);
        const QString notBuilt =
            NotBuiltSlot < input.msgText.size() ? input.msgText[NotBuiltSlot] : QString();
        result.problems.push_back(
            notBuilt.arg(outline::ScriptExcessText(*excess, input.msgText)));
        return result;
    }
    if (input.mode == AssemblyMode::Plan)
        result.additions = ListAdditions(input.script, n, input.decimalDigits, input.msgText);
    result.contourNames << texts.M(MainContourSlot);

    AssemblyTotals totals;
    totals.msgText = input.msgText;
    if (session::TestBit(input.steps, session::StepBit::EllipseOutline)) {
        // the corners of an ellipse-tool outline are points of one curve
        totals.outlineCornerCount = n;
        // The modulo closes the ring: with 4 corners the last side runs from corner 3 to corner 0.
        // Without corners the loop does not run.
        for (int i = 0; i < n; ++i)
            totals.perimeter += Distance(input.corners[static_cast<std::size_t>(i)],
                                         input.corners[static_cast<std::size_t>((i + 1) % n)]);
    }
    const CutOutServices services{input.steps, input.noSelfCrossing,
                                  input.mode == AssemblyMode::Plan ? &cache : nullptr,
                                  input.progress};
    ContourSet previous{input.corners};
    const std::vector<std::string_view> items = StatementViews(input.script);
    const CornerProgress &progress = input.progress;
    QElapsedTimer walked;
    walked.start();
    bool shown = false;
    for (std::size_t i = 1; i < items.size(); ++i) {
        // The window appears only once the walk has taken long enough, so a quick rebuild does not
        // flash it. Cancel is polled here only after that.
        if (!shown && progress.show && walked.elapsed() >= input.progressAfterMs) {
            progress.show(ConstructionCaptionSlot);
            shown = true;
        }
        if (shown) {
            if (progress.step)
                progress.step(static_cast<int>(100 * i / items.size()));
            if (progress.cancelled && progress.cancelled()) {
                result.cancelled = true;
                // Leaves the loop instead of returning, so that the window is closed below.
                break;
            }
        }
        const std::optional<ShapeStatement> st = ReadShape(items[i]);
        if (!st) {
            if (outline::ClassifyStatement(items[i]) == outline::StatementKind::FormStatement) {
                // a value outside its range: the reader refuses the statement, the order stays
                const std::string_view item = items[i];
                // No tokens were read, so the number for the message is taken from the text right
                // after "Form".
                totals.problems.push_back(
                    MessageText(input.msgText, BeyondRangeSlot)
                        .arg(outline::ReadInteger(item.substr(item.find("Form") + 4))));
            }
            continue;
        }
        // Steps change the totals in place; this copy is what a rejected statement is undone with.
        const AssemblyTotals before = totals;
        QStringList names;
        ContourSet next =
            ApplyStatement(*st, previous, services, texts, totals, names, input.mode);
        if (totals.cancelled) {
            result.cancelled = true;
            return result;
        }
        if (shown && st->form.kind == static_cast<int>(outline::FormKind::SidePolygon))
            progress.show(ConstructionCaptionSlot); // the polygon's search closed the window
        if (!Finite(next) || !Finite(totals.levelContours) || !std::isfinite(totals.perimeter)
            || !std::isfinite(totals.planGlobalA)) {
            // values beyond the number range: the statement is left out, the order stays usable
            totals = before;
            // Added after the rollback, which would otherwise wipe the message out. The previous
            // set and the names were not touched yet, so the next statement starts from the last
            // good figure.
            totals.problems.push_back(
                MessageText(input.msgText, BeyondRangeSlot).arg(st->form.id));
            continue;
        }
        // Contours and names advance together, and only for an accepted statement.
        previous = std::move(next);
        result.contourNames << names;
    }
    if (shown && progress.close)
        progress.close();
    if (result.cancelled)
        return result;
    if (input.mode == AssemblyMode::Plan) // a picker shows a stored outline as it stands
        BoundToTheCeiling(previous, result.contourNames, totals);
    // The totals are emptied from here on, so whatever still reads or adds to them has to come
    // before.
    result.contours = std::move(previous);
    result.levelContours = std::move(totals.levelContours);
    result.perimeter = totals.perimeter;
    result.outlineCornerCount = totals.outlineCornerCount;
    result.planGlobalA = totals.planGlobalA;
    result.errorSlot = totals.errorSlot;
    result.problems = std::move(totals.problems);
    result.lastSolve = std::move(totals.lastSolve);
    return result;
}

// Without a message table or progress callbacks the walk shows no window and cannot be cancelled.
// Only the contours are returned, so problems met on the way are dropped; a script beyond the
// bounds gives back the corners alone.
ContourSet RebuildStoredOutline(std::vector<PlanPoint> corners, const std::string &script,
                                int steps)
{
    AssemblyInput input;
    input.corners = std::move(corners);
    input.script = script;
    input.steps = steps;
    input.mode = AssemblyMode::StoredOutline;
    SidePolygonCache unused; // no side polygon is solved in this mode
    return AssembleContours(input, unused).contours;
}

} // namespace plan
