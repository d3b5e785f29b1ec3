#pragma once

#include "labels/labelgeometry.h"
#include "labels/placer.h"

#include <QLine>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace plan {

// A label a drawing of the window wrote, in the picture's pixels.
struct DrawnLabel {
    QString text;
    QRect box;                   // what it covers
    QPoint anchor;               // its point, or the middle of the line it measures
    std::optional<QLine> leader; // from the anchor to the box, where it stands off
    std::optional<QLine> own;    // the line it measures: it may lie on that one
    bool name = false;           // a point's name, else a length or a caption
    bool group = false;          // the one name of a cut-out's points, which wait for a zoom
};

// What a drawing wrote and what its labels keep off: for checks that no label lies over another
// label, a line or a mark, and that no leader crosses anything.
struct LabelRecord {
    std::vector<DrawnLabel> labels; // in the order placed
    std::vector<QLine> lines;        // walls, seams, measurement lines and the like
    std::vector<QRect> marks;        // the points' marks
    std::vector<labels::Ring> rings; // circles drawn (a lamp's): labels wholly in or out
    std::vector<QRect> blocked;      // other text and what a group name keeps clear
    int waiting = 0;                 // labels with no place at this zoom, not drawn
};

// A label to place: the top-left corners where it may stand beside its anchor, best first, then
// (where `leader`) a place a short leader away.
struct LabelWish {
    QString text;
    QSize size;
    QPoint anchor;
    std::vector<QPoint> candidates;
    std::optional<QLine> own; // the line it measures
    bool name = false;
    bool leader = true;
    int markRadius = 0; // of a mark drawn with it at its anchor (a length's dot), none at 0
    bool group = false;
};

// Where a label stands: its box, and the leader back to its anchor where it stands off.
struct LabelPlace {
    QRect box;
    std::optional<QLine> leader;
};

// Where the labels of a drawing of the window go, under hard rules: a label never over another
// label, a line or another point's mark, never off the picture, a blank between two labels; a
// leader at most LeaderReach long, crossing and running beside no line, label, mark or leader.
// A label that finds no place is left out and counted: at a larger zoom it finds one. What lies
// near a place is looked up by cells and a mask of pixels, so a 200-corner plan is placed within
// its frame.
class CornerNamePlaces {
public:
    static constexpr int LeaderReach = 30; // pixels
    static constexpr int Gap = 2;          // between two labels, that they read as two

    explicit CornerNamePlaces(QRect bounds = {}); // none: no bounds

    // What the labels keep off: a line of the pen's width, a point's mark, other text.
    void AddLine(QLine line, int width = 1);
    void AddMark(QPoint centre, int radius);
    void AddRing(QPoint centre, int radius, int width);
    void Block(const QRect &box);

    // The label placed and recorded; none, counted as waiting, where no place keeps the rules.
    std::optional<LabelPlace> Take(const LabelWish &wish);
    // Where it would stand, taking nothing, clear of `also` besides what is taken.
    std::optional<LabelPlace> Find(const LabelWish &wish, const std::vector<QRect> &also = {}) const;
    // Records the label where Find put it.
    void Put(const LabelWish &wish, const LabelPlace &place);
    // Labels left out beside those Take left out (the points of a cut-out named once).
    void Wait(int count) { m_record.waiting += count; }
    // Whether the box keeps the rules for a label of that anchor and own line.
    bool Free(const QRect &box, QPoint anchor, const std::optional<QLine> &own,
              const std::vector<QRect> &also = {}) const;

    const LabelRecord &Record() const { return m_record; }
    LabelRecord TakeRecord() { return std::move(m_record); }

    // The top-left corners of a label of `size` about a point, `gap` off it: right below, right
    // above, left above, left below, then level with it right and left.
    static std::vector<QPoint> Around(QPoint point, QSize size, int gap);
    // The top-left corners of a length's box at the anchor, DrawBox's frame reaching a pixel past
    // its rectangle (`size` all it covers): upper left first, as a length stands by default,
    // then upper right, lower right, lower left.
    static std::vector<QPoint> Corners(QPoint anchor, QSize size);

    // the places a leader away, nearest first, each way round from straight up
    static constexpr int RingDirections = 16;
    static constexpr int FirstReach = 8; // pixels: a leader shorter reads as no leader

private:
    bool ClearLeader(const QLine &leader, QPoint anchor, const std::optional<QLine> &own,
                     const std::vector<QRect> &also) const;
    // Past this many places tried a leader away, a drawing is too crowded at this zoom for
    // more labels off their anchors: the rest that find no place beside theirs wait, as a
    // frame of a 200-corner edit has no room for the search. A larger picture (a larger zoom)
    // has room for more labels, and as many more tries per this many pixels.
    static constexpr long RingTriesBound = 6000;
    static constexpr double TriesBoundPixels = 1'000'000;
    long m_triesBound = RingTriesBound;

    LabelRecord m_record;
    labels::Placer m_placer; // the labels', blocked boxes, lines, leaders and marks
};

// What a page says beside its picture of the labels waiting for a larger zoom: empty at none;
// at the largest zoom (`zoom` a factor) that they do not fit and the sheets print them.
QString WaitingLabelsText(int waiting, int lang, double zoom);

} // namespace plan
