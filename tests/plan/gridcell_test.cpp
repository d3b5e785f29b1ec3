#include "plan/gridcell.h"

#include <gtest/gtest.h>

namespace {

struct CellCase {
    int row, column, left, right, width;
    int x;
};

TEST(GridCell, HeadingsAreCentredAndValuesFlushRight)
{
    for (const CellCase &c : {
             CellCase{0, 1, 10, 75, 20, 32},  // 5 + 37 - 10: each half truncated on its own
             CellCase{3, 0, 0, 64, 13, 26},   // 0 + 32 - 6
             CellCase{0, 0, 11, 11, 4, 8},    // 5 + 5 - 2, not 22 / 2 - 2
             CellCase{2, 1, 64, 128, 30, 98}, // the right edge less the text, no margin
             CellCase{1, 2, 128, 192, 80, 112}}) // wider than the cell: it starts left of it
        EXPECT_EQ(plan::GridCellTextX(c.row, c.column, c.left, c.right, c.width), c.x)
            << c.row << " " << c.column;
}

} // namespace
