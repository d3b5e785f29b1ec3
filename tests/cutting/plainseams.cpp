/*
 * Works out strips, seam pieces and film areas from the points where seams cross the contours,
 * using plain loops that scan all hits again for each seam or side. A hit ties a seam number to a
 * contour and to the side starting at a given point of it, and this link is what the functions
 * share, as no state is kept between calls. OrderSeamHits puts the hits in order by seam and
 * height. The two insertion functions add them to the contours, and the area functions need
 * contours with the crossings already in place. Results passed by reference are overwritten.
 */
#include "plainseams.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace cutting::plain {

namespace {

// Largest difference in y at which neighbouring hits of one seam count as one crossing.
constexpr double SameCrossing = 0.1;
constexpr double EdgeTolerance = 0.1;

} // namespace


// Rewrites the hits by seam number, then by rising y, and thins out repeated crossings. Hits whose
// seam is not in 0 to seamCount - 1 are dropped.
void OrderSeamHits(std::vector<SeamHit> &hits, int seamCount)
{
    std::vector<SeamHit> scratch;
    scratch.clear();
    for (int n = 0; n < seamCount; ++n) {
        const std::size_t begin = scratch.size();
        for (const SeamHit &hit : hits)
            if (hit.seam == n)
                scratch.push_back(hit);
        const std::size_t count = scratch.size() - begin;
        // exchange passes: equal values keep their order
        for (std::size_t pass = 0; pass < count; ++pass)
            for (std::size_t k = begin + 1; k < scratch.size(); ++k)
                if (scratch[k].y < scratch[k - 1].y)
                    std::swap(scratch[k], scratch[k - 1]);
        // Two hits stay as they are even when close together, so a seam with one entry and one
        // exit keeps both.
        if (count <= 2)
            continue;
        // Compacts in place, keeping the last hit of a run of close neighbours. Each hit is
        // compared with the next one, not with the start of the run: 10, 10.08 and 10.16 shrink to
        // 10.16 alone. Writing is never ahead of reading, so the next hit is still unchanged when
        // compared.
        std::size_t kept = begin;
        for (std::size_t k = begin; k < scratch.size(); ++k)
            if (k + 1 == scratch.size() ||
                std::abs(scratch[k + 1].y - scratch[k].y) > SameCrossing)
                scratch[kept++] = scratch[k];
        scratch.resize(kept);
    }
    hits.clear();
    std::size_t begin = 0;
    while (begin < scratch.size()) {
        std::size_t end = begin;
        while (end < scratch.size() && scratch[end].seam == scratch[begin].seam)
            ++end;
        // An odd count cannot be paired into entries and exits, so only then are neighbours with
        // the same side index reduced to the last of them. Hits on sides 1, 1, 3 leave the second
        // and third; even groups pass through whole.
        const bool odd = (end - begin) % 2 == 1;
        for (std::size_t k = begin; k < end; ++k) {
            const bool samePointFollows = k + 1 < scratch.size() &&
                                          scratch[k + 1].seam == scratch[k].seam &&
                                          scratch[k + 1].point == scratch[k].point;
            if (!odd || !samePointFollows)
                hits.push_back(scratch[k]);
        }
        begin = end;
    }
}


// Copies each contour with the crossings of a side placed after its starting vertex, nearest in x
// first. The order of the hits matters only for equal distances. The strips must be a different
// object from the work contours, because each row is cleared before its points are read.
void InsertSeamCrossings(const plan::ContourSet &work, const std::vector<SeamHit> &hits,
                         plan::ContourSet &strips)
{
    strips.resize(work.size());
    for (std::size_t c = 0; c < work.size(); ++c) {
        const std::vector<plan::PlanPoint> &points = work[c];
        std::vector<plan::PlanPoint> &row = strips[c];
        row.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const plan::PlanPoint &vertex = points[i];
            row.push_back(vertex);
            // Sorting starts after the vertex, which therefore stays ahead of its crossings. A hit
            // at the vertex's own x is left out.
            const std::size_t begin = row.size();
            for (const SeamHit &hit : hits)
                if (hit.contour == static_cast<int>(c) && hit.point == static_cast<int>(i) &&
                    hit.x != vertex.x)
                    row.push_back({hit.x, hit.y});
            // exchange passes: equal distances keep their order
            for (std::size_t pass = begin; pass < row.size(); ++pass)
                for (std::size_t k = begin + 1; k < row.size(); ++k)
                    if (std::abs(row[k - 1].x - vertex.x) > std::abs(row[k].x - vertex.x))
                        std::swap(row[k - 1], row[k]);
        }
    }
}


// Unlike InsertSeamCrossings, this does not sort: the hits must already come with rising x, as
// they do when seams are numbered from left to right. It also keeps a hit that shares the vertex's
// x.
void BuildCutRows(const plan::ContourSet &work, const std::vector<SeamHit> &hits,
                  plan::ContourSet &rows)
{
    rows.resize(work.size());
    for (std::size_t c = 0; c < work.size(); ++c) {
        const std::vector<plan::PlanPoint> &points = work[c];
        std::vector<plan::PlanPoint> &row = rows[c];
        row.clear();
        const std::size_t count = points.size();
        // An empty contour still has its empty row, so row and contour indexes stay equal.
        if (count == 0)
            continue;
        row.push_back(points[0]);
        for (std::size_t v = 0; v < count; ++v) {
            const double nextX = points[v + 1 == count ? 0 : v + 1].x;
            const auto onSide = [&](const SeamHit &hit) {
                return hit.contour == static_cast<int>(c) && hit.point == static_cast<int>(v);
            };
            if (points[v].x < nextX) {
                for (const SeamHit &hit : hits)
                    if (onSide(hit))
                        row.push_back({hit.x, hit.y});
            } else {
                for (auto hit = hits.rbegin(); hit != hits.rend(); ++hit)
                    if (onSide(*hit))
                        row.push_back({hit->x, hit->y});
            }
            // The closing side adds its crossings but not the first point again, so the row stays
            // implicitly closed.
            if (v + 1 < count)
                row.push_back(points[v + 1]);
        }
    }
}


// Walks the strips from left to right, seamCount + 1 of them, and multiplies each one's width by
// its extent in y. With factors 1, shift 2, a 700 x 300 figure, seams at 320 and 640 and widths of
// 320, the first two strips take 322 x 300 = 96600 each. The last takes 60 x 300 = 18000 as cut
// and 96600 at full width.
StripFilm StripFilmOf(const std::vector<plan::PlanPoint> &outlineStrip,
                      const std::vector<SeamHit> &hits, std::span<const double> seamX,
                      int seamCount, double figureWidth, double figureHeight,
                      std::span<const double> widths, double seamShift, double filmPerRoomX,
                      double filmPerRoomY)
{
    StripFilm film;
    const double sx = filmPerRoomX;
    const double sy = filmPerRoomY;
    // The shift is added after the width is scaled, so it must already be in film measure.
    const double s = seamShift;
    const double first = widths.empty() ? 0 : widths.front();
    const double last = widths.empty() ? 0 : widths.back();
    double left = 0;
    for (int k = 0; k <= seamCount; ++k) {
        // The starting values lie outside the figure's range of y, so a strip with no points ends
        // with high below low.
        double low = figureHeight + 1;
        double high = -1;
        double right = figureWidth;
        if (k < seamCount) {
            // a seam without crossings still ends its strip
            right = k < static_cast<int>(seamX.size()) ? seamX[k] : left;
            for (const SeamHit &hit : hits)
                if (hit.seam == k) {
                    right = hit.x;
                    low = std::min(low, hit.y);
                    high = std::max(high, hit.y);
                }
        }
        // Both bounds are inclusive, so a point exactly on a seam counts for the strips on either
        // side.
        for (const plan::PlanPoint &point : outlineStrip)
            if (point.x >= left && point.x <= right) {
                low = std::min(low, point.y);
                high = std::max(high, point.y);
            }
        const double length = high < low ? 0 : high - low; // a strip the figure misses
        if (k == 0) {
            film.cutFilmArea += (right * sx + s) * sy * length;
            film.seamAllowanceArea += sy * s * length;
            if (right > EdgeTolerance && right <= first + EdgeTolerance)
                film.fullWidthFilmArea += (first * sx + s) * sy * length;
        } else if (k < seamCount) {
            const double area = ((right - left) * sx + s) * sy * length;
            film.cutFilmArea += area;
            film.fullWidthFilmArea += area;
            // The allowance is added once per seam; the last strip, which ends at the figure's
            // edge, adds none.
            film.seamAllowanceArea += sy * s * length;
        } else if (figureWidth - left < last) {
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


// The ends of a piece keep the measure of the hits; only its length is divided by k, which must
// not be 0. A seam without hits gives no piece, so positions in the result are not seam numbers.
std::vector<SeamSegment> SeamSegments(const std::vector<SeamHit> &hits, int seamCount,
                                      double figureHeight, double k)
{
    std::vector<SeamSegment> segments;
    std::vector<double> ys;
    for (int s = 0; s < seamCount; ++s) {
        ys.clear();
        double x = 0;
        for (const SeamHit &hit : hits)
            if (hit.seam == s) {
                ys.push_back(hit.y);
                x = hit.x;
            }
        if (ys.empty())
            continue;
        // Up to three hits give one piece from lowest to highest; a single hit gives a piece of
        // length 0.
        if (ys.size() <= 3) {
            const double none = figureHeight + 1;
            double low = none;
            double high = -1;
            for (double y : ys) {
                low = std::min(low, y);
                high = std::max(high, y);
            }
            if (low != none && high != -1)
                segments.push_back({x, low, high, (high - low) / k});
            continue;
        }
        // crossing the outline four times or more: one piece per pair, from the top
        std::sort(ys.begin(), ys.end(), std::greater<>());
        // Heights 300, 200, 150 and 0 give the pieces 200 to 300 and 0 to 150, leaving the gap
        // between them open. With an odd count the lowest height has no partner and is left out.
        for (std::size_t j = 0; j + 1 < ys.size(); j += 2)
            segments.push_back({x, ys[j + 1], ys[j], ys[j] / k - ys[j + 1] / k});
    }
    return segments;
}


// Gives one area per width, each cut starting where the previous one ended. The rows must hold the
// seam crossings, as BuildCutRows inserts them, since a side reaching past a cut's edge is
// skipped.
void CutFilmAreas(const plan::ContourSet &rows, const std::vector<SeamHit> &hits,
                  std::span<const double> widths, double filmPerRoomX, double filmPerRoomY,
                  std::vector<double> &areas)
{
    areas.clear();
    const double factor = filmPerRoomX * filmPerRoomY;
    double right = 0;
    for (std::size_t k = 0; k < widths.size(); ++k) {
        const double left = right;
        bool found = false;
        for (auto hit = hits.rbegin(); hit != hits.rend(); ++hit)
            if (hit->seam == static_cast<int>(k)) {
                right = hit->x;
                found = true;
                break;
            }
        // Without a seam, or with one that would give no width, the cut ends its full width
        // further on. After a seam at 640 a width of 320 reaches to 960, which takes in the rest
        // of a figure 700 wide.
        if (!found || right == left)
            right = left + widths[k];
        double outline = 0;
        double cutOuts = 0;
        for (std::size_t c = 0; c < rows.size(); ++c) {
            const std::vector<plan::PlanPoint> &row = rows[c];
            for (std::size_t j = 0; j < row.size(); ++j) {
                const plan::PlanPoint &a = row[j];
                const plan::PlanPoint &b = row[j + 1 == row.size() ? 0 : j + 1];
                if (a.x < left || a.x > right || b.x < left || b.x > right)
                    continue;
                // The signed area between the side and y = 0. Vertical sides add nothing, so the
                // cut needs no closing sides along its seams.
                const double term =
                    (b.x - a.x) * factor * a.y + (b.x - a.x) * (factor * 0.5) * (b.y - a.y);
                (c == 0 ? outline : cutOuts) += term;
            }
        }
        // The sign depends on the direction a contour runs, so it is removed from each sum before
        // subtracting. Contour 0 is the outline; the others are summed together and must run the
        // same way round.
        areas.push_back(std::abs(std::abs(outline) - std::abs(cutOuts)));
    }
}

// Returns a position already at or below the limit unchanged. The width must be above 0 for the
// loop to end: 500 with width 320 and limit 320 gives 180.
double StepDownTo(double position, double width, double limit)
{
    while (position > limit)
        position -= width;
    return position;
}

// The result is strictly above the limit: from 0 with width 320 and limit 320 it is 640, not 320.
// The width must be above 0 here too.
double StepUpAbove(double position, double width, double limit)
{
    while (position <= limit)
        position += width;
    return position;
}

} // namespace cutting::plain
