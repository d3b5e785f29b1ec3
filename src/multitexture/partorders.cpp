/*
 * Turns the parts of a split ceiling into the script and soldering note of each part's order, and
 * checks a split for leftover points, missing area and parts that enclose nothing. PartOrderTexts
 * ties the pieces together: it passes over parts that cannot be built, writes the distances
 * between corners, adds the parts lying inside as cut-outs and lists the sides to solder.
 * Neighbours are found by comparing corner points, not by stored links, so parts that meet must
 * hold equal points. Results keep the row order of the split, dead rows included, and no state is
 * kept between calls.
 */
#include "multitexture/partorders.h"

#include "outline/cornername.h"
#include "session/numformat.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace multitexture {

namespace {

bool Live(const PlanPart &part)
{
    return part.number > -1;
}

bool Holds(const std::vector<PlanPoint> &points, PlanPoint point)
{
    return std::ranges::find(points, point) != points.end();
}

// Radians from -π to π, measured from the x axis. Two equal points have no direction and count as
// 0.
double Direction(PlanPoint from, PlanPoint to)
{
    return from == to ? 0.0 : std::atan2(to.y - from.y, to.x - from.x);
}

void AppendSide(std::string &text, int first, int second)
{
    text += outline::CornerName(first) + outline::CornerName(second) + ' ';
}

// A built corner at the precision its script stores: the build's noise (400.00003 for 400)
// wrote 499.9999 for a side of 500.
PlanPoint Stored(PlanPoint point)
{
    return {std::round(point.x * 1e4) / 1e4, std::round(point.y * 1e4) / 1e4};
}

void AppendDistance(std::string &script, const std::vector<PlanPoint> &points, int i, int j)
{
    script += std::to_string(i) + '_' + std::to_string(j) + '=';
    script += session::FloatToFixed(plan::Distance(Stored(points[static_cast<std::size_t>(i)]),
                                                   Stored(points[static_cast<std::size_t>(j)])),
                                    4);
    script += ';';
}

// Writes the sides in order, with extra distances from the first corners put in right after side
// 0_1. Four corners give 0_1, 0_2, 0_3, 1_3, 1_2, 2_3, 3_0; the closing side thus appears in both
// directions.
std::string Script(const std::vector<PlanPoint> &points)
{
    const int n = static_cast<int>(points.size());
    std::string script = "Last=" + std::to_string(n) + ';';
    for (int r = 0; r < n; ++r) {
        if (r == n - 1) {
            AppendDistance(script, points, n - 1, 0);
            break;
        }
        AppendDistance(script, points, r, r + 1);
        // Three sides already fix a triangle, so it gets no diagonals. From four corners on they
        // start at corners 0 and 1, and from six on at corner 2 as well.
        if (r != 0 || n <= 3)
            continue;
        for (int i = 0; i <= (n >= 6 ? 2 : 1); ++i)
            for (int j = i + 2; j < n; ++j)
                AppendDistance(script, points, i, j);
    }
    return script;
}

std::string Fixed2(double value)
{
    return session::FloatToFixed(value, 2);
}

// The cut-out of an enclosed part, its points relative to the first corner of the part and
// turned by the direction of its first side.
std::string CutOutStatement(int number, const std::vector<PlanPoint> &part,
                            const std::vector<PlanPoint> &cutOut)
{
    // Uses the part's first corner unchecked, so the part must not be empty. Rounding as in the
    // script keeps the cut-out in the same frame as the distances written there.
    const PlanPoint p0 = Stored(part[0]);
    const double a = part.size() > 1 ? Direction(p0, Stored(part[1])) : 0.0;
    const std::string m = std::to_string(cutOut.size());
    std::string text = "Form" + std::to_string(number) + "(15,2," + m + ",0," + m;
    for (const PlanPoint &stored : cutOut) {
        const PlanPoint q = Stored(stored);
        const double dx = q.x - p0.x;
        const double dy = q.y - p0.y;
        // The first number is the offset to the right of the part's first side, the second the
        // distance along it. With the first corner at (0, 0) and the side running along x, a point
        // at (30, -20) gives 20 and then 30.
        text += ',' + Fixed2(dx * std::sin(a) - dy * std::cos(a));
        text += ',' + Fixed2(dx * std::cos(a) + dy * std::sin(a));
    }
    return text + ");";
}

bool AllInside(const std::vector<PlanPoint> &points, const std::vector<PlanPoint> &part)
{
    // True for an empty list, which is why callers rule out parts without points first.
    return std::ranges::all_of(points, [&](PlanPoint p) { return InsidePart(p, part); });
}

} // namespace

double PartSignedArea(const std::vector<PlanPoint> &points)
{
    const std::size_t n = points.size();
    double area = 0;
    for (std::size_t j = 0; j < n; ++j) {
        const PlanPoint &prev = points[(j + n - 1) % n];
        const PlanPoint &here = points[j];
        // Adds the signed trapezoid under each side, the side from the last point to the first
        // included. The square (0,0), (0,100), (100,100), (100,0) gives 10000; walked the other
        // way it gives -10000.
        area += (here.x - prev.x) * (here.y + prev.y) / 2;
    }
    return area;
}

bool InsidePart(PlanPoint point, const std::vector<PlanPoint> &part)
{
    const std::size_t n = part.size();
    bool inside = false;
    for (std::size_t j = 0; j < n; ++j) {
        const PlanPoint &pj = part[j];
        const PlanPoint &pv = part[(j + n - 1) % n];
        const double x = point.x;
        const double y = point.y;
        // Flips for each side that lies to the left of the point at its height; level sides match
        // neither branch. In a square from 0 to 100 the point (50, 50) has only the left side
        // there, so one flip leaves it inside.
        if (pj.y < pv.y && pj.y <= y && y <= pv.y
            && (x - pj.x) * (pv.y - pj.y) > (y - pj.y) * (pv.x - pj.x))
            inside = !inside;
        else if (pj.y > pv.y && pv.y <= y && y <= pj.y
                 && (x - pj.x) * (pv.y - pj.y) < (y - pj.y) * (pv.x - pj.x))
            inside = !inside;
    }
    return inside;
}

// Parts side by side within a frame are each cut out of it, or the frame's order would cover
// them again.
std::vector<std::size_t> EnclosedParts(const std::vector<std::vector<PlanPoint>> &points,
                                       std::size_t count, std::size_t p)
{
    std::vector<char> within(count, 0);
    // First pass: candidates have all their corners inside p and none in common with it. The
    // second pass needs this list complete, because it judges each candidate by its neighbours.
    for (std::size_t o = 0; o < count; ++o)
        within[o] = o != p && !points[o].empty() && AllInside(points[o], points[p]) &&
                    std::ranges::none_of(points[o],
                                         [&](PlanPoint q) { return Holds(points[p], q); });
    std::vector<std::size_t> enclosed;
    for (std::size_t s = 0; s < count; ++s) {
        if (!within[s])
            continue;
        // A candidate that shares a corner with a part outside this list is no hole of p. If B
        // lies within p but touches C, and C shares a corner with p, then B is dropped as well.
        const bool touchesOutside = std::ranges::any_of(points[s], [&](PlanPoint q) {
            for (std::size_t o = 0; o < count; ++o)
                if (o != s && !within[o] && Holds(points[o], q))
                    return true;
            return false;
        });
        if (!touchesOutside)
            enclosed.push_back(s);
    }
    // a part inside another enclosed part is that part's cut-out, not a second hole here
    std::erase_if(enclosed, [&](std::size_t s) {
        return std::ranges::any_of(enclosed, [&](std::size_t o) {
            return o != s && AllInside(points[s], points[o]) &&
                   std::ranges::none_of(points[s],
                                        [&](PlanPoint q) { return Holds(points[o], q); });
        });
    });
    return enclosed;
}

bool SharedInHole(const std::vector<std::vector<PlanPoint>> &points,
                  const std::vector<std::size_t> &enclosed, std::size_t s, PlanPoint from,
                  PlanPoint to)
{
    return std::ranges::any_of(enclosed, [&](std::size_t o) {
        return o != s && Holds(points[o], from) && Holds(points[o], to);
    });
}

double ChainTurn(const std::vector<PlanPoint> &chain)
{
    double sum = 0;
    for (std::size_t i = 0; i + 2 < chain.size(); ++i) {
        // The difference is brought back into one half turn either way. Going from a direction of
        // 170° to -170° gives -340°, which becomes a left turn of 20°. Fewer than three points
        // give a sum of 0.
        double d = Direction(chain[i + 1], chain[i + 2]) - Direction(chain[i], chain[i + 1]);
        if (d > std::numbers::pi)
            d -= 2 * std::numbers::pi;
        if (d < -std::numbers::pi)
            d += 2 * std::numbers::pi;
        sum += d;
    }
    return sum;
}

bool HasUnusedPoint(const MultiPlan &plan)
{
    return std::ranges::any_of(plan.AllPoints, [&](PlanPoint point) {
        for (std::size_t i = 0; i < plan.Parts.size(); ++i)
            if (Live(plan.Parts[i]) && Holds(plan.PartPoints[i], point))
                return false;
        return true;
    });
}

bool AreaShort(const MultiPlan &plan, const std::vector<PlanPoint> &outline)
{
    double parts = 0;
    for (std::size_t i = 0; i < plan.Parts.size(); ++i)
        if (Live(plan.Parts[i]))
            parts += PartSignedArea(plan.PartPoints[i]);
    // Both areas are rounded up to whole thousands, so the 1.1 asks for a gap of two. An outline
    // of 12300 against parts of 10900 compares 13 with 12.1 and is short; against 11200 it
    // compares 13 with 13.1 and is not. The areas are signed, so this relies on parts and outline
    // being walked clockwise.
    return std::ceil(PartSignedArea(outline) * 0.001) > std::ceil(parts * 0.001) + 1.1;
}

std::vector<std::size_t> UnbuildableParts(const MultiPlan &plan)
{
    constexpr double NoArea = 1e-6; // cm²: points along one line leave only rounding
    std::vector<std::size_t> rows;
    for (std::size_t p = 0; p < plan.Parts.size() && p < plan.PartPoints.size(); ++p)
        if (Live(plan.Parts[p]) && (plan.PartPoints[p].size() < 3 ||
                                    std::abs(PartSignedArea(plan.PartPoints[p])) < NoArea))
            rows.push_back(p);
    return rows;
}

std::vector<PartOrderText> PartOrderTexts(const MultiPlan &plan,
                                          const std::string &solderingHeading)
{
    const auto &points = plan.PartPoints;
    const std::size_t count = std::min(plan.Parts.size(), points.size());
    std::vector<PartOrderText> texts(count);
    const std::vector<std::size_t> unbuildable = UnbuildableParts(plan);
    for (std::size_t p = 0; p < count; ++p) {
        // Skipped rows keep their place with an empty script, and WritePartOrders takes that as
        // the sign to make no order for them.
        if (!Live(plan.Parts[p]) || points[p].empty() || std::ranges::count(unbuildable, p) > 0)
            continue;
        const std::vector<PlanPoint> &part = points[p];
        const int n = static_cast<int>(part.size());
        PartOrderText &text = texts[p];
        text.soldering = solderingHeading;
        for (int r = 0; r < n; ++r) {
            const PlanPoint first = part[static_cast<std::size_t>(r)];
            const PlanPoint second = part[static_cast<std::size_t>((r + 1) % n)];
            // A side is soldered to another part when that part holds both its end corners. It is
            // listed once for each such part.
            for (std::size_t j = 0; j < count; ++j)
                if (j != p && Holds(points[j], first) && Holds(points[j], second))
                    AppendSide(text.soldering, r, (r + 1) % n);
        }
        text.script = Script(part);
        const std::vector<std::size_t> enclosed = EnclosedParts(points, count, p);
        int cutOuts = 0;
        // Corners of the cut-outs are numbered on from the part's own. With four corners and a
        // cut-out of four, the cut-out takes 4 to 7 and its last side runs from 7 back to 4; the
        // next cut-out starts at 8. The counter advances past omitted sides too, keeping later
        // numbers right.
        int corner = n;
        for (const std::size_t s : enclosed) {
            text.script += CutOutStatement(++cutOuts, part, points[s]);
            const std::vector<PlanPoint> &cut = points[s];
            const int m = static_cast<int>(cut.size());
            for (int b = 1; b <= m; ++b, ++corner) {
                // no film of this part meets a side two cut-outs share
                if (!SharedInHole(points, enclosed, s, cut[static_cast<std::size_t>(b - 1)],
                                  cut[static_cast<std::size_t>(b % m)]))
                    AppendSide(text.soldering, corner, b == m ? corner - m + 1 : corner + 1);
            }
        }
        // A part lying inside another one may share no corners with it, so the search above finds
        // nothing on that rim. All its sides are listed here instead.
        for (std::size_t u = 0; u < count; ++u)
            if (u != p && !points[u].empty() && AllInside(part, points[u]))
                for (int r = 0; r < n; ++r)
                    AppendSide(text.soldering, r, (r + 1) % n);
    }
    return texts;
}

} // namespace multitexture
