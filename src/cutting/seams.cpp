#include "cutting/seams.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace cutting {

namespace {

constexpr double SeamInset = 0.001;      // keeps a seam off a vertex at a whole width
constexpr double FirstSeamMinimum = 0.5; // a first seam closer to the left edge cuts nothing
constexpr double SameCrossing = 0.1;     // cm along a seam: crossings closer than this are one
constexpr double ManySteps = 1e6;        // beyond this many widths a position jumps

double XAt(const plan::ContourSet &work, const ContourPoint &point)
{
    if (point.contour < 0 || point.contour >= static_cast<int>(work.size()))
        return 0;
    const std::vector<plan::PlanPoint> &contour = work[point.contour];
    if (point.point < 0 || point.point >= static_cast<int>(contour.size()))
        return 0;
    return contour[point.point].x;
}

} // namespace

ShrinkFactors ShrinkFactorsOf(double shrink)
{
    ShrinkFactors factors;
    if (shrink >= 0 && shrink < 1)
        factors.roomPerFilm = 1 / (1 - shrink);
    if (factors.roomPerFilm > 0)
        factors.filmPerRoom = 1 / factors.roomPerFilm;
    return factors;
}

UsableWidth UsableWidthOf(double rollWidth, double seamShift, double roomPerFilmX,
                          bool optimising)
{
    UsableWidth result;
    result.seamShift = seamShift;
    if (std::abs(seamShift) > rollWidth) {
        ++result.messages;
        result.seamShift = 0;
    }
    result.width = (rollWidth - std::abs(result.seamShift)) * roomPerFilmX;
    if (!(result.width >= MinUsableWidth)) {
        if (!optimising)
            ++result.messages;
        result.width = FallbackUsableWidth;
    }
    return result;
}

double FirstSeamPosition(const plan::ContourSet &work, const SeamDirection &direction,
                         bool perpendicularModes, int mode, double figureWidth,
                         double usableWidth)
{
    const double main = XAt(work, direction.mainPoint);
    const double sideMiddle =
        (XAt(work, direction.pairFirst) + XAt(work, direction.pairSecond)) / 2;
    if (perpendicularModes) {
        switch (mode) {
        case 1: return sideMiddle;
        case 2: return sideMiddle - usableWidth / 2;
        case 3: return 0;
        case 4: return figureWidth;
        case 5: return figureWidth / 2;
        case 6: return figureWidth / 2 - usableWidth / 2;
        default: return main;
        }
    }
    switch (mode) {
    case 1: return figureWidth / 2;
    case 2: return figureWidth / 2 - usableWidth / 2;
    default: return main;
    }
}

void AddSeamCrossings(const plan::ContourSet &work, int seam, double s, double scale,
                      std::vector<SeamHit> &hits)
{
    const double seamStep = std::trunc(s * scale);
    for (std::size_t c = 0; c < work.size(); ++c) {
        const std::vector<plan::PlanPoint> &points = work[c];
        const std::size_t count = points.size();
        if (count < 3)
            continue; // a contour without area: its lone points would read as sides on the seam
        for (std::size_t v = 0; v < count; ++v) {
            const plan::PlanPoint &here = points[v];
            const plan::PlanPoint &next = points[v + 1 == count ? 0 : v + 1];
            const plan::PlanPoint &previous = points[v == 0 ? count - 1 : v - 1];
            const auto record = [&](double y) {
                hits.push_back({static_cast<int>(c), static_cast<int>(v), seam, s, y});
            };
            const bool hereOnSeam = std::trunc(here.x * scale) == seamStep;
            bool found = false;
            if (hereOnSeam && ((previous.x < here.x && here.x < next.x) ||
                               (previous.x > here.x && here.x > next.x))) {
                record(here.y); // the contour passes through the seam at the vertex
                found = true;
            }
            if (hereOnSeam && std::trunc(next.x * scale) == seamStep) {
                record(here.y); // the side lies on the seam
                record(next.y);
            } else if (!found && ((here.x < s && s < next.x) || (here.x > s && s > next.x))) {
                record((s - here.x) * (next.y - here.y) / (next.x - here.x) + here.y);
            }
        }
    }
}

double OffsetSeam(double position, int page, double offset)
{
    if (page == 0)
        return position - offset;
    if (page == 1)
        return position + offset;
    return position;
}

double StepDownTo(double position, double width, double limit)
{
    if (!(width > 0) || !std::isfinite(position))
        return position;
    if ((position - limit) / width > ManySteps)
        position -= std::floor((position - limit) / width - 1) * width;
    while (position > limit)
        position -= width;
    return position;
}

double StepUpAbove(double position, double width, double limit)
{
    if (!(width > 0) || !std::isfinite(position))
        return position;
    if ((limit - position) / width > ManySteps)
        position += std::floor((limit - position) / width - 1) * width;
    while (position <= limit)
        position += width;
    return position;
}

int LayAutomaticSeams(const plan::ContourSet &work, double figureWidth, double first,
                      double usableWidth, int page, double offset, std::vector<SeamHit> &hits,
                      std::vector<double> &seamX)
{
    double position = StepDownTo(first, usableWidth, 0);
    position = OffsetSeam(position, page, offset);
    position -= SeamInset;
    position = StepUpAbove(position, usableWidth, FirstSeamMinimum);
    hits.clear();
    seamX.clear();
    int seamCount = 0;
    // a figure a whole number of widths wide put its last seam on its right edge, less the inset:
    // a sliver strip and a strip's film for nothing
    while (position < figureWidth - SameCrossing) {
        AddSeamCrossings(work, seamCount, position, 10000, hits);
        seamX.push_back(position);
        position += usableWidth;
        ++seamCount;
    }
    return seamCount;
}

void OrderSeamHits(std::vector<SeamHit> &hits, int seamCount, std::vector<SeamHit> &scratch)
{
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
        if (count <= 2)
            continue;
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
        for (std::size_t j = 0; j + 1 < ys.size(); j += 2)
            segments.push_back({x, ys[j + 1], ys[j], ys[j] / k - ys[j + 1] / k});
    }
    return segments;
}

} // namespace cutting
