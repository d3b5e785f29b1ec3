#include "cutting/strips.h"

#include <cmath>

namespace cutting {

namespace {

constexpr double EdgeTolerance = 0.1; // cm: a first seam this close to a cut's edge is that edge

} // namespace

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
    double left = 0;
    for (int k = 0; k <= seamCount; ++k) {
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

} // namespace cutting
