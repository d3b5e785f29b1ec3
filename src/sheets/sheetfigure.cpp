/*
 * Works out where a figure's names, texts and seams go; only MarkAndName draws, the other
 * functions return heights, offsets, lines or steps for their callers. A name's offset passes from
 * MarkAndName through NameOffsetAt, which finds the neighbours, to NameOffset, which chooses by
 * direction. SeamPieces and DashedSeam both work in figure centimetres, the first giving the ends
 * of a piece, the second turning two ends into pen steps.
 */
#include "sheets/sheetfigure.h"

#include "sheets/sheetcanvas.h"

#include <algorithm>
#include <cmath>

namespace sheets {

namespace {

} // namespace

double FigureSpaceBelow(double top, double most)
{
    // A text ending at 20 cm leaves 5 cm, one ending at 26 cm gives -1 and so 1. The cap comes
    // last, so a smaller `most` still wins.
    double height = 29 - top - 4;
    if (height < 0)
        height = 1;
    if (height > most)
        height = most;
    return height;
}

QPoint NameOffset(double dxPrev, double dxNext, double dyPrev, double dyNext, int w, int h)
{
    // Each negative difference sets one bit, so zero counts as positive. With w 21 and h 10, only
    // dxPrev below zero gives 0b1000 and the offset (-25, -5): left of the point, halfway up the
    // name.
    const int key = (dxPrev < 0 ? 8 : 0) | (dxNext < 0 ? 4 : 0) | (dyPrev < 0 ? 2 : 0) |
                    (dyNext < 0 ? 1 : 0);
    switch (key) {
    case 0b0000: return {-w, -h};
    case 0b1000: return {DevicePixel(-1.2 * w), DevicePixel(-0.5 * h)};
    case 0b0100: return {0, 0};
    case 0b0010: return {DevicePixel(-0.5 * w), 0};
    case 0b0001: return {-w, -h};
    case 0b1100: return {-w, 0};
    case 0b1010: return {DevicePixel(-1.2 * w), DevicePixel(-0.5 * h)};
    case 0b1001: return {DevicePixel(-1.2 * w), DevicePixel(-1.2 * h)};
    case 0b0110: return {0, 0};
    case 0b0101: return {0, -h};
    case 0b0011: return {0, -h};
    case 0b1110: return {0, 0};
    case 0b1101: return {DevicePixel(-0.5 * (w + 1)), -h};
    case 0b1011: return {DevicePixel(-1.2 * (w + 1)), DevicePixel(-0.5 * h)};
    case 0b0111: return {0, 0};
    default: return {0, 0}; // all four below zero
    }
}

QPoint NameOffsetAt(const std::vector<plan::PlanPoint> &polygon, std::size_t k, int w, int h)
{
    const std::size_t n = polygon.size();
    if (n == 0 || k >= n)
        return {0, 0};
    const plan::PlanPoint &point = polygon[k];
    const plan::PlanPoint &prev = polygon[k == 0 ? n - 1 : k - 1];
    const plan::PlanPoint &next = polygon[k + 1 == n ? 0 : k + 1];
    return NameOffset(point.x - prev.x, next.x - point.x, point.y - prev.y, next.y - point.y, w,
                      h);
}

void MarkAndName(SheetCanvas &canvas, PointNames &names, const std::vector<QPoint> &at,
                 const std::vector<plan::PlanPoint> &polygon, int firstName,
                 const std::function<bool(std::size_t)> &named)
{
    for (const QPoint &point : at)
        canvas.Mark(point.x(), point.y());
    // The offsets come from `polygon` in plan coordinates, not from `at`, so both must list the
    // same points in the same order.
    names.DrawOutline(
        canvas, at, firstName,
        [&polygon](std::size_t k, QSize size) {
            return NameOffsetAt(polygon, k, size.width(), size.height());
        },
        named);
}

std::vector<QString> WrapItems(const std::vector<QString> &items,
                               const std::function<int(const QString &)> &width, double maxWidth)
{
    std::vector<QString> lines;
    QString line;
    for (const QString &item : items) {
        const QString longer = line + item;
        if (width(longer) <= maxWidth) {
            line = longer;
            continue;
        }
        if (line.isEmpty()) { // too wide even alone: it takes a line of its own
            lines.push_back(item);
            continue;
        }
        lines.push_back(line);
        line = item;
        // The item that closed a line may itself be too wide. With widths 6, 5 and 12 against 10,
        // each lands on its own line and the open line is left empty.
        if (width(line) > maxWidth) {
            lines.push_back(line);
            line.clear();
        }
    }
    lines.push_back(line);
    return lines;
}

std::vector<QString> BreakAfterCommas(const QString &text,
                                      const std::function<int(const QString &)> &width,
                                      double maxWidth)
{
    std::vector<QString> pieces;
    QString piece;
    for (const QChar c : text) {
        piece += c;
        // The width is tested only at commas, so a piece may exceed the limit. At one unit a
        // character and a limit of 4, "ab,cd,ef" gives "ab,cd," and "ef".
        if (c == QLatin1Char(',') && width(piece) > maxWidth) {
            pieces.push_back(piece);
            piece.clear();
        }
    }
    pieces.push_back(piece);
    return pieces;
}

std::vector<DashStep> DashedSeam(double base, double from, double to, double scale,
                                 double pxPerCmY)
{
    std::vector<DashStep> steps;
    steps.push_back({DevicePixel(base - from * scale), false});
    bool draw = true;
    // Dashes are 0.2 cm on the device whatever the figure's scale; pxPerCmY must be above zero or
    // the loop would not end. With base 500, 0 to 1 cm, scale 35 and 50 pixels per cm, the pen
    // moves to 500, draws to 490, moves to 480, draws to 470 and closes at 465.
    for (double t = 0.2; t * pxPerCmY < (to - from) * scale; t += 0.2) {
        steps.push_back({DevicePixel(base - from * scale - t * pxPerCmY), draw});
        draw = !draw;
    }
    steps.push_back({DevicePixel(base - to * scale), true});
    return steps;
}

std::vector<SeamPiece> SeamPieces(std::vector<double> hitYs, double extY)
{
    std::vector<SeamPiece> pieces;
    if (hitYs.size() >= 4) {
        std::stable_sort(hitYs.begin(), hitYs.end(), std::greater<>()); // from the top
        // Hits 9, 6, 4, 3, 1 give the pieces 6 to 9 and 3 to 4; the 1 has no partner.
        for (std::size_t i = 0; i + 1 < hitYs.size(); i += 2)
            pieces.push_back({hitYs[i + 1], hitYs[i]});
        return pieces;
    }
    // Both start values lie outside the expected range of 0 to extY and mean "no hit yet", so an
    // empty list yields no piece.
    const double noLow = extY + 1;
    double low = noLow;
    double high = -1;
    for (const double y : hitYs) {
        if (y < low)
            low = y;
        if (y > high)
            high = y;
    }
    if (low != noLow && high != -1)
        pieces.push_back({low, high});
    return pieces;
}

} // namespace sheets
