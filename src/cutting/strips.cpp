/*
 * Splits outlines at the seams and totals the film the resulting strips take. InsertSeamCrossings
 * builds contours that carry the crossings as extra points; a strip outline of that kind then goes
 * to StripFilmOf with the same hits, which walks the strips from left to right and adds each one
 * to three areas. Without the inserted crossings a strip's length would miss the places where the
 * outline passes a seam between two vertices. Positions arrive in room centimetres and are scaled
 * to film, while the seam shift is added unscaled.
 */
#include "cutting/strips.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace cutting {

namespace {

constexpr double EdgeTolerance = 0.1; // cm: a first seam this close to a cut's edge is that edge
constexpr int FewSeams = 16; // up to this many a scan of the outline per strip costs less

} // namespace

void InsertSeamCrossings(const plan::ContourSet &work, const std::vector<SeamHit> &hits,
                         plan::ContourSet &strips)
{
    // strips must not be the same object as work: clearing a row would empty the contour being
    // read. Rows keep their capacity, so repeated calls allocate less.
    strips.resize(work.size());
    const HitsBySide bySide(work, hits);
    for (std::size_t c = 0; c < work.size(); ++c) {
        const std::vector<plan::PlanPoint> &points = work[c];
        std::vector<plan::PlanPoint> &row = strips[c];
        row.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const plan::PlanPoint &vertex = points[i];
            row.push_back(vertex);
            // Sorting starts behind the vertex, which has to stay first in its side.
            const std::size_t begin = row.size();
            for (std::size_t index : bySide.Of(c, i))
                if (hits[index].x != vertex.x)
                    row.push_back({hits[index].x, hits[index].y});
            // nearest first; equal distances keep their order
            StableSort(row.begin() + static_cast<std::ptrdiff_t>(begin), row.end(),
                       [&vertex](const plan::PlanPoint &a, const plan::PlanPoint &b) {
                           // Distance from the vertex, not x itself, gives the order along the
                           // side in both directions: from a vertex at x 100, crossings at 30 and
                           // 70 come out as 70, then 30.
                           return LowerY(std::abs(a.x - vertex.x), std::abs(b.x - vertex.x));
                       });
        }
    }
}

StripFilm StripFilmOf(const std::vector<plan::PlanPoint> &outlineStrip,
                      const std::vector<SeamHit> &hits, std::span<const double> seamX,
                      int seamCount, double figureWidth, double figureHeight,
                      std::span<const double> widths, double seamShift, double filmPerRoomX,
                      double filmPerRoomY)
{
    StripFilm film;
    const double sx = filmPerRoomX;
    const double sy = filmPerRoomY;
    const double s = seamShift;
    const double first = widths.empty() ? 0 : widths.front();
    const double last = widths.empty() ? 0 : widths.back();
    // beyond a few seams the outline's points are sorted by x once, so that each strip finds
    // its own without a scan of them all
    const bool sorted = seamCount > FewSeams;
    std::vector<std::size_t> byX;
    if (sorted) {
        // A NaN x would break the ordering that the sort and the binary search rely on. The plain
        // scan drops such points too, since its comparisons with NaN are false.
        for (std::size_t p = 0; p < outlineStrip.size(); ++p)
            if (!std::isnan(outlineStrip[p].x))
                byX.push_back(p);
        std::stable_sort(byX.begin(), byX.end(), [&outlineStrip](std::size_t a, std::size_t b) {
            return outlineStrip[a].x < outlineStrip[b].x;
        });
    }
    const HitsBySeam bySeam(hits, seamCount);
    double left = 0;
    for (int k = 0; k <= seamCount; ++k) {
        // Starting values lie outside the figure, so the first point found sets both ends, and a
        // strip without points keeps high below low.
        double low = figureHeight + 1;
        double high = -1;
        double right = figureWidth;
        if (k < seamCount) {
            // a seam without crossings still ends its strip
            right = k < static_cast<int>(seamX.size()) ? seamX[k] : left;
            for (std::size_t index : bySeam.Of(k)) {
                const SeamHit &hit = hits[index];
                right = hit.x;
                low = std::min(low, hit.y);
                high = std::max(high, hit.y);
            }
        }
        const auto extend = [&low, &high](const plan::PlanPoint &point) {
            low = std::min(low, point.y);
            high = std::max(high, point.y);
        };
        if (sorted) {
            auto point = std::lower_bound(
                byX.begin(), byX.end(), left,
                [&outlineStrip](std::size_t p, double x) { return outlineStrip[p].x < x; });
            // Both edges are inclusive, as in the scan below, so a point on a seam extends the
            // strips on both sides of it.
            for (; point != byX.end() && outlineStrip[*point].x <= right; ++point)
                extend(outlineStrip[*point]);
        } else {
            for (const plan::PlanPoint &point : outlineStrip)
                if (point.x >= left && point.x <= right)
                    extend(point);
        }
        const double length = high < low ? 0 : high - low; // a strip the figure misses
        if (k == 0) {
            // With right 300, both scales 0.9, shift 2 and length 400 this adds (270 + 2) * 0.9 *
            // 400 = 97920, of which 720 is seam allowance. Without seams the only strip is handled
            // here, with right at the figure's width.
            film.cutFilmArea += (right * sx + s) * sy * length;
            film.seamAllowanceArea += sy * s * length;
            // A first strip that ends at 120 in a cut of 300 is counted at 300 here, while
            // cutFilmArea takes only the 120.
            if (right > EdgeTolerance && right <= first + EdgeTolerance)
                film.fullWidthFilmArea += (first * sx + s) * sy * length;
        } else if (k < seamCount) {
            // An inner strip has a seam on both sides, so its cut and full widths are the same.
            const double area = ((right - left) * sx + s) * sy * length;
            film.cutFilmArea += area;
            film.fullWidthFilmArea += area;
            film.seamAllowanceArea += sy * s * length;
        } else if (figureWidth - left < last) {
            // The last strip ends at the figure's edge and gets no shift in its cut area. With
            // left 500, figure width 620 and a last cut of 300, the cut area takes 120 and the
            // full-width area 300 plus the shift.
            film.cutFilmArea += (figureWidth - left) * sx * sy * length;
            film.fullWidthFilmArea += (last * sx + s) * sy * length;
        } else {
            film.cutFilmArea += (last * sx + s) * sy * length;
            film.fullWidthFilmArea += (last * sx + s) * sy * length;
        }
        left = right;
    }
    return film;
}

} // namespace cutting
