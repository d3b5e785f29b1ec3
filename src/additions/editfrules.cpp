/*
 * Holds the rules by which the additions dialog reacts to the plan and to its own fields, as
 * functions that read and change an EditFState without touching widgets. A change of plan sets the
 * range of the corner selectors, and their names are then derived from the positions. Count fields
 * size the side tree and the points grid, and radii or segment sizes suggest point counts. The
 * remaining functions only report which page, fields and pictures belong to the current choices.
 * Tables of member pointers let one loop treat the selectors of many pages alike.
 */
#include "additions/editfrules.h"

#include "additions/fieldnumbers.h"
#include "additions/segmentestimate.h"
#include "additions/sidestree.h"
#include "outline/cornername.h"
#include "outline/script.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace additions {

namespace {

using outline::CornerName;
using outline::FormKind;

constexpr int CutOutItem = 2; // FormPosition CutOut
constexpr int MinSuggestedPoints = 8;

// A negative max counts as 0, which keeps the bounds of std::clamp in order.
int Clamp(int position, int max)
{
    return std::clamp(position, 0, std::max(max, 0));
}

// The selectors whose range follows the plan, with their name boxes.
struct Selector {
    // Pointers to members rather than to values, so one constant table serves whichever state is
    // passed in.
    int EditFState::*position;
    std::string EditFState::*name;
};
// FollowPlan clamps and renames everything listed here. UpDownF18 is left out because it names a
// side by a pair of corners and is handled on its own.
constexpr std::array PlanSelectors{
    Selector{&EditFState::UpDownF1, &EditFState::EditAngF1},
    Selector{&EditFState::UpDownF2, &EditFState::EditAngF2},
    Selector{&EditFState::UpDownF3, &EditFState::EditAngF3},
    Selector{&EditFState::UpDownF4, &EditFState::EditAngF4},
    Selector{&EditFState::UpDownF5, &EditFState::EditAngF5},
    Selector{&EditFState::UpDownF6, &EditFState::EditAngF6},
    Selector{&EditFState::UpDownF7, &EditFState::EditAngF7},
    Selector{&EditFState::UpDownF8, &EditFState::EditAngF8},
    Selector{&EditFState::UpDownF9, &EditFState::EditAngF9},
    Selector{&EditFState::UpDownF10, &EditFState::EditAngF10},
    Selector{&EditFState::UpDownF11, &EditFState::EditAngF11},
    Selector{&EditFState::UpDownF12, &EditFState::EditAngF12},
    Selector{&EditFState::UpDownF12_1, &EditFState::EditAngF12_1},
    Selector{&EditFState::UpDownF12_2, &EditFState::EditAngF12_2},
    Selector{&EditFState::UpDownF14, &EditFState::EditAngF14},
    Selector{&EditFState::UpDownF15, &EditFState::EditAngF15},
    Selector{&EditFState::UpDownF16, &EditFState::EditAngF16},
};
// The selectors of fixed range 0 to 100 that show a corner name.
constexpr std::array FixedSelectors{
    Selector{&EditFState::UpDownF17, &EditFState::EditAngF17},
    Selector{&EditFState::UpDownF19, &EditFState::EditAngF19},
};

void NameSelector(EditFState &state, const Selector &selector)
{
    state.*selector.name = CornerName(state.*selector.position);
}

// Rows of the offsets grid for the corners from the first to the last of the transition,
// forward and wrapping after the highest point.
int OffsetRowCount(const EditFState &state)
{
    // The count includes the heading. From corner 1 to 3 it is 3-1+2 = 4 rows: heading, 1, 2, 3.
    // From 4 to 1 with PointMax 5 it is 1+5-4+3 = 5 rows: heading, 4, 5, 0, 1. Equal corners take
    // the wrapping branch, a full round that ends on the starting corner again.
    const int first = state.UpDownF12_1;
    const int last = state.UpDownF12_2;
    return last > first ? last - first + 2 : last + state.PointMax - first + 3;
}

void ShowImage(std::vector<std::string> &shown, bool condition, const char *name)
{
    if (condition)
        shown.emplace_back(name);
}

} // namespace

std::optional<int> PageOfKind(int kind)
{
    // Up to LevelTransition the kind number is also the page number. Later kinds share pages or
    // have their own numbering, so they need the switch.
    if (kind >= 0 && kind <= static_cast<int>(FormKind::LevelTransition))
        return kind;
    switch (static_cast<FormKind>(kind)) {
    case FormKind::ShiftPoint:
    case FormKind::ShiftContour:
    case FormKind::RotateContour:
    case FormKind::ShiftSide:
        return TransformPage;
    case FormKind::Polygon:
        return PolygonPage;
    case FormKind::Picture:
        return PicturePage;
    case FormKind::RoundCorner:
        return RoundCornerPage;
    case FormKind::ContourLevelTransition:
        return ContourLevelPage;
    default:
        return std::nullopt;
    }
}

std::optional<int> PageOfKindItem(int item)
{
    // Indexed by the item's place in the kind list, so its order must follow that list. Items 5, 9
    // and 14 hold -1 and lead to no page.
    static constexpr std::array<int, KindItemCount> pages{
        RectanglePage, SegmentPage, CutCornerPage, RoundCornerPage, DeletedCornerPage, -1,
        CirclePage, EllipsePage, SidePolygonPage, -1, TrianglePage, TrapezoidPage,
        ParallelogramPage, RhombusPage, -1, ContourLevelPage, LevelTransitionPage,
        TransformPage, PolygonPage, PicturePage};
    // The range tests come first, so the table is never read with an index outside it.
    if (item < 0 || item >= KindItemCount || pages[static_cast<std::size_t>(item)] < 0)
        return std::nullopt;
    return pages[static_cast<std::size_t>(item)];
}

void FollowPlan(EditFState &state, int pointCount, const std::vector<std::string> &contourNames)
{
    // Corners count from 0: six points give a highest position of 5, and an empty plan gives 0.
    state.PointMax = std::max(pointCount - 1, 0);
    for (const Selector &selector : PlanSelectors) {
        state.*selector.position = Clamp(state.*selector.position, state.PointMax);
        NameSelector(state, selector);
    }
    state.ContourNames = contourNames;
    const int count = static_cast<int>(contourNames.size());
    // An index past the end of the new list is dropped to -1, no selection, while a smaller one
    // stays.
    for (int EditFState::*list : {&EditFState::ComboCont, &EditFState::ComboCont1})
        if (state.*list >= count)
            state.*list = -1;
}

// Rebuilds the names from the positions without moving a selector, for use when the naming or the
// positions have changed.
void RefreshCornerLabels(EditFState &state, const std::string &indentText)
{
    for (const Selector &selector : PlanSelectors)
        NameSelector(state, selector);
    for (const Selector &selector : FixedSelectors)
        NameSelector(state, selector);
    // the side's second name is not wrapped: past the last point it names the next index
    state.EditAngF18 = outline::PairName(state.UpDownF18, state.UpDownF18 + 1);
    // The offsets grid is sized only while its page is shown; on other pages it is left alone.
    if (state.PageControl2 != LevelTransitionPage)
        return;
    // At least the heading row remains. Resizing keeps the offsets in rows that survive, and the
    // loop renumbers the labels from row 1.
    state.StringOtst.resize(static_cast<std::size_t>(std::max(OffsetRowCount(state), 1)));
    for (std::size_t r = 1; r < state.StringOtst.size(); ++r)
        state.StringOtst[r][0] = indentText + std::to_string(r);
}

void SelectKindItem(EditFState &state, int item)
{
    if (item < 0)
        return;
    // The item is remembered even if it leads to no page; the page then stays as it was.
    state.ComboBoxF = item;
    if (const std::optional<int> page = PageOfKindItem(item))
        state.PageControl2 = *page;
    // The three selectors left out keep the text in their name boxes.
    for (const Selector &selector : PlanSelectors)
        if (selector.position != &EditFState::UpDownF12 &&
            selector.position != &EditFState::UpDownF14 &&
            selector.position != &EditFState::UpDownF15)
            NameSelector(state, selector);
    state.EditAngF17 = CornerName(state.UpDownF17);
}

void RebuildSidesTree(EditFState &state)
{
    // A count outside the limits leaves the old tree and its lengths in place, so a half-typed
    // number does not wipe them.
    const int n = FieldInteger(state.EditF8_N);
    if (n < MinSidePolygonPoints || n > MaxSidePolygonPoints)
        return;
    state.TreeViewF9 = BuildSidesTree(n);
    // The selection is an index into the old tree and could point to another side, or past the
    // end, in the new one.
    state.SelectedNode.reset();
}

void ShowSelectedNode(EditFState &state)
{
    if (!state.SelectedNode || *state.SelectedNode >= state.TreeViewF9.size())
        return;
    const TreeRec &rec = state.TreeViewF9[*state.SelectedNode].Rec;
    state.EditF8_S = rec.Name;
    // A side without a positive length shows an empty field rather than 0.
    state.EditF8_D = rec.Length > 0 ? ShortestText(rec.Length) : std::string();
}

void ApplySideLength(EditFState &state)
{
    if (!state.SelectedNode || *state.SelectedNode >= state.TreeViewF9.size())
        return;
    SidesNode &node = state.TreeViewF9[*state.SelectedNode];
    // The field must be read before the selection moves, because ShowSelectedNode overwrites it
    // with the length of the next selected node.
    node.Rec.Length = FieldNumber(state.EditF8_D);
    node.Text = AppliedNodeText(node.Rec);
    state.SelectedNode = NodeAfterApply(state.TreeViewF9, *state.SelectedNode);
    ShowSelectedNode(state);
}

void SuggestCirclePoints(EditFState &state)
{
    // One point for every 5 units of radius, but at least 8: a radius of 62 gives 12, a radius of
    // 30 would give 6 and so becomes 8.
    const double k = std::trunc(FieldNumber(state.EditF7_r1) * 0.2);
    state.EditF7_N = k > MinSuggestedPoints ? ShortestText(k) : std::to_string(MinSuggestedPoints);
}

void SuggestEllipsePoints(EditFState &state)
{
    // A tenth of the two radii together, so equal radii follow the circle's rule: 70 and 55 give
    // 12.
    const double k =
        std::trunc((FieldNumber(state.EditF9_r1) + FieldNumber(state.EditF9_r2)) * 0.1);
    state.EditF9_N = k > MinSuggestedPoints ? ShortestText(k) : std::to_string(MinSuggestedPoints);
}

void EstimateSegmentPoints(EditFState &state, const plan::ContourSet &contours)
{
    // The chord's side must exist on the outline and the solver must find a result; otherwise the
    // point count already in the field stays.
    const std::optional<double> side = OutlineSideLength(contours, state.UpDownF5);
    if (!side)
        return;
    if (const std::optional<int> points =
            SolveSegment(FieldNumber(state.EditF5_S), FieldNumber(state.EditF5_h),
                         FieldNumber(state.EditF5_l1), FieldNumber(state.EditF5_c), *side))
        state.EditF5_N = std::to_string(*points);
}

void SizePointsGrid(EditFState &state)
{
    const int n = std::clamp(FieldInteger(state.EditF15_N), 0, MaxPolygonPoints);
    // Row 0 is the heading, so n points need n+1 rows, and row r belongs to corner r-1.
    // Coordinates in rows that remain are kept.
    state.StringF15.resize(static_cast<std::size_t>(n) + 1);
    for (int r = 1; r <= n; ++r)
        state.StringF15[static_cast<std::size_t>(r)][0] = CornerName(r - 1);
}

void ApplyOffsetToAll(EditFState &state)
{
    // Starts at 1 because row 0 holds the headings.
    for (std::size_t r = 1; r < state.StringOtst.size(); ++r)
        state.StringOtst[r][1] = state.EditDefOtst;
}

void SelectTransform(EditFState &state)
{
    // A choice outside the transform tabs leaves the visible tab unchanged.
    if (state.RadioFreeHand >= ShiftPointTab && state.RadioFreeHand <= ShiftSideTab)
        state.PageControl5 = state.RadioFreeHand;
}

// Four pages open these fields only for the cut-out position; pages without that choice leave them
// enabled.
bool CutOutFieldsEnabled(const EditFState &state, int page)
{
    switch (page) {
    case TrianglePage:
        return state.RadioGroupF1 == CutOutItem;
    case RectanglePage:
        return state.RadioGroupF2 == CutOutItem;
    case ParallelogramPage:
        return state.RadioGroupF3 == CutOutItem;
    case TrapezoidPage:
        return state.RadioGroupF4 == CutOutItem;
    default:
        return true;
    }
}

// Height and arc length are alternatives: a positive arc length closes the height field, and
// SegmentArcEnabled does the reverse. With neither above 0 both stay open, so the user can start
// from either.
bool SegmentHeightEnabled(const EditFState &state)
{
    return !(FieldNumber(state.EditF5_S) > 0);
}

bool SegmentArcEnabled(const EditFState &state)
{
    return !(FieldNumber(state.EditF5_h) > 0);
}

// Collects the pictures for all pages together, not just for the one in view, so the result does
// not depend on PageControl2.
std::vector<std::string> ShownIllustrations(const EditFState &state)
{
    std::vector<std::string> shown;
    const bool triangleCut = state.RadioGroupF1 == CutOutItem;
    ShowImage(shown, triangleCut, "Image1");
    ShowImage(shown, !triangleCut, "Image1_1");
    const bool rectangleCut = state.RadioGroupF2 == CutOutItem;
    // The check box matters only for a cut-out; other positions show Image2_1 whether it is ticked
    // or not.
    ShowImage(shown, rectangleCut && !state.CheckBoxF2, "Image2");
    ShowImage(shown, rectangleCut && state.CheckBoxF2, "Image2_2");
    ShowImage(shown, !rectangleCut, "Image2_1");
    ShowImage(shown, state.RadioGroupF3 == CutOutItem, "Image3");
    ShowImage(shown, state.RadioGroupF3 != CutOutItem, "Image3_1");
    ShowImage(shown, state.RadioGroupF4 == CutOutItem, "Image4");
    ShowImage(shown, state.RadioGroupF4 != CutOutItem, "Image4_1");
    shown.emplace_back("Image5");
    shown.emplace_back("Image6");
    static constexpr std::array circle{"Image7", "Image7_1", "Image7_2", "Image7_3"};
    // A radio value outside the group adds no picture instead of reading past the table.
    if (state.RadioGroupF7 >= 0 && state.RadioGroupF7 < static_cast<int>(circle.size()))
        shown.emplace_back(circle[static_cast<std::size_t>(state.RadioGroupF7)]);
    ShowImage(shown, !state.CheckBoxF8, "Image8");
    ShowImage(shown, state.CheckBoxF8, "Image8_1");
    static constexpr std::array ellipse{"Image9", "Image9_1", "Image9_2"};
    if (state.RadioGroupF9 >= 0 && state.RadioGroupF9 < static_cast<int>(ellipse.size()))
        shown.emplace_back(ellipse[static_cast<std::size_t>(state.RadioGroupF9)]);
    shown.emplace_back("Image10");
    // The table runs against the picture numbers: choice 0 shows Image11_3 and choice 2 shows
    // Image11.
    static constexpr std::array level{"Image11_3", "Image11_2", "Image11"};
    if (state.RadioOtstV >= 0 && state.RadioOtstV < static_cast<int>(level.size()))
        shown.emplace_back(level[static_cast<std::size_t>(state.RadioOtstV)]);
    shown.emplace_back("Image15");
    shown.emplace_back("Image16");
    shown.emplace_back("Image17");
    shown.emplace_back("Image19");
    return shown;
}

} // namespace additions
