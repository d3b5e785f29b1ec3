/*
 * Replaces the measured distances of a script with those of an ellipse or circle that has the same
 * number of corners. RoundOutline picks the figure from the radii, has its corners computed, and
 * measures the sides and the diagonals from corner 0 between them. The new script text and step
 * bits go back to the caller in a DrawingEdit; nothing is stored here.
 */
#include "outline/roundoutline.h"

#include "outline/script.h"
#include "session/stagebits.h"

#include <cmath>
#include <numbers>

namespace outline {

namespace {

double Length(const CornerPoint &a, const CornerPoint &b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

} // namespace

// The comparison is exact: 50 and 0 or 50 and 50 make a circle, 50 and 50.1 an ellipse.
RoundFigure RoundFigureOf(double r1, double r2)
{
    return r2 > 0 && r2 != r1 ? RoundFigure::Ellipse : RoundFigure::Circle;
}

std::vector<CornerPoint> RoundOutlinePoints(RoundFigure figure, double r1, double r2,
                                            int cornerCount)
{
    std::vector<CornerPoint> points;
    // An ellipse needs r2 above 0 as well, since the smaller radius divides below; RoundFigureOf
    // names no ellipse without it.
    if (cornerCount < 1 || r1 <= 0)
        return points;
    const double step = 2 * std::numbers::pi / cornerCount;
    for (int k = 0; k < cornerCount; ++k) {
        if (figure == RoundFigure::Circle) {
            // With r1 = 10 and four corners this gives (0, 0), (10, 10), (20, 0) and (10, -10).
            points.push_back(k == 0 ? CornerPoint{}
                                    : CornerPoint{r1 - r1 * std::cos(step * k),
                                                  r1 * std::sin(step * k)});
            continue;
        }
        const double a = std::max(r1, r2); // along y
        const double b = std::min(r1, r2); // along x
        // Angle 0 meets the smaller radius, so a larger r1 starts a quarter turn on, at its own
        // end of the y axis.
        const double phi = step * k + (r1 > r2 ? std::numbers::pi / 2 : 0);
        const double c = std::cos(phi);
        // The ellipse's radius at angle phi: for r1 = 3 and r2 = 5 it is 3 at angle 0 and 5 at a
        // quarter turn.
        const double rho = std::sqrt(a * a / (1 - (1 - a * a / (b * b)) * c * c));
        points.push_back({rho * c, rho * std::sin(phi)});
    }
    return points;
}

std::optional<DrawingEdit> RoundOutline(std::string_view script, double r1, double r2,
                                        int steps)
{
    if (r1 <= 0)
        return std::nullopt;
    // the shapes and the seam are kept, a last one typed without its ";" among them
    const std::vector<std::string> statements = SplitStatements(CloseLastStatement(script));
    if (statements.empty())
        return std::nullopt; // nothing to keep statement 0 from
    // A count of 0 leaves p empty, and neither distance loop below then runs.
    const int n = ReadCornerCount(statements);
    const RoundFigure figure = RoundFigureOf(r1, r2);
    const std::vector<CornerPoint> p = RoundOutlinePoints(figure, r1, r2, n);

    std::vector<std::string> written{statements.front()};
    for (int k = 0; k + 1 < n; ++k) {
        // the circle's sides are all equal: every one is written as the first
        const double side = figure == RoundFigure::Circle ? Length(p[0], p[1])
                                                           : Length(p[k], p[k + 1]);
        written.push_back(WriteMeasureStatement(k, k + 1, side));
    }
    // For four corners the sides 0_1, 1_2, 2_3 are followed by 0_2 and 0_3.
    for (int k = 2; k < n; ++k)
        written.push_back(WriteMeasureStatement(0, k, Length(p[0], p[k])));
    for (std::size_t k = 1; k < statements.size(); ++k) {
        const StatementKind kind = ClassifyStatement(statements[k]);
        if (kind == StatementKind::FormStatement || kind == StatementKind::ShovStatement)
            written.push_back(statements[k]);
    }
    int newSteps = session::SetIfClear(steps, session::StepBit::GeometryEntered);
    newSteps = session::SetIfClear(newSteps, session::StepBit::EllipseOutline);
    newSteps = session::ClearIfSet(newSteps, session::StepBit::StoredCoordinatesKept);
    return DrawingEdit{JoinStatements(written), {"QAng"}, newSteps, true};
}

} // namespace outline
