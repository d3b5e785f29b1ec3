/*
 * Turns a usable strip width and a starting position into vertical seams, finds where they meet
 * the contours and reduces those crossings to measured pieces. LayAutomaticSeams brings the start
 * onto the figure with the two step functions and collects raw hits through AddSeamCrossings,
 * which can report one meeting twice. OrderSeamHits therefore has to run before hits are counted
 * or paired; SeamSegments sorts for itself but removes no doubles. HitsBySeam and HitsBySide store
 * indices into the hit list, so they must be built anew once that list changes.
 */
#include "cutting/seams.h"

#include "outline/sidecolumns.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>

namespace cutting {

// an order file brings no more manual cuts than a layout takes
static_assert(outline::MaxManualCuts <= MaxSeamCount);

namespace {

constexpr double SeamInset = 0.001;      // keeps a seam off a vertex at a whole width
constexpr double FirstSeamMinimum = 0.5; // a first seam closer to the left edge cuts nothing
constexpr double SameCrossing = 0.1;     // cm along a seam: crossings closer than this are one
constexpr double ManySteps = MaxSeamCount; // beyond this many widths a position jumps
constexpr int StepsAfterJump = 4; // a jump lands within a width or two, less its rounding

// The indices of the hits that have a key, sorted stably by it, with their keys.
template <class Key>
void SortByKey(std::size_t count, Key key, std::vector<std::size_t> &keys,
               std::vector<std::size_t> &order)
{
    order.clear();
    for (std::size_t k = 0; k < count; ++k)
        if (key(k))
            order.push_back(k);
    // The comparison calls `key` again for both elements, so it has to be cheap and give the same
    // answer throughout; the dereference is sound because indices without a key were left out
    // above.
    StableSort(order.begin(), order.end(),
               [&key](std::size_t a, std::size_t b) { return *key(a) < *key(b); });
    keys.resize(order.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        keys[k] = *key(order[k]);
}

// The entries of one key: from the cursor on when the keys are asked in ascending order.
std::span<const std::size_t> OfKey(const std::vector<std::size_t> &keys,
                                   const std::vector<std::size_t> &order, std::size_t key,
                                   std::size_t &cursor)
{
    // The search runs again only when the cursor has passed the key. With keys 0, 0, 2, 5 and the
    // cursor at 2, asking for 5 walks one step to 3, while asking for 0 sees keys[1] >= 0 and goes
    // back to index 0.
    if (cursor > keys.size() || (cursor > 0 && keys[cursor - 1] >= key))
        cursor = static_cast<std::size_t>(std::lower_bound(keys.begin(), keys.end(), key) -
                                          keys.begin());
    while (cursor < keys.size() && keys[cursor] < key)
        ++cursor;
    // The cursor stays at the first entry of the key and not behind the last, so the same key can
    // be asked twice in a row without a new search.
    std::size_t end = cursor;
    while (end < keys.size() && keys[end] == key)
        ++end;
    return std::span<const std::size_t>(order).subspan(cursor, end - cursor);
}

double XAt(const plan::ContourSet &work, const ContourPoint &point)
{
    // A point that the contours do not have counts as x = 0, so an empty figure still yields a
    // starting position.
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
    // A fraction of 0.1 gives 1 / 0.9 = 1.111 room per film and 0.9 film per room. A fraction that
    // is not a number fails both comparisons and leaves the factors at 1.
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
    // The shift counts by its size, whatever its sign: roll 320, shift -20 and factor 1.1 give 300
    // * 1.1 = 330. A shift equal to the roll is kept, leaves width 0 and so ends in the fallback.
    if (std::abs(seamShift) > rollWidth) {
        ++result.messages;
        result.seamShift = 0;
    }
    result.width = (rollWidth - std::abs(result.seamShift)) * roomPerFilmX;
    // Written as a negation so that a width that is not a number takes the fallback too. Roll 5
    // with shift 6 passes through both branches and counts two messages, or one while optimising.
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
    // The modes that subtract half a usable width centre a strip instead of a seam. For a figure
    // 500 wide and a width of 300, mode 6 gives 250 - 150 = 100; the next seam falls at 400, and
    // the strip between them has its middle at 250.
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
    // Coordinates are compared after truncation, because equality of doubles would miss vertices
    // meant to lie on the seam. At scale 10000 a seam at 149.999 and a vertex at 149.99905 both
    // become 1499990 and count as the same place.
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
            // The strict comparisons on both neighbours let only a contour that goes on in the
            // same direction count here. A corner that touches the seam and turns back gives no
            // vertex hit.
            if (hereOnSeam && ((previous.x < here.x && here.x < next.x) ||
                               (previous.x > here.x && here.x > next.x))) {
                record(here.y); // the contour passes through the seam at the vertex
                found = true;
            }
            // Both ends are recorded under the same first vertex; OrderSeamHits relies on that
            // equal point number when it has to drop one of them.
            if (hereOnSeam && std::trunc(next.x * scale) == seamStep) {
                record(here.y); // the side lies on the seam
                record(next.y);
            } else if (!found && ((here.x < s && s < next.x) || (here.x > s && s > next.x))) {
                // Strict inequalities keep the divisor from being zero, and `found` stops a vertex
                // hit from being repeated by its own side. A side from (0, 0) to (10, 5) meets s =
                // 4 at 4 * 5 / 10 = 2. The side before a vertex hit may still add a crossing close
                // by, which OrderSeamHits thins out.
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
    // A result of the stepping lies above limit - width and at most at the limit: 730 with width
    // 300 and limit 0 goes 430, 130, -170. A position already there, or input that cannot be
    // stepped, comes back unchanged.
    if (!(width > 0) || !std::isfinite(position) || !std::isfinite(limit) || position <= limit)
        return position;
    const double widths = (position - limit) / width;
    int steps = static_cast<int>(ManySteps) + 2;
    if (widths > ManySteps) {
        // Going one width short of the quotient leaves between one and two widths for the loop, so
        // rounding in a long jump cannot overshoot. A jump too large for a double puts the
        // position at the limit.
        const double jump = std::floor(widths - 1) * width;
        position = std::isfinite(jump) ? position - jump : limit;
        steps = StepsAfterJump;
    }
    for (; position > limit && steps > 0; --steps)
        position -= width;
    // a width far below the position's rounding never gets there: the limit is as good
    return position <= limit && position > limit - width ? position : limit;
}

double StepUpAbove(double position, double width, double limit)
{
    // The mirror of StepDownTo with a strict bound: a position equal to the limit still moves, and
    // the result lies above the limit by at most one width.
    if (!(width > 0) || !std::isfinite(position) || !std::isfinite(limit) || position > limit)
        return position;
    const double widths = (limit - position) / width;
    int steps = static_cast<int>(ManySteps) + 2;
    if (widths > ManySteps) {
        const double jump = std::floor(widths - 1) * width;
        position = std::isfinite(jump) ? position + jump : limit;
        steps = StepsAfterJump;
    }
    for (; position <= limit && steps > 0; --steps)
        position += width;
    if (position > limit && position <= limit + width)
        return position;
    // nextafter covers a width so small that limit + width rounds back to the limit, which would
    // break the promise of a position above it.
    return std::max(limit + width, std::nextafter(limit, HUGE_VAL)); // as above
}

bool SeamsWithinReach(double figureWidth, double usableWidth, bool manualCuts,
                      std::size_t cutCount)
{
    // Manual cuts are judged by their number alone, automatic seams by the quotient alone. A
    // quotient that is infinite or not a number fails the comparison and gives false.
    if (manualCuts)
        return cutCount <= static_cast<std::size_t>(MaxSeamCount);
    // seams start above 0.5 and stop short of the right edge: at most one per width
    return figureWidth / usableWidth <= MaxSeamCount;
}

int LayAutomaticSeams(const plan::ContourSet &work, double figureWidth, double first,
                      double usableWidth, int page, double offset, std::vector<SeamHit> &hits,
                      std::vector<double> &seamX)
{
    // With first 730, width 300, page 1, offset 20 and a figure 700 wide: down to -170, offset to
    // -150, inset to -150.001, up to 149.999. Seams fall at 149.999 and 449.999; 749.999 is past
    // the edge, so two are laid. The width must be positive, since it alone moves the loop on.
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
        // The seam number passed on is also the index of its x in `seamX`, including for a seam
        // that crosses nothing.
        AddSeamCrossings(work, seamCount, position, 10000, hits);
        seamX.push_back(position);
        position += usableWidth;
        ++seamCount;
    }
    return seamCount;
}

bool LowerY(double a, double b)
{
    return a < b || (!std::isnan(a) && std::isnan(b));
}

void OrderSeamHits(std::vector<SeamHit> &hits, int seamCount, std::vector<SeamHit> &scratch)
{
    scratch.clear();
    for (const SeamHit &hit : hits)
        if (hit.seam >= 0 && hit.seam < seamCount)
            scratch.push_back(hit);
    // by seam, then y; equal values keep their order
    StableSort(scratch.begin(), scratch.end(), [](const SeamHit &a, const SeamHit &b) {
        return a.seam != b.seam ? a.seam < b.seam : LowerY(a.y, b.y);
    });
    const auto seamEnd = [&scratch](std::size_t begin) {
        std::size_t end = begin;
        while (end < scratch.size() && scratch[end].seam == scratch[begin].seam)
            ++end;
        return end;
    };
    // of crossings closer than SameCrossing the last stays, where a seam has more than two
    std::size_t kept = 0;
    // Thinning works in place: `kept` never runs ahead of `k`, so entries still to be read are
    // untouched. Crossings at 0, 50, 50.05 and 120 lose the 50. A seam with just two crossings is
    // exempt, so a sliver thinner than 0.1 keeps both ends.
    for (std::size_t begin = 0; begin < scratch.size();) {
        const std::size_t end = seamEnd(begin);
        for (std::size_t k = begin; k < end; ++k)
            if (end - begin <= 2 || k + 1 == end ||
                std::abs(scratch[k + 1].y - scratch[k].y) > SameCrossing)
                scratch[kept++] = scratch[k];
        begin = end;
    }
    scratch.resize(kept);
    hits.clear();
    for (std::size_t begin = 0; begin < scratch.size();) {
        const std::size_t end = seamEnd(begin);
        // Parity is taken after the thinning, since that can turn an even seam odd. Points 4, 4, 7
        // are odd and lose the first 4, leaving a pair; an even seam keeps its repeated points.
        const bool odd = (end - begin) % 2 == 1;
        for (std::size_t k = begin; k < end; ++k) {
            const bool samePointFollows = k + 1 < end && scratch[k + 1].point == scratch[k].point;
            if (!odd || !samePointFollows)
                hits.push_back(scratch[k]);
        }
        begin = end;
    }
}

HitsBySeam::HitsBySeam(const std::vector<SeamHit> &hits, int seamCount)
{
    // The stable sort keeps list order within a seam, so hits that went through OrderSeamHits come
    // back with y ascending.
    SortByKey(
        hits.size(),
        [&hits, seamCount](std::size_t k) -> std::optional<std::size_t> {
            if (hits[k].seam < 0 || hits[k].seam >= seamCount)
                return std::nullopt;
            return static_cast<std::size_t>(hits[k].seam);
        },
        m_keys, m_order);
}

std::span<const std::size_t> HitsBySeam::Of(int seam) const
{
    // A negative number would become a huge key in the conversion below. The call moves `m_cursor`
    // although it is const, so one object must not be asked from two threads at once.
    if (seam < 0)
        return {};
    return OfKey(m_keys, m_order, static_cast<std::size_t>(seam), m_cursor);
}

HitsBySide::HitsBySide(const plan::ContourSet &work, const std::vector<SeamHit> &hits)
{
    // Sides are numbered through all contours: with contours of 4 and 3 points `m_first` is 0, 4,
    // 7, and point 2 of contour 1 has key 6.
    m_first.assign(work.size() + 1, 0);
    for (std::size_t c = 0; c < work.size(); ++c)
        m_first[c + 1] = m_first[c] + work[c].size();
    SortByKey(
        hits.size(),
        [&](std::size_t k) -> std::optional<std::size_t> {
            const SeamHit &hit = hits[k];
            // The contour is checked first because the last test indexes `work` with it.
            if (hit.contour < 0 || static_cast<std::size_t>(hit.contour) >= work.size() ||
                hit.point < 0 ||
                static_cast<std::size_t>(hit.point) >= work[hit.contour].size())
                return std::nullopt;
            return m_first[hit.contour] + static_cast<std::size_t>(hit.point);
        },
        m_keys, m_order);
}

std::span<const std::size_t> HitsBySide::OfKey(std::size_t key) const
{
    // The qualifier is needed: inside the class the member of the same name hides the free
    // function.
    return cutting::OfKey(m_keys, m_order, key, m_cursor);
}

std::vector<SeamSegment> SeamSegments(const std::vector<SeamHit> &hits, int seamCount,
                                      double figureHeight, double k)
{
    std::vector<SeamSegment> segments;
    std::vector<double> ys;
    const HitsBySeam bySeam(hits, seamCount);
    for (int s = 0; s < seamCount; ++s) {
        ys.clear();
        double x = 0;
        for (std::size_t index : bySeam.Of(s)) {
            ys.push_back(hits[index].y);
            x = hits[index].x;
        }
        if (ys.empty())
            continue;
        // A single crossing gives a piece of length 0. The starting values none and -1 lie outside
        // a figure that spans 0 to figureHeight, so they show whether a usable y was met.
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
        std::sort(ys.begin(), ys.end(), [](double a, double b) { return LowerY(b, a); });
        // Crossings 300, 200, 150 and 40 give the pieces 200 to 300 and 40 to 150; the gap from
        // 150 to 200 lies outside the figure.
        for (std::size_t j = 0; j + 1 < ys.size(); j += 2)
            segments.push_back({x, ys[j + 1], ys[j], ys[j] / k - ys[j + 1] / k});
    }
    return segments;
}

} // namespace cutting
