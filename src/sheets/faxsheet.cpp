#include "sheets/faxsheet.h"

#include "outline/cornername.h"
#include "session/numformat.h"
#include "session/stagebits.h"
#include "sheets/orderheader.h"
#include "sheets/sheetcanvas.h"
#include "sheets/sheetdetail.h"
#include "sheets/sheetfigure.h"
#include "sheets/sheetrenderers.h"
#include "sheets/tienote.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace sheets {

namespace {

constexpr double X0 = 2.0;

QString Name(int index)
{
    return QString::fromStdString(outline::CornerName(index));
}

double Measured(const OrderSheetData &data, int i, int j)
{
    const auto &rows = data.distances;
    if (i < 0 || j < 0 || i >= static_cast<int>(rows.size()) ||
        j >= static_cast<int>(rows[i].size()))
        return 0;
    return rows[i][j];
}

double Length(const OrderSheetData &data, int i, int j, bool built)
{
    if (!built)
        return Measured(data, i, j);
    if (i >= static_cast<int>(data.corners.size()) || j >= static_cast<int>(data.corners.size()))
        return 0;
    return plan::Distance(data.corners[i], data.corners[j]);
}

bool IsDiagonal(const OrderSheetData &data, int i, int j)
{
    const int n = data.cornerCount;
    return !(i == 0 && j == n - 1) && Measured(data, i, j) > 0;
}

QString Item(const OrderSheetData &data, int i, int j, bool built)
{
    return Name(i) + Name(j) + QLatin1Char('=') +
           session::FloatToFixedQ(Length(data, i, j, built), data.decimalDigits) +
           QStringLiteral("; ");
}

// Where a figure's plan point lands: x from the left edge `left` (cm), y up from `base` (cm).
struct FigureFrame {
    SheetMapping mapping; // a copy: page 1's figures are laid out on a measuring canvas gone since
    double left = 0;
    double base = 0;
    double scale = 1.0; // DrawScale: device pixels per plan cm
    QPoint At(const plan::PlanPoint &p) const
    {
        const long double s = mapping.SheetScale;
        return {DevicePixel(p.x * scale + (left * s * mapping.PxPerCmX - mapping.PageOffsetX)),
                DevicePixel(base * s * mapping.PxPerCmY - mapping.PageOffsetY - p.y * scale)};
    }
};

// Shifts the points so that their least x and y become 0 and gives the scale that fits the
// larger extent into `box` cm.
double FitScale(double box, double pxPerCmX, double extX, double extY)
{
    if (extX > extY && extX > 0)
        return box * pxPerCmX / extX;
    if (extX <= extY && extY > 0)
        return box * pxPerCmX / extY;
    return 1.0;
}

struct Extent {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
};
Extent ExtentOf(const std::vector<plan::PlanPoint> &points)
{
    if (points.empty())
        return {};
    Extent e{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const plan::PlanPoint &p : points) {
        e.minX = std::min(e.minX, p.x);
        e.minY = std::min(e.minY, p.y);
        e.maxX = std::max(e.maxX, p.x);
        e.maxY = std::max(e.maxY, p.y);
    }
    return e;
}

void Shift(std::vector<plan::PlanPoint> &points, double dx, double dy)
{
    for (plan::PlanPoint &p : points)
        p = {p.x - dx, p.y - dy};
}

// The walls and the points' marks a figure's names keep off.
void ReserveWalls(PointNames &names, const FigureFrame &frame,
                  const std::vector<plan::PlanPoint> &points)
{
    std::vector<QPoint> corners;
    for (const plan::PlanPoint &p : points) {
        corners.push_back(frame.At(p));
        names.ReserveMark(corners.back(), 2 * MarkRadius(frame.mapping)); // the pen about it
    }
    names.ReservePolygon(corners);
}

std::vector<QPoint> DeviceAt(const FigureFrame &frame, const std::vector<plan::PlanPoint> &points)
{
    std::vector<QPoint> at;
    for (const plan::PlanPoint &p : points)
        at.push_back(frame.At(p));
    return at;
}

// A figure's points named where no detail names them.
void NamedPoints(SheetCanvas &canvas, const FigureFrame &frame,
                 const std::vector<plan::PlanPoint> &points, int firstName, PointNames &names,
                 const std::vector<FigureDetail> &details)
{
    const std::vector<QPoint> at = DeviceAt(frame, points);
    MarkAndName(canvas, names, at, points, firstName,
                [&](std::size_t k) { return DetailOf(details, at[k]) < 0; });
}

// The box of a figure's points and the room its names take about it.
QRect NamesRoom(const std::vector<std::vector<QPoint>> &contours, int nameHeight)
{
    QRect box;
    for (const std::vector<QPoint> &points : contours)
        for (const QPoint &p : points)
            box = box.isNull() ? QRect(p, QSize(1, 1)) : box.united(QRect(p, QSize(1, 1)));
    const int room = 3 * nameHeight / 2;
    return box.adjusted(-room, -room, room, room);
}

void ClosedPolygon(SheetCanvas &canvas, const FigureFrame &frame,
                   const std::vector<plan::PlanPoint> &points)
{
    if (points.empty())
        return;
    const QPoint first = frame.At(points[0]);
    canvas.MoveTo(first.x(), first.y());
    for (const plan::PlanPoint &p : points) {
        const QPoint at = frame.At(p);
        canvas.LineTo(at.x(), at.y());
    }
    canvas.LineTo(first.x(), first.y());
}

SheetParams FaxParams(const OrderSheetData &data)
{
    return ParamsOf(data.printpar.empty()
                        ? std::nullopt
                        : std::optional<PrintParRow>(data.printpar.front()));
}

constexpr double FigureRoom = 7.0 + 1.0; // the figures' box and the gap above it, cm
constexpr double FiguresEnd = 28.0;       // the figures end above the footer, cm
constexpr double ContinuedBottom = 28.3;  // a further page's list ends above the footer, cm

// The measurement lines and how many stand on page 1: all of them unless the figures would
// shrink below their box of 7 cm, where the rest go on on further pages. The additions follow
// on page 1; where they alone leave the figures no room (hundreds of cut-outs ran over the
// footer and pushed the figures off the paper), they are lines of the list too.
struct FaxList {
    std::vector<QString> lines;
    std::vector<double> indents; // cm right of the list's left edge
    std::size_t onFirst = 0;
    std::size_t perFurtherPage = 1;
    bool additionsListed = false;
    std::size_t additionsOnFirst = 0; // lines after the list on page 1
};

// The additions' title line and their lines, each with its indent.
std::vector<std::pair<double, QString>> AdditionLines(const OrderSheetData &data,
                                                      const std::function<int(const QString &)> &width,
                                                      double maxWidth)
{
    std::vector<std::pair<double, QString>> lines;
    if (data.additions.isEmpty())
        return lines;
    lines.emplace_back(0.0, data.Msg(193) + QString::number(data.additions.size()) +
                                QStringLiteral("):"));
    for (const QString &addition : data.additions)
        for (const QString &piece : BreakAfterCommas(addition, width, maxWidth))
            lines.emplace_back(2.0, piece);
    return lines;
}

// With `spare`, every line goes on the further pages, the additions with them.
FaxList LayFaxList(SheetCanvas &canvas, const OrderSheetData &data, bool built, double listTop,
                   double lineH, bool spare = false)
{
    const SheetMapping &mapping = canvas.Mapping();
    FaxList list;
    const double lineWidth = 16 * mapping.PxPerCmX * mapping.SheetScale;
    const auto width = [&canvas](const QString &text) { return canvas.TextWidth(text); };
    for (const std::vector<QString> &items : {SideItems(data, built), DiagonalItems(data, built)})
        for (const QString &line : WrapItems(items, width, lineWidth)) {
            list.lines.push_back(line);
            list.indents.push_back(2.0);
        }
    const std::vector<std::pair<double, QString>> additions =
        AdditionLines(data, width, 15 * mapping.PxPerCmX);
    // after the list: the production lines with their rule, the figures' gap
    const double room = FiguresEnd - FigureRoom - lineH * (5 + 2) - listTop;
    const double beside = FiguresEnd - FigureRoom -
                          lineH * static_cast<double>(additions.size() + 5 + 2) - listTop;
    // the additions after the list where they leave a line of it room
    list.additionsListed = (spare || std::floor(beside / lineH) < 1) && !additions.empty();
    if (list.additionsListed)
        for (const auto &[indent, line] : additions) {
            list.lines.push_back(line);
            list.indents.push_back(indent);
        }
    const double fit = std::floor((list.additionsListed ? room : beside) / lineH);
    list.onFirst = spare ? 0
                         : std::min(list.lines.size(),
                                    static_cast<std::size_t>(std::max(1.0, fit)));
    list.additionsOnFirst = list.additionsListed ? 0 : additions.size();
    list.perFurtherPage = static_cast<std::size_t>(
        std::max(1.0, std::floor((ContinuedBottom - ContinuationHeaderEnd - 0.2) / lineH)));
    return list;
}

// The top of the figures' box below the list's lines on page 1, the additions and the
// production lines, summed line by line as they are drawn.
double FiguresTop(const FaxList &list, double listTop, double lineH)
{
    double y = listTop;
    for (std::size_t k = 0; k < list.onFirst + list.additionsOnFirst; ++k)
        y += lineH;
    for (int line = 0; line < 5; ++line) // the rule, the title and four lines
        y += lineH;
    return y + 2 * lineH + 1.0;
}

// The two figures in their box from `top`, and the details of their crowded stretches.
struct FaxFigures {
    double top = 0;
    double box = 0;
    std::vector<plan::PlanPoint> corners;
    plan::ContourSet contours;
    std::optional<FigureFrame> first;
    std::optional<FigureFrame> second;
    std::vector<std::vector<QPoint>> firstAt, secondAt;
    QRect firstRoom, secondRoom; // each figure and the room its names take about it
    QRect bounds;                // where the figures' names go
    DetailLayout details;        // their pages counted from the figures' page
};

// The figures, or detail `view` of one of them, drawn with their names under the hard rules;
// the anchors of the names that found no place. `last`: the sheet as printed, where a name the
// rules find no place for goes where it must.
std::vector<QPoint> DrawFaxViewMeasured(SheetCanvas &canvas, const OrderSheetData &data,
                                const SheetParams &params, const FaxFigures &figures,
                                const std::vector<FigureDetail> &details, int view, bool last)
{
    const SheetMapping &mapping = canvas.Mapping();
    const int namePoints = DevicePixel(static_cast<long double>(params.size[0]) * mapping.SheetScale);
    // the header's font on every canvas: a measuring canvas starts in the sheets' first font
    canvas.SetFont(params.fontName, namePoints, true);
    const int nameHeight = canvas.TextHeight(QStringLiteral("A"));
    const int markReserve = 2 * MarkRadius(mapping);
    const std::vector<plan::PlanPoint> &corners = figures.corners;
    const int n = static_cast<int>(corners.size());
    if (view >= 0) {
        const FigureDetail &detail = details[static_cast<std::size_t>(view)];
        PointNames names(canvas, detail.frame);
        names.HoldToRules(PointNames::LeaderReach(mapping), last);
        DrawDetailFrame(canvas, names, detail, data.header.detail);
        canvas.SetFontSize(namePoints);
        const bool ofFirst = figures.firstRoom.contains(detail.window.center());
        const std::vector<std::vector<QPoint>> &at = ofFirst ? figures.firstAt : figures.secondAt;
        const plan::ContourSet contours = ofFirst ? plan::ContourSet{corners} : figures.contours;
        DrawDetailWalls(canvas, names, detail, at, markReserve);
        DrawInnerWindows(canvas, names, details, static_cast<std::size_t>(view));
        int named = 0;
        for (std::size_t c = 0; c < contours.size() && c < at.size(); ++c) {
            std::vector<QPoint> larger;
            for (const QPoint &p : at[c])
                larger.push_back(detail.At(p));
            const auto &polygon = contours[c];
            names.DrawOutline(
                canvas, larger, named,
                [&polygon](std::size_t k, QSize size) {
                    return NameOffsetAt(polygon, k, size.width(), size.height());
                },
                [&](std::size_t k) { return DetailOf(details, at[c][k]) == view; });
            named += static_cast<int>(contours[c].size());
        }
        return names.Waiting();
    }
    // one set of names for both figures, within the paper and off the lines above them: the
    // names of the second ran off the page and over the first's
    PointNames names(canvas, figures.bounds);
    names.HoldToRules(PointNames::LeaderReach(mapping),
                      last && PointCount(figures.secondAt) <= MostHeldPoints);
    for (const FigureDetail &detail : details) // the names keep off every detail
        if (detail.page == 1)
            names.Reserve(detail.frame.adjusted(0, -3 * nameHeight / 2, 0, 0));
    const FigureFrame &first = *figures.first;
    ReserveWalls(names, first, corners);
    for (int i = 0; i < n; ++i) // the names keep off the measured diagonals too
        for (int j = i + 2; j < n; ++j)
            if (IsDiagonal(data, i, j))
                names.ReserveLine(first.At(corners[i]), first.At(corners[j]));
    if (figures.second)
        for (const auto &contour : figures.contours)
            ReserveWalls(names, *figures.second, contour);
    DrawDetailWindows(canvas, names, details);
    canvas.SetFontSize(namePoints);
    NamedPoints(canvas, first, corners, 0, names, details);
    canvas.SetPen(Line1Pen(mapping, params));
    ClosedPolygon(canvas, first, corners);
    canvas.SetPen(Line2Pen(mapping, params));
    for (int i = 0; i < n; ++i)
        for (int j = i + 2; j < n; ++j)
            if (IsDiagonal(data, i, j)) {
                const QPoint a = first.At(corners[i]);
                const QPoint b = first.At(corners[j]);
                canvas.MoveTo(a.x(), a.y());
                canvas.LineTo(b.x(), b.y());
            }
    if (figures.second) {
        int named = 0;
        for (std::size_t c = 0; c < figures.contours.size(); ++c) {
            if (c > 0)
                canvas.SetPen(Line1Pen(mapping, params));
            NamedPoints(canvas, *figures.second, figures.contours[c], named, names, details);
            canvas.SetPen(Line1Pen(mapping, params));
            ClosedPolygon(canvas, *figures.second, figures.contours[c]);
            named += static_cast<int>(figures.contours[c].size());
        }
    }
    return names.Waiting();
}

// Measured as the layout measured it, whatever the canvas: the labels stand where it found them
// room.
std::vector<QPoint> DrawFaxView(SheetCanvas &canvas, const OrderSheetData &data,
                                const SheetParams &params, const FaxFigures &figures,
                                const std::vector<FigureDetail> &details, int view, bool last)
{
    const SheetCanvas::Metrics was = canvas.SetMetrics(SheetCanvas::Metrics::MappingWhole);
    std::vector<QPoint> waiting = DrawFaxViewMeasured(canvas, data, params, figures, details, view, last);
    canvas.SetMetrics(was);
    return waiting;
}

// Leaves the canvas at the names' size.
FaxFigures LayFaxFigures(SheetCanvas &canvas, const OrderSheetData &data,
                         const SheetParams &params, double top)
{
    const SheetMapping &mapping = canvas.Mapping();
    FaxFigures figures;
    figures.top = top;
    const double box = figures.box = FaxFigureBoxHeight(top);
    const int namePoints =
        DevicePixel(static_cast<long double>(params.size[0]) * mapping.SheetScale);
    canvas.SetFontSize(namePoints);
    const int n = std::min(data.cornerCount, static_cast<int>(data.seamCorners.size()));
    std::vector<plan::PlanPoint> &corners = figures.corners;
    corners.assign(data.seamCorners.begin(), data.seamCorners.begin() + n);
    const Extent cornerExtent = ExtentOf(corners);
    Shift(corners, cornerExtent.minX, cornerExtent.minY);
    figures.first.emplace(FigureFrame{
        mapping, X0, top + box,
        FitScale(box, mapping.PxPerCmX, cornerExtent.maxX - cornerExtent.minX,
                 cornerExtent.maxY - cornerExtent.minY)});
    plan::ContourSet &contours = figures.contours;
    contours = data.seamContours;
    contours.resize(std::min(contours.size(), data.workContours.size()));
    if (!contours.empty()) {
        const Extent outer = ExtentOf(contours[0]);
        for (auto &contour : contours)
            Shift(contour, outer.minX, outer.minY);
        figures.second.emplace(FigureFrame{mapping, X0 + box + 1.0, top + box,
                                           FitScale(box, mapping.PxPerCmX, outer.maxX - outer.minX,
                                                    outer.maxY - outer.minY)});
    }
    figures.firstAt = {DeviceAt(*figures.first, corners)};
    if (figures.second)
        for (const auto &contour : contours)
            figures.secondAt.push_back(DeviceAt(*figures.second, contour));
    const int nameHeight = canvas.TextHeight(QStringLiteral("A"));
    figures.firstRoom = NamesRoom(figures.firstAt, nameHeight);
    figures.secondRoom = NamesRoom(figures.secondAt, nameHeight);
    // below the figures down to the warning's line where there is room: a crowded wall's names
    // need a second row
    const double below = std::max(top + box + 0.6, std::min(top + box + 1.5, 26.9));
    figures.bounds = QRect(QPoint(canvas.X(0.5), canvas.Y(top - 0.5)),
                           QPoint(canvas.X(20.5), canvas.Y(below)));
    if (PointCount(figures.secondAt) > MostHeldPoints) {
        canvas.SetFontSize(namePoints);
        return figures; // no details: names with no place are left out, and said
    }
    // a stretch whose names find no place at the figures' scale drawn again larger in the room
    // the figures and their names leave, down to the warning or the footer, else on pages of
    // details after the measurements
    const bool warned = data.deltaForm > data.maxBuildError || !data.tieNote.isEmpty();
    DetailRoom room;
    room.first = QRect(QPoint(canvas.X(1.0), canvas.Y(top - 0.5)),
                       QPoint(canvas.X(20.0), canvas.Y(warned ? 26.9 : 28.3)));
    room.taken = {figures.firstRoom, figures.secondRoom};
    room.further = QRect(QPoint(canvas.X(1.0), canvas.Y(ContinuationHeaderEnd + 0.3)),
                         QPoint(canvas.X(20.0), canvas.Y(28.3)));
    room.nameHeight = nameHeight;
    room.captionWidth = canvas.TextWidth(data.header.detail.arg(99));
    CrowdedFigure crowded;
    crowded.nests = true;
    for (const auto *points : {&figures.firstAt, &figures.secondAt})
        for (const std::vector<QPoint> &row : *points)
            crowded.points.insert(crowded.points.end(), row.begin(), row.end());
    // a cut-out is shown whole in a detail unless it spans much of the room
    for (std::size_t r = 1; r < figures.secondAt.size(); ++r) {
        QRect whole;
        for (const QPoint &p : figures.secondAt[r])
            whole = whole.isNull() ? QRect(p, QSize(1, 1)) : whole.united(QRect(p, QSize(1, 1)));
        if (whole.width() < figures.secondRoom.width() / 3 &&
            whole.height() < figures.secondRoom.height() / 3)
            crowded.wholes.push_back(whole);
    }
    crowded.regions = {figures.firstRoom, figures.secondRoom};
    const FaxFigures &laid = figures;
    crowded.figure = [&](SheetCanvas &on, const std::vector<FigureDetail> &details) {
        return DrawFaxView(on, data, params, laid, details, -1, false);
    };
    crowded.detail = [&](SheetCanvas &on, const std::vector<FigureDetail> &details,
                         std::size_t view) {
        return DrawFaxView(on, data, params, laid, details, static_cast<int>(view), false);
    };
    figures.details = LayOutDetails(mapping, crowded, room);
    canvas.SetFontSize(namePoints);
    return figures;
}

// The list as page 1 lays it out, and the figures below it where they were laid out on the way.
struct PageOne {
    FaxList list;
    std::optional<FaxFigures> figures;
};

// The list on page 1 and the figures below it.
PageOne PageOneList(SheetCanvas &canvas, const OrderSheetData &data, const SheetParams &params,
                    bool built, double listTop, double lineH)
{
    const FaxList list = LayFaxList(canvas, data, built, listTop, lineH);
    PageOne one{list, LayFaxFigures(canvas, data, params, FiguresTop(list, listTop, lineH))};
    const long double bodySize = params.size[1] * canvas.Mapping().SheetScale;
    canvas.SetFontSize(DevicePixel(bodySize)); // the list's own, as the names' left it
    return one;
}

// Page 1's list and figures, measured at the mapping's resolution.
// What page 1's layout was made of: the pages of one sheet, and its page count before them,
// lay out the same list, figures and details, which the last layout made serves again.
struct PageOneKey {
    SheetMapping mapping;
    bool built = false;
    double listTop = 0, lineH = 0;
    int cornerCount = 0;
    outline::DistanceMatrix distances;
    std::vector<plan::PlanPoint> corners, seamCorners;
    plan::ContourSet seamContours;
    std::size_t workContours = 0;
    QStringList additions;
    std::vector<QString> msgText;
    std::vector<PrintParRow> printpar;
    int decimalDigits = 0;
    QString detail;
    double deltaForm = 0, maxBuildError = 0;
    friend bool operator==(const PageOneKey &, const PageOneKey &) = default;
};

const PageOne &MeasuredPageOne(const OrderSheetData &data, const SheetMapping &mapping,
                               bool built)
{
    SheetCanvas canvas(mapping);
    const SheetParams params = FaxParams(data);
    const HeaderEnd end = DrawOrderHeader(
        canvas, {params, params.size[1], data.Msg(185), HeaderStyle::Fax}, data.header,
        data.msgText);
    // the list starts below the build error line, the rule and the title, as drawn
    double listTop = end.y;
    for (int line = 0; line < 3; ++line)
        listTop += end.lineH;
    PageOneKey key{mapping,          built,          listTop,          end.lineH,
                   data.cornerCount, data.distances, data.corners,     data.seamCorners,
                   data.seamContours, data.workContours.size(), data.additions, data.msgText,
                   data.printpar,    data.decimalDigits, data.header.detail, data.deltaForm,
                   data.maxBuildError};
    thread_local std::optional<std::pair<PageOneKey, PageOne>> last;
    if (!last || !(last->first == key))
        last.emplace(std::move(key),
                     PageOneList(canvas, data, params, built, listTop, end.lineH));
    return last->second;
}

// Page 1 and the pages the list goes on over.
int ListPagesOf(const FaxList &list)
{
    const std::size_t rest = list.lines.size() - list.onFirst;
    return 1 + static_cast<int>((rest + list.perFurtherPage - 1) / list.perFurtherPage);
}

// Those and the pages of details after them.
int FaxPagesOf(const PageOne &one)
{
    return ListPagesOf(one.list) + (one.figures ? one.figures->details.pages - 1 : 0);
}

bool FaxReady(const SheetOrder &order)
{
    return order.listed && session::TestBit(order.steps, session::StepBit::OutlineBuilt) &&
           order.figureReady && order.data;
}

} // namespace

int MeasurementCount(const OrderSheetData &data)
{
    int count = data.cornerCount;
    for (int i = 0; i < data.cornerCount; ++i)
        for (int j = i + 2; j < data.cornerCount; ++j)
            if (IsDiagonal(data, i, j))
                ++count;
    return count;
}

QString MeasuresTitle(const OrderSheetData &data)
{
    return data.Msg(192) + QString::number(MeasurementCount(data)) + QStringLiteral("][") +
           Name(data.cornerCount - 1) + QStringLiteral("]:");
}

std::vector<QString> SideItems(const OrderSheetData &data, bool builtLengths)
{
    std::vector<QString> items;
    const int n = data.cornerCount;
    for (int i = 0; i < n; ++i) {
        const int next = i + 1 < n ? i + 1 : 0;
        // the closing side is stored with its corners in order
        const double length = i + 1 < n || builtLengths
                                  ? Length(data, i, next, builtLengths)
                                  : Measured(data, 0, n - 1);
        items.push_back(Name(i) + Name(next) + QLatin1Char('=') +
                        session::FloatToFixedQ(length, data.decimalDigits) + QStringLiteral("; "));
    }
    return items;
}

std::vector<QString> DiagonalItems(const OrderSheetData &data, bool builtLengths)
{
    std::vector<QString> items;
    for (int i = 0; i < data.cornerCount; ++i)
        for (int j = i + 2; j < data.cornerCount; ++j)
            if (IsDiagonal(data, i, j))
                items.push_back(Item(data, i, j, builtLengths));
    return items;
}

double FaxFigureBoxHeight(double top)
{
    double height = 7.0;
    if (top > 18)
        height = 28 - top;
    if (height < 0)
        height = 1.0;
    if (height > 8)
        height = 8.0;
    return height;
}

void DrawFaksSheet(QPainter &painter, const SheetMapping &mapping, const SheetOrder &order)
{
    if (!FaxReady(order))
        return;
    const OrderSheetData &data = *order.data;
    SheetCanvas canvas(painter, mapping);
    const SheetParams params = FaxParams(data);
    const int bodySize = DevicePixel(static_cast<long double>(params.size[1]) * mapping.SheetScale);
    const bool built = session::TestBit(order.steps, session::StepBit::StoredCoordinatesKept);
    if (order.page > ListPagesOf(MeasuredPageOne(data, mapping, built).list)) {
        const PageOne &one = MeasuredPageOne(data, mapping, built);
        const int page = order.page - ListPagesOf(one.list) + 1; // of the figures' details
        DrawContinuationHeader(canvas, data.header, order.page, FaxPagesOf(one));
        const std::vector<FigureDetail> &details = one.figures->details.details;
        for (std::size_t d = 0; d < details.size(); ++d)
            if (details[d].page == page)
                DrawFaxView(canvas, data, params, *one.figures, details, static_cast<int>(d),
                            true);
        return;
    }
    if (order.page > 1) { // the measurements that did not fit page 1
        const PageOne &one = MeasuredPageOne(data, mapping, built);
        const FaxList &list = one.list;
        DrawContinuationHeader(canvas, data.header, order.page, FaxPagesOf(one));
        canvas.SetFont(params.fontName, bodySize, true);
        const double lineH = canvas.LineHeight();
        const std::size_t first =
            list.onFirst + static_cast<std::size_t>(order.page - 2) * list.perFurtherPage;
        double y = ContinuationHeaderEnd + 0.2;
        for (std::size_t k = first;
             k < std::min(list.lines.size(), first + list.perFurtherPage); ++k) {
            canvas.Text(X0 + list.indents[k], y, list.lines[k]);
            y += lineH;
        }
        return;
    }
    HeaderDesign design{params, params.size[1], data.Msg(185), HeaderStyle::Fax};
    const PageOne &one = MeasuredPageOne(data, mapping, built);
    if (const int pages = FaxPagesOf(one); pages > 1)
        design.pageOf = data.header.pageOfPages.arg(1).arg(pages); // as its further pages say
    HeaderEnd end = DrawOrderHeader(canvas, design, data.header, data.msgText);
    double y = end.y;
    const double lineH = end.lineH;
    const int digits = data.decimalDigits;

    // build error
    canvas.Text(X0, y, data.Msg(16) + session::FloatToFixedQ(data.deltaForm, digits) +
                           QStringLiteral(" %"));
    y += lineH;
    canvas.SetPen(RulePen(mapping));
    canvas.Line(1.0, y + 0.3, 20.0, y + 0.3);
    y += lineH;

    // measurements
    canvas.Text(X0, y, MeasuresTitle(data));
    canvas.SetFontSize(bodySize);
    y += lineH;
    const auto width = [&canvas](const QString &text) { return canvas.TextWidth(text); };
    const FaxList &list = one.list;
    for (std::size_t k = 0; k < list.onFirst; ++k) {
        canvas.Text(X0 + list.indents[k], y, list.lines[k]);
        y += lineH;
    }
    canvas.SetPen(ThinPen(mapping));

    // additions
    if (!list.additionsListed)
        for (const auto &[indent, line] : AdditionLines(data, width, 15 * mapping.PxPerCmX)) {
            canvas.Text(X0 + indent, y, line);
            y += lineH;
        }

    // production
    canvas.SetPen(RulePen(mapping));
    canvas.Line(1.0, y + 0.3, 20.0, y + 0.3);
    y += lineH;
    canvas.Text(X0, y, data.Msg(194));
    int points = 0;
    for (const auto &contour : data.contours)
        points += static_cast<int>(contour.size());
    const std::pair<int, QString> production[] = {
        {195, QString::number(points - data.outlineCornerCount)},
        {196, data.AreaText()},
        {197, session::FloatToFixedQ(data.perimeter, digits) + QLatin1Char(' ') + data.lengthUnit},
        {198, data.header.multiTexture ? data.Msg(190) : data.seamLabel}};
    for (const auto &[slot, value] : production) {
        y += lineH;
        canvas.Text(X0 + 2.0, y, data.Msg(slot));
        canvas.Text(X0 + 5.0, y, value);
    }
    const double leftOutY = y + lineH; // in the row between the production lines and the figures

    // the two figures, on copies of the layout's coordinates, and the details on page 1
    const FaxFigures &figures = *one.figures;
    const std::vector<FigureDetail> &details = figures.details.details;
    const std::size_t leftOut = DrawFaxView(canvas, data, params, figures, details, -1, true).size();
    for (std::size_t d = 0; d < details.size(); ++d)
        if (details[d].page == 1)
            DrawFaxView(canvas, data, params, figures, details, static_cast<int>(d), true);
    if (PointCount(figures.secondAt) > MostHeldPoints) {
        canvas.SetFont(params.fontName, bodySize, false);
        DrawLeftOut(canvas, data.header.labelsLeftOut, X0, leftOutY, leftOut);
    }

    // warning and footer
    if (data.deltaForm > data.maxBuildError) {
        const QString warning =
            data.Msg(16) + session::FloatToFixedQ(data.deltaForm, digits) + QStringLiteral(" %");
        // smaller where 30 points ran off the paper's right edge
        int warningPoints = 30;
        canvas.SetFontSize(warningPoints);
        while (warningPoints > 10 &&
               canvas.TextWidth(warning) > canvas.X(20.0) - canvas.X(X0 + 1.0))
            canvas.SetFontSize(--warningPoints);
        canvas.SetFontColour(QColor(150, 150, 150));
        canvas.Text(X0 + 1.0, 27.0, warning);
        canvas.SetFontColour(Qt::black);
    }
    // the cutting shop hears that the measurements leave the room open
    DrawTieNote(canvas, data.tieNote, X0 + 1.0, data.deltaForm > data.maxBuildError ? 27.6 : 27.1,
                20.0);
    canvas.SetPen(RulePen(mapping));
    canvas.Line(1.0, 28.5, 20.0, 28.5);
    canvas.SetFont(QStringLiteral("Times New Roman"), 12, true);
    canvas.Text(X0 + 0.5, 28.8, MakerFooterLine());
}

int FaxSheetPages(const OrderSheetData &data, const SheetMapping &mapping, int steps)
{
    return FaxPagesOf(MeasuredPageOne(
        data, mapping, session::TestBit(steps, session::StepBit::StoredCoordinatesKept)));
}

} // namespace sheets
