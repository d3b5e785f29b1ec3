#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

#include <vector>

namespace sheets {

class PointNames;
class SheetCanvas;

// A stretch of a figure whose points stand too close at the figure's scale for their names (and
// lengths), drawn again larger in free room of the same page. The points within its window are
// named there, not on the figure, and the sides whose middle lies within it measured there.
struct FigureDetail {
    QRect window; // on the figure, device pixels
    QRect frame;  // the larger drawing, device pixels: the window `zoom` times larger
    double zoom = 1;
    int number = 1;
    bool Shows(QPoint onFigure) const { return window.contains(onFigure); }
    QPoint At(QPoint onFigure) const;
};

// The windows a figure's contours (device pixels) need, and where their details go: about each
// cluster of points closer than `reach` to another point, neither at one place with it nor in a
// run of points an outline names at once (PointNames::DrawOutline, by `caption`'s height, a
// name's), `margin` round them for the labels. Each detail is placed in `room` clear of the boxes
// in `taken` (the figures and their names' room, earlier details), which its frame and caption
// row (at least `caption` wide) then join; a stretch with no room left stays on the figure as
// before. Numbered from `firstNumber`.
std::vector<FigureDetail> PlanDetails(const std::vector<std::vector<QPoint>> &contours,
                                      QSize caption, int reach, int margin, const QRect &room,
                                      std::vector<QRect> &taken, int firstNumber);

// The window on the figure dashed, its number beside it, the frame of the detail and its caption
// ("Detail 1") above it; the figure's labels keep off all of them.
void DrawDetailMarks(SheetCanvas &canvas, PointNames &names, const FigureDetail &detail,
                     const QString &caption);

// The contours' sides within the detail's frame, larger, and the marks of their points there;
// `names`, bounded by the frame, keeps its labels off them and off the frame.
void DrawDetailWalls(SheetCanvas &canvas, PointNames &names, const FigureDetail &detail,
                     const std::vector<std::vector<QPoint>> &contours, int markReserve);

// The first detail that shows the point, which names it; -1 where none does.
int DetailOf(const std::vector<FigureDetail> &details, QPoint onFigure);

} // namespace sheets
