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
        circle.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
    return circle;
}

// Every cut-out is bounded on its own: bounding all of a large room's at once, as a build does,
// gives each the rows, pieces, names and totals it gets alone, in the order of the cut-outs.
TEST(BoundCutOuts, AllAtOnceAsEachAlone)
{
    int cut = 0, beyond = 0;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        const std::vector<PlanPoint> room = WavyRoom(seed, 200);
        std::mt19937 random(seed * 7919);
        std::uniform_real_distribution<double> angle(0, 2 * std::numbers::pi);
        std::uniform_real_distribution<double> distance(420, 700); // inside, on and past walls
        std::uniform_real_distribution<double> radius(10, 60);
        ContourSet all{room};
        QStringList allNames{"main"};
        std::vector<AppendedCutOut> cutOuts;
        for (int k = 0; k < 24; ++k) {
            const double a = angle(random), d = distance(random);
            all.push_back(Circle({d * std::cos(a), d * std::sin(a)}, radius(random)));
            allNames << QString("circle %1").arg(k);
            // every other one is a curve: its lengths beyond the walls are summed
            cutOuts.push_back({static_cast<std::size_t>(k + 1), allNames.back(),
                               QString("entry %1").arg(k), k % 2 == 0 ? 100.0 + k : 0.0});
        }

        ContourSet expectedRows = all;
        ContourSet expectedPieces;
        QStringList expectedNames = allNames;
        plan::CutOutBounds expected;
        for (const AppendedCutOut &cutOut : cutOuts) {
            ContourSet alone{room, all[cutOut.contour]};
            QStringList names{"main", cutOut.name};
            const AppendedCutOut single{1, cutOut.name, cutOut.entry, cutOut.curveLength};
            const plan::CutOutBounds bounds =
                plan::BoundCutOuts(alone, names, std::span(&single, 1));
            expectedRows[cutOut.contour] = alone[1];
            for (std::size_t p = 2; p < alone.size(); ++p) {
                expectedPieces.push_back(alone[p]);
                expectedNames << names[static_cast<qsizetype>(p)];
            }
            expected.curveLengthBeyond += bounds.curveLengthBeyond;
            expected.curvePointChange += bounds.curvePointChange;
            expected.beyond.insert(expected.beyond.end(), bounds.beyond.begin(),
                                   bounds.beyond.end());
            expected.cutToWall.insert(expected.cutToWall.end(), bounds.cutToWall.begin(),
                                      bounds.cutToWall.end());
        }
        expectedRows.insert(expectedRows.end(), expectedPieces.begin(), expectedPieces.end());

        const plan::CutOutBounds bounds = plan::BoundCutOuts(all, allNames, cutOuts);
        const std::string name = "seed " + std::to_string(seed);
        EXPECT_EQ(all, expectedRows) << name;
        EXPECT_EQ(allNames, expectedNames) << name;
        EXPECT_DOUBLE_EQ(bounds.curveLengthBeyond, expected.curveLengthBeyond) << name;
        EXPECT_EQ(bounds.curvePointChange, expected.curvePointChange) << name;
        EXPECT_EQ(bounds.beyond, expected.beyond) << name;
        EXPECT_EQ(bounds.cutToWall, expected.cutToWall) << name;
        cut += static_cast<int>(bounds.cutToWall.size());
        beyond += static_cast<int>(bounds.beyond.size());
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
