/*
 * Reads mounting elements out of the statements of a script, finds where they lie on the plan and
 * writes them back as statements. ReadMountElement turns a statement into a MountElement whose
 * values are known only by position, in an order that depends on the kind. The geometry functions
 * convert between plan coordinates and a frame tied to a contour corner. New statements are put
 * together by Compose, and the editing functions split the script, change single items and join
 * them again, so the script text holds the whole state and nothing is kept between calls.
 */
#include "mounting/mountelements.h"

#include "plan/assembly.h"
#include "session/numformat.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mounting {

namespace {

// Elements and pages carry their kind as a number, so the kinds are repeated here as ints; being
// constants, they can serve as case labels.
constexpr int Lamp = static_cast<int>(FormKind::Lamp);
constexpr int Ceiling = static_cast<int>(FormKind::CeilingChandelier);
constexpr int Hook = static_cast<int>(FormKind::HookChandelier);
constexpr int Pipe = static_cast<int>(FormKind::PipeBypass);
constexpr int Split = static_cast<int>(FormKind::SplitUnit);
constexpr int Dimension = static_cast<int>(FormKind::SettingOutDimension);

bool IsMountKind(int kind)
{
    return kind >= FirstMountKind && kind <= LastMountKind;
}

// tail: what follows the values before ");" (a hook chandelier's fixed ",4")
std::string Compose(int id, int kind, int shape, int placement, int corner,
                    const std::vector<double> &values, std::string_view tail = {})
{
    // The head is id, kind, shape, placement and corner, then the values with four decimals: shape
    // 0, placement 0, corner 2 and the values 10, 5, 4 end the text in
    // "0,0,2,10.0000,5.0000,4.0000);".
    std::string text = "Form" + std::to_string(id) + "(" + std::to_string(kind) + "," +
                       std::to_string(shape) + "," + std::to_string(placement) + "," +
                       std::to_string(corner);
    for (const double value : values)
        text += "," + session::FloatToFixed(value, 4);
    return text + std::string(tail) + ");";
}

// The statement of a page in its kind's layout, the sizes as given.
std::string FromPage(int id, const PageValues &page, double size, double length,
                     std::string_view hookTail)
{
    // The order of the values is a contract with the readers: 0 and 1 are the position, 2 the
    // size, 3 the length and 4 the angle in degrees. Lamps and pipe bypasses stop after the size.
    switch (page.kind) {
    case Lamp:
    case Pipe:
        return Compose(id, page.kind, 0, page.placement, page.corner, {page.x, page.y, size});
    case Ceiling:
        return Compose(id, page.kind, page.shape, page.placement, page.corner,
                       {page.x, page.y, size, length, page.angle});
    case Split:
        return Compose(id, page.kind, 0, page.placement, page.corner,
                       {page.x, page.y, size, length, page.angle});
    case Hook:
        // A hook ignores the size it is given. Without a tail its radius is written as a value
        // with four decimals; a tail such as ",4" is added exactly as it stands.
        if (hookTail.empty())
            return Compose(id, Hook, 0, page.placement, page.corner, {page.x, page.y, HookRadius});
        return Compose(id, Hook, 0, page.placement, page.corner, {page.x, page.y}, hookTail);
    // A kind without a page layout, such as a dimension, gives an empty string and no statement.
    default:
        return {};
    }
}

double PositiveOr4(double value)
{
    return value > 0 ? value : DefaultSize;
}

} // namespace

std::optional<MountElement> ReadMountElement(std::string_view statement)
{
    const std::optional<outline::FormTokens> tokens = outline::ReadFormTokens(statement);
    if (!tokens || !IsMountKind(tokens->kind))
        return std::nullopt;
    // The members are filled by position, so this list must follow the order in which MountElement
    // takes them.
    return MountElement{tokens->id,       tokens->kind,  tokens->position,
                        tokens->kindValue, tokens->anchor, tokens->values};
}

std::vector<MountElement> MountElements(const std::vector<std::string> &items)
{
    std::vector<MountElement> elements;
    // Item 0 is never read as an element. The rewriting and deleting functions below start at 1 as
    // well, so they all see the same elements.
    for (std::size_t k = 1; k < items.size(); ++k)
        if (std::optional<MountElement> element = ReadMountElement(items[k]))
            elements.push_back(std::move(*element));
    return elements;
}

std::vector<MountElement> MountElements(const std::string &script)
{
    return MountElements(plan::StatementItems(script));
}

std::optional<CornerSide> FindCornerSide(const plan::ContourSet &contours, int corner)
{
    if (corner < 0)
        return std::nullopt;
    std::size_t running = 0;
    for (const std::vector<plan::PlanPoint> &contour : contours) {
        const std::size_t index = static_cast<std::size_t>(corner);
        // Corners are numbered through all contours in turn. With contours of 4 and 3 points,
        // corner 5 is point 1 of the second; corner 3 is the last of the first, whose side leads
        // back to point 0; corner 7 does not exist and gives nothing.
        if (index < running + contour.size()) {
            const std::size_t j = index - running;
            const plan::PlanPoint &c = contour[j];
            const plan::PlanPoint &n = contour[j + 1 == contour.size() ? 0 : j + 1];
            return CornerSide{c, std::atan2(n.y - c.y, n.x - c.x)};
        }
        running += contour.size();
    }
    return std::nullopt;
}

PlacedPoint CornerFrameToPlan(const plan::ContourSet &contours, int corner, double x, double y)
{
    const std::optional<CornerSide> side = FindCornerSide(contours, corner);
    if (!side)
        return {};
    // y runs along the side and x at a right angle to it, to the right when looking along the
    // side. From corner (100, 50) with a side along +X (m = 0), x = 10 and y = 20 give (120, 40).
    // A missing corner has already returned an empty result, which cannot be told from a real
    // point at the origin.
    const double m = side->direction;
    return {{side->corner.x + x * std::sin(m) + y * std::cos(m),
             side->corner.y - x * std::cos(m) + y * std::sin(m)},
            m};
}

std::optional<plan::PlanPoint> PlanToCornerFrame(const plan::ContourSet &contours, int corner,
                                                 const plan::PlanPoint &point)
{
    const std::optional<CornerSide> side = FindCornerSide(contours, corner);
    if (!side)
        return std::nullopt;
    // The inverse of CornerFrameToPlan: the point (120, 40) seen from corner (100, 50) with m = 0
    // has dx = 20 and dy = -10, which gives back x = 10 and y = 20.
    const double m = side->direction;
    const double dx = point.x - side->corner.x;
    const double dy = point.y - side->corner.y;
    return plan::PlanPoint{dx * std::sin(m) - dy * std::cos(m), dx * std::cos(m) + dy * std::sin(m)};
}

namespace {

// OnSide is a result of its own so that OnCeiling can count the border as ceiling both on the
// outer contour and around a cut-out.
enum class Where { Outside, OnSide, Inside };

// By the even-odd rule; within a tenth of a millimetre of a side is on it.
Where PlaceIn(const std::vector<plan::PlanPoint> &contour, const plan::PlanPoint &point)
{
    constexpr double OnSide = 0.01; // cm
    const std::size_t n = contour.size();
    bool inside = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const plan::PlanPoint &a = contour[i];
        const plan::PlanPoint &b = contour[j];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double length = std::hypot(dx, dy);
        // `along` is the distance from a measured on the side, `across` the distance from its
        // line. A side of no length is left out, as both would divide by zero.
        if (length > 0) {
            const double along = ((point.x - a.x) * dx + (point.y - a.y) * dy) / length;
            const double across = ((point.x - a.x) * dy - (point.y - a.y) * dx) / length;
            if (along >= -OnSide && along <= length + OnSide && std::abs(across) <= OnSide)
                return Where::OnSide;
        }
        // The first half is true only when the ends lie on different sides of the point's height,
        // so dy is not zero in the division. Counting an end at exactly that height as below keeps
        // a shared corner from being counted twice.
        if ((a.y > point.y) != (b.y > point.y) && point.x < a.x + (point.y - a.y) * dx / dy)
            inside = !inside;
    }
    return inside ? Where::Inside : Where::Outside;
}

} // namespace

bool OnCeiling(const plan::ContourSet &contours, const plan::PlanPoint &point)
{
    // Without an outline of at least three points there is nothing to test against, so each point
    // is accepted.
    if (contours.empty() || contours.front().size() < 3)
        return true;
    if (PlaceIn(contours.front(), point) == Where::Outside)
        return false;
    // a lamp clicked into a cut-out was placed where there is no film
    return std::none_of(contours.begin() + 1, contours.end(), [&point](const auto &cutOut) {
        return cutOut.size() >= 3 && PlaceIn(cutOut, point) == Where::Inside;
    });
}

PlacedPoint ElementAnchor(const plan::ContourSet &contours, const MountElement &element)
{
    // A dimension's values are plan coordinates whatever its placement says. For the other kinds
    // the direction returned is that of the corner's side, and 0 for an absolute placement.
    if (element.kind == Dimension || element.Absolute())
        return {{element.Value(0), element.Value(1)}, 0};
    return CornerFrameToPlan(contours, element.corner, element.Value(0), element.Value(1));
}

PlacedPoint ShownAnchor(const plan::ContourSet &contours, const MountElement &element)
{
    // Only the point returned is clamped, to the box around all contours; the element keeps its
    // stored values. With a plan from (0, 0) to (300, 200), an anchor at (350, -20) is shown at
    // (300, 0). Without contour points it stays where it is.
    PlacedPoint anchor = ElementAnchor(contours, element);
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;
    for (const std::vector<plan::PlanPoint> &contour : contours)
        for (const plan::PlanPoint &point : contour) {
            minX = any ? std::min(minX, point.x) : point.x;
            minY = any ? std::min(minY, point.y) : point.y;
            maxX = any ? std::max(maxX, point.x) : point.x;
            maxY = any ? std::max(maxY, point.y) : point.y;
            any = true;
        }
    if (any) // one stored beyond it was listed but drawn off the picture, out of reach
        anchor.point = {std::clamp(anchor.point.x, minX, maxX),
                        std::clamp(anchor.point.y, minY, maxY)};
    return anchor;
}

std::optional<plan::PlanPoint> PagePlace(const plan::ContourSet &contours, int placement,
                                         int corner, double x, double y)
{
    if (placement == static_cast<int>(MountPlacement::Absolute))
        return plan::PlanPoint{x, y};
    // The corner is checked first because CornerFrameToPlan reports a missing one only as an empty
    // point.
    if (!FindCornerSide(contours, corner))
        return std::nullopt;
    return CornerFrameToPlan(contours, corner, x, y).point;
}

std::vector<plan::PlanPoint> RectangleCorners(const plan::PlanPoint &anchor, double width,
                                              double length, double theta)
{
    const plan::PlanPoint u{std::cos(theta), std::sin(theta)};
    const plan::PlanPoint n{-std::sin(theta), std::cos(theta)};
    // p0 lies half a width and half a length back from the anchor, and the rest follow around the
    // shape. Anchor (0, 0), width 8, length 4 and theta 0 give (-4, -2), (4, -2), (4, 2), (-4, 2).
    // Callers draw the outline and the diagonals by this order.
    const plan::PlanPoint p0{anchor.x - width / 2 * u.x - length / 2 * n.x,
                             anchor.y - width / 2 * u.y - length / 2 * n.y};
    const plan::PlanPoint p1{p0.x + width * u.x, p0.y + width * u.y};
    return {p0, p1, {p1.x + length * n.x, p1.y + length * n.y},
            {p0.x + length * n.x, p0.y + length * n.y}};
}

double RectangleTheta(const MountElement &element, double sideDirection)
{
    const double turn = element.Value(4) * std::numbers::pi / 180;
    // At a corner the angle is counted from the side: with angle 0 on a side along +X, theta is
    // -90 degrees, so the length lies along the side and the width across it.
    return element.Absolute() ? turn : turn + sideDirection - std::numbers::pi / 2;
}

std::string WriteMountStatement(int id, int kind, int shape, int placement, int corner,
                                const std::vector<double> &values)
{
    // The values are written just as given; neither default sizes nor the hook's fixed tail are
    // applied here.
    return Compose(id, kind, shape, placement, corner, values);
}

std::string NewElementStatement(int id, const PageValues &page)
{
    double size = page.size;
    // Only a size of exactly 0 is replaced, and not for a pipe bypass; a negative size and the
    // length go through unchanged.
    if ((page.kind == Lamp || page.kind == Ceiling || page.kind == Split) && size == 0)
        size = DefaultSize;
    return FromPage(id, page, size, page.length, {});
}

std::string AcceptedElementStatement(int id, const PageValues &page)
{
    // Only a lamp has its size corrected; the other kinds keep what the page says, even 0.
    const double size = page.kind == Lamp ? PositiveOr4(page.size) : page.size;
    return FromPage(id, page, size, page.length, ",4");
}

std::string PlacedElementStatement(int id, const PageValues &page)
{
    // Unlike the two functions above, this one replaces both size and length when they are not
    // above 0, for whatever kind uses them.
    return FromPage(id, page, PositiveOr4(page.size), PositiveOr4(page.length), ",4");
}

std::string MovedElementStatement(const MountElement &element, double x, double y)
{
    std::vector<double> values = element.values;
    // Makes room for the position should the statement hold fewer than two values. The new x and y
    // must be in the element's own frame, so for one tied to a corner they come from
    // PlanToCornerFrame and not straight from the plan.
    values.resize(std::max<std::size_t>(values.size(), 2));
    values[0] = x;
    values[1] = y;
    if (element.kind == Hook)
        return Compose(element.id, Hook, element.shape, element.placement, element.corner,
                       {x, y}, ",4");
    return Compose(element.id, element.kind, element.shape, element.placement, element.corner,
                   values);
}

std::string DimensionStatement(int id, const plan::PlanPoint &from, const plan::PlanPoint &to)
{
    return Compose(id, Dimension, 0, 0, 0, {from.x, from.y, to.x, to.y});
}

std::string RescaledDimension(const MountElement &dimension, const plan::PlanPoint &start,
                              double length)
{
    // Keeps the old direction and sets a new start and length: (0, 0) to (30, 40) restarted at
    // (10, 10) with length 100 ends at (70, 90). A dimension of no length has angle 0 and so grows
    // along +X.
    const double a = std::atan2(dimension.Value(3) - dimension.Value(1),
                                dimension.Value(2) - dimension.Value(0));
    return DimensionStatement(dimension.id, start,
                              {start.x + length * std::cos(a), start.y + length * std::sin(a)});
}

double DimensionLength(const MountElement &dimension)
{
    return std::hypot(dimension.Value(0) - dimension.Value(2),
                      dimension.Value(1) - dimension.Value(3));
}

double StoredValue(double value)
{
    // Sends the value through the same four decimals Compose writes, which gives what a later
    // reading of the statement would: 1.00001 comes back as 1.
    return session::ReadNumber(session::FloatToFixed(value, 4));
}

std::string ShownValue(double value, int decimals)
{
    std::string shown = session::FloatToFixed(value, decimals);
    // A minus before nothing but zeros is dropped: -0.04 with one decimal becomes "-0.0" and is
    // shown as "0.0", while "-0.5" keeps its sign.
    if (shown.front() == '-' && shown.find_first_not_of("-0.") == std::string::npos)
        shown.erase(0, 1);
    return shown;
}

QString ShownValueQ(double value, int decimals)
{
    return QString::fromStdString(ShownValue(value, decimals));
}

std::string AppendMountStatement(const std::string &script, const std::string &statement)
{
    std::vector<std::string> items = plan::StatementItems(script);
    if (!items.empty() && !items.back().empty() && items.back().back() != ';')
        items.back() += ";"; // a last statement typed without its ";" would swallow the new one
    // Added at the end, the new element is painted over the earlier ones and is the first choice
    // of HitElement.
    items.push_back(statement);
    return outline::JoinStatements(items);
}

std::string RewriteElement(
    const std::string &script, int id,
    const std::function<std::optional<std::string>(const MountElement &)> &rewrite)
{
    std::vector<std::string> items = plan::StatementItems(script);
    // Each element with this id is rewritten, not just the first. When `rewrite` returns nothing
    // the statement stays as it was, but an empty string does replace it.
    for (std::size_t k = 1; k < items.size(); ++k)
        if (const std::optional<MountElement> element = ReadMountElement(items[k]);
            element && element->id == id)
            if (std::optional<std::string> text = rewrite(*element))
                items[k] = std::move(*text);
    return outline::JoinStatements(items);
}

std::string DeleteElement(const std::string &script, int id)
{
    std::vector<std::string> items = plan::StatementItems(script);
    // Goes backwards and stops at the first match, so of several elements sharing an id only the
    // last is removed. The test comes before the decrement: k runs from the last item down to 1,
    // and a list of one item or none is not entered.
    for (std::size_t k = items.size(); k-- > 1;)
        if (const std::optional<MountElement> element = ReadMountElement(items[k]);
            element && element->id == id) {
            items[k].clear();
            break;
        }
    return outline::JoinStatements(items);
}

std::string DeleteDimensions(const std::string &script)
{
    std::vector<std::string> items = plan::StatementItems(script);
    for (std::size_t k = 1; k < items.size(); ++k)
        if (const std::optional<MountElement> element = ReadMountElement(items[k]);
            element && element->kind == Dimension)
            items[k].clear();
    return outline::JoinStatements(items);
}

std::optional<double> ReadPageNumber(std::string_view text, session::ValueRange range)
{
    std::string cleaned;
    // Blanks are dropped inside the number too, so "1 250" is read as "1250".
    for (const char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            cleaned += c;
    // the leading number was taken: "5OO" placed an element at 5 without a word, and an empty
    // box placed it at 0
    const std::optional<double> value = session::ReadTypedValue(cleaned, range);
    if (!value)
        return std::nullopt;
    return *value + 0.0; // "-0" was listed as "X=-0.0"
}

} // namespace mounting
