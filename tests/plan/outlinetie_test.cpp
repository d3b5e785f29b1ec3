#include "plan/corners.h"
#include "plan/outlinetie.h"
#include "plan/selfcrossing.h"
#include "plan/solverdistances.h"
#include "plan/triangulation.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

using plan::CornerBuildInput;
using plan::CornerBuildResult;
using plan::PlanPoint;

namespace {

using Pairs = std::vector<std::pair<int, int>>;
using Room = std::vector<PlanPoint>;

// Rooms drawn by hand, clockwise (x right, y up), corners A, B, C ...
// a Z of two offsets: 14 m²
const Room ZRoom{{0, 0},     {0, 250},   {200, 250}, {200, 400},
                 {500, 400}, {500, 150}, {300, 150}, {300, 0}};
// 500 x 400 with a 200 x 250 notch from the top: 15 m²
const Room URoom{{0, 0},     {0, 400},   {150, 400}, {150, 150},
                 {350, 150}, {350, 400}, {500, 400}, {500, 0}};
// 300 x 400 with a 150 x 50 bump on the top wall and a 50 x 100 bump on the right: 13.25 m²
const Room TwoNiches{{0, 0},     {0, 400},   {100, 400}, {100, 450}, {250, 450}, {250, 400},
                     {300, 400}, {300, 150}, {350, 150}, {350, 50},  {300, 50},  {300, 0}};
// 500 x 400 less a 200 x 200 corner: 16 m²
const Room LRoom{{0, 0}, {0, 400}, {300, 400}, {300, 200}, {500, 200}, {500, 0}};

Pairs Sides(int n)
{
    Pairs pairs;
    for (int i = 0; i < n; ++i)
        pairs.push_back({i, (i + 1) % n});
    return pairs;
}

Pairs FromCorner(int n, int from)
{
    Pairs pairs = Sides(n);
    for (int k = 0; k < n; ++k)
        if (k != from && k != (from + 1) % n && k != (from + n - 1) % n)
            pairs.push_back({std::min(from, k), std::max(from, k)});
    return pairs;
}

// each corner to the one after next, the last diagonals left out
Pairs Chain(int n, int diagonals)
{
    Pairs pairs = Sides(n);
    for (int i = 0; i < diagonals; ++i)
        pairs.push_back({i, i + 2});
    return pairs;
}

CornerBuildInput Measured(const Room &room, const Pairs &pairs)
{
    const int n = static_cast<int>(room.size());
    CornerBuildInput input;
    input.cornerCount = n;
    input.distMatrix.assign(n + 1, std::vector<double>(n + 1, 0.0));
    for (const auto &[i, j] : pairs)
        input.distMatrix[i][j] = input.distMatrix[j][i] = plan::Distance(room[i], room[j]);
    input.steps = 4; // geometry entered
    input.autoBuild = true;
    input.figureChanged = true;
    input.noSelfCrossing = true;
    input.texts.tie = QStringLiteral("%1|%2|%3|%4|%5|%6");
    input.texts.missing = QStringLiteral("%1 lacks");
    return input;
}

double Area(const std::vector<PlanPoint> &corners)
{
    double twice = 0;
    for (std::size_t k = 0; k < corners.size(); ++k)
        twice += corners[k].x * corners[(k + 1) % corners.size()].y
            - corners[(k + 1) % corners.size()].x * corners[k].y;
    return std::abs(twice) / 2;
}

int RightAngles(const std::vector<PlanPoint> &corners)
{
    int right = 0;
    for (int k = 0; k < static_cast<int>(corners.size()); ++k)
        right += std::abs(plan::CornerAngle(corners, k) - 90) <= 1 ? 1 : 0;
    return right;
}

TEST(OpenCornersTie, AZMeasuredFromAnyCornerIsBuiltAsTheZ)
{
    for (int from = 0; from < 8; ++from) {
        const CornerBuildResult built = plan::BuildCorners(Measured(ZRoom, FromCorner(8, from)));
        ASSERT_EQ(built.figureReady, true) << "from " << from;
        EXPECT_NEAR(Area(built.corners), 140000, 1) << "from " << from;
        EXPECT_EQ(RightAngles(built.corners), 8) << "from " << from;
    }
}

// The U measured as a chain: a T of as many right angles fits too. Whichever is built, the other
// is said with a length that tells them apart; that length typed in builds the U, said no more.
TEST(OpenCornersTie, AUMeasuredAsAChainSaysTheOtherOutlineUntilTheLengthIsMeasured)
{
    CornerBuildInput input = Measured(URoom, Chain(8, 5));
    const CornerBuildResult built = plan::BuildCorners(input);
    ASSERT_EQ(built.figureReady, true);
    ASSERT_TRUE(built.tie.has_value());
    const plan::OutlineTie &tie = *built.tie;
    EXPECT_NEAR(tie.area, Area(built.corners) / 10000, 0.001);
    bool uNamed = std::abs(tie.area - 15) < 0.01;
    for (const double other : tie.otherAreas)
        uNamed = uNamed || std::abs(other - 15) < 0.01;
    EXPECT_TRUE(uNamed) << tie.area;
    EXPECT_EQ(input.distMatrix[tie.i][tie.j], 0.0); // not measured yet
    EXPECT_NEAR(tie.length, plan::Distance(built.corners[tie.i], built.corners[tie.j]), 0.01);
    EXPECT_GT(std::abs(tie.length - tie.otherLength), 1);
    EXPECT_FALSE(tie.corners.empty());
    const QStringList said = built.tieText.split('|');
    ASSERT_EQ(said.size(), 6) << built.tieText.toStdString();
    EXPECT_EQ(said[3].toStdString(),
              std::string(1, char('A' + tie.i)) + std::string(1, char('A' + tie.j)));

    // the length measured on the U itself settles it
    input.distMatrix[tie.i][tie.j] = input.distMatrix[tie.j][tie.i] =
        plan::Distance(URoom[tie.i], URoom[tie.j]);
    const CornerBuildResult settled = plan::BuildCorners(input);
    ASSERT_EQ(settled.figureReady, true);
    EXPECT_NEAR(Area(settled.corners), 150000, 1);
    EXPECT_FALSE(settled.tie.has_value());
    EXPECT_TRUE(settled.tieText.isEmpty());

    // so does a corner turned: the user has chosen
    input = Measured(URoom, Chain(8, 5));
    ASSERT_FALSE(built.turnList.empty());
    input.qAng = QStringLiteral("#%1,").arg(built.turnList.front());
    EXPECT_FALSE(plan::BuildCorners(input).tie.has_value());
}

// Turns stored as the older list's item positions were made against the triangulation's outline:
// the order builds what it built then, and the turns come back as the sides they give, which a
// later build of the same measurements keeps.
TEST(OpenCornersTie, TurnsStoredByAnEarlierBuildKeepTheirOutline)
{
    struct Case {
        const char *name;
        const Room *room;
        Pairs pairs;
        int itemCorner; // the corner the older list's first item names
    };
    const Case cases[] = {
        {"L fan", &LRoom, {{0, 2}, {2, 4}, {0, 4}}, 1},
        {"U from A", &URoom, {{0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}}, 1},
        {"Z from A", &ZRoom, {{0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}}, 1},
        {"two niches from A", &TwoNiches,
         {{0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}, {0, 8}, {0, 9}, {0, 10}}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int n = static_cast<int>(c.room->size());
        Pairs pairs = Sides(n);
        pairs.insert(pairs.end(), c.pairs.begin(), c.pairs.end());
        CornerBuildInput input = Measured(*c.room, pairs);
        // what the earlier build made of it: the triangulation's outline, the corner flipped
        std::vector<QString> problems;
        const plan::SolverDistances measured =
            plan::SolverDistancesOf(input.distMatrix, n, problems);
        const std::vector<int> counts = plan::DiagonalCounts(measured);
        std::vector<PlanPoint> earlier = plan::Triangulate(measured, counts, true).corners;
        plan::TurnAndOrient(earlier);
        plan::FlipCorner(earlier, c.itemCorner);
        input.qAng = QStringLiteral("0,");
        const CornerBuildResult built = plan::BuildCorners(input);
        ASSERT_EQ(built.figureReady, true);
        EXPECT_NEAR(Area(built.corners), Area(earlier), 1);
        ASSERT_TRUE(built.qAng.has_value());
        EXPECT_TRUE(built.qAng->contains('+') || built.qAng->contains('-'))
            << built.qAng->toStdString();
        EXPECT_FALSE(built.tie.has_value()); // the user chose

        // stored again in today's form, it builds the same outline from the measurements, the
        // ticks those of today's first outline
        input.qAng = *built.qAng;
        const CornerBuildResult again = plan::BuildCorners(input);
        ASSERT_EQ(again.figureReady, true);
        EXPECT_NEAR(Area(again.corners), Area(earlier), 1);
        input.qAng = again.qAng.value_or(input.qAng);
        const CornerBuildResult third = plan::BuildCorners(input);
        EXPECT_NEAR(Area(third.corners), Area(earlier), 1);
        EXPECT_FALSE(third.qAng.has_value()) << third.qAng->toStdString();
    }
}

TEST(OpenCornersTie, AnOutlineLackingAMeasurementNamesTheCorner)
{
    // the L's sides and two of the three diagonals its fan needs
    const CornerBuildResult built =
        plan::BuildCorners(Measured(LRoom, [] {
            Pairs pairs = Sides(6);
            pairs.push_back({0, 2});
            pairs.push_back({0, 3});
            return pairs;
        }()));
    EXPECT_NE(built.figureReady, true);
    ASSERT_FALSE(built.missingText.isEmpty());
    EXPECT_TRUE(built.missingText == "E lacks" || built.missingText == "F lacks")
        << built.missingText.toStdString();
}

TEST(OpenCornersTie, TheNoteNamesTheAreasAndTheLengthInTheDecimalsShown)
{
    plan::OutlineTie tie;
    tie.area = 15;
    tie.otherAreas = {25, 18.333};
    tie.corners = {3, 4};
    tie.i = 2;
    tie.j = 5;
    tie.length = 200;
    tie.otherLength = 403.1234;
    EXPECT_EQ(plan::TieText(tie, QStringLiteral("%1 / %2 / %3 / %4: %5, %6"), 1).toStdString(),
              "15.00 / 25.00, 18.33 / D, E / CF: 200.0, 403.1");
}

} // namespace
namespace {

// A tick of the list is kept as the sides it gives: the next load shows the same item ticked and
// the same outline, from the stored corners or built again from the measurements.
TEST(OpenCornersTie, ATickKeptAsSidesIsTheSameTickAtTheNextBuild)
{
    CornerBuildInput input = Measured(TwoNiches, FromCorner(12, 0));
    const CornerBuildResult first = plan::BuildCorners(input);
    ASSERT_TRUE(first.dKoord.has_value());
    input.dKoord = *first.dKoord;
    input.figureChanged = false;
    input.qAng = "#10,"; // K, as the list writes a tick
    const CornerBuildResult ticked = plan::BuildCorners(input);
    ASSERT_TRUE(ticked.qAng.has_value());
    EXPECT_EQ(ticked.qAngList, std::vector<int>{10});
    input.qAng = *ticked.qAng;
    for (const bool fromStored : {true, false}) {
        input.figureChanged = !fromStored;
        const CornerBuildResult again = plan::BuildCorners(input);
        EXPECT_EQ(again.qAngList, std::vector<int>{10}) << fromStored;
        EXPECT_NEAR(Area(again.corners), Area(ticked.corners), 1) << fromStored;
        EXPECT_FALSE(again.qAng.has_value()) << fromStored;
    }
}

} // namespace
