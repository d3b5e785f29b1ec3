#include "plan/cutoutbounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>

namespace {

using plan::AppendedCutOut;
using plan::ContourSet;
using plan::PlanPoint;

// A wavy room of many corners about the origin: walls in and out, so that circles near them
// cross one wall or several.
std::vector<PlanPoint> WavyRoom(unsigned seed, int corners)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> depth(-40, 40);
    std::vector<PlanPoint> room;
    for (int k = 0; k < corners; ++k) {
        const double angle = -2 * std::numbers::pi * k / corners; // clockwise
        const double radius = 600 + depth(random);
        room.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    return room;
}

std::vector<PlanPoint> Circle(PlanPoint centre, double radius)
{
    std::vector<PlanPoint> circle;
    for (int k = 0; k < 24; ++k) {
        const double angle = 2 * std::numbers::pi * k / 24;
        circle.push_back(
            {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
    return circle;
}

struct Bounding {
    ContourSet contours;
    QStringList names;
    plan::CutOutBounds bounds;
};

// A room's cut-outs as a build records them: a contour and a name each.
Bounding Recorded(const std::vector<PlanPoint> &room, const ContourSet &cutOuts)
{
    Bounding recorded{{room}, {"main"}, {}};
    for (std::size_t k = 0; k < cutOuts.size(); ++k) {
        recorded.contours.push_back(cutOuts[k]);
        recorded.names << QString("circle %1").arg(k);
    }
    return recorded;
}

std::vector<AppendedCutOut> Appended(const Bounding &recorded)
{
    std::vector<AppendedCutOut> cutOuts;
    for (std::size_t k = 1; k < recorded.contours.size(); ++k) {
        const qsizetype name = static_cast<qsizetype>(k);
        // every other one is a curve: its lengths beyond the walls are summed
        cutOuts.push_back({k, recorded.names[name], QString("entry %1").arg(k),
                           k % 2 == 0 ? 100.0 + static_cast<double>(k) : 0.0});
    }
    return cutOuts;
}

Bounding AllAtOnce(const std::vector<PlanPoint> &room, const ContourSet &cutOuts)
{
    Bounding all = Recorded(room, cutOuts);
    all.bounds = plan::BoundCutOuts(all.contours, all.names, Appended(all));
    return all;
}

// Each cut-out bounded alone in the room, the results put together as bounding them all at
// once should give them: rows, then the pieces appended in the order of the cut-outs.
Bounding EachAlone(const std::vector<PlanPoint> &room, const ContourSet &cutOuts)
{
    Bounding expected = Recorded(room, cutOuts);
    ContourSet pieces;
    for (const AppendedCutOut &cutOut : Appended(expected)) {
        ContourSet alone{room, expected.contours[cutOut.contour]};
        QStringList names{"main", cutOut.name};
        const AppendedCutOut single{1, cutOut.name, cutOut.entry, cutOut.curveLength};
        const plan::CutOutBounds bounds = plan::BoundCutOuts(alone, names, std::span(&single, 1));
        expected.contours[cutOut.contour] = alone[1];
        for (std::size_t p = 2; p < alone.size(); ++p) {
            pieces.push_back(alone[p]);
            expected.names << names[static_cast<qsizetype>(p)];
        }
        plan::CutOutBounds &sum = expected.bounds;
        sum.curveLengthBeyond += bounds.curveLengthBeyond;
        sum.curvePointChange += bounds.curvePointChange;
        sum.beyond.insert(sum.beyond.end(), bounds.beyond.begin(), bounds.beyond.end());
        sum.cutToWall.insert(sum.cutToWall.end(), bounds.cutToWall.begin(),
                             bounds.cutToWall.end());
    }
    expected.contours.insert(expected.contours.end(), pieces.begin(), pieces.end());
    return expected;
}

void ExpectSame(const Bounding &bounded, const Bounding &expected, const std::string &name)
{
    EXPECT_EQ(bounded.contours, expected.contours) << name;
    EXPECT_EQ(bounded.names, expected.names) << name;
    EXPECT_DOUBLE_EQ(bounded.bounds.curveLengthBeyond, expected.bounds.curveLengthBeyond)
        << name;
    EXPECT_EQ(bounded.bounds.curvePointChange, expected.bounds.curvePointChange) << name;
    EXPECT_EQ(bounded.bounds.beyond, expected.bounds.beyond) << name;
    EXPECT_EQ(bounded.bounds.cutToWall, expected.bounds.cutToWall) << name;
}

// Every cut-out is bounded on its own: bounding all of a large room's at once, as a build does,
// gives each the rows, pieces, names and totals it gets alone, in the order of the cut-outs;
// and so does bounding them again after one of them changed, or changed back, where the
// others' bounding is kept.
TEST(BoundCutOuts, AllAtOnceAsEachAlone)
{
    int cut = 0, beyond = 0;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        const std::vector<PlanPoint> room = WavyRoom(seed, 200);
        std::mt19937 random(seed * 7919);
        std::uniform_real_distribution<double> angle(0, 2 * std::numbers::pi);
        std::uniform_real_distribution<double> distance(420, 700); // inside, on and past walls
        std::uniform_real_distribution<double> radius(10, 60);
        ContourSet circles;
        for (int k = 0; k < 24; ++k) {
            const double a = angle(random), d = distance(random);
            circles.push_back(Circle({d * std::cos(a), d * std::sin(a)}, radius(random)));
        }
        ContourSet edited = circles; // one cut-out moved onto the first corner's wall
        edited[5] = Circle(room[0], 35);

        const Bounding expected = EachAlone(room, circles);
        const Bounding expectedEdited = EachAlone(room, edited);
        const std::string name = "seed " + std::to_string(seed);
        ExpectSame(AllAtOnce(room, circles), expected, name);
        ExpectSame(AllAtOnce(room, edited), expectedEdited, name + ", edited");
        ExpectSame(AllAtOnce(room, circles), expected, name + ", edited back");
        cut += static_cast<int>(expected.bounds.cutToWall.size());
        beyond += static_cast<int>(expected.bounds.beyond.size());
    }
    // the rooms cut cut-outs at their walls and drop some wholly outside
    EXPECT_GT(cut, 20);
    EXPECT_GT(beyond, 5);
}

// A row named by two cut-outs is bounded twice, the second time as the first left it.
TEST(BoundCutOuts, ARowNamedTwiceIsBoundedAsTheFirstLeftIt)
{
    const std::vector<PlanPoint> room = WavyRoom(3, 200);
    // half past the wall at angle 0 (the room's first corner lies at 560 to 640 on the x axis)
    ContourSet contours{room, Circle({room[0].x, 0}, 30)};
    QStringList names{"main", "circle"};
    std::vector<AppendedCutOut> cutOuts(12, AppendedCutOut{1, "circle", "entry", 0});
    const plan::CutOutBounds bounds = plan::BoundCutOuts(contours, names, cutOuts);
    ASSERT_EQ(bounds.cutToWall.size(), 1u); // the second time it lies inside
    EXPECT_TRUE(bounds.beyond.empty());
    EXPECT_EQ(contours.size(), 2u);
}

} // namespace
