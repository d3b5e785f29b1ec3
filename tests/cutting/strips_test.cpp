/*
 * Checks how seam crossings are worked into a figure's outline and how much film the resulting
 * strips take. The outline tests compare the points in order, since crossings must follow the
 * direction of the side they lie on. The film tests first insert the crossings, then pass that
 * outline with the same hits and seam positions to the area calculation.
 */
#include "cutting/strips.h"

#include "shapes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using cutting::SeamHit;
using cutting::StripFilm;
using cuttingtest::Rectangle;

// Seams at 200 and 400 across a rectangle 500 x 300, ordered as the layout leaves them.
const std::vector<SeamHit> TwoSeams{
    {0, 3, 0, 200, 0}, {0, 1, 0, 200, 300}, {0, 3, 1, 400, 0}, {0, 1, 1, 400, 300}};

TEST(Strips, CrossingsInsertedAfterTheirSidesFirstVertexNearestFirst)
{
    plan::ContourSet strips;
    cutting::InsertSeamCrossings({Rectangle(500, 300), {}}, TwoSeams, strips);
    ASSERT_EQ(strips.size(), 2u);
    // Side 3 runs from (500, 0) back to (0, 0), so 400 comes before 200 there, although the hits
    // list 200 first.
    EXPECT_EQ(strips[0], (std::vector<plan::PlanPoint>{{0, 0}, {0, 300}, {200, 300}, {400, 300},
                                                       {500, 300}, {500, 0}, {400, 0}, {200, 0}}));
    EXPECT_TRUE(strips[1].empty());
}

TEST(Strips, ThreeCrossingsOfOneSideByDistance)
{
    // The hits come out of order on purpose: distance along the side decides, not their place in
    // the list.
    const std::vector<SeamHit> hits{
        {0, 1, 2, 300, 300}, {0, 1, 0, 100, 300}, {0, 1, 1, 200, 300}};
    plan::ContourSet strips;
    cutting::InsertSeamCrossings({Rectangle(400, 300)}, hits, strips);
    EXPECT_EQ(strips[0], (std::vector<plan::PlanPoint>{{0, 0}, {0, 300}, {100, 300}, {200, 300},
                                                       {300, 300}, {400, 300}, {400, 0}}));
}

TEST(Strips, CrossingAtAVertexIsTheVertex)
{
    // Both hits fall on the first vertex of their side, so the outline must keep its four points
    // and gain no duplicates.
    const std::vector<SeamHit> hits{{0, 1, 0, 50, 100}, {0, 3, 0, 50, 0}};
    plan::ContourSet strips;
    cutting::InsertSeamCrossings({{{0, 50}, {50, 100}, {100, 50}, {50, 0}}}, hits, strips);
    EXPECT_EQ(strips[0].size(), 4u);
}

struct FilmCase {
    const char *name;
    std::vector<SeamHit> hits;
    std::vector<double> seamX;
    double figureWidth;
    double seamShift;
    std::vector<double> widths;
    StripFilm film; // cm²
};

class StripFilmTest : public testing::TestWithParam<FilmCase> {};

TEST_P(StripFilmTest, StripsAsRectangles)
{
    const FilmCase &c = GetParam();
    const int seamCount = static_cast<int>(c.seamX.size());
    plan::ContourSet strips;
    cutting::InsertSeamCrossings({Rectangle(c.figureWidth, 300)}, c.hits, strips);
    const StripFilm film = cutting::StripFilmOf(strips[0], c.hits, c.seamX, seamCount,
                                                c.figureWidth, 300, c.widths, c.seamShift, 1, 1);
    EXPECT_DOUBLE_EQ(film.cutFilmArea, c.film.cutFilmArea);
    EXPECT_DOUBLE_EQ(film.fullWidthFilmArea, c.film.fullWidthFilmArea);
    EXPECT_DOUBLE_EQ(film.seamAllowanceArea, c.film.seamAllowanceArea);
}

// In twoSeams the strips are 200, 200 and 100 wide: 500 x 300 = 150000 cut, 3 x 200 x 300 = 180000
// at full width. A shift of 2 adds 2 x 300 for each of the two seams to the cut film, and for all
// three strips at full width. With noSeam the single strip still takes the shift: 152 x 300 =
// 45600. In firstSeamAtTheEdge the 0.1 sliver adds no full-width strip, leaving 200 x 300 = 60000.
INSTANTIATE_TEST_SUITE_P(
    Cutting, StripFilmTest,
    testing::Values(
        // 15 m² cut, 18 m² at full width
        FilmCase{"twoSeams", TwoSeams, {200, 400}, 500, 0, {200}, {150000, 180000, 0}},
        // the shift widens every strip with a seam on its right: 15.12 m²
        FilmCase{"seamShift", TwoSeams, {200, 400}, 500, 2, {200}, {151200, 181800, 1200}},
        FilmCase{"lastStripFull", TwoSeams, {200, 400}, 600, 0, {200}, {180000, 180000, 0}},
        FilmCase{"noSeam", {}, {}, 150, 2, {200}, {45600, 60600, 600}},
        FilmCase{"firstSeamAtTheEdge",
                 {{0, 3, 0, 0.1, 0}, {0, 1, 0, 0.1, 300}},
                 {0.1},
                 150,
                 0,
                 {200},
                 {45000, 60000, 0}},
        // a seam without crossings still ends its strip
        FilmCase{"seamWithoutCrossings", {}, {200}, 500, 0, {200}, {120000, 120000, 0}}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
