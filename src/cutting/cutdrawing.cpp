#include "cutting/cutdrawing.h"

#include "outline/cornername.h"
#include "session/numformat.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace cutting {

namespace {

const QColor Maroon{128, 0, 0};
const QColor GridLine{200, 200, 200};
const QColor Gray{128, 128, 128};
const QColor Green{0, 128, 0};
const QColor CurvePen{240, 170, 120};
constexpr int LabelFontSize = 10; // the label stamp's font

using plan::Arial;
using plan::Trunc;

void DrawText(QPainter &painter, const QPoint &topLeft, const QString &text)
{
    painter.drawText(QRect(topLeft, QSize(10000, 10000)), Qt::AlignLeft | Qt::AlignTop, text);
}

class Canvas {
public:
    Canvas(QImage &image, double scale, plan::LabelRecord &record)
        : m_painter(&image), m_stamps(m_painter), m_record(record), m_places(image.rect()),
          m_scale(scale), m_height(image.height()), m_width(image.width())
    {
    }
    ~Canvas() { m_record = m_places.TakeRecord(); }
    Canvas(const Canvas &) = delete;
    Canvas &operator=(const Canvas &) = delete;
    QPainter &painter() { return m_painter; }
    plan::PointStamps &stamps() { return m_stamps; }
    QPoint Pixel(double x, double y) const { return plan::PlanPixel({x, y}, m_scale, m_height); }
    QPoint Pixel(const plan::PlanPoint &point) const { return Pixel(point.x, point.y); }
    int width() const { return m_width; }
    int height() const { return m_height; }
    double scale() const { return m_scale; }

    // What every label keeps off, known before the first is placed: the walls, the seams and
    // the points' marks.
    void Line(QLine line, int width) { m_places.AddLine(line, width); }
    void Mark(QPoint centre) { m_places.AddMark(centre, MarkReach); }

    // A point's name at the place its turn gives, else about the point, else a short leader
    // away (drawn here); none where it finds no place at this zoom.
    std::optional<QPoint> Name(QPoint pixel, QPoint preferred, const QString &name, QSize size)
    {
        const std::optional<plan::LabelPlace> place = Place(pixel, preferred, name, size);
        if (!place)
            return std::nullopt;
        Lead(*place, Qt::black);
        return place->box.topLeft();
    }
    // The place alone, taken for the name.
    std::optional<plan::LabelPlace> Place(QPoint pixel, QPoint preferred, const QString &name,
                                          QSize size)
    {
        return m_places.Take(
            plan::NameWish({pixel, preferred, plan::NameCover(size, false)}, name));
    }
    void Lead(const plan::LabelPlace &place, const QColor &colour)
    {
        if (!place.leader)
            return;
        m_painter.save();
        m_painter.setPen(QPen(colour, 1));
        m_painter.drawLine(*place.leader);
        m_painter.restore();
    }
    void Wait(int count) { m_places.Wait(count); }

    // The plan page's group names of the contours: a cut-out whose points stand too close to
    // take a name each is named once, its box taken before any name is written.
    std::vector<std::optional<QString>> GroupNames(
        const std::vector<std::vector<QPoint>> &pixels, int nameHeight,
        const std::vector<std::vector<plan::WantedName>> &wanted)
    {
        return plan::GroupNames(pixels, nameHeight, m_places,
                                [&](std::size_t c) { return NamesFit(wanted[c]); });
    }
    bool GroupName(const std::vector<QPoint> &pixels, const QString &name, const QFont &font,
                   const std::vector<QRect> &keepOff = {})
    {
        return plan::DrawGroupName(m_painter, m_places, pixels, name, font, false, keepOff)
            .has_value();
    }
    // Whether a cut-out's names each find a place of their own (the plan page's rule).
    bool NamesFit(const std::vector<plan::WantedName> &names) const
    {
        return plan::NamesFit(m_places, names, false);
    }
    void Block(const QRect &box) { m_places.Block(box); }

    // A length beside the middle of its line (`own`): a box, a dot and the value. The box goes
    // to another corner of the dot where it would cover a name, a line or another length, and
    // a short leader away where all four are taken; where nothing is free it waits for a larger
    // zoom.
    // `unmeasured`: one left out where its cut-out is named once, waiting as its names do.
    void LengthLabel(double length, const plan::PlanPoint &middle, const QLine &own,
                     int decimals, bool unmeasured = false)
    {
        const QString text = session::FloatToFixedQ(length, decimals);
        // a seam's length and the sides of the strips along it: one label, whatever the zoom
        constexpr double Apart = 100; // hundredths of a cm
        if (!m_lengths.insert({std::llround(middle.x * Apart), std::llround(middle.y * Apart), text})
                 .second)
            return;
        if (unmeasured) {
            m_places.Wait(1);
            return;
        }
        const QFontMetrics metrics(m_painter.font());
        if (!m_widths || m_widths->Font() != m_painter.font())
            m_widths.emplace(m_painter.font(), m_painter.device());
        const int w = (*m_widths)(text);
        const int h = metrics.height();
        const QPoint m = Pixel(middle);
        const QSize size(w + 6, h + 6); // the frame a pixel past w + 4 by h + 4
        const plan::LabelWish wish{text, size, m, plan::CornerNamePlaces::Corners(m, size),
                                   own,  false, true, 3, false};
        const std::optional<plan::LabelPlace> place = m_places.Take(wish);
        if (!place)
            return;
        const QPoint frame(w + 4, h + 4);
        const QPoint at = place->box.topLeft();
        if (at == m - frame && !place->leader) {
            plan::LengthLabel(m_painter, m, w, h, text, m_stamps);
            return;
        }
        if (place->leader)
            m_painter.drawLine(*place->leader);
        plan::DrawBox(m_painter, QRect(at, at + frame));
        m_stamps.Marker(m, 3);
        plan::WriteText(m_painter, at + QPoint(2, 2), text);
    }

private:
    static constexpr int MarkReach = 3; // of a point's marker about its pixel, with its pen
    QPainter m_painter;
    plan::PointStamps m_stamps;
    plan::LabelRecord &m_record;
    plan::CornerNamePlaces m_places; // the names and lengths written
    std::set<std::tuple<long long, long long, QString>> m_lengths; // middle and text
    std::optional<plan::TextWidths> m_widths; // of the painter's font
    double m_scale;
    int m_height;
    int m_width;
};

void DrawCutNumbers(Canvas &canvas, const CutResult &result, const QString &heading)
{
    QPainter &painter = canvas.painter();
    painter.setFont(Arial(14));
    painter.setPen(Maroon);
    painter.setBrush(plan::ButtonFace);
    const QFontMetrics metrics(painter.font());
    const auto write = [&](QPoint topLeft, const QString &text) {
        DrawText(painter, topLeft, text);
        canvas.Block(QRect(topLeft, QSize(metrics.horizontalAdvance(text), metrics.height())));
    };
    write({5, 5}, heading);
    double t = 0;
    for (const ManualCutRow &row : result.manualCutRows) {
        const double half = std::trunc(0.5 * row.rollWidth);
        t += half; // the number stands over the middle of its cut
        write({Trunc(t * canvas.scale()) + plan::PlanMargin, 25}, row.number);
        t += half;
    }
    painter.setBrush(Qt::white);
}

// Returns which contours are named once as a group.
std::vector<bool> DrawContours(Canvas &canvas, const plan::ContourSet &work)
{
    QPainter &painter = canvas.painter();
    const QFont labelFont = Arial(LabelFontSize);
    const QFontMetrics metrics(labelFont);
    const plan::TextWidths nameWidth(labelFont, nullptr);
    plan::PointStamps &stamps = canvas.stamps();
    std::vector<std::vector<QPoint>> pixels;
    for (const std::vector<plan::PlanPoint> &points : work) {
        std::vector<QPoint> &contour = pixels.emplace_back();
        for (const plan::PlanPoint &point : points)
            contour.push_back(canvas.Pixel(point));
    }
    // each point's name where its turn puts it; cut-outs are named on from the outline
    std::vector<std::vector<QString>> contourNames(work.size());
    std::vector<std::vector<plan::WantedName>> contourWanted(work.size());
    for (std::size_t c = 0, first = 0; c < work.size(); ++c) {
        const std::vector<plan::PlanPoint> &points = work[c];
        const std::size_t count = points.size();
        for (std::size_t i = 0; i < count; ++i) {
            const plan::PlanPoint &point = points[i];
            const plan::PlanPoint &previous = points[i == 0 ? count - 1 : i - 1];
            const plan::PlanPoint &next = points[i + 1 == count ? 0 : i + 1];
            const QPoint pixel = pixels[c][i];
            const QString &name = contourNames[c].emplace_back(
                QString::fromStdString(outline::CornerName(static_cast<int>(first + i))));
            const QSize size =
                plan::NameCover(QSize(nameWidth(name), metrics.height()), false);
            const QPoint offset = plan::CornerNameOffset(point.x - previous.x, next.x - point.x,
                                                         point.y - previous.y, next.y - point.y,
                                                         size.width(), size.height());
            contourWanted[c].push_back({pixel, pixel + offset, size});
        }
        if (c > 0 && plan::GroupName(pixels[c], 0, metrics.height()))
            plan::TurnNamesOutward(contourWanted[c]);
        first += count;
    }
    const std::vector<std::optional<QString>> groups =
        canvas.GroupNames(pixels, metrics.height(), contourWanted);
    std::vector<bool> grouped(work.size());
    int running = 0; // cut-outs are named on from the outline
    for (std::size_t c = 0; c < work.size(); ++c) {
        const std::vector<plan::PlanPoint> &points = work[c];
        const std::size_t count = points.size();
        if (count == 0)
            continue;
        painter.setBrush(c == 0 ? QColor(Qt::white) : plan::ButtonFace);
        painter.setPen(QPen(Qt::blue, 2));
        painter.setFont(Arial(7));
        painter.drawPolygon(QPolygon(QList<QPoint>(pixels[c].begin(), pixels[c].end())));
        painter.setBrush(plan::ButtonFace);
        if (const std::optional<QString> &group = groups[c]) {
            grouped[c] = true;
            for (const QPoint &pixel : pixels[c])
                stamps.Marker(pixel);
            canvas.GroupName(pixels[c], *group, labelFont);
            canvas.Wait(static_cast<int>(count)); // each point's own name, at a larger zoom
            running += static_cast<int>(count);
            continue;
        }
        const std::vector<QString> &names = contourNames[c];
        const std::vector<plan::WantedName> &wanted = contourWanted[c];
        // a cut-out whose names would lie on one another is named once where that finds room
        if (c > 0 && count > 2 && !canvas.NamesFit(wanted)) {
            const QRect box = plan::MarkedBox(pixels[c]);
            if (canvas.GroupName(pixels[c], plan::RangeName(running, static_cast<int>(count)),
                                 labelFont, {box})) {
                grouped[c] = true;
                canvas.Block(box);
                canvas.Wait(static_cast<int>(count));
                for (const QPoint &pixel : pixels[c])
                    stamps.Marker(pixel);
                running += static_cast<int>(count);
                continue;
            }
        }
        for (std::size_t i = 0; i < count; ++i) {
            stamps.Marker(wanted[i].pixel);
            if (const std::optional<QPoint> at =
                    canvas.Name(wanted[i].pixel, wanted[i].preferred, names[i], wanted[i].size))
                stamps.Label(*at, names[i], labelFont, Qt::black, false);
        }
        running += static_cast<int>(count);
    }
    return grouped;
}

std::optional<plan::PlanGrid> DrawGrid(Canvas &canvas, const CutResult &result,
                                       const CutView &view)
{
    if (!view.gridOn)
        return std::nullopt;
    QPainter &painter = canvas.painter();
    const plan::PlanGrid grid = plan::PlanGridLayout(view.gridStepText, result.figureHeight,
                                                     canvas.width(), canvas.height(),
                                                     canvas.scale());
    painter.setBrush(plan::ButtonFace);
    painter.setFont(Arial(7));
    const double top = grid.countY * grid.lineStep;
    const double right = grid.countX * grid.lineStep;
    for (int i = 0; i <= grid.countX; ++i) {
        const double x = i * grid.lineStep;
        painter.setPen(QPen(GridLine, 1, Qt::DotLine));
        painter.drawLine(canvas.Pixel(x, top), canvas.Pixel(x, 0));
        painter.setPen(Gray);
        plan::WriteText(painter, {canvas.Pixel(x, 0).x(), canvas.height() - 25},
                 session::FloatToFixedQ(x, 0));
    }
    for (int j = 0; j <= grid.countY; ++j) {
        const double y = j * grid.lineStep;
        painter.setPen(QPen(GridLine, 1, Qt::DotLine));
        painter.drawLine(canvas.Pixel(0, y), canvas.Pixel(right, y));
        painter.setPen(Gray);
        plan::WriteText(painter, {10, canvas.Pixel(0, y).y()}, session::FloatToFixedQ(y, 0));
    }
    return grid;
}

void DrawSeamLines(Canvas &canvas, const std::vector<SeamSegment> &pieces)
{
    QPainter &painter = canvas.painter();
    painter.setPen(QPen(Qt::blue, 1, Qt::DotLine));
    painter.setBrush(plan::ButtonFace);
    painter.setFont(Arial(7));
    for (const SeamSegment &piece : pieces)
        painter.drawLine(canvas.Pixel(piece.x, piece.low), canvas.Pixel(piece.x, piece.high));
}

// The walls, the seams and the points' marks, which every name and length keeps off.
void KeepOffLinesAndMarks(Canvas &canvas, const CutResult &result,
                          const std::vector<SeamSegment> &pieces)
{
    for (const std::vector<plan::PlanPoint> &points : result.room.workContours) {
        for (std::size_t i = 0; i < points.size() && points.size() > 1; ++i)
            canvas.Line(QLine(canvas.Pixel(points[i]),
                              canvas.Pixel(points[i + 1 == points.size() ? 0 : i + 1])),
                        2);
        for (const plan::PlanPoint &point : points)
            canvas.Mark(canvas.Pixel(point));
    }
    for (const SeamSegment &piece : pieces)
        canvas.Line(QLine(canvas.Pixel(piece.x, piece.low), canvas.Pixel(piece.x, piece.high)), 1);
    for (const SeamHit &hit : result.room.seamHits)
        canvas.Mark(canvas.Pixel(hit.x, hit.y));
}

// The seams' lengths, after every name: a length keeps off the names. A piece between two
// cut-outs named once goes unmeasured, as their sides: a seam down a field of small cut-outs
// would send a length out of the field for every gap.
void DrawSeamLengths(Canvas &canvas, const std::vector<SeamSegment> &pieces,
                     const CutResult &result, const std::vector<bool> &grouped,
                     const CutView &view)
{
    std::vector<std::pair<double, double>> groupedEnds;
    for (const SeamHit &hit : result.room.seamHits) {
        const auto contour = static_cast<std::size_t>(hit.contour);
        if (contour < grouped.size() && grouped[contour])
            groupedEnds.emplace_back(hit.x, hit.y);
    }
    std::sort(groupedEnds.begin(), groupedEnds.end());
    const auto onGrouped = [&groupedEnds](double x, double y) {
        return std::binary_search(groupedEnds.begin(), groupedEnds.end(), std::pair{x, y});
    };
    QPainter &painter = canvas.painter();
    painter.setPen(QPen(Qt::blue, 1, Qt::DotLine));
    painter.setBrush(plan::ButtonFace);
    painter.setFont(Arial(7));
    for (const SeamSegment &piece : pieces)
        canvas.LengthLabel(piece.high - piece.low, {piece.x, (piece.low + piece.high) / 2},
                           QLine(canvas.Pixel(piece.x, piece.low), canvas.Pixel(piece.x, piece.high)),
                           view.decimalDigits,
                           onGrouped(piece.x, piece.low) && onGrouped(piece.x, piece.high));
}

struct CrossingNames {
    QFont font = Arial(LabelFontSize);
    plan::TextWidths width{font, nullptr};
    int height = QFontMetrics(font).height();
    int firstIndex = 0;                // the first crossing's name follows every point's
    // by crossing: whether its name was placed first, and where
    std::vector<std::optional<std::optional<plan::LabelPlace>>> taken;

    QString Name(std::size_t crossing) const
    {
        return QString::fromStdString(
            outline::CornerName(firstIndex + static_cast<int>(crossing)));
    }
};

// The room's own seam crossings are its corners too: their names take their places before any
// cut-out is named, so that a field of cut-outs by a wall, named once each outside it, leaves
// the wall's crossings their names.
CrossingNames PlaceOutlineCrossings(Canvas &canvas, const CutResult &result)
{
    CrossingNames names;
    for (const std::vector<plan::PlanPoint> &contour : result.room.workContours)
        names.firstIndex += static_cast<int>(contour.size());
    const std::vector<SeamHit> &hits = result.room.seamHits;
    names.taken.resize(hits.size());
    for (std::size_t j = 0; j < hits.size(); ++j) {
        if (hits[j].contour != 0)
            continue;
        const QPoint pixel = canvas.Pixel(hits[j].x, hits[j].y);
        const QString name = names.Name(j);
        names.taken[j] =
            canvas.Place(pixel, pixel + QPoint(3, 3), name, QSize(names.width(name), names.height));
    }
    return names;
}

// A seam's crossing with a cut-out named once is its point too: marked, not named, where its
// name would lie among the cut-out's.
void DrawCrossings(Canvas &canvas, const CutResult &result, const std::vector<bool> &grouped,
                   const CrossingNames &names)
{
    QPainter &painter = canvas.painter();
    painter.setPen(QPen(Qt::blue, 1));
    painter.setBrush(Qt::blue);
    plan::PointStamps &stamps = canvas.stamps();
    const std::vector<SeamHit> &hits = result.room.seamHits;
    for (std::size_t j = 0; j < hits.size(); ++j) {
        const QPoint pixel = canvas.Pixel(hits[j].x, hits[j].y);
        stamps.Marker(pixel);
        const auto contour = static_cast<std::size_t>(hits[j].contour);
        if (contour < grouped.size() && grouped[contour]) {
            canvas.Wait(1);
            continue;
        }
        const QString name = names.Name(j);
        const QSize size(names.width(name), names.height);
        std::optional<QPoint> at;
        if (j < names.taken.size() && names.taken[j]) {
            if (const std::optional<plan::LabelPlace> &place = *names.taken[j]) {
                canvas.Lead(*place, Green);
                at = place->box.topLeft();
            }
        } else {
            at = canvas.Name(pixel, pixel + QPoint(3, 3), name, size);
        }
        if (at)
            stamps.Label(*at, name, names.font, Green, false);
    }
}

// A cut-out named once is too small to measure side by side: its chords go unmeasured, as
// its points go unnamed. Row c of the strips is contour c with its seam crossings.
void DrawPieceLengths(Canvas &canvas, const CutResult &result, const CutView &view,
                      const std::vector<bool> &grouped)
{
    QPainter &painter = canvas.painter();
    painter.setPen(QPen(Qt::blue, 1));
    painter.setBrush(plan::ButtonFace);
    painter.setFont(Arial(7));
    for (std::size_t c = 0; c < result.room.strips.size(); ++c) {
        const bool unmeasured = c < grouped.size() && grouped[c];
        const std::vector<plan::PlanPoint> &row = result.room.strips[c];
        const std::size_t count = row.size();
        for (std::size_t i = 1; i <= count && count > 1; ++i) {
            const plan::PlanPoint &a = row[i - 1];
            const plan::PlanPoint &b = row[i == count ? 0 : i];
            const double length = plan::Distance(a, b);
            // a seam crossing on a point leaves a side of nothing: no "0.0" beside it
            if (length < 0.5 * std::pow(10.0, -std::max(view.decimalDigits, 0)))
                continue;
            canvas.LengthLabel(length, {(a.x + b.x) / 2, (a.y + b.y) / 2},
                               QLine(canvas.Pixel(a), canvas.Pixel(b)), view.decimalDigits,
                               unmeasured);
        }
    }
}

void DrawMarkedSides(Canvas &canvas, const CutResult &result)
{
    QPainter &painter = canvas.painter();
    painter.setPen(QPen(CurvePen, 2));
    const plan::ContourSet &work = result.room.workContours;
    for (int side : result.curves.markedSides) {
        int contour = 0;
        int point = 0;
        if (!FindSide(work, side, contour, point))
            continue;
        const std::vector<plan::PlanPoint> &points = work[contour];
        const std::size_t from = static_cast<std::size_t>(point);
        const std::size_t to = from + 1 == points.size() ? 0 : from + 1;
        painter.drawLine(canvas.Pixel(points[from]), canvas.Pixel(points[to]));
    }
}

} // namespace

double CutDrawScale(double figureWidth, double figureHeight, int imageWidth, int imageHeight)
{
    return plan::PlanDrawScale(figureWidth, figureHeight, imageWidth, imageHeight);
}

CutDrawing DrawCutLayout(QImage &image, const CutResult &result, const CutView &view)
{
    CutDrawing drawing;
    drawing.drawScale =
        CutDrawScale(result.figureWidth, result.figureHeight, image.width(), image.height());
    image.fill(plan::ButtonFace);
    {
        Canvas canvas(image, drawing.drawScale, drawing.record);
        const std::vector<SeamSegment> pieces =
            SeamSegments(result.room.seamHits, result.seamCount, result.figureHeight, 1);
        KeepOffLinesAndMarks(canvas, result, pieces);
        if (result.hasManualCuts)
            DrawCutNumbers(canvas, result, view.cutNumbersHeading);
        const CrossingNames crossings = PlaceOutlineCrossings(canvas, result);
        const std::vector<bool> grouped = DrawContours(canvas, result.room.workContours);
        drawing.grid = DrawGrid(canvas, result, view);
        DrawSeamLines(canvas, pieces);
        DrawCrossings(canvas, result, grouped, crossings);
        if (view.showDimensions) {
            DrawSeamLengths(canvas, pieces, result, grouped, view);
            DrawPieceLengths(canvas, result, view, grouped);
        }
        DrawMarkedSides(canvas, result);
    } // the canvas hands its record over as it closes
    return drawing;
}

} // namespace cutting
