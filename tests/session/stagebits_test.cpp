/*
 * Pins the stage value's bits to literal numbers, so renumbering a tested bit or changing the set
 * production needs fails here.
 */
#include "session/stagebits.h"

#include <gtest/gtest.h>

namespace {

using session::StepBit;

TEST(StageBits, SetIfClearAndClearIfSetTouchOnlyTheirBit)
{
    EXPECT_EQ(session::SetIfClear(1, StepBit::GeometryEntered), 5);
    // 4 is already in 5; adding it unconditionally would give 9.
    EXPECT_EQ(session::SetIfClear(5, StepBit::GeometryEntered), 5);
    EXPECT_EQ(session::ClearIfSet(64 + 31, StepBit::StoredCoordinatesKept), 31);
    // 64 is not in 31, so a plain subtraction would give -33.
    EXPECT_EQ(session::ClearIfSet(31, StepBit::StoredCoordinatesKept), 31);
    // the minimiser switched on and off leaves the value as it was
    EXPECT_EQ(session::ClearIfSet(session::SetIfClear(31, StepBit::MinimiserOn), StepBit::MinimiserOn), 31);
    EXPECT_TRUE(session::TestBit(8192, StepBit::ImportedDrawing));
    // 8191 has every bit below 8192 set, and none may pass for it.
    EXPECT_FALSE(session::TestBit(8191, StepBit::ImportedDrawing));
}

TEST(StageBits, ProductionNeedsEveryStageButStoredCoordinates)
{
    // 1983 is 2047 - 64: the bits 1 to 1024 without 64.
    EXPECT_TRUE(session::ReadyForProduction(1983));
    // Extra bits don't block production, so an equality test with 1983 would fail here.
    EXPECT_TRUE(session::ReadyForProduction(1983 | 64 | 2048 | 4096 | 8192));
    EXPECT_TRUE(session::ReadyForProduction(2047));
    EXPECT_FALSE(session::ReadyForProduction(1983 - 1024)); // no settlement document
    EXPECT_FALSE(session::ReadyForProduction(1983 - 128));
    EXPECT_FALSE(session::ReadyForProduction(0));
}

} // namespace
