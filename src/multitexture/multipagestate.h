#pragma once

#include "multitexture/multiplan.h"
#include "multitexture/partseams.h"

#include <QString>

#include <array>
#include <vector>

namespace multitexture {

constexpr int TableColumns = 7;
using TableRow = std::array<QString, TableColumns>;

// What the multi-texture page last built of the current order: the split read from its plan
// text, each part's seams from its own order, and the parts table. The sheets print it.
struct MultiPageState {
    int idZakaz = 0;       // the order it was built for
    bool planRead = false; // a plan text was read since the program started
    MultiPlan plan;        // MultiPartAux, MultiPartData, MultiPartX/Y and the part records
    std::vector<std::vector<SeamSegment>> seams; // per part row
    std::vector<TableRow> rows;  // StringMulti below its header
    std::vector<bool> rowReady;  // the row's part order has its seams accepted
    std::vector<bool> rowLaidOut; // the row's part order is laid out: it counts in the totals
    double sopl = 0, susad = 0, splen = 0, splenm = 0; // totals of the part orders
};

// What stands in for the area and film of a multi-texture ceiling that the totals do not hold
// whole: `notLaidOut` with its "%1" taken by the parts whose orders are missing, have no texture
// or are not laid out, or `noParts` when the split has no part. Empty when the totals are whole.
QString AreaWithheld(const MultiPageState &state, const QString &notLaidOut,
                     const QString &noParts);

// The sides of part p soldered to others, each as its two end names and a blank: sides shared
// with other parts, the sides of the parts lying alone inside it, then its own sides once for
// every part it lies inside. Ends are named by the last point of the list at the same place
// to the thousandth.
QString SolderedSides(const MultiPlan &plan, std::size_t p);

} // namespace multitexture
