/*
 * Works out the scale, grid and caption places of a plan drawing and paints it into an image.
 * FitOutline moves the outline to the origin and returns scale and extent, and GridFor turns an
 * extent into a step and line counts. DrawEditor computes neither; it takes both from the view and
 * paints from back to front: contours, parts, captions, grid, marks, picked chain, ruler. The
 * drawing helpers share one painter and leave its pen, brush or font changed, so a new step must
 * set what it relies on.
 */
#include "multitexture/editordrawing.h"

#include "outline/cornername.h"
#include "plan/plandrawing.h"
#include "session/numformat.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace multitexture {

namespace {

constexpr int Margin = 50;
const QColor ButtonFace(240, 240, 240);
const QColor OutlineBlue(0, 0, 255);
const QColor SelectedHatch(0x64, 0x64, 0xFA);
const QColor OtherHatch(0xDC, 0xDC, 0xF0);
const QColor PickRed(255, 0, 0);
const QColor RulerGreen(0, 128, 0);

QPoint Pixel(PlanPoint point, double scale, int height)
{
    return plan::PlanPixel(point, scale, height);
}

QPolygon Polygon(const std::vector<PlanPoint> &points, double scale, int height)
{
    QPolygon polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const PlanPoint &point : points)
        polygon << Pixel(point, scale, height);
    return polygon;
}

QFont LabelFont(bool bold = false)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(9);
    font.setBold(bold);
    return font;
}

void DrawContours(QPainter &painter, const ContourSet &contours, double scale, int height)
{
    painter.setPen(QPen(OutlineBlue, 2));
    for (std::size_t c = 0; c < contours.size(); ++c) {
        if (contours[c].empty())
            continue;
        // Contour 0 is filled white and the later ones in the image's background colour, so they
        // look like holes. This works only because contour 0 is painted first.
        painter.setBrush(c == 0 ? QColor(Qt::white) : ButtonFace);
        painter.drawPolygon(Polygon(contours[c], scale, height));
    }
}

void DrawMark(QPainter &painter, QPoint pixel)
{
    // A QRect made from two corners includes both, so the box is 5 pixels wide with the point in
    // its middle. Pen and brush are the caller's.
    painter.drawEllipse(QRect(pixel - QPoint(2, 2), pixel + QPoint(2, 2)));
}

void DrawName(QPainter &painter, const QString &name, QPoint topLeft)
{
    const QFontMetrics metrics(painter.font());
    // drawText places the baseline; adding the ascent makes the given point the top left of the
    // text.
    painter.drawText(topLeft.x(), topLeft.y() + metrics.ascent(), name);
}

void DrawCornerMarks(QPainter &painter, const ContourSet &contours, double scale, int height)
{
    painter.setBrush(ButtonFace);
    painter.setFont(LabelFont());
    const QFontMetrics metrics(painter.font());
    // Runs on across the contours instead of restarting: after an outline of 4 corners (0 to 3)
    // the first corner of the next contour is number 4.
    int number = 0;
    for (const auto &contour : contours) {
        const std::size_t n = contour.size();
        for (std::size_t j = 0; j < n; ++j, ++number) {
            const PlanPoint &here = contour[j];
            // Adding n before subtracting keeps the unsigned index from wrapping below zero at j =
            // 0, where the previous corner is the last one.
            const PlanPoint &prev = contour[(j + n - 1) % n];
            const PlanPoint &next = contour[(j + 1) % n];
            const QPoint pixel = Pixel(here, scale, height);
            painter.setPen(QPen(OutlineBlue, 2));
            DrawMark(painter, pixel);
            const QString name = QString::fromStdString(outline::CornerName(number));
            const QPoint offset = plan::CornerNameOffset(
                here.x - prev.x, next.x - here.x, here.y - prev.y, next.y - here.y,
                metrics.horizontalAdvance(name), metrics.height());
            painter.setPen(Qt::black);
            DrawName(painter, name, pixel + offset);
        }
    }
}

void DrawFreeMarks(QPainter &painter, const MultiPlan &plan, double scale, int height)
{
    painter.setBrush(ButtonFace);
    painter.setFont(LabelFont());
    // Free points are numbered on from the contour corners, so with 4 contour points the first
    // free mark takes the name of number 4.
    const int first = plan.ContourPointCount();
    for (std::size_t k = 0; k < plan.FreePoints.size(); ++k) {
        const QPoint pixel = Pixel(plan.FreePoints[k], scale, height);
        painter.setPen(QPen(OutlineBlue, 2));
        DrawMark(painter, pixel);
        painter.setPen(Qt::black);
        DrawName(painter, QString::fromStdString(outline::CornerName(first + static_cast<int>(k))),
                 pixel + QPoint(5, 5));
    }
}

void DrawGrid(QPainter &painter, const EditorGrid &grid, double scale, int height)
{
    QFont font = painter.font();
    font.setPointSize(7);
    painter.setFont(font);
    painter.setPen(QPen(QColor(128, 128, 128), 1, Qt::DotLine));
    // Top and right are truncated to whole pixels by the same products as the last row and column
    // in the loops, so the lines meet exactly at the grid's corners. Both loops include their
    // upper bound, as n cells need n + 1 lines.
    const int top = height - Margin - static_cast<int>(grid.GridRows * scale * grid.GridStep);
    const int right = static_cast<int>(grid.GridColumns * grid.GridStep * scale) + Margin;
    for (int i = 0; i <= grid.GridColumns; ++i) {
        const int x = static_cast<int>(i * grid.GridStep * scale) + Margin;
        painter.drawLine(x, top, x, height - Margin);
        painter.drawText(x, height - 35 + painter.fontMetrics().ascent(),
                         session::FloatToFixedQ(i * grid.GridStep, 0));
    }
    for (int i = 0; i <= grid.GridRows; ++i) {
        const int y = height - Margin - static_cast<int>(i * scale * grid.GridStep);
        painter.drawLine(Margin, y, right, y);
        painter.drawText(right, y + painter.fontMetrics().ascent(),
                         session::FloatToFixedQ(i * grid.GridStep, 0));
    }
}

void DrawRulerSegment(QPainter &painter, PlanPoint from, PlanPoint to, double scale, int height)
{
    painter.drawLine(Pixel(from, scale, height), Pixel(to, scale, height));
    const PlanPoint middle{from.x + (to.x - from.x) / 2, from.y + (to.y - from.y) / 2};
    const QPoint pixel = Pixel(middle, scale, height);
    DrawMark(painter, pixel);
    // The line and the mark use the caller's pen, but the pen is left black for the text, so
    // callers set theirs again before each segment.
    painter.setPen(Qt::black);
    painter.drawText(pixel.x() + 3, pixel.y() + 3 + painter.fontMetrics().ascent(),
                     session::FloatToFixedQ(plan::Distance(from, to), 2));
}

// Needs at least one pick, and each pick must be a valid index into AllPoints, since the lookup is
// unchecked; DrawEditor tests both before calling. Positions use PickScale, not Scale.
void DrawRuler(QPainter &painter, const MultiPlan &plan, const EditorView &view, int height)
{
    const auto point = [&](int number) { return plan.AllPoints[static_cast<std::size_t>(number)]; };
    const double scale = view.PickScale;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(PickRed);
    for (int pick : view.RulerPicks) {
        const QPoint pixel = Pixel(point(pick), scale, height);
        // drawRect strokes one pixel beyond the rectangle's width and height, so this 6 pixel box
        // covers 7 pixels and is centred on the point.
        painter.drawRect(QRect(pixel - QPoint(3, 3), pixel + QPoint(2, 2)));
    }
    QFont font = LabelFont();
    font.setPointSize(7);
    painter.setFont(font);
    painter.setBrush(Qt::white);
    // While the toggle is on, the last pick is joined to the mouse by a dotted line.
    if (view.RulerPickToggle) {
        painter.setPen(QPen(RulerGreen, 1, Qt::DotLine));
        DrawRulerSegment(painter, point(view.RulerPicks.back()), view.Mouse, scale, height);
    }
    // Picks are taken in pairs. With three of them, 0 and 1 are measured and pick 2 is left out
    // until it has a partner.
    for (std::size_t k = 0; k + 1 < view.RulerPicks.size(); k += 2) {
        painter.setPen(QPen(RulerGreen, 1));
        DrawRulerSegment(painter, point(view.RulerPicks[k]), point(view.RulerPicks[k + 1]), scale,
                         height);
    }
}

} // namespace

// An empty outline returns zeros throughout and moves nothing. For an outline of 400 by 300 cm in
// a 600 by 400 picture, the smaller side less the margins is 300 pixels, so the scale is 300 / 400
// = 0.75.
OutlineFit FitOutline(ContourSet &contours, int imageWidth, int imageHeight)
{
    OutlineFit fit;
    if (contours.empty() || contours[0].empty())
        return fit;
    double minX = 1000000, minY = 1000000, maxX = -1000000, maxY = -1000000;
    for (const PlanPoint &point : contours[0]) {
        minX = std::min(minX, point.x);
        minY = std::min(minY, point.y);
        maxX = std::max(maxX, point.x);
        maxY = std::max(maxY, point.y);
    }
    for (PlanPoint &point : contours[0])
        point = {point.x - minX, point.y - minY};
    double w = maxX - minX;
    const double h = maxY - minY;
    // Keeps the divisor below from being zero when the outline has neither width nor height.
    if (w == 0)
        w = 100;
    const int side = (imageHeight < imageWidth ? imageHeight : imageWidth) - 2 * Margin;
    fit.Scale = 1.0;
    if (w > h)
        fit.Scale = side / w;
    else if (h > 0)
        fit.Scale = side / h;
    fit.FigureWidth = w;
    fit.FigureHeight = h;
    return fit;
}

// The step follows from the height alone, and the counts are rounded up so that the grid covers
// the whole figure. For 400 wide and 270 high, p is 100, 2.7 rounds up to 3 and the step is 30,
// which gives 9 rows and 14 columns.
EditorGrid GridFor(double figureWidth, double figureHeight)
{
    // a figure flatter than this made a step so fine that the line counts left the int range
    constexpr double FlatHeight = 1; // cm
    EditorGrid grid;
    // at the stored precision: the build's noise (400.00003 for 400) took the step from 20 to 25
    figureHeight = std::round(figureHeight * 1e4) / 1e4;
    figureWidth = std::round(figureWidth * 1e4) / 1e4;
    if (figureHeight >= FlatHeight) {
        const double p = std::pow(10.0, std::floor(std::log10(figureHeight)));
        grid.GridStep = std::ceil(figureHeight / p) * p * 0.1;
    }
    grid.GridRows = static_cast<int>(std::ceil(figureHeight / grid.GridStep));
    grid.GridColumns = static_cast<int>(std::ceil(figureWidth / grid.GridStep));
    return grid;
}

// For a 100 cm square starting at (0, 0) there are 10 samples a side and their mean is (50, 50).
// The two halvings below give 25 and then 12, cut to whole numbers, so the anchor is (12, 12).
QPoint CaptionAnchor(const std::vector<PlanPoint> &points)
{
    if (points.empty())
        return {};
    const std::size_t n = points.size();
    long long sx = 0, sy = 0, count = 0;
    for (std::size_t j = 0; j < n; ++j) {
        const PlanPoint &from = points[j];
        const PlanPoint &to = points[(j + 1) % n];
        const double length = plan::Distance(from, to);
        const double a = std::atan2(to.y - from.y, to.x - from.x);
        // Samples start at the side's first point and stop short of its end, which the next side
        // supplies: 25 cm gives 0, 10 and 20. A side of zero length gives none, so count stays 0
        // when the points all coincide.
        for (int k = 0; 0.1 * length > k; ++k) {
            ++count;
            sx = static_cast<long long>(from.x + std::cos(a) * k * 10 + static_cast<double>(sx));
            sy = static_cast<long long>(from.y + std::sin(a) * k * 10 + static_cast<double>(sy));
        }
    }
    if (count > 0) {
        sx /= count;
        sy /= count;
    }
    const long long x1 = static_cast<long long>(points[0].x * 0.5 + static_cast<double>(sx / 2));
    const long long y1 = static_cast<long long>(points[0].y * 0.5 + static_cast<double>(sy / 2));
    return {static_cast<int>(points[0].x * 0.5 + static_cast<double>(x1 / 2)),
            static_cast<int>(points[0].y * 0.5 + static_cast<double>(y1 / 2))};
}

void DrawEditor(QImage &image, const ContourSet &contours, const MultiPlan &plan,
                const EditorView &view)
{
    image.fill(ButtonFace);
    QPainter painter(&image);
    const int height = image.height();
    const double scale = view.Scale;
    DrawContours(painter, contours, scale, height);

    // The line in the parts list, not the index in Parts. A part with a negative number takes no
    // line, while one with fewer than three points takes a line without being drawn, so later
    // captions and the selection still match the list.
    int line = 0;
    std::vector<std::pair<int, QPoint>> captions; // list line, anchor pixel
    for (std::size_t i = 0; i < plan.Parts.size() && i < plan.PartPoints.size(); ++i) {
        if (plan.Parts[i].number <= -1)
            continue;
        const std::vector<PlanPoint> &points = plan.PartPoints[i];
        if (points.size() >= 3) {
            const bool selected = line == view.SelectedPart;
            painter.setPen(QPen(OutlineBlue, 1, Qt::DotLine));
            painter.setBrush(selected ? QBrush(SelectedHatch, Qt::BDiagPattern)
                                      : QBrush(OtherHatch, Qt::FDiagPattern));
            painter.drawPolygon(Polygon(points, scale, height));
            const QPoint anchor = CaptionAnchor(points);
            // Captions are only collected here and written after the loop, or the hatching of a
            // later part could cover them.
            captions.emplace_back(line, Pixel({double(anchor.x()), double(anchor.y())}, scale,
                                              height));
        }
        ++line;
    }
    painter.setFont(LabelFont(true));
    painter.setPen(Qt::black);
    for (const auto &[number, pixel] : captions) {
        const QString caption = view.Caption + QString::number(number + 1);
        DrawName(painter, caption,
                 {pixel.x() - painter.fontMetrics().horizontalAdvance(caption) / 2, pixel.y()});
    }
    if (view.GridOn)
        DrawGrid(painter, view.Grid, scale, height);
    DrawCornerMarks(painter, contours, scale, height);
    DrawFreeMarks(painter, plan, scale, height);

    painter.setBrush(Qt::NoBrush);
    for (int number : view.ChainPoints) {
        if (number < 0 || number >= static_cast<int>(plan.AllPoints.size()))
            continue;
        const PlanPoint point = plan.AllPoints[static_cast<std::size_t>(number)];
        // The red square is placed by PickScale and the mark by Scale, so they coincide only while
        // the two are equal.
        const QPoint picked = Pixel(point, view.PickScale, height);
        painter.setPen(PickRed);
        painter.drawRect(QRect(picked - QPoint(4, 4), picked + QPoint(3, 3)));
        painter.setPen(QPen(OutlineBlue, 2));
        painter.setBrush(ButtonFace);
        DrawMark(painter, Pixel(point, scale, height));
        // DrawMark needed a filled brush; without this reset the next red square would be filled
        // too.
        painter.setBrush(Qt::NoBrush);
    }
    // One index out of range suppresses the whole ruler. all_of is true for an empty list, so
    // emptiness is tested separately below.
    const bool picksKnown = std::ranges::all_of(view.RulerPicks, [&](int number) {
        return number >= 0 && number < static_cast<int>(plan.AllPoints.size());
    });
    if (view.RulerOn && !view.RulerPicks.empty() && picksKnown)
        DrawRuler(painter, plan, view, height);
}

} // namespace multitexture
