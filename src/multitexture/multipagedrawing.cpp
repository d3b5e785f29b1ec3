/*
 * Works out a scale and a grid for the plan picture and paints it. MultiPageScale and
 * MultiPageGrid only calculate; DrawMultiPage takes a scale and an optional grid as arguments and
 * does the painting. It first reports the lines and point marks to one CornerNamePlaces object,
 * then paints the shapes and asks that same object for room for each label. Point names run
 * through one numbering: contour after contour, then the free points, in the order of the plan's
 * point list.
 */
#include "multitexture/multipagedrawing.h"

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

// Pixels from the left and bottom edges to the grid's zero lines. Twice this is the 100 that
// MultiPageScale leaves free in each direction.
constexpr int Margin = 50;
const QColor ButtonFace(240, 240, 240);
const QColor Blue(0, 0, 255);

QPoint Pixel(PlanPoint point, double scale, int height)
{
    return plan::PlanPixel(point, scale, height);
}

QFont Font(int points, bool bold = false)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

void DrawText(QPainter &painter, QPoint topLeft, const QString &text)
{
    // QPainter takes the baseline of the text, so the ascent is added; callers can then pass the
    // top left corner of a label's box.
    painter.drawText(topLeft.x(), topLeft.y() + painter.fontMetrics().ascent(), text);
}

void DrawGrid(QPainter &painter, const PageGrid &grid, double scale, int height)
{
    painter.setPen(QPen(QColor(200, 200, 200), 1, Qt::DotLine));
    painter.setFont(Font(7));
    // Pixel y grows downwards while the grid counts upwards, so the top line has the smallest y.
    // With a height of 600, 10 steps of 25 cm and scale 2 it lies at 600 - 50 - 500 = 50. Note
    // that countX belongs to the height and countY to the width.
    const int top = height - Margin - static_cast<int>(grid.countX * scale * grid.step);
    const int right = static_cast<int>(grid.countY * grid.step * scale) + Margin;
    // The bound is inclusive: countY steps need countY + 1 lines, the first of them labelled 0.
    for (int i = 0; i <= grid.countY; ++i) {
        const int x = static_cast<int>(i * grid.step * scale) + Margin;
        // Set again for each line, because the number written below leaves a solid, darker pen
        // behind.
        painter.setPen(QPen(QColor(200, 200, 200), 1, Qt::DotLine));
        painter.drawLine(x, top, x, height - Margin);
        painter.setPen(QColor(128, 128, 128));
        DrawText(painter, {x, height - 25}, session::FloatToFixedQ(i * grid.step, 0));
    }
    for (int i = 0; i <= grid.countX; ++i) {
        // Multiplied and truncated in the same way as top, so the last horizontal line meets the
        // upper ends of the vertical ones exactly.
        const int y = height - static_cast<int>(i * scale * grid.step) - Margin;
        painter.setPen(QPen(QColor(200, 200, 200), 1, Qt::DotLine));
        painter.drawLine(Margin, y, right, y);
        painter.setPen(QColor(128, 128, 128));
        DrawText(painter, {10, y}, session::FloatToFixedQ(i * grid.step, 0));
    }
}

// A label's text in black where the places put it, with its leader.
void Write(QPainter &painter, const plan::LabelPlace &place, const QString &text)
{
    painter.setPen(Qt::black);
    if (place.leader)
        painter.drawLine(*place.leader);
    DrawText(painter, place.box.topLeft(), text);
}

// Marks and names the corners of one contour. The argument first is the number of its first point
// in the list over all contours, so a second contour after one of 4 points starts at 4. The
// painter's font must be set before the call, since the names are measured with it.
void DrawNamedPoints(QPainter &painter, plan::CornerNamePlaces &places,
                     const std::vector<PlanPoint> &contour, int first, double scale, int height)
{
    const std::size_t n = contour.size();
    const QFontMetrics metrics(painter.font());
    for (std::size_t j = 0; j < n; ++j) {
        const PlanPoint &here = contour[j];
        // The contour is closed, so the neighbours wrap around. Adding n before subtracting 1
        // keeps the unsigned index from going below zero: with 4 points, the one before 0 is 3.
        const PlanPoint &prev = contour[(j + n - 1) % n];
        const PlanPoint &next = contour[(j + 1) % n];
        const QPoint pixel = Pixel(here, scale, height);
        painter.setPen(QPen(Blue, 2));
        painter.setBrush(ButtonFace);
        // A QRect built from two points includes both, so the mark is 5 pixels across and centred
        // on the corner.
        painter.drawEllipse(QRect(pixel - QPoint(2, 2), pixel + QPoint(2, 2)));
        const QString name = QString::fromStdString(outline::CornerName(first + static_cast<int>(j)));
        const QSize size(metrics.horizontalAdvance(name), metrics.height());
        // The offset is chosen from the edge coming in and the edge going out, in plan units,
        // together with the pixel size of the name.
        const QPoint offset =
            plan::CornerNameOffset(here.x - prev.x, next.x - here.x, here.y - prev.y,
                                   next.y - here.y, size.width(), size.height());
        // Without a place the corner keeps its mark and the name is not written.
        if (const std::optional<plan::LabelPlace> place =
                places.Take(plan::NameWish({pixel, pixel + offset, size}, name)))
            Write(painter, *place, name);
    }
}

// A part's caption about its anchor, inside the part: where it was written, else a little off
// that, nearest first; never across a wall, a seam or a name.
plan::LabelWish CaptionWish(const QString &text, QSize size, QPoint anchor, const QPolygon &part)
{
    constexpr int Step = 6;   // pixels between the places tried
    // The limit holds for each axis on its own. From -48 to 48 in steps of 6 there are 17 values,
    // so 289 offsets are considered.
    constexpr int Reach = 48; // the farthest a caption moves from its anchor
    plan::LabelWish wish{text, size, anchor, {}, std::nullopt, false, false, 0, false};
    // The preferred box is centred across the anchor and has its top edge at the anchor's height.
    const QPoint written(anchor.x() - size.width() / 2, anchor.y());
    std::vector<QPoint> offsets;
    for (int dy = -Reach; dy <= Reach; dy += Step)
        for (int dx = -Reach; dx <= Reach; dx += Step)
            offsets.emplace_back(dx, dy);
    // Squared distances sort like distances, with no root needed. The stable sort keeps the scan
    // order for ties, so the choice is repeatable: after (0, 0) come (0, -6), (-6, 0), (6, 0) and
    // (0, 6).
    std::stable_sort(offsets.begin(), offsets.end(), [](const QPoint &a, const QPoint &b) {
        return a.x() * a.x() + a.y() * a.y() < b.x() * b.x() + b.y() * b.y();
    });
    for (const QPoint &offset : offsets) {
        // Only the centre of the box is tested against the part. A part with fewer than three
        // points has no inside, so every offset is kept for it.
        const QRect box(written + offset, size);
        if (part.size() < 3 || part.containsPoint(box.center(), Qt::OddEvenFill))
            wish.candidates.push_back(box.topLeft());
    }
    return wish;
}

} // namespace

// Takes the smaller of the two fits so that both extents stay in the picture. A plan of 500 by 400
// in an image of 1100 by 500 gives 1000 / 500 = 2 across and 400 / 400 = 1 up, so the result is 1.
double MultiPageScale(const ContourSet &contours, int imageWidth, int imageHeight)
{
    // Start values beyond the expected coordinates. With no points at all they leave both extents
    // negative, so neither fit below applies and the scale is 1.
    double minX = 1000000, maxX = -1000000, minY = 1000000, maxY = -1000000;
    for (const auto &contour : contours)
        for (const PlanPoint &p : contour) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    const double w = maxX - minX;
    const double h = maxY - minY;
    // both extents fitted: a wide picture on a low page would otherwise lose the plan's top
    double scale = 0;
    if (w > 0)
        scale = (imageWidth - 100) / w;
    // The first test lets the height decide alone when the width gave no usable scale, as for a
    // plan that is a single vertical line.
    if (h > 0 && (scale <= 0 || (imageHeight - 100) / h < scale))
        scale = (imageHeight - 100) / h;
    // The result is above 0, so a caller may divide by it.
    return scale > 0 ? scale : 1.0;
}

PageGrid MultiPageGrid(const QString &typedStep, const ContourSet &contours, double scale,
                       int imageWidth, int imageHeight)
{
    PageGrid grid;
    double minY = 1000000, maxY = -1000000;
    for (const auto &contour : contours)
        for (const PlanPoint &p : contour) {
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    // Without points the difference is negative; taken as 0 it also skips the automatic step,
    // whose logarithm needs a height above 0.
    const double height = std::max(0.0, maxY - minY);
    // Cut to whole centimetres before the test, so a typed 0.5 becomes 0 and gives way to the
    // automatic step.
    const double typed = std::trunc(session::ReadNumber(typedStep));
    if (typed > 0) {
        grid.step = typed;
    } else if (height > 0) {
        // For a height of 270 the power is 100, the height is taken up to 300 and the step is 15.
        const double power = std::pow(10.0, std::floor(std::log10(height)));
        grid.step = power * std::ceil(height / power) * 0.05;
        grid.stepText = QString::number(grid.step, 'g', 15);
    }
    // Low plans would get steps below a centimetre: a height of 5 gives 0.25, which is raised to
    // 1.
    grid.step = std::max(grid.step, 1.0);
    if (scale > 0) {
        // Only whole steps beyond the margin count: a width of 1050 at scale 2 with a step of 25
        // gives 1000 / 2 / 25 = 20. Without a positive scale both counts stay 0.
        grid.countY = static_cast<int>((imageWidth - Margin) / scale / grid.step);
        grid.countX = static_cast<int>((imageHeight - Margin) / scale / grid.step);
    }
    return grid;
}

plan::LabelRecord DrawMultiPage(QImage &image, const ContourSet &contours,
                                const MultiPageState &state, double scale,
                                const std::optional<PageGrid> &grid, const QString &captionPrefix)
{
    image.fill(ButtonFace);
    QPainter painter(&image);
    const int height = image.height();
    const MultiPlan &plan = state.plan;
    plan::CornerNamePlaces places(image.rect());
    // every line and mark first: no label is written over one drawn after it
    constexpr int MarkReach = 3; // of a point's mark about its pixel, with its pen
    for (const auto &contour : contours) {
        // The last point is joined to the first. The size test keeps a lone point from being
        // entered as a line of no length.
        for (std::size_t j = 0; j < contour.size() && contour.size() > 1; ++j)
            places.AddLine(QLine(Pixel(contour[j], scale, height),
                                 Pixel(contour[(j + 1) % contour.size()], scale, height)),
                           2);
        for (const PlanPoint &point : contour)
            places.AddMark(Pixel(point, scale, height), MarkReach);
    }
    for (const auto &seams : state.seams)
        for (const SeamSegment &segment : seams)
            places.AddLine(QLine(Pixel(segment.first, scale, height),
                                 Pixel(segment.second, scale, height)));
    // Pixel outlines by part row, used for the lines here and later for drawing and captions.
    // ParseData adds to Parts and PartPoints together; the loops further down rely on this when
    // they index both with the same p.
    std::vector<QPolygon> parts(plan.Parts.size());
    for (std::size_t p = 0; p < plan.Parts.size() && p < plan.PartPoints.size(); ++p) {
        for (const PlanPoint &point : plan.PartPoints[p])
            parts[p] << Pixel(point, scale, height);
        // A part numbered -1 or below is not drawn, so its sides must not take room from the
        // labels either.
        if (plan.Parts[p].number > -1 && parts[p].size() >= 2)
            for (qsizetype j = 0; j < parts[p].size(); ++j)
                places.AddLine(QLine(parts[p][j], parts[p][(j + 1) % parts[p].size()]));
    }
    for (const PlanPoint &point : plan.FreePoints)
        places.AddMark(Pixel(point, scale, height), MarkReach);

    int first = 0;
    for (std::size_t k = 0; k < contours.size(); ++k) {
        const auto &contour = contours[k];
        if (contour.empty())
            continue;
        painter.setPen(QPen(Blue, 2));
        // Contour 0 is filled white and the later ones in the background colour, which makes them
        // look like holes. They have to be painted after contour 0.
        painter.setBrush(k == 0 ? QColor(Qt::white) : ButtonFace);
        QPolygon polygon;
        for (const PlanPoint &p : contour)
            polygon << Pixel(p, scale, height);
        painter.drawPolygon(polygon);
        // Drawn straight after contour 0, the grid lies over the white fill and under the later
        // contours, which cover it where they are cut out.
        if (k == 0 && grid)
            DrawGrid(painter, *grid, scale, height);
    }
    // Set before the loop because DrawNamedPoints measures names with the painter's current font.
    painter.setFont(Font(9));
    for (const auto &contour : contours) {
        DrawNamedPoints(painter, places, contour, first, scale, height);
        first += static_cast<int>(contour.size());
    }
    painter.setPen(QPen(Blue, 1, Qt::DotLine));
    for (std::size_t p = 0; p < state.seams.size(); ++p)
        for (const SeamSegment &segment : state.seams[p])
            painter.drawLine(Pixel(segment.first, scale, height),
                             Pixel(segment.second, scale, height));
    painter.setPen(QPen(Blue, 1));
    // Without this the brush left by the corner marks would fill the parts and hide the names and
    // seams already painted.
    painter.setBrush(Qt::NoBrush);
    for (std::size_t p = 0; p < plan.Parts.size(); ++p)
        if (plan.Parts[p].number > -1 && plan.PartPoints[p].size() >= 2)
            painter.drawPolygon(parts[p]);
    painter.setFont(Font(10, true));
    const QFontMetrics captionMetrics(painter.font());
    int caption = 0;
    for (std::size_t p = 0; p < plan.Parts.size(); ++p) {
        if (plan.Parts[p].number <= -1)
            continue;
        // Counted before the test for points, so a live part without points still uses up a
        // number. Rows numbered 0, -1 and 1 get the captions 1 and 2.
        ++caption;
        if (plan.PartPoints[p].empty())
            continue;
        const QPoint anchor = CaptionAnchor(plan.PartPoints[p]);
        const QString text = captionPrefix + QString::number(caption);
        // The anchor is in plan units, rounded to whole ones by its QPoint type, and still has to
        // be turned into pixels.
        const QPoint pixel = Pixel({double(anchor.x()), double(anchor.y())}, scale, height);
        const QSize size(captionMetrics.horizontalAdvance(text), captionMetrics.height());
        if (const std::optional<plan::LabelPlace> place =
                places.Take(CaptionWish(text, size, pixel, parts[p])))
            Write(painter, *place, text);
    }
    painter.setFont(Font(10));
    const QFontMetrics nameMetrics(painter.font());
    // Free points follow the contour points in the numbering: after 8 contour points the first
    // free one has number 8.
    const int freeFirst = plan.ContourPointCount();
    for (std::size_t k = 0; k < plan.FreePoints.size(); ++k) {
        const QPoint pixel = Pixel(plan.FreePoints[k], scale, height);
        painter.setPen(QPen(Blue, 2));
        // The white fill tells free points from contour corners, whose marks are filled in the
        // background colour.
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRect(pixel - QPoint(2, 2), pixel + QPoint(2, 2)));
        const QString name =
            QString::fromStdString(outline::CornerName(freeFirst + static_cast<int>(k)));
        const QSize size(nameMetrics.horizontalAdvance(name), nameMetrics.height());
        if (const std::optional<plan::LabelPlace> place =
                places.Take(plan::NameWish({pixel, pixel + QPoint(5, 5), size}, name)))
            Write(painter, *place, name);
    }
    return places.TakeRecord();
}

} // namespace multitexture
