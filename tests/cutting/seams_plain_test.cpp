// The crossings' ordering, the strips, the cuts' rows and areas and the seam steps compared, bit
// for bit, with plain loops over every crossing on a table of figures.
#include "cutting/manualcuts.h"
#include "cutting/seams.h"
#include "cutting/strips.h"

#include "plainseams.h"
#include "shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using cutting::SeamHit;
using cuttingtest::Circle;
using cuttingtest::Rectangle;

// A wall of n points, waves of the given depth along a room w wide and h deep, with cut-outs.
plan::ContourSet Room(double w, double h, int n, double wave, bool cutOuts)
{
    std::vector<plan::PlanPoint> outline;
    for (int k = 0; k < n; ++k)
        outline.push_back({w * k / (n - 1), h + wave * std::sin(k * 1.3)});
    for (int k = n - 1; k >= 0; --k)
        outline.push_back({w * k / (n - 1), -wave * std::cos(k * 0.7)});
    plan::ContourSet contours{outline};
    if (cutOuts) {
        contours.push_back(Circle(w / 3, h / 2, h / 5, 24));
        contours.push_back(Rectangle(w / 2, h / 4, w / 2 + 80, h / 4 + 40));
    }
    return contours;
}

// Floored to hundredths and shifted as the layout's working contours are.
plan::ContourSet Working(plan::ContourSet contours)
{
    for (auto &contour : contours)
        for (plan::PlanPoint &point : contour)
            point = {std::floor(point.x * 100) / 100, std::floor(point.y * 100) / 100};
    return contours;
}

struct FigureCase {
    const char *name;
    plan::ContourSet work;
    double width;      // between seams
    double first;      // first seam
    double figureWidth;
};

std::vector<FigureCase> Figures()
{
    std::vector<FigureCase> cases{
        {"rectangle", {Rectangle(1000, 300)}, 320, 0.0, 1000},
        // seams at whole widths lie on vertices and on vertical sides
        {"seamsOnVerticesAndSides",
         {{{0, 0}, {0, 300}, {320, 300}, {320, 200}, {640, 200}, {640, 100}, {960, 100},
           {960, 0}}},
         320, 320, 960},
        {"circle", {Working({Circle(400, 400, 390, 72)})}, 100, 3, 800},
        {"wavyRoomWithCutOuts", Working(Room(2500, 400, 60, 30, true)), 180, 7.5, 2500},
        {"denseWaves", Working(Room(3000, 300, 400, 0.04, false)), 33.3, 0.5, 3000},
        {"hall", Working(Room(30000, 300, 50, 5, true)), 10, 1, 30000},
    };
    return cases;
}

class SeamsPlainTest : public testing::TestWithParam<FigureCase> {};

TEST_P(SeamsPlainTest, EveryStepKeepsThePlainResult)
{
    const FigureCase &c = GetParam();
    std::vector<SeamHit> hits;
    std::vector<double> seamX;
    const int seamCount = cutting::LayAutomaticSeams(c.work, c.figureWidth, c.first, c.width, 0,
                                                     0, hits, seamX);
    ASSERT_GT(seamCount, 0);
    // shuffled too: the ordering must not lean on the order the seams were laid in
    std::vector<SeamHit> shuffled = hits;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    for (const std::vector<SeamHit> &given : {hits, shuffled}) {
        std::vector<SeamHit> fast = given;
        std::vector<SeamHit> plain = given;
        std::vector<SeamHit> scratch;
        cutting::OrderSeamHits(fast, seamCount, scratch);
        cutting::plain::OrderSeamHits(plain, seamCount);
        EXPECT_EQ(fast, plain);
    }

    std::vector<SeamHit> ordered = hits;
    std::vector<SeamHit> scratch;
    cutting::OrderSeamHits(ordered, seamCount, scratch);
    plan::ContourSet fastStrips;
    plan::ContourSet plainStrips;
    cutting::InsertSeamCrossings(c.work, ordered, fastStrips);
    cutting::plain::InsertSeamCrossings(c.work, ordered, plainStrips);
    EXPECT_EQ(fastStrips, plainStrips);

    const std::vector<double> widths{c.width};
    for (double shift : {0.0, 2.5})
        EXPECT_EQ(cutting::StripFilmOf(fastStrips[0], ordered, seamX, seamCount, c.figureWidth,
                                       400, widths, shift, 0.93, 0.95),
                  cutting::plain::StripFilmOf(plainStrips[0], ordered, seamX, seamCount,
                                              c.figureWidth, 400, widths, shift, 0.93, 0.95));
    EXPECT_EQ(cutting::SeamSegments(ordered, seamCount, 400, 0.93),
              cutting::plain::SeamSegments(ordered, seamCount, 400, 0.93));

    // the same seams as manual cuts of that width: rows and areas from the unordered crossings
    plan::ContourSet fastRows;
    plan::ContourSet plainRows;
    cutting::BuildCutRows(c.work, hits, fastRows);
    cutting::plain::BuildCutRows(c.work, hits, plainRows);
    EXPECT_EQ(fastRows, plainRows);
    const std::vector<double> cuts(static_cast<std::size_t>(seamCount) + 1, c.width);
    std::vector<double> fastAreas;
    std::vector<double> plainAreas;
    cutting::CutFilmAreas(fastRows, hits, cuts, 0.93, 0.95, fastAreas);
    cutting::plain::CutFilmAreas(plainRows, hits, cuts, 0.93, 0.95, plainAreas);
    EXPECT_EQ(fastAreas, plainAreas);
}

INSTANTIATE_TEST_SUITE_P(Cutting, SeamsPlainTest, testing::ValuesIn(Figures()),
                         [](const auto &row) { return std::string(row.param.name); });

// Positions up to MaxSeamCount widths off are stepped one width at a time, as plainly.
TEST(SeamSteps, WithinTheSeamCountEveryStepIsTaken)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> widthOf(10, 500);
    std::uniform_real_distribution<double> ratioOf(-cutting::MaxSeamCount + 1.0,
                                                   cutting::MaxSeamCount - 1.0);
    for (int k = 0; k < 2000; ++k) {
        const double width = k % 3 == 0 ? 320 : widthOf(random);
        const double position = std::floor(ratioOf(random) * width * 100) / 100;
        const double limit = k % 2 == 0 ? 0 : 0.5;
        EXPECT_EQ(cutting::StepDownTo(position, width, limit),
                  cutting::plain::StepDownTo(position, width, limit))
            << position << " " << width;
        EXPECT_EQ(cutting::StepUpAbove(position, width, limit),
                  cutting::plain::StepUpAbove(position, width, limit))
            << position << " " << width;
    }
}

} // namespace
