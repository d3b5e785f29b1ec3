#pragma once

namespace plan {

// Where the text of a cell of the points and angles grids starts: the headings of row 0 and
// column 0 centred (each half truncated on its own), every value flush right without a margin.
constexpr int GridCellTextX(int row, int column, int left, int right, int textWidth)
{
    if (row == 0 || column == 0)
        return left / 2 + right / 2 - textWidth / 2;
    return right - textWidth;
}

// The text sits this far below the cell's top.
constexpr int GridCellTextTop = 2;

} // namespace plan
