#pragma once

#include <QLine>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <vector>

namespace sheets {

class PointNames;
class SheetCanvas;
struct SheetMapping;

// A stretch of a figure whose labels find no place at the figure's scale, drawn again larger in
// free room of the figure's page or on a page of details. The points within its window are
// named there, not on the figure, and the sides whose middle lies within it measured there.
struct FigureDetail {
    QRect window; // on the figure, device pixels
    QRect frame;  // the larger drawing, device pixels: the window `zoom` times larger
    double zoom = 1;
    int number = 1;
    int page = 1;     // the sheet's page its frame stands on
    int within = -1;  // the detail whose frame shows this one's window again; -1: the figure
    bool Shows(QPoint onFigure) const { return window.contains(onFigure); }
    QPoint At(QPoint onFigure) const;
    friend bool operator==(const FigureDetail &, const FigureDetail &) = default;
};

// The contours' sides within the detail's frame, larger, and the marks of their points there;
// `names`, bounded by the frame, keeps its labels off them and off the frame.
void DrawDetailWalls(SheetCanvas &canvas, PointNames &names, const FigureDetail &detail,
                     const std::vector<std::vector<QPoint>> &contours, int markReserve);

// The part of a line of the figure (a seam) within the detail's frame, larger, in the canvas's
// pen, dashed; `names` keeps its labels off it.
void DrawDetailDashes(SheetCanvas &canvas, PointNames &names, const FigureDetail &detail,
                      QLine onFigure);

// The detail that names the point: the first of the figure's that shows it, or within that the
// first of its own that shows it, and so on; -1 where none does.
int DetailOf(const std::vector<FigureDetail> &details, QPoint onFigure);

// Past this many points (hundreds of round cut-outs) a figure lays out no details, which would
// fill pages: its labels keep the hard rules all the same, what finds no place near is left to
// the coordinates table, which lists every point, and the sheet says how many were left out.
constexpr std::size_t MostHeldPoints = 400;
std::size_t PointCount(const std::vector<std::vector<QPoint>> &contours);

// The box the note of labels left out takes at (xCm, yCm) in the canvas's font, as wide as the
// largest count makes it: reserved before the labels are placed.
QRect LeftOutBox(SheetCanvas &canvas, const QString &note, double xCm, double yCm);
// The note itself, where some were left out.
void DrawLeftOut(SheetCanvas &canvas, const QString &note, double xCm, double yCm,
                 std::size_t count);

// A figure whose labels keep the hard rules (PointNames::HoldToRules), as a sheet draws it: the
// figure with the windows of its details marked, and each detail in its frame, each returning
// the anchors of the labels it found no place for: the figure's in its pixels, a detail's in
// its frame.
struct CrowdedFigure {
    std::function<std::vector<QPoint>(SheetCanvas &, const std::vector<FigureDetail> &)> figure;
    std::function<std::vector<QPoint>(SheetCanvas &, const std::vector<FigureDetail> &,
                                      std::size_t)>
        detail;
    std::vector<QPoint> points; // the figure's points: their spacing sets a detail's first zoom
    std::vector<QRect> wholes;  // features a detail shows whole (a pillar), figure pixels
    std::vector<QRect> regions; // a window keeps within the one its stretch lies in (a figure)
    // how far past its region, in frame pixels, a window at its largest zoom may reach where
    // labels of it are still left: room beside the outer line, short of another region
    int pastRegion = 0;
    // a detail whose labels find no place at its largest zoom holds details of its own, which
    // its drawing marks (DrawInnerWindows)
    bool nests = false;
};

// Where a sheet's details go: room on the figure's page clear of `taken`, else on pages of
// details after it, each with `further` room.
struct DetailRoom {
    QRect first;
    std::vector<QRect> taken;
    QRect further;
    int nameHeight = 1;
    int captionWidth = 1;
    int firstNumber = 1; // the first detail's: a sheet of several drawings numbers them on
};

struct DetailLayout {
    std::vector<FigureDetail> details; // numbered from 1 as read on the figure
    int pages = 1;                     // the figure's page and the pages of details
    std::vector<QPoint> waiting;       // anchors no scale up to the largest found a place for
    std::size_t leftOut = 0; // labels a figure of too many points for details left out
};

// The details a figure's labels need under the hard rules: the stretches whose labels find no
// place on the figure, each drawn at the least scale (from its closest points on) at which
// every label of it finds its place, cut into pieces a page holds between whole features, on
// the figure's page where there is room, else on pages of details.
DetailLayout LayOutDetails(const SheetMapping &mapping, const CrowdedFigure &figure,
                           const DetailRoom &room);

// The window marked on the figure with its number beside it; the caption and frame of a detail
// drawn elsewhere (a page of details).
// Every window of the figure's own details, then each one's number.
void DrawDetailWindows(SheetCanvas &canvas, PointNames &names,
                       const std::vector<FigureDetail> &details);
void NumberWindow(SheetCanvas &canvas, PointNames &names, const FigureDetail &detail);
// The windows apart, for a sheet that fills its figure's shapes white after its labels' lines
// are known: kept off by the labels from the first, painted over the fill, numbered last.
void ReserveWindows(PointNames &names, const std::vector<FigureDetail> &details);
void PaintWindows(SheetCanvas &canvas, const std::vector<FigureDetail> &details);
void DrawDetailFrame(SheetCanvas &canvas, PointNames &names, const FigureDetail &detail,
                     const QString &caption, int captionPoints = 0);
// In detail `view`'s frame, the windows of the details within it and their numbers: after its
// walls, before its labels.
void DrawInnerWindows(SheetCanvas &canvas, PointNames &names,
                      const std::vector<FigureDetail> &details, std::size_t view);

} // namespace sheets
