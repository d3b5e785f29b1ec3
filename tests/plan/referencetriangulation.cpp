/*
 * Turns a matrix of measured lengths into corner positions by growing triangles from one side of
 * the outline. Starts are corners that have a diagonal, tried forward and then, if no near-exact
 * outline came of it, backward. Attempt lays the first side and goes round the outline calling
 * Place, while Keep records the best outline so far. Attempt resets w, placed and poly, but best
 * and result carry over from one start to the next.
 */
#include "referencetriangulation.h"

#include "plan/selfcrossing.h"

#include <cmath>
#include <numbers>

using plan::PlanPoint;

namespace {

struct Reference {
    const plan::DistanceMatrix &d;
    int n;
    bool noSelfCrossing;
    std::vector<int> diagonals;
    plan::DistanceMatrix w;
    std::vector<bool> placed;
    std::vector<PlanPoint> poly;
    ReferenceResult result;
    double best = 100000;

    double PlacedError() const
    {
        double e = 0;
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j)
                if (d[i][j] > 0 && placed[i] && placed[j])
                    e += std::abs(d[i][j] - plan::Distance(poly[i], poly[j])) * 100 / d[i][j];
        return e;
    }

    // Picks the side when both candidates err alike, from the order of the indices. Swapping p and
    // q flips the answer but not the side: forward with c = 2, p = 0, q = 1 gives c2, and p = 1, q
    // = 0 gives c1, the same side of the line.
    bool FirstOnTie(bool backward, int c, int p, int q) const
    {
        if (!backward) {
            if (p <= q)
                return !(c < p) && !(c > q);
            return !(c < p);
        }
        if (p <= q)
            return c < p || c > q;
        return q < c && c < p;
    }

    // A corner already placed reaches only the bad triangle check: bestE stays at 100000, so the
    // corner is not moved.
    void Place(int c, bool backward)
    {
        double bestE = 100000;
        PlanPoint bestP{0, 0};
        bool stop = false;
        for (int pi = 0; pi < n && !stop; ++pi) {
            const int p = backward ? n - 1 - pi : pi;
            for (int qi = 0; qi < n && !stop; ++qi) {
                const int q = backward ? n - 1 - qi : qi;
                if (!placed[c] && p != q && placed[p] && placed[q] && p != c && q != c
                    && w[q][c] > 0 && w[p][c] > 0 && w[q][p] > 0) {
                    const double a = w[q][p];
                    const double b = w[p][c];
                    const double cc = w[q][c];
                    // Law of cosines for the angle at p: a = 4, b = 3, cc = 5 gives 0, so 90°.
                    // Beyond 1 either way the lengths close no triangle and acos has no answer.
                    const double cosine = (a * a + b * b - cc * cc) / (2 * b * a);
                    if (std::abs(cosine) > 1)
                        continue;
                    const double alpha = std::acos(cosine);
                    const double theta = poly[p] == poly[q] ? std::numbers::pi / 2
                                                            : plan::Bearing(poly[p], poly[q]);
                    const PlanPoint c1{poly[p].x + b * std::sin(theta - alpha),
                                       poly[p].y + b * std::cos(theta - alpha)};
                    const PlanPoint c2{poly[p].x + b * std::sin(theta + alpha),
                                       poly[p].y + b * std::cos(theta + alpha)};
                    // Counted as placed for the moment, so that PlacedError includes the lengths
                    // measured to c.
                    placed[c] = true;
                    poly[c] = c1;
                    const double e1 = PlacedError();
                    poly[c] = c2;
                    const double e2 = PlacedError();
                    PlanPoint chosen;
                    // Whole percents are compared, so 3.2 and 3.9 tie and the index order decides.
                    if (std::trunc(e1) < std::trunc(e2))
                        chosen = c1;
                    else if (std::trunc(e2) < std::trunc(e1))
                        chosen = c2;
                    else
                        chosen = FirstOnTie(backward, c, p, q) ? c1 : c2;
                    poly[c] = chosen;
                    placed[c] = false;
                    if (std::trunc(e2) < std::trunc(bestE)) {
                        bestE = e2;
                        bestP = chosen;
                    }
                    if (e2 < 0.01) {
                        placed[c] = true;
                        stop = true;
                    }
                } else if (d[q][c] > 0 && d[p][c] > 0 && d[q][p] > 0) {
                    const double a = d[q][p];
                    const double b = d[p][c];
                    const double cc = d[q][c];
                    // Above 1 when cc is shorter than the difference of a and b: 10, 4 and 5 give
                    // 91 / 80. The last such triangle found is the one reported.
                    if ((a * a + b * b - cc * cc) / (2 * b * a) > 1)
                        result.badTriangle = plan::BadTriangle{c, p, q};
                }
            }
        }
        if (bestE < 10000) {
            placed[c] = true;
            poly[c] = bestP;
            // Fills w[k][c] but not w[c][k], so a computed length serves later only as the base
            // with c as p and k as q.
            for (int k = 0; k < n; ++k)
                if (k != c && placed[k] && w[k][c] == 0)
                    w[k][c] = plan::Distance(poly[k], poly[c]);
        }
    }

    bool Attempt(int s, bool backward)
    {
        placed.assign(n, false);
        w.assign(n, std::vector<double>(n, 0.0));
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                if (d[i][j] > 0)
                    w[i][j] = d[i][j];
        poly.assign(n, PlanPoint{});
        const int second = backward ? s - 1 : s + 1;
        poly[s] = {0, 0};
        poly[second] = {0, backward ? w[s - 1][s] : w[s][s + 1]};
        placed[s] = placed[second] = true;
        int c = backward ? (s - 2 < 0 ? n - 1 : s - 2) : (s + 2 >= n ? 0 : s + 2);
        // A corner may have to wait until two corners it is measured to are placed, hence up to n
        // trips round.
        for (int round = 0; round < n * n; ++round) {
            Place(c, backward);
            c = backward ? (c == 0 ? n - 1 : c - 1) : (c == n - 1 ? 0 : c + 1);
            bool all = true;
            for (bool p : placed)
                all = all && p;
            if (all)
                break;
        }
        for (bool p : placed)
            if (!p)
                return false;
        double e = 0;
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j)
                if (d[i][j] > 0)
                    e += std::abs(d[i][j] - plan::Distance(poly[i], poly[j])) * 100 / d[i][j];
        const bool crosses = plan::OutlineSelfCrosses(poly, noSelfCrossing);
        // The error is a sum of percents over all measured pairs; below 0.001 no further start is
        // tried.
        if (!crosses && e < 0.001) {
            Keep(s, backward, e);
            return true;
        }
        if (e < best && !crosses)
            Keep(s, backward, e);
        return false;
    }

    void Keep(int s, bool backward, double e)
    {
        result.corners = poly;
        result.acceptedStart = s;
        result.acceptedBackward = backward;
        best = e;
    }
};

} // namespace

ReferenceResult ReferenceTriangulate(const plan::DistanceMatrix &d, int n, bool noSelfCrossing)
{
    Reference r{d, n, noSelfCrossing, std::vector<int>(n, 0), {}, {}, {}, {}, 100000};
    r.result.corners.assign(n, PlanPoint{});
    for (int i = 0; i < n; ++i)
        for (int j = i + 2; j < n; ++j)
            if (d[i][j] > 0 && !(i == 0 && j == n - 1)) {
                ++r.diagonals[i];
                ++r.diagonals[j];
            }
    bool done = false;
    // Stops short of n - 1 because Attempt reads corner s + 1.
    for (int s = 0; s < n - 1 && !done; ++s) {
        while (s < n && r.diagonals[s] == 0)
            ++s;
        if (s >= n - 1)
            break;
        done = r.Attempt(s, false);
    }
    if (!done && r.best > 0.01) {
        for (int s = n - 1; s > 0; --s) {
            while (s >= 0 && r.diagonals[s] == 0)
                --s;
            if (s <= 0)
                break;
            if (r.Attempt(s, true))
                break;
        }
    }
    // These are the distances of the last attempt, which need not be the one whose corners were
    // kept.
    r.result.work = r.w;
    return r.result;
}
