#pragma once

// The outline and the cut layout of a stored order that no window shows, as loading it would
// build them: what a part order of a multi-texture ceiling gets when it is made.

#include "cutting/curves.h"
#include "cutting/results.h"

#include <QString>

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace cutting {

// What the order row and its texture give the layout.
struct StoredOrder {
    std::string script;          // BForm, decoded
    int steps = 0;               // stage bits
    bool withoutHarpoon = false; // Id_Garpun 3
    double shrinkX = 0;          // kusad
    double shrinkY = 0;          // kusady
    double seamShift = 0;        // shovshift, cm
    double rollWidth = 0;        // Sfakt of its texture, cm of film
};

struct LayoutSettings {
    int decimalDigits = 1;
    bool noSelfCrossing = true;
    OffcutSettings offcut;
    CurveSettings curves;
    std::span<const QString> msgText; // the window's message table
};

// The result columns of the order row, in the order the layout writes them; none when the
// outline does not build from its script or it has no texture to lay out on.
std::optional<std::vector<ColumnWrite>> StoredOrderResults(const StoredOrder &order,
                                                          const LayoutSettings &settings);

} // namespace cutting
