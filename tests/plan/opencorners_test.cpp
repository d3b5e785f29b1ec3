#include "measuredroom.h"

#include "plan/contourset.h"
#include "plan/corners.h"
#include "plan/opencorners.h"
#include "plan/selfcrossing.h"
#include "plan/sidesearch.h"
#include "plan/solverdistances.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

using plan::CornerBuildInput;
using plan::CornerBuildResult;
using plan::PlanPoint;

using namespace measuredroom;

namespace {

// Rooms drawn by hand, clockwise (x right, y up), corners A, B, C ...
// 300 x 400 with a 150 x 50 bump on the top wall and a 50 x 100 bump on the right: 13.25 m²
const std::vector<PlanPoint> TwoNiches{{0, 0},     {0, 400},   {100, 400}, {100, 450},
                                       {250, 450}, {250, 400}, {300, 400}, {300, 150},
                                       {350, 150}, {350, 50},  {300, 50},  {300, 0}};
// 400 x 300 with a 60 x 40 column standing in the bottom wall: 11.76 m²
const std::vector<PlanPoint> Column{{0, 0},     {0, 300},  {400, 300}, {400, 0},
                                    {260, 0},   {260, 40}, {200, 40},  {200, 0}};
// a 600 x 200 bar on a 200 x 300 stem: 18 m²
const std::vector<PlanPoint> TShape{{200, 0},   {200, 300}, {0, 300},   {0, 500},
                                    {600, 500}, {600, 300}, {400, 300}, {400, 0}};
// 500 x 400 with a 200 x 250 notch from the top: 15 m²
const std::vector<PlanPoint> UShape{{0, 0},     {0, 400},   {150, 400}, {150, 150},
                                    {350, 150}, {350, 400}, {500, 400}, {500, 0}};
// 400 x 300 with a trapezoid bay 160 wide, 80 at its front, 60 deep: 12.72 m²
const std::vector<PlanPoint> Bay{{0, 0},     {0, 300},   {120, 300}, {160, 360},
                                 {240, 360}, {280, 300}, {400, 300}, {400, 0}};

// 400 x 300 with a bay of 45 degree sides, 160 wide, 40 at its front, 60 deep: 12.6 m²
const std::vector<PlanPoint> Bay45{{0, 0},     {0, 300},   {120, 300}, {180, 360},
                                   {220, 360}, {280, 300}, {400, 300}, {400, 0}};

// The corners an item of the list says its tick moves: those after the arrow, else its own.
std::vector<int> ListedMoves(const QString &item, int corner)
{
    const qsizetype arrow = item.indexOf(QChar(0x2192));
    if (arrow < 0)
        return {corner};
    std::vector<int> listed;
    for (QString name : item.mid(arrow + 1).split(QLatin1Char(','))) {
        name = name.trimmed().section(QLatin1Char(' '), 0, 0);
        listed.push_back(name.front().unicode() - 'A');
    }
    return listed;
}

bool Listed(const std::vector<int> &listed, int corner)
{
    return std::find(listed.begin(), listed.end(), corner) != listed.end();
}

// An item names every corner its toggle moves: those it lists move against the rest, which
// stays. The builds differ only in the turns, so their frames differ by a shift at most.
void ExpectNamesWhatMoves(const QString &text, int corner, const std::vector<PlanPoint> &before,
                          const std::vector<PlanPoint> &after, const std::string &ticks)
{
    const std::vector<int> listed = ListedMoves(text, corner);
    const int n = static_cast<int>(before.size());
    int anchor = 0;
    while (anchor < n && Listed(listed, anchor))
        ++anchor;
    if (anchor == n)
        return; // nothing stays to be moved against
    const double dx = after[anchor].x - before[anchor].x;
    const double dy = after[anchor].y - before[anchor].y;
    for (int k = 0; k < n; ++k) {
        const double moved = plan::Distance({after[k].x - dx, after[k].y - dy}, before[k]);
        if (Listed(listed, k)) {
            EXPECT_GT(moved, 0.05) << ticks << text.toStdString() << " leaves " << k;
        } else {
            EXPECT_LT(moved, 0.3) << ticks << text.toStdString() << " moves " << k;
        }
    }
}

struct OpenRoomCase {
    const char *name;
    const std::vector<PlanPoint> *room;
    Pairs pairs;
    const char *named; // the list's items: each open corner with the two it hangs on
    // right angles decide the outline; false: another right-angled outline fits as well
    bool rightAnglesDecide = true;
};

class OpenRoomTest : public testing::TestWithParam<OpenRoomCase> {};

TEST_P(OpenRoomTest, BuildsTheRightAngledRoomAndNamesTheCornersThatTurn)
{
    const OpenRoomCase &c = GetParam();
    const CornerBuildInput input = Measured(*c.room, c.pairs);
    const CornerBuildResult built = plan::BuildCorners(input);
    ASSERT_EQ(built.figureReady, true);
    EXPECT_FALSE(plan::OutlineSelfCrosses(built.corners, true));
    EXPECT_LT(WorstMiss(input, built.corners), 0.01);
    if (c.rightAnglesDecide) {
        EXPECT_NEAR(Area(built.corners), Area(*c.room), 1);
        EXPECT_FALSE(OtherShape(built.corners, *c.room));
    }
    ASSERT_TRUE(built.queriedCorners.has_value());
    EXPECT_EQ(built.queriedCorners->names.join(QStringLiteral(", ")).toStdString(), c.named);
    EXPECT_EQ(built.turnableText.isEmpty(), std::string(c.named).empty());
    EXPECT_EQ(built.messages, std::vector<QString>{}); // nothing in a box

    // a named corner ticked, as the list writes it, gives another outline that fits every
    // measurement; a corner not named turns nothing
    for (int corner = 0; corner < input.cornerCount; ++corner) {
        CornerBuildInput ticked = input;
        ticked.qAng = plan::TurnedCornersText({corner});
        const CornerBuildResult turned = plan::BuildCorners(ticked);
        ASSERT_EQ(turned.figureReady, true);
        const bool named =
            std::find(built.turnList.begin(), built.turnList.end(), corner) != built.turnList.end();
        EXPECT_EQ(OtherShape(turned.corners, built.corners), named) << "corner " << corner;
        EXPECT_LT(WorstMiss(input, turned.corners), 0.01) << "corner " << corner;
        // the item says beforehand whether its tick makes the outline cross
        if (named) {
            const auto item = std::find(built.turnList.begin(), built.turnList.end(), corner)
                - built.turnList.begin();
            const QString text = built.queriedCorners->items[item];
            EXPECT_EQ(text.endsWith(QStringLiteral(" crosses")),
                      plan::OutlineSelfCrosses(turned.corners, true))
                << "corner " << corner;
        }
    }

    // every outline that fits every measurement without crossing is some set of ticks away
    const std::size_t items = built.turnList.size();
    ASSERT_LE(items, 10U);
    std::vector<std::vector<PlanPoint>> reached;
    std::vector<QStringList> listItems;
    for (unsigned ticks = 0; ticks < (1U << items); ++ticks) {
        std::vector<int> corners;
        for (std::size_t k = 0; k < items; ++k)
            if (ticks & (1U << k))
                corners.push_back(built.turnList[k]);
        CornerBuildInput ticked = input;
        ticked.qAng = plan::TurnedCornersText(corners);
        const CornerBuildResult turned = plan::BuildCorners(ticked);
        reached.push_back(turned.corners);
        listItems.push_back(turned.queriedCorners->items);
        EXPECT_EQ(turned.turnList, built.turnList) << "ticks " << ticks;
        // ticks whose outline misses a measurement say so, and name it; the outline is built
        const double miss = WorstMiss(input, turned.corners);
        EXPECT_EQ(turned.figureReady, true);
        if (miss > 1) {
            EXPECT_TRUE(turned.turnableText.contains(QStringLiteral(" miss "))) << "ticks " << ticks;
        } else {
            EXPECT_FALSE(turned.turnableText.contains(QStringLiteral(" miss "))) << "ticks " << ticks;
        }
        // the outline stored for a reload is the one before the turns, undone in reverse: exact
        // wherever the ticks give an outline that fits
        const std::vector<PlanPoint> stored =
            plan::StoredFrameCorners(turned.corners, 0, turned.turns);
        if (WorstMiss(input, turned.corners) < 0.01) {
            EXPECT_FALSE(OtherShape(stored, built.corners)) << "ticks " << ticks;
        }
    }
    // under every set of ticks each item names the corners its toggle moves, the other ticks as
    // they stand; where the ticks give an outline that keeps every measurement without crossing,
    // an item whose tick or untick would make it cross or miss one says so beforehand
    for (unsigned ticks = 0; ticks < (1U << items); ++ticks) {
        const bool sound = WorstMiss(input, reached[ticks]) <= 0.01
            && !plan::OutlineSelfCrosses(reached[ticks], true);
        for (std::size_t k = 0; k < items; ++k) {
            const std::vector<PlanPoint> &toggled = reached[ticks ^ (1U << k)];
            const QString &item = listItems[ticks][static_cast<qsizetype>(k)];
            ExpectNamesWhatMoves(item, built.turnList[k], reached[ticks], toggled,
                                 "ticks " + std::to_string(ticks) + " ");
            if (!sound)
                continue;
            const bool crosses = plan::OutlineSelfCrosses(toggled, true);
            EXPECT_EQ(item.endsWith(QStringLiteral(" crosses")), crosses)
                << "ticks " << ticks << " " << item.toStdString();
            if (!crosses) {
                EXPECT_EQ(item.endsWith(QStringLiteral(" misses")), WorstMiss(input, toggled) > 1)
                    << "ticks " << ticks << " " << item.toStdString();
            }
        }
    }
    const EveryFit fits(input);
    for (const std::vector<PlanPoint> &fit : fits.Shapes()) {
        EXPECT_TRUE(std::any_of(reached.begin(), reached.end(), [&fit](const auto &outline) {
            return !OtherShape(outline, fit);
        })) << "an outline of " << Area(fit) / 1e4 << " m² is out of reach";
    }
}

// Each measured as little as builds it, in two ways or three. Measured from one corner, every
// part between two of its diagonals turns; F and G stay put as the larger side of AE and AF.
const OpenRoomCase OpenRooms[] = {
    {"twoNichesFromOneCorner", &TwoNiches, FromCorner(12, 0),
     "B (AC), C (AD), D (AE), E (AF), H (AG), I (AH), J (AI), K (AJ), L (AK)"},
    // K and L hang on A and J as one part
    {"twoNichesFromAStation", &TwoNiches,
     With(12, {{0, 2}, {2, 4}, {0, 4}, {0, 5}, {0, 6}, {0, 7}, {0, 8}, {0, 9}, {0, 10}}),
     "B (AC), C (AE), D (CE), E (AF), H (AG), I (AH), J (AI), K (AJ), L (AK)"},
    // the first sides cross here: the others are tried; each niche fits turned in as well, every
    // corner right, and turns as a stretch mirrored across the wall it stands on; E and G bend
    // the chain (11.25 m² and 9.75 m², every corner right)
    {"twoNichesAsAChain", &TwoNiches,
     With(12, {{0, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 6}, {5, 7}, {6, 8}, {7, 9}, {8, 10}, {9, 11}}),
     "D (BG), E (CD), G (EF), I (GL)"},
    // the column stands in or out with every corner right: the list turns it
    {"columnFromOneCorner", &Column, FromCorner(8, 0), "B (AC), C (AD), F (AE), G (AF), H (AG)", false},
    {"columnByNeighbours", &Column, With(8, {{1, 3}, {3, 5}, {5, 7}, {1, 7}, {1, 5}}),
     "A (BH), C (BD), D (BF), E (DF), G (FH)"},
    {"tStemByItsOwnDiagonals", &TShape, With(8, {{0, 6}, {1, 7}, {1, 3}, {1, 4}, {1, 5}}),
     "A (BG), C (BD), D (BE), E (BF)"},
    {"tFromOneCorner", &TShape, FromCorner(8, 0), "B (AC), C (AD), F (AE), G (AF), H (AG)"},
    {"uFromOneCorner", &UShape, FromCorner(8, 0), "B (AC), C (AD), F (AE), G (AF), H (AG)"},
    // the notch fits turned up as well, every corner right: built, but either may come; the
    // notch's stretch DE turns across the wall BG its arms stand on; E, F and G bend the chain
    {"uAsAChain", &UShape, With(8, {{0, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 6}}),
     "D (BG), E (CD), F (DE), G (EF), H (AG)", false},
    {"bayFromOneCorner", &Bay, FromCorner(8, 0), "B (AC), C (AD), F (AE), G (AF), H (AG)"},
    // placed from B and C on: from A and B no corner has two measured partners
    // the bay fits turned in as well
    {"bayAcross", &Bay, With(8, {{7, 1}, {1, 3}, {2, 4}, {3, 5}, {4, 6}}),
     "A (BH), D (BG), E (CD), F (DE), G (EF), H (BG)"},
    {"bay45FromOneCorner", &Bay45, FromCorner(8, 0), "B (AC), C (AD), F (AE), G (AF), H (AG)"},
    // the bay fits turned in as well (11.4 m²), across the wall BG; the first sides placed fold
    // it, a diagonal 5 cm out
    {"bay45AsAChain", &Bay45, Chain(8), "D (BG)"},
    {"columnAsAChain", &Column, Chain(8), "F (DH)"},
    {"twoNichesEveryPair", &TwoNiches, Every(12), ""},
};

INSTANTIATE_TEST_SUITE_P(Plan, OpenRoomTest, testing::ValuesIn(OpenRooms),
                         [](const auto &row) { return std::string(row.param.name); });


// A long room whose top wall has niches 100 wide and 50 deep, 100 apart: four corners each and
// four more.
std::vector<PlanPoint> NicheWall(int niches)
{
    std::vector<PlanPoint> room{{0, 0}, {0, 300}};
    double x = 100;
    for (int k = 0; k < niches; ++k, x += 200)
        room.insert(room.end(), {{x, 300}, {x, 350}, {x + 100, 350}, {x + 100, 300}});
    room.insert(room.end(), {{x, 300}, {x, 0}});
    return room;
}

struct LargeRoomCase {
    const char *name;
    int niches;
    const char *named;
};

class LargeOpenRoomTest : public testing::TestWithParam<LargeRoomCase> {};

// The first three niches measured as a chain, the rest braced to the third corner after as well:
// a room past the exhaustive search, its early corners bent, each tick the other outline that
// keeps every measurement.
TEST_P(LargeOpenRoomTest, OffersTheBendsOfEarlyCorners)
{
    const LargeRoomCase &c = GetParam();
    const std::vector<PlanPoint> room = NicheWall(c.niches);
    const int n = static_cast<int>(room.size());
    Pairs diagonals;
    for (int i = 0; i + 2 < n; ++i)
        diagonals.push_back({i, i + 2});
    for (int i = 12; i + 3 < n; ++i)
        diagonals.push_back({i, i + 3});
    const CornerBuildInput input = Measured(room, With(n, diagonals));
    const CornerBuildResult built = plan::BuildCorners(input);
    ASSERT_EQ(built.figureReady, true);
    EXPECT_LT(WorstMiss(input, built.corners), 0.01);
    EXPECT_FALSE(plan::OutlineSelfCrosses(built.corners, true));
    ASSERT_TRUE(built.queriedCorners.has_value());
    EXPECT_EQ(built.queriedCorners->names.join(QStringLiteral(", ")).toStdString(), c.named);
    std::vector<std::vector<PlanPoint>> ticks; // each item's outline
    for (std::size_t k = 0; k < built.turnList.size(); ++k) {
        const int corner = built.turnList[k];
        CornerBuildInput ticked = input;
        ticked.qAng = plan::TurnedCornersText({corner});
        const CornerBuildResult turned = plan::BuildCorners(ticked);
        ASSERT_EQ(turned.figureReady, true);
        EXPECT_TRUE(OtherShape(turned.corners, built.corners)) << "corner " << corner;
        EXPECT_LT(WorstMiss(input, turned.corners), 0.01) << "corner " << corner;
        const QString &item = built.queriedCorners->items[static_cast<qsizetype>(k)];
        EXPECT_EQ(item.endsWith(QStringLiteral(" crosses")),
                  plan::OutlineSelfCrosses(turned.corners, true))
            << item.toStdString();
        ExpectNamesWhatMoves(item, corner, built.corners, turned.corners, "");
        // stored for a reload as before the tick
        EXPECT_FALSE(OtherShape(plan::StoredFrameCorners(turned.corners, 0, turned.turns),
                                built.corners))
            << "corner " << corner;
        // no two items tick the same outline
        for (std::size_t other = 0; other < ticks.size(); ++other)
            EXPECT_TRUE(OtherShape(turned.corners, ticks[other]))
                << "corner " << corner << " as " << built.turnList[other];
        ticks.push_back(turned.corners);
    }
}

// D and G bend the chain; F and H turn their niche across the wall
const LargeRoomCase LargeRooms[] = {
    {"sixtyCorners", 14, "D (BC), F (DM), G (EF), H (FK)"},
    {"hundredTwentyCorners", 29, "D (BC), F (DM), G (EF), H (FK)"},
};

INSTANTIATE_TEST_SUITE_P(Plan, LargeOpenRoomTest, testing::ValuesIn(LargeRooms),
                         [](const auto &row) { return std::string(row.param.name); });

// The niche wall measured as a chain only, the build asked for: every turn of the chain is a right
// angle either way, and only the side back to A closes it, so a chain doubled back on itself
// early is caught only at its last corner.
void ExpectChainedNicheWallBuilt(int niches)
{
    const std::vector<PlanPoint> room = NicheWall(niches);
    CornerBuildInput input = Measured(room, Chain(static_cast<int>(room.size())));
    input.texts.noOutline = QStringLiteral("no outline: %1");
    const CornerBuildResult built = plan::BuildCorners(input);
    ASSERT_EQ(built.figureReady, true);
    EXPECT_LT(WorstMiss(input, built.corners), 0.01);
    EXPECT_FALSE(plan::OutlineSelfCrosses(built.corners, true));
    EXPECT_TRUE(built.noOutlineText.isEmpty()) << built.noOutlineText.toStdString();
}

TEST(ChainedNicheWallTest, FortyCornersAreBuiltKeepingEveryMeasurement)
{
    ExpectChainedNicheWallBuilt(9);
}

// Past the search by sides: an outline closing within the tape's 1 % missed the side back to A
// by 21 cm at 60 corners, 48 cm at 120.
TEST(ChainedNicheWallTest, SixtyCornersAreBuiltKeepingEveryMeasurement)
{
    ExpectChainedNicheWallBuilt(14);
}

TEST(ChainedNicheWallTest, HundredTwentyCornersAreBuiltKeepingEveryMeasurement)
{
    ExpectChainedNicheWallBuilt(29);
}

} // namespace
// What the build says where no outline keeps every measurement: that they contradict each other
// only where every side was tried; a search stopped at its bound says so, with what it missed.
// n corners round a circle, clockwise, at radii that vary with no common step.
std::vector<PlanPoint> Uneven(int n)
{
    std::vector<PlanPoint> room;
    for (int k = 0; k < n; ++k) {
        const double angle = -2 * std::numbers::pi * k / n;
        const double radius = 500 + 150 * std::sin(1.7 * k * k + 0.3 * k);
        room.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    return room;
}

struct NoOutlineCase {
    const char *name;
    std::vector<PlanPoint> room;
    Pairs pairs;
    std::pair<int, int> changed; // the measurement taken wrong
    double factor;
    const char *told;
};

class NoOutlineTest : public testing::TestWithParam<NoOutlineCase> {};

TEST_P(NoOutlineTest, SaysWhetherTheMeasurementsContradictOrTheSearchStopped)
{
    const NoOutlineCase &c = GetParam();
    CornerBuildInput input = Measured(c.room, c.pairs);
    const auto [i, j] = c.changed;
    input.distMatrix[i][j] = input.distMatrix[j][i] = input.distMatrix[i][j] * c.factor;
    input.texts.noOutline = QStringLiteral("contradict: %1");
    input.texts.noOutlineFound = QStringLiteral("not found within the bound: %1");
    const CornerBuildResult built = plan::BuildCorners(input);
    EXPECT_EQ(built.noOutlineText.toStdString(), c.told);
}

const NoOutlineCase NoOutlineCases[] = {
    // every pair measured, taken in the order round a bow: its sides cross on either side
    {"bowMeasuredRound", {{0, 0}, {300, 300}, {300, 0}, {0, 300}}, Every(4), {0, 1}, 1,
     "contradict: AD, BD, CD"},
    // the side back to A longer than the chain: past the search by sides, every outline merged
    // and none closing
    {"nicheWallChainNotClosing", NicheWall(14), Chain(60), {0, 59}, 3,
     "contradict: AH2, F2H2, G2H2"},
    // ... and a chain of corners off any grid, its side back to A half as long: the merged
    // outlines double at every step (three times as long, it folds into an outline that fits)
    {"unevenChainNotClosing", Uneven(60), Chain(60), {0, 59}, 0.5,
     "not found within the bound: AH2, G2H2"},
};

INSTANTIATE_TEST_SUITE_P(Plan, NoOutlineTest, testing::ValuesIn(NoOutlineCases),
                         [](const auto &row) { return std::string(row.param.name); });
