#include "labels/covermask.h"

#include <gtest/gtest.h>

#include <QPoint>
#include <QSize>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using labels::CoverMask;

// Boxes on both sides of 0 and across tile edges, near the corner and where tiles are found by
// their hash: a box meets the mask exactly where it meets a box covered, and a pixel is covered
// exactly where a box holds it.
TEST(CoverMask, MeetsWhatTheBoxesCoveredMeet)
{
    for (const QPoint shift : {QPoint(0, 0), QPoint(-20'000, 30'000), QPoint(15'000, -900)}) {
        std::mt19937 random(11);
        const auto coordinate = [&] { return std::uniform_int_distribution(-200, 200)(random); };
        const auto extent = [&] { return std::uniform_int_distribution(1, 70)(random); };
        const auto place = [&] { return QPoint(coordinate(), coordinate()) + shift; };
        CoverMask mask;
        std::vector<QRect> covered;
        for (int k = 0; k < 60; ++k) {
            covered.emplace_back(place(), QSize(extent(), extent()));
            ASSERT_TRUE(mask.Cover(covered.back()));
        }
        for (int q = 0; q < 4000; ++q) {
            // some reach well beyond every box covered
            const QRect box(place(), QSize(extent() * (q % 5 == 0 ? 9 : 1), extent()));
            const bool meets = std::any_of(covered.begin(), covered.end(),
                                           [&](const QRect &c) { return c.intersects(box); });
            ASSERT_EQ(mask.Meets(box), meets) << q << " " << shift.x();
            const QPoint pixel = place();
            const bool holds = std::any_of(covered.begin(), covered.end(),
                                           [&](const QRect &c) { return c.contains(pixel); });
            ASSERT_EQ(mask.Covered(pixel), holds) << q << " " << shift.x();
        }
        // a box over far more tiles than are marked finds them all the same
        EXPECT_TRUE(
            mask.Meets(QRect(QPoint(-1'000'000, -1'000'000), QPoint(1'000'000, 1'000'000))));
        EXPECT_FALSE(mask.Meets(QRect(shift + QPoint(300, 300), QPoint(1'000'000, 1'000'000))));
    }
}

TEST(CoverMask, LeavesBoxesOfNoWidthAndHugeOnesToTheCaller)
{
    CoverMask mask;
    EXPECT_FALSE(mask.Cover(QRect(10, 10, 0, 5)));
    EXPECT_FALSE(mask.Cover(QRect(0, 0, 4000, 4000)));
    EXPECT_FALSE(mask.Meets(QRect(0, 0, 100, 100)));
    EXPECT_TRUE(mask.Cover(QRect(-2, -2, 1, 1)));
    EXPECT_TRUE(mask.Covered({-2, -2}));
    EXPECT_FALSE(mask.Covered({-1, -2}));
    EXPECT_TRUE(mask.Meets(QRect(-65, -65, 64, 64)));
}

} // namespace
