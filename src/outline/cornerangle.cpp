/*
 * Turns an angle at one corner into changed distances in a script. AngleNodeOf and CornerNode
 * translate between positions in the measurement tree and corners. SetCornerAngle first moves one
 * corner in its own copy of the built points and rewrites the measure statements that touch it.
 * When no corner could be moved, or the figure is not ready, it appends a diagonal worked out from
 * the measured sides. Corners and Measured answer for indices outside the arrays, so a short or
 * empty build leads to the diagonal instead of a read past the end.
 */
#include "outline/cornerangle.h"

#include "outline/script.h"

#include <cmath>
#include <numbers>

namespace outline {

namespace {

// The corner arrays of the last build, read without going past their ends.
class Corners {
public:
    // The points are copied because SetCornerAngle moves one of them; the placed flags are only
    // referenced, so built has to outlive this object.
    explicit Corners(const BuiltCorners &built) : m_points(built.points), m_placed(built.placed)
    {
    }
    bool Has(int i) const { return i >= 0 && i < Count(); }
    // The flags may be fewer than the points; a corner without a flag counts as not placed.
    bool Placed(int i) const
    {
        return Has(i) && i < static_cast<int>(m_placed.size()) && m_placed[Index(i)];
    }
    CornerPoint &operator[](int i) { return m_points[Index(i)]; }
    const CornerPoint &operator[](int i) const { return m_points[Index(i)]; }
    int Count() const { return static_cast<int>(m_points.size()); }

private:
    static std::size_t Index(int i) { return static_cast<std::size_t>(i); }
    std::vector<CornerPoint> m_points;
    const std::vector<bool> &m_placed;
};

// 0 stands for a distance that is not measured, and Across refuses it.
double Measured(const DistanceMatrix &distances, int i, int j)
{
    if (i < 0 || j < 0 || static_cast<std::size_t>(i) >= distances.size())
        return 0;
    const std::vector<double> &row = distances[static_cast<std::size_t>(i)];
    return static_cast<std::size_t>(j) < row.size() ? row[static_cast<std::size_t>(j)] : 0;
}

double Length(const CornerPoint &a, const CornerPoint &b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// Radians from the +x axis; 0 between equal points.
double Bearing(const CornerPoint &from, const CornerPoint &to)
{
    if (from == to)
        return 0;
    return std::atan2(to.y - from.y, to.x - from.x);
}

// The law of cosines across the corner; none unless both sides are measured.
std::optional<double> Across(double a, double b, double angle)
{
    if (a <= 0 || b <= 0)
        return std::nullopt;
    // Sides 3 and 4 at a right angle give the square root of 9 + 16, which is 5.
    return std::sqrt(a * a + b * b - 2 * a * b * std::cos(angle));
}

} // namespace

// The last node is tested before the first, so the only node of a one-node list is Last. An index
// past the end gives Other with start 0.
AngleNode AngleNodeOf(const std::vector<MeasureNode> &nodes, std::size_t selected)
{
    if (selected + 1 == nodes.size())
        return {AngleSide::Last, 0};
    if (selected == 0)
        return {AngleSide::First, 0};
    return {AngleSide::Other, selected < nodes.size() ? nodes[selected].Rec.I : 0};
}

std::optional<std::size_t> CornerNode(const std::vector<MeasureNode> &nodes, int corner)
{
    std::optional<std::size_t> found;
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        const TreeRec &rec = nodes[k].Rec;
        const bool last = k + 1 == nodes.size();
        // The last node is the closing side and is recorded from 0: with four corners, I 0 and J 3
        // match corner 3. The other sides match as k to k + 1. The loop runs on, so the last match
        // wins.
        if (last ? rec.I == 0 && rec.J == corner : rec.I == corner && rec.J == corner + 1)
            found = k;
    }
    return found;
}

std::optional<DrawingEdit> SetCornerAngle(std::string_view script, int steps, int cornerCount,
                                          const DistanceMatrix &distances,
                                          const BuiltCorners &built, AngleNode node,
                                          double angle)
{
    const int n = cornerCount;
    Corners p(built);
    int moved = -1; // the corner that was moved, if any
    // A case that breaks before it sets moved leaves it at -1, and the diagonal is used instead.
    switch (node.side) {
    case AngleSide::Last: {
        const int r = n - 1;
        if (!p.Placed(0) || !p.Has(r) || !p.Has(n - 2))
            break;
        moved = r; // also when the triangle does not close and the corner stays
        const double l1 = Length(p[0], p[r]);
        const double l2 = Length(p[0], p[n - 2]);
        const double b = Bearing(p[0], p[n - 2]);
        // Without this test the division could be by zero or asin get an argument above 1: a right
        // angle with l1 10 and l2 5 gives 2.
        if (l2 == 0 || std::abs(std::sin(angle) * l1 / l2) > 1)
            break;
        // Law of sines in the triangle of corners 0, n - 2 and r: asin gives the angle at n - 2,
        // and beta is what remains at corner 0. With l1 3, l2 5 and a right angle, beta is about
        // 0.927, and the side from n - 2 to r becomes 4. Corner r keeps its distance l1 from
        // corner 0.
        const double beta = std::numbers::pi - std::asin(std::sin(angle) * l1 / l2) - angle;
        p[r] = {p[0].x + l1 * std::cos(b - beta), p[0].y + l1 * std::sin(b - beta)};
        break;
    }
    case AngleSide::First: {
        const int r = n - 1;
        if (!p.Placed(0) || !p.Has(r))
            break;
        // the direction is measured from +y, where corner 1 lies in a plan built unturned
        const double side = Measured(distances, 0, r);
        // Sine goes with x and cosine with y: angle 0 points along +y, a right angle along +x.
        p[r] = {p[0].x + side * std::sin(angle), p[0].y + side * std::cos(angle)};
        moved = r;
        break;
    }
    case AngleSide::Other: {
        const int i = node.start;
        const int r = i + 1;
        // a diagonal under the first side has no corner before its own
        if (!p.Placed(r) || !p.Has(i - 1) || !p.Has(i))
            break;
        const double side = Measured(distances, i, r);
        const double b = Bearing(p[i - 1], p[i]);
        // The minus signs turn the direction back towards corner i - 1, from which the angle
        // opens: angle 0 folds the side onto the previous one, pi continues it straight. From
        // (0,0) to (1,0), a right angle and side 2 put the corner at (1,-2).
        p[r] = {p[i].x - side * std::cos(b + angle), p[i].y - side * std::sin(b + angle)};
        moved = r;
        break;
    }
    }
    if (script.empty())
        return std::nullopt;

    std::vector<std::string> statements = SplitStatements(CloseLastStatement(script));
    if (moved >= 0) {
        for (std::string &statement : statements) {
            if (ClassifyStatement(statement) != StatementKind::MeasureStatement)
                continue;
            const std::vector<std::string_view> pieces = MeasurePieces(statement);
            if (pieces.size() < 2)
                continue;
            const int i = ReadInteger(pieces[0]);
            const int j = ReadInteger(pieces[1]);
            // The indices come from the script's text, so they are checked before they reach the
            // points. Statements that do not touch the moved corner keep their text.
            if (!p.Has(i) || !p.Has(j) || (i != moved && j != moved))
                continue;
            const int other = i == moved ? j : i;
            statement = WriteMeasureStatement(i, j, Length(p[moved], p[other]));
        }
    }
    if (!built.figureReady)
        moved = -1; // the plan was not built: the diagonal is appended all the same
    // Statements rewritten above stay rewritten even where moved has just been reset.
    std::string written = JoinStatements(statements);
    if (moved < 0) {
        std::optional<double> diagonal;
        int from = 0, to = 0;
        switch (node.side) {
        case AngleSide::Last:
            // Here from keeps its 0. With four corners, sides 2-3 and 0-3 give the diagonal 0-2.
            diagonal = Across(Measured(distances, n - 2, n - 1), Measured(distances, 0, n - 1),
                              angle);
            to = n - 2;
            break;
        case AngleSide::First:
            diagonal = Across(Measured(distances, 0, 1), Measured(distances, 0, n - 1), angle);
            from = 1;
            to = n - 1;
            break;
        case AngleSide::Other:
            diagonal = Across(Measured(distances, node.start - 1, node.start),
                              Measured(distances, node.start, node.start + 1), angle);
            from = node.start - 1;
            to = node.start + 1;
            break;
        }
        // If a side is not measured no diagonal is added, yet the edit is still returned and
        // empties DKoord.
        if (diagonal)
            written = AppendStatement(written, WriteMeasureStatement(from, to, *diagonal));
    }
    return DrawingEdit{std::move(written), {"DKoord"}, steps, true};
}

} // namespace outline
