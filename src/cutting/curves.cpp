/*
 * Works out which sides of the working contours are curved, how long the curves are and how many
 * corners remain. CurvesOf starts from the plan's figures, lets the automatic search replace them
 * if it is switched on, and then lets a non-empty list of marked sides replace the length and
 * corner count again. Sides carry one running number over all contours, and FindSide turns it back
 * into a contour and a point.
 */
#include "cutting/curves.h"

#include "cutting/storedtexts.h"
#include "outline/cornername.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cutting {

namespace {

double SideLength(const std::vector<plan::PlanPoint> &points, std::size_t from, std::size_t to)
{
    return plan::Distance(points[from], points[to]);
}

// Slides a window of sideCount sides along each contour and marks the starting points of its sides
// when all are short and neighbours turn little. A second pass derives length and corner count
// from the marks. Both are overwritten even if nothing is found, which leaves a length of 0.
void FindAutoCurves(const plan::ContourSet &work, const CurveSettings &settings, Curves &curves)
{
    curves.autoMarks.assign(work.size(), {});
    const int n = settings.sideCount;
    std::vector<double> angles(static_cast<std::size_t>(std::max(n, 0)));
    for (std::size_t c = 0; c < work.size(); ++c) {
        const std::vector<plan::PlanPoint> &points = work[c];
        const int count = static_cast<int>(points.size());
        std::vector<bool> &marks = curves.autoMarks[c];
        marks.assign(points.size(), false);
        if (n < 1)
            continue;
        // The last window ends with the closing side: 8 points and 3 sides give starts 0 to 5. A
        // contour with fewer points than sideCount gets no window.
        for (int s = 0; s <= count - n; ++s) {
            bool curve = true;
            for (int j = 0; j < n && curve; ++j) {
                const int i = s + j;
                const plan::PlanPoint &here = points[static_cast<std::size_t>(i)];
                const plan::PlanPoint &next = points[i + 1 == count ? 0 : i + 1];
                const double dx = here.x - next.x;
                const double dy = here.y - next.y;
                curve = std::sqrt(dx * dx + dy * dy) <= settings.maxSide;
                angles[static_cast<std::size_t>(j)] = std::atan2(dx, dy);
            }
            // Only differences of direction matter here, so the zero direction of atan2 is
            // irrelevant. With sideCount 1 there is no neighbour to compare and the length alone
            // decides.
            for (int j = 0; j + 1 < n && curve; ++j) {
                double turn = angles[j + 1] - angles[j];
                // Directions jump at half a turn: from 175 to -175 degrees the difference is -350,
                // which becomes 10. The sign is dropped below, so only the size has to be right.
                if (turn > std::numbers::pi)
                    turn = 2 * std::numbers::pi - turn;
                else if (turn < -std::numbers::pi)
                    turn = 2 * std::numbers::pi + turn;
                curve = std::abs(turn) * 180 / std::numbers::pi <= settings.maxAngle;
            }
            if (curve)
                std::fill_n(marks.begin() + s, n, true);
        }
    }
    // Marks 0 0 1 1 1 0 give 4 corners: three plain points and one run. The length adds the three
    // sides that start at marked points, the last of them ending at the plain point.
    int count = 0;
    double length = 0;
    for (std::size_t c = 0; c < work.size(); ++c) {
        const std::vector<plan::PlanPoint> &points = work[c];
        const std::vector<bool> &marks = curves.autoMarks[c];
        bool inside = false;
        for (std::size_t p = 0; p < points.size(); ++p) {
            if (inside)
                length += SideLength(points, p - 1, p); // p - 1 starts a curved side
            if (marks[p]) {
                if (!inside)
                    ++count; // a run of curve points is one corner
                inside = true;
            } else {
                ++count;
                inside = false;
            }
        }
        // The closing side is added here because the loop only adds sides that end at a later
        // point.
        if (inside)
            length += SideLength(points, points.size() - 1, 0);
    }
    // A single run all the way round one contour leaves no corner.
    curves.cornerCount = count == 1 ? 0 : count;
    curves.perimeter = length;
}

} // namespace

// With contours of 4 and 3 points, side 5 is contour 1, point 1. The outputs are left untouched
// when false is returned.
bool FindSide(const plan::ContourSet &work, int side, int &contour, int &point)
{
    if (side < 0)
        return false;
    int first = 0;
    for (std::size_t c = 0; c < work.size(); ++c) {
        const int count = static_cast<int>(work[c].size());
        if (side < first + count) {
            contour = static_cast<int>(c);
            point = side - first;
            return true;
        }
        first += count;
    }
    return false;
}

Curves CurvesOf(const plan::ContourSet &work, int totalPointCount, const CurveSettings &settings,
                std::string_view curvedSides, double planPerimeter, int planOutlineCornerCount,
                bool withoutHarpoon)
{
    Curves curves;
    curves.perimeter = planPerimeter;
    curves.outlineCornerCount = planOutlineCornerCount;
    if (settings.autoCurves)
        FindAutoCurves(work, settings, curves);
    else
        curves.cornerCount = totalPointCount - planOutlineCornerCount;

    int first = 0;
    // The closing side is named back to the contour's own first point: 4 points from 0 give the
    // pairs 0-1, 1-2, 2-3 and 3-0.
    for (const std::vector<plan::PlanPoint> &points : work) {
        const int count = static_cast<int>(points.size());
        for (int k = 0; k < count; ++k)
            curves.sideNames << QString::fromStdString(
                outline::PairName(first + k, k + 1 == count ? first : first + k + 1));
        first += count;
    }
    curves.checked.assign(static_cast<std::size_t>(curves.sideNames.size()), false);

    // Marked sides win over the automatic search, whose autoMarks are nevertheless kept.
    if (!curvedSides.empty()) {
        curves.outlineCornerCount = 0;
        curves.perimeter = 0;
        for (int side : ReadCurvedSides(curvedSides)) {
            int contour = 0;
            int point = 0;
            // a side listed again counts once: a stored list of millions held the seams page
            if (!FindSide(work, side, contour, point)
                || curves.checked[static_cast<std::size_t>(side)])
                continue;
            // FindSide has accepted the number by now, which also keeps it within the range of
            // checked.
            curves.markedSides.push_back(side);
            curves.checked[static_cast<std::size_t>(side)] = true;
            const std::vector<plan::PlanPoint> &points = work[contour];
            const std::size_t from = static_cast<std::size_t>(point);
            curves.perimeter += SideLength(points, from, from + 1 == points.size() ? 0 : from + 1);
        }
        // The run search below compares neighbours in the list, so it needs ascending order.
        std::sort(curves.markedSides.begin(), curves.markedSides.end());
        // runs of consecutive sides of one contour: their inner points lie on the curve
        std::size_t k = 0;
        while (k < curves.markedSides.size()) {
            int contour = 0;
            int point = 0;
            FindSide(work, curves.markedSides[k], contour, point);
            int runCount = 1;
            std::size_t next = k + 1;
            while (next < curves.markedSides.size()) {
                int nextContour = 0;
                FindSide(work, curves.markedSides[next], nextContour, point);
                // Consecutive numbers can straddle two contours, so the contour is compared as
                // well.
                if (curves.markedSides[next] > curves.markedSides[next - 1] + 1 ||
                    nextContour != contour)
                    break;
                ++runCount;
                ++next;
            }
            // An open run of 3 sides has 2 inner points, while a fully marked contour of 6 sides
            // has all 6 points on the curve. In a plan of 6 points the open run thus leaves 4
            // corners.
            const bool wholeContour = runCount == static_cast<int>(work[contour].size());
            curves.outlineCornerCount += wholeContour ? runCount : runCount - 1;
            k = next;
        }
        curves.cornerCount = totalPointCount - curves.outlineCornerCount;
    }
    // Comes last so that it overrides each way of counting; the curve length and marks stay.
    if (withoutHarpoon)
        curves.cornerCount = 0;
    return curves;
}

} // namespace cutting
