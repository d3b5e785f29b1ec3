/*
 * Turns the fields of the additions dialog into the text of one script statement, or into a
 * refusal with a message slot. AddStatement takes the kind from the active page, EditStatement
 * from the stored statement; both first let RefusedBox look at the boxes of that kind and then
 * call the function of the kind. That function checks its sizes and passes its values to Written,
 * which has the script module write the text. The order of the values in those calls is the layout
 * of the statement, so it must not change. No state is kept between calls.
 */
#include "additions/statementtexts.h"

#include "additions/editfrules.h"
#include "additions/fieldnumbers.h"
#include "additions/segmentestimate.h"
#include "additions/sidestree.h"
#include "session/numformat.h"

#include <array>
#include <cmath>

namespace additions {

namespace {

using outline::FormKind;

constexpr int DatasErrorSlot = 18;       // "Datas error"
constexpr int TriangleSlot = 139;        // "triangles data error"
constexpr int IndentSlot = 140;          // "Indent not define"
constexpr int DataErrorSlot = 141;       // "data error"
constexpr int ArcShorterSlot = 142;      // "Segments lenght must be larger than span"
constexpr int SegmentUndefinedSlot = 143;
constexpr int RadiusSlot = 144;          // "Radius must be define"
constexpr int SidePointsSlot = 146;      // "Dots quantity not defined"
constexpr int PolygonPointsSlot = 147;   // "Points quantity not defined"
constexpr int ImageSlot = 148;           // "Image not define"
constexpr int PictureSizeSlot = 149;     // "Rectangle error"
constexpr int RectangleSlot = 153;       // "Rectangles sides error"
constexpr int FlagPoint = 555;

// By the time a kind's function calls this, RefusedBox has turned away text that is not a number,
// so what arrives here is a number or blank.
double N(const std::string &field)
{
    return FieldNumber(field);
}

// A refusal carries a slot but no text. An empty BuiltStatement differs from it: it has neither,
// so the caller has nothing to write and nothing to show.
BuiltStatement Refused(int slot, std::string suffix = {})
{
    return BuiltStatement{std::nullopt, slot, std::move(suffix)};
}

// The one place where a statement text is made. The position is a radio choice for some kinds and
// a fixed number for others, and the anchor is usually the corner selector, so a new kind has to
// settle both before it calls this.
BuiltStatement Written(int id, int kind, int position, int kindValue, int anchor,
                       std::vector<double> values)
{
    outline::FormTokens tokens;
    tokens.id = id;
    tokens.kind = kind;
    tokens.position = position;
    tokens.kindValue = kindValue;
    tokens.anchor = anchor;
    tokens.values = std::move(values);
    return BuiltStatement{outline::WriteFormStatement(tokens), std::nullopt, {}};
}

int K(FormKind kind)
{
    return static_cast<int>(kind);
}

// The values as the written statement holds them: its next edit reads those back and checks
// them again, so a value the writing rounds away must be refused now.
std::vector<double> StoredValues(const BuiltStatement &built)
{
    // A refused statement has no text and text that cannot be read gives no tokens; both end as an
    // empty list. Callers therefore test the size before they index into the result.
    const std::optional<outline::FormTokens> tokens =
        built.text ? outline::ReadFormTokens(*built.text) : std::nullopt;
    return tokens ? tokens->values : std::vector<double>{};
}

// A box of a page that reads a number, and the message that names it when it holds none.
struct NumberBox {
    // Refers to the string inside the dialog state instead of copying it, so a list of boxes must
    // not outlive the EditFState it was made from.
    const std::string &text;
    int slot;
};

// The boxes a statement of the kind reads numbers from.
std::vector<NumberBox> NumberBoxes(const EditFState &s, int kind)
{
    // Shorter names for the two slots used most below. The order of the boxes in a list matters:
    // RefusedBox stops at the first faulty one, so that box decides which message the user sees.
    const int offset = IndentSlot, count = SidePointsSlot;
    switch (static_cast<FormKind>(kind)) {
    case FormKind::Triangle:
        return {{s.EditF1_l1, offset}, {s.EditF1_l2, offset}, {s.EditF1_l3, offset},
                {s.EditF1_a, TriangleSlot}, {s.EditF1_b, TriangleSlot},
                {s.EditF1_c, TriangleSlot}};
    case FormKind::Rectangle:
        return {{s.EditF2_l1, offset}, {s.EditF2_l2, offset}, {s.EditF2_l3, offset},
                {s.EditF2_a, RectangleSlot}, {s.EditF2_b, RectangleSlot}};
    case FormKind::Parallelogram:
        return {{s.EditF3_l1, offset}, {s.EditF3_l2, offset}, {s.EditF3_l3, offset},
                {s.EditF3_l4, offset}, {s.EditF3_a, offset}, {s.EditF3_b, offset}};
    case FormKind::Trapezoid:
        return {{s.EditF4_l1, offset}, {s.EditF4_l2, offset}, {s.EditF4_l3, offset},
                {s.EditF4_l4, offset}, {s.EditF4_l5, offset}, {s.EditF4_l6, offset},
                {s.EditF4_a, DataErrorSlot}};
    case FormKind::Segment:
        return {{s.EditF5_S, SegmentUndefinedSlot}, {s.EditF5_l1, SegmentUndefinedSlot},
                {s.EditF5_h, SegmentUndefinedSlot}, {s.EditF5_c, offset}, {s.EditF5_N, count}};
    case FormKind::CutCorner:
        return {{s.EditF6_l1, offset}, {s.EditF6_l2, offset}};
    case FormKind::Circle:
        return {{s.EditF7_l1, offset}, {s.EditF7_l2, offset}, {s.EditF7_a, DataErrorSlot},
                {s.EditF7_r1, RadiusSlot}, {s.EditF7_N, count}};
    case FormKind::SidePolygon:
        return {{s.EditF8_l1, offset}, {s.EditF8_l2, offset}, {s.EditF8_l3, offset},
                {s.EditF8_N, count}};
    case FormKind::Ellipse:
        return {{s.EditF9_l1, offset}, {s.EditF9_l2, offset}, {s.EditF9_a, DataErrorSlot},
                {s.EditF9_r1, RadiusSlot}, {s.EditF9_r2, RadiusSlot}, {s.EditF9_N, count}};
    case FormKind::Rhombus:
        return {{s.EditF10_l1, offset}, {s.EditF10_l2, offset}, {s.EditF10_l3, offset},
                {s.EditF10_a, DatasErrorSlot}, {s.EditF10_b, DatasErrorSlot}};
    case FormKind::LevelTransition: {
        std::vector<NumberBox> boxes;
        // Row 0 holds the fixed headings, so the typed values start at row 1. A grid without rows
        // gives no boxes, because the loop then ends before its first step.
        for (std::size_t r = 1; r < s.StringOtst.size(); ++r)
            boxes.push_back({s.StringOtst[r][1], offset});
        return boxes;
    }
    case FormKind::ShiftPoint:
        return {{s.EditF12_l1, DataErrorSlot}, {s.EditF12_l2, DataErrorSlot}};
    case FormKind::ShiftContour:
        return {{s.EditF13_l1, DataErrorSlot}, {s.EditF13_l2, DataErrorSlot}};
    case FormKind::RotateContour:
        return {{s.EditF14_l1, DataErrorSlot}};
    case FormKind::ShiftSide:
        return {{s.EditF18_l1, DataErrorSlot}, {s.EditF18_l2, DataErrorSlot}};
    case FormKind::Polygon: {
        std::vector<NumberBox> boxes{{s.EditF15_N, PolygonPointsSlot}};
        for (std::size_t r = 1; r < s.StringF15.size(); ++r) {
            boxes.push_back({s.StringF15[r][1], DataErrorSlot});
            boxes.push_back({s.StringF15[r][2], DataErrorSlot});
        }
        return boxes;
    }
    case FormKind::Picture:
        return {{s.EditF16_l1, offset}, {s.EditF16_l2, offset}, {s.EditF16_l3, DataErrorSlot},
                {s.EditF16_a, PictureSizeSlot}, {s.EditF16_b, PictureSizeSlot}};
    case FormKind::RoundCorner:
        return {{s.EditF17_l1, offset}, {s.EditF17_l2, offset}, {s.EditF17_l3, count}};
    case FormKind::ContourLevelTransition:
        return {{s.EditF19_l1, DataErrorSlot}};
    default:
        return {};
    }
}

// "3O" typed for 30 was written as 3: a box that is not empty must hold a number as a whole.
std::optional<BuiltStatement> RefusedBox(const EditFState &s, int kind)
{
    // A blank box passes, and the kind's own check decides whether the value may be missing. With
    // "12" in the first box and "3O" in the second, the slot of the second box is returned.
    for (const NumberBox &box : NumberBoxes(s, kind)) {
        const bool blank = box.text.find_first_not_of(" \t\r\n") == std::string::npos;
        // 1e300 was written into the statement, which the plan then refused to read
        if (!blank && !session::ReadTypedValue(box.text, session::Offsets))
            return Refused(box.slot);
    }
    return std::nullopt;
}

// The kind the active page writes.
int KindOfPage(const EditFState &s)
{
    switch (s.PageControl2) {
    case TransformPage: {
        // Indexed by the inner page, so the order has to follow the order in which the dialog adds
        // its inner tabs: point, contour, rotation, side. An index outside the four gives -1, a
        // kind without boxes.
        static constexpr std::array<FormKind, 4> transforms{
            FormKind::ShiftPoint, FormKind::ShiftContour, FormKind::RotateContour,
            FormKind::ShiftSide};
        return s.PageControl5 >= 0 && s.PageControl5 < static_cast<int>(transforms.size())
                   ? K(transforms[static_cast<std::size_t>(s.PageControl5)])
                   : -1;
    }
    case PolygonPage:
        return K(FormKind::Polygon);
    case PicturePage:
        return K(FormKind::Picture);
    case RoundCornerPage:
        return K(FormKind::RoundCorner);
    case ContourLevelPage:
        return K(FormKind::ContourLevelTransition);
    default:
        return s.PageControl2; // the pages before the transforms serve the kind of their number
    }
}

// The law of cosines: the cosine of the angle opposite a must lie between -1 and 1. Sides 3, 4, 5
// give 0.8 and close; 10, 4, 5 give -1.475 and do not. Testing the signs first also keeps the
// divisions by b and c away from 0.
bool TriangleCloses(double a, double b, double c)
{
    return a > 0 && b > 0 && c > 0 && std::abs((c * c + b * b - a * a) * 0.5 / c / b) <= 1;
}

BuiltStatement Triangle(const EditFState &s, int id)
{
    const double a = N(s.EditF1_a), b = N(s.EditF1_b), c = N(s.EditF1_c);
    if (!TriangleCloses(a, b, c))
        return Refused(TriangleSlot);
    BuiltStatement built = Written(id, K(FormKind::Triangle), s.RadioGroupF1, 3, s.UpDownF1,
                                   {N(s.EditF1_l1), N(s.EditF1_l2), N(s.EditF1_l3), a, b, c});
    const std::vector<double> stored = StoredValues(built);
    // The sides sit at places 3 to 5, behind the three offsets. Besides a side that vanishes, this
    // catches a nearly flat triangle that stops closing once its sides are rounded.
    if (stored.size() < 6 || !TriangleCloses(stored[3], stored[4], stored[5]))
        return Refused(TriangleSlot); // a side of 0.00001 is written as 0
    return built;
}

BuiltStatement Rectangle(const EditFState &s, int id)
{
    const double a = N(s.EditF2_a), b = N(s.EditF2_b);
    // Written as a negated comparison so that a NaN is refused as well; a plain "a <= 0" would let
    // it through. The other size checks of this kind follow the same form.
    if (!(a > 0 && b > 0))
        return Refused(RectangleSlot);
    return Written(id, K(FormKind::Rectangle), s.RadioGroupF2, 4, s.UpDownF2,
                   {N(s.EditF2_l1), N(s.EditF2_l2), N(s.EditF2_l3), a, b,
                    s.CheckBoxF2 ? 1.0 : 0.0});
}

// Adding and editing make the same check but report it under different slots, so the caller passes
// the slot in. The check covers a and l2; the other four values are written as typed.
BuiltStatement Parallelogram(const EditFState &s, int id, int refusal)
{
    if (!(N(s.EditF3_a) > 0 && N(s.EditF3_l2) > 0))
        return Refused(refusal);
    return Written(id, K(FormKind::Parallelogram), s.RadioGroupF3, 4, s.UpDownF3,
                   {N(s.EditF3_l1), N(s.EditF3_l2), N(s.EditF3_l3), N(s.EditF3_l4),
                    N(s.EditF3_a), N(s.EditF3_b)});
}

BuiltStatement Trapezoid(const EditFState &s, int id)
{
    if (!(N(s.EditF4_l2) > 0 && N(s.EditF4_l5) > 0))
        return Refused(DataErrorSlot);
    return Written(id, K(FormKind::Trapezoid), s.RadioGroupF4, 4, s.UpDownF4,
                   {N(s.EditF4_l1), N(s.EditF4_l2), N(s.EditF4_l3), N(s.EditF4_l4),
                    N(s.EditF4_l5), N(s.EditF4_l6), N(s.EditF4_a)});
}

BuiltStatement Segment(const EditFState &s, int id, const StatementContext &context)
{
    const double arc = N(s.EditF5_S), height = N(s.EditF5_h), l1 = N(s.EditF5_l1);
    if (!(arc > 0) && !(height > 0))
        return Refused(SegmentUndefinedSlot);
    // An l1 of 0 means that no chord was typed. The length is then taken from the plan, and the
    // comparison of arc and chord is left out both here and after writing.
    const bool fromSide = l1 == 0;
    if (!fromSide && arc > 0 && !(arc > l1))
        return Refused(ArcShorterSlot);
    // the side it stands on, whatever the arc's length: the plan lengthens an arc not longer
    // than its chord
    const double chord = fromSide ? SideLengthAtPoint(context.contours, s.UpDownF5) : l1;
    // The chord goes into the place of l1 even when it was measured from the plan, and the arc
    // comes last. The check below depends on these places: chord at 1, arc at 4.
    BuiltStatement built =
        Written(id, K(FormKind::Segment), s.RadioGroupF5, 4, s.UpDownF5,
                {height, chord, N(s.EditF5_c), static_cast<double>(FieldInteger(s.EditF5_N)),
                 arc});
    // a typed chord and arc, as written, are checked as a later edit does
    const std::vector<double> stored = StoredValues(built);
    // With l1 = 100 an arc of 100 is refused by the earlier test. An arc a hair longer passes that
    // one, yet may equal the chord once both are rounded; this test catches it before the
    // statement is handed out.
    if (!fromSide && stored.size() >= 5 && stored[4] > 0 && stored[1] > 0
        && !(stored[4] > stored[1]))
        return Refused(ArcShorterSlot);
    return built;
}

// Has no size check of its own. The kind value is 2 for a new statement and 4 for a rewritten one,
// which is why the caller supplies it.
BuiltStatement CutCorner(const EditFState &s, int id, int kindValue)
{
    return Written(id, K(FormKind::CutCorner), 0, kindValue, s.UpDownF6,
                   {N(s.EditF6_l1), N(s.EditF6_l2)});
}

// The two callers accept different radii: adding needs a whole part of at least 1, editing needs a
// value above 0. A radius of 0.6 is thus refused for a new circle and kept for a stored one.
BuiltStatement Circle(const EditFState &s, int id, int kindValue, bool radiusAccepted)
{
    if (!radiusAccepted)
        return Refused(RadiusSlot);
    return Written(id, K(FormKind::Circle), 2, kindValue, s.UpDownF7,
                   {N(s.EditF7_l1), N(s.EditF7_l2), N(s.EditF7_a), N(s.EditF7_r1),
                    static_cast<double>(s.RadioGroupF7),
                    static_cast<double>(FieldInteger(s.EditF7_N))});
}

// The point count is written as the number it reads, and only within the page's range: a
// typed text could carry ";" or "," into the script.
BuiltStatement SidePolygon(const EditFState &s, int id)
{
    const int n = FieldInteger(s.EditF8_N);
    if (n < MinSidePolygonPoints || n > MaxSidePolygonPoints)
        return Refused(SidePointsSlot);
    std::vector<double> values{N(s.EditF8_l1), N(s.EditF8_l2), N(s.EditF8_l3)};
    // Three values for a node, in tree order. A polygon of 4 corners has 6 nodes and gives 3 + 6 *
    // 3 + 3 = 24 values in all.
    for (const SidesNode &node : s.TreeViewF9) {
        values.push_back(node.Rec.I);
        values.push_back(node.Rec.J);
        values.push_back(node.Rec.Length);
    }
    values.push_back(FlagPoint);
    values.push_back(FlagPoint);
    values.push_back(s.CheckBoxF8 ? 1 : 0);
    return Written(id, K(FormKind::SidePolygon), 2, n, s.UpDownF8, std::move(values));
}

// Takes a finished refusal instead of a yes or no, because adding and editing differ in the slot
// and editing also appends a suffix that names the field.
BuiltStatement Ellipse(const EditFState &s, int id, int kindValue,
                       std::optional<BuiltStatement> refusal)
{
    if (refusal)
        return *refusal;
    // The point count comes before the radio choice here, while the circle writes the radio choice
    // first. Copying the list from one to the other would swap the two.
    return Written(id, K(FormKind::Ellipse), 2, kindValue, s.UpDownF9,
                   {N(s.EditF9_l1), N(s.EditF9_l2), N(s.EditF9_a), N(s.EditF9_r1),
                    N(s.EditF9_r2), static_cast<double>(FieldInteger(s.EditF9_N)),
                    static_cast<double>(s.RadioGroupF9)});
}

BuiltStatement Rhombus(const EditFState &s, int id)
{
    const double a = N(s.EditF10_a), d = N(s.EditF10_b);
    // Two sides of length a can span d only while d is shorter than both together: for a = 50, 99
    // passes and 100 is refused. With a = 0 nothing passes, since 0 < 0 is false.
    if (!(std::abs(d) < 2 * std::abs(a)))
        return Refused(DatasErrorSlot);
    return Written(id, K(FormKind::Rhombus), 2, 4, s.UpDownF10,
                   {N(s.EditF10_l1), N(s.EditF10_l2), N(s.EditF10_l3), a, d});
}

BuiltStatement DeletedCorner(const EditFState &s, int id)
{
    return Written(id, K(FormKind::DeletedCorner), 1, 0, s.UpDownF11, {});
}

BuiltStatement LevelTransition(const EditFState &s, int id)
{
    // The statement has one anchor but this kind needs two corners, so the second corner leads the
    // values and the offsets of the grid rows follow it.
    std::vector<double> values{static_cast<double>(s.UpDownF12_2)};
    for (std::size_t r = 1; r < s.StringOtst.size(); ++r)
        values.push_back(N(s.StringOtst[r][1]));
    return Written(id, K(FormKind::LevelTransition), s.CheckL ? 1 : 0, s.RadioOtstV,
                   s.UpDownF12_1, std::move(values));
}

BuiltStatement ShiftPoint(const EditFState &s, int id)
{
    return Written(id, K(FormKind::ShiftPoint), 3, 0, s.UpDownF12,
                   {N(s.EditF12_l1), N(s.EditF12_l2)});
}

BuiltStatement ShiftContour(const EditFState &s, int id)
{
    // The anchor holds the index of the contour here, not a corner. The rotation below does it the
    // other way round: its anchor is a corner and the contour is its first value.
    return Written(id, K(FormKind::ShiftContour), 3, 0, s.ComboCont,
                   {N(s.EditF13_l1), N(s.EditF13_l2)});
}

BuiltStatement RotateContour(const EditFState &s, int id)
{
    return Written(id, K(FormKind::RotateContour), 3, 0, s.UpDownF14,
                   {static_cast<double>(s.ComboCont1), N(s.EditF14_l1)});
}

BuiltStatement ShiftSide(const EditFState &s, int id)
{
    return Written(id, K(FormKind::ShiftSide), 3, 0, s.UpDownF18,
                   {N(s.EditF18_l1), N(s.EditF18_l2)});
}

BuiltStatement Polygon(const EditFState &s, int id)
{
    const int n = FieldInteger(s.EditF15_N);
    if (n < 1)
        return Refused(PolygonPointsSlot);
    // The count leads the list, and the two numbers of a point follow as a pair from grid row 1
    // on.
    std::vector<double> values{static_cast<double>(n)};
    for (std::size_t r = 1; r < s.StringF15.size(); ++r) {
        values.push_back(N(s.StringF15[r][1]));
        values.push_back(N(s.StringF15[r][2]));
    }
    return Written(id, K(FormKind::Polygon), 2, 2, s.UpDownF15, std::move(values));
}

BuiltStatement Picture(const EditFState &s, int id, const StatementContext &context)
{
    // The size is tested before the image, so a page that lacks both reports the size first.
    if (!(N(s.EditF16_a) > 0))
        return Refused(PictureSizeSlot);
    if (!context.imageId)
        return Refused(ImageSlot);
    return Written(id, K(FormKind::Picture), 2, 4, s.UpDownF16,
                   {N(s.EditF16_l1), N(s.EditF16_l2), N(s.EditF16_l3), N(s.EditF16_a),
                    N(s.EditF16_b), static_cast<double>(*context.imageId)});
}

BuiltStatement RoundCorner(const EditFState &s, int id)
{
    if (!(N(s.EditF17_l1) > 0 && N(s.EditF17_l2) > 0 && N(s.EditF17_l3) > 0))
        return Refused(DataErrorSlot);
    return Written(id, K(FormKind::RoundCorner), s.RadioGroupF17, 3, s.UpDownF17,
                   {N(s.EditF17_l1), N(s.EditF17_l2),
                    static_cast<double>(FieldInteger(s.EditF17_l3))});
}

BuiltStatement ContourLevel(const EditFState &s, int id, int position, int kindValue)
{
    if (!(N(s.EditF19_l1) > 0))
        return Refused(DataErrorSlot);
    return Written(id, K(FormKind::ContourLevelTransition), position, kindValue, s.UpDownF19,
                   {N(s.EditF19_l1)});
}

} // namespace

BuiltStatement AddStatement(const EditFState &s, int id, const StatementContext &context)
{
    // Has to come before the kind's function, whose number reading would take the front part of a
    // mistyped text as the value.
    if (std::optional<BuiltStatement> refused = RefusedBox(s, KindOfPage(s)))
        return *refused;
    switch (s.PageControl2) {
    case TrianglePage:
        return Triangle(s, id);
    case RectanglePage:
        return Rectangle(s, id);
    case ParallelogramPage:
        return Parallelogram(s, id, DataErrorSlot);
    case TrapezoidPage:
        return Trapezoid(s, id);
    case SegmentPage:
        return Segment(s, id, context);
    case CutCornerPage:
        return CutCorner(s, id, 2);
    case CirclePage: // only the whole part of the radius counts here
        return Circle(s, id, 2, FieldInteger(s.EditF7_r1) >= 1);
    case SidePolygonPage:
        return SidePolygon(s, id);
    case EllipsePage:
        return Ellipse(s, id, 2,
                       FieldInteger(s.EditF9_r1) < 1 ? std::optional(Refused(RadiusSlot))
                                                     : std::nullopt);
    case RhombusPage:
        return Rhombus(s, id);
    case DeletedCornerPage:
        return DeletedCorner(s, id);
    case LevelTransitionPage:
        return LevelTransition(s, id);
    case TransformPage:
        switch (s.PageControl5) {
        case ShiftPointTab:
            return ShiftPoint(s, id);
        case ShiftContourTab: // without a chosen contour nothing is added, and nothing said
            return s.ComboCont >= 0 ? ShiftContour(s, id) : BuiltStatement{};
        case RotateTab:
            return s.ComboCont1 >= 0 ? RotateContour(s, id) : BuiltStatement{};
        case ShiftSideTab:
            return ShiftSide(s, id);
        default:
            return {};
        }
    case PolygonPage:
        return Polygon(s, id);
    case PicturePage:
        return Picture(s, id, context);
    case RoundCornerPage:
        return RoundCorner(s, id);
    case ContourLevelPage:
        return ContourLevel(s, id, 0, 3);
    default:
        return {};
    }
}

BuiltStatement EditStatement(const EditFState &s, const outline::FormTokens &stored,
                             const StatementContext &context)
{
    const int id = stored.id;
    // Checks the boxes of the stored kind, not those of the active page, because the stored kind
    // also decides which function rewrites the statement.
    if (std::optional<BuiltStatement> refused = RefusedBox(s, stored.kind))
        return *refused;
    switch (static_cast<FormKind>(stored.kind)) {
    case FormKind::Triangle:
        return Triangle(s, id);
    case FormKind::Rectangle:
        return Rectangle(s, id);
    case FormKind::Parallelogram:
        return Parallelogram(s, id, IndentSlot);
    case FormKind::Trapezoid:
        return Trapezoid(s, id);
    case FormKind::Segment:
        return Segment(s, id, context);
    case FormKind::CutCorner:
        return CutCorner(s, id, 4);
    case FormKind::Circle:
        return Circle(s, id, 0, N(s.EditF7_r1) > 0);
    case FormKind::SidePolygon:
        return SidePolygon(s, id);
    case FormKind::Ellipse:
        return Ellipse(s, id, 0,
                       N(s.EditF9_r1) > 0 ? std::nullopt
                                          : std::optional(Refused(DatasErrorSlot, ": r1")));
    case FormKind::Rhombus:
        return Rhombus(s, id);
    case FormKind::DeletedCorner:
        return DeletedCorner(s, id);
    case FormKind::LevelTransition:
        return LevelTransition(s, id);
    case FormKind::ShiftPoint:
        return ShiftPoint(s, id);
    case FormKind::ShiftContour:
        return ShiftContour(s, id); // an unchosen contour is written as -1
    case FormKind::RotateContour:
        return RotateContour(s, id);
    case FormKind::Polygon:
        return Polygon(s, id);
    case FormKind::Picture:
        return Picture(s, id, context);
    case FormKind::RoundCorner:
        return RoundCorner(s, id);
    case FormKind::ShiftSide:
        return ShiftSide(s, id);
    case FormKind::ContourLevelTransition:
        return ContourLevel(s, id, 2, 0);
    default:
        return {};
    }
}

} // namespace additions
