/*
 * Prepares the state of the additions dialog for its two openings, adding and editing. Adding
 * empties the fields page by page and then turns to the page of the wanted kind; editing writes
 * one stored statement into the page of its kind and leaves the fields of the other pages as they
 * are. Both work on the same EditFState and clamp corner selectors to its PointMax, so the plan
 * must have been taken over before either runs. Where a count field shapes a tree or a grid, the
 * count is written first and the rows are filled afterwards.
 */
#include "additions/editfpresets.h"

#include "additions/editfrules.h"
#include "additions/fieldnumbers.h"
#include "additions/sidestree.h"
#include "outline/cornername.h"

#include <algorithm>
#include <cmath>

namespace additions {

namespace {

using outline::CornerName;
using outline::FormKind;

constexpr int FlagPoint = 555; // the triple that closes a side polygon's list carries the flag

// A stored value as the page shows it.
std::string Text(double value)
{
    return ShortestText(value);
}

// Cuts the fraction toward zero, so 2.7 gives 2 and -2.7 gives -2. The clamp keeps the cast within
// the range of a 32-bit int, where a larger double would be undefined behaviour: 1e12 gives
// 2000000000. NaN and infinities give 0.
int Whole(double value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<int>(std::clamp(std::trunc(value), -2.0e9, 2.0e9));
}

// A selector set to a stored corner, and its name box the name of where it then stands.
void SetCorner(int &position, std::string &name, int corner, int max)
{
    // The name is taken from the clamped position, so box and selector agree: corner 9 with a max
    // of 5 selects and names corner 5. A negative max counts as 0, because std::clamp needs its
    // upper bound not below the lower one.
    position = std::clamp(corner, 0, std::max(max, 0));
    name = CornerName(position);
}

// Brings a stored choice into a radio group of count buttons, which must be at least 1: with 3
// buttons, 7 becomes 2 and -1 becomes 0.
int GroupItem(int item, int count)
{
    return std::clamp(item, 0, count - 1);
}

// Fields that take the statement's values in order, from value 0.
void Fill(const outline::FormTokens &statement, std::initializer_list<std::string *> fields)
{
    // The order of the field list is the order of the values in the statement. Values beyond the
    // list are left for the caller to read by index.
    std::size_t k = 0;
    for (std::string *field : fields)
        *field = Text(statement.Value(k++));
}

// Writing a field raises its change handler only when its text changes.
bool Write(std::string &field, const std::string &text)
{
    // The result tells the caller whether to run the work that hangs on the field, as the handler
    // of a real edit would.
    if (field == text)
        return false;
    field = text;
    return true;
}

// The first three values go to plain fields and the point count comes from kindValue. From value 3
// on, the list is read in triples: two corner numbers and the length of the side or diagonal
// between them.
void PresetSidePolygon(EditFState &s, const outline::FormTokens &st)
{
    s.EditF8_l1 = Text(st.Value(0));
    s.EditF8_l2 = Text(st.Value(1));
    s.EditF8_l3 = Text(st.Value(2));
    // The tree has to match the count before the triples are read, because a length is stored only
    // in a node that already exists. An unchanged count leaves the tree as it stands.
    if (Write(s.EditF8_N, std::to_string(st.kindValue)))
        RebuildSidesTree(s);
    const std::size_t count = st.values.size();
    // The bound asks for a whole triple. With 8 values the triple at 3 to 5 is read, while values
    // 6 and 7 alone are ignored.
    for (std::size_t k = 3; k + 2 < count; k += 3) {
        const int i = Whole(st.values[k]);
        const int j = Whole(st.values[k + 1]);
        const double length = st.values[k + 2];
        // This triple names no side: 555, 555, 1 ticks the box and a different third value clears
        // it. Without such a triple the box is not touched.
        if (i == FlagPoint && j == FlagPoint) {
            s.CheckBoxF8 = length == 1;
            continue;
        }
        // The pair must match in the stored order; a triple that fits no node is dropped without
        // effect.
        for (std::size_t n = 0; n < s.TreeViewF9.size(); ++n) {
            SidesNode &node = s.TreeViewF9[n];
            if (node.Rec.I != i || node.Rec.J != j)
                continue;
            node.Rec.Length = length;
            if (length > 0) {
                // The last node is the side that closes the contour, so its pair is shown in
                // reverse, from J to I. A length of 0 or less is still stored in Rec but leaves
                // the node's text alone.
                const bool closing = n + 1 == s.TreeViewF9.size();
                node.Text = (closing ? outline::PairName(j, i) : outline::PairName(i, j)) + ":" +
                            Text(length);
            }
        }
    }
}

// The anchor is the first corner of the transition and value 0 the second. The values after it
// become offsets, one grid row each, except the last one, which is not put in the grid.
void PresetLevelTransition(EditFState &s, const outline::FormTokens &st, const ResetTexts &texts)
{
    // Set while a stored transition is edited; ResetForAdd clears it again.
    s.LevelCornersLocked = true;
    SetCorner(s.UpDownF12_1, s.EditAngF12_1, st.anchor, s.PointMax);
    SetCorner(s.UpDownF12_2, s.EditAngF12_2, Whole(st.Value(0)), s.PointMax);
    s.CheckL = st.position == 1;
    // A kindValue outside 0 to 2 has no button, so the present choice stays.
    if (st.kindValue >= 0 && st.kindValue < 3)
        s.RadioOtstV = st.kindValue;
    const std::size_t values = st.values.size();
    // Four values make three rows: the heading, then values 1 and 2. Taking at least 2 before
    // subtracting keeps the heading row that is written next and stops the unsigned count from
    // wrapping when the statement is empty.
    s.StringOtst.assign(std::max<std::size_t>(values, 2) - 1, OffsetRow{});
    s.StringOtst[0] = {texts.indents, texts.value};
    for (std::size_t r = 1; r + 1 < values; ++r)
        s.StringOtst[r] = {texts.indent + std::to_string(r), Text(st.values[r])};
}

// Value 0 is the point count and coordinate pairs follow it. Row r takes values 2r-1 and 2r, so
// row 1, which is corner 0, takes values 1 and 2.
void PresetPolygon(EditFState &s, const outline::FormTokens &st)
{
    if (Write(s.EditF15_N, std::to_string(Whole(st.Value(0)))))
        SizePointsGrid(s);
    const int n = std::clamp(FieldInteger(s.EditF15_N), 0, MaxPolygonPoints);
    // SizePointsGrid ran only if the count text changed, so the size is set here again. This
    // guarantees the heading and n rows whatever the grid held before.
    s.StringF15.resize(static_cast<std::size_t>(n) + 1);
    for (std::size_t r = 1; r < s.StringF15.size(); ++r) {
        s.StringF15[r][0] = CornerName(static_cast<int>(r) - 1);
        // More than 2r values means both halves of the pair exist: row 2 needs values 3 and 4,
        // hence at least 5 in all. A row without a full pair keeps its coordinates.
        if (st.values.size() > 2 * r) {
            s.StringF15[r][1] = Text(st.values[2 * r - 1]);
            s.StringF15[r][2] = Text(st.values[2 * r]);
        }
    }
}

} // namespace

// Selectors that show a name go through SetCorner, so position 0 and its corner name change
// together. The page is chosen last and does not affect what is cleared.
void ResetForAdd(EditFState &s, int kind, const ResetTexts &texts)
{
    s.LevelCornersLocked = false;
    const int max = s.PointMax;
    for (std::string *field : {&s.EditF1_l1, &s.EditF1_l2, &s.EditF1_l3, &s.EditF1_a,
                               &s.EditF1_b, &s.EditF1_c})
        field->clear();
    SetCorner(s.UpDownF1, s.EditAngF1, 0, max);
    s.RadioGroupF1 = 0;

    for (std::string *field : {&s.EditF2_l1, &s.EditF2_l2, &s.EditF2_l3, &s.EditF2_a,
                               &s.EditF2_b})
        field->clear();
    SetCorner(s.UpDownF2, s.EditAngF2, 0, max);
    s.CheckBoxF2 = false;
    s.RadioGroupF2 = 0;

    for (std::string *field : {&s.EditF3_l1, &s.EditF3_l2, &s.EditF3_l3, &s.EditF3_l4,
                               &s.EditF3_a, &s.EditF3_b})
        field->clear();
    SetCorner(s.UpDownF3, s.EditAngF3, 0, max);
    s.RadioGroupF3 = 0;

    for (std::string *field : {&s.EditF4_l1, &s.EditF4_l2, &s.EditF4_l3, &s.EditF4_l4,
                               &s.EditF4_l5, &s.EditF4_l6, &s.EditF4_a})
        field->clear();
    SetCorner(s.UpDownF4, s.EditAngF4, 0, max);
    s.RadioGroupF4 = 0;

    for (std::string *field : {&s.EditF5_h, &s.EditF5_l1, &s.EditF5_c, &s.EditF5_N})
        field->clear(); // the arc length stays
    SetCorner(s.UpDownF5, s.EditAngF5, 0, max);
    s.RadioGroupF5 = 0;

    s.EditF6_l1.clear();
    s.EditF6_l2.clear();
    SetCorner(s.UpDownF6, s.EditAngF6, 0, max);

    for (std::string *field : {&s.EditF7_l1, &s.EditF7_l2, &s.EditF7_a, &s.EditF7_r1,
                               &s.EditF7_N})
        field->clear();
    SetCorner(s.UpDownF7, s.EditAngF7, 0, max);
    s.RadioGroupF7 = 0;

    for (std::string *field : {&s.EditF8_l1, &s.EditF8_l2, &s.EditF8_l3, &s.EditF8_N})
        field->clear();
    SetCorner(s.UpDownF8, s.EditAngF8, 0, max);
    s.CheckBoxF8 = false;
    s.TreeViewF9.clear();
    s.SelectedNode.reset();

    for (std::string *field : {&s.EditF9_l1, &s.EditF9_l2, &s.EditF9_a, &s.EditF9_r1,
                               &s.EditF9_r2, &s.EditF9_N})
        field->clear();
    s.RadioGroupF9 = 0;
    s.UpDownF9 = 0; // its name box keeps its text

    // This selector returns to 0 with an empty name box, unlike those set through SetCorner. The
    // two level transition corners below are treated the same way.
    s.UpDownF10 = 0;
    for (std::string *field : {&s.EditF10_l1, &s.EditF10_l2, &s.EditF10_l3, &s.EditF10_a,
                               &s.EditF10_b, &s.EditAngF10})
        field->clear();

    s.EditAngF12_1.clear();
    s.EditAngF12_2.clear();
    s.UpDownF12_1 = 0;
    s.UpDownF12_2 = 0;
    // Brings the grid to a heading and one offset row; of these only the heading is written here.
    s.StringOtst.resize(2);
    s.StringOtst[0] = {texts.indents, texts.value};
    s.RadioOtstV = 0;
    s.CheckL = false;

    // The radio choice and the visible tab are separate fields, so both are set to keep them in
    // step.
    s.RadioFreeHand = ShiftPointTab;
    s.PageControl5 = ShiftPointTab;
    s.UpDownF18 = 0;
    s.EditAngF18 = outline::PairName(0, 1);
    s.EditF18_l1.clear();
    s.EditF18_l2.clear();

    SetCorner(s.UpDownF15, s.EditAngF15, 0, max);
    s.StringF15.resize(2);
    s.StringF15[0] = {texts.indents, "  x  ", "  y  "};

    SetCorner(s.UpDownF16, s.EditAngF16, 0, max);
    for (std::string *field : {&s.EditF16_l1, &s.EditF16_l2, &s.EditF16_l3, &s.EditF16_a,
                               &s.EditF16_b})
        field->clear();

    // Rounded corners and contour level transitions use the fixed selector range, which does not
    // depend on the plan's point count.
    SetCorner(s.UpDownF17, s.EditAngF17, 0, FixedSelectorMax);
    for (std::string *field : {&s.EditF17_l1, &s.EditF17_l2, &s.EditF17_l3})
        field->clear();
    SetCorner(s.UpDownF19, s.EditAngF19, 0, FixedSelectorMax);

    // The rectangle page is set first as the fallback and is replaced only if PageOfKind knows the
    // kind. ComboBoxF goes to item 0 whichever page is chosen.
    s.PageControl2 = RectanglePage;
    s.ComboBoxF = 0;
    if (const std::optional<int> page = PageOfKind(kind))
        s.PageControl2 = *page;
}

// The anchor becomes the selected corner, side or contour, and the position becomes the radio
// choice on pages that have one. Since Value reads an absent value as 0, writtenValues is what
// tells a stored 0 from no value at all.
EditPreset PresetForEdit(EditFState &s, const outline::FormTokens &st, std::size_t writtenValues,
                         const ResetTexts &texts)
{
    EditPreset preset;
    const int max = s.PointMax;
    const int c = st.anchor;
    const int p = st.position;
    switch (static_cast<FormKind>(st.kind)) {
    case FormKind::Triangle:
        Fill(st, {&s.EditF1_l1, &s.EditF1_l2, &s.EditF1_l3, &s.EditF1_a, &s.EditF1_b,
                  &s.EditF1_c});
        SetCorner(s.UpDownF1, s.EditAngF1, c, max);
        s.RadioGroupF1 = GroupItem(p, 3);
        s.PageControl2 = TrianglePage;
        break;
    case FormKind::Rectangle:
        Fill(st, {&s.EditF2_l1, &s.EditF2_l2, &s.EditF2_l3, &s.EditF2_a, &s.EditF2_b});
        // The sixth value is optional; a statement with five leaves the check box as it was.
        if (writtenValues > 5)
            s.CheckBoxF2 = st.Value(5) != 0;
        SetCorner(s.UpDownF2, s.EditAngF2, c, max);
        s.RadioGroupF2 = GroupItem(p, 3);
        s.PageControl2 = RectanglePage;
        break;
    case FormKind::Parallelogram:
        Fill(st, {&s.EditF3_l1, &s.EditF3_l2, &s.EditF3_l3, &s.EditF3_l4, &s.EditF3_a,
                  &s.EditF3_b});
        SetCorner(s.UpDownF3, s.EditAngF3, c, max);
        s.RadioGroupF3 = GroupItem(p, 3);
        s.PageControl2 = ParallelogramPage;
        break;
    case FormKind::Trapezoid:
        Fill(st, {&s.EditF4_l1, &s.EditF4_l2, &s.EditF4_l3, &s.EditF4_l4, &s.EditF4_l5,
                  &s.EditF4_l6, &s.EditF4_a});
        SetCorner(s.UpDownF4, s.EditAngF4, c, max);
        s.RadioGroupF4 = GroupItem(p, 3);
        s.PageControl2 = TrapezoidPage;
        break;
    case FormKind::Segment:
        Fill(st, {&s.EditF5_h, &s.EditF5_l1, &s.EditF5_c, &s.EditF5_N});
        // Without a fifth value the arc length becomes 0, which leaves the height field open in
        // SegmentHeightEnabled.
        s.EditF5_S = writtenValues > 4 ? Text(st.Value(4)) : std::string("0");
        SetCorner(s.UpDownF5, s.EditAngF5, c, max);
        s.RadioGroupF5 = GroupItem(p, 2);
        s.PageControl2 = SegmentPage;
        break;
    case FormKind::CutCorner:
        Fill(st, {&s.EditF6_l1, &s.EditF6_l2});
        SetCorner(s.UpDownF6, s.EditAngF6, c, max);
        s.PageControl2 = CutCornerPage;
        break;
    case FormKind::Circle:
        // the stored count replaces the one the radius suggests
        Fill(st, {&s.EditF7_l1, &s.EditF7_l2, &s.EditF7_a, &s.EditF7_r1});
        // The radio choice sits at value 4, between the radius and the count, so these two are
        // read apart from the list above.
        s.EditF7_N = Text(st.Value(5));
        s.RadioGroupF7 = GroupItem(Whole(st.Value(4)), 4);
        SetCorner(s.UpDownF7, s.EditAngF7, c, max);
        s.PageControl2 = CirclePage;
        break;
    case FormKind::SidePolygon:
        PresetSidePolygon(s, st);
        SetCorner(s.UpDownF8, s.EditAngF8, c, max);
        s.PageControl2 = SidePolygonPage;
        break;
    case FormKind::Ellipse:
        Fill(st, {&s.EditF9_l1, &s.EditF9_l2, &s.EditF9_a, &s.EditF9_r1, &s.EditF9_r2,
                  &s.EditF9_N});
        // The seventh value is optional here, and without it the group falls back to its first
        // button.
        s.RadioGroupF9 = writtenValues > 6 ? GroupItem(Whole(st.Value(6)), 3) : 0;
        SetCorner(s.UpDownF9, s.EditAngF9, c, max);
        s.PageControl2 = EllipsePage;
        break;
    case FormKind::Rhombus:
        Fill(st, {&s.EditF10_l1, &s.EditF10_l2, &s.EditF10_l3, &s.EditF10_a, &s.EditF10_b});
        SetCorner(s.UpDownF10, s.EditAngF10, c, max);
        s.PageControl2 = RhombusPage;
        break;
    case FormKind::DeletedCorner:
        SetCorner(s.UpDownF11, s.EditAngF11, c, max);
        s.PageControl2 = DeletedCornerPage;
        break;
    case FormKind::LevelTransition:
        PresetLevelTransition(s, st, texts);
        s.PageControl2 = LevelTransitionPage;
        break;
    case FormKind::ShiftPoint:
        s.PageControl2 = TransformPage;
        s.PageControl5 = s.RadioFreeHand = ShiftPointTab;
        Fill(st, {&s.EditF12_l1, &s.EditF12_l2});
        SetCorner(s.UpDownF12, s.EditAngF12, c, max);
        break;
    case FormKind::ShiftContour:
        s.PageControl2 = TransformPage;
        s.PageControl5 = s.RadioFreeHand = ShiftContourTab;
        Fill(st, {&s.EditF13_l1, &s.EditF13_l2});
        // A contour index outside the list becomes -1, no selection. Clamping it would quietly
        // pick a different contour.
        s.ComboCont = c >= 0 && c < static_cast<int>(s.ContourNames.size()) ? c : -1;
        break;
    case FormKind::RotateContour: {
        s.PageControl2 = TransformPage;
        s.PageControl5 = s.RadioFreeHand = RotateTab;
        s.EditF14_l1 = Text(st.Value(1));
        SetCorner(s.UpDownF14, s.EditAngF14, c, max);
        // Here the contour is value 0, because the anchor holds the corner set just above.
        const int contour = Whole(st.Value(0));
        s.ComboCont1 =
            contour >= 0 && contour < static_cast<int>(s.ContourNames.size()) ? contour : -1;
        break;
    }
    case FormKind::Polygon:
        PresetPolygon(s, st);
        SetCorner(s.UpDownF15, s.EditAngF15, c, max);
        s.PageControl2 = PolygonPage;
        break;
    case FormKind::Picture:
        s.PageControl2 = PicturePage;
        Fill(st, {&s.EditF16_l1, &s.EditF16_l2, &s.EditF16_l3, &s.EditF16_a, &s.EditF16_b});
        SetCorner(s.UpDownF16, s.EditAngF16, c, max);
        // Set even without an image id, so the caller can tell a picture with no id from a kind
        // that is no picture.
        preset.picture = true;
        if (writtenValues > 5)
            preset.imageId = Whole(st.Value(5));
        break;
    case FormKind::RoundCorner:
        s.PageControl2 = RoundCornerPage;
        Fill(st, {&s.EditF17_l1, &s.EditF17_l2});
        // Shown as a whole number with the fraction cut off: 7.9 appears as 7.
        s.EditF17_l3 = std::to_string(Whole(st.Value(2)));
        SetCorner(s.UpDownF17, s.EditAngF17, c, FixedSelectorMax);
        s.RadioGroupF17 = GroupItem(p, 2);
        break;
    case FormKind::ShiftSide:
        s.PageControl2 = TransformPage;
        s.PageControl5 = s.RadioFreeHand = ShiftSideTab;
        Fill(st, {&s.EditF18_l1, &s.EditF18_l2});
        // Clamped before the name is built, so the pair starts at the selected position: 3 gives
        // the name of side 3 to 4.
        s.UpDownF18 = std::clamp(c, 0, FixedSelectorMax);
        s.EditAngF18 = outline::PairName(s.UpDownF18, s.UpDownF18 + 1);
        break;
    case FormKind::ContourLevelTransition:
        Fill(st, {&s.EditF19_l1});
        SetCorner(s.UpDownF19, s.EditAngF19, c, FixedSelectorMax);
        s.PageControl2 = ContourLevelPage;
        break;
    default:
        break; // mounting elements have no page here
    }
    return preset;
}

} // namespace additions
