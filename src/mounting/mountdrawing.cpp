/*
 * Draws the mounting elements of a ceiling plan and finds the one under the mouse. An element
 * other than a dimension is placed by ShownAnchor, turned into pixels by the mapping, and drawn
 * with the symbol of its kind. AddMountShapes enters the same symbols into `places` as obstacles;
 * DrawMountElements then paints the symbols and, in a second pass, the numbers and lengths
 * wherever `places` still has room, so the obstacles have to go in first. HitElement tests the
 * same anchors and sizes in plan units. The preview functions work from page values instead of
 * elements.
 */
#include "mounting/mountdrawing.h"

#include "labels/labelgeometry.h"
#include "session/numformat.h"

#include <QFontMetrics>
#include <QPen>
#include <QPolygon>

#include <cmath>
#include <numbers>

namespace mounting {

namespace {

const QColor Green(0, 128, 0);
const QColor Red(255, 0, 0);
constexpr double CrossReach = 3;  // cm beyond the radius
constexpr double ArcStep = 0.1;   // radians between the starts of a dashed circle's arcs
// Half of ArcStep, so each arc is followed by a gap of about its own length.
constexpr double ArcLength = 0.05;
constexpr double PlacedWidth = 8; // the outline of a chandelier or split without a width
constexpr int SnapPixels = 5;

// A preview shape carries a page number where an element carries a kind; the two differ by 19. The
// function is constexpr so that its results can stand as case labels in DrawPreview.
constexpr int PageOf(FormKind kind)
{
    return static_cast<int>(kind) - 19;
}

QRectF Box(const additions::FormsMapping &m, const plan::PlanPoint &c, double r)
{
    // Plan y grows upwards and pixel y downwards, so the top left corner lies at c.y + r. QRectF
    // keeps the plain distance between the two points, while a QRect built from two points would
    // come out one pixel wider and higher.
    return QRectF(QPointF(m.Pixel({c.x - r, c.y + r})), QPointF(m.Pixel({c.x + r, c.y - r})));
}

void Circle(QPainter &painter, const additions::FormsMapping &m, const plan::PlanPoint &c, double r)
{
    painter.drawEllipse(Box(m, c, r));
}

void Cross(QPainter &painter, const additions::FormsMapping &m, const plan::PlanPoint &c,
           double arm)
{
    painter.drawLine(m.Pixel({c.x, c.y - arm}), m.Pixel({c.x, c.y + arm}));
    painter.drawLine(m.Pixel({c.x - arm, c.y}), m.Pixel({c.x + arm, c.y}));
}

// 63 short arcs, one starting every 0.1 radians from the +X side, counter-clockwise.
void DashedCircle(QPainter &painter, const additions::FormsMapping &m, const plan::PlanPoint &c,
                  double r)
{
    const QRectF box = Box(m, c, r);
    constexpr double degrees = 180 / std::numbers::pi;
    // QPainter counts angles in sixteenths of a degree: an arc of 0.05 radians is 2.865 degrees or
    // 46 units, and the second arc starts at 0.1 radians or 92 units. Each start is rounded from t
    // itself, so rounding errors do not add up around the circle.
    for (double t = 0; t < 2 * std::numbers::pi; t += ArcStep)
        painter.drawArc(box, static_cast<int>(std::lround(t * degrees * 16)),
                        static_cast<int>(std::lround(ArcLength * degrees * 16)));
}

void Rectangle(QPainter &painter, const additions::FormsMapping &m,
               const std::vector<plan::PlanPoint> &corners, bool diagonals)
{
    QPolygon outline;
    for (const plan::PlanPoint &corner : corners)
        outline << m.Pixel(corner);
    outline << m.Pixel(corners.front());
    painter.drawPolyline(outline);
    if (diagonals) {
        painter.drawLine(m.Pixel(corners[0]), m.Pixel(corners[2]));
        painter.drawLine(m.Pixel(corners[1]), m.Pixel(corners[3]));
    }
}

void DrawText(QPainter &painter, const QPoint &topLeft, const QString &text)
{
    // drawText clips to the rectangle it is given, so the box is made far larger than a label;
    // only its top left corner matters for the position.
    painter.drawText(QRect(topLeft, QSize(10000, 10000)), Qt::AlignLeft | Qt::AlignTop, text);
}

// A circle's line as labels keep off it; a filled one's inside too, but for its own number.
void KeepOffCircle(plan::CornerNamePlaces &places, const additions::FormsMapping &m,
                   const plan::PlanPoint &c, double r, int pen, bool filled)
{
    const QRectF box = Box(m, c, r);
    const QPoint centre = box.center().toPoint();
    // The radius is taken from the pixel box and not from r, so that the ring lies where the line
    // is drawn at this zoom: a box 80 pixels wide gives 40.
    const int radius = static_cast<int>(std::lround(std::abs(box.width()) / 2));
    places.AddRing(centre, radius, pen);
    // The mark reaches just past the outer edge of the pen: radius 40 with a pen of 2 gives 40 + 1
    // + 1 = 42. An unfilled circle leaves its inside free for labels.
    if (filled)
        places.AddMark(centre, radius + pen / 2 + 1);
}

// Its arms from the middle out: the part at the middle is its own number's.
void KeepOffCross(plan::CornerNamePlaces &places, const additions::FormsMapping &m,
                  const plan::PlanPoint &c, double arm)
{
    const QPoint middle = m.Pixel(c);
    const plan::PlanPoint ends[] = {{c.x, c.y - arm}, {c.x, c.y + arm}, {c.x - arm, c.y},
                                    {c.x + arm, c.y}};
    for (const plan::PlanPoint &end : ends)
        places.AddLine(QLine(middle, m.Pixel(end)), 2);
}

void KeepOffRectangle(plan::CornerNamePlaces &places, const additions::FormsMapping &m,
                      const plan::PlanPoint &c, const std::vector<plan::PlanPoint> &corners,
                      bool diagonals)
{
    // The modulo joins the last corner to the first, so four corners give four sides, the last one
    // from 3 to 0.
    for (std::size_t k = 0; k < corners.size(); ++k)
        places.AddLine(QLine(m.Pixel(corners[k]), m.Pixel(corners[(k + 1) % corners.size()])));
    // The diagonals go in as halves from the centre outwards, like the arms of a cross, although
    // Rectangle paints them as two whole lines.
    if (diagonals)
        for (const plan::PlanPoint &corner : corners)
            places.AddLine(QLine(m.Pixel(c), m.Pixel(corner)));
}

constexpr int DimensionDot = 3; // of a dimension's dots about their pixels, with the pen

// Where the text stood always, then about its anchor, then (ringed) beside the ring, then a
// short leader away; none where it finds no place at this zoom.
std::optional<plan::LabelPlace> PlaceText(plan::CornerNamePlaces &places, QPoint anchor,
                                          const QString &text, const QFont &font,
                                          std::optional<QLine> own, int ring)
{
    // The text is measured with the font passed in, so the painter must hold the same font when
    // the text is written; otherwise the text would not fit the box reserved for it.
    const QFontMetrics metrics(font);
    const QSize size(metrics.horizontalAdvance(text), metrics.height());
    // The candidates are gathered from the nearest outwards: around the anchor at 5, then for a
    // ringed element at the ring's radius plus 3, so 43 for a ring of 40, which clears the
    // circle's line. A text with a line of its own gets the anchor itself put in front.
    std::vector<QPoint> candidates = labels::Around(anchor, size, 5);
    if (ring > 0)
        for (const QPoint &beside : labels::Around(anchor, size, ring + 3))
            candidates.push_back(beside);
    if (own)
        candidates.insert(candidates.begin(), anchor);
    return places.Take({text, size, anchor, candidates, own, false, true, 0, false});
}

void WritePlaced(QPainter &painter, const plan::LabelPlace &place, const QString &text,
                 const QColor &colour)
{
    // The leader goes first so that the text lies on top where the two meet. The font is the one
    // the painter holds, which the caller sets beforehand.
    if (place.leader) {
        painter.setPen(QPen(colour, 1));
        painter.drawLine(*place.leader);
    }
    painter.setPen(colour);
    DrawText(painter, place.box.topLeft(), text);
}

void DrawDimension(QPainter &painter, const additions::FormsMapping &m, const MountElement &element)
{
    // The four values are the two end points in plan coordinates. They are used as stored, without
    // ShownAnchor, so a dimension is not pulled back to the contours as the other kinds are.
    const plan::PlanPoint a{element.Value(0), element.Value(1)};
    const plan::PlanPoint b{element.Value(2), element.Value(3)};
    const plan::PlanPoint middle{a.x * 0.5 + b.x * 0.5, a.y * 0.5 + b.y * 0.5};
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(m.Pixel(a), m.Pixel(b));
    for (const plan::PlanPoint &point : {a, b, middle}) {
        const QPoint pixel = m.Pixel(point);
        // The square starts 2 pixels left of and above the point and is 4 wide, so a pixel at (50,
        // 30) gets a dot from (48, 28) to (52, 32), centred on it. It is filled with the brush the
        // painter holds at that moment.
        painter.drawEllipse(QRect(pixel.x() - 2, pixel.y() - 2, 4, 4));
    }
}

// Has to agree with the middle DrawDimension works out, because the dot drawn there, the mark kept
// free around it and the anchor of the length text belong to the same point.
plan::PlanPoint DimensionMiddle(const MountElement &element)
{
    return {element.Value(0) * 0.5 + element.Value(2) * 0.5,
            element.Value(1) * 0.5 + element.Value(3) * 0.5};
}

} // namespace

// Mirrors the symbol pass of DrawMountElements without painting. Sizes, pen widths and arm lengths
// must match the ones used there, or labels would be laid across lines or kept off empty space; a
// changed symbol therefore means a change in both switches.
void AddMountShapes(plan::CornerNamePlaces &places, const additions::FormsMapping &mapping,
                    const plan::ContourSet &contours, const std::vector<MountElement> &elements)
{
    for (const MountElement &element : elements) {
        // Dimensions are dealt with before a size is read, because their values 2 and 3 are the
        // second end point.
        if (element.kind == static_cast<int>(FormKind::SettingOutDimension)) {
            const plan::PlanPoint a{element.Value(0), element.Value(1)};
            const plan::PlanPoint b{element.Value(2), element.Value(3)};
            places.AddLine(QLine(mapping.Pixel(a), mapping.Pixel(b)));
            for (const plan::PlanPoint &point : {a, b, DimensionMiddle(element)})
                places.AddMark(mapping.Pixel(point), DimensionDot);
            continue;
        }
        const PlacedPoint anchor = ShownAnchor(contours, element);
        const plan::PlanPoint &c = anchor.point;
        const double size = element.Value(2);
        switch (static_cast<FormKind>(element.kind)) {
        case FormKind::Lamp:
            KeepOffCircle(places, mapping, c, size, 2, true);
            break;
        case FormKind::CeilingChandelier:
            // Value(2) is the radius of a round chandelier but the width of a rectangular one; the
            // length in Value(3) and the angle count only for the rectangle.
            if (element.Round())
                KeepOffCircle(places, mapping, c, size, 1, false);
            else
                KeepOffRectangle(places, mapping, c,
                                 RectangleCorners(c, size, element.Value(3),
                                                  RectangleTheta(element, anchor.direction)),
                                 false);
            break;
        case FormKind::HookChandelier:
            // The arms run CrossReach beyond the stored size, so a size of 4 gives arms of 7 cm to
            // each side.
            KeepOffCross(places, mapping, c, size + CrossReach);
            break;
        case FormKind::PipeBypass:
            KeepOffCircle(places, mapping, c, size, 2, true);
            KeepOffCross(places, mapping, c, size + CrossReach);
            break;
        case FormKind::SplitUnit:
            KeepOffRectangle(places, mapping, c,
                             RectangleCorners(c, size, element.Value(3),
                                              RectangleTheta(element, anchor.direction)),
                             true);
            break;
        default:
            break;
        }
    }
}

void DrawMountElements(QPainter &painter, const additions::FormsMapping &mapping,
                       const plan::ContourSet &contours,
                       const std::vector<MountElement> &elements, int decimals)
{
    const QPaintDevice *device = painter.device();
    // A painter that is not active has no device; the area is then an empty rectangle instead of a
    // read through a null pointer.
    plan::CornerNamePlaces places(device ? QRect(0, 0, device->width(), device->height())
                                         : QRect());
    AddMountShapes(places, mapping, contours, elements);
    DrawMountElements(painter, mapping, contours, elements, decimals, places);
}

void DrawMountElements(QPainter &painter, const additions::FormsMapping &mapping,
                       const plan::ContourSet &contours,
                       const std::vector<MountElement> &elements, int decimals,
                       plan::CornerNamePlaces &places)
{
    painter.save();
    // This brush fills the circles of lamps and pipe bypasses and the dots of dimensions, which is
    // why AddMountShapes enters those circles as filled. The dashed circle and the rectangles are
    // made of arcs and polylines, which take no brush.
    painter.setBrush(plan::ButtonFace);
    painter.setFont(plan::Arial(10));
    // every symbol before any number: a lamp's filled circle hid a number written before it
    for (const MountElement &element : elements) {
        if (element.kind == static_cast<int>(FormKind::SettingOutDimension)) {
            DrawDimension(painter, mapping, element);
            continue;
        }
        // The number pass and HitElement use this same anchor, so symbol, number and mouse target
        // stay together even when the stored position lies outside the contours.
        const PlacedPoint anchor = ShownAnchor(contours, element);
        const plan::PlanPoint &c = anchor.point;
        const double size = element.Value(2);
        switch (static_cast<FormKind>(element.kind)) {
        case FormKind::Lamp:
            painter.setPen(QPen(Green, 2));
            Circle(painter, mapping, c, size);
            break;
        case FormKind::CeilingChandelier:
            if (element.Round()) {
                painter.setPen(QPen(Green, 1));
                DashedCircle(painter, mapping, c, size);
            } else {
                painter.setPen(QPen(Green, 1, Qt::DashLine));
                Rectangle(painter, mapping,
                          RectangleCorners(c, size, element.Value(3),
                                           RectangleTheta(element, anchor.direction)),
                          false);
            }
            break;
        case FormKind::HookChandelier:
            painter.setPen(QPen(Green, 2));
            Cross(painter, mapping, c, size + CrossReach);
            break;
        case FormKind::PipeBypass:
            painter.setPen(QPen(Green, 2));
            Circle(painter, mapping, c, size);
            Cross(painter, mapping, c, size + CrossReach);
            break;
        case FormKind::SplitUnit:
            painter.setPen(QPen(Green, 1));
            Rectangle(painter, mapping,
                      RectangleCorners(c, size, element.Value(3),
                                       RectangleTheta(element, anchor.direction)),
                      true);
            break;
        default:
            break;
        }
    }
    QFont small = painter.font();
    small.setPointSize(8);
    QFont bold = painter.font();
    bold.setBold(true);
    // Counts only the elements that get a number; dimensions show their length instead and leave
    // the count as it is.
    int number = 1;
    for (const MountElement &element : elements) {
        const auto kind = static_cast<FormKind>(element.kind);
        if (kind == FormKind::SettingOutDimension) {
            const plan::PlanPoint a{element.Value(0), element.Value(1)};
            const plan::PlanPoint b{element.Value(2), element.Value(3)};
            const QString text = ShownValueQ(DimensionLength(element), decimals);
            painter.setFont(small);
            if (const std::optional<plan::LabelPlace> place =
                    PlaceText(places, mapping.Pixel(DimensionMiddle(element)), text, small,
                              QLine(mapping.Pixel(a), mapping.Pixel(b)), 0))
                WritePlaced(painter, *place, text, Qt::black);
            continue;
        }
        // A kind without a symbol is passed over before the count goes up, so it leaves no gap in
        // the numbers.
        if (kind != FormKind::Lamp && kind != FormKind::CeilingChandelier &&
            kind != FormKind::HookChandelier && kind != FormKind::PipeBypass &&
            kind != FormKind::SplitUnit)
            continue;
        const plan::PlanPoint c = ShownAnchor(contours, element).point;
        const bool ringed = kind == FormKind::Lamp || kind == FormKind::PipeBypass ||
                            (kind == FormKind::CeilingChandelier && element.Round());
        // The circle's radius in pixels, which lets PlaceText try places outside it: a radius of 4
        // cm at 10 pixels per cm makes a box 80 wide and a ring of 40. Zero means there is no
        // circle to step around.
        const int ring = ringed ? static_cast<int>(std::lround(
                                      std::abs(Box(mapping, c, element.Value(2)).width()) / 2))
                                : 0;
        // The count goes up before a place is looked for. If number 2 finds no room, the next
        // element is still number 3.
        const QString text = QString::number(number++);
        painter.setFont(bold);
        if (const std::optional<plan::LabelPlace> place =
                PlaceText(places, mapping.Pixel(c), text, bold, std::nullopt, ring))
            WritePlaced(painter, *place, text, Green);
    }
    painter.restore();
}

std::optional<std::size_t> HitElement(const plan::ContourSet &contours,
                                      const std::vector<MountElement> &elements,
                                      const plan::PlanPoint &point)
{
    // The loop does not stop at the first hit: a later element replaces an earlier one, so where
    // two overlap the one painted on top is picked.
    std::optional<std::size_t> hit;
    for (std::size_t k = 0; k < elements.size(); ++k) {
        const MountElement &element = elements[k];
        const PlacedPoint anchor = ShownAnchor(contours, element);
        const double dx = point.x - anchor.point.x;
        const double dy = point.y - anchor.point.y;
        const double s = element.Value(2);
        const auto kind = static_cast<FormKind>(element.kind);
        const bool box = kind == FormKind::Lamp || kind == FormKind::HookChandelier ||
                         kind == FormKind::PipeBypass ||
                         (kind == FormKind::CeilingChandelier && element.Round());
        if (box) {
            // Circles and crosses are hit anywhere in their square: with size 4 an offset of (3.9,
            // 3.9) counts although it is about 5.5 from the centre. The bounds are strict, so an
            // element of size 0 cannot be hit, and the ends of a cross's arms beyond the size do
            // not count.
            if (std::abs(dx) < s && std::abs(dy) < s)
                hit = k;
        } else if (kind == FormKind::CeilingChandelier || kind == FormKind::SplitUnit) {
            const double b = RectangleTheta(element, anchor.direction);
            // Turns the offset into the rectangle's own axes, u along its width and w along its
            // length, the same axes RectangleCorners builds on. At 90 degrees with width 8 and
            // length 4, an offset of (0, 3) gives u = 3 and w = 0, a hit; (3, 0) gives w = -3,
            // beyond the half length of 2.
            const double u = dx * std::cos(b) + dy * std::sin(b);
            const double w = dy * std::cos(b) - dx * std::sin(b);
            if (std::abs(u) < s / 2 && std::abs(w) < element.Value(3) / 2)
                hit = k;
        }
    }
    return hit;
}

plan::PlanPoint SnapToVertex(const plan::ContourSet &contours, const plan::PlanPoint &point,
                             double scale)
{
    // Distances are scaled to pixels, so the reach on screen is the same at each zoom: at 2 pixels
    // per cm it is 2.5 cm. Vertices are compared with the given point and not with the snapped
    // one, so a row of close vertices cannot pull the result along step by step.
    plan::PlanPoint snapped = point;
    for (const std::vector<plan::PlanPoint> &contour : contours)
        for (const plan::PlanPoint &vertex : contour)
            if (std::abs(point.x - vertex.x) * scale < SnapPixels &&
                std::abs(point.y - vertex.y) * scale < SnapPixels)
                snapped = vertex;
    return snapped;
}

PreviewShape PreviewSizes(PreviewShape shape, PreviewStyle style)
{
    const int lamp = PageOf(FormKind::Lamp);
    const int pipe = PageOf(FormKind::PipeBypass);
    // A lamp or pipe bypass gets the default in whatever style is asked, the two rectangular kinds
    // only for a placement, so a selection shows those with the sizes read from the page. Written
    // as "not above 0", the test catches a NaN as well.
    if ((shape.page == lamp || shape.page == pipe) && !(shape.size > 0))
        shape.size = DefaultSize;
    if (style == PreviewStyle::Placement &&
        (shape.page == PageOf(FormKind::CeilingChandelier) ||
         shape.page == PageOf(FormKind::SplitUnit))) {
        if (!(shape.size > 0))
            shape.size = PlacedWidth;
        if (!(shape.length > 0))
            shape.length = DefaultSize;
    }
    return shape;
}

void DrawPreview(QPainter &painter, const additions::FormsMapping &mapping, PreviewStyle style,
                 const PreviewShape &shape, const plan::PlanPoint &at,
                 const plan::PlanPoint &dimensionStart)
{
    painter.save();
    painter.setBrush(Qt::NoBrush); // the drawing stays visible inside the outline
    if (style == PreviewStyle::DimensionBand) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawLine(mapping.Pixel(dimensionStart), mapping.Pixel(at));
        const double s = mapping.scale;
        // Each end is scaled and halved before the two are added: at scale 2, from x = 10 to x =
        // 30, that is 10 + 30 = 40 pixels plus the margin. The y is taken off the height because
        // pixels count downwards.
        const QPoint middle(plan::Trunc(s * at.x / 2 + s * dimensionStart.x / 2) + plan::PlanMargin,
                            mapping.height - plan::PlanMargin -
                                plan::Trunc(s * at.y / 2 + s * dimensionStart.y / 2));
        painter.setFont(plan::Arial(10));
        DrawText(painter, middle,
                 QString::fromStdString(session::FloatToFixed(plan::Distance(dimensionStart, at), 2)));
        // This branch leaves early and so has to undo the save itself.
        painter.restore();
        return;
    }
    const bool selection = style == PreviewStyle::Selection;
    painter.setPen(selection ? QPen(Red, 2, Qt::DotLine) : QPen(Green, 1, Qt::DotLine));
    const PreviewShape sized = PreviewSizes(shape, style);
    // The angle RectangleTheta finds for a stored element, here from page values: 30 degrees at a
    // corner whose side heads straight up (90 degrees) stays 30, as 30 + 90 - 90.
    const double theta = sized.angle * std::numbers::pi / 180 +
                         (sized.fromCorner ? sized.sideDirection - std::numbers::pi / 2 : 0);
    switch (sized.page) {
    case PageOf(FormKind::Lamp):
        Circle(painter, mapping, at, sized.size);
        break;
    case PageOf(FormKind::CeilingChandelier):
        if (sized.round)
            DashedCircle(painter, mapping, at, sized.size);
        else
            Rectangle(painter, mapping, RectangleCorners(at, sized.size, sized.length, theta),
                      false);
        break;
    case PageOf(FormKind::HookChandelier):
        // The arms are built on HookRadius; the size in the shape plays no part for a hook.
        Cross(painter, mapping, at, HookRadius + CrossReach);
        break;
    case PageOf(FormKind::PipeBypass):
        Circle(painter, mapping, at, sized.size);
        Cross(painter, mapping, at, sized.size + CrossReach);
        break;
    case PageOf(FormKind::SplitUnit):
        Rectangle(painter, mapping, RectangleCorners(at, sized.size, sized.length, theta), true);
        break;
    case PageOf(FormKind::SettingOutDimension):
        // A dimension is outlined here only when selected, with a thinner pen than the one set
        // above; as a placement it draws nothing, and while it is being drawn the band branch has
        // already returned.
        if (selection) {
            painter.setPen(QPen(Red, 1, Qt::DotLine));
            painter.drawLine(mapping.Pixel(dimensionStart), mapping.Pixel(at));
        }
        break;
    default:
        break;
    }
    painter.restore();
}

void DrawPositionText(QPainter &painter, const QString &caption, double x, double y)
{
    painter.save();
    // The strip is filled before the text is written; the other way round it would cover the
    // caption.
    painter.fillRect(QRect(0, 0, 200, 10), plan::ButtonFace);
    painter.setFont(plan::Arial(10));
    painter.setPen(Qt::black);
    DrawText(painter, {10, 0},
             caption + " X=" + session::FloatToFixedQ(x, 2) + ",  Y=" + session::FloatToFixedQ(y, 2));
    painter.restore();
}

} // namespace mounting
