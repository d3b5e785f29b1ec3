/*
 * Free functions that turn contour point lists into text, pixels, a grid and a construction
 * script, and back where an inverse exists. No state is kept between calls: FitToImage and
 * PlaceNewPoint change the model handed to them, the other functions only read it. Model
 * coordinates are cm with y up, and a fit yields the scale that the caller keeps and passes on for
 * drawing, picking and the grid. Points also carry a running number over all contours, which
 * PointAt and RunningNumber translate to and from a contour and an index.
 */
#include "contours/contourmodel.h"

#include "outline/cornername.h"
#include "session/numformat.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace contours {

namespace {

constexpr double FitMargin = 100;        // pixels: 50 on each side of the figure
constexpr double DefaultExtent = 1000;   // cm, for a figure without width
constexpr double PickPixels = 4;         // half the side of the window a point is picked in
constexpr int MaxGridLines = 10000;      // per direction, whatever the figure

// Twice the signed area: above 0 when the points run counter-clockwise.
double TwiceSignedArea(const std::vector<plan::PlanPoint> &points)
{
    double sum = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const plan::PlanPoint &p = points[i];
        // The modulo closes the ring from the last point to the first. For (0,0), (1,0), (1,1),
        // (0,1) the terms are 0, 1, 1 and 0, so the sum is 2 for an area of 1.
        const plan::PlanPoint &q = points[(i + 1) % points.size()];
        sum += p.x * q.y - q.x * p.y;
    }
    return sum;
}

// Cuts toward zero, not down: 2.9 gives 2 and -2.9 gives -2.
double Trunc(double value)
{
    return std::trunc(value);
}

} // namespace

std::string BuildContourText(const ContourModel &model)
{
    std::string text;
    for (const std::vector<plan::PlanPoint> &contour : model) {
        // Written even for a contour without points, so an empty contour survives the way through
        // the text.
        text += 'a';
        for (const plan::PlanPoint &point : contour)
            text += session::FloatToFixed(point.x, 4) + ";" + session::FloatToFixed(point.y, 4) + ";";
    }
    return text;
}

ContourModel ParseContourText(std::string_view text)
{
    ContourModel model;
    std::string token;
    // Counts the semicolons since the last 'a': an odd one ends an x and creates the point with y
    // 0, an even one ends a y and fills it in.
    int k = 0;
    for (const char c : text) {
        if (c == 'a') {
            model.emplace_back();
            token.clear();
            k = 0;
        } else if (c == ';') {
            ++k;
            if (!model.empty()) { // text before the first contour has nowhere to go
                if (k % 2 == 1)
                    model.back().push_back({session::ReadNumber(token), 0});
                else if (!model.back().empty())
                    model.back().back().y = session::ReadNumber(token);
            }
            token.clear();
        } else {
            token += c;
        }
    }
    return model;
}

int PointCount(const ContourModel &model)
{
    int count = 0;
    for (const std::vector<plan::PlanPoint> &contour : model)
        count += static_cast<int>(contour.size());
    return count;
}

std::optional<PointRef> PointAt(const ContourModel &model, int running)
{
    // A list without a selected row reports -1, which ends here.
    if (running < 0)
        return std::nullopt;
    int first = 0;
    for (std::size_t c = 0; c < model.size(); ++c) {
        const int size = static_cast<int>(model[c].size());
        if (running < first + size)
            return PointRef{static_cast<int>(c), running - first};
        // Empty contours add 0 and are passed over. With sizes 3, 0 and 2, running number 4
        // reaches contour 2 with first at 3 and gives index 1.
        first += size;
    }
    return std::nullopt;
}

int RunningNumber(const ContourModel &model, PointRef point)
{
    int running = 0;
    for (int c = 0; c < point.contour && c < static_cast<int>(model.size()); ++c)
        running += static_cast<int>(model[static_cast<std::size_t>(c)].size());
    // The index is added unchecked, so a position one past the end of a contour can be numbered
    // too.
    return running + point.index;
}

std::vector<std::string> PointListLines(const ContourModel &model)
{
    // The number of lines so far is the running number of the next point, so row r of the list is
    // the point that PointAt finds for r.
    std::vector<std::string> lines;
    for (const std::vector<plan::PlanPoint> &contour : model)
        for (const plan::PlanPoint &point : contour)
            lines.push_back(outline::CornerName(static_cast<int>(lines.size())) +
                            ": x=" + session::FloatToFixed(point.x, 2) +
                            ", y=" + session::FloatToFixed(point.y, 2));
    return lines;
}

DrawFit FitToImage(ContourModel &model, int width, int height)
{
    DrawFit fit;
    // Without points in contour 0 these start values stay and both extents come out as -2e6, which
    // the test for a width of 0 or less below catches.
    double minX = 1e6, minY = 1e6, maxX = -1e6, maxY = -1e6;
    if (!model.empty() && !model[0].empty()) {
        for (const plan::PlanPoint &point : model[0]) {
            minX = std::min(minX, point.x);
            minY = std::min(minY, point.y);
            maxX = std::max(maxX, point.x);
            maxY = std::max(maxY, point.y);
        }
        // contour 0 alone decides the shift; without its points nothing moves
        for (std::vector<plan::PlanPoint> &contour : model)
            for (plan::PlanPoint &point : contour)
                point = {point.x - minX, point.y - minY};
    }
    double extentX = maxX - minX, extentY = maxY - minY;
    // Both extents are replaced together: a vertical line has a height, but is still fitted as
    // 1000 by 1000.
    if (extentX <= 0)
        extentX = extentY = DefaultExtent;
    const double larger = std::max(extentX, extentY);
    // An image of 800 x 600 and a figure of 400 x 300 give (600 - 100) / 400 = 1.25 pixels per cm.
    // An image side of 100 pixels or less would give 0 or a negative scale, which the lower bound
    // prevents.
    fit.DrawScale = std::max((std::min(width, height) - FitMargin) / larger, plan::MinDrawScale);
    fit.FigureWidth = extentX;
    fit.FigureHeight = extentY;
    return fit;
}

DrawFit FitToGridWidth(double width, int imageHeight)
{
    // The width must be above 0, as it is the divisor. It stands for both extents, so the grid
    // made from this fit is square.
    return {std::max((imageHeight - FitMargin) / width, plan::MinDrawScale), width, width};
}

QPoint ToPixel(plan::PlanPoint point, double scale, int height)
{
    return plan::PlanPixel(point, scale, height);
}

plan::PlanPoint ToModel(QPoint pixel, double scale, int height)
{
    // Written as a negation so that a NaN scale is caught as well as 0 and negative ones.
    if (!(scale > 0))
        return {-5, -5};
    // At scale 2 and height 600, pixel (150, 450) is 100 pixels right of and 100 above the
    // origin's pixel, so it gives (50, 50).
    return {(pixel.x() - 50) / scale, (height - 50 - pixel.y()) / scale};
}

QPoint LabelOffset(const std::vector<plan::PlanPoint> &contour, std::size_t j, int w, int h)
{
    const std::size_t n = contour.size();
    if (n == 0 || j >= n)
        return {};
    const plan::PlanPoint &p = contour[j];
    const plan::PlanPoint &prev = contour[j == 0 ? n - 1 : j - 1];
    const plan::PlanPoint &next = contour[j + 1 == n ? 0 : j + 1];
    // a difference of exactly 0 counts as plus
    const int key = (p.x - prev.x < 0 ? 8 : 0) | (next.x - p.x < 0 ? 4 : 0) |
                    (p.y - prev.y < 0 ? 2 : 0) | (next.y - p.y < 0 ? 1 : 0);
    const int wide = static_cast<int>(1.2 * w), tall = static_cast<int>(1.2 * h);
    // In key, 8 and 4 mean that the side into the point and the side out of it run left, 2 and 1
    // that they run down. Corner (0,0) of a counter-clockwise square is reached from above and
    // left to the right, which gives key 2: the name is centred under the corner, outside the
    // square.
    switch (key) {
    case 0: case 1: return {-w, -h};
    case 8: case 10: return {-wide, -(h / 2)};
    case 2: return {-(w / 2), 0};
    case 12: return {-w, 0};
    case 9: return {-wide, -tall};
    case 5: case 3: return {0, -h};
    case 11: return {-static_cast<int>(1.2 * (w + 1)), -(h / 2)};
    case 13: return {-((w + 1) / 2), -h};
    default: return {0, 0}; // 4, 6, 7, 14, 15
    }
}

Grid GridFor(double figureWidth, double figureHeight, double scale)
{
    Grid grid;
    if (figureHeight > 0) {
        // For a height of 350 the power is 100; 3.5 rounds up to 4, and a tenth of 400 makes the
        // step 40.
        const double power = std::pow(10.0, std::floor(std::log10(figureHeight)));
        grid.step = std::ceil(figureHeight / power) * power * 0.1;
    }
    // a flat figure's step is a tiny fraction of its width: lines closer than a few pixels
    // show nothing but grey, and could number in the millions
    const double pixels = scale > 0 ? scale : plan::MinDrawScale;
    // Doubling ends only because step and pixels are both above 0. A step of 1 at 0.5 pixels per
    // cm grows to 16, as 8 would still be only 4 pixels.
    while (grid.step * pixels < MinGridPixels ||
           std::max(figureWidth, figureHeight) / grid.step > MaxGridLines)
        grid.step *= 2;
    // Rounded up so that the grid reaches past the figure: 350 at step 40 needs 9 steps.
    grid.countY = static_cast<int>(std::ceil(std::max(figureHeight, 0.0) / grid.step));
    grid.countX = static_cast<int>(std::ceil(std::max(figureWidth, 0.0) / grid.step));
    return grid;
}

std::optional<double> SideAB(const ContourModel &model)
{
    if (model.empty() || model[0].size() < 2)
        return std::nullopt;
    return plan::Distance(model[0][0], model[0][1]);
}

std::optional<ContourModel> RescaledByAB(const ContourModel &model, double newLength)
{
    const std::optional<double> ab = SideAB(model);
    if (!ab || !(*ab > 0) || !(newLength > 0))
        return std::nullopt;
    // The work is done on a copy, with each point's distance from A multiplied by k. For AB from
    // 200 to 300, k is 1.5 and a point 100 right of A ends 150 right of it.
    const double k = newLength / *ab;
    const plan::PlanPoint a = model[0][0];
    ContourModel scaled = model;
    for (std::vector<plan::PlanPoint> &contour : scaled)
        for (plan::PlanPoint &point : contour)
            point = {a.x + (point.x - a.x) * k, a.y + (point.y - a.y) * k};
    return scaled;
}

std::optional<PointRef> PickPoint(const ContourModel &model, plan::PlanPoint mouse, double scale)
{
    if (!(scale > 0))
        return std::nullopt; // no pick window at all
    // The window has a fixed size in pixels, so it shrinks in cm as the scale grows. At scale 2, r
    // is 2, and a point at x 10.5 is picked from 8 to 12, both ends included.
    const double r = PickPixels / scale;
    for (std::size_t c = 0; c < model.size(); ++c)
        for (std::size_t j = 0; j < model[c].size(); ++j) {
            const plan::PlanPoint &p = model[c][j];
            if (Trunc(p.x - r) <= mouse.x && mouse.x <= Trunc(p.x + r) &&
                Trunc(p.y - r) <= mouse.y && mouse.y <= Trunc(p.y + r))
                return PointRef{static_cast<int>(c), static_cast<int>(j)};
        }
    return std::nullopt;
}

void PlaceNewPoint(ContourModel &model, plan::PlanPoint point, std::optional<NewPointPlace> place)
{
    const int total = PointCount(model);
    if (total == 0) {
        // Contours that hold no point are dropped here, and place is not looked at.
        model = {{point}};
        return;
    }
    if (total == 1) {
        // the one point, wherever it was, becomes contour 0's first
        const PointRef only = *PointAt(model, 0);
        // Copied before the clear below, which would destroy the point.
        const plan::PlanPoint first =
            model[static_cast<std::size_t>(only.contour)][static_cast<std::size_t>(only.index)];
        model[static_cast<std::size_t>(only.contour)].clear();
        model[0] = {first, point};
        return;
    }
    if (!place)
        return;
    // A contour number outside the model also starts a new contour.
    if (place->newContour || place->contour < 0 ||
        place->contour >= static_cast<int>(model.size())) {
        model.push_back({point});
        return;
    }
    std::vector<plan::PlanPoint> &contour = model[static_cast<std::size_t>(place->contour)];
    // The running number becomes a position in the contour: with sizes 4 and 3, running number 5
    // in contour 1 inserts at index 1. Number 7, one past the end, still counts as inside and
    // appends.
    const int first = RunningNumber(model, {place->contour, 0});
    const int size = static_cast<int>(contour.size());
    if (place->running >= first && place->running <= first + size)
        contour.insert(contour.begin() + (place->running - first), point);
    else
        contour.push_back(point);
}

std::optional<std::string> SaveScript(const ContourModel &model)
{
    if (model.empty() || model[0].size() < 3)
        return std::nullopt;
    // The plan is built again clockwise from the distances alone, which hold no handedness: an
    // outline drawn counter-clockwise came back as its mirror image. Its corners are written in
    // clockwise order instead, from the same first corner.
    std::vector<plan::PlanPoint> outline = model[0];
    // Corners A B C D become A D C B.
    if (TwiceSignedArea(outline) > 0)
        std::reverse(outline.begin() + 1, outline.end());
    const int n = static_cast<int>(outline.size());
    const auto side = [&](int i, int j) {
        return std::to_string(i) + "_" + std::to_string(j) + "=" +
               session::FloatToFixed(plan::Distance(outline[static_cast<std::size_t>(i)],
                                          outline[static_cast<std::size_t>(j)]),
                                 4) +
               ";";
    };
    std::string script = "Last=" + std::to_string(n) + ";";
    for (int i = 0; i < n; ++i) {
        // The closing side is written from the last corner to 0, as 3_0 for four corners.
        script += i < n - 1 ? side(i, i + 1) : side(n - 1, 0);
        if (i == 0 && n > 3) {
            // A triangle is fixed by its sides and skips this. For four corners the loop writes
            // 0_2, 0_3 and 1_3, right after side 0_1; with six or more corners, corner 2 gets
            // distances as well.
            const int fans = n <= 5 ? 1 : 2;
            for (int g = 0; g <= fans; ++g)
                for (int k = g + 2; k <= n - 1; ++k)
                    script += side(g, k);
        }
    }
    // Taken from the reordered outline, so the axis follows the side written as 0_1; in a reversed
    // outline corner 1 is the former last point.
    const plan::PlanPoint p0 = outline[0], p1 = outline[1];
    const double a = p0 == p1 ? 0 : std::atan2(p1.y - p0.y, p1.x - p0.x);
    int number = 0;
    for (std::size_t h = 1; h < model.size(); ++h) {
        const std::vector<plan::PlanPoint> &hole = model[h];
        // Skipped before the number is raised, so the Form numbers stay consecutive.
        if (hole.size() < 3)
            continue;
        const std::string count = std::to_string(hole.size());
        std::string text = "Form" + std::to_string(++number) + "(15,2," + count + ",0," + count;
        for (const plan::PlanPoint &q : hole) {
            // Turns the point into a frame at corner 0 whose y runs along side 0_1 and whose x
            // runs to the right of it. With that side pointing right (a = 0), a point 100 right
            // and 50 below corner 0 becomes x 50, y 100.
            const double dx = q.x - p0.x, dy = q.y - p0.y;
            const double x = dx * std::sin(a) - dy * std::cos(a);
            const double y = dx * std::cos(a) + dy * std::sin(a);
            text += "," + session::FloatToFixed(x, 2) + "," + session::FloatToFixed(y, 2);
        }
        script += text + ");";
    }
    return script;
}

} // namespace contours
