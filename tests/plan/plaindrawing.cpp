/*
 * Paints the plan picture in two layers, and a small preview of the same contours. DrawPlanOutline
 * fills the image and lays down contours, grid, markers and names; DrawPlanMeasurements paints
 * over that without clearing, so it has to come second, with the same input and labels. Both map
 * plan points to pixels with one scale, held at MinDrawScale or above, while DrawPlanPreview works
 * out its own scale and places the names itself.
 */
#include "plaindrawing.h"

#include "outline/cornername.h"
#include "plan/corners.h"
#include "session/numformat.h"

#include <QFontMetrics>
#include <QPen>
#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace plan::plain {

namespace {

constexpr int TileWidth = 25;
constexpr int TileHeight = 15;
// Pixels taken off the preview's shorter side before the figure is scaled into the rest.
constexpr int PreviewMargin = 150;
constexpr int PreviewMaxSteps = 20;
const QColor GridLine{200, 200, 200};
const QColor GridText{128, 128, 128};
const QColor Silver{192, 192, 192};
const QColor PreviewPen{100, 100, 250};

QPoint Pixel(const PlanPoint &point, double scale, int height)
{
    return PlanPixel(point, scale, height);
}

QPolygon Polygon(const std::vector<PlanPoint> &points, double scale, int height)
{
    QPolygon polygon;
    for (const PlanPoint &point : points)
        polygon << Pixel(point, scale, height);
    return polygon;
}

// The point is the text's top left corner, not its baseline. The rectangle is this large so that
// its edges neither cut nor shift the text.
void DrawText(QPainter &painter, const QPoint &topLeft, const QString &text)
{
    painter.drawText(QRect(topLeft, QSize(10000, 10000)), Qt::AlignLeft | Qt::AlignTop, text);
}

} // namespace

// White has all bits set, so ANDing the tile leaves the picture unchanged around the letters,
// while copying covers it with a white box. Grey text of 128 ANDed onto a background of 240 stays
// 128.
void StampLabel(QPainter &painter, const QPoint &topLeft, const QString &text, const QFont &font,
                const QColor &colour, bool combineAnd)
{
    // as wide as the name where it is wider than the stamp
    const int width = std::max(TileWidth, QFontMetrics(font).horizontalAdvance(text));
    QImage tile(width, TileHeight, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the tile has to be filled before anything is written
    // on it.
    tile.fill(Qt::white);
    {
        // The inner block ends this painter before the tile is read by drawImage.
        QPainter tilePainter(&tile);
        tilePainter.setFont(font);
        tilePainter.setPen(colour);
        tilePainter.drawText(QRect(0, 0, width, TileHeight), Qt::AlignLeft | Qt::AlignTop,
                             text);
    }
    // Without save and restore the AND mode would stay on the caller's painter and change the
    // lines it draws next.
    painter.save();
    painter.setCompositionMode(combineAnd ? QPainter::RasterOp_SourceAndDestination
                                          : QPainter::CompositionMode_SourceOver);
    painter.drawImage(topLeft, tile);
    painter.restore();
}

// Returns the grid it laid out, for the caller to keep, or nothing when the grid is off or there
// is no contour at all.
std::optional<PlanGrid> DrawPlanOutline(QImage &image, const PlanDrawingInput &input,
                                        const PlanLabels &labels)
{
    const int height = image.height();
    const double s = std::max(input.drawScale, MinDrawScale);
    image.fill(ButtonFace);
    QPainter painter(&image);
    const QFont labelFont = Arial(10);
    std::optional<PlanGrid> grid;
    for (std::size_t k = 0; k < input.contours.size(); ++k) {
        const std::vector<PlanPoint> &contour = input.contours[k];
        // The first contour is the white room; the others take the background colour and so look
        // like holes in it.
        painter.setBrush(k == 0 ? QColor(Qt::white) : ButtonFace);
        painter.setPen(QPen(Qt::blue, 2));
        painter.setFont(Arial(9));
        if (!contour.empty())
            painter.drawPolygon(Polygon(contour, s, height));
        // The grid goes in after the first contour and before the others, so that the cut-outs
        // cover its lines.
        if (k == 0 && input.gridOnPlan) {
            grid = PlanGridLayout(input.editStep, input.figureHeight, image.width(), height, s);
            painter.setPen(QPen(GridLine, 1, Qt::DotLine));
            painter.setBrush(ButtonFace);
            painter.setFont(Arial(7));
            // Lines end at the outermost grid line, not at the picture's edge: 6 columns of 50
            // give a right end of 300.
            const double top = grid->countY * grid->lineStep;
            const double right = grid->countX * grid->lineStep;
            for (int i = 0; i <= grid->countX; ++i) {
                const double x = i * grid->lineStep;
                // Set again in each round, since the number below switches the pen to the text
                // colour.
                painter.setPen(QPen(GridLine, 1, Qt::DotLine));
                painter.drawLine(Pixel({x, top}, s, height), Pixel({x, 0}, s, height));
                painter.setPen(GridText);
                DrawText(painter, {Trunc(x * s) + PlanMargin, height - 25},
                         session::FloatToFixedQ(x, 0));
            }
            for (int j = 0; j <= grid->countY; ++j) {
                const double y = j * grid->lineStep;
                const QPoint left = Pixel({0, y}, s, height);
                painter.setPen(QPen(GridLine, 1, Qt::DotLine));
                painter.drawLine(left, Pixel({right, y}, s, height));
                painter.setPen(GridText);
                DrawText(painter, {10, left.y()}, session::FloatToFixedQ(y, 0));
            }
        }
    }
    painter.setBrush(ButtonFace);
    painter.setPen(QPen(Qt::blue, 2));
    for (const std::vector<QPoint> &pixels : labels.pixels)
        for (const QPoint &pixel : pixels)
            painter.drawEllipse(QRect(pixel.x() - 2, pixel.y() - 2, 4, 4));
    painter.setPen(QPen(Qt::black, 1));
    for (const PlanLabels::Name &name : labels.names) {
        // The leader goes first, so that a copied name tile lies over it and not under it.
        if (name.leader)
            painter.drawLine(*name.leader);
        if (name.group)
            WriteGroupName(painter, name.box, name.text, labelFont, input.labelsCombineAnd);
        else
            StampLabel(painter, name.box.topLeft(), name.text, labelFont, Qt::black,
                       input.labelsCombineAnd);
    }
    return grid;
}

// Draws onto the finished outline. Level contours appear even with dimensions switched off; the
// measured lines and length labels do not.
void DrawPlanMeasurements(QImage &image, const PlanDrawingInput &input, const PlanLabels &labels)
{
    const int height = image.height();
    const double s = std::max(input.drawScale, MinDrawScale);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::blue, 1, Qt::DotLine));
    // Level contours are open lines, so a single point has nothing to draw.
    for (const std::vector<PlanPoint> &level : input.levelContours)
        if (level.size() > 1)
            painter.drawPolyline(Polygon(level, s, height));
    if (!input.showDimensions)
        return;
    const int n = static_cast<int>(input.corners.size());
    std::vector<QString> ignoredProblems; // the corner build reports a damaged matrix
    const SolverDistances measurements = SolverDistancesOf(input.distMatrix, n, ignoredProblems);
    const auto corner = [&](int k) { return input.corners[static_cast<std::size_t>(k)]; };
    painter.setFont(Arial(7));
    for (const MeasuredPair &pair : measurements.pairs) {
        if (pair.i == 0 && pair.j == n - 1)
            continue; // the closing side gets its label only
        const double built = Distance(corner(pair.i), corner(pair.j));
        // The deviation is a share of the measured length, the limit a percentage. Measured 306
        // and built 300 give 6 / 306, about 1.96 %, which is red at a limit of 1; measured 303
        // gives 0.99 % and stays silver.
        const bool off = std::abs(pair.length - built) / pair.length > input.maxBuildError * 0.01;
        painter.setPen(QPen(off ? QColor(Qt::red) : Silver, 1));
        painter.drawLine(Pixel(corner(pair.i), s, height), Pixel(corner(pair.j), s, height));
    }
    painter.setBrush(Qt::white);
    for (const PlanLabels::Length &length : labels.lengths) {
        painter.setPen(QPen(length.side ? QColor(Qt::black) : GridText, 1));
        const QPoint m = length.anchor;
        const QPoint at = length.box.topLeft();
        // Drawn before the box and the ring, whose white filling then hides the ends of the
        // leader.
        if (length.leader)
            painter.drawLine(*length.leader);
        // QRect from two corner points counts both, and a one-pixel pen adds one more, so the
        // frame fills the label's box exactly: for a width of 30 the offset is 28, the QRect 29
        // wide and the painted frame 30.
        painter.drawRect(QRect(at, at + QPoint(length.box.width() - 2, length.box.height() - 2)));
        painter.drawEllipse(QRect(m.x() - 3, m.y() - 3, 6, 6));
        DrawText(painter, at + QPoint(2, 2), length.text);
    }
}

void DrawPlanPreview(QImage &preview, const ContourSet &contours, double figureWidth,
                     double figureHeight)
{
    const double w = std::max(figureWidth, 0.0);
    const double h = std::max(figureHeight, 0.0);
    const int width = preview.width();
    const int height = preview.height();
    // Zero or negative on a preview no larger than the margin; the clamp of s2 below then keeps
    // the scale usable as a divisor.
    const int room = std::min(width, height) - PreviewMargin;
    double s2 = 1.0;
    // The longer side of the figure decides the scale. A preview of 350 by 400 has 200 pixels of
    // room, so a figure of 400 by 300 gets 200 / 400 = 0.5. A figure without any size keeps 1.
    if (w > h && w > 0)
        s2 = room / w;
    else if (h > 0)
        s2 = room / h;
    s2 = std::max(s2, MinDrawScale);
    preview.fill(ButtonFace);
    QPainter painter(&preview);
    painter.setPen(QPen(PreviewPen, 2));
    for (std::size_t k = 0; k < contours.size(); ++k) {
        painter.setBrush(k == 0 ? QColor(Qt::white) : ButtonFace);
        if (!contours[k].empty())
            painter.drawPolygon(Polygon(contours[k], s2, height));
    }
    double step = h > 0 ? AutomaticGridStep(h) : 1.0;
    int countX = Trunc((width - PlanMargin) / s2 / step);
    if (countX > PreviewMaxSteps) {
        countX = PreviewMaxSteps;
        // Rounded up so that the capped columns still reach across and the labels stay whole
        // numbers. With 250 pixels beyond the margin, a scale of 0.25 and a step of 25 there would
        // be 40 columns; the step becomes 1000 / 20 = 50.
        step = std::ceil((width - PlanMargin) / s2 / PreviewMaxSteps);
    }
    // Has to follow the cap on the columns, because the rows use the widened step too. The floor
    // of 0 leaves at least the line at zero.
    const int countY = std::max(0, Trunc((height - PlanMargin) / s2 / step));
    countX = std::max(0, countX);
    const QFont small = Arial(7);
    painter.setFont(small);
    for (int i = 0; i <= countX; ++i) {
        const double x = i * step;
        painter.setPen(QPen(GridLine, 1, Qt::DotLine));
        painter.drawLine(Pixel({x, countY * step}, s2, height), Pixel({x, 0}, s2, height));
        StampLabel(painter, {Trunc(x * s2) + PlanMargin, height - 25}, session::FloatToFixedQ(x, 0),
                   small, GridText, true);
    }
    for (int j = 0; j <= countY; ++j) {
        const double y = j * step;
        const QPoint left = Pixel({0, y}, s2, height);
        painter.setPen(QPen(GridLine, 1, Qt::DotLine));
        painter.drawLine(left, Pixel({countX * step, y}, s2, height));
        StampLabel(painter, {10, left.y()}, session::FloatToFixedQ(y, 0), small, GridText, true);
    }
    // a cut-out too small here for a name at each point is named once beside it where that
    // finds room, as on the plan page: its names lay in a heap on it
    std::vector<std::vector<QPoint>> pixels;
    CornerNamePlaces places(preview.rect());
    // The sides of all contours are entered before the first name is placed, so that the room's
    // names also take account of the cut-outs' edges.
    for (const std::vector<PlanPoint> &contour : contours) {
        pixels.emplace_back();
        for (const PlanPoint &point : contour)
            pixels.back().push_back(Pixel(point, s2, height));
        const std::vector<QPoint> &ring = pixels.back();
        // The modulo closes the ring from the last point to the first. A lone point adds no line.
        for (std::size_t j = 0; j < ring.size() && ring.size() > 1; ++j)
            places.AddLine(QLine(ring[j], ring[(j + 1) % ring.size()]), 2);
    }
    const QFontMetrics metrics(small);
    const std::vector<std::optional<QString>> groups =
        GroupNames(pixels, metrics.height(), places);
    // Corner names count on through all contours: after a room of 4 corners the first cut-out
    // starts at index 4, and if that has 3 corners the next starts at 7.
    int running = 0;
    for (std::size_t k = 0; k < pixels.size(); ++k) {
        if (groups[k]) {
            DrawGroupName(painter, places, pixels[k], *groups[k], small, true);
        } else {
            for (std::size_t i = 0; i < pixels[k].size(); ++i) {
                const QString name =
                    QString::fromStdString(outline::CornerName(running + static_cast<int>(i)));
                const QPoint pixel = pixels[k][i];
                const QSize size(metrics.horizontalAdvance(name), metrics.height());
                // A corner for which no place is found goes without a name.
                if (const std::optional<LabelPlace> place =
                        places.Take(NameWish({pixel, pixel + QPoint(5, 5), size}, name))) {
                    if (place->leader)
                        painter.drawLine(*place->leader);
                    StampLabel(painter, place->box.topLeft(), name, small, Qt::black, true);
                }
            }
        }
        // Advanced for group-named contours as well, or the names of later contours would shift.
        running += static_cast<int>(pixels[k].size());
    }
}

} // namespace plan::plain
