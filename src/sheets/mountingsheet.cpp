#include "sheets/mountingsheet.h"

#include "app/numformat.h"
#include "mounting/mountelements.h"
#include "outline/cornername.h"
#include "sheets/sheettext.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sheets {

namespace {

using mounting::FormKind;
using mounting::MountElement;

constexpr double LeftMargin = 2.0;
constexpr double ValueColumn = LeftMargin + 4.0;
constexpr double FigureLeft = LeftMargin + 1.0;
constexpr double LegendBreak = 28.0; // a legend line below it goes on the next page
constexpr double NextPageTop = 1.0;
constexpr double DashLength = 5;     // plan cm
constexpr int OutlineBuiltBit = 8;
const QColor ElementGreen(0, 128, 0);
const QColor GridGrey(200, 200, 200);
const QString MakerFace = QStringLiteral("Times New Roman");

// Message slots of the sheet
constexpr int OrderSlot = 184, CompanySlot = 186, AddressSlot = 187, PhoneSlot = 188,
              TextureSlot = 189, MultiSlot = 190, HarpoonSlot = 191, TitleSlot = 215,
              LegendTitleSlot = 218, WidthSlot = 219, LengthSlot = 220;
constexpr int LampSlot = 40, RelativeSlot = 41, CeilingSlot = 42, HookSlot = 43, PipeSlot = 44,
              SplitSlot = 45, RoundCeilingSlot = 49;

bool Ready(const SheetOrder &order)
{
    return (order.steps & OutlineBuiltBit) != 0 && order.figureReady;
}

QString Slot(const MontSheetData &data, int slot)
{
    return slot >= 0 && static_cast<std::size_t>(slot) < data.msgText.size() ? data.msgText[slot]
                                                                              : QString();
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

// The header's lines, in sheet cm.
struct HeaderLayout {
    double makerLine[4] = {};
    double rule = 0;
    double title = 0;
    double client[6] = {};
    double lineHeight = 0;
    double figureTop = 0;
};

HeaderLayout LayHeader(const SheetMeasure &measure, const SheetMapping &mapping,
                       const MontSheetData &data)
{
    HeaderLayout layout;
    double y = 1.0;
    const double makerHeight = measure.LineHeight(SheetFont(MakerFace, FontPoints(mapping, 12), true));
    for (double &line : layout.makerLine) {
        line = y;
        y += makerHeight;
    }
    y += 0.3;
    layout.rule = y;
    y += makerHeight;
    layout.title = y;
    y += measure.LineHeight(SheetFont(MakerFace, FontPoints(mapping, 24), true, true));
    layout.lineHeight = measure.LineHeight(SheetFont(Family(data), Size(mapping, data, 3), true));
    y += layout.lineHeight;
    for (int line = 0; line < 6; ++line)
        layout.client[line] = y + line * layout.lineHeight;
    layout.figureTop = layout.client[5] + 3 * layout.lineHeight + 2.0;
    return layout;
}

MontPlanPlace PlacePlan(const SheetMapping &mapping, const MontSheetData &data,
                        const HeaderLayout &header)
{
    MontPlanPlace place;
    place.figureTop = header.figureTop;
    place.lineHeight = header.lineHeight;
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

QString Fixed2(double value)
{
    return app::FloatToFixedQ(value, 2);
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
class ElementPainter {
public:
    ElementPainter(InstallerCanvas &canvas, const MontPlanPlace &place, const MontSheetData &data)
        : m_canvas(canvas), m_place(place), m_data(data)
    {
    }

    void Draw(const MountElement &element, int number)
    {
        QPainter &painter = m_canvas.painter;
        const mounting::PlacedPoint anchor = mounting::ElementAnchor(m_data.contours, element);
        const plan::PlanPoint c = anchor.point;
        const double size = element.Value(2);
        painter.setPen(ElementPen());
        painter.setBrush(Qt::white);
        const auto kind = static_cast<FormKind>(element.kind);
        switch (kind) {
        case FormKind::Lamp:
            Circle(c, size);
            break;
        case FormKind::HookChandelier:
            Cross(c, size);
            break;
        case FormKind::PipeBypass:
            Circle(c, size);
            Cross(c, size);
            break;
        case FormKind::CeilingChandelier:
            if (element.Round())
                DashedCircle(c, size);
            else
                DashedRectangle(c, size, element.Value(3),
                                mounting::RectangleTheta(element, anchor.direction));
            break;
        case FormKind::SplitUnit: {
            const double theta = mounting::RectangleTheta(element, anchor.direction);
            const double w = size, l = element.Value(3);
            const std::vector<plan::PlanPoint> corners = DashedRectangle(c, w, l, theta);
            const double phi = w > 0 ? std::atan(l / w) : 0;
            const double diagonal = std::hypot(w, l);
            DashWalk(corners[0], corners[0], theta + phi, DashLength, DashLength, diagonal);
            DashWalk(corners[3], corners[3], theta - phi, DashLength, DashLength, diagonal);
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
        QFont font = m_canvas.Font();
        font.setBold(!roundAbsolute);
        m_canvas.SetFont(font);
        painter.setPen(Qt::black);
        const QPoint at = roundAbsolute ? Device(c) : Device(c, 0.1, 0.1);
        m_canvas.WritePx(at.x(), at.y(), QString::number(number));
        font.setBold(false);
        m_canvas.SetFont(font);
    }

private:
    QPen ElementPen() const
    {
        QPen pen(ElementGreen);
        pen.setWidth(LinePen(m_canvas.mapping, m_data, 1, 2));
        return pen;
    }
    QPoint Device(const plan::PlanPoint &point, double dx = 0, double dy = 0) const
    {
        return PlanDevice(m_canvas.mapping, m_place, point, dx, dy);
    }
    QRect Box(const plan::PlanPoint &c, double r) const
    {
        const QPoint topLeft = Device({c.x - r, c.y + r});
        const QPoint bottomRight = Device({c.x + r, c.y - r});
        return QRect(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y()));
    }
    void Circle(const plan::PlanPoint &c, double r) { m_canvas.painter.drawEllipse(Box(c, r)); }
    void Cross(const plan::PlanPoint &c, double r)
    {
        const double arm = r + 3;
        m_canvas.painter.drawLine(Device({c.x, c.y - arm}), Device({c.x, c.y + arm}));
        m_canvas.painter.drawLine(Device({c.x - arm, c.y}), Device({c.x + arm, c.y}));
    }
    // 32 arcs of 0.1 radian, one every 0.2 radian from the +X side, counter-clockwise
    void DashedCircle(const plan::PlanPoint &c, double r)
    {
        const QRect box = Box(c, r);
        constexpr double sixteenths = 16 * 180 / std::numbers::pi;
        for (int arc = 0; arc < 32; ++arc)
            m_canvas.painter.drawArc(box, static_cast<int>(std::lround(arc * 0.2 * sixteenths)),
                                     static_cast<int>(std::lround(0.1 * sixteenths)));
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
                m_canvas.painter.drawLine(at, next);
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
        QPainter &painter = m_canvas.painter;
        const plan::PlanPoint a{element.Value(0), element.Value(1)};
        const plan::PlanPoint b{element.Value(2), element.Value(3)};
        const plan::PlanPoint middle{(a.x + b.x) / 2, (a.y + b.y) / 2};
        painter.setPen(m_canvas.PaperPen(0.04, 1));
        painter.drawLine(Device(a), Device(b));
        for (const plan::PlanPoint &dot : {a, b, middle}) {
            const QPoint topLeft = Device(dot, -0.05, -0.05);
            const QPoint bottomRight = Device(dot, 0.05, 0.05);
            painter.drawEllipse(QRect(topLeft, QSize(bottomRight.x() - topLeft.x(),
                                                     bottomRight.y() - topLeft.y())));
        }
        const QFont font = m_canvas.Font();
        m_canvas.SetFont(SheetFont(font.family(), Size(m_canvas.mapping, m_data, 2)));
        const QPoint at = Device(middle, 0.05, 0.05);
        m_canvas.WritePx(at.x(), at.y(),
                         app::FloatToFixedQ(mounting::DimensionLength(element), m_data.decimals));
        m_canvas.SetFont(font);
        painter.setPen(ElementPen()); // the elements after it keep their own width
    }

    InstallerCanvas &m_canvas;
    const MontPlanPlace &m_place;
    const MontSheetData &m_data;
};

void DrawHeader(InstallerCanvas &canvas, const MontSheetData &data, const HeaderLayout &layout)
{
    const SheetMapping &mapping = canvas.mapping;
    QPainter &painter = canvas.painter;
    painter.setPen(Qt::black);
    canvas.SetFont(SheetFont(MakerFace, FontPoints(mapping, 12), true));
    const QStringList maker = MakerLines();
    for (int line = 0; line < 4; ++line)
        canvas.Write(LeftMargin, layout.makerLine[line], maker[line]);
    painter.setPen(canvas.PaperPen(0.06, 2));
    canvas.Line(1.0, layout.rule, 20.0, layout.rule);
    const QImage &logo = data.header.logo;
    if (!logo.isNull() && logo.height() > 0)
        canvas.Picture(logo, LeftMargin + 13.4, 1.0,
                       LeftMargin + 13.4 + 2.0 * logo.width() / logo.height(), 3.0);
    canvas.SetFont(SheetFont(MakerFace, FontPoints(mapping, 24), true, true));
    canvas.Write(7.0, layout.title, Slot(data, TitleSlot));

    const QFont body = SheetFont(Family(data), Size(mapping, data, 3), true);
    canvas.SetFont(body);
    painter.setPen(canvas.PaperPen(0.04, 1));
    const SheetHeader &h = data.header;
    const QString film = h.spayk ? Slot(data, MultiSlot)
                                 : h.texture + QStringLiteral(" / ") + h.colour +
                                       QStringLiteral(" / ") + h.pattern;
    const std::pair<int, QString> lines[6] = {{OrderSlot, h.Verszak}, {CompanySlot, h.Company},
                                              {AddressSlot, h.ulica}, {PhoneSlot, h.tel},
                                              {TextureSlot, film},    {HarpoonSlot, h.harpoon}};
    for (int line = 0; line < 6; ++line) {
        canvas.Write(LeftMargin, layout.client[line], Slot(data, lines[line].first));
        canvas.Write(ValueColumn, layout.client[line], lines[line].second);
    }
    canvas.WritePx(DeviceX(mapping, LeftMargin + 4.5) + canvas.Width(h.Verszak),
                   DeviceY(mapping, layout.client[0]),
                   QStringLiteral("  <") + h.ZakDate + QStringLiteral(" ") + h.ZakTime +
                       QStringLiteral(">"));

    if (h.note.isEmpty())
        return;
    painter.setPen(canvas.PaperPen(0.06, 2));
    canvas.SetFont(SheetFont(Family(data), FontPoints(mapping, 8), true));
    const double top = layout.client[5] - 1.8;
    int widest = 0;
    for (int line = 0; line < h.note.size(); ++line) {
        canvas.Write(LeftMargin + 13.0, top + line * layout.lineHeight, h.note[line]);
        widest = std::max(widest, canvas.Width(h.note[line]));
    }
    const double bottom = top + h.note.size() * layout.lineHeight + 0.1;
    const int left = DeviceX(mapping, LeftMargin + 12.8);
    const int right = DeviceX(mapping, LeftMargin + 13.2) + widest;
    const QPolygon frame{QPoint(left, DeviceY(mapping, top)), QPoint(right, DeviceY(mapping, top)),
                         QPoint(right, DeviceY(mapping, bottom)),
                         QPoint(left, DeviceY(mapping, bottom)),
                         QPoint(left, DeviceY(mapping, top))};
    painter.drawPolyline(frame);
    canvas.SetFont(body);
    painter.setPen(canvas.PaperPen(0.04, 1));
}

void DrawGrid(InstallerCanvas &canvas, const MontSheetData &data, const MontPlanPlace &place)
{
    QPainter &painter = canvas.painter;
    const SheetMapping &mapping = canvas.mapping;
    const double width = std::max(place.width, 0.0), height = std::max(place.height, 0.0);
    const double step = MontGridStep(data.editStep, width, height);
    const int countUp = static_cast<int>(std::ceil(height / step));
    const int countAcross = static_cast<int>(std::ceil(width / step));
    QPen pen(GridGrey);
    pen.setWidth(1);
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    canvas.SetFont(SheetFont(Family(data), 7));
    const QPoint origin = PlanDevice(mapping, place, {0, 0});
    const int top = origin.y() - plan::Trunc(countUp * place.DrawScale * step);
    const int right = origin.x() + plan::Trunc(countAcross * step * place.DrawScale);
    const int labelY = DeviceY(mapping, place.originY + 0.5);
    for (int j = 0; j <= countAcross; ++j) {
        const int x = origin.x() + plan::Trunc(j * step * place.DrawScale);
        painter.setPen(pen);
        painter.drawLine(x, top, x, origin.y());
        painter.setPen(Qt::black);
        canvas.WritePx(x, labelY, app::FloatToFixedQ(j * step, 0));
    }
    for (int j = 0; j <= countUp; ++j) {
        const int y = origin.y() - plan::Trunc(j * place.DrawScale * step);
        painter.setPen(pen);
        painter.drawLine(origin.x(), y, right, y);
        painter.setPen(Qt::black);
        canvas.WritePx(DeviceX(mapping, LeftMargin), y, app::FloatToFixedQ(j * step, 0));
    }
    painter.setPen(Qt::black);
}

void DrawContours(InstallerCanvas &canvas, const MontSheetData &data, const MontPlanPlace &place)
{
    QPainter &painter = canvas.painter;
    const SheetMapping &mapping = canvas.mapping;
    QPen dotPen(Qt::black);
    dotPen.setWidth(LinePen(mapping, data, 2, 1));
    QPen linePen(Qt::black);
    linePen.setWidth(LinePen(mapping, data, 1, 2));
    canvas.SetFont(SheetFont(Family(data), Size(mapping, data, 1)));
    painter.setBrush(Qt::white);
    int firstName = 0;
    for (std::size_t j = 0; j < data.contours.size(); ++j) {
        const std::vector<plan::PlanPoint> &contour = data.contours[j];
        if (contour.empty())
            continue;
        painter.setPen(j == 0 ? dotPen : linePen);
        const std::size_t n = contour.size();
        QPolygon line;
        for (std::size_t k = 0; k < n; ++k) {
            const plan::PlanPoint &p = contour[k];
            const plan::PlanPoint &prev = contour[(k + n - 1) % n];
            const plan::PlanPoint &next = contour[(k + 1) % n];
            const QPoint at = PlanDevice(mapping, place, p);
            line << at;
            painter.drawEllipse(QRect(at.x() - 2, at.y() - 2, 4, 4));
            const QString name =
                QString::fromStdString(outline::CornerName(firstName + static_cast<int>(k)));
            const QPoint offset =
                plan::CornerNameOffset(p.x - prev.x, next.x - p.x, p.y - prev.y, next.y - p.y,
                                       canvas.Width(name), canvas.measure.Height(canvas.Font(), name));
            const QPen pen = painter.pen();
            painter.setPen(Qt::black);
            canvas.WritePx(at.x() + offset.x(), at.y() + offset.y(), name);
            painter.setPen(pen);
        }
        line << line.front();
        painter.setPen(linePen);
        painter.drawPolyline(line);
        firstName += static_cast<int>(n);
    }
}

void DrawAxes(InstallerCanvas &canvas, const MontSheetData &data, const MontPlanPlace &place)
{
    QPainter &painter = canvas.painter;
    QPen pen(Qt::black);
    pen.setWidth(LinePen(canvas.mapping, data, 1, 2));
    painter.setPen(pen);
    const double ox = place.originX, oy = place.originY;
    canvas.Line(ox, oy, ox + 2.0, oy);
    canvas.Line(ox + 2.0, oy, ox + 1.5, oy + 0.2);
    canvas.Line(ox + 2.0, oy, ox + 1.5, oy - 0.2);
    canvas.Line(ox, oy, ox, oy - 2.0);
    canvas.Line(ox, oy - 2.0, ox + 0.2, oy - 1.5);
    canvas.Line(ox, oy - 2.0, ox - 0.2, oy - 1.5);
    canvas.SetFont(SheetFont(Family(data), 12, true));
    canvas.Write(ox + 2.2, oy, QStringLiteral("X"));
    canvas.Write(ox - 0.5, oy - 2.5, QStringLiteral("Y"));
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
    double step = std::trunc(app::ReadNumber(editStep));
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
    const SheetMeasure measure(mapping);
    return PlacePlan(mapping, data, LayHeader(measure, mapping, data));
}

int MontSheetPages(const SheetMapping &mapping, const SheetOrder &order,
                   const MontSheetData &data)
{
    if (!Ready(order))
        return 1;
    const SheetMeasure measure(mapping);
    const MontPlanPlace place = PlacePlan(mapping, data, LayHeader(measure, mapping, data));
    const double lineHeight = measure.LineHeight(SheetFont(Family(data), Size(mapping, data, 1)));
    return PlaceLegend(place.originY + 1.0, lineHeight,
                       static_cast<std::size_t>(MontLegend(data).size()))
        .back()
        .page;
}

void DrawMontSheet(QPainter &painter, const SheetMapping &mapping, const SheetOrder &order,
                   const MontSheetData &data)
{
    if (!Ready(order))
        return;
    painter.save();
    InstallerCanvas canvas(painter, mapping);
    const HeaderLayout header = LayHeader(canvas.measure, mapping, data);
    const MontPlanPlace place = PlacePlan(mapping, data, header);
    if (order.page <= 1) {
        DrawHeader(canvas, data, header);
        if (data.gridOn)
            DrawGrid(canvas, data, place);
        DrawContours(canvas, data, place);
        DrawAxes(canvas, data, place);
        canvas.SetFont(SheetFont(Family(data), Size(mapping, data, 1)));
        ElementPainter elements(canvas, place, data);
        int number = 1;
        for (const MountElement &element : mounting::MountElements(data.script)) {
            elements.Draw(element, number);
            if (Numbered(element))
                ++number;
        }
    }
    canvas.SetFont(SheetFont(Family(data), Size(mapping, data, 1)));
    painter.setPen(Qt::black);
    const QStringList legend = MontLegend(data);
    const std::vector<LegendPlace> places =
        PlaceLegend(place.originY + 1.0, canvas.LineHeight(), static_cast<std::size_t>(legend.size()));
    for (std::size_t item = 0; item < places.size(); ++item)
        if (places[item].page == order.page)
            canvas.Write(LeftMargin, places[item].y,
                         item == 0 ? Slot(data, LegendTitleSlot) : legend[item - 1]);
    painter.restore();
}

} // namespace sheets
