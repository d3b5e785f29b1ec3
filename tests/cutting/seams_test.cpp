/*
 * Checks the seam geometry of the cutting module by calling its free functions directly with fixed
 * figures, without a window or database. The functions covered turn shrink and roll width into
 * usable widths, place the first seam, repeat it across the figure, record where seams cross the
 * contour and sort those records. Most tests are tables of named rows run through one body, so a
 * new case is usually one more row. The tests share no state, and each builds its own contours and
 * record lists.
 */
#include "cutting/seams.h"

#include "shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using cutting::SeamHit;
using cuttingtest::Rectangle;

// A shrink of 0.2 leaves 1 - 0.2 = 0.8 of film per room length, and the inverse is 1 / 0.8 = 1.25.
// Both ends of the range are excluded: 0 and 1 give neutral factors of 1, just as negative values
// and values above 1 do, so no division by zero reaches the caller.
TEST(ShrinkFactors, ShrinkOutsideTheRangeIsNone)
{
    const cutting::ShrinkFactors factors = cutting::ShrinkFactorsOf(0.2);
    EXPECT_DOUBLE_EQ(factors.roomPerFilm, 1.25);
    EXPECT_DOUBLE_EQ(factors.filmPerRoom, 0.8);
    for (double shrink : {0.0, 1.0, -0.1, 1.5}) {
        EXPECT_EQ(cutting::ShrinkFactorsOf(shrink).roomPerFilm, 1.0) << shrink;
        EXPECT_EQ(cutting::ShrinkFactorsOf(shrink).filmPerRoom, 1.0) << shrink;
    }
}

struct WidthCase {
    // Becomes the suffix of the generated test name, so within a suite it must be unique and use
    // only letters, digits and underscores.
    const char *name;
    double roll, shift, roomPerFilm;
    bool optimising;
    // The expected results: shiftAfter is the shift handed back, which is 0 when the given one was
    // rejected, and messages is the number of complaints reported.
    double width, shiftAfter;
    int messages;
};

class UsableWidthTest : public testing::TestWithParam<WidthCase> {};

TEST_P(UsableWidthTest, RollLessShiftInRoomMeasure)
{
    const WidthCase &c = GetParam();
    const cutting::UsableWidth usable =
        cutting::UsableWidthOf(c.roll, c.shift, c.roomPerFilm, c.optimising);
    EXPECT_DOUBLE_EQ(usable.width, c.width);
    EXPECT_EQ(usable.seamShift, c.shiftAfter);
    EXPECT_EQ(usable.messages, c.messages);
}

// With shrink, 320 * 1.25 = 400. A shift larger than the roll in either direction is reset to 0
// and reported, and the full roll is used. A remaining width under 10 falls back to 100 but keeps
// the shift: 320 - 315 = 5 gives 100, while 320 - 310 = 10 is still accepted. Optimising silences
// the message for a missing roll width, but not the one for an excessive shift.
INSTANTIATE_TEST_SUITE_P(
    Cutting, UsableWidthTest,
    testing::Values(WidthCase{"shrink", 320, 0, 1.25, false, 400, 0, 0},
                    WidthCase{"shift", 320, 2, 1, false, 318, 2, 0},
                    WidthCase{"shiftBeyondRoll", 320, -330, 1.25, false, 400, 0, 1},
                    WidthCase{"shiftBeyondRollOptimising", 320, 330, 1, true, 320, 0, 1},
                    WidthCase{"noRollWidth", 0, 0, 1, false, 100, 0, 1},
                    WidthCase{"noRollWidthOptimising", 0, 0, 1, true, 100, 0, 0},
                    WidthCase{"shiftEqualsRoll", 320, 320, 1, false, 100, 320, 1},
                    // a few centimetres would lay thousands of seams
                    WidthCase{"belowTenCentimetres", 320, 315, 1, false, 100, 315, 1},
                    WidthCase{"tenCentimetres", 320, 310, 1, false, 10, 310, 0}),
    [](const auto &row) { return std::string(row.param.name); });

struct StartCase {
    const char *name;
    bool perpendicularModes;
    int mode;
    double start;
};

class FirstSeamTest : public testing::TestWithParam<StartCase> {};

// Working figure 1000 wide; main point x 300, its pair from x 300 to x 700; width 400.
TEST_P(FirstSeamTest, PlacementModes)
{
    const StartCase &c = GetParam();
    const plan::ContourSet work{{{0, 0}, {300, 300}, {700, 300}, {1000, 0}}};
    cutting::SeamDirection direction;
    // References are contour index, then vertex index: {0, 1} is the point (300, 300) and {0, 2}
    // is (700, 300).
    direction.mainPoint = {0, 1};
    direction.pairFirst = {0, 1};
    direction.pairSecond = {0, 2};
    EXPECT_DOUBLE_EQ(
        cutting::FirstSeamPosition(work, direction, c.perpendicularModes, c.mode, 1000, 400),
        c.start);
}

// Mode 1 takes the middle of the pair, (300 + 700) / 2 = 500, and mode 2 goes back half a width,
// 500 - 200 = 300, so that a whole strip is centred there. Modes 5 and 6 do the same from the
// figure's middle, 1000 / 2. Without the perpendicular modes, 4 no longer means the right edge and
// gives the main point's 300.
INSTANTIATE_TEST_SUITE_P(Cutting, FirstSeamTest,
                         testing::Values(StartCase{"mainDot", true, 0, 300},
                                         StartCase{"sideCentre", true, 1, 500},
                                         StartCase{"clothFromSideCentre", true, 2, 300},
                                         StartCase{"leftEdge", true, 3, 0},
                                         StartCase{"rightEdge", true, 4, 1000},
                                         StartCase{"figureCentre", true, 5, 500},
                                         StartCase{"clothFromFigureCentre", true, 6, 300},
                                         StartCase{"fromTheSide", false, 0, 300},
                                         StartCase{"parallelCentre", false, 1, 500},
                                         StartCase{"parallelCloth", false, 2, 300},
                                         StartCase{"parallelOtherMode", false, 4, 300}),
                         [](const auto &row) { return std::string(row.param.name); });

struct LayCase {
    const char *name;
    double first;
    // Direction of the offset: page 1 adds it to the first position, page 0 subtracts it.
    int page;
    double offset;
    std::vector<double> seams;
};

class AutomaticSeamsTest : public testing::TestWithParam<LayCase> {};

// A rectangle 1000 x 300 with seams every 400.
TEST_P(AutomaticSeamsTest, MovedOntoTheFigureAndRepeated)
{
    const LayCase &c = GetParam();
    const plan::ContourSet work{Rectangle(1000, 300)};
    std::vector<SeamHit> hits;
    std::vector<double> seamX;
    const int count =
        cutting::LayAutomaticSeams(work, 1000, c.first, 400, c.page, c.offset, hits, seamX);
    // The sizes are asserted, not just expected, because the loop below indexes both lists by the
    // expected count.
    ASSERT_EQ(count, static_cast<int>(c.seams.size()));
    ASSERT_EQ(seamX.size(), c.seams.size());
    ASSERT_EQ(hits.size(), 2 * c.seams.size()); // top and bottom side each
    for (std::size_t k = 0; k < c.seams.size(); ++k) {
        EXPECT_NEAR(seamX[k], c.seams[k], 1e-9);
        // A record holds contour, side, seam index, x and y. Its x must equal the seam position
        // exactly, so both come from the same value and not from separate calculations.
        EXPECT_EQ(hits[2 * k], (SeamHit{0, 1, int(k), seamX[k], 300}));
        EXPECT_EQ(hits[2 * k + 1], (SeamHit{0, 3, int(k), seamX[k], 0}));
    }
}

// Each seam lies 0.001 left of its nominal place. Starting at 0 with offset 50 on page 0 gives
// -50, which moves up by 400 to 350 and then 750. Starting at 1000, the position moves down by 400
// twice to 200, then 600 follows.
INSTANTIATE_TEST_SUITE_P(
    Cutting, AutomaticSeamsTest,
    testing::Values(LayCase{"leftEdge", 0, 0, 0, {399.999, 799.999}},
                    LayCase{"offsetRight", 0, 1, 50, {49.999, 449.999, 849.999}},
                    LayCase{"offsetLeft", 0, 0, 50, {349.999, 749.999}},
                    // no seam on the right edge itself: it would cut a sliver strip
                    LayCase{"rightEdge", 1000, 0, 0, {199.999, 599.999}},
                    LayCase{"wholeWidthsFromTheLeft", 0, 1, 200, {199.999, 599.999}},
                    LayCase{"firstInside", 300, 0, 0, {299.999, 699.999}}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(AutomaticSeams, HugeOffsetIsOneJump)
{
    const plan::ContourSet work{Rectangle(1000, 300)};
    std::vector<SeamHit> hits;
    std::vector<double> seamX;
    // The offset is 1e12 / 400 = 2.5e9 widths away, so moving by one width per loop pass would
    // take billions of passes. The position has to be computed in one go.
    const int count = cutting::LayAutomaticSeams(work, 1000, 0, 400, 0, 1e12, hits, seamX);
    ASSERT_GE(count, 2);
    EXPECT_GT(seamX[0], 0.5);
    EXPECT_LE(seamX[0], 400.5);
}

TEST(AutomaticSeams, FigureNarrowerThanTheFirstSeamHasNone)
{
    const plan::ContourSet work{Rectangle(300, 300)};
    // The list starts with a leftover record to show that the call empties it even when no seam is
    // laid.
    std::vector<SeamHit> hits{{0, 0, 0, 1, 1}};
    std::vector<double> seamX;
    EXPECT_EQ(cutting::LayAutomaticSeams(work, 300, 0, 400, 0, 0, hits, seamX), 0);
    EXPECT_TRUE(hits.empty());
    EXPECT_TRUE(seamX.empty());
}

struct CrossingCase {
    const char *name;
    std::vector<plan::PlanPoint> contour;
    double seam;
    std::vector<SeamHit> hits;
};

class SeamCrossingTest : public testing::TestWithParam<CrossingCase> {};

TEST_P(SeamCrossingTest, VerticesSidesAndCrossings)
{
    const CrossingCase &c = GetParam();
    std::vector<SeamHit> hits;
    cutting::AddSeamCrossings({c.contour}, 4, c.seam, 10000, hits);
    EXPECT_EQ(hits, c.hits);
}

// A side carries the index of its starting vertex. On the slanted side from (0, 100) to (100,
// 200), the seam at 25 meets y = 100 + 25 = 125. A seam through a vertex gives one record there if
// the contour passes from one side of the seam to the other, and none if it merely touches.
INSTANTIATE_TEST_SUITE_P(
    Cutting, SeamCrossingTest,
    testing::Values(
        CrossingCase{"sidesCrossed", Rectangle(100, 300), 40,
                     {{0, 1, 4, 40, 300}, {0, 3, 4, 40, 0}}},
        CrossingCase{"slantedSide", {{0, 0}, {0, 100}, {100, 200}, {100, 0}}, 25,
                     {{0, 1, 4, 25, 125}, {0, 3, 4, 25, 0}}},
        CrossingCase{"throughVertices", {{0, 50}, {50, 100}, {100, 50}, {50, 0}}, 50,
                     {{0, 1, 4, 50, 100}, {0, 3, 4, 50, 0}}},
        CrossingCase{"touchingVertex", {{0, 0}, {0, 100}, {50, 50}}, 50, {}},
        // the two ends of a side on the seam, no vertex record for them
        CrossingCase{"sideOnTheSeam", Rectangle(100, 300), 100,
                     {{0, 2, 4, 100, 300}, {0, 2, 4, 100, 0}}},
        CrossingCase{"degenerateContour", {{50, 10}}, 50, {}}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(SeamCrossings, HundredthsForCuts)
{
    const plan::ContourSet work{Rectangle(320, 300)};
    std::vector<SeamHit> hits;
    // 320.004 is 320 on the scale of cuts: the right side lies on the seam
    cutting::AddSeamCrossings(work, 0, 320.004, 100, hits);
    EXPECT_EQ(hits, (std::vector<SeamHit>{{0, 2, 0, 320.004, 300}, {0, 2, 0, 320.004, 0}}));
    hits.clear();
    // At a scale of 10000 the seam is 3200040 against 3200000 for the right side, so it lies
    // outside the figure and hits nothing.
    cutting::AddSeamCrossings(work, 0, 320.004, 10000, hits);
    EXPECT_TRUE(hits.empty());
}

struct OrderCase {
    const char *name;
    std::vector<SeamHit> hits;
    int seamCount;
    std::vector<double> ys; // of the records kept, in order
};

class OrderSeamHitsTest : public testing::TestWithParam<OrderCase> {};

TEST_P(OrderSeamHitsTest, SortedCleanedAndPaired)
{
    const OrderCase &c = GetParam();
    std::vector<SeamHit> hits = c.hits;
    std::vector<SeamHit> scratch;
    cutting::OrderSeamHits(hits, c.seamCount, scratch);
    std::vector<double> ys;
    for (const SeamHit &hit : hits)
        ys.push_back(hit.y);
    EXPECT_EQ(ys, c.ys);
}

// Records are grouped by seam and sorted by rising y. With three records, 10 and 10.05 are closer
// than 0.1, so the earlier one is dropped; with only two, both stay, since removing one would
// leave the other without a partner.
INSTANTIATE_TEST_SUITE_P(
    Cutting, OrderSeamHitsTest,
    testing::Values(
        OrderCase{"nearCrossingsKeepTheLast",
                  {{0, 1, 0, 5, 250}, {0, 2, 0, 5, 10.05}, {0, 3, 0, 5, 10}}, 1, {10.05, 250}},
        OrderCase{"twoNearCrossingsStay", {{0, 1, 0, 5, 10.05}, {0, 3, 0, 5, 10}}, 1, {10, 10.05}},
        OrderCase{"groupedBySeam",
                  {{0, 1, 1, 9, 300}, {0, 3, 1, 9, 0}, {0, 1, 0, 5, 300}, {0, 3, 0, 5, 0}}, 2,
                  {0, 300, 0, 300}},
        OrderCase{"seamsBeyondTheCountDropped", {{0, 1, 0, 5, 3}, {0, 3, 1, 9, 0}}, 1, {3}},
        // odd: the record followed by one of the same point goes
        OrderCase{"oddSamePoint", {{0, 1, 0, 5, 0}, {0, 2, 0, 5, 100}, {0, 2, 0, 5, 200}}, 1,
                  {0, 200}},
        OrderCase{"evenSamePointStays",
                  {{0, 1, 0, 5, 0}, {0, 2, 0, 5, 100}, {0, 2, 0, 5, 200}, {0, 4, 0, 5, 300}}, 1,
                  {0, 100, 200, 300}}),
    [](const auto &row) { return std::string(row.param.name); });

struct StepCase {
    const char *name;
    double position, width, limit;
};

class SeamStepTest : public testing::TestWithParam<StepCase> {};

// However far off, and however narrow the width, the position ends within one width of the
// limit: at most the limit going down, above it going up.
TEST_P(SeamStepTest, EndsWithinOneWidthOfTheLimit)
{
    const StepCase &c = GetParam();
    const double down = cutting::StepDownTo(c.position, c.width, c.limit);
    EXPECT_LE(down, c.limit);
    EXPECT_GE(down, c.limit - c.width * (1 + 1e-9));
    // The position is negated so that this call starts below the limit and has to climb.
    const double up = cutting::StepUpAbove(-c.position, c.width, c.limit);
    EXPECT_GT(up, c.limit);
    // When the width is too small to change the limit, as with 0.5 + 1e-20, the nearest larger
    // double is the closest possible answer, hence the second bound.
    EXPECT_LE(up, std::max(c.limit + c.width * (1 + 1e-9), std::nextafter(c.limit, 1e9)));
}

// In the first row, 1000.5 - 4 * 320 = -279.5 going down, and the mirrored climb ends at 279.5. In
// the last row the quotient 1e600 overflows a double, so the step count itself is not usable.
INSTANTIATE_TEST_SUITE_P(
    Cutting, SeamStepTest,
    testing::Values(StepCase{"roll", 1000.5, 320, 0},
                    StepCase{"farOff", 1e15, 320, 0.5},
                    StepCase{"tinyWidth", 700, 1e-20, 0},
                    StepCase{"tinyWidthAboveHalf", 700, 1e-20, 0.5},
                    StepCase{"widthUnderTheRounding", 1e6, 1e-9, 0},
                    StepCase{"hugeRatio", 1e300, 1e-300, 0}),
    [](const auto &row) { return std::string(row.param.name); });

struct ReachCase {
    const char *name;
    double figureWidth, usableWidth;
    bool manual;
    std::size_t cuts;
    bool within;
};

class SeamReachTest : public testing::TestWithParam<ReachCase> {};

TEST_P(SeamReachTest, AtMostMaxSeamCountSeams)
{
    const ReachCase &c = GetParam();
    EXPECT_EQ(cutting::SeamsWithinReach(c.figureWidth, c.usableWidth, c.manual, c.cuts),
              c.within);
}

// The limit is 10000 seams, inclusive: 100000 / 10 just fits. For manual seams the number of cuts
// is tested instead of the width ratio, so 1e9 / 10 does not matter there. Infinite and NaN widths
// are refused.
INSTANTIATE_TEST_SUITE_P(
    Cutting, SeamReachTest,
    testing::Values(ReachCase{"room", 1000, 320, false, 0, true},
                    ReachCase{"oneKilometreAtTenCentimetres", 100000, 10, false, 0, true},
                    ReachCase{"tenKilometres", 1e6, 10, false, 0, false},
                    ReachCase{"notFinite", HUGE_VAL, 320, false, 0, false},
                    ReachCase{"notANumber", std::nan(""), 320, false, 0, false},
                    ReachCase{"manualCutsCounted", 1e9, 10, true, 10000, true},
                    ReachCase{"tooManyManualCuts", 1000, 320, true, 10001, false}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(OrderSeamHits, EqualYKeepsListOrder)
{
    // Side indices 7 and 2 tell the two records at y 100 apart. Only a stable sort guarantees that
    // 7 comes first and is the one dropped.
    std::vector<SeamHit> hits{{0, 7, 0, 5, 100}, {0, 2, 0, 5, 100}, {0, 1, 0, 5, 0}};
    std::vector<SeamHit> scratch;
    cutting::OrderSeamHits(hits, 1, scratch);
    // 100 and 100 are within 0.1: the first goes; the odd rest pairs no equal points
    EXPECT_EQ(hits, (std::vector<SeamHit>{{0, 1, 0, 5, 0}, {0, 2, 0, 5, 100}}));
}

} // namespace
