/*
 * Prepares contours read from a drawing and writes them as a text script. Contour 0 is the
 * outline, written as lengths between numbered corners; the later contours become Form statements
 * with points measured from the outline's first side, AB. Shifting and scaling change the contours
 * in place, while RealSizeFactor only computes the factor that ScaleSvgContours can apply.
 * SvgScriptExcess predicts the size of the script without building it, so its counts must change
 * together with SvgContoursToScript.
 */
#include "orderfiles/svgscript.h"

#include "session/numformat.h"

#include <cmath>
#include <optional>

namespace orderfiles {

namespace {

double Distance(const SvgPoint &a, const SvgPoint &b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// > 0 when the points turn counter-clockwise in the file's numbers
double SignedArea(const SvgContour &contour)
{
    // Shoelace sum; the modulo joins the last point to the first, which a contour does not repeat.
    // The square (0,0), (1,0), (1,1), (0,1) sums to 2, an area of 1.
    double twice = 0;
    for (std::size_t i = 0; i < contour.size(); ++i) {
        const SvgPoint &a = contour[i];
        const SvgPoint &b = contour[(i + 1) % contour.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;
}

std::string Measure(std::size_t i, std::size_t j, double length)
{
    return std::to_string(i) + "_" + std::to_string(j) + "=" + session::FloatToFixed(length, 2) +
           ";";
}

} // namespace

SvgExtents ContourExtents(const SvgContour &contour)
{
    SvgExtents extents;
    if (contour.empty())
        return extents;
    // Starts from a real point, not from zero, so a contour far from the origin is not stretched
    // to include it.
    extents.minX = extents.maxX = contour.front().x;
    extents.minY = extents.maxY = contour.front().y;
    for (const SvgPoint &point : contour) {
        extents.minX = std::min(extents.minX, point.x);
        extents.maxX = std::max(extents.maxX, point.x);
        extents.minY = std::min(extents.minY, point.y);
        extents.maxY = std::max(extents.maxY, point.y);
    }
    extents.width = extents.maxX - extents.minX;
    extents.height = extents.maxY - extents.minY;
    // A flat contour keeps equal minimum and maximum but reports a size of 1, so width is not
    // always their difference and never zero.
    if (extents.width == 0)
        extents.width = 1;
    if (extents.height == 0)
        extents.height = 1;
    return extents;
}

// The offsets are subtracted: passing a contour's minX and minY moves its corner to the origin.
void ShiftSvgContours(SvgContours &contours, double dx, double dy)
{
    for (SvgContour &contour : contours)
        for (SvgPoint &point : contour)
            point = {point.x - dx, point.y - dy};
}

double RealSizeFactor(const SvgContours &contours, std::string_view typedLength)
{
    if (contours.empty() || contours.front().size() < 2)
        return 1;
    const double ab = Distance(contours.front()[0], contours.front()[1]);
    // "150,5" scaled to 150 and "600cm" to 600
    const std::optional<double> typed = session::ReadTypedValue(typedLength, session::Lengths);
    // With AB 200 in the file and 150 typed, the factor is 0.75. Unreadable text, a zero AB or a
    // quotient that overflows gives 1, which leaves the drawing at its own size.
    if (!typed || !(ab > 0) || !std::isfinite(*typed / ab))
        return 1;
    return *typed / ab;
}

bool TypedLengthUsable(std::string_view typedLength)
{
    // Blank text passes as well, as a length left out.
    return typedLength.find_first_not_of(" \t") == std::string_view::npos ||
           session::ReadTypedValue(typedLength, session::Lengths).has_value();
}

void ScaleSvgContours(SvgContours &contours, double factor)
{
    for (SvgContour &contour : contours)
        for (SvgPoint &point : contour)
            point = {point.x * factor, point.y * factor};
}

std::optional<outline::ScriptExcess> SvgScriptExcess(const SvgContours &contours)
{
    using Bound = outline::ScriptExcess::Bound;
    if (contours.empty())
        return std::nullopt;
    // as SvgContoursToScript writes them: the corner count, the sides, the two fans
    const auto n = static_cast<long long>(contours.front().size());
    // Four corners give 1 + 4 + 2 = 7: Last, four sides and the diagonals 0_2 and 1_3.
    long long statements = 1 + (n < 2 ? 0 : n) + (n > 3 ? 2 * (n - 3) : 0);
    long long forms = 0;
    long long points = 0;
    for (std::size_t g = 1; g < contours.size(); ++g)
        if (contours[g].size() >= 3) {
            ++forms;
            points += static_cast<long long>(contours[g].size());
        }
    statements += forms;
    // Only the first bound exceeded is reported, and a count equal to its bound still passes.
    if (forms > outline::MaxFormStatements)
        return outline::ScriptExcess{Bound::FormStatements, forms, outline::MaxFormStatements};
    if (statements > outline::MaxScriptStatements)
        return outline::ScriptExcess{Bound::Statements, statements, outline::MaxScriptStatements};
    if (points > outline::MaxScriptPoints)
        return outline::ScriptExcess{Bound::Points, points, outline::MaxScriptPoints};
    return std::nullopt;
}

std::string SvgContoursToScript(const SvgContours &contours)
{
    if (contours.empty())
        return {};
    const SvgContour &outline = contours.front();
    const std::size_t n = outline.size();
    std::string script = "Last=" + std::to_string(n) + ";";
    // Also protects outline[1] and n - 1 below.
    if (n < 2)
        return script;
    // a statement takes some 20 characters, a cut-out's point 16: made once, not regrown
    std::size_t cutOutPoints = 0;
    for (std::size_t g = 1; g < contours.size(); ++g)
        cutOutPoints += contours[g].size();
    script.reserve(3 * n * 20 + cutOutPoints * 16 + 32 * contours.size());
    for (std::size_t i = 0; i + 1 < n; ++i)
        script += Measure(i, i + 1, Distance(outline[i], outline[i + 1]));
    // The closing side is named with the smaller corner first, 0_3 and not 3_0 for four corners.
    script += Measure(0, n - 1, Distance(outline[n - 1], outline[0]));
    // Together with the sides, the two fans give every corner from 2 on its distance to both
    // corner 0 and corner 1. A triangle has these from its sides alone.
    if (n > 3) {
        for (std::size_t r = 2; r + 1 < n; ++r)
            script += Measure(0, r, Distance(outline[0], outline[r]));
        for (std::size_t t = 3; t < n; ++t)
            script += Measure(1, t, Distance(outline[1], outline[t]));
    }
    const SvgPoint a = outline[0];
    const double angle = std::atan2(outline[1].y - a.y, outline[1].x - a.x);
    // The plan builds every outline clockwise and lays a cut-out's across values to the right
    // of AB, its inside; the file's inside lies left of AB in its numbers when the file draws
    // the outline counter-clockwise, right of it otherwise.
    const double across = SignedArea(outline) >= 0 ? 1 : -1;
    // Counts only the cut-outs written, so skipped contours leave no gap in the numbering.
    int number = 0;
    for (std::size_t g = 1; g < contours.size(); ++g) {
        const SvgContour &cutOut = contours[g];
        if (cutOut.size() < 3)
            continue;
        const std::string count = std::to_string(cutOut.size());
        script += "Form" + std::to_string(++number) + "(15,2," + count + ",0," + count;
        for (const SvgPoint &point : cutOut) {
            const double dx = point.x - a.x;
            const double dy = point.y - a.y;
            // Rotates the offset from A so that u runs along AB and v across it; the script takes
            // the across value first. For the outline (0,0), (10,0), (10,10), (0,10), the point
            // (3,2) is written as 2, then 3. Drawn the other way, with B at (0,10), v is -3 and
            // across turns it into 3, so inside points stay positive.
            const double u = dx * std::cos(angle) + dy * std::sin(angle);
            const double v = dy * std::cos(angle) - dx * std::sin(angle);
            script += "," + session::FloatToFixed(across * v, 2) + "," + session::FloatToFixed(u, 2);
        }
        script += ");";
    }
    return script;
}

} // namespace orderfiles
