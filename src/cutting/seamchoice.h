#pragma once

// The seam page's working choice and what accepting it writes into the order row: the seam
// statement of the script, the stage bit, the shrink factors, the seam shift and the work-order
// values still empty.

#include "cutting/results.h"
#include "outline/script.h"

#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace cutting {

// A shrink fraction the order can use: 0 <= k < 1.
bool ShrinkInRange(double shrink);

// The placement modes of the seam page's list, from the message slots: seven across the pair,
// three along it.
QStringList SeamModeItems(bool perpendicular, const std::vector<QString> &msgText);

// What the order row holds that the acceptance reads.
struct AcceptanceRow {
    std::string script;          // BForm, decoded
    int steps = 0;
    bool dAngNull = true;        // the work-order values: only empty ones are filled
    bool dCutNull = true;
    bool dScutNull = true;
    bool withoutHarpoon = false; // Id_Garpun 3
    double pCut = 0;             // cut-out perimeter, m
    double pDug = 0;             // arc perimeter, m
};

// The seam page as it stands.
struct AcceptedChoice {
    outline::SeamStatement seam;
    int cornerCount = 0; // the corner count the layout shows
    double shrinkX = 0;
    double shrinkY = 0;
    double seamShift = 0;
};

// The columns to write, in order; none when the script is empty (nothing is accepted). The seam
// statement replaces every item that begins with "Shov", else it is appended.
std::optional<std::vector<ColumnWrite>> AcceptanceColumns(const AcceptanceRow &row,
                                                          const AcceptedChoice &choice);

} // namespace cutting
