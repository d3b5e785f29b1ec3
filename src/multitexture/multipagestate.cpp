/*
 * Turns the built page state into texts: which parts the totals leave out, and which sides of a
 * part are joined to others. SolderedSides compares the corner lists of the parts and passes each
 * side it finds to AppendSide, which names both ends through PointNumber. The functions here only
 * read the state and the plan.
 */
#include "multitexture/multipagestate.h"

#include "multitexture/partorders.h"
#include "outline/cornername.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace multitexture {

namespace {

// Exact comparison, unlike PointNumber, which compares to the thousandth.
bool Holds(const std::vector<PlanPoint> &points, PlanPoint point)
{
    return std::ranges::find(points, point) != points.end();
}

int PointNumber(const MultiPlan &plan, PlanPoint point)
{
    // Cuts rather than rounds: 1.2345 and 1.2349 both become 1234 and count as one place.
    const auto thousandths = [](double v) { return std::trunc(v * 1000); };
    // The search runs to the end, so the last match wins. A point that is not in the list gets 0.
    int found = 0;
    for (std::size_t i = 0; i < plan.AllPoints.size(); ++i)
        if (thousandths(plan.AllPoints[i].x) == thousandths(point.x)
            && thousandths(plan.AllPoints[i].y) == thousandths(point.y))
            found = static_cast<int>(i);
    return found;
}

void AppendSide(QString &text, const MultiPlan &plan, PlanPoint first, PlanPoint second)
{
    text += QString::fromStdString(
                outline::PairName(PointNumber(plan, first), PointNumber(plan, second)))
            + QLatin1Char(' ');
}

void AppendSides(QString &text, const MultiPlan &plan, const std::vector<PlanPoint> &points)
{
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i)
        AppendSide(text, plan, points[i], points[(i + 1) % n]);
}

// An empty point list counts as inside, so the caller checks for that first.
bool AllInside(const std::vector<PlanPoint> &points, const std::vector<PlanPoint> &part)
{
    return std::ranges::all_of(points, [&](PlanPoint q) { return InsidePart(q, part); });
}

} // namespace

QString AreaWithheld(const MultiPageState &state, const QString &notLaidOut,
                     const QString &noParts)
{
    if (state.rows.empty())
        return noParts;
    QStringList parts;
    // A row with no entry in rowLaidOut counts as not laid out.
    for (std::size_t r = 0; r < state.rows.size(); ++r)
        if (r >= state.rowLaidOut.size() || !state.rowLaidOut[r])
            parts << state.rows[r][0];
    if (parts.isEmpty())
        return {};
    return notLaidOut.arg(parts.join(QStringLiteral(", ")));
}

// Collects in three steps, and the order of the steps is the order of the text. A row beyond the
// parts gives an empty text.
QString SolderedSides(const MultiPlan &plan, std::size_t p)
{
    const auto &parts = plan.PartPoints;
    if (p >= parts.size())
        return {};
    const std::vector<PlanPoint> &own = parts[p];
    const std::size_t n = own.size();
    QString text;
    for (std::size_t i = 0; i < n; ++i) {
        const PlanPoint first = own[i];
        const PlanPoint second = own[(i + 1) % n];
        // A side is written once for each other part holding both its ends, so a side shared with
        // two parts appears twice.
        for (std::size_t q = 0; q < parts.size(); ++q)
            if (q != p && Holds(parts[q], first) && Holds(parts[q], second))
                AppendSide(text, plan, first, second);
    }
    const std::vector<std::size_t> enclosed = EnclosedParts(parts, parts.size(), p);
    for (const std::size_t q : enclosed) {
        const std::vector<PlanPoint> &cut = parts[q];
        // Sides that two enclosed parts share within the same hole are left out, as they do not
        // border on part p.
        for (std::size_t i = 0; i < cut.size(); ++i)
            if (!SharedInHole(parts, enclosed, q, cut[i], cut[(i + 1) % cut.size()]))
                AppendSide(text, plan, cut[i], cut[(i + 1) % cut.size()]);
    }
    for (std::size_t t = 0; t < parts.size(); ++t)
        if (t != p && !parts[t].empty() && !own.empty() && AllInside(own, parts[t]))
            AppendSides(text, plan, own);
    return text;
}

} // namespace multitexture
