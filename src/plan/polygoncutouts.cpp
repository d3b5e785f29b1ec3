// Polygon cut-outs: one solved from its sides and diagonals, one given by its points.
#include "plan/assemblysteps.h"

#include "plan/sidepolygoncache.h"
#include "session/stagebits.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plan {

namespace {

constexpr double Pi = std::numbers::pi;
// Passed to DistancePlacedPoint as its error slot and written to totals.errorSlot when the
// distances to the first side close no triangle.
constexpr int PolygonSlot = 12; // "Errors in input data of polygon"
constexpr int MaxSidePolygonPoints = 200; // the search grows steeply with the point count
constexpr double PlacementMarker = 555;   // a triple (555, 555, m) is no distance

// The three-point polygon, solved directly: point 0 at the origin, point 1 above it.
DistanceBuildResult SolveTriangle(const DistanceMatrix &d)
{
    DistanceBuildResult result;
    result.trial.assign(3, PlanPoint{});
    result.placed.assign(3, false);
    const double s01 = d[0][1];
    const double s12 = d[1][2];
    const double s02 = d[0][2];
    if (s01 > 0) {
        result.trial[1] = {0, s01};
        result.placed[0] = result.placed[1] = true;
    }
    if (s12 > 0 && s02 > 0) {
        // Law of cosines for the angle at point 1 between its sides to points 0 and 2. Sides 3
        // (0-1), 4 (1-2) and 5 (0-2) give cosine 0, kappa 90 degrees and point 2 at (4, 3), which
        // is 5 from the origin. A zero s01 makes the quotient infinite or NaN; both fail the range
        // test, so point 2 stays unplaced, as it does for lengths that close no triangle.
        const double cosine = (s01 * s01 + s12 * s12 - s02 * s02) / (2 * s12 * s01);
        if (std::abs(cosine) <= 1) {
            const double kappa = std::acos(cosine);
            result.trial[2] = result.trial[1] + s12 * PlanPoint{std::sin(kappa), -std::cos(kappa)};
            result.placed[2] = true;
        }
    }
    // Set even when a point is unplaced: CutOutSidePolygon clears it after scanning the placed
    // flags, so the triangle and the general solver share one check.
    result.busy = true;
    return result;
}

} // namespace

// Solves the polygon in a frame of its own, then moves and turns it onto the side. Both placements
// read trial y as the way along the first polygon side and trial x as the way across it, so a
// solver has to leave point 0 at the origin and point 1 on the positive y axis.
CutOut CutOutSidePolygon(const CutOutFrame &frame, const ShapeStatement &st,
                         const CutOutServices &services, AssemblyTotals &totals)
{
    int n = st.form.kindValue;
    // The count is cut before the matrix is sized; triples that name point 200 or above then fail
    // the range check below and are dropped.
    if (n > MaxSidePolygonPoints) {
        totals.problems.push_back(PointCountProblem(totals, st, n, MaxSidePolygonPoints));
        n = MaxSidePolygonPoints;
    } else if (n < 0) {
        totals.problems.push_back(PointCountProblem(totals, st, n, 0));
    }
    if (n <= 0)
        return std::nullopt;
    const double l1 = st.V(0);
    const double l2 = st.V(1);
    const double l3 = st.V(2);
    bool offsets = session::TestBit(services.steps, session::StepBit::ImportedDrawing);
    const std::size_t size = static_cast<std::size_t>(n);
    DistanceMatrix distances(size, std::vector<double>(size, 0.0));
    for (std::size_t k = 3; k + 2 < st.writtenValues; k += 3) {
        const double first = st.V(k);
        const double second = st.V(k + 1);
        // Tested before the range check, which would drop the triple unread: 555 lies above the
        // largest possible index, 199. A last value other than 1 leaves the choice made from the
        // step bit as it is.
        if (first == PlacementMarker && second == PlacementMarker) {
            if (st.V(k + 2) == 1)
                offsets = true;
            continue;
        }
        const double i = std::trunc(first);
        const double j = std::trunc(second);
        if (i < 0 || j < 0 || i >= n || j >= n)
            continue;
        // Both halves are written so that the matrix stays symmetric; a pair given twice keeps its
        // later distance.
        distances[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = st.V(k + 2);
        distances[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)] = st.V(k + 2);
    }
    PlanPoint p0;
    if (!offsets)
        p0 = DistancePlacedPoint(frame, l1, l2, PolygonSlot, PolygonSlot, totals);

    DistanceBuildResult solved;
    if (n == 3) {
        solved = SolveTriangle(distances);
    } else {
        solved = services.cache
                   ? services.cache->Solve(distances, services.noSelfCrossing, services.progress)
                   : BuildFromDistances(distances, services.noSelfCrossing, services.progress);
        if (solved.cancelled) {
            totals.cancelled = true;
            return std::nullopt;
        }
        // Stored before the checks below, so a polygon they refuse is recorded too. A triangle or
        // a cancelled solve leaves the earlier value in place.
        totals.lastSolve = solved;
    }
    if (std::find(solved.placed.begin(), solved.placed.end(), false) != solved.placed.end())
        solved.busy = false;
    if (!solved.busy)
        return std::nullopt;
    const std::vector<PlanPoint> &trial = solved.trial;
    // The modulo makes a one-point polygon measure point 0 against itself: s is 0 and the cut-out
    // is refused, which also keeps the divisions by s below defined.
    const double s = Distance(trial[0], trial[1 % trial.size()]);
    if (s <= 0)
        return std::nullopt;

    std::vector<PlanPoint> points(size);
    if (offsets) {
        const double theta = frame.Theta(0);
        // Here l2 and l3 are the offsets of points 0 and 1 across the side. With s = 100, l2 = 20
        // and l3 = 70 the sine is 0.5 and psi is -30 degrees, which carries point 1 50 further
        // across, to 70. A difference longer than s cannot be reached, and the first side then
        // runs parallel to the frame's side.
        const double psi = std::abs((l3 - l2) / s) <= 1 ? -std::asin((l3 - l2) / s) : 0;
        points[0] = frame.a + l1 * Dir(theta) + l2 * Dir(theta - Pi / 2);
        for (std::size_t i = 1; i < size; ++i)
            points[i] = points[0] + trial[i].y * Dir(theta + psi)
                      + trial[i].x * Dir(theta + psi - Pi / 2);
        return points;
    }
    double beta = Pi / 2;
    if (l2 > 0) {
        // The angle at p0 in the triangle of p0, frame.s and point 1, whose sides are s, l2 and,
        // opposite p0, l3. Lengths 3, 4 and 5 give a right angle. Lengths that close no triangle
        // set the error slot but still draw the polygon, with beta left at a right angle.
        const double cosine = (s * s + l2 * l2 - l3 * l3) / (2 * s * l2);
        if (std::abs(cosine) <= 1)
            beta = std::acos(cosine);
        else
            totals.errorSlot = PolygonSlot;
    } else {
        totals.errorSlot = PolygonSlot;
    }
    // a first vertex on S itself gives no direction: the first side then runs straight up
    const double gamma = Direction(p0, frame.s, Pi / 2);
    points[0] = p0;
    for (std::size_t i = 1; i < size; ++i)
        points[i] = p0 + trial[i].y * Dir(gamma - beta) + trial[i].x * Dir(gamma - beta - Pi / 2);
    return points;
}

CutOut CutOutPolygon(const CutOutFrame &frame, const ShapeStatement &st, const CutOutServices &,
                     AssemblyTotals &)
{
    const double theta = frame.Theta(Pi / 2);
    const PlanPoint u = Dir(theta);
    const PlanPoint w = Dir(theta - Pi / 2);
    // The written count in value 0 is not read: the pairs present decide. Five written values give
    // two points, and a sixth without a partner is ignored.
    std::vector<PlanPoint> points;
    // pairs (x across the side, y along it) after the count
    for (std::size_t k = 1; k + 1 < st.writtenValues; k += 2)
        points.push_back(frame.a + st.V(k + 1) * u + st.V(k) * w);
    return points;
}

} // namespace plan
