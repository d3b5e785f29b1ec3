#pragma once

#include "plan/labelplaces.h"
#include "plan/solverdistances.h"
#include "plan/planpoint.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QString>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace plan {

using ContourSet = std::vector<std::vector<PlanPoint>>; // [contour][point], cm

constexpr int PlanMargin = 50;            // pixels left of and below the figure
constexpr double MinDrawScale = 0.001;    // pixels per cm when the picture has no room
inline const QColor ButtonFace{240, 240, 240};

// The drawings' type face at the size in points.
QFont Arial(int size);
// A pixel coordinate of x: truncated, and far off the picture for values beyond an int.
int Trunc(double value);

// A line of digits and Latin letters with its top left at the point, in the painter's font and
// pen: the glyphs of a box laid out from that corner, without the layout.
void WriteText(QPainter &painter, const QPoint &topLeft, const QString &text);

// The rectangle from the corner to the corner, in the painter's pen and brush, as drawRect
// draws it.
void DrawBox(QPainter &painter, const QRect &box);

class PointStamps;

// A length beside the middle of its line, in the painter's pen, brush and font: the box w + 4 by
// h + 4 to the upper left of m, the marker at m, the text in the box.
void LengthLabel(QPainter &painter, const QPoint &m, int w, int h, const QString &text,
                 PointStamps &stamps);

// Advances of lines of text in a font as measured on a device (none: the font's own
// resolution). Kept from one drawing to the next: every edit of a large plan measures the same
// names and lengths again, and laying a text out costs far more than drawing it.
class TextWidths {
public:
    TextWidths(const QFont &font, const QPaintDevice *device);
    int operator()(const QString &text) const;
    const QFont &Font() const { return m_font; }

private:
    QFont m_font;
    const QPaintDevice *m_device;
    QString m_key; // of the font and the device's resolution: the font's own key is slow to make
};

// Corner markers and label tiles put onto the picture of a painter. The tile and the marker
// are drawn into scratch images kept while this lives, not a new image and painter a point; a
// written tile is kept for later drawings too.
class PointStamps {
public:
    explicit PointStamps(QPainter &painter);
    PointStamps(const PointStamps &) = delete;
    PointStamps &operator=(const PointStamps &) = delete;
    ~PointStamps();

    // A circle in the box of the radius around the pixel, in the painter's pen and brush.
    void Marker(const QPoint &centre, int radius = 2);
    // The text written into the 25 x 15 label tile on white, and the tile put onto the picture
    // with its top left at the point, copied or ANDed.
    void Label(const QPoint &topLeft, const QString &text, const QFont &font, const QColor &colour,
               bool combineAnd);

private:
    QPainter &m_painter;
    QImage m_tile;
    QFont m_tileFont; // of the last label, with its colour and the start of its tile's key
    QRgb m_keyColour = 0;
    QString m_keyStart;
    QPainter m_tilePainter;
    // the circles drawn so far: labels of sides and diagonals change the pen at every one
    struct MarkerStamp {
        QImage image;
        QPen pen;
        QBrush brush;
        int radius = 0;
        int centre = 0; // of the image
    };
    std::vector<MarkerStamp> m_markers;
};

// The one name of a cut-out whose points lie too close to take a name each at this scale
// (every point nearer its next than a name's height): its first and last names, "A1–T1";
// none where they take a name each. The coordinates table lists every point.
std::optional<QString> GroupName(const std::vector<QPoint> &pixels, int firstName, int nameHeight);

// A point's name as the plan page wants it: beside `pixel`, best at `preferred`.
struct WantedName {
    QPoint pixel;
    QPoint preferred;
    QSize size;
};

// A point's name as a label of `name.size`: at its preferred place, then about its point, then a
// short leader away.
LabelWish NameWish(const WantedName &name, const QString &text);
// The names of a small cut-out each wanted beside its point away from the cut-out's middle,
// where the turn of its corner puts some over their neighbours'.
void TurnNamesOutward(std::vector<WantedName> &names);
// What a point's name of this text size covers: its glyphs where ANDed onto the picture, else
// its whole tile.
QSize NameCover(QSize text, bool combineAnd);

// Whether every name of a cut-out finds a place of its own beside its point, clear of what is
// taken and of one another: where one does not, the cut-out is better named once.
bool NamesFit(const CornerNamePlaces &places, const std::vector<WantedName> &names,
              bool combineAnd);

// The box of a contour's points and their markers.
QRect MarkedBox(const std::vector<QPoint> &pixels);

// "A1–T1": the names of `count` points from `firstName` on.
QString RangeName(int firstName, int count);

// The group names of a plan's contours (the outline's and those of cut-outs named point by
// point none), each grouped cut-out's box taken first: no name covers one drawn later. Where
// `namesFit` says a small cut-out's names each find a place (its points half a name's height
// apart or more), it is named point by point: a zoom in shows each name.
std::vector<std::optional<QString>> GroupNames(
    const std::vector<std::vector<QPoint>> &contours, int nameHeight, CornerNamePlaces &places,
    const std::function<bool(std::size_t contour)> &namesFit = {});

// A group's name beside its rightmost point, else beside its leftmost, top or bottom one.
LabelWish GroupNameWish(const std::vector<QPoint> &pixels, const QString &name, QSize size);
// A group's name in black in its box, on white where names are copied.
void WriteGroupName(QPainter &painter, const QRect &box, const QString &name, const QFont &font,
                    bool combineAnd);

// A group's name drawn where GroupNameWish finds a place under the rules, clear of `keepOff`
// too and crossed by none of `walls` (a name astride a wall reads as the room's); left out
// where there is none: at that scale the page cannot show it. Returns where it stands.
std::optional<QRect> DrawGroupName(QPainter &painter, CornerNamePlaces &places,
                                   const std::vector<QPoint> &pixels, const QString &name,
                                   const QFont &font, bool combineAnd,
                                   const std::vector<QRect> &keepOff = {},
                                   const std::vector<QLine> &walls = {});

// The part of a segment within a box; none where it passes by.
std::optional<QLineF> Clipped(const QLineF &segment, const QRectF &box);

// What a cut-out's one name must not straddle: the room's walls (the first contour's sides)
// and the picture's edges, past which it would be cut off.
std::vector<QLine> GroupNameWalls(const std::vector<std::vector<QPoint>> &contours,
                                  QSize picture);

// The pixel of a model point: trunc(x s) + 50 across, H - 50 - trunc(y s) down.
QPoint PlanPixel(const PlanPoint &point, double scale, int imageHeight);

// Pixels per cm that fit the figure into the picture less its margins; never 0 or negative.
double PlanDrawScale(double figureWidth, double figureHeight, int imageWidth, int imageHeight);

// Where a corner name of w x h pixels goes relative to its vertex pixel, from the signs
// (>= 0 counts as plus) of the incoming and outgoing side directions at the corner.
QPoint CornerNameOffset(double dxi, double dxo, double dyi, double dyo, int w, int h);

struct PlanGrid {
    double step = 1;                 // cm: the grid's step, as typed or computed
    double lineStep = 1;             // cm between the lines drawn: the step, or one pixel
    int countX = 0;                  // lines 0..countX across
    int countY = 0;                  // lines 0..countY up
    std::optional<QString> editStep; // the automatic step, for the step box
};

// The grid of the plan: the typed step (its leading integer), else the automatic one from the
// figure height; never below 1 cm.
PlanGrid PlanGridLayout(const QString &editStep, double figureHeight, int imageWidth,
                        int imageHeight, double scale);

// The automatic grid step of a figure of this height: a twentieth of the height rounded up to
// its leading digit.
double AutomaticGridStep(double figureHeight);

// The lines of a grid of the given step on a picture of this size at this scale (cm to pixels),
// never more of them than the picture has pixels.
void LayGridLines(PlanGrid &grid, int imageWidth, int imageHeight, double scale);

struct PlanDrawingInput {
    ContourSet contours;             // contour 0 the outline, then the cut-outs
    ContourSet levelContours;
    std::vector<PlanPoint> corners;  // the outline's corners, for the measurements
    DistanceMatrix distMatrix;
    // the measurements read from distMatrix, when the caller has them already
    std::shared_ptr<const SolverDistances> measured;
    double drawScale = 1;
    bool gridOnPlan = false;
    bool showDimensions = true;
    double maxBuildError = 1.0;      // per cent
    int decimalDigits = 1;
    QString editStep;
    double figureHeight = 0;
    bool labelsCombineAnd = false;   // corner names are ANDed onto the plan, else copied
};

// Where the plan's corner names and lengths go at the picture's size, under the rules of
// CornerNamePlaces: what finds no place waits for a larger zoom, counted in the record.
struct PlanLabels {
    struct Name {
        QString text;
        QRect box;
        std::optional<QLine> leader;
        bool group = false; // a cut-out named once, "A1–T1"
    };
    struct Length {
        QString text;
        QPoint anchor; // the middle of its line, where its dot stands
        QRect box;     // with the frame drawn a pixel past it
        std::optional<QLine> leader;
        bool side = false;
    };
    std::vector<std::vector<QPoint>> pixels; // of the contours' points
    std::vector<Name> names;
    std::vector<Length> lengths;
    LabelRecord record;
};
PlanLabels PlacePlanLabels(const QImage &picture, const PlanDrawingInput &input);
// Placed among what `places` keeps already (what is drawn over the plan), for labels placed
// after them; the record stays in `places`.
PlanLabels PlacePlanLabels(const QImage &picture, const PlanDrawingInput &input,
                           CornerNamePlaces &places);

// The outline and cut-outs with their corner markers and names, and the grid.
std::optional<PlanGrid> DrawPlanOutline(QImage &image, const PlanDrawingInput &input,
                                        const PlanLabels &labels);
// The level transitions, then (with dimensions on) the measurement lines and length labels.
void DrawPlanMeasurements(QImage &image, const PlanDrawingInput &input, const PlanLabels &labels);
// Each with the labels placed for it alone.
std::optional<PlanGrid> DrawPlanOutline(QImage &image, const PlanDrawingInput &input);
void DrawPlanMeasurements(QImage &image, const PlanDrawingInput &input);
// The build error in bold in the lower left corner.
void DrawBuildErrorText(QImage &image, const QString &caption, bool red);
// The mark of an outline that could not be built, red in the top left corner.
void DrawNotBuiltText(QImage &image, const QString &caption);

// The small preview with its own scale, grid and running point names; how many names found no
// place on it.
int DrawPlanPreview(QImage &preview, const ContourSet &contours, double figureWidth,
                    double figureHeight);

} // namespace plan
