/*
 * Compares the built outline with other outlines of the same corner count and reports an
 * unmeasured length that tells the built one from the first that differs in area. TieOf drops the
 * others whose area is too close, lists the areas of the rest, and takes the moved corners and the
 * two lengths from the first one kept. CornersElsewhere finds those corners by laying one outline
 * on the other, and RunsInside tells whether a tape between two corners stays in the room. TieText
 * then fills the result into a text with placeholders. Coordinates are in cm, areas in the result
 * in m².
 */
#include "plan/outlinetie.h"

#include "outline/cornername.h"
#include "plan/selfcrossing.h"
#include "session/numformat.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace plan {

namespace {

constexpr double SquareCmPerM2 = 10000;
// A corner's shift and a pair's difference in length must both exceed this to count; exactly 1 cm
// does not.
constexpr double Apart = 1.0; // cm: what a tape tells apart

std::size_t Index(int i)
{
    return static_cast<std::size_t>(i);
}

double Area(std::span<const PlanPoint> corners)
{
    // Shoelace sum: a 400 by 300 rectangle from the origin gives 0 + 120000 + 120000 + 0, halved
    // to 120000 cm², or 12 m². The sign depends on the direction the corners run in, hence the abs
    // on return.
    double twice = 0;
    for (std::size_t k = 0; k < corners.size(); ++k) {
        const PlanPoint &a = corners[k];
        const PlanPoint &b = corners[(k + 1) % corners.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) / 2;
}

bool Inside(std::span<const PlanPoint> outline, const PlanPoint &point)
{
    bool inside = false;
    // Starting last at the final corner brings in the closing side.
    for (std::size_t k = 0, last = outline.size() - 1; k < outline.size(); last = k++) {
        const PlanPoint &a = outline[k];
        const PlanPoint &b = outline[last];
        // Even-odd count of the sides crossed by a ray towards larger x. The first test also keeps
        // level sides out, so the division never meets a zero height.
        if ((a.y > point.y) != (b.y > point.y)
            && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// The tape from corner i to corner j runs inside the room: it crosses no side and its middle
// lies within.
bool RunsInside(std::span<const PlanPoint> outline, int i, int j)
{
    const int n = static_cast<int>(outline.size());
    const PlanPoint &a = outline[Index(i)];
    const PlanPoint &b = outline[Index(j)];
    for (int k = 0; k < n; ++k) {
        const int l = (k + 1) % n;
        // Sides that end at i or j touch the tape at that end anyway, so they say nothing about a
        // crossing.
        if (k == i || k == j || l == i || l == j)
            continue;
        if (SidesMeet(a, b, outline[Index(k)], outline[Index(l)]))
            return false;
    }
    // A tape across the mouth of a notch can cross no side and still run outside; its middle point
    // shows that.
    return Inside(outline, {(a.x + b.x) / 2, (a.y + b.y) / 2});
}

// The corners of the other outline that stand elsewhere once it is laid on the built one by the
// side that puts the most corners in their places.
std::vector<int> CornersElsewhere(std::span<const PlanPoint> built,
                                  std::span<const PlanPoint> other)
{
    const int n = static_cast<int>(built.size());
    std::optional<std::vector<int>> best;
    std::size_t bestKept = 0;
    for (int k = 0; k < n; ++k) {
        const int l = (k + 1) % n;
        const PlanPoint &b0 = built[Index(k)], &b1 = built[Index(l)];
        const PlanPoint &o0 = other[Index(k)], &o1 = other[Index(l)];
        // A side of no length has no direction to line up by.
        if (b0 == b1 || o0 == o1)
            continue;
        const double turn = Bearing(o0, o1) - Bearing(b0, b1);
        std::vector<int> elsewhere;
        for (int c = 0; c < n; ++c) {
            // Moves the side's first corner to the origin and turns about it; adding b0 next puts
            // that corner onto its built place. No mirroring is tried, so a mirrored outline shows
            // up as moved corners.
            const PlanPoint p = Turned({other[Index(c)].x - o0.x, other[Index(c)].y - o0.y}, turn);
            if (Distance({p.x + b0.x, p.y + b0.y}, built[Index(c)]) > Apart)
                elsewhere.push_back(c);
        }
        const std::size_t kept = Index(n) - elsewhere.size();
        // Strictly more, so among sides that keep equally many corners the first one stands. The
        // count is taken before the list is moved from.
        if (!best || kept > bestKept) {
            bestKept = kept;
            best = std::move(elsewhere);
        }
    }
    return best.value_or(std::vector<int>{});
}

} // namespace

std::optional<OutlineTie> TieOf(const SolverDistances &measured, std::span<const PlanPoint> built,
                                const std::vector<std::vector<PlanPoint>> &others, bool more)
{
    const int n = static_cast<int>(built.size());
    // Three sides already fix a triangle. The corner count must also match, since the same indices
    // are used for the measurements and the outline.
    if (n < 4 || measured.cornerCount != n)
        return std::nullopt;
    OutlineTie tie;
    tie.area = Area(built) / SquareCmPerM2;
    tie.more = more;
    const std::vector<PlanPoint> *first = nullptr;
    for (const std::vector<PlanPoint> &other : others) {
        if (static_cast<int>(other.size()) != n)
            continue;
        const double area = Area(other) / SquareCmPerM2;
        // The difference is taken as a share of the larger area, so it comes out the same
        // whichever outline is larger.
        if (std::abs(area - tie.area) <= TieAreaShare * std::max(area, tie.area))
            continue;
        // Points into the caller's list, which stays unchanged during the call. Later outlines
        // only add their area.
        if (!first)
            first = &other;
        tie.otherAreas.push_back(area);
    }
    if (!first)
        return std::nullopt;
    const std::vector<PlanPoint> &other = *first;
    tie.corners = CornersElsewhere(built, other);
    // the pair whose length differs most: inside both rooms, else inside the one built, else any
    double best[3] = {Apart, Apart, Apart};
    std::optional<std::pair<int, int>> pair[3];
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            // A pair already measured can't be suggested as the next one to measure.
            if (measured.At(i, j) > 0)
                continue;
            const double here = Distance(built[Index(i)], built[Index(j)]);
            const double there = Distance(other[Index(i)], other[Index(j)]);
            const double differs = std::abs(here - there);
            if (differs <= best[2])
                continue;
            const bool insideBuilt = RunsInside(built, i, j);
            const int rank = insideBuilt && RunsInside(other, i, j) ? 0 : insideBuilt ? 1 : 2;
            for (int r = rank; r < 3; ++r)
                if (differs > best[r]) {
                    best[r] = differs;
                    pair[r] = {i, j};
                }
        }
    for (const std::optional<std::pair<int, int>> &found : pair)
        if (found) {
            tie.i = found->first;
            tie.j = found->second;
            tie.length = Distance(built[Index(tie.i)], built[Index(tie.j)]);
            tie.otherLength = Distance(other[Index(tie.i)], other[Index(tie.j)]);
            return tie;
        }
    return std::nullopt; // every length that tells them apart is measured: no tie to tell
}

QString TieText(const OutlineTie &tie, const QString &text, int decimals)
{
    // Areas get at least two decimals even where lengths are shown with none, as m² are much
    // coarser than cm.
    const int areaDecimals = std::max(decimals, 2);
    QStringList others, corners;
    for (const double area : tie.otherAreas)
        others << session::FloatToFixedQ(area, areaDecimals);
    // Joined like another area, the ellipsis ends the list when the caller says there are more
    // outlines.
    if (tie.more)
        others << QStringLiteral("\u2026");
    for (const int corner : tie.corners)
        corners << QString::fromStdString(outline::CornerName(corner));
    // The order here fixes the placeholders: %1 built area, %2 other areas, %3 corners, %4 pair,
    // %5 built length, %6 other length. One call with all six replaces them in a single pass, so
    // inserted text is not searched for placeholders again.
    return text.arg(session::FloatToFixedQ(tie.area, areaDecimals),
                    others.join(QStringLiteral(", ")), corners.join(QStringLiteral(", ")),
                    QString::fromStdString(outline::PairName(tie.i, tie.j)),
                    session::FloatToFixedQ(tie.length, decimals),
                    session::FloatToFixedQ(tie.otherLength, decimals));
}

} // namespace plan
