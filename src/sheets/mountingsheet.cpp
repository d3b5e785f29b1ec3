#include "sheets/mountingsheet.h"

#include "mounting/mountelements.h"
#include "outline/cornername.h"
#include "session/numformat.h"
#include "sheets/orderheader.h"
#include "sheets/sheetcanvas.h"
#include "sheets/sheetdetail.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <tuple>

namespace sheets {

namespace {

using mounting::FormKind;
using mounting::MountElement;

constexpr double LeftMargin = 2.0;
constexpr double FigureLeft = LeftMargin + 1.0;
constexpr double LegendBreak = 28.0; // a legend line below it goes on the next page
constexpr double NextPageTop = 2.2; // below the further page's title line
constexpr double DetailsEnd = 28.5;  // the details below the legend keep the paper's margin
constexpr double DashLength = 5;     // plan cm
constexpr int OutlineBuiltBit = 8;
const QColor ElementGreen(0, 128, 0);
const QColor GridGrey(200, 200, 200);

// Message slots of the sheet
constexpr int TitleSlot = 215, LegendTitleSlot = 218, WidthSlot = 219, LengthSlot = 220;
constexpr int LampSlot = 40, RelativeSlot = 41, CeilingSlot = 42, HookSlot = 43, PipeSlot = 44,
              SplitSlot = 45, RoundCeilingSlot = 49;

bool Ready(const SheetOrder &order)
{
    return (order.steps & OutlineBuiltBit) != 0 && order.figureReady;
}

QString Slot(const MontSheetData &data, int slot)
{
    return MsgAt(data.msgText, slot);
}

QString Family(const MontSheetData &data)
{
    return data.params.namefont.isEmpty() ? QStringLiteral("Arial") : data.params.namefont;
}

// fstyle1 .. fstyle3 at the sheet's scale; 10 points where the row has none
int Size(const SheetMapping &mapping, const MontSheetData &data, int style)
{
    return FontPoints(mapping, data.params.fstyle[style - 1].value_or(10));
}

int LinePen(const SheetMapping &mapping, const MontSheetData &data, int line, int floor)
{
    return PenFromMm(mapping, data.params.line[line - 1].value_or(0), floor);
}

// The order header with the sheet's title, the order lines in the fstyle3 font, the note spaced
// by them, and no rule under them.
HeaderDesign MontHeader(const MontSheetData &data)
{
    HeaderDesign layout;
    layout.params.fontName = Family(data);
    layout.bodySize = data.params.fstyle[2].value_or(10);
    layout.title = Slot(data, TitleSlot);
    layout.style = HeaderStyle::Picture;
    layout.titleSize = 24;
    layout.titleX = 7.0;
    layout.lowerRule = false;
    return layout;
}

// The plan 2 cm below the header's end.
MontPlanPlace PlacePlan(const SheetMapping &mapping, const MontSheetData &data,
                        const HeaderEnd &header)
{
    MontPlanPlace place;
    place.figureTop = header.y + 2.0;
    place.lineHeight = header.lineH;
    if (place.figureTop > 13.0)
        place.box = 28.0 - place.figureTop;
    if (place.box < 0)
        place.box = 1.0;
    double minX = 10000, minY = 10000, maxX = 0, maxY = 0;
    if (!data.contours.empty())
        for (const plan::PlanPoint &point : data.contours.front()) {
            minX = std::min(minX, point.x);
            minY = std::min(minY, point.y);
            maxX = std::max(maxX, point.x);
            maxY = std::max(maxY, point.y);
        }
    place.width = maxX - minX;
    place.height = maxY - minY;
    if (place.width > place.height && place.width > 0)
        place.DrawScale = place.box * mapping.PxPerCmX / place.width;
    else if (place.width <= place.height && place.height > 0)
        place.DrawScale = place.box * mapping.PxPerCmY / place.height;
    place.originX = FigureLeft;
    place.originY = place.figureTop +
                    (mapping.PxPerCmY > 0 ? place.DrawScale * place.height / mapping.PxPerCmY : 0);
    return place;
}

// A plan point on the device, shifted on paper by (dx, dy) cm.
QPoint PlanDevice(const SheetMapping &mapping, const MontPlanPlace &place,
                  const plan::PlanPoint &point, double dx = 0, double dy = 0)
{
    const long double s = mapping.SheetScale;
    const long double x = point.x * static_cast<long double>(place.DrawScale) +
                          (place.originX + dx) * s * mapping.PxPerCmX - mapping.PageOffsetX;
    const long double y = (place.originY + dy) * s * mapping.PxPerCmY - mapping.PageOffsetY -
                          point.y * static_cast<long double>(place.DrawScale);
    return {plan::Trunc(static_cast<double>(x)), plan::Trunc(static_cast<double>(y))};
}

// Where each legend item (the title first) goes: page and line in sheet cm. A line that would
// reach past the paper goes on the next page too.
struct LegendPlace {
    int page = 1;
    double y = 0;
};
std::vector<LegendPlace> PlaceLegend(double titleY, double lineHeight, std::size_t lines)
{
    std::vector<LegendPlace> places;
    int page = 1;
    double y = titleY;
    for (std::size_t item = 0; item <= lines; ++item) {
        const bool atTop = page > 1 && y == NextPageTop;
        const bool pastBreak = item > 0 && y > LegendBreak;
        if (!atTop && (pastBreak || y + lineHeight > SheetHeightCm)) {
            ++page;
            y = NextPageTop;
        }
        places.push_back({page, y});
        y += lineHeight;
    }
    return places;
}

// Where the legend's lines end on page 1, in cm: the bottom of the paper where it goes on.
double LegendEnd(SheetCanvas &canvas, const MontSheetData &data, const MontPlanPlace &place)
{
    canvas.SetFont(Family(data), Size(canvas.Mapping(), data, 1), false);
    const double lineHeight = canvas.LineHeight();
    const std::vector<LegendPlace> places = PlaceLegend(
        place.originY + 1.0, lineHeight, static_cast<std::size_t>(MontLegend(data).size()));
    return places.back().page > 1 ? SheetHeightCm : places.back().y + lineHeight;
}

QString Fixed2(double value)
{
    return mounting::ShownValueQ(value, 2);
}

QString LegendLine(const MontSheetData &data, const MountElement &element, int number)
{
    const QString n = QString::number(number) + QStringLiteral(": ");
    const QString x = Fixed2(element.Value(0)), y = Fixed2(element.Value(1));
    const QString size = Fixed2(element.Value(2)), length = Fixed2(element.Value(3));
    const bool absolute = element.Absolute();
    const QString relative = QStringLiteral(" =[") + Slot(data, RelativeSlot) +
                             QString::fromStdString(outline::CornerName(element.corner)) +
                             QStringLiteral(" X=") + x + QStringLiteral(",Y=") + y;
    const QString at = QStringLiteral("[X=") + x + QStringLiteral(",Y=") + y;
    const QString radius = QStringLiteral(",R=") + size + QStringLiteral("]");
    const QString rectangle = QStringLiteral(",") + Slot(data, WidthSlot) + size +
                              QStringLiteral(",") + Slot(data, LengthSlot) + length +
                              QStringLiteral("]");
    switch (static_cast<FormKind>(element.kind)) {
    case FormKind::Lamp:
        return n + Slot(data, LampSlot) + (absolute ? at : relative) + radius;
    case FormKind::CeilingChandelier:
        if (element.Round())
            return n + Slot(data, RoundCeilingSlot) + (absolute ? at : relative) + radius;
        return n + Slot(data, CeilingSlot) + (absolute ? at : relative) + rectangle;
    case FormKind::HookChandelier:
        return n + Slot(data, HookSlot) + (absolute ? QStringLiteral(" =") + at : relative) +
               QStringLiteral("]");
    case FormKind::PipeBypass:
        return n + Slot(data, PipeSlot) + (absolute ? QStringLiteral(" ") + at : relative) +
               radius;
    case FormKind::SplitUnit:
        return n + Slot(data, SplitSlot) + (absolute ? at : relative) + rectangle;
    default:
        return {};
    }
}

bool Numbered(const MountElement &element)
{
    return element.kind >= static_cast<int>(FormKind::Lamp) &&
           element.kind <= static_cast<int>(FormKind::SplitUnit);
}

// Draws the mounting elements on the plan: dashes of 5 cm of plan, as the installers know them.
// Their rings, crosses and outlines are kept clear of every label; their numbers are written
// after all of them are drawn, so that none stands on an element drawn later.
class ElementPainter {
public:
    ElementPainter(SheetCanvas &canvas, const MontPlanPlace &place, const MontSheetData &data,
                   PointNames &names)
        : m_canvas(canvas), m_place(place), m_data(data), m_names(names)
    {
    }

    void Draw(const MountElement &element, int number)
    {
        const mounting::PlacedPoint anchor = mounting::ElementAnchor(m_data.contours, element);
        const plan::PlanPoint c = anchor.point;
        const double size = element.Value(2);
        UseElementPen();
        m_canvas.Painter().setBrush(Qt::white);
        const auto kind = static_cast<FormKind>(element.kind);
        int clearance = 0; // the ring a leader line starts from
        switch (kind) {
        case FormKind::Lamp:
            clearance = Circle(c, size);
            break;
        case FormKind::HookChandelier:
            Cross(c, size);
            clearance = MarkGap(m_canvas.Mapping());
            break;
        case FormKind::PipeBypass:
            clearance = Circle(c, size);
            Cross(c, size);
            break;
        case FormKind::CeilingChandelier:
            if (element.Round()) {
                DashedCircle(c, size);
                clearance = Radius(c, size) + m_canvas.PenWidth();
            } else {
                ReserveOutline(DashedRectangle(c, size, element.Value(3),
                                               mounting::RectangleTheta(element, anchor.direction)));
            }
            break;
        case FormKind::SplitUnit: {
            const double theta = mounting::RectangleTheta(element, anchor.direction);
            const double w = size, l = element.Value(3);
            const std::vector<plan::PlanPoint> corners = DashedRectangle(c, w, l, theta);
            const double phi = w > 0 ? std::atan(l / w) : 0;
            const double diagonal = std::hypot(w, l);
            DashWalk(corners[0], corners[0], theta + phi, DashLength, DashLength, diagonal);
            DashWalk(corners[3], corners[3], theta - phi, DashLength, DashLength, diagonal);
            ReserveOutline(corners);
            m_names.ReserveLine(Device(corners[0]), Device(corners[2]));
            m_names.ReserveLine(Device(corners[1]), Device(corners[3]));
            break;
        }
        case FormKind::SettingOutDimension:
            Dimension(element);
            return;
        default:
            return;
        }
        const bool roundAbsolute =
            kind == FormKind::CeilingChandelier && element.Round() && element.Absolute();
        if (number > 0) // 0: drawn without its number
            m_numbers.push_back({Device(c), roundAbsolute ? Device(c) : Device(c, 0.1, 0.1),
                                 QString::number(number), !roundAbsolute, clearance,
                                 Footprint(element)});
    }

    // The numbers, each beside its element, else farther out with a leader line: an installer
    // matches every element to its legend line. Under the hard rules a number with no place
    // near waits for a detail; `here` picks those drawn (a detail shows the others).
    // With `wait` false none waits: a figure of too many points has no details.
    void Numbers(const std::function<bool(QPoint, const QRect &)> &here = {}, bool wait = true)
    {
        for (const Number &number : m_numbers) {
            if (here && !here(number.point, number.footprint))
                continue;
            m_canvas.SetBold(number.bold);
            Label(number.point, number.at, number.text, number.clearance, wait);
        }
        m_canvas.SetBold(false);
        for (const auto &[point, at, text] : m_lengths) {
            m_canvas.SetFontSize(Size(m_canvas.Mapping(), m_data, 2));
            Label(point, at, text, 0, false);
        }
        m_canvas.SetFontSize(Size(m_canvas.Mapping(), m_data, 1));
    }

    // Where the element stands on the device.
    QPoint Anchor(const MountElement &element) const
    {
        return Device(mounting::ElementAnchor(m_data.contours, element).point);
    }

    // Where an element's drawing reaches on the device, its pen included.
    QRect Footprint(const MountElement &element) const
    {
        const plan::PlanPoint c = mounting::ElementAnchor(m_data.contours, element).point;
        const double size = element.Value(2);
        QRect box;
        switch (static_cast<FormKind>(element.kind)) {
        case FormKind::Lamp:
            box = Box(c, size);
            break;
        case FormKind::HookChandelier:
        case FormKind::PipeBypass:
            box = Box(c, size + 3);
            break;
        case FormKind::CeilingChandelier:
        case FormKind::SplitUnit:
            if (element.kind == static_cast<int>(FormKind::CeilingChandelier) && element.Round()) {
                box = Box(c, size);
                break;
            }
            for (const plan::PlanPoint &corner : mounting::RectangleCorners(
                     c, size, element.Value(3),
                     mounting::RectangleTheta(
                         element, mounting::ElementAnchor(m_data.contours, element).direction)))
                box |= QRect(Device(corner), QSize(1, 1));
            break;
        default:
            return {};
        }
        const int pen = LinePen(m_canvas.Mapping(), m_data, 1, 2);
        return box.adjusted(-pen, -pen, pen, pen);
    }

private:
    struct Number {
        QPoint point;
        QPoint at;
        QString text;
        bool bold = true;
        int clearance = 0;
        QRect footprint;
    };

    // `wait`: under the hard rules a label with no place is left to a detail
    void Label(QPoint point, QPoint at, const QString &text, int clearance, bool wait)
    {
        const QSize size(m_canvas.TextWidth(text), m_canvas.TextHeight(text));
        const int gap = MarkGap(m_canvas.Mapping());
        // beside the ring where it is larger than the fixed offset clears, else a row farther
        // out (lamps on a grid close to a wall)
        std::vector<QPoint> candidates{at};
        for (const int off : {gap, clearance * 71 / 100 + gap, clearance + gap,
                              clearance + gap + size.height()})
            for (const QPoint &around : PointNames::Around(point, size, off))
                candidates.push_back(around);
        // under the hard rules where they find it a place, else where it must go: a number is
        // never left out
        std::optional<QPoint> held;
        if (m_names.Held()) {
            held = m_names.PlaceHeld(m_canvas, candidates, size, point, clearance, false, wait);
            if (!held && wait)
                return;
        }
        const QPoint place =
            held ? *held : m_names.PlaceNear(m_canvas, candidates, size, point, clearance);
        m_canvas.TextOut(place.x(), place.y(), text);
    }
    void UseElementPen()
    {
        m_canvas.SetPen(LinePen(m_canvas.Mapping(), m_data, 1, 2), ElementGreen);
    }
    QPoint Device(const plan::PlanPoint &point, double dx = 0, double dy = 0) const
    {
        return PlanDevice(m_canvas.Mapping(), m_place, point, dx, dy);
    }
    QRect Box(const plan::PlanPoint &c, double r) const
    {
        const QPoint topLeft = Device({c.x - r, c.y + r});
        const QPoint bottomRight = Device({c.x + r, c.y - r});
        return QRect(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y()));
    }
    int Radius(const plan::PlanPoint &c, double r) const { return Box(c, r).width() / 2; }
    // the ring on paper, kept clear of labels; its outer radius
    int Circle(const plan::PlanPoint &c, double r)
    {
        m_canvas.Painter().drawEllipse(Box(c, r));
        const int pen = m_canvas.PenWidth();
        m_names.ReserveCircle(Box(c, r).center(), Radius(c, r), pen);
        return Radius(c, r) + pen;
    }
    void Cross(const plan::PlanPoint &c, double r)
    {
        const double arm = r + 3;
        for (const auto &[from, to] :
             {std::pair(Device({c.x, c.y - arm}), Device({c.x, c.y + arm})),
              std::pair(Device({c.x - arm, c.y}), Device({c.x + arm, c.y}))}) {
            m_canvas.Painter().drawLine(from, to);
            m_names.ReserveLine(from, to);
        }
    }
    // 32 arcs of 0.1 radian, one every 0.2 radian from the +X side, counter-clockwise
    void DashedCircle(const plan::PlanPoint &c, double r)
    {
        const QRect box = Box(c, r);
        constexpr double sixteenths = 16 * 180 / std::numbers::pi;
        for (int arc = 0; arc < 32; ++arc)
            m_canvas.Painter().drawArc(box, static_cast<int>(std::lround(arc * 0.2 * sixteenths)),
                                       static_cast<int>(std::lround(0.1 * sixteenths)));
        m_names.ReserveCircle(box.center(), Radius(c, r), m_canvas.PenWidth());
    }
    void ReserveOutline(const std::vector<plan::PlanPoint> &corners)
    {
        std::vector<QPoint> device;
        for (const plan::PlanPoint &corner : corners)
            device.push_back(Device(corner));
        m_names.ReservePolygon(device);
    }
    // From `from`, alternately a line and a move to base + d e, d from first by step, while
    // k < reach / 5.
    void DashWalk(const plan::PlanPoint &from, const plan::PlanPoint &base, double direction,
                  double first, double step, double reach)
    {
        const plan::PlanPoint e{std::cos(direction), std::sin(direction)};
        QPoint at = Device(from);
        bool down = true;
        double d = first;
        for (int k = 0; k < reach / DashLength; ++k) {
            const QPoint next = Device({base.x + d * e.x, base.y + d * e.y});
            if (down)
                m_canvas.Painter().drawLine(at, next);
            at = next;
            d += step;
            down = !down;
        }
    }
    std::vector<plan::PlanPoint> DashedRectangle(const plan::PlanPoint &c, double w, double l,
                                                 double theta)
    {
        const std::vector<plan::PlanPoint> k = mounting::RectangleCorners(c, w, l, theta);
        const double u = theta, v = theta + std::numbers::pi / 2;
        DashWalk(k[0], k[0], u, DashLength, DashLength, w);
        DashWalk(k[1], k[1], v, w / 20, DashLength, l);
        DashWalk(k[2], k[3], u, w, -DashLength, w);
        DashWalk(k[3], k[0], v, l, -DashLength, l);
        return k;
    }
    void Dimension(const MountElement &element)
    {
        QPainter &painter = m_canvas.Painter();
        const plan::PlanPoint a{element.Value(0), element.Value(1)};
        const plan::PlanPoint b{element.Value(2), element.Value(3)};
        const plan::PlanPoint middle{(a.x + b.x) / 2, (a.y + b.y) / 2};
        m_canvas.SetPen(ThinPen(m_canvas.Mapping()));
        painter.drawLine(Device(a), Device(b));
        m_names.ReserveLine(Device(a), Device(b)); // its length stands beside it, not across
        for (const plan::PlanPoint &dot : {a, b, middle}) {
            const QPoint topLeft = Device(dot, -0.05, -0.05);
            const QPoint bottomRight = Device(dot, 0.05, 0.05);
            painter.drawEllipse(QRect(topLeft, QSize(bottomRight.x() - topLeft.x(),
                                                     bottomRight.y() - topLeft.y())));
        }
        // the length in the fstyle2 size, the elements' numbers in fstyle1
        m_lengths.emplace_back(Device(middle), Device(middle, 0.05, 0.05),
                               mounting::ShownValueQ(mounting::DimensionLength(element),
                                                     m_data.decimals));
        UseElementPen(); // the elements after it keep their own width
    }

    SheetCanvas &m_canvas;
    const MontPlanPlace &m_place;
    const MontSheetData &m_data;
    PointNames &m_names;
    std::vector<Number> m_numbers;
    std::vector<std::tuple<QPoint, QPoint, QString>> m_lengths; // of the setting-out dimensions
};

void DrawGrid(SheetCanvas &canvas, const MontSheetData &data, const MontPlanPlace &place)
{
    const SheetMapping &mapping = canvas.Mapping();
    const double width = std::max(place.width, 0.0), height = std::max(place.height, 0.0);
    const double step = MontGridStep(data.editStep, width, height);
    const int countUp = static_cast<int>(std::ceil(height / step));
    const int countAcross = static_cast<int>(std::ceil(width / step));
    canvas.SetPen(1, GridGrey);
    canvas.SetPenStyle(Qt::DotLine);
    canvas.SetFont(Family(data), 7, false);
    const QPoint origin = PlanDevice(mapping, place, {0, 0});
    const int top = origin.y() - plan::Trunc(countUp * place.DrawScale * step);
    const int right = origin.x() + plan::Trunc(countAcross * step * place.DrawScale);
    const int labelY = DeviceY(mapping, place.originY + 0.5);
    for (int j = 0; j <= countAcross; ++j) {
        const int x = origin.x() + plan::Trunc(j * step * place.DrawScale);
        canvas.MoveTo(x, top);
        canvas.LineTo(x, origin.y());
        canvas.TextOut(x, labelY, session::FloatToFixedQ(j * step, 0));
    }
    for (int j = 0; j <= countUp; ++j) {
        const int y = origin.y() - plan::Trunc(j * place.DrawScale * step);
        canvas.MoveTo(origin.x(), y);
        canvas.LineTo(right, y);
        canvas.TextOut(DeviceX(mapping, LeftMargin), y, session::FloatToFixedQ(j * step, 0));
    }
    canvas.SetPen(1);
    canvas.SetPenStyle(Qt::SolidLine);
}

// The contours with their dots, their walls and dots kept clear of labels.
void DrawContours(SheetCanvas &canvas, const MontSheetData &data, const MontPlanPlace &place,
                  PointNames &names)
{
    const SheetMapping &mapping = canvas.Mapping();
    const int dotPen = LinePen(mapping, data, 2, 1);
    const int linePen = LinePen(mapping, data, 1, 2);
    for (std::size_t j = 0; j < data.contours.size(); ++j) {
        const std::vector<plan::PlanPoint> &contour = data.contours[j];
        if (contour.empty())
            continue;
        canvas.SetPen(j == 0 ? dotPen : linePen);
        QPolygon line;
        for (const plan::PlanPoint &p : contour) {
            const QPoint at = PlanDevice(mapping, place, p);
            line << at;
            canvas.Mark(at.x(), at.y());
            names.ReserveMark(at, MarkRadius(mapping));
        }
        names.ReservePolygon({line.begin(), line.end()}); // the names keep off every wall
        line << line.front();
        canvas.SetPen(linePen);
        canvas.Painter().drawPolyline(line);
    }
}

// The contours' points on the device.
std::vector<std::vector<QPoint>> ContoursAt(const SheetMapping &mapping, const MontSheetData &data,
                                            const MontPlanPlace &place)
{
    std::vector<std::vector<QPoint>> at;
    for (const std::vector<plan::PlanPoint> &contour : data.contours) {
        at.emplace_back();
        for (const plan::PlanPoint &p : contour)
            at.back().push_back(PlanDevice(mapping, place, p));
    }
    return at;
}

// The corner letters, the cut-outs' continuing the outline's, drawn at `at` (the plan's points
// or a detail's): those `named` picks, by contour and point.
void NameCorners(SheetCanvas &canvas, const MontSheetData &data,
                 const std::vector<std::vector<QPoint>> &at, PointNames &names,
                 const std::function<bool(std::size_t, std::size_t)> &named)
{
    const SheetMapping &mapping = canvas.Mapping();
    canvas.SetFont(Family(data), Size(mapping, data, 1), false);
    int firstName = 0;
    for (std::size_t c = 0; c < data.contours.size() && c < at.size(); ++c) {
        const std::vector<plan::PlanPoint> &contour = data.contours[c];
        const std::size_t n = contour.size();
        names.DrawOutline(
            canvas, at[c], firstName,
            [&contour, n](std::size_t k, QSize size) {
                const plan::PlanPoint &p = contour[k];
                const plan::PlanPoint &prev = contour[(k + n - 1) % n];
                const plan::PlanPoint &next = contour[(k + 1) % n];
                return plan::CornerNameOffset(p.x - prev.x, next.x - p.x, p.y - prev.y,
                                              next.y - p.y, size.width(), size.height());
            },
            [&named, c](std::size_t k) { return named(c, k); });
        firstName += static_cast<int>(n);
    }
}

// The plan's place as a detail shows it: the plan `zoom` times larger, its window in the frame.
MontPlanPlace DetailPlace(const SheetMapping &mapping, const MontPlanPlace &place,
                          const FigureDetail &detail)
{
    MontPlanPlace larger = place;
    larger.DrawScale = place.DrawScale * detail.zoom;
    const QPoint origin = PlanDevice(mapping, place, {0, 0});
    const QPointF at = QPointF(detail.frame.topLeft()) +
                       QPointF(origin - detail.window.topLeft()) * detail.zoom;
    const long double s = mapping.SheetScale;
    larger.originX = static_cast<double>((at.x() + mapping.PageOffsetX) / (s * mapping.PxPerCmX));
    larger.originY = static_cast<double>((at.y() + mapping.PageOffsetY) / (s * mapping.PxPerCmY));
    return larger;
}

// Whether the segment meets the box.
bool Meets(const QLineF &segment, const QRectF &box)
{
    if (box.contains(segment.p1()) || box.contains(segment.p2()))
        return true;
    const QPointF corners[] = {box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()};
    for (int k = 0; k < 4; ++k)
        if (segment.intersects(QLineF(corners[k], corners[(k + 1) % 4])) ==
            QLineF::BoundedIntersection)
            return true;
    return false;
}

// Where the axis cross stands: at the figure origin, else, where a wall or an element would
// touch an arrow, as far below and left of it as the legend's line lets it. Its offset in cm.
// An arrow along the outline's wall read as a wall, through the beam boxes on it.
double AxesOffset(const SheetCanvas &canvas, const MontSheetData &data,
                  const MontPlanPlace &place, const std::vector<QRect> &footprints)
{
    constexpr double Moved = 0.4, Clear = 0.1; // cm of paper
    const double ox = place.originX, oy = place.originY;
    const auto arrow = [&](double x1, double y1, double x2, double y2) {
        return QRect(QPoint(canvas.X(x1 - Clear), canvas.Y(y1 - Clear)),
                     QPoint(canvas.X(x2 + Clear), canvas.Y(y2 + Clear)));
    };
    const QRect across = arrow(ox, oy - 0.2, ox + 2.0, oy + 0.2);
    const QRect up = arrow(ox - 0.2, oy - 2.0, ox + 0.2, oy);
    const bool touched = std::any_of(footprints.begin(), footprints.end(), [&](const QRect &box) {
        return box.isValid() && (box.intersects(across) || box.intersects(up));
    });
    const auto onWall = [&] {
        for (const std::vector<plan::PlanPoint> &contour : data.contours)
            for (std::size_t k = 0; k < contour.size(); ++k) {
                const QLineF wall(PlanDevice(canvas.Mapping(), place, contour[k]),
                                  PlanDevice(canvas.Mapping(), place,
                                             contour[(k + 1) % contour.size()]));
                if (Meets(wall, across) || Meets(wall, up))
                    return true;
            }
        return false;
    };
    return touched || onWall() ? Moved : 0.0;
}

// Drawn before the plan's labels, which keep clear of the axes and their letters.
void DrawAxes(SheetCanvas &canvas, const MontSheetData &data, const MontPlanPlace &place,
              double offset, PointNames &names)
{
    canvas.SetPen(LinePen(canvas.Mapping(), data, 1, 2));
    const double ox = place.originX - offset, oy = place.originY + offset;
    const std::pair<double, double> lines[][2] = {
        {{ox, oy}, {ox + 2.0, oy}},          {{ox + 2.0, oy}, {ox + 1.5, oy + 0.2}},
        {{ox + 2.0, oy}, {ox + 1.5, oy - 0.2}}, {{ox, oy}, {ox, oy - 2.0}},
        {{ox, oy - 2.0}, {ox + 0.2, oy - 1.5}}, {{ox, oy - 2.0}, {ox - 0.2, oy - 1.5}}};
    for (const auto &[from, to] : lines) {
        canvas.Line(from.first, from.second, to.first, to.second);
        names.ReserveLine({canvas.X(from.first), canvas.Y(from.second)},
                          {canvas.X(to.first), canvas.Y(to.second)}, DrawnLine::Kind::Axis);
    }
    canvas.SetFont(Family(data), 12, true);
    for (const auto &[x, y, letter] : {std::tuple(ox + 2.2, oy, QStringLiteral("X")),
                                       std::tuple(ox - 0.5, oy - 2.5, QStringLiteral("Y"))}) {
        canvas.Text(x, y, letter);
        names.Reserve(QRect(canvas.X(x), canvas.Y(y), canvas.TextWidth(letter),
                            canvas.TextHeight(letter)));
    }
}

// The plan of page 1: its grid, axes, elements and their numbers, walls and corner names, the
// windows of its details marked; the anchors of the names the hard rules found no place for.
std::vector<QPoint> DrawMontPlan(SheetCanvas &canvas, const MontSheetData &data,
                                 const MontPlanPlace &place,
                                 const std::vector<FigureDetail> &details, bool last)
{
    const SheetMapping &mapping = canvas.Mapping();
    canvas.SetTextBackground(false);
    if (data.gridOn)
        DrawGrid(canvas, data, place);
    // the plan's labels stay on the paper between the header and the legend
    PointNames names(canvas, QRect(QPoint(canvas.X(0.5), canvas.Y(place.figureTop - 1.0)),
                                   QPoint(canvas.X(20.5), canvas.Y(place.originY + 0.9))));
    const std::vector<MountElement> elements = mounting::MountElements(data.script);
    canvas.SetFont(Family(data), Size(mapping, data, 1), false);
    ElementPainter drawer(canvas, place, data, names);
    std::vector<QRect> footprints;
    for (const MountElement &element : elements)
        footprints.push_back(drawer.Footprint(element));
    DrawAxes(canvas, data, place, AxesOffset(canvas, data, place, footprints), names);
    canvas.SetFont(Family(data), Size(mapping, data, 1), false);
    int number = 1;
    for (const MountElement &element : elements) {
        drawer.Draw(element, number);
        if (Numbered(element))
            ++number;
    }
    DrawContours(canvas, data, place, names);
    const std::vector<std::vector<QPoint>> at = ContoursAt(mapping, data, place);
    canvas.SetFont(Family(data), Size(mapping, data, 1), false);
    const int nameHeight = canvas.TextHeight(QStringLiteral("A"));
    // the windows and their numbers before the elements' numbers and the names
    for (const FigureDetail &detail : details)
        if (detail.page == 1)
            names.Reserve(detail.frame.adjusted(0, -3 * nameHeight / 2, 0, 0));
    DrawDetailWindows(canvas, names, details);
    canvas.SetFont(Family(data), Size(mapping, data, 1), false);
    // an element's number with no place near waits for a detail, as the corner names do; on a
    // figure of too many points for details it goes where it must, and a name is left out
    const bool many = PointCount(at) > MostHeldPoints;
    names.HoldToRules(PointNames::LeaderReach(mapping), last && !many);
    drawer.Numbers(
        [&](QPoint point, const QRect &footprint) {
            const int d = DetailOf(details, point);
            return d < 0 || !details[static_cast<std::size_t>(d)].window.contains(footprint);
        },
        !many);
    NameCorners(canvas, data, at, names,
                [&](std::size_t c, std::size_t k) { return DetailOf(details, at[c][k]) < 0; });
    return names.Waiting();
}

// Detail `d`: its frame and caption, the walls and marks again, larger, the elements it shows
// (their numbers stay on the plan) and the names of the points it shows.
std::vector<QPoint> DrawMontDetail(SheetCanvas &canvas, const MontSheetData &data,
                                   const MontPlanPlace &place,
                                   const std::vector<FigureDetail> &details, std::size_t d,
                                   bool last)
{
    const SheetMapping &mapping = canvas.Mapping();
    canvas.SetTextBackground(false);
    const FigureDetail &detail = details[d];
    const std::vector<std::vector<QPoint>> at = ContoursAt(mapping, data, place);
    const std::vector<MountElement> elements = mounting::MountElements(data.script);
    PointNames names(canvas, detail.frame);
    canvas.SetFont(Family(data), Size(mapping, data, 1), false);
    DrawDetailFrame(canvas, names, detail, data.header.detail);
    // the elements under the walls, as on the plan: those wholly in the window, as a ring cut
    // by the frame ran on over its caption
    PointNames plan; // the plan's footprints, measured only
    ElementPainter onPlan(canvas, place, data, plan);
    const MontPlanPlace shown = DetailPlace(mapping, place, detail);
    ElementPainter drawer(canvas, shown, data, names);
    QPainter &painter = canvas.Painter();
    painter.save();
    painter.setClipRect(detail.frame);
    int number = 1;
    for (const MountElement &element : elements) {
        if (detail.window.contains(onPlan.Footprint(element)))
            drawer.Draw(element,
                        DetailOf(details, onPlan.Anchor(element)) == static_cast<int>(d) &&
                                Numbered(element)
                            ? number
                            : 0);
        if (Numbered(element))
            ++number;
    }
    painter.restore();
    canvas.SetPen(LinePen(mapping, data, 1, 2));
    DrawDetailWalls(canvas, names, detail, at, MarkRadius(mapping));
    std::vector<std::vector<QPoint>> larger;
    for (const std::vector<QPoint> &points : at) {
        larger.emplace_back();
        for (const QPoint &p : points)
            larger.back().push_back(detail.At(p));
    }
    if (PointCount(at) <= MostHeldPoints)
        names.HoldToRules(PointNames::LeaderReach(mapping), last);
    canvas.SetFont(Family(data), Size(mapping, data, 1), false);
    DrawInnerWindows(canvas, names, details, d);
    drawer.Numbers();
    NameCorners(canvas, data, larger, names, [&](std::size_t c, std::size_t k) {
        return DetailOf(details, at[c][k]) == static_cast<int>(d);
    });
    return names.Waiting();
}

// What the details' layout was made of: the pages of one sheet, and its page count before
// them, lay out the same details, which the last layout made serves again.
struct MontKey {
    SheetMapping mapping;
    double figureTop = 0, originX = 0, originY = 0, scale = 0;
    plan::ContourSet contours;
    std::string script;
    bool gridOn = false;
    QString editStep;
    PrintParRow params;
    QString detail;
    std::vector<QString> msgText;
    friend bool operator==(const MontKey &, const MontKey &) = default;
};

// The details the plan's corner names need under the hard rules: below the legend or beside the
// plan, else on pages of details after the legend's.
const DetailLayout &MeasuredMontDetails(const SheetMapping &mapping, const MontSheetData &data,
                                        const MontPlanPlace &place)
{
    MontKey key{mapping,      place.figureTop, place.originX, place.originY, place.DrawScale,
                data.contours, data.script,    data.gridOn,   data.editStep, data.params,
                data.header.detail, data.msgText};
    thread_local std::optional<std::pair<MontKey, DetailLayout>> last;
    if (last && last->first == key)
        return last->second;
    SheetCanvas canvas(mapping);
    const double legendEnd = LegendEnd(canvas, data, place);
    canvas.SetFont(Family(data), Size(mapping, data, 1), false);
    const int nameHeight = canvas.TextHeight(QStringLiteral("A"));
    const int about = 3 * nameHeight / 2;
    const std::vector<std::vector<QPoint>> at = ContoursAt(mapping, data, place);
    if (PointCount(at) > MostHeldPoints) { // no details: the names left out are counted
        DetailLayout none;
        none.leftOut = DrawMontPlan(canvas, data, place, {}, false).size();
        last.emplace(std::move(key), std::move(none));
        return last->second;
    }
    CrowdedFigure crowded;
    crowded.nests = true;
    QRect plan;
    for (const std::vector<QPoint> &points : at)
        for (const QPoint &p : points) {
            plan = plan.isNull() ? QRect(p, QSize(1, 1)) : plan.united(QRect(p, QSize(1, 1)));
            crowded.points.push_back(p);
        }
    // a cut-out is shown whole in a detail unless it spans much of the room
    for (std::size_t r = 1; r < at.size(); ++r) {
        QRect whole;
        for (const QPoint &p : at[r])
            whole = whole.isNull() ? QRect(p, QSize(1, 1)) : whole.united(QRect(p, QSize(1, 1)));
        if (whole.width() < plan.width() / 3 && whole.height() < plan.height() / 3)
            crowded.wholes.push_back(whole);
    }
    // an element is shown whole in a detail too: a ring cut by the frame ran on over its caption
    {
        PointNames measuring;
        ElementPainter elements(canvas, place, data, measuring);
        for (const MountElement &element : mounting::MountElements(data.script))
            if (const QRect footprint = elements.Footprint(element);
                !footprint.isNull() && footprint.width() < plan.width() / 3 &&
                footprint.height() < plan.height() / 3)
                crowded.wholes.push_back(footprint);
    }
    // a window keeps within the walls' box: the axes' letters stand just outside it
    crowded.regions = {plan.adjusted(-2, -2, 2, 2)};
    DetailRoom room;
    room.first = QRect(QPoint(canvas.X(1.0), canvas.Y(place.figureTop - 1.0)),
                       QPoint(canvas.X(20.0), canvas.Y(DetailsEnd)));
    room.taken = {
        plan.adjusted(-about, -about, about, about),
        // the grid's numbers left of the plan, the axes below it, the legend's lines
        QRect(QPoint(canvas.X(LeftMargin - 0.5), canvas.Y(place.figureTop - 1.0)),
              QPoint(canvas.X(FigureLeft), canvas.Y(place.originY))),
        QRect(QPoint(canvas.X(0.5), canvas.Y(place.originY - 3.0)),
              QPoint(canvas.X(place.originX + 3.0), canvas.Y(place.originY + 1.0))),
        QRect(QPoint(canvas.X(0.5), canvas.Y(place.originY)),
              QPoint(canvas.X(20.5), canvas.Y(legendEnd)))};
    room.further = QRect(QPoint(canvas.X(1.0), canvas.Y(ContinuationHeaderEnd + 0.3)),
                         QPoint(canvas.X(20.0), canvas.Y(DetailsEnd)));
    room.nameHeight = nameHeight;
    room.captionWidth = canvas.TextWidth(data.header.detail.arg(99));
    crowded.figure = [&](SheetCanvas &on, const std::vector<FigureDetail> &details) {
        return DrawMontPlan(on, data, place, details, false);
    };
    crowded.detail = [&](SheetCanvas &on, const std::vector<FigureDetail> &details,
                         std::size_t view) {
        return DrawMontDetail(on, data, place, details, view, false);
    };
    last.emplace(std::move(key), LayOutDetails(mapping, crowded, room));
    return last->second;
}

// The legend's lines, and after them, where a figure of too many points for details left names
// out, how many.
QStringList LegendLines(const SheetMapping &mapping, const MontSheetData &data,
                        const MontPlanPlace &place)
{
    QStringList lines = MontLegend(data);
    if (const std::size_t leftOut = MeasuredMontDetails(mapping, data, place).leftOut)
        lines << data.header.labelsLeftOut.arg(leftOut);
    return lines;
}

} // namespace

QStringList MontLegend(const MontSheetData &data)
{
    QStringList legend;
    int number = 1;
    for (const MountElement &element : mounting::MountElements(data.script))
        if (Numbered(element))
            legend << LegendLine(data, element, number++);
    return legend;
}

double MontGridStep(const QString &editStep, double width, double height)
{
    double step = std::trunc(session::ReadNumber(editStep));
    if (!(step > 0)) {
        const double extent = width > height ? width : height;
        step = 1.0;
        if (extent > 0) {
            const double power = std::pow(10.0, std::floor(std::log10(extent)));
            step = power * std::ceil(extent / power) * 0.05;
        }
    }
    return step < 1.0 ? 1.0 : step;
}

MontPlanPlace PlaceMontPlan(const SheetMapping &mapping, const MontSheetData &data)
{
    SheetCanvas measure(mapping);
    return PlacePlan(mapping, data,
                     DrawOrderHeader(measure, MontHeader(data), data.header, data.msgText));
}

int MontSheetPages(const SheetMapping &mapping, const SheetOrder &order,
                   const MontSheetData &data)
{
    if (!Ready(order))
        return 1;
    const MontPlanPlace place = PlaceMontPlan(mapping, data);
    SheetCanvas measure(mapping);
    measure.SetFont(Family(data), Size(mapping, data, 1), false);
    return PlaceLegend(place.originY + 1.0, measure.LineHeight(),
                       static_cast<std::size_t>(LegendLines(mapping, data, place).size()))
               .back()
               .page +
           MeasuredMontDetails(mapping, data, place).pages - 1;
}

void DrawMontSheet(QPainter &painter, const SheetMapping &mapping, const SheetOrder &order,
                   const MontSheetData &data)
{
    if (!Ready(order))
        return;
    painter.save();
    // measured at the mapping's resolution, as the page count was
    SheetCanvas canvas(painter, mapping, SheetCanvas::Metrics::Mapping);
    canvas.SetTextBackground(false);
    const MontPlanPlace place = PlaceMontPlan(mapping, data);
    if (order.page <= 1) {
        HeaderDesign design = MontHeader(data);
        if (const int pages = MontSheetPages(mapping, order, data); pages > 1)
            design.pageOf = data.header.pageOfPages.arg(1).arg(pages); // as its further pages say
        DrawOrderHeader(canvas, design, data.header, data.msgText);
        const DetailLayout &layout = MeasuredMontDetails(mapping, data, place);
        DrawMontPlan(canvas, data, place, layout.details, true);
        for (std::size_t d = 0; d < layout.details.size(); ++d)
            if (layout.details[d].page == 1)
                DrawMontDetail(canvas, data, place, layout.details, d, true);
    }
    canvas.SetFont(Family(data), Size(mapping, data, 1), false);
    const QStringList legend = LegendLines(mapping, data, place);
    const std::vector<LegendPlace> places = PlaceLegend(
        place.originY + 1.0, canvas.LineHeight(), static_cast<std::size_t>(legend.size()));
    if (order.page > 1) { // a further page names its order and where it stands
        const DetailLayout &layout = MeasuredMontDetails(mapping, data, place);
        DrawContinuationHeader(canvas, data.header, order.page,
                               places.back().page + layout.pages - 1);
        canvas.SetFont(Family(data), Size(mapping, data, 1), false);
        // the pages of details after the legend's
        const int page = order.page - places.back().page + 1;
        for (std::size_t d = 0; d < layout.details.size() && page > 1; ++d)
            if (layout.details[d].page == page)
                DrawMontDetail(canvas, data, place, layout.details, d, true);
    }
    for (std::size_t item = 0; item < places.size(); ++item)
        if (places[item].page == order.page)
            canvas.Text(LeftMargin, places[item].y,
                        item == 0 ? Slot(data, LegendTitleSlot) : legend[item - 1]);
    painter.restore();
}

} // namespace sheets
