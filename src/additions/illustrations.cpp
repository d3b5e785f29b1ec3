/*
 * Paints the dialog's help pictures and shape buttons in code. A help picture is asked for by its
 * name, which a table maps to a scene; the scene gets a painter on a white picture and composes
 * walls, the shape and red dimension lines, mostly from a few shared helpers, in pixels with y
 * growing downward. Finished help pictures are kept for later calls. Button pictures take a
 * separate route: they are chosen by a kind number, drawn on a grid of 32 units, scaled to the
 * wanted size and painted anew on each call.
 */
#include "additions/illustrations.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <utility>

namespace {

constexpr int Width = 230;
constexpr int Height = 170;
const QColor WallColour(110, 110, 110);
const QColor ShapeColour(0, 0, 200);
const QColor ShapeFill(210, 225, 255);
const QColor DimensionColour(200, 0, 0);

using Scene = std::function<void(QPainter &)>;

void Wall(QPainter &p, QPointF from, QPointF to)
{
    // The square cap lengthens each end by half the pen width, so two walls meeting at a point
    // close the corner.
    p.setPen(QPen(WallColour, 4, Qt::SolidLine, Qt::SquareCap));
    p.drawLine(from, to);
}

// The room's corner A at the left of a wall along the bottom; the room lies above the wall.
void BottomWall(QPainter &p)
{
    Wall(p, {15, 140}, {215, 140});
    Wall(p, {15, 140}, {15, 20});
    p.setPen(Qt::black);
    p.drawText(QPointF(2, 158), QStringLiteral("A"));
}

void Shape(QPainter &p, const QPolygonF &shape)
{
    p.setPen(QPen(ShapeColour, 2));
    p.setBrush(ShapeFill);
    p.drawPolygon(shape);
    // The brush is put back to none, because later paths, ellipses and the closing frame of the
    // picture would otherwise be filled.
    p.setBrush(Qt::NoBrush);
}

// A dimension line with arrow heads and its name beside the middle, `shift` pixels off the line.
void Dimension(QPainter &p, QPointF a, QPointF b, const QString &name, double shift = 10)
{
    p.setPen(QPen(DimensionColour, 1));
    p.drawLine(a, b);
    const QPointF d = b - a;
    const double length = std::hypot(d.x(), d.y());
    if (length < 1)
        return;
    const QPointF u = d / length;
    // n is u turned a quarter clockwise on the screen. A positive shift therefore puts the name
    // below a line drawn left to right and to the right of one drawn upward; swapping a and b or
    // the sign moves it to the other side.
    const QPointF n(-u.y(), u.x());
    for (const auto &[tip, dir] : {std::pair{a, u}, std::pair{b, -u}}) {
        const QPointF back = tip + dir * 6;
        p.drawLine(tip, back + n * 3);
        p.drawLine(tip, back - n * 3);
    }
    // For a line from (15, 150) to (70, 150) and a shift of 9 the name's box is centred on (42.5,
    // 159).
    const QPointF middle = (a + b) / 2 + n * shift;
    p.drawText(QRectF(middle.x() - 15, middle.y() - 8, 30, 16), Qt::AlignCenter, name);
}

void TriangleOn(QPainter &p)
{
    BottomWall(p);
    Shape(p, QPolygonF({{70, 140}, {170, 140}, {120, 60}}));
    Dimension(p, {15, 150}, {70, 150}, QStringLiteral("l1"), 9);
    Dimension(p, {70, 152}, {170, 152}, QStringLiteral("a"), 9);
    // Sides b and c are passed counterclockwise, which puts their names outside the triangle at a
    // positive shift.
    Dimension(p, {120, 60}, {70, 140}, QStringLiteral("b"), 12);
    Dimension(p, {170, 140}, {120, 60}, QStringLiteral("c"), 12);
}

void TriangleCut(QPainter &p)
{
    BottomWall(p);
    Shape(p, QPolygonF({{80, 110}, {170, 110}, {125, 40}}));
    Dimension(p, {15, 120}, {80, 120}, QStringLiteral("l1"), 9);
    Dimension(p, {80, 140}, {80, 110}, QStringLiteral("l2"), -12);
    Dimension(p, {170, 140}, {170, 110}, QStringLiteral("l3"), 12);
    Dimension(p, {80, 100}, {170, 100}, QStringLiteral("a"), -8);
}

void RectangleOn(QPainter &p)
{
    BottomWall(p);
    Shape(p, QPolygonF({{60, 140}, {170, 140}, {170, 70}, {60, 70}}));
    Dimension(p, {15, 150}, {60, 150}, QStringLiteral("l1"), 9);
    Dimension(p, {60, 152}, {170, 152}, QStringLiteral("a"), 9);
    Dimension(p, {185, 140}, {185, 70}, QStringLiteral("b"), 12);
}

void RectangleCut(QPainter &p, bool orthogonal)
{
    BottomWall(p);
    if (orthogonal) {
        Shape(p, QPolygonF({{70, 110}, {170, 110}, {170, 50}, {70, 50}}));
        Dimension(p, {15, 80}, {70, 80}, QStringLiteral("l1"), -9);
        Dimension(p, {120, 140}, {120, 110}, QStringLiteral("l2"), 12);
    } else {
        // The lower corners stand 25 and 40 pixels above the wall, so the tilted shape needs both
        // l2 and l3, while the orthogonal one does with one distance to each wall.
        Shape(p, QPolygonF({{70, 115}, {165, 100}, {175, 45}, {80, 60}}));
        Dimension(p, {15, 130}, {70, 130}, QStringLiteral("l1"), 9);
        Dimension(p, {70, 140}, {70, 115}, QStringLiteral("l2"), -12);
        Dimension(p, {165, 140}, {165, 100}, QStringLiteral("l3"), 12);
    }
    Dimension(p, {70, 40}, {170, 40}, QStringLiteral("a"), -8);
    Dimension(p, {190, 110}, {190, 50}, QStringLiteral("b"), 12);
}

void ParallelogramOn(QPainter &p)
{
    BottomWall(p);
    Shape(p, QPolygonF({{50, 140}, {140, 140}, {190, 70}, {100, 70}}));
    Dimension(p, {15, 150}, {50, 150}, QStringLiteral("l1"), 9);
    // l2 is the lower side and l3 how far the upper side is pushed sideways, here 50 pixels; the
    // lines sit at different heights so that their names do not run together.
    Dimension(p, {50, 152}, {140, 152}, QStringLiteral("l2"), 9);
    Dimension(p, {140, 160}, {190, 160}, QStringLiteral("l3"), 9);
    Dimension(p, {205, 140}, {205, 70}, QStringLiteral("l5"), 12);
}

void ParallelogramCut(QPainter &p)
{
    BottomWall(p);
    Shape(p, QPolygonF({{60, 110}, {140, 110}, {185, 50}, {105, 50}}));
    Dimension(p, {15, 120}, {60, 120}, QStringLiteral("l1"), 9);
    Dimension(p, {60, 100}, {140, 100}, QStringLiteral("l2"), -8);
    Dimension(p, {140, 120}, {185, 120}, QStringLiteral("l3"), 9);
    // l4 and l5 stack on one vertical line: 30 pixels of clearance above the wall, then 60 of
    // height. l6 repeats the clearance at the left end.
    Dimension(p, {200, 140}, {200, 110}, QStringLiteral("l4"), 12);
    Dimension(p, {200, 110}, {200, 50}, QStringLiteral("l5"), 12);
    Dimension(p, {40, 140}, {40, 110}, QStringLiteral("l6"), -12);
}

void TrapezoidOn(QPainter &p)
{
    BottomWall(p);
    Shape(p, QPolygonF({{45, 140}, {195, 140}, {160, 70}, {85, 70}}));
    Dimension(p, {15, 150}, {45, 150}, QStringLiteral("l1"), 9);
    // l2, a and l3 divide the lower side between them: 40 + 75 + 35 gives its 150 pixels.
    Dimension(p, {45, 160}, {85, 160}, QStringLiteral("l2"), 9);
    Dimension(p, {85, 60}, {160, 60}, QStringLiteral("a"), -8);
    Dimension(p, {160, 160}, {195, 160}, QStringLiteral("l3"), 9);
    Dimension(p, {210, 140}, {210, 70}, QStringLiteral("l5"), 12);
}

void TrapezoidCut(QPainter &p)
{
    BottomWall(p);
    Shape(p, QPolygonF({{55, 115}, {195, 115}, {160, 55}, {90, 55}}));
    Dimension(p, {15, 125}, {55, 125}, QStringLiteral("l1"), 9);
    Dimension(p, {55, 45}, {90, 45}, QStringLiteral("l2"), -8);
    Dimension(p, {90, 45}, {160, 45}, QStringLiteral("a"), -8);
    Dimension(p, {160, 45}, {195, 45}, QStringLiteral("l3"), -8);
    Dimension(p, {40, 140}, {40, 115}, QStringLiteral("l4"), -12);
    Dimension(p, {210, 115}, {210, 55}, QStringLiteral("l5"), 12);
    Dimension(p, {210, 140}, {210, 115}, QStringLiteral("l6"), 12);
}

void SegmentOn(QPainter &p)
{
    BottomWall(p);
    QPainterPath arc;
    arc.moveTo(50, 140);
    // A quadratic curve with level ends reaches only halfway to its control point: with ends at
    // 140 and the control at 40 the top is at 90, where the line for h ends.
    arc.quadTo(125, 40, 200, 140);
    p.setPen(QPen(ShapeColour, 2));
    p.setBrush(ShapeFill);
    p.drawPath(arc);
    p.setBrush(Qt::NoBrush);
    Dimension(p, {15, 152}, {50, 152}, QStringLiteral("c"), 9);
    Dimension(p, {50, 160}, {200, 160}, QStringLiteral("l1"), 9);
    Dimension(p, {125, 140}, {125, 90}, QStringLiteral("h"), 10);
}

void CutCorner(QPainter &p)
{
    Wall(p, {20, 140}, {210, 140});
    Wall(p, {20, 140}, {20, 20});
    p.setPen(QPen(WallColour, 1, Qt::DashLine));
    p.setBrush(ShapeFill);
    p.drawPolygon(QPolygonF({{20, 140}, {110, 140}, {20, 60}}));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ShapeColour, 3));
    p.drawLine(QPointF(110, 140), QPointF(20, 60));
    Dimension(p, {20, 152}, {110, 152}, QStringLiteral("l1"), 9);
    Dimension(p, {8, 140}, {8, 60}, QStringLiteral("l2"), -10);
    p.setPen(Qt::black);
    p.drawText(QPointF(24, 155), QStringLiteral("A"));
}

// A round or oval cut-out in the corner A, placed by the mode's offsets.
void RoundCut(QPainter &p, int mode, bool ellipse)
{
    BottomWall(p);
    const QPointF centre(120, 80);
    const double rx = ellipse ? 45 : 32;
    const double ry = 32;
    p.setPen(QPen(ShapeColour, 2));
    p.setBrush(ShapeFill);
    p.drawEllipse(centre, rx, ry);
    p.setBrush(Qt::NoBrush);
    Dimension(p, centre, centre + QPointF(rx, 0), ellipse ? QStringLiteral("R1")
                                                          : QStringLiteral("R"), -8);
    if (ellipse)
        Dimension(p, centre, centre - QPointF(0, ry), QStringLiteral("R2"), 10);
    switch (mode) {
    case 0: // from the adjacent corners to the edge
    case 3: { // and to the centre
        // 0.7 of both radii lies just within the edge on the diagonal, since 0.49 + 0.49 is 0.98;
        // for the circle the point is (97.6, 102.4).
        const QPointF towards = mode == 3 ? centre : centre + QPointF(-rx * 0.7, ry * 0.7);
        Dimension(p, {15, 140}, towards, QStringLiteral("l1"), 10);
        Dimension(p, {215, 140}, mode == 3 ? centre : centre + QPointF(rx * 0.7, ry * 0.7),
                  QStringLiteral("l2"), -10);
        break;
    }
    case 1: // orthogonally to the edge
        Dimension(p, {15, 80}, centre - QPointF(rx, 0), QStringLiteral("l1"), -9);
        Dimension(p, {120, 140}, centre + QPointF(0, ry), QStringLiteral("l2"), 12);
        break;
    default: // orthogonally to the centre
        // l1 ends at the centre's x and l2 at its y: 105 pixels from the left wall and 60 above
        // the lower one.
        Dimension(p, {15, 60}, {120, 60}, QStringLiteral("l1"), -9);
        Dimension(p, {150, 140}, {150, 80}, QStringLiteral("l2"), 12);
        break;
    }
}

void SidePolygon(QPainter &p, bool orthogonal)
{
    BottomWall(p);
    const QPolygonF shape({{70, 120}, {95, 45}, {175, 40}, {195, 100}, {150, 125}});
    Shape(p, shape);
    p.setPen(QPen(ShapeColour, 1, Qt::DotLine));
    // The diagonals start at the first point; 5 corners need 2 of them to split the shape into
    // triangles.
    p.drawLine(shape[0], shape[2]);
    p.drawLine(shape[0], shape[3]);
    p.setPen(Qt::black);
    const char *names[] = {"A", "B", "C", "D", "E"};
    // The first name goes to the left of its corner, off the diagonals that start there; the
    // others stand to the upper right.
    for (int k = 0; k < shape.size(); ++k)
        p.drawText(shape[k] + QPointF(k == 0 ? -12 : 4, k == 0 ? 4 : -3), QLatin1String(names[k]));
    if (orthogonal) {
        Dimension(p, {15, 105}, {70, 105}, QStringLiteral("l1"), -9);
        Dimension(p, {70, 140}, {70, 120}, QStringLiteral("l2"), -12);
    } else {
        Dimension(p, {15, 140}, {70, 120}, QStringLiteral("l1"), 10);
        Dimension(p, {15, 60}, {70, 120}, QStringLiteral("l2"), -10);
    }
    Dimension(p, {215, 140}, {150, 125}, QStringLiteral("l3"), -10);
}

void Rhombus(QPainter &p)
{
    BottomWall(p);
    // Nearly equal sides: 80 pixels along the wall and about 79 on the slant, from a step of 45
    // sideways and 65 up.
    Shape(p, QPolygonF({{70, 140}, {150, 140}, {195, 75}, {115, 75}}));
    p.setPen(QPen(ShapeColour, 1, Qt::DotLine));
    p.drawLine(QPointF(70, 140), QPointF(195, 75));
    Dimension(p, {15, 150}, {70, 150}, QStringLiteral("l1"), 9);
    Dimension(p, {70, 152}, {150, 152}, QStringLiteral("a"), 9);
    Dimension(p, {150, 160}, {195, 160}, QStringLiteral("l2"), 9);
    Dimension(p, {85, 120}, {180, 80}, QStringLiteral("d"), -10);
}

// The level transition: the outline and, inside it, the wall of the other level.
void LevelTransition(QPainter &p, int mode)
{
    const QPolygonF room({{20, 150}, {20, 25}, {210, 25}, {210, 150}});
    p.setPen(QPen(WallColour, 4));
    p.drawPolyline(room);
    // The inner corner (60, 65) is 40 pixels from both room walls beside it, so the bisector from
    // the room corner (20, 25) runs to it at 45 degrees.
    const QPolygonF inner({{20, 115}, {60, 115}, {60, 65}, {175, 65}, {175, 150}});
    p.setPen(QPen(ShapeColour, 2, Qt::DashLine));
    p.drawPolyline(inner);
    switch (mode) {
    case 0: // equidistant
        Dimension(p, {20, 65}, {60, 65}, QStringLiteral("l1"), -9);
        Dimension(p, {175, 25}, {175, 65}, QStringLiteral("l2"), 12);
        break;
    case 1: // along the bisectors
        Dimension(p, {20, 25}, {60, 65}, QStringLiteral("l1"), 10);
        Dimension(p, {210, 25}, {175, 65}, QStringLiteral("l2"), -10);
        break;
    default: // along the orthogonals
        Dimension(p, {100, 25}, {100, 65}, QStringLiteral("l1"), 12);
        Dimension(p, {210, 100}, {175, 100}, QStringLiteral("l2"), -9);
        break;
    }
    p.setPen(Qt::black);
    p.drawText(QPointF(4, 160), QStringLiteral("A"));
    p.drawText(QPointF(214, 160), QStringLiteral("D"));
}

void PointsPolygon(QPainter &p)
{
    BottomWall(p);
    // Dotted axes over the two walls mark corner A as the origin; x and y of the first point are
    // then 55 and 30 pixels.
    p.setPen(QPen(Qt::gray, 1, Qt::DotLine));
    p.drawLine(QPointF(15, 140), QPointF(215, 140));
    p.drawLine(QPointF(15, 140), QPointF(15, 10));
    const QPolygonF shape({{70, 110}, {110, 45}, {180, 70}, {160, 120}});
    Shape(p, shape);
    p.setPen(Qt::black);
    const char *names[] = {"A", "B", "C", "D"};
    for (int k = 0; k < shape.size(); ++k)
        p.drawText(shape[k] + QPointF(4, -4), QLatin1String(names[k]));
    Dimension(p, {15, 110}, {70, 110}, QStringLiteral("x"), -9);
    Dimension(p, {70, 140}, {70, 110}, QStringLiteral("y"), -10);
}

// A picture laid inside the room: its corner l1 along the wall and l2 up from corner A, turned
// by the angle l3, a high and b long.
void Picture(QPainter &p)
{
    BottomWall(p);
    const QPointF corner(70, 110);
    // Between save and restore the origin is the picture's lower left corner and the axes are
    // turned 15 degrees counterclockwise, so the frame and the lines for a and b are given
    // untilted. l1, l2 and the angle belong to the room and must come after restore.
    p.save();
    p.translate(corner);
    p.rotate(-15);
    const QRectF frame(0, -60, 100, 60);
    p.setPen(QPen(ShapeColour, 2));
    p.setBrush(ShapeFill);
    p.drawRect(frame);
    // a landscape inside the frame, so that it reads as a picture
    p.setPen(QPen(ShapeColour, 1));
    p.drawPolyline(QPolygonF({{8, -8}, {35, -40}, {55, -20}, {70, -32}, {92, -8}}));
    p.drawEllipse(QPointF(78, -45), 6, 6);
    p.setBrush(Qt::NoBrush);
    Dimension(p, {0, -70}, {100, -70}, QStringLiteral("b"), -9);
    Dimension(p, {-10, 0}, {-10, -60}, QStringLiteral("a"), -10);
    p.restore();
    Dimension(p, {15, 150}, {corner.x(), 150}, QStringLiteral("l1"), 9);
    Dimension(p, {corner.x(), 140}, corner, QStringLiteral("l2"), 12);
    p.setPen(QPen(DimensionColour, 1, Qt::DashLine));
    p.drawLine(corner, corner + QPointF(110, 0));
    p.setPen(DimensionColour);
    // Qt counts arcs in sixteenths of a degree, counterclockwise from the right, which matches the
    // turn of -15 given to rotate.
    p.drawArc(QRectF(corner.x() - 60, corner.y() - 60, 120, 120), 0, 15 * 16); // the turn
    p.drawText(QPointF(corner.x() + 64, corner.y() - 2), QStringLiteral("l3"));
}

void RoundCorner(QPainter &p)
{
    Wall(p, {20, 140}, {210, 140});
    Wall(p, {20, 140}, {20, 20});
    QPainterPath arc;
    arc.moveTo(20, 60);
    // The control point is the room corner itself, so the curve touches both walls without a kink.
    arc.quadTo(20, 140, 110, 140);
    p.setPen(QPen(ShapeColour, 3));
    p.drawPath(arc);
    Dimension(p, {20, 152}, {110, 152}, QStringLiteral("l1"), 9);
    Dimension(p, {8, 140}, {8, 60}, QStringLiteral("l2"), -10);
    p.setPen(Qt::black);
    p.drawText(QPointF(24, 155), QStringLiteral("A"));
}

void ContourLevel(QPainter &p)
{
    const QPolygonF room({{20, 150}, {20, 25}, {120, 25}, {120, 70}, {210, 70}, {210, 150}});
    p.setPen(QPen(WallColour, 4));
    p.drawPolygon(room);
    // Every side is moved inward by the same 30 pixels, so one distance l1 describes the whole
    // inner contour; the order of points follows the room's.
    const QPolygonF inner({{50, 120}, {50, 55}, {90, 55}, {90, 100}, {180, 100}, {180, 120}});
    p.setPen(QPen(ShapeColour, 2, Qt::DashLine));
    p.drawPolygon(inner);
    Dimension(p, {20, 90}, {50, 90}, QStringLiteral("l1"), -9);
}

const std::map<QString, Scene> &Scenes()
{
    // The suffix is not the drawing mode throughout: Image7_3 is mode 3, but Image11 is mode 2 and
    // Image11_3 mode 0. For Image1 to Image4 the plain name is the cut-out and _1 the shape
    // standing on the wall. The table is built on the first call and then only read.
    static const std::map<QString, Scene> scenes{
        {QStringLiteral("Image1"), TriangleCut},
        {QStringLiteral("Image1_1"), TriangleOn},
        {QStringLiteral("Image2"), [](QPainter &p) { RectangleCut(p, false); }},
        {QStringLiteral("Image2_1"), RectangleOn},
        {QStringLiteral("Image2_2"), [](QPainter &p) { RectangleCut(p, true); }},
        {QStringLiteral("Image3"), ParallelogramCut},
        {QStringLiteral("Image3_1"), ParallelogramOn},
        {QStringLiteral("Image4"), TrapezoidCut},
        {QStringLiteral("Image4_1"), TrapezoidOn},
        {QStringLiteral("Image5"), SegmentOn},
        {QStringLiteral("Image6"), CutCorner},
        {QStringLiteral("Image7"), [](QPainter &p) { RoundCut(p, 0, false); }},
        {QStringLiteral("Image7_1"), [](QPainter &p) { RoundCut(p, 1, false); }},
        {QStringLiteral("Image7_2"), [](QPainter &p) { RoundCut(p, 2, false); }},
        {QStringLiteral("Image7_3"), [](QPainter &p) { RoundCut(p, 3, false); }},
        {QStringLiteral("Image8"), [](QPainter &p) { SidePolygon(p, false); }},
        {QStringLiteral("Image8_1"), [](QPainter &p) { SidePolygon(p, true); }},
        {QStringLiteral("Image9"), [](QPainter &p) { RoundCut(p, 0, true); }},
        {QStringLiteral("Image9_1"), [](QPainter &p) { RoundCut(p, 1, true); }},
        {QStringLiteral("Image9_2"), [](QPainter &p) { RoundCut(p, 2, true); }},
        {QStringLiteral("Image10"), Rhombus},
        {QStringLiteral("Image11"), [](QPainter &p) { LevelTransition(p, 2); }},
        {QStringLiteral("Image11_2"), [](QPainter &p) { LevelTransition(p, 1); }},
        {QStringLiteral("Image11_3"), [](QPainter &p) { LevelTransition(p, 0); }},
        {QStringLiteral("Image15"), PointsPolygon},
        {QStringLiteral("Image16"), Picture},
        {QStringLiteral("Image17"), RoundCorner},
        {QStringLiteral("Image19"), ContourLevel},
    };
    return scenes;
}

} // namespace

// The shape buttons: 32 units square, a grey wall where the shape stands on one.
void ButtonPicture(QPainter &p, int kind)
{
    const QPen wall(WallColour, 3, Qt::SolidLine, Qt::SquareCap);
    const QPen shape(ShapeColour, 2);
    // The walls are drawn before the shape and change the pen, so each case sets its own pen
    // afterwards.
    const auto bottomWall = [&] {
        p.setPen(wall);
        p.drawLine(QPointF(2, 27), QPointF(30, 27));
    };
    const auto corner = [&] {
        p.setPen(wall);
        p.drawLine(QPointF(4, 28), QPointF(30, 28));
        p.drawLine(QPointF(4, 28), QPointF(4, 2));
    };
    // The fill set here lasts until a case replaces it, and polygons, paths and ellipses use it;
    // the cases that need a hollow outline take the brush away first.
    p.setBrush(ShapeFill);
    // These numbers are kinds, not page numbers: polygon by points is 15 here but page 13 in
    // EditFPage. A kind without a case, such as 2, paints nothing.
    switch (kind) {
    case 0: // triangle
        bottomWall();
        p.setPen(shape);
        p.drawPolygon(QPolygonF({{7, 27}, {25, 27}, {16, 8}}));
        break;
    case 1: // rectangle
        bottomWall();
        p.setPen(shape);
        p.drawRect(QRectF(8, 11, 16, 16));
        break;
    case 4: { // segment
        bottomWall();
        QPainterPath arc;
        arc.moveTo(5, 27);
        arc.quadTo(16, 0, 27, 27);
        p.setPen(shape);
        p.drawPath(arc);
        break;
    }
    case 5: // cut corner
        corner();
        p.setPen(QPen(ShapeColour, 3));
        p.drawLine(QPointF(18, 28), QPointF(4, 14));
        break;
    case 6: // circle
        p.setPen(shape);
        p.drawEllipse(QPointF(16, 16), 11, 11);
        break;
    case 7: // polygon by sides and diagonals
        p.setPen(shape);
        p.drawPolygon(QPolygonF({{6, 26}, {4, 12}, {16, 4}, {28, 12}, {25, 26}}));
        p.setPen(QPen(ShapeColour, 1, Qt::DotLine));
        p.drawLine(QPointF(6, 26), QPointF(16, 4));
        p.drawLine(QPointF(6, 26), QPointF(28, 12));
        break;
    case 8: // ellipse
        p.setPen(shape);
        p.drawEllipse(QPointF(16, 16), 13, 8);
        break;
    case 10: // deleted corner
        corner();
        p.setPen(QPen(DimensionColour, 2));
        p.drawLine(QPointF(8, 24), QPointF(16, 16));
        p.drawLine(QPointF(8, 16), QPointF(16, 24));
        break;
    case 11: // level transition
        corner();
        p.setPen(QPen(ShapeColour, 2, Qt::DashLine));
        p.drawPolyline(QPolygonF({{4, 12}, {18, 12}, {18, 28}}));
        break;
    case 12: { // shift and rotation
        p.setPen(QPen(ShapeColour, 2));
        p.setBrush(Qt::NoBrush);
        // Starts 30 degrees above the right and sweeps 270, which leaves a quarter open on the
        // right, with the arrow head at the start of the arc.
        p.drawArc(QRectF(6, 6, 20, 20), 30 * 16, 270 * 16);
        p.setBrush(ShapeColour);
        p.drawPolygon(QPolygonF({{24, 4}, {27, 12}, {19, 11}}));
        break;
    }
    case 15: { // polygon by points
        const QPolygonF points({{5, 24}, {9, 6}, {26, 9}, {22, 26}});
        p.setPen(shape);
        p.drawPolygon(points);
        p.setBrush(DimensionColour);
        p.setPen(Qt::NoPen);
        for (const QPointF &point : points)
            p.drawEllipse(point, 2.5, 2.5);
        break;
    }
    case 16: // picture
        p.setPen(QPen(WallColour, 2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 6, 26, 20));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 180, 0));
        p.drawEllipse(QPointF(22, 11), 3, 3);
        p.setBrush(QColor(60, 150, 60));
        p.drawPolygon(QPolygonF({{4, 25}, {13, 13}, {20, 21}, {23, 18}, {28, 25}}));
        break;
    case 17: { // rounded corner
        corner();
        QPainterPath arc;
        arc.moveTo(4, 12);
        arc.quadTo(4, 28, 20, 28);
        p.setPen(QPen(ShapeColour, 3));
        // Without this, the open path would be filled between the curve and the straight line
        // joining its ends.
        p.setBrush(Qt::NoBrush);
        p.drawPath(arc);
        break;
    }
    case 19: // level transition along the contour
        p.setPen(QPen(WallColour, 2));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(QPolygonF({{3, 29}, {3, 3}, {18, 3}, {18, 13}, {29, 13}, {29, 29}}));
        p.setPen(QPen(ShapeColour, 2, Qt::DashLine));
        p.drawPolygon(QPolygonF({{8, 24}, {8, 8}, {13, 8}, {13, 18}, {24, 18}, {24, 24}}));
        break;
    default:
        break;
    }
}

QPixmap Illustration(const QString &name)
{
    // An unknown name gives a null pixmap, and nothing is kept for it.
    const auto found = Scenes().find(name);
    if (found == Scenes().end())
        return {};
    // drawn once per type face: the dialog shows some thirty of them each time it opens
    static std::map<std::pair<QString, QString>, QPixmap> drawn;
    // The font is part of the key because the names in a picture are painted with it; after a
    // change of the application font a new picture is made and the old one stays in the map.
    const std::pair<QString, QString> key{name, QGuiApplication::font().key()};
    if (const auto kept = drawn.find(key); kept != drawn.end())
        return kept->second;
    QPixmap picture(Width, Height);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPointSize(9);
    painter.setFont(font);
    found->second(painter);
    // The frame is drawn after the scene, and drawRect fills with the current brush, so a scene
    // has to leave none set, or its picture would be painted over.
    painter.setPen(QPen(Qt::lightGray, 1));
    painter.drawRect(0, 0, Width - 1, Height - 1);
    // Painting has to end before the pixmap is copied into the map, so that the copy holds the
    // finished picture.
    painter.end();
    drawn.emplace(key, picture);
    return picture;
}

QPixmap ShapeButtonPicture(int kind, int size)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Dividing by 32.0 keeps fractions, and the pens grow with the shape: at size 48 the factor is
    // 1.5 and a pen of 2 becomes 3.
    painter.scale(size / 32.0, size / 32.0);
    ButtonPicture(painter, kind);
    return picture;
}
