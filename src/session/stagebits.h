#pragma once

namespace session {

// The bits of an order's `steps` column: which stages of the order are complete.
enum class StepBit : int {
    HeaderAccepted = 0,
    CornerCountEntered = 1,
    GeometryEntered = 2,
    OutlineBuilt = 3,
    CalculationsAvailable = 4,
    SeamsAccepted = 5,
    StoredCoordinatesKept = 6, // arrives only inside a stored value
    PictureSheetPrinted = 7,
    DrawingSheetPrinted = 8,
    CoordinatesPrinted = 9,
    SettlementWritten = 10,
    MinimiserOn = 11,
    EllipseOutline = 12,
    ImportedDrawing = 13,
};

constexpr int BitValue(StepBit bit)
{
    return 1 << static_cast<int>(bit);
}

constexpr bool TestBit(int steps, StepBit bit)
{
    return (steps & BitValue(bit)) != 0;
}

// Adds 2^k only when the bit is clear.
constexpr int SetIfClear(int steps, StepBit bit)
{
    return TestBit(steps, bit) ? steps : steps + BitValue(bit);
}

// Subtracts 2^k only when the bit is set.
constexpr int ClearIfSet(int steps, StepBit bit)
{
    return TestBit(steps, bit) ? steps - BitValue(bit) : steps;
}

// Bits 0 to 10 without bit 6.
constexpr int ProductionMask = 1983;

// Every stage but the stored-coordinates marker is complete: the order goes into production.
constexpr bool ReadyForProduction(int steps)
{
    return (steps & ProductionMask) == ProductionMask;
}

// The value the corner count's "Ok" writes on a script that already holds statements.
constexpr int StepsAfterNewCornerCount = 31;

} // namespace session
