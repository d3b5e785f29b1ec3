/*
 * Paints the plan and the cutting picture with the ruler and protractor on top, and works out what
 * these tools show. PickVertex turns a click into a pair of contour and point indices; the picks
 * come back in MeasureView, where DrawOverlay measures between them, and RulerMemoLines lists the
 * paired distances as text. Both draw functions paint on one Canvas whose pen, brush and font
 * carry over from step to step, so reordering calls changes colours as well as what covers what.
 * Contour coordinates are divided by k to give the shown lengths; the plan uses k = 1.
 */
#include "outline/measuring.h"

#include "outline/cornername.h"
#include "plan/plandrawing.h"
#include "session/numformat.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace outline {

namespace {

using plan::Arial;
using plan::PlanPoint;
using plan::Trunc;

constexpr int Margin = plan::PlanMargin;
constexpr double PickReach = 5;   // pixels around a vertex that pick it
constexpr int NameFontSize = 10;  // the label stamp's font, as the drawings name their corners
constexpr int SmallFontSize = 7;
constexpr int OverlayFontSize = 8;
constexpr int TextOffset = 3;     // pixels right of and below the point a text belongs to
const QColor LightGrey{200, 200, 200};
const QColor Grey{128, 128, 128};
const QColor Green{0, 128, 0};
const QChar DegreeSign(0x00B0);

// Picks outlive the contours they index, so a pick has to pass this test before PointOf or any
// direct row access uses it.
bool ValidPick(const plan::ContourSet &contours, const RulerPick &pick)
{
    return pick.contour >= 0 && pick.contour < static_cast<int>(contours.size()) &&
           pick.point >= 0 &&
           pick.point < static_cast<int>(contours[static_cast<std::size_t>(pick.contour)].size());
}

// Does no range check of its own, and the reference is valid only as long as the contour set is.
const PlanPoint &PointOf(const plan::ContourSet &contours, const RulerPick &pick)
{
    return contours[static_cast<std::size_t>(pick.contour)][static_cast<std::size_t>(pick.point)];
}

// A picture as the measuring forms paint it: the pen, the brush and the font (with its colour)
// stay as a step leaves them for the next, and texts are written on the brush.
class Canvas {
public:
    // The stamps are built on the painter, so m_painter has to stay declared before m_stamps:
    // members are initialised in declaration order.
    Canvas(QImage &image, double scale, double k)
        : m_painter(&image), m_stamps(m_painter), m_scale(scale), m_k(k),
          m_width(image.width()), m_height(image.height())
    {
        m_painter.setFont(Arial(SmallFontSize));
    }

    // A point of the contours, and a value already divided by k.
    QPoint Work(const PlanPoint &point) const
    {
        // Contour y grows upwards and image rows grow downwards, hence the subtraction from the
        // height. With scale 4 and k 0.5 the point (10, 5) lands 80 pixels right of the left
        // margin and 40 above the bottom one.
        return {Trunc(point.x * m_scale / m_k) + Margin,
                m_height - Margin - Trunc(point.y * m_scale / m_k)};
    }
    // For values that ViewValue has already divided by k. Passing a raw contour point here would
    // leave the division out, and passing a divided one to Work would apply it twice.
    QPoint View(const PlanPoint &value) const
    {
        return {Trunc(value.x * m_scale) + Margin, m_height - Margin - Trunc(value.y * m_scale)};
    }
    PlanPoint ViewValue(const PlanPoint &point) const { return {point.x / m_k, point.y / m_k}; }
    double Scale() const { return m_scale; }
    double K() const { return m_k; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    void Pen(const QColor &colour, int width, Qt::PenStyle style = Qt::SolidLine)
    {
        // The copy in m_pen lets PenWidth and PenStyle change one property and keep the others.
        m_pen = QPen(colour, width, style);
        m_painter.setPen(m_pen);
    }
    void PenWidth(int width) { Pen(m_pen.color(), width, m_pen.style()); }
    void PenStyle(Qt::PenStyle style) { Pen(m_pen.color(), m_pen.width(), style); }
    void Brush(const QColor &colour)
    {
        m_brush = colour;
        m_painter.setBrush(colour);
    }
    // Changes the size only; the text colour of an earlier step stays in force.
    void Font(int size) { m_painter.setFont(Arial(size)); }
    void Font(int size, const QColor &colour)
    {
        Font(size);
        m_fontColour = colour;
    }
    void FontColour(const QColor &colour) { m_fontColour = colour; }

    void Polygon(const std::vector<PlanPoint> &points)
    {
        QPolygon polygon;
        for (const PlanPoint &point : points)
            polygon << Work(point);
        // drawPolygon joins the last point to the first and fills with the current brush, so the
        // brush has to be set before.
        m_painter.drawPolygon(polygon);
    }
    void Line(const QPoint &from, const QPoint &to) { m_painter.drawLine(from, to); }
    void Rect(const QPoint &topLeft, const QPoint &bottomRight)
    {
        m_painter.drawRect(QRect(topLeft, bottomRight));
    }
    void Circle(const QPoint &centre, int radius)
    {
        m_painter.drawEllipse(
            QRect(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius));
    }
    // A 6 x 6 frame around the pixel in one colour, pen and brush untouched.
    void Frame(const QPoint &centre, const QColor &colour)
    {
        m_painter.save();
        m_painter.setPen(QPen(colour, 1));
        m_painter.setBrush(Qt::NoBrush);
        // A rectangle outlined with a pen of width 1 covers one pixel more than its size, so 5
        // gives a frame from 3 pixels before the centre to 2 after it.
        m_painter.drawRect(QRect(centre.x() - 3, centre.y() - 3, 5, 5));
        m_painter.restore();
    }
    QSize TextSize(const QString &text) const
    {
        // Measures with the painter's current font, so the font has to be set before a label is
        // laid out.
        const QFontMetrics metrics(m_painter.font());
        return {metrics.horizontalAdvance(text), metrics.height()};
    }
    void Text(const QPoint &topLeft, const QString &text)
    {
        const QRect box(topLeft, TextSize(text));
        // The brush colour is the text's background and hides the lines beneath it; callers choose
        // it with Brush beforehand.
        m_painter.fillRect(box, m_brush);
        // The text colour replaces the pen only between save and restore, otherwise the next line
        // would be drawn in it.
        m_painter.save();
        m_painter.setPen(m_fontColour);
        m_painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
        m_painter.restore();
    }
    // A corner name: written into the 25 x 15 stamp and the stamp put beside the vertex.
    void Name(const std::vector<PlanPoint> &row, std::size_t i, int number, bool combineAnd)
    {
        const std::size_t count = row.size();
        const PlanPoint &point = row[i];
        // The neighbours wrap around the ends of the row. In a row of one point both are the point
        // itself and all four differences are 0.
        const PlanPoint &previous = row[i == 0 ? count - 1 : i - 1];
        const PlanPoint &next = row[i + 1 == count ? 0 : i + 1];
        const QString name = QString::fromStdString(CornerName(number));
        const QFont font = Arial(NameFontSize);
        const QFontMetrics metrics(font);
        const QPoint offset = plan::CornerNameOffset(
            point.x - previous.x, next.x - point.x, point.y - previous.y, next.y - point.y,
            metrics.horizontalAdvance(name), metrics.height());
        m_stamps.Label(Work(point) + offset, name, font, Qt::black, combineAnd);
    }
    // The circles and names of a row, running numbers from base.
    void Vertices(const std::vector<PlanPoint> &row, int base, bool combineAnd)
    {
        // With rows of 4 and 3 vertices the second row is called with base 4 and gets the numbers
        // 4 to 6, the same that PointNumber gives.
        for (std::size_t i = 0; i < row.size(); ++i) {
            m_stamps.Marker(Work(row[i]));
            Name(row, i, base + static_cast<int>(i), combineAnd);
        }
    }

private:
    QPainter m_painter;
    plan::PointStamps m_stamps;
    double m_scale;
    double m_k;
    int m_width;
    int m_height;
    QPen m_pen;
    QColor m_brush = plan::ButtonFace;
    QColor m_fontColour = Qt::black;
};

// Grid lines every step in contour cm (the shrink divisor does not apply), labelled in cm.
MeasureGrid DrawGrid(Canvas &canvas, const MeasureView &view)
{
    canvas.Brush(plan::ButtonFace);
    canvas.Pen(LightGrey, 1, Qt::DotLine);
    canvas.Font(SmallFontSize, Grey);
    const MeasureGrid grid = MeasureGridLayout(view.stepText, view.figureHeight, canvas.Width(),
                                               canvas.Height(), canvas.Scale());
    // Scales below MinDrawScale are raised to it for placing the lines, while the layout above
    // receives the scale as it is.
    const double s = std::max(canvas.Scale(), plan::MinDrawScale);
    const int h = canvas.Height();
    const double step = grid.lineStep;
    for (int i = 0; i <= grid.countX; ++i) {
        const int x = Margin + Trunc(i * step * s);
        canvas.Line({x, h - Margin - Trunc(grid.countY * s * step)}, {x, h - Margin});
        canvas.Text({x, h - 25}, session::FloatToFixedQ(i * step, 0));
    }
    for (int i = 0; i <= grid.countY; ++i) {
        const int y = h - Margin - Trunc(i * s * step);
        canvas.Line({Margin, y}, {Margin + Trunc(grid.countX * step * s), y});
        canvas.Text({10, y}, session::FloatToFixedQ(i * step, 0));
    }
    // The plan view changes only the pen's width after the grid, so without this line it would go
    // on with the grid's light grey dots.
    canvas.Pen(Qt::blue, 1);
    return grid;
}

// A length beside the middle of a line: a box in the current pen and brush, a dot, the value.
void LengthLabel(Canvas &canvas, double length, const QPoint &middle, const MeasureView &view)
{
    if (!view.showDimensions)
        return;
    const QString text = session::FloatToFixedQ(length, view.decimalDigits);
    const QSize size = canvas.TextSize(text);
    const int w = size.width();
    const int h = size.height();
    // The box has its lower right corner on the middle point. A text of 20 x 10 pixels gets a box
    // reaching 24 left and 14 up, with the text starting 2 pixels inside it.
    canvas.Rect({middle.x() - w - 4, middle.y() - h - 4}, middle);
    canvas.Circle(middle, 3);
    canvas.Text({middle.x() - w - 2, middle.y() - h - 2}, text);
}

PlanPoint Middle(const PlanPoint &from, const PlanPoint &to)
{
    return {from.x + (to.x - from.x) / 2, from.y + (to.y - from.y) / 2};
}

// The picks on top: a measured triangle with both tools down, pairs and their distances with
// the ruler, the angles at the picked vertices with the protractor.
void DrawOverlay(Canvas &canvas, const plan::ContourSet &contours, const MeasureView &view)
{
    // Filtering comes before grouping, so pairs and the triangle are formed from the picks that
    // remain, in click order.
    std::vector<RulerPick> picks;
    for (const RulerPick &pick : view.picks)
        if (ValidPick(contours, pick))
            picks.push_back(pick);
    if (picks.empty())
        return;
    const int decimals = view.decimalDigits;
    // Everything from here on works with values divided by k, which is why at() goes through View
    // and not Work.
    const auto value = [&](const RulerPick &pick) {
        return canvas.ViewValue(PointOf(contours, pick));
    };
    const auto at = [&](const PlanPoint &point) { return canvas.View(point); };
    const auto beside = [&](const PlanPoint &point) {
        return at(point) + QPoint(TextOffset, TextOffset);
    };
    const auto length = [&](double cm) { return session::FloatToFixedQ(cm, decimals); };

    if (view.ruler && view.protractor) {
        canvas.Brush(Qt::red);
        canvas.Pen(Green, 1);
        canvas.FontColour(Qt::black);
        for (const RulerPick &pick : picks)
            canvas.Frame(at(value(pick)), Qt::red);
        // Until there are three picks only the red frames are shown.
        if (picks.size() < 3)
            return;
        canvas.Brush(plan::ButtonFace);
        canvas.Font(OverlayFontSize, Qt::blue);
        const PlanPoint p1 = value(picks[0]);
        const PlanPoint p2 = value(picks[1]);
        const PlanPoint p3 = value(picks[2]);
        // The first three picks get blue frames over their red ones. Later picks stay red and take
        // no part in the triangle.
        for (const PlanPoint &point : {p1, p2, p3})
            canvas.Frame(at(point), Qt::blue);
        canvas.Pen(Qt::blue, 1, Qt::DotLine);
        canvas.Line(at(p1), at(p2));
        canvas.Line(at(p2), at(p3));
        canvas.Line(at(p3), at(p1));
        canvas.PenStyle(Qt::SolidLine);
        // a vertex that coincides with another has no angle, and its side is left out too
        const auto corner = [&](const PlanPoint &v, const PlanPoint &a, const PlanPoint &b,
                                const PlanPoint &from, const PlanPoint &to) {
            // The test looks at this vertex alone. If p1 and p2 coincide, the first two calls
            // write nothing, and the third still writes the angle at p3 and the length 0 between
            // p1 and p2.
            if (v == a || v == b)
                return;
            canvas.Text(beside(v), AngleText(v, a, b, decimals));
            const PlanPoint middle = Middle(from, to);
            canvas.Circle(at(middle), 2);
            canvas.Text(beside(middle), length(plan::Distance(from, to)));
        };
        // The three calls label each side once: p1-p3, p2-p3 and p2-p1. The third takes the side
        // opposite its vertex, the others one that starts at it.
        corner(p1, p2, p3, p1, p3);
        corner(p2, p1, p3, p2, p3);
        corner(p3, p1, p2, p2, p1);
    } else if (view.ruler) {
        canvas.Brush(Qt::red);
        canvas.Pen(Green, 1);
        canvas.FontColour(Qt::black);
        for (const RulerPick &pick : picks)
            canvas.Frame(at(value(pick)), Qt::red);
        canvas.Brush(Qt::white);
        canvas.Font(SmallFontSize);
        if (view.mouse) {
            const double s = canvas.Scale();
            // The inverse of View: the margin is taken off, y is flipped back and the pixels are
            // divided by the scale. A scale of 0 or less cannot be divided by, so the mouse then
            // counts as (-1, -1).
            const PlanPoint mouse =
                s > 0 ? PlanPoint{(view.mouse->x() - Margin) / s,
                                  (canvas.Height() - view.mouse->y() - Margin) / s}
                      : PlanPoint{-1, -1};
            // The dotted line starts at the last pick even when that pick already completes a
            // pair.
            const PlanPoint last = value(picks.back());
            canvas.PenStyle(Qt::DotLine);
            canvas.Line(at(last), at(mouse));
            const PlanPoint middle = Middle(last, mouse);
            canvas.Circle(at(middle), 2);
            canvas.Text(beside(middle), length(plan::Distance(last, mouse)));
        }
        canvas.PenStyle(Qt::SolidLine);
        // Picks are taken two by two, so an odd last one stays without a solid line: five picks
        // give two lines.
        for (std::size_t i = 0; i + 1 < picks.size(); i += 2) {
            const PlanPoint a = value(picks[i]);
            const PlanPoint b = value(picks[i + 1]);
            canvas.Line(at(a), at(b));
            const PlanPoint middle = Middle(a, b);
            canvas.Circle(at(middle), 2);
            const double work =
                plan::Distance(PointOf(contours, picks[i]), PointOf(contours, picks[i + 1]));
            // The distance is taken between undivided contour points, so it is divided by k here,
            // once.
            canvas.Text(beside(middle), length(work / canvas.K()));
        }
    } else if (view.protractor) {
        canvas.Brush(plan::ButtonFace);
        canvas.Font(OverlayFontSize, Qt::blue);
        for (const RulerPick &pick : picks) {
            const std::vector<PlanPoint> &row = contours[static_cast<std::size_t>(pick.contour)];
            const std::size_t p = static_cast<std::size_t>(pick.point);
            const PlanPoint vertex = value(pick);
            // The angle lies between the two sides that meet at the vertex, with the neighbours
            // wrapping around the ends of the row.
            const PlanPoint next = canvas.ViewValue(row[p + 1 == row.size() ? 0 : p + 1]);
            const PlanPoint previous = canvas.ViewValue(row[p == 0 ? row.size() - 1 : p - 1]);
            // A neighbour at the same place has no direction, so the angle is left out; the frame
            // is still drawn.
            if (!(vertex == next) && !(vertex == previous))
                canvas.Text(beside(vertex), AngleText(vertex, next, previous, decimals));
            canvas.Frame(at(vertex), Qt::blue);
        }
    }
}

int NonEmptyRows(const plan::ContourSet &contours)
{
    return static_cast<int>(std::count_if(contours.begin(), contours.end(),
                                          [](const auto &row) { return !row.empty(); }));
}

} // namespace

// Turns the shrink share into the divisor for shown lengths: 0.2 gives 0.8, so 100 cm on the
// contour reads as 125. A share of 1 or more, or one that is not finite, gives 1, so the result
// can always be divided by.
double ShrinkDivisor(double kusad)
{
    const double k = 1 - kusad;
    return k > 0 && std::isfinite(k) ? k : 1.0;
}

VertexPick PickVertex(const plan::ContourSet &contours, QPoint mouse, int imageHeight,
                      double scale, double k)
{
    VertexPick result;
    double mx = -5;
    double my = -5;
    // With an unusable scale the mouse stays at (-5, -5) and result.scale keeps its default, which
    // the reach below then uses.
    if (scale > 0 && std::isfinite(scale)) {
        result.scale = scale;
        // Reverses Canvas::Work, so the comparison is made in undivided contour units and k
        // multiplies here.
        mx = (mouse.x() - Margin) * k / scale;
        my = (imageHeight - Margin - mouse.y()) * k / scale;
    }
    // An empty outline ends the search even if later contours hold points; the draw functions
    // refuse such a set as well.
    if (contours.empty() || contours.front().empty())
        return result;
    const double reach = PickReach / result.scale;
    for (std::size_t c = 0; c < contours.size(); ++c)
        for (std::size_t p = 0; p < contours[c].size(); ++p) {
            const PlanPoint &point = contours[c][p];
            // Both bounds are cut towards zero, so the window is not centred on the vertex. For x
            // = 10 and a scale of 2 the reach is 2.5, and mouse values from 7 to 12 match.
            if (std::trunc(point.x - reach) <= mx && mx <= std::trunc(point.x + reach) &&
                std::trunc(point.y - reach) <= my && my <= std::trunc(point.y + reach)) {
                result.pick = RulerPick{static_cast<int>(c), static_cast<int>(p)};
                // The first match wins and not the nearest, so the outline comes before the
                // cut-outs and lower points before higher ones.
                return result;
            }
        }
    return result;
}

bool DropPicksOutside(std::vector<RulerPick> &picks, const plan::ContourSet &contours)
{
    const std::size_t before = picks.size();
    // The remaining picks keep their order, but those after a removed one move up, which can
    // change who is paired with whom.
    std::erase_if(picks, [&](const RulerPick &pick) { return !ValidPick(contours, pick); });
    return picks.size() != before;
}

int PointNumber(const plan::ContourSet &contours, const RulerPick &pick)
{
    int base = 0;
    // The contour index is limited to the rows that exist, so a set with fewer rows than the pick
    // expects is not read past its end. For rows of 4 and 3 vertices the pick {1, 2} gives 4 + 2 =
    // 6.
    const std::size_t rows = std::min(contours.size(), static_cast<std::size_t>(
                                                           std::max(pick.contour, 0)));
    for (std::size_t c = 0; c < rows; ++c)
        base += static_cast<int>(contours[c].size());
    return base + pick.point;
}

QStringList RulerMemoLines(const std::vector<RulerPick> &picks, const plan::ContourSet &naming,
                           const plan::ContourSet &points, double k, int decimals)
{
    QStringList lines;
    for (std::size_t i = 0; i + 1 < picks.size(); i += 2) {
        const RulerPick &first = picks[i];
        const RulerPick &second = picks[i + 1];
        // Pairs are fixed by position before this test, so a bad pick drops its own pair and
        // leaves the later ones intact. Only the measured contours are tested; naming serves just
        // to count vertices.
        if (!ValidPick(points, first) || !ValidPick(points, second))
            continue;
        const PlanPoint &a = PointOf(points, first);
        const PlanPoint &b = PointOf(points, second);
        // Each difference is divided by k before the root: points 30 and 40 apart with k = 0.5
        // give 60 and 80, so the line reads 100.
        const double dx = (b.x - a.x) / k;
        const double dy = (b.y - a.y) / k;
        lines << QString::fromStdString(CornerName(PointNumber(naming, first)) +
                                        CornerName(PointNumber(naming, second))) +
                     QLatin1Char('=') + session::FloatToFixedQ(std::sqrt(dx * dx + dy * dy), decimals);
    }
    return lines;
}

QString AngleText(const PlanPoint &vertex, const PlanPoint &a, const PlanPoint &b, int decimals)
{
    // directions as bearings: atan2 of x over y
    const double toA = std::atan2(vertex.x - a.x, vertex.y - a.y);
    const double toB = std::atan2(vertex.x - b.x, vertex.y - b.y);
    // Each bearing lies between -180 and 180 degrees, so the difference can be the outer angle.
    // From the vertex (0, 0) to (-1, 1) and (1, 1) the bearings are 135 and -135, which gives 270
    // with 90 in brackets; this is why both values are written.
    const double degrees = std::abs(toA - toB) * 180 / std::numbers::pi;
    return session::FloatToFixedQ(degrees, decimals) + DegreeSign + QLatin1Char('(') +
           session::FloatToFixedQ(360 - degrees, decimals) + DegreeSign + QLatin1Char(')');
}

MeasureGrid MeasureGridLayout(const QString &stepText, double figureHeight, int imageWidth,
                              int imageHeight, double scale)
{
    MeasureGrid grid;
    grid.step = 40;
    // The fraction is cut before the test, so a typed 25.7 gives step 25, and 0.8 becomes 0 and
    // falls through to the automatic step.
    const double typed = std::trunc(session::ReadNumber(stepText));
    if (typed > 0 && std::isfinite(typed)) {
        grid.step = typed;
    } else if (figureHeight > 0 && std::isfinite(figureHeight)) {
        grid.step = plan::AutomaticGridStep(figureHeight);
        // Set only for an automatic step. With neither a usable typed step nor a figure height the
        // step stays 40 and editStep is left alone.
        grid.editStep = session::FloatToTextQ(grid.step);
    }
    // Comes last because the lines are laid out from the step chosen above.
    plan::LayGridLines(grid, imageWidth, imageHeight, scale);
    return grid;
}

std::optional<MeasureDrawing> DrawPlanMeasureView(QImage &image,
                                                  const plan::ContourSet &contours,
                                                  const MeasureView &view, bool stampsAnd)
{
    // Returns before the fill, so the image keeps its content when no tool is on or there is no
    // outline.
    if (contours.empty() || !(view.ruler || view.protractor) || contours.front().empty())
        return std::nullopt;
    image.fill(plan::ButtonFace);
    MeasureDrawing drawing;
    drawing.workContourCount = NonEmptyRows(contours);
    // With k = 1 Work and View agree, so the overlay meets the vertices.
    Canvas canvas(image, view.scale, 1);
    int base = 0;
    for (std::size_t i = 0; i < contours.size(); ++i) {
        const std::vector<PlanPoint> &row = contours[i];
        // The outline is filled white and the cut-outs in the background colour, so they look like
        // holes.
        canvas.Brush(i == 0 ? QColor(Qt::white) : plan::ButtonFace);
        canvas.Pen(Qt::blue, 2);
        canvas.Font(9);
        if (!row.empty())
            canvas.Polygon(row);
        if (i == 0 && view.gridOn)
            drawing.grid = DrawGrid(canvas, view); // over the outline, under the cut-outs
        canvas.Brush(plan::ButtonFace);
        // After the grid the pen is blue and 1 wide; this brings back the width the contour
        // started with.
        canvas.PenWidth(2);
        canvas.Vertices(row, base, stampsAnd);
        base += static_cast<int>(row.size());
    }
    DrawOverlay(canvas, contours, view);
    return drawing;
}

std::optional<MeasureDrawing> DrawCutMeasureView(QImage &image, const cutting::CutGeometry &work,
                                                 int seamCount, double k,
                                                 const MeasureView &view)
{
    const plan::ContourSet &rows = work.workContours;
    if (rows.empty() || !(view.ruler || view.protractor) || rows.front().empty())
        return std::nullopt;
    image.fill(plan::ButtonFace);
    MeasureDrawing drawing;
    drawing.workContourCount = NonEmptyRows(rows);
    // k divides every coordinate and must not be 0, which holds for a value from ShrinkDivisor.
    Canvas canvas(image, view.scale, k);

    // The grid, the seams and the labels were drawn again after every contour so that they end
    // on top of every fill; drawn once after the last fill they paint the same pixels.
    int base = 0;
    for (std::size_t c = 0; c < rows.size(); ++c) {
        const std::vector<PlanPoint> &row = rows[c];
        canvas.Pen(Qt::blue, 2);
        canvas.Font(SmallFontSize, Qt::black);
        canvas.Brush(c == 0 ? QColor(Qt::white) : plan::ButtonFace);
        if (!row.empty())
            canvas.Polygon(row);
        canvas.Brush(plan::ButtonFace);
        canvas.PenWidth(2);
        canvas.Vertices(row, base, false);
        base += static_cast<int>(row.size());
    }

    if (view.gridOn)
        drawing.grid = DrawGrid(canvas, view);

    canvas.Pen(Qt::blue, 1, Qt::DotLine);
    // Sets no colour, so the seam and side lengths are grey after a grid and black without one.
    canvas.Font(SmallFontSize);
    const std::vector<SeamSegment> segments =
        SeamSegments(work.seamHits, seamCount, view.figureHeight, k);
    for (const SeamSegment &segment : segments) {
        // The ends of a segment are contour coordinates and go through Work, while its length is
        // written as it comes, without another division by k.
        canvas.Line(canvas.Work({segment.x, segment.low}), canvas.Work({segment.x, segment.high}));
        LengthLabel(canvas, segment.length,
                    canvas.Work({segment.x, (segment.low + segment.high) / 2}), view);
    }

    // The crossings and the vertices of the outline were drawn again after the sides of each
    // contour: the last contour's side labels lie over the crossings, the others under them.
    const auto sideLabels = [&](std::size_t r) {
        // The settings come before the early return on purpose: after the last call only the pen's
        // width is changed, so its colour and solid style come from here even when no label is
        // drawn.
        canvas.Pen(Qt::blue, 1);
        canvas.Brush(plan::ButtonFace);
        canvas.Font(SmallFontSize);
        if (!view.showDimensions || r >= work.strips.size())
            return;
        const std::vector<PlanPoint> &strip = work.strips[r];
        const std::size_t n = strip.size();
        const auto side = [&](const PlanPoint &a, const PlanPoint &b) {
            const double dx = (b.x - a.x) / k;
            const double dy = (b.y - a.y) / k;
            // The length is divided by k above, but the middle is passed undivided because Work
            // divides it.
            LengthLabel(canvas, std::sqrt(dx * dx + dy * dy), canvas.Work(Middle(a, b)), view);
        };
        for (std::size_t b = 1; b < n; ++b)
            side(strip[b - 1], strip[b]);
        // Closes the strip from its last point to its first. A strip of two points therefore gets
        // its one side labelled twice, once in each direction.
        if (n > 0)
            side(strip[n - 1], strip[0]);
    };
    // Leaves out the last contour, whose labels follow the crossings. Writing r + 1 < size avoids
    // subtracting from an unsigned count.
    for (std::size_t r = 0; r + 1 < rows.size(); ++r)
        sideLabels(r);
    // the pen the outline's vertices leave, or the seams' on a figure of one contour
    if (rows.size() > 1)
        canvas.Pen(Qt::blue, 2);
    else
        canvas.Pen(Qt::blue, 1, Qt::DotLine);
    canvas.Brush(Qt::blue);
    for (const cutting::SeamHit &hit : work.seamHits)
        canvas.Circle(canvas.Work({hit.x, hit.y}), 2);
    sideLabels(rows.size() - 1);
    canvas.Brush(plan::ButtonFace);
    canvas.PenWidth(2);
    // Draws the outline's circles and names again, because the labels and crossings may have
    // covered them; they keep their numbers from 0.
    canvas.Vertices(rows.front(), 0, false);

    // The overlay comes last so that no fill or label hides the picks.
    DrawOverlay(canvas, rows, view);
    return drawing;
}

} // namespace outline
