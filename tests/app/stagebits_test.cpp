/*
 * Checks that setting or clearing a step bit twice changes nothing more and leaves the other bits
 * alone, and that production readiness is read from the same integer.
 */
#include "app/stagebits.h"

#include <gtest/gtest.h>

namespace {

using app::StepBit;

TEST(StageBits, SetIfClearAndClearIfSetTouchOnlyTheirBit)
{
    EXPECT_EQ(app::SetIfClear(1, StepBit::GeometryEntered), 5);
    EXPECT_EQ(app::SetIfClear(5, StepBit::GeometryEntered), 5);
    EXPECT_EQ(app::ClearIfSet(64 + 31, StepBit::StoredCoordinatesKept), 31);
    EXPECT_EQ(app::ClearIfSet(31, StepBit::StoredCoordinatesKept), 31);
    // the minimiser switched on and off leaves the value as it was
    EXPECT_EQ(app::ClearIfSet(app::SetIfClear(31, StepBit::MinimiserOn), StepBit::MinimiserOn), 31);
    EXPECT_TRUE(app::TestBit(8192, StepBit::ImportedDrawing));
    // 8191 has all the bits below 8192 set, so lower bits must not count.
    EXPECT_FALSE(app::TestBit(8191, StepBit::ImportedDrawing));
}

TEST(StageBits, ProductionNeedsEveryStageButStoredCoordinates)
{
    // 1983 is 2047 - 64: every bit from 1 to 1024 except StoredCoordinatesKept.
    EXPECT_TRUE(app::ReadyForProduction(1983));
    EXPECT_TRUE(app::ReadyForProduction(1983 | 64 | 2048 | 4096 | 8192));
    EXPECT_TRUE(app::ReadyForProduction(2047));
    EXPECT_FALSE(app::ReadyForProduction(1983 - 1024)); // no settlement document
    EXPECT_FALSE(app::ReadyForProduction(1983 - 128));
    EXPECT_FALSE(app::ReadyForProduction(0));
}

} // namespace
