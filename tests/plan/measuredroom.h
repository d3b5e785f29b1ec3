#pragma once

#include "plan/corners.h"
#include "plan/selfcrossing.h"
#include "plan/solverdistances.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

// A room the test knows, measured as a measurer would: which pairs of corners were taken with the
// tape, and the build's input that holds them.
namespace measuredroom {

using plan::CornerBuildInput;
using plan::PlanPoint;

constexpr int GeometryEntered = 4;
using Pairs = std::vector<std::pair<int, int>>;

inline Pairs Sides(int n)
{
    Pairs pairs;
    for (int i = 0; i < n; ++i)
        pairs.push_back({i, (i + 1) % n});
    return pairs;
}

// The sides and every diagonal from one corner.
inline Pairs FromCorner(int n, int from)
{
    Pairs pairs = Sides(n);
    for (int k = 0; k < n; ++k)
        if (k != from && k != (from + 1) % n && k != (from + n - 1) % n)
            pairs.push_back({from, k});
    return pairs;
}

inline Pairs With(int n, const Pairs &diagonals)
{
    Pairs pairs = Sides(n);
    pairs.insert(pairs.end(), diagonals.begin(), diagonals.end());
    return pairs;
}

// Each corner to the one after next, the first `count` of them: a chain of triangles.
inline Pairs ChainOf(int n, int count)
{
    Pairs diagonals;
    for (int i = 0; i < count && i + 2 < n; ++i)
        diagonals.push_back({i, i + 2});
    return With(n, diagonals);
}

// ... all n - 2 of them: the last one closes the chain on the side back to A.
inline Pairs Chain(int n)
{
    return ChainOf(n, n - 2);
}

inline Pairs Every(int n)
{
    Pairs pairs;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            pairs.push_back({i, j});
    return pairs;
}

inline CornerBuildInput Measured(const std::vector<PlanPoint> &room, const Pairs &pairs)
{
    const int n = static_cast<int>(room.size());
    CornerBuildInput input;
    input.cornerCount = n;
    input.distMatrix.assign(n + 1, std::vector<double>(n + 1, 0.0));
    for (const auto &[i, j] : pairs)
        input.distMatrix[i][j] = input.distMatrix[j][i] = plan::Distance(room[i], room[j]);
    input.steps = GeometryEntered;
    input.autoBuild = true;
    input.figureChanged = true;
    input.noSelfCrossing = true;
    input.texts.turnable = QStringLiteral("open: %1");
    input.texts.turnCrosses = QStringLiteral("%1 crosses");
    input.texts.turnMisses = QStringLiteral("%1 misses");
    input.texts.turnedMisses = QStringLiteral("ticked %1 in %2 miss %3");
    return input;
}

// cm²
inline double Area(const std::vector<PlanPoint> &corners)
{
    double twice = 0;
    for (std::size_t k = 0; k < corners.size(); ++k) {
        const PlanPoint &a = corners[k];
        const PlanPoint &b = corners[(k + 1) % corners.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) / 2;
}

// The largest miss of a measured distance, cm.
inline double WorstMiss(const CornerBuildInput &input, const std::vector<PlanPoint> &corners)
{
    double worst = 0;
    for (int i = 0; i < input.cornerCount; ++i)
        for (int j = i + 1; j < input.cornerCount; ++j)
            if (input.distMatrix[i][j] > 0)
                worst = std::max(worst, std::abs(plan::Distance(corners[i], corners[j])
                                                 - input.distMatrix[i][j]));
    return worst;
}

// Whether two outlines differ in shape: some pair of corners lies apart differently.
inline bool OtherShape(const std::vector<PlanPoint> &a, const std::vector<PlanPoint> &b)
{
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = i + 1; j < a.size(); ++j)
            if (std::abs(plan::Distance(a[i], a[j]) - plan::Distance(b[i], b[j])) > 1)
                return true;
    return false;
}

// Every outline that fits every measurement without crossing itself, each shape once: corner
// after corner placed on either side of two placed corners it was measured to.
class EveryFit {
public:
    explicit EveryFit(const CornerBuildInput &input)
        : m_input(input), m_points(input.cornerCount), m_placed(input.cornerCount, false)
    {
        m_points[1] = {0, input.distMatrix[0][1]};
        m_placed[0] = m_placed[1] = true;
        Place(2);
    }
    const std::vector<std::vector<PlanPoint>> &Shapes() const { return m_shapes; }

private:
    double At(int i, int j) const { return m_input.distMatrix[i][j]; }

    void Place(int count)
    {
        const int n = m_input.cornerCount;
        if (count == n) {
            if (!plan::OutlineSelfCrosses(m_points, true)
                && std::none_of(m_shapes.begin(), m_shapes.end(), [this](const auto &shape) {
                       return !OtherShape(shape, m_points);
                   }))
                m_shapes.push_back(m_points);
            return;
        }
        for (int c = 0; c < n; ++c) {
            std::vector<int> from;
            for (int k = 0; k < n; ++k)
                if (m_placed[k] && At(c, k) > 0)
                    from.push_back(k);
            if (m_placed[c] || from.size() < 2)
                continue;
            const PlanPoint a = m_points[from[0]], b = m_points[from[1]];
            const double d = plan::Distance(a, b), ra = At(c, from[0]), rb = At(c, from[1]);
            const double along = (d * d + ra * ra - rb * rb) / (2 * d);
            const double h = std::sqrt(std::max(0.0, ra * ra - along * along));
            const double ux = (b.x - a.x) / d, uy = (b.y - a.y) / d;
            m_placed[c] = true;
            for (const double side : {1.0, -1.0}) {
                m_points[c] = {a.x + along * ux - side * h * uy, a.y + along * uy + side * h * ux};
                if (std::all_of(from.begin(), from.end(), [&](int k) {
                        return std::abs(plan::Distance(m_points[c], m_points[k]) - At(c, k))
                            < 0.01;
                    }))
                    Place(count + 1);
            }
            m_placed[c] = false;
            return; // the next corner in this order; the others follow from it
        }
    }

    const CornerBuildInput &m_input;
    std::vector<PlanPoint> m_points;
    std::vector<bool> m_placed;
    std::vector<std::vector<PlanPoint>> m_shapes;
};

} // namespace measuredroom
