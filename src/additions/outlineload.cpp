/*
 * Turns a picked outline into the contents of two dialog pages. One path makes a tree node of each
 * listed side or diagonal, with its length where that is given; the other scales and shifts the
 * points and writes them as text into grid rows. Both put the point count into the page state
 * first, because the page's own rebuild or resize routine takes only that state.
 */
#include "additions/outlineload.h"

#include "additions/editfrules.h"
#include "additions/sidestree.h"
#include "outline/cornername.h"
#include "session/numformat.h"

#include <cmath>

namespace additions {

namespace {

// A length cut down to thousandths of a centimetre, as the page keeps it.
double CutLength(const plan::PlanPoint &a, const plan::PlanPoint &b)
{
    // Cuts rather than rounds: 12.3456 becomes 12345.6, then 12345, then 12.345.
    return std::trunc(1000 * plan::Distance(a, b)) / 1000;
}

SidesNode LengthNode(int i, int j, const std::string &name, double length, bool diagonal)
{
    // The record keeps the thousandths while the text shows two decimals, so the two can differ in
    // the last digits.
    SidesNode node;
    node.Rec = TreeRec{i, j, length, name};
    node.Text = name + ":" + session::FloatToFixed(length, 2);
    node.Diagonal = diagonal;
    return node;
}

} // namespace

bool LoadSidesAndDiagonals(EditFState &state, const std::vector<plan::PlanPoint> &points)
{
    // Checked before the state is touched, so a refused count changes nothing on the page.
    const int n = static_cast<int>(points.size());
    if (n < MinSidePolygonPoints || n > MaxSidePolygonPoints)
        return false;
    const auto at = [&points](int i) { return points[static_cast<std::size_t>(i)]; };
    const auto name = [](int i) { return outline::CornerName(i); };
    state.EditF8_N = std::to_string(n);
    // Whatever nodes the rebuild leaves are dropped, since the loop writes the whole list itself.
    RebuildSidesTree(state);
    state.TreeViewF9.clear();
    for (int i = 0; i < n; ++i) {
        // The closing side keeps the lower index first in its record, but its name runs from the
        // last corner back to the first.
        if (i == n - 1) {
            state.TreeViewF9.push_back(
                LengthNode(0, n - 1, name(n - 1) + name(0), CutLength(at(n - 1), at(0)), false));
            continue;
        }
        state.TreeViewF9.push_back(
            LengthNode(i, i + 1, name(i) + name(i + 1), CutLength(at(i), at(i + 1)), false));
        for (int j = i + 2; j <= n - 2; ++j) {
            // With six corners, 0-2, 0-3, 0-4, 1-3 and 1-4 get lengths, while 2-4 gets only its
            // name.
            if (i < 2) {
                state.TreeViewF9.push_back(
                    LengthNode(i, j, name(i) + name(j), CutLength(at(i), at(j)), true));
                continue;
            }
            // further diagonals follow from those: listed for the user to measure
            SidesNode node;
            node.Rec = TreeRec{i, j, 0.0, name(i) + name(j)};
            node.Text = node.Rec.Name + ":";
            node.Diagonal = true;
            state.TreeViewF9.push_back(std::move(node));
        }
    }
    return true;
}

namespace {

std::optional<double> Field(const std::string &text, session::ValueRange range)
{
    // A blank field counts as 0 without being held against the range.
    if (text.find_first_not_of(" \t") == std::string::npos)
        return 0.0;
    return session::ReadTypedValue(text, range);
}

constexpr session::ValueRange SideOrNone{0, session::Lengths.max};

} // namespace

bool PickedFieldsAreNumbers(const PickedOutline &picked)
{
    // Tests whether each field could be read, not its value, so a 0 passes.
    return Field(picked.newAB, SideOrNone) && Field(picked.dx, session::Offsets) &&
           Field(picked.dy, session::Offsets);
}

bool LoadPolygonPoints(EditFState &state, const PickedOutline &picked)
{
    const int n = static_cast<int>(picked.points.size());
    if (n > MaxPolygonPoints)
        return false;
    state.EditF15_N = std::to_string(n);
    SizePointsGrid(state);
    if (!PickedFieldsAreNumbers(picked))
        return false;
    const double newAB = *Field(picked.newAB, SideOrNone);
    // A first side of 200 retyped as 300 gives 1.5; x 100 with a DX of 10 then becomes 160.00, the
    // shift itself staying unscaled.
    const double k = newAB > 0 && picked.sideAB > 0 ? newAB / picked.sideAB : 1;
    const double dx = *Field(picked.dx, session::Offsets);
    const double dy = *Field(picked.dy, session::Offsets);
    // Point r - 1 goes to row r; row 0 and column 0 are left alone.
    for (int r = 1; r <= n; ++r) {
        const plan::PlanPoint &point = picked.points[static_cast<std::size_t>(r - 1)];
        PointRow &row = state.StringF15[static_cast<std::size_t>(r)];
        row[1] = session::FloatToFixed(point.x * k + dx, 2);
        row[2] = session::FloatToFixed(point.y * k + dy, 2);
    }
    return true;
}

} // namespace additions
