// The table of shape kinds: for each kind its additions list entry and its steps in the
// contour assembly.
#include "plan/assemblysteps.h"

#include "outline/cornername.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace plan {

namespace {

using outline::FormKind;

// Upper bound for a corner number in EntryTexts::Name, so that its conversion to int stays
// defined.
constexpr int MaxCountShown = INT_MAX;

// Slots of the message table.
constexpr int RelativeToSlot = 41; // "Relative to "
// These slots hold the words of the additions list. The cut-out sources use constants of the same
// name for error messages: CircleSlot is 68 here but 11 there, EllipseSlot 70 here but 13 there,
// so the values cannot be exchanged.
constexpr int TriangleSlot = 62;
constexpr int RectangleSlot = 63;
constexpr int ParallelogramSlot = 64;
constexpr int TrapeziumSlot = 65;
constexpr int SegmentSlot = 66;
constexpr int CutCornerSlot = 67;
constexpr int CircleSlot = 68;
constexpr int SidePolygonSlot = 69;
constexpr int EllipseSlot = 70;
constexpr int RhombSlot = 71;
constexpr int RemovedAngleSlot = 72;
constexpr int LevelTransitionSlot = 73;
constexpr int ShiftSlot = 74;
constexpr int ShiftContourSlot = 75;
constexpr int RotationContourSlot = 76;
constexpr int PolygonFromSlot = 77;
constexpr int PointsSlot = 78;
constexpr int RotationSlot = 79;
constexpr int ImageSlot = 80;
constexpr int RoundAngleSlot = 81;
constexpr int ShiftSideSlot = 82;
constexpr int ContourLevelSlot = 83;

// Starts with a blank, which separates it from the shape's word. The trapezium writes its own
// marker without one.
const QString Cut = QStringLiteral(" -cut-");

// The position marker of an entry.
QString Marker(int position)
{
    // The default branch stands for position 2: the entries that pass a position in have already
    // refused other values through Placed.
    switch (position) {
    case 0:
        return QStringLiteral(" -ext-");
    case 1:
        return QStringLiteral(" -int-");
    default:
        return Cut;
    }
}

bool Placed(const ShapeStatement &st, int highest)
{
    // Kinds that can be a cut-out pass 2 as highest. The segment and the rounded corner pass 1, as
    // they have a splice step but no cut-out step in the table.
    return st.form.position >= 0 && st.form.position <= highest;
}

// "l1=" F(V0) "," ... for the labelled values.
QString Fields(const EntryTexts &t, std::initializer_list<std::pair<const char *, double>> fields)
{
    QString text;
    for (const auto &[label, value] : fields) {
        // The comma goes before each field but the first, so the result can be set between
        // brackets or followed by a further ",N=" without trimming. Labels are read as Latin-1 and
        // must stay within it.
        if (!text.isEmpty())
            text += QLatin1Char(',');
        text += QLatin1String(label) + QLatin1Char('=') + t.F(value);
    }
    return text;
}

QString Names(const ShapeStatement &st)
{
    // A side is named by its two ends, the anchor corner and the number after it; Name below is
    // for entries that concern a single corner.
    return EntryTexts::Names(st.form.anchor);
}

QString Name(const ShapeStatement &st)
{
    return EntryTexts::Name(st.form.anchor);
}

std::optional<QString> EntryTriangle(const ShapeStatement &st, const EntryTexts &t)
{
    // An entry of std::nullopt means that the position fits no marker. The shape entries share one
    // layout: word, marker, corner names, then the labelled values in brackets. The labels follow
    // the statement's value order, so reordering the fields would mislabel numbers.
    if (!Placed(st, 2))
        return std::nullopt;
    return t.M(TriangleSlot) + Marker(st.form.position) + Names(st) + QStringLiteral("=[")
         + Fields(t, {{"l1", st.V(0)}, {"l2", st.V(1)}, {"l3", st.V(2)}, {"a", st.V(3)},
                      {"b", st.V(4)}, {"c", st.V(5)}})
         + QLatin1Char(']');
}

std::optional<QString> EntryRectangle(const ShapeStatement &st, const EntryTexts &t)
{
    if (!Placed(st, 2))
        return std::nullopt;
    return t.M(RectangleSlot) + Marker(st.form.position) + Names(st) + QStringLiteral("=[")
         + Fields(t, {{"l1", st.V(0)}, {"l2", st.V(1)}, {"l3", st.V(2)}, {"a", st.V(3)},
                      {"b", st.V(4)}})
         + QLatin1Char(']');
}

std::optional<QString> EntryParallelogram(const ShapeStatement &st, const EntryTexts &t)
{
    if (!Placed(st, 2))
        return std::nullopt;
    return t.M(ParallelogramSlot) + Marker(st.form.position) + Names(st) + QStringLiteral("=[")
         + Fields(t, {{"l1", st.V(0)}, {"l2", st.V(1)}, {"l3", st.V(2)}, {"l4", st.V(3)},
                      {"l5", st.V(4)}, {"l6", st.V(5)}})
         + QLatin1Char(']');
}

std::optional<QString> EntryTrapezoid(const ShapeStatement &st, const EntryTexts &t)
{
    if (!Placed(st, 2))
        return std::nullopt;
    // This head has to match the one CutOutName builds for a trapezium, so that the list entry and
    // the contour's name read alike.
    const QString marker = st.form.position == 2 ? QStringLiteral("-cut-")
                                                 : Marker(st.form.position);
    return t.M(TrapeziumSlot) + marker + Names(st) + QStringLiteral("=[")
         + Fields(t, {{"l1", st.V(0)}, {"l2", st.V(1)}, {"l3", st.V(2)}, {"l4", st.V(3)},
                      {"l5", st.V(4)}, {"l6", st.V(5)}, {"a", st.V(6)}})
         + QLatin1Char(']');
}

std::optional<QString> EntrySegment(const ShapeStatement &st, const EntryTexts &t)
{
    if (!Placed(st, 1))
        return std::nullopt;
    // The arc is the last value but is shown first, and a statement without it shows S as 0. N
    // comes from value 3.
    const double arc = st.Has(4) ? st.V(4) : 0;
    return t.M(SegmentSlot) + Marker(st.form.position) + Names(st) + QStringLiteral("=[")
         + Fields(t, {{"S", arc}, {"h", st.V(0)}, {"l1", st.V(1)}, {"c", st.V(2)}})
         + QStringLiteral(",N=") + EntryTexts::I(st.V(3)) + QLatin1Char(']');
}

std::optional<QString> EntryCutCorner(const ShapeStatement &st, const EntryTexts &t)
{
    // The marker is fixed and the position is not looked at, so this entry is written for whatever
    // position the statement holds.
    return t.M(CutCornerSlot) + QStringLiteral(" -int-") + Names(st) + QStringLiteral("=[")
         + Fields(t, {{"l1", st.V(0)}, {"l2", st.V(1)}}) + QLatin1Char(']');
}

std::optional<QString> EntryCircle(const ShapeStatement &st, const EntryTexts &t)
{
    // N is shown as written, not as used: a count of 0 reads N=0 here while the circle is drawn
    // with 10 points. Value 2 is listed as "a" although CutOutCircle does not use it, and value 4,
    // the placement mode, is not listed.
    return t.M(CircleSlot) + Cut + Names(st) + QStringLiteral("=[")
         + Fields(t, {{"l1", st.V(0)}, {"l2", st.V(1)}, {"a", st.V(2)}, {"R", st.V(3)}})
         + QStringLiteral(",N=") + EntryTexts::I(st.V(5)) + QLatin1Char(']');
}

std::optional<QString> EntrySidePolygon(const ShapeStatement &st, const EntryTexts &t)
{
    // The number shown is the statement's own count. At 250 points the entry says 250, while
    // CutOutSidePolygon builds with 200 and reports it.
    return t.M(SidePolygonSlot) + Cut + Names(st) + QStringLiteral("=[")
         + Fields(t, {{"l1", st.V(0)}, {"l2", st.V(1)}, {"l3", st.V(2)}})
         + QStringLiteral(",Кол-во точек=") + QString::number(st.form.kindValue)
         + QLatin1Char(']');
}

std::optional<QString> EntryEllipse(const ShapeStatement &st, const EntryTexts &t)
{
    // Value 2 is the turn in degrees, and r1 and r2 are the radii across and along the side. As
    // with the circle, N is the written count before PointCount replaces or limits it.
    return t.M(EllipseSlot) + Cut + Names(st) + QStringLiteral("=[")
         + Fields(t, {{"l1", st.V(0)}, {"l2", st.V(1)}, {"a", st.V(2)}, {"r1", st.V(3)},
                      {"r2", st.V(4)}})
         + QStringLiteral(",N=") + EntryTexts::I(st.V(5)) + QLatin1Char(']');
}

std::optional<QString> EntryRhombus(const ShapeStatement &st, const EntryTexts &t)
{
    return t.M(RhombSlot) + Cut + Names(st) + QStringLiteral("=[")
         + Fields(t, {{"l1", st.V(0)}, {"l2", st.V(1)}, {"l3", st.V(2)}, {"a", st.V(3)},
                      {"d", st.V(4)}})
         + QLatin1Char(']');
}

std::optional<QString> EntryDeletedCorner(const ShapeStatement &st, const EntryTexts &t)
{
    return t.M(RemovedAngleSlot) + QStringLiteral(" -") + Name(st);
}

std::optional<QString> EntryLevelTransition(const ShapeStatement &st, const EntryTexts &t)
{
    // Guards the subtraction below as well: with no values at all the unsigned bound would wrap
    // round to a huge number.
    if (st.writtenValues < 2)
        return std::nullopt;
    QString text = t.M(LevelTransitionSlot) + QLatin1Char(' ') + Name(st) + QStringLiteral(" - ")
                 + EntryTexts::Name(st.V(0)) + QStringLiteral(" [");
    // value 0 is the end point; the last value is the 0 of the writer's closing ","
    const std::size_t offsets = st.writtenValues - 1;
    // The bound is exclusive. Four written values (end point, two offsets, closing 0) give a bound
    // of 3, so j runs over 1 and 2: l1 is followed by a comma and l2 by the closing bracket.
    for (std::size_t j = 1; j < offsets; ++j)
        text += QLatin1Char('l') + QString::number(j) + QLatin1Char('=') + t.F(st.V(j))
              + QLatin1Char(j + 1 == offsets ? ']' : ',');
    return text;
}

std::optional<QString> EntryShiftPoint(const ShapeStatement &st, const EntryTexts &t)
{
    return t.M(ShiftSlot) + QStringLiteral(" -") + Name(st) + QStringLiteral(" [")
         + Fields(t, {{"DX", st.V(0)}, {"DY", st.V(1)}}) + QLatin1Char(']');
}

std::optional<QString> EntryShiftContour(const ShapeStatement &st, const EntryTexts &t)
{
    // The anchor is printed as a plain number here, because it selects a contour and not a corner.
    return t.M(ShiftContourSlot) + QString::number(st.form.anchor) + QStringLiteral(" [")
         + Fields(t, {{"DX", st.V(0)}, {"DY", st.V(1)}}) + QLatin1Char(']');
}

std::optional<QString> EntryRotateContour(const ShapeStatement &st, const EntryTexts &t)
{
    // The roles differ from the contour shift: value 0 is the contour's number, and the anchor is
    // the corner named after "Relative to".
    return t.M(RotationContourSlot) + EntryTexts::I(st.V(0)) + QLatin1Char(' ')
         + t.M(RelativeToSlot) + QLatin1Char(' ') + Name(st) + QStringLiteral(" [")
         + t.M(RotationSlot) + QLatin1Char('=') + t.F(st.V(1)) + QLatin1Char(']');
}

std::optional<QString> EntryPolygon(const ShapeStatement &st, const EntryTexts &t)
{
    // Shows the written count. CutOutPolygon takes its points from the pairs that are present, so
    // the two can differ.
    return t.M(PolygonFromSlot) + Name(st) + QStringLiteral(" [") + t.M(PointsSlot)
         + QLatin1Char('=') + EntryTexts::I(st.V(0)) + QLatin1Char(']');
}

std::optional<QString> EntryPicture(const ShapeStatement &st, const EntryTexts &t)
{
    // The number in the first brackets is value 5, out of value order, and value 4 is not shown.
    // The table gives this kind an entry alone, so it takes no part in the contour assembly.
    return t.M(ImageSlot) + QLatin1Char('[') + EntryTexts::I(st.V(5)) + QStringLiteral("] ")
         + t.M(RelativeToSlot) + Name(st) + QStringLiteral(" [")
         + Fields(t, {{"l1", st.V(0)}, {"l2", st.V(1)}}) + QLatin1Char(',') + t.M(RotationSlot)
         + QLatin1Char('=') + t.F(st.V(2)) + QStringLiteral(",a=") + t.F(st.V(3))
         + QLatin1Char(']');
}

std::optional<QString> EntryRoundCorner(const ShapeStatement &st, const EntryTexts &t)
{
    // A rounded corner is either outside or inside. It is named by its single corner, unlike the
    // shapes that sit on a side.
    if (!Placed(st, 1))
        return std::nullopt;
    return t.M(RoundAngleSlot) + Marker(st.form.position) + Name(st) + QStringLiteral("=[")
         + Fields(t, {{"l1", st.V(0)}, {"l2", st.V(1)}}) + QStringLiteral(",N=")
         + EntryTexts::I(st.V(2)) + QLatin1Char(']');
}

std::optional<QString> EntryShiftSide(const ShapeStatement &st, const EntryTexts &t)
{
    return t.M(ShiftSideSlot) + QStringLiteral(" -") + Names(st) + QStringLiteral(" [")
         + Fields(t, {{"DX", st.V(0)}, {"DY", st.V(1)}}) + QLatin1Char(']');
}

std::optional<QString> EntryContourLevelTransition(const ShapeStatement &st, const EntryTexts &t)
{
    return t.M(ContourLevelSlot) + QStringLiteral("  -") + Name(st) + QStringLiteral(" [")
         + Fields(t, {{"l1", st.V(0)}}) + QLatin1Char(']');
}

// The name of the contour a cut-out appends: its entry's head.
QString CutOutName(const ShapeStatement &st, const EntryTexts &t)
{
    // These two have heads that differ from the common form: the trapezium's marker lacks the
    // leading blank, and the polygon names one corner and has no marker.
    switch (static_cast<FormKind>(st.form.kind)) {
    case FormKind::Trapezoid:
        return t.M(TrapeziumSlot) + QStringLiteral("-cut-") + Names(st);
    case FormKind::Polygon:
        return t.M(PolygonFromSlot) + Name(st);
    default:
        break;
    }
    // Indexed by kind, so the order has to follow kinds 0 to 9. The trapezium has returned above,
    // and the segment and cut corner have no cut-out step, but their slots keep the later ones in
    // place: the circle must stay at index 6.
    static constexpr std::array<int, 10> headSlots{
        TriangleSlot, RectangleSlot, ParallelogramSlot, TrapeziumSlot,   SegmentSlot,
        CutCornerSlot, CircleSlot,   SidePolygonSlot,   EllipseSlot,     RhombSlot};
    const int kind = st.form.kind;
    const int slot = kind >= 0 && kind < static_cast<int>(headSlots.size())
                       ? headSlots[static_cast<std::size_t>(kind)]
                       : TriangleSlot;
    return t.M(slot) + Cut + Names(st);
}

// The index is the kind number, so rows cannot be moved, and a new kind needs its row at its own
// number and a larger array size. The columns are positional: entry, splice, cut-out, cut-out
// name, level transition, then change to existing corners or contours, and a flag set for the
// segment, circle and ellipse. A null column means that the kind has no such step; columns left
// off the end take their defaults.
const std::array<KindSteps, 20> Kinds{{
    /* 0 Triangle */ {EntryTriangle, SpliceTriangle, CutOutTriangle, CutOutName},
    /* 1 Rectangle */ {EntryRectangle, SpliceRectangle, CutOutRectangle, CutOutName},
    /* 2 Parallelogram */
    {EntryParallelogram, SpliceParallelogram, CutOutParallelogram, CutOutName},
    /* 3 Trapezoid */ {EntryTrapezoid, SpliceTrapezoid, CutOutTrapezoid, CutOutName},
    /* 4 Segment */ {EntrySegment, SpliceSegment, nullptr, nullptr, nullptr, nullptr, true},
    /* 5 CutCorner */ {EntryCutCorner, SpliceCutCorner},
    /* 6 Circle */ {EntryCircle, nullptr, CutOutCircle, CutOutName, nullptr, nullptr, true},
    /* 7 SidePolygon */ {EntrySidePolygon, nullptr, CutOutSidePolygon, CutOutName},
    /* 8 Ellipse */ {EntryEllipse, nullptr, CutOutEllipse, CutOutName, nullptr, nullptr, true},
    /* 9 Rhombus */ {EntryRhombus, nullptr, CutOutRhombus, CutOutName},
    /* 10 DeletedCorner */ {EntryDeletedCorner, nullptr, nullptr, nullptr, nullptr, DeleteCorner},
    /* 11 LevelTransition */ {EntryLevelTransition, nullptr, nullptr, nullptr, LevelTransition},
    /* 12 ShiftPoint */ {EntryShiftPoint, nullptr, nullptr, nullptr, nullptr, ShiftPoint},
    /* 13 ShiftContour */ {EntryShiftContour, nullptr, nullptr, nullptr, nullptr, ShiftContour},
    /* 14 RotateContour */
    {EntryRotateContour, nullptr, nullptr, nullptr, nullptr, RotateContour},
    /* 15 Polygon */ {EntryPolygon, nullptr, CutOutPolygon, CutOutName},
    /* 16 Picture */ {EntryPicture},
    /* 17 RoundCorner */ {EntryRoundCorner, SpliceRoundCorner},
    /* 18 ShiftSide */ {EntryShiftSide, nullptr, nullptr, nullptr, nullptr, ShiftSide},
    /* 19 ContourLevelTransition */
    {EntryContourLevelTransition, nullptr, nullptr, nullptr, ContourLevelTransition},
}};

} // namespace

const KindSteps *StepsOfKind(int kind)
{
    // A kind outside the table gives a null pointer. A kind inside it can still have null steps,
    // so a caller has to check both. The pointer refers to the static table and is not to be
    // freed.
    if (kind < 0 || kind >= static_cast<int>(Kinds.size()))
        return nullptr;
    return &Kinds[static_cast<std::size_t>(kind)];
}

QString EntryTexts::M(int slot) const
{
    // A slot beyond a short message table yields an empty text, so the entry loses its word but
    // keeps its values.
    if (slot < 0 || static_cast<std::size_t>(slot) >= msgText.size())
        return {};
    return msgText[static_cast<std::size_t>(slot)];
}

QString EntryTexts::F(double value) const
{
    return FixedText(value, decimalDigits);
}

QString EntryTexts::I(double value)
{
    constexpr double limit = 1e18; // beyond it the conversion to an integer is undefined
    // NaN and infinities become 0 and fractions are cut towards zero: -2.9 reads -2. A finite 1e20
    // is held at the limit, which still fits a long long.
    const double whole = std::isfinite(value) ? std::trunc(value) : 0;
    return QString::number(static_cast<long long>(std::clamp(whole, -limit, limit)));
}

QString EntryTexts::Name(double point)
{
    const double whole = std::trunc(point);
    // Written as a negation so that NaN is refused together with negative numbers; infinity fails
    // the upper bound. -0.5 truncates to zero and so names corner 0.
    if (!(whole >= 0) || whole > MaxCountShown)
        return {};
    return QString::fromStdString(outline::CornerName(static_cast<int>(whole)));
}

QString EntryTexts::Names(int point)
{
    // The step to the next corner is made in double: for the largest int, point + 1 would
    // overflow, while here Name sees 2147483648 and returns an empty text.
    return Name(point) + Name(static_cast<double>(point) + 1);
}

int WholeCount(double value)
{
    // NaN has to go first, since clamping leaves it NaN and its conversion to int is undefined.
    // Infinities are clamped to the int limits, so PointCount sees an infinite count as too large
    // and reports it.
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(std::trunc(value), double(INT_MIN), double(INT_MAX)));
}

QString MessageText(std::span<const QString> msgText, int slot)
{
    // A table text is accepted only if it has a place for the statement number; an empty or
    // unsuitable one falls back to the built-in English. The bounds are tested first because the
    // last condition indexes the table.
    if (slot >= 0 && static_cast<std::size_t>(slot) < msgText.size()
        && msgText[static_cast<std::size_t>(slot)].contains(QLatin1String("%1")))
        return msgText[static_cast<std::size_t>(slot)];
    return slot == PointCountSlot
               ? QStringLiteral("Statement Form%1: the point count %2 is out of range; %3 is used.")
               : QStringLiteral("Statement Form%1 gives points beyond the number range; it is "
                                "left out.");
}

QString PointCountProblem(const AssemblyTotals &totals, const ShapeStatement &st, double written,
                          int used)
{
    // Each arg call fills the lowest placeholder left, so the order is fixed: statement number,
    // count as written, count used. The inserted texts are plain numbers and cannot bring in
    // placeholders of their own.
    return MessageText(totals.msgText, PointCountSlot)
        .arg(st.form.id)
        .arg(EntryTexts::I(written))
        .arg(used);
}

} // namespace plan
