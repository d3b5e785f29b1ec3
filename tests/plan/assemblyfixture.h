/*
 * Shared ground for tests that run the contour assembly on a known outline and check the points it
 * yields. A test picks an outline, passes it to Assemble with script text, and hands the resulting
 * contours to ExpectContours. Message texts come from one table built on first use and kept for
 * the whole run; a side polygon cache is shared between calls only when the test supplies one.
 */
#pragma once

#include "plan/assembly.h"
#include "plan/sidepolygoncache.h"

#include <gtest/gtest.h>

#include <QString>

#include <string>
#include <vector>

namespace assemblytest {

using plan::ContourSet;
using plan::PlanPoint;
using Contour = std::vector<PlanPoint>;

// Built outlines run clockwise in the plan's frame.
inline const Contour Square{{0, 0}, {0, 400}, {400, 400}, {400, 0}};
inline const Contour Rectangle{{0, 0}, {0, 400}, {300, 400}, {300, 0}}; // 300 wide, 400 high
// The inner corner is at (300, 200): a 200 by 200 piece is absent from the top right of a 500 by
// 400 box.
inline const Contour LShape{{0, 0}, {0, 400}, {300, 400}, {300, 200}, {500, 200}, {500, 0}};

// The English texts of the message slots the assembly reads.
inline const std::vector<QString> &Messages()
{
    static const std::vector<QString> texts = [] {
        // Slots are addressed by number, so the size must stay above the highest index written,
        // 385; slots not assigned below remain empty strings.
        std::vector<QString> m(390);
        m[6] = "Add-ins: ";
        m[7] = "Errors in input data:l1 and l2 of triangle";
        m[8] = "Errors in input data of triangle";
        m[9] = "Errors in input data:l1 and l2 of rectangle";
        m[10] = "Errors in input data of rectangle";
        m[11] = "Errors in input data of circle";
        m[12] = "Errors in input data of polygon";
        m[13] = "Errors in input data of ellipse";
        m[41] = "Relative to ";
        m[61] = "Main Contour";
        m[62] = "Triangle";
        m[63] = "Rectangle";
        m[64] = "Parallelogram";
        m[65] = "Trapezium";
        m[66] = "Segment";
        m[67] = "Cut's angle";
        m[68] = "Circle";
        m[69] = "Polygon";
        m[70] = "Ellipse";
        m[71] = "Rhomb";
        m[72] = "Removed angle";
        m[73] = "Crossing to another level from ";
        m[74] = "Shift";
        m[75] = "Shift contour";
        m[76] = "Rotation contour";
        m[77] = "Polygon from ";
        m[78] = "Points";
        m[79] = "Rotation";
        m[80] = "Image";
        m[81] = "Round angle";
        m[82] = "Shift of the side";
        m[83] = "Crossing to another level by contour from ";
        m[382] = "the script holds %1 additions; a ceiling has at most %2.";
        m[385] = "The additions are not built: %1";
        return m;
    }();
    return texts;
}

// The assembly of the outline with the statements that follow its corner-count statement.
inline plan::AssemblyResult Assemble(const Contour &outline, const std::string &statements,
                                     int steps = 0, plan::SidePolygonCache *cache = nullptr)
{
    plan::AssemblyInput input;
    input.corners = outline;
    // The count is taken from the outline so the two cannot disagree: Square gives "Last=4;" and
    // LShape "Last=6;", with the statements appended directly after the semicolon.
    input.script = "Last=" + std::to_string(outline.size()) + ";" + statements;
    input.steps = steps;
    input.noSelfCrossing = true;
    input.msgText = Messages();
    // A fresh cache for each call keeps one assembly from affecting the next; pass a cache to test
    // reuse across calls.
    plan::SidePolygonCache own;
    return plan::AssembleContours(input, cache ? *cache : own);
}

constexpr double Near = 0.01; // cm: expected points are written to two decimals

// Order matters: contours and their points are compared index by index, so the same shape started
// from another corner fails.
inline void ExpectContours(const ContourSet &actual, const ContourSet &expected)
{
    // A size mismatch must end the function here, before the loops index past the end of the
    // actual contours; it returns from this helper only, and the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t c = 0; c < expected.size(); ++c) {
        ASSERT_EQ(actual[c].size(), expected[c].size()) << "contour " << c;
        for (std::size_t j = 0; j < expected[c].size(); ++j) {
            EXPECT_NEAR(actual[c][j].x, expected[c][j].x, Near) << "contour " << c << " at " << j;
            EXPECT_NEAR(actual[c][j].y, expected[c][j].y, Near) << "contour " << c << " at " << j;
        }
    }
}

} // namespace assemblytest
