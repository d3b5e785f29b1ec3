#pragma once

#include <QString>

#include <utility>
#include <vector>

namespace sheets {

// The corners picked for diagonals on the drawing page, as the order keeps them: each item
// index followed by ";", in the order they were picked.
QString AddDiagonalPick(const QString &picks, int item);
// Every entry of that item taken out; an entry that is not a number counts as 0, and a tail
// without its ";" is dropped.
QString RemoveDiagonalPick(const QString &picks, int item);

// The drawing page's corner list: one name per point of the outline, checked where the order's
// corner mask has its bit (corners 0 to 30 only).
std::vector<std::pair<QString, bool>> CornerListItems(int pointCount, int cornerMask);

} // namespace sheets
