#pragma once

#include "labels/labelgeometry.h"
#include "labels/placer.h"
#include "sheets/sheetmapping.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPaintDevice;
class QPainter;

namespace sheets {

// The family that stands in for a font name of the sheets: the Liberation fonts are the metric
// twins of the Windows fonts the print parameters name, so text widths keep the layout. No name
// is Arial's twin, as on the mounting sheet.
QString SheetFontFamily(const QString &name);

// Sizes that paper keeps whatever the printer's resolution: a pixel of a 1200 dpi printer is
// 0.02 mm, so pens and marks in device pixels vanished on paper while the preview showed them.
int MinPenPixels(const SheetMapping &mapping); // about 0.25 mm, at least 1 pixel
int MarkRadius(const SheetMapping &mapping);   // marks about 1 mm across, at least 2 pixels
int MarkGap(const SheetMapping &mapping);      // a label beside its mark, at least 3 pixels

// A blank picture of the mapping's resolution, to measure texts as the device would.
QImage BlankOfResolution(const SheetMapping &mapping);

// A text a canvas drew: its box on the device and whether its white background hid what lay
// under it, which a PDF still holds.
struct DrawnText {
    QRect box; // device pixels, the painter's turn applied
    QString text;
    bool white = false;
};

// A line of a drawing that labels keep off, or a leader a label placed: device pixels, the
// painter's turn applied. A ring is its centre (`line.p1()`) and radius; points one label
// names after a comma are joined from the first's point to the other's, drawn nowhere.
struct DrawnLine {
    enum class Kind { Line, Leader, Ring, Mark, Axis, Joined };
    Kind kind = Kind::Line;
    QLine line;
    int radius = 0;
};

// While it lives, the texts every canvas draws on paper or a recording device (not on a picture:
// the preview and the measuring blanks), one page per canvas, with the lines and rings of its
// drawings and the leaders of their labels: for checks that no label hides another text and no
// leader crosses what it should not. One record at a time, on the thread that draws.
class TextRecord {
public:
    TextRecord();
    ~TextRecord();
    TextRecord(const TextRecord &) = delete;
    TextRecord &operator=(const TextRecord &) = delete;
    static TextRecord *Active();
    void StartPage()
    {
        m_pages.emplace_back();
        m_lines.emplace_back();
    }
    void Add(DrawnText text);
    void Add(DrawnLine line);
    const std::vector<std::vector<DrawnText>> &Pages() const { return m_pages; }
    const std::vector<std::vector<DrawnLine>> &Lines() const { return m_lines; }

private:
    std::vector<std::vector<DrawnText>> m_pages;
    std::vector<std::vector<DrawnLine>> m_lines;
};

// A sheet's drawing surface as the renderers use it: a current font, pen and font colour,
// positions in centimetres through the mapping or in device pixels, texts placed by their
// top-left corner, on a white background unless that is switched off.
class SheetCanvas {
public:
    // Where text is measured.
    enum class Metrics {
        Device,  // on the painter's device
        Mapping, // at the mapping's resolution, whatever the device: a layout worked out before
                 // drawing (a page count) comes out as it is drawn on the preview, paper or PDF
        MappingWhole, // the same in whole pixels, as a device measures: labels laid out before
                      // drawing stand where a device's own measures put them on ordinary sheets
    };
    SheetCanvas(QPainter &painter, const SheetMapping &mapping, Metrics metrics = Metrics::Device);
    // A canvas that only measures, at the mapping's resolution: what it draws is thrown away.
    explicit SheetCanvas(const SheetMapping &mapping);
    ~SheetCanvas();
    SheetCanvas(const SheetCanvas &) = delete;
    SheetCanvas &operator=(const SheetCanvas &) = delete;

    QPainter &Painter() { return *m_painter; }
    // Where text is measured from here on; how it was measured before.
    Metrics SetMetrics(Metrics metrics);
    // Where the lines a drawing's labels keep off are recorded: none on a picture.
    void RecordLine(DrawnLine line);
    const SheetMapping &Mapping() const { return m_mapping; }
    int X(double cm) const { return DeviceX(m_mapping, cm); }
    int Y(double cm) const { return DeviceY(m_mapping, cm); }

    // ---- font ----
    void SetFontName(const QString &name);
    void SetFontSize(int points); // points below 1 draw as 1
    void SetBold(bool bold);
    void SetItalic(bool italic);
    void SetFont(const QString &name, int points, bool bold, bool italic = false);
    void SetFontColour(const QColor &colour) { m_fontColour = colour; }
    const QFont &Font() const { return m_font; }
    // The device text is measured on, for a text layout that must break lines as the canvas
    // measures them.
    QPaintDevice *MeasuringDevice() const;
    // The sheets' line height in cm: the height of "Ар" in the current font.
    double LineHeight() const;
    int TextWidth(const QString &text) const;
    // The text as it fits `widthCm` in the current font: shortened with an ellipsis at its end,
    // or in its middle where its end matters (an order number after a long client name).
    QString Fitted(const QString &text, double widthCm, bool keepEnd = false) const;
    // The text in lines no wider than `widthCm`, broken between words; a word wider than a line
    // by itself between its characters. Every word is kept; an empty text is one empty line.
    std::vector<QString> Wrapped(const QString &text, double widthCm) const;
    int TextHeight(const QString &text) const;

    // ---- text ----
    // Off: texts leave what lies under them showing, as with a clear brush.
    void SetTextBackground(bool white) { m_textBackground = white; }
    void TextOut(int x, int y, const QString &text);
    // The box of every text drawn so far, measuring canvases' too: what a drawing took.
    QRect TextExtent() const { return m_textExtent; }
    void Text(double xCm, double yCm, const QString &text) { TextOut(X(xCm), Y(yCm), text); }

    // Text that reads upward: `at` is the top-left corner of its cell in its own direction, the
    // glyphs lying to the right of it. The font is made by UpwardFont.
    void UpwardText(int x, int y, const QString &text, const QFont &font);
    QFont UpwardFont(const QString &name, int points) const; // thin, at the device's resolution
    int TextWidthIn(const QFont &font, const QString &text) const;
    int TextHeightIn(const QFont &font) const; // across an upward text

    // ---- pens, lines and pictures ----
    // Never thinner than MinPenPixels.
    void SetPen(int width, const QColor &colour = Qt::black);
    // Exactly as wide: the barcode's bars are sized on the paper already.
    void SetExactPen(int width, const QColor &colour = Qt::black);
    void SetPenColour(const QColor &colour);
    void SetPenStyle(Qt::PenStyle style);
    void SetBrush(const QColor &colour) { m_brush = colour; }
    int PenWidth() const { return m_pen.width(); }
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Line(double x1Cm, double y1Cm, double x2Cm, double y2Cm);
    // A circle or rectangle on the device box, drawn with the pen and filled with the brush.
    void Ellipse(int left, int top, int right, int bottom);
    // A point's mark: a filled circle of MarkRadius around it.
    void Mark(int x, int y);
    void Rectangle(int left, int top, int right, int bottom);
    // The picture stretched into the device rectangle from (left, top) up to (right, bottom);
    // nothing for an empty picture.
    void StretchDraw(int left, int top, int right, int bottom, const QImage &picture);

private:
    void Start(); // the sheets' first font, pen and brush
    void Record(const QRect &box, const QString &text, bool white);
    void ApplyFont();
    void ForgetMetrics();
    const QFontMetrics &FontMetrics() const; // of the current font on the measuring device
    const QFontMetricsF &FontMetricsF() const;
    double Ascent() const;

    std::unique_ptr<QImage> m_scratch;         // the mapping's resolution, for Metrics::Mapping
    std::unique_ptr<QPainter> m_scratchPainter; // a measuring canvas's own painter
    QPainter *m_painter;
    SheetMapping m_mapping;
    Metrics m_metrics;
    QFont m_font;
    mutable std::optional<QFontMetrics> m_fontMetrics;
    mutable std::optional<QFontMetricsF> m_fontMetricsF;
    QPen m_pen;
    QColor m_fontColour = Qt::black;
    QColor m_brush = Qt::white;
    bool m_textBackground = true;
    bool m_paints = true; // false: a measuring canvas, whose drawing nobody sees
    TextRecord *m_record = nullptr; // where the texts drawn go, if anywhere
    int m_penX = 0;
    int m_penY = 0;
    QRect m_textExtent;
};

// Where the labels of a drawing go (point names, lengths, dimensions, element numbers), so that
// none prints over another label, over other text, across a line drawn on the drawing (a wall, a
// seam, a strip's edge, a dimension), across an element's ring or off the drawing, and none
// touches the next so that two read as one word. A label with no free place near its anchor
// goes farther out, with a thin leader line back to it: an element's number, a strip's name and
// length are never left out. A leader crosses no other leader, line, ring or point's mark, and
// never runs close beside a line, where it would read as one.
class PointNames {
public:
    PointNames();
    explicit PointNames(QRect bounds); // device pixels
    // On the canvas's record, what the labels keep off and the leaders drawn.
    PointNames(SheetCanvas &canvas, QRect bounds);
    // A point's name: at the preferred top-left corner, else at the places around the point,
    // where its own point is the nearest mark; where none is, it follows a name close by after
    // a comma (names of points at one place), else farther out with a leader line, else as
    // near as it is free. A drawing too crowded even for that leaves it out.
    void Draw(SheetCanvas &canvas, QPoint point, QPoint preferred, const QString &name);
    // The names of one outline's points, the first named `firstName`, each drawn as Draw does
    // at `offsetAt` (of the point's index and its name's size) from its point. A run of
    // GroupedRun or more points one after another, each closer to the next than half a name is
    // high (a round cut-out at the scale of a large room), or LongRun or more each closer than
    // a name is high, cannot be named point by point readably: it is named once, first and last
    // ("A1–T1"), beside its middle point. Where `named` is given, only the points it picks (a
    // run by its middle point) are named here: a detail at a larger scale names the others.
    void DrawOutline(SheetCanvas &canvas, const std::vector<QPoint> &points, int firstName,
                     const std::function<QPoint(std::size_t, QSize)> &offsetAt,
                     const std::function<bool(std::size_t)> &named = {});
    // As DrawOutline, for points of any names: `indices` the index each point's name stands
    // for, a run only of points named one after another (a strip's points, or a part of the
    // outline a page shows). `before` and `after` draw what goes with a point (its mark) about
    // its name, each of a run's points about the run's name.
    void DrawNamed(SheetCanvas &canvas, const std::vector<QPoint> &points,
                   const std::vector<int> &indices,
                   const std::function<QPoint(std::size_t, QSize)> &offsetAt,
                   const std::function<void(std::size_t)> &before = {},
                   const std::function<void(std::size_t)> &after = {},
                   const std::function<bool(std::size_t)> &named = {});
    // Hard rules from here on: a label goes only where it stands clear, its leader at most
    // `leaderReach` device pixels long and crossing nothing, a point's name only nearer its own
    // point than any other, and every point of an outline by its own name (no runs). A label
    // that finds no such place is not drawn: its anchor waits for a detail drawn larger.
    // With `lastResort`, a label the rules find no place for goes where it would have gone
    // without them (a detail's labels at the largest scale), and waits all the same.
    void HoldToRules(int leaderReach, bool lastResort = false);
    bool Held() const { return m_leaderReach > 0; }
    const std::vector<QPoint> &Waiting() const { return m_waiting; }
    // About 8 mm on paper: the longest leader the hard rules allow.
    static int LeaderReach(const SheetMapping &mapping);
    // Where the run DrawNamed names once from `start` ends (one past its last point); a run
    // shorter than GroupedRun is named point by point.
    static std::size_t RunEnd(const std::vector<QPoint> &points, const std::vector<int> &indices,
                              std::size_t start, int nameHeight);
    static constexpr int GroupedRun = 4;
    // as long a run of points each within a name's height of the next is named once too
    static constexpr std::size_t LongRun = 8;
    // The first of the candidate top-left corners where a label of `size` is free, taken for
    // it; none where every candidate is taken. An upward label's box is its text turned.
    std::optional<QPoint> Place(const std::vector<QPoint> &candidates, QSize size,
                                bool upward = false);
    // As Place, and where no candidate is free, the first free place on rings farther and
    // farther from `anchor`, outside `clearance` of it (an element's ring), with a thin leader
    // line drawn from there to the label, out to the bounds' edge. Where even they are full, the
    // first candidate.
    QPoint PlaceNear(SheetCanvas &canvas, const std::vector<QPoint> &candidates, QSize size,
                     QPoint anchor, int clearance = 0, bool upward = false);
    // As PlaceNear under the hard rules: none where no place keeps them, the anchor waiting.
    // With `wait` false the anchor is not kept waiting (a label that must go somewhere).
    std::optional<QPoint> PlaceHeld(SheetCanvas &canvas, const std::vector<QPoint> &candidates,
                                    QSize size, QPoint anchor, int clearance = 0,
                                    bool upward = false, bool wait = true);
    // The top-left corners of a label of `size` around a point, `gap` off it: right below,
    // right above, left above, left below, then level with it right and left.
    static std::vector<QPoint> Around(QPoint point, QSize size, int gap);
    // Other text on the drawing that labels keep clear of.
    void Reserve(const QRect &box);
    // A line drawn on the drawing that labels keep off.
    void ReserveLine(QPoint from, QPoint to, DrawnLine::Kind kind = DrawnLine::Kind::Line);
    void ReservePolygon(const std::vector<QPoint> &corners); // closed
    // A point's mark: other labels keep clear of it, its own name may touch it.
    void ReserveMark(QPoint centre, int radius);
    // A circle drawn on the drawing (a lamp's ring, a chandelier's dotted circle): labels stand
    // wholly inside or wholly outside it, `width` clear of the line.
    void ReserveCircle(QPoint centre, int radius, int width);

private:
    // `except`: a label it is judged apart from; `own`: where the points whose name it is lie,
    // whose marks do not count
    bool Free(const QRect &box, const QRect &body, bool upward, int except,
              std::optional<QRect> own = {}) const;
    // A name of the points within `own`, beside `point`; `size` its text's, measured once.
    void DrawName(SheetCanvas &canvas, QPoint point, const QRect &own, QPoint preferred,
                  const QString &name, QSize size);
    // Whether a leader from `anchor` keeps clear of labels, leaders, rings and other marks,
    // and of the lines unless `acrossLines`, running close beside none of them.
    bool ClearLeader(const QLine &leader, QPoint anchor, int near, bool acrossLines) const;
    using LeaderFit = labels::Placer::LeaderFit;
    // How near a leader may run beside a line for a label of this size.
    int NearOf(QSize size) const;
    // Calls `look` with each free place on the rings about the anchor and its leader, nearest
    // ring first, until it returns true; whether one did.
    template <class Look>
    bool EachFarther(QPoint anchor, int clearance, QSize size, bool upward, int rings,
                     Look &&look) const;
    // The first place Farther finds with a clear leader, one across lines and one that only
    // misleads not, from one walk of the rings: the work of three.
    struct FartherChoices {
        std::optional<std::pair<QRect, QLine>> clear;
        std::optional<std::pair<QRect, QLine>> acrossLines;
        std::optional<std::pair<QRect, QLine>> anyhow;
    };
    FartherChoices FartherEach(QPoint anchor, int clearance, QSize size, bool upward,
                               int rings) const;
    // A free place on the rings about the anchor and its leader line; none within reach.
    // `anyhow`: the leader clear of nothing but what misleads (Misleading), for a label walled
    // in by others; `anyLeader`: any leader at all, the last resort of a name.
    std::optional<std::pair<QRect, QLine>> Farther(QPoint anchor, int clearance, QSize size,
                                                   bool upward, int rings = 40,
                                                   bool acrossLines = false,
                                                   bool anyhow = false,
                                                   bool anyLeader = false) const;
    QLine LeaderTo(QPoint anchor, int clearance, QPointF end) const;
    // A free place just past the first line out from the anchor, the leader ending at it.
    std::optional<std::pair<QRect, QLine>> AgainstWall(QPoint anchor, int clearance, QSize size,
                                                       bool upward) const;
    int RingsToEdge(QPoint anchor, QSize size) const;
    // PlaceNear past its candidates.
    QPoint PlaceFarther(SheetCanvas &canvas, const std::vector<QPoint> &candidates, QSize size,
                        QPoint anchor, int clearance, bool upward);
    // The rings within the leaders' reach under the hard rules.
    int RingsWithinReach(QSize size) const;
    // Past this many places tried farther out, a drawing is too crowded at its scale for every
    // name (thousands of points of round cut-outs): the search keeps near, as a page must not
    // take seconds, and a name with no place near is left to the coordinates table.
    static constexpr long FartherTriesBound = 250'000;
    bool Crowded() const { return m_placer.Tries() > FartherTriesBound; }
    static constexpr int CrowdedNameRings = 8;
    // a label that must go somewhere looks fewer: thousands of lengths of cut-outs each walked
    // every ring three ways and found none
    static constexpr int CrowdedLabelRings = 4;
    void Take(const QRect &box, bool upward, QPoint point, bool name);
    void Lead(SheetCanvas &canvas, const QLine &leader);
    void Record(DrawnLine line);

    QRect m_bounds;             // invalid: no bounds
    SheetCanvas *m_canvas = nullptr; // where the lines are recorded, if anywhere
    int m_beside = 2; // a leader nearer a line than this, along it, reads as part of it
    int m_leaderReach = 0;       // the hard rules' longest leader; 0: no hard rules
    bool m_lastResort = false;
    std::vector<QPoint> m_waiting; // the anchors of the labels the hard rules left out
    // labels placed, text reserved, lines, leaders, marks and rings, by where they lie
    labels::Placer m_placer;
};

} // namespace sheets
