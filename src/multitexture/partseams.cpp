/*
 * Lays the parallel strip edges of a part order over the part's outline and returns the segments
 * where they cross it, in plan coordinates. The seam statement of the order's script picks a pair
 * of points; the outline is turned until the wanted seam direction is vertical and shifted to
 * start at zero, so that a seam becomes a plain x position. Crossings are gathered per seam,
 * joined into segments and turned back by the same angles.
 */
#include "multitexture/partseams.h"

#include "outline/script.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace multitexture {

namespace {

// More seams than this over one part means a strip width no film has.
constexpr double MaxSeams = 100000;
// The strip width, cm, of a texture whose roll gives none: what the cutting layout falls back to.
constexpr double NoWidthStrip = 100;

struct SeamHit {
    int seam = 0;
    double x = 0;
    double y = 0;
};

PlanPoint Turn(PlanPoint p, double angle)
{
    return {p.x * std::cos(angle) - p.y * std::sin(angle),
            p.x * std::sin(angle) + p.y * std::cos(angle)};
}

bool SameAtHundredths(double a, double b)
{
    // Both values are cut to whole hundredths, so this is not a distance: 12.341 and 12.349 agree,
    // 12.349 and 12.351 do not.
    return std::trunc(a * 100) == std::trunc(b * 100);
}

outline::SeamStatement SeamOf(const std::string &script)
{
    outline::SeamStatement seam;
    const std::vector<std::string> statements = outline::SplitStatements(script);
    for (std::size_t k = 1; k < statements.size(); ++k)
        if (const auto read = outline::ReadShovStatement(statements[k]))
            seam = *read; // the last seam statement holds
    return seam;
}

// The pair numbered `line`: the sides, then (i, j) with j >= i + 2; none beyond them.
std::optional<std::pair<int, int>> PairOf(int line, int n)
{
    if (line < 0)
        return std::nullopt;
    if (line < n)
        return std::pair{line, (line + 1) % n};
    int number = n;
    for (int i = 0; i < n; ++i)
        for (int j = i + 2; j < n; ++j)
            if (number++ == line)
                return std::pair{i, j};
    return std::nullopt;
}

} // namespace

std::vector<SeamSegment> PartSeamSegments(const std::vector<PlanPoint> &points,
                                          const PartOrderLayout &order, double &alpha)
{
    const int n = static_cast<int>(points.size());
    // The shrink widens the strip: kusad 0.2 gives 1.25, so a 320 cm roll covers 400 cm. From 1
    // upwards the quotient would be infinite or negative, so the roll width is used as it is.
    const double stretch = order.kusad < 1 ? 1 / (1 - order.kusad) : 1.0;
    // a texture without a width kept the lattice from moving on; its cut lays 100 cm strips
    const double w = order.rollWidth * stretch > 0 ? order.rollWidth * stretch : NoWidthStrip;
    if (n < 2 || !std::isfinite(w))
        return {};
    const outline::SeamStatement seam = SeamOf(order.script);
    const bool perpendicular = seam.orientation != 0;

    std::vector<PlanPoint> turned = points;
    if (!(points[0] == points[1]))
        alpha = std::atan2(points[1].x - points[0].x, points[1].y - points[0].y);
    for (PlanPoint &p : turned)
        p = Turn(p, alpha);
    // Without such a pair both ends fall on point 0, beta stays 0 and the seams run along the
    // first side, or across it when perpendicular takes off a quarter turn.
    const std::optional<std::pair<int, int>> pair = PairOf(seam.line, n);
    const int a = pair ? pair->first : 0;
    const int b = pair ? pair->second : 0;
    double beta = 0;
    if (!(turned[static_cast<std::size_t>(a)] == turned[static_cast<std::size_t>(b)]))
        beta = std::atan2(turned[static_cast<std::size_t>(b)].x - turned[static_cast<std::size_t>(a)].x,
                          turned[static_cast<std::size_t>(b)].y - turned[static_cast<std::size_t>(a)].y);
    if (perpendicular)
        beta -= std::numbers::pi / 2;
    for (PlanPoint &p : turned)
        p = Turn(p, beta);
    double minX = 100000, minY = 100000, maxX = -100000, maxY = -100000;
    for (const PlanPoint &p : turned) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    for (PlanPoint &p : turned)
        p = {p.x - minX, p.y - minY};
    const double width = maxX - minX;
    if (width / w > MaxSeams)
        return {};

    const PlanPoint &pa = turned[static_cast<std::size_t>(a)];
    const PlanPoint &pb = turned[static_cast<std::size_t>(b)];
    double x0 = pa.x;
    const double middle = pa.x + (pb.x - pa.x) * 0.5;
    // Taking off half a strip centres a strip, not a seam, on the reference: with width 300, w 100
    // and no offset, reference 6 ends in seams at 100 and 200, reference 5 in 50, 150 and 250.
    if (perpendicular) {
        switch (seam.reference) {
        case 1: x0 = middle; break;
        case 2: x0 = middle - w * 0.5; break;
        case 3: x0 = 0; break;
        case 4: x0 = width; break;
        case 5: x0 = width * 0.5; break;
        case 6: x0 = width * 0.5 - w * 0.5; break;
        default: break;
        }
    } else if (seam.reference == 1) {
        x0 = width * 0.5;
    } else if (seam.reference == 2) {
        x0 = width * 0.5 - w * 0.5;
    }
    // With w = 100, an x0 of 250 becomes -50; an offset of 30 with page 0 makes it -80, and the
    // last step lifts it to 20.
    if (x0 > 0.01)
        x0 -= std::ceil(x0 / w) * w; // the lattice's last position at or below 0
    if (seam.offset > 0)
        x0 += seam.page != 0 ? seam.offset : -seam.offset;
    if (x0 <= 0.01)
        x0 += (std::floor((0.01 - x0) / w) + 1) * w; // the first position above 0.01 cm

    std::vector<SeamHit> hits;
    int seams = 0;
    for (; x0 < width; x0 += w, ++seams) {
        for (int v = 0; v < n; ++v) {
            const PlanPoint &prev = turned[static_cast<std::size_t>((v + n - 1) % n)];
            const PlanPoint &here = turned[static_cast<std::size_t>(v)];
            const PlanPoint &next = turned[static_cast<std::size_t>((v + 1) % n)];
            // A corner exactly on the seam fails the strict crossing test of both its sides, so it
            // is added here, provided the outline passes through the seam there and does not turn
            // back.
            if (SameAtHundredths(here.x, x0)
                && ((prev.x < here.x && here.x < next.x) || (prev.x > here.x && here.x > next.x)))
                hits.push_back({seams, x0, here.y});
            if (SameAtHundredths(here.x, x0) && SameAtHundredths(next.x, x0)) {
                hits.push_back({seams, x0, here.y});
                hits.push_back({seams, x0, next.y});
            } else if ((here.x < x0 && x0 < next.x) || (here.x > x0 && x0 > next.x)) {
                hits.push_back(
                    {seams, x0, here.y + (x0 - here.x) * (next.y - here.y) / (next.x - here.x)});
            }
        }
    }

    // Undoes the shift and the two turns in reverse order; in another order the points would land
    // elsewhere on the plan.
    const auto back = [&](double x, double y) {
        return Turn(Turn({x + minX, y + minY}, -beta), -alpha);
    };
    std::vector<SeamSegment> segments;
    for (int s = 0; s < seams; ++s) {
        std::vector<SeamHit> line;
        for (const SeamHit &hit : hits)
            if (hit.seam == s)
                line.push_back(hit);
        if (line.empty())
            continue;
        // The seam leaves the outline and enters it again: hits at y 90, 70, 40 and 10 give the
        // segments 90-70 and 40-10, with the gap left free.
        if (line.size() >= 4) {
            std::ranges::stable_sort(line, [](const SeamHit &l, const SeamHit &r) {
                return l.y > r.y;
            });
            for (std::size_t k = 0; k + 1 < line.size(); k += 2)
                segments.emplace_back(back(line[k].x, line[k].y),
                                      back(line[k + 1].x, line[k + 1].y));
            continue;
        }
        // Up to three hits make one segment from the lowest to the highest; a single hit gives one
        // of no length.
        const auto [low, high] = std::ranges::minmax_element(
            line, [](const SeamHit &l, const SeamHit &r) { return l.y < r.y; });
        segments.emplace_back(back(low->x, low->y), back(high->x, high->y));
    }
    return segments;
}

} // namespace multitexture
