#pragma once

#include <QString>

namespace sheets {

class SheetCanvas;

// The plan's note that another outline fits the measurements as well, in red, broken into lines
// between two edges (cm) from its top line down; the sheet goes to a cutter or a client who
// would otherwise take the ceiling drawn for settled. Returns the line below it, cm.
double DrawTieNote(SheetCanvas &canvas, const QString &note, double leftCm, double topCm,
                   double rightCm);

} // namespace sheets
