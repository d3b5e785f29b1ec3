/*
 * Follows manual cuts from their stored text to film areas. Pairs of texture and colour ids are
 * resolved against the two tables below, the resolved cuts give widths and a mean shrink, and the
 * widths give seams with their crossings of the outline. The crossings are then inserted into the
 * contours, from which the area of each cut is taken. Each stage feeds on the output of the one
 * before, so the last two tests must lay seams and build rows first.
 */
#include "cutting/manualcuts.h"

#include "shapes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using cutting::ManualCut;
using cutting::SeamHit;
using cuttingtest::Rectangle;

// The tests rely on texture 99 and colour 9 being absent from these tables, and on Loose having
// width 0.
const std::vector<cutting::TextureRow> Textures{
    {12, "Satin", 0.06, 320}, {15, "Matt", 0.08, 250}, {20, "Loose", 0.1, 0}};
const std::vector<cutting::ColourRow> Colours{{7, "White"}, {8, "Red"}};

TEST(ManualCuts, TextureNotFoundDropsItsColourToo)
{
    // The text reads as texture and colour pairs: 12;7 gives Satin in White, 99;8 goes as a whole,
    // and 15;9 keeps Matt without a colour.
    const std::vector<ManualCut> cuts = cutting::ResolveManualCuts(
        outline::ReadManualCuts("12;7;99;8;15;9;"), Textures, Colours);
    EXPECT_EQ(cuts, (std::vector<ManualCut>{{"Satin", 320, 0.06, QString("White")},
                                            {"Matt", 250, 0.08, std::nullopt}}));
}

TEST(ManualCuts, WidthsInRoomMeasureAndTheMeanShrink)
{
    const std::vector<ManualCut> cuts =
        cutting::ResolveManualCuts(outline::ReadManualCuts("12;7;15;7;"), Textures, Colours);
    cutting::CutWidths widths;
    cutting::ManualCutWidths(cuts, 1, 400, 0.1, false, widths);
    EXPECT_EQ(widths.widths, (std::vector<double>{320, 250}));
    EXPECT_DOUBLE_EQ(widths.meanShrink, 0.07);
    EXPECT_EQ(widths.messages, 0);
    // The 400 expected below is 320 x 1.25, not the order's width of 400 passed as the third
    // argument; 250 becomes 312.5.
    cutting::ManualCutWidths(cuts, 1.25, 400, 0.1, false, widths);
    EXPECT_EQ(widths.widths, (std::vector<double>{400, 312.5}));
}

TEST(ManualCuts, TextureWithoutWidthIsCutFromTheOrdersTexture)
{
    const std::vector<ManualCut> cuts =
        cutting::ResolveManualCuts(outline::ReadManualCuts("20;7;15;7;"), Textures, Colours);
    cutting::CutWidths widths;
    cutting::ManualCutWidths(cuts, 1, 400, 0.1, false, widths);
    EXPECT_EQ(widths.widths, (std::vector<double>{400, 250}));
    EXPECT_EQ(widths.messages, 1);
    // counted once, with the order's shrink: (0.1 + 0.08) / 2
    EXPECT_DOUBLE_EQ(widths.meanShrink, 0.09);
    // The same result object is reused: with the flag set its count goes from 1 back to 0, so a
    // call does not add to the earlier count.
    cutting::ManualCutWidths(cuts, 1, 400, 0.1, true, widths);
    EXPECT_EQ(widths.messages, 0);
}

struct CutSeamCase {
    const char *name;
    double figureWidth;
    double first;
    std::vector<double> widths;
    int page;
    double offset;
    std::vector<double> seams; // of the seams kept
    bool coverFigure;
};

class ManualSeamsTest : public testing::TestWithParam<CutSeamCase> {};

TEST_P(ManualSeamsTest, EveryCutEndsAtASeam)
{
    const CutSeamCase &c = GetParam();
    const plan::ContourSet work{Rectangle(c.figureWidth, 300)};
    std::vector<SeamHit> hits;
    std::vector<double> seamX;
    // Hits and seam positions come back through the last two arguments; the count returned must
    // match the number of positions.
    const cutting::ManualSeams seams = cutting::LayManualSeams(
        work, c.figureWidth, c.first, c.widths, c.page, c.offset, hits, seamX);
    EXPECT_EQ(seams.seamCount, static_cast<int>(c.seams.size()));
    EXPECT_EQ(seamX, c.seams);
    EXPECT_EQ(seams.coverFigure, c.coverFigure);
}

// In cutsCoverTheFigure the ends are 320, 640 and 960, and the last lies beyond 700, so two seams
// stay. With offset 30 the first seam is at 30 and the next at 30 + 250 = 280. With 500 as the
// first position the seams are at 500 - 320 = 180 and 180 + 250 = 430.
INSTANTIATE_TEST_SUITE_P(
    Cutting, ManualSeamsTest,
    testing::Values(
        CutSeamCase{"twoCuts", 1000, 0, {320, 250}, 0, 0, {320, 570}, false},
        CutSeamCase{"cutsCoverTheFigure", 700, 0, {320, 320, 320}, 0, 0, {320, 640}, true},
        CutSeamCase{"offsetRight", 1000, 0, {320, 250}, 1, 30, {30, 280}, false},
        CutSeamCase{"firstInside", 1000, 500, {320, 250}, 0, 0, {180, 430}, false},
        // no cut ends inside the figure: no seam, not a seam without crossings
        CutSeamCase{"everyCutBeyond", 300, 0, {320}, 0, 0, {}, true},
        CutSeamCase{"noCuts", 300, 0, {}, 0, 0, {}, false}),
    [](const auto &row) { return std::string(row.param.name); });

// The top side runs right and takes 320 before 640; the bottom side runs left and takes 640 before
// 320.
TEST(ManualCuts, CrossingsInsertedInTheDirectionOfTheirSide)
{
    const plan::ContourSet work{Rectangle(700, 300)};
    std::vector<SeamHit> hits;
    std::vector<double> seamX;
    cutting::LayManualSeams(work, 700, 0, std::vector<double>{320, 320, 320}, 0, 0, hits, seamX);
    plan::ContourSet rows;
    cutting::BuildCutRows(work, hits, rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (std::vector<plan::PlanPoint>{{0, 0}, {0, 300}, {320, 300}, {640, 300},
                                                     {700, 300}, {700, 0}, {640, 0}, {320, 0}}));
}

TEST(ManualCuts, FilmAreaOfEachCutLessItsCutOuts)
{
    const plan::ContourSet work{Rectangle(700, 300), Rectangle(50, 50, 100, 100)};
    const std::vector<double> widths{320, 320, 320};
    std::vector<SeamHit> hits;
    std::vector<double> seamX;
    cutting::LayManualSeams(work, 700, 0, widths, 0, 0, hits, seamX);
    plan::ContourSet rows;
    cutting::BuildCutRows(work, hits, rows);
    std::vector<double> areas;
    cutting::CutFilmAreas(rows, hits, widths, 1, 1, areas);
    // 320 x 300 less the cut-out, 320 x 300, the last 60 x 300 up to the right edge
    EXPECT_EQ(areas, (std::vector<double>{93500, 96000, 18000}));
    // Both factors scale the area: 96000 x 0.9 x 0.8 = 69120.
    cutting::CutFilmAreas(rows, hits, widths, 0.9, 0.8, areas);
    EXPECT_NEAR(areas[1], 96000 * 0.72, 1e-6);
}

} // namespace
