#pragma once

#include "reports/workbook.h"

#include <QSqlDatabase>
#include <QString>

#include <vector>

namespace reports {

enum class TotalsKey { Texture, Colour };

// The area of the live orders of one texture or colour. Orders without one, or whose key the
// catalogue lacks, come under a blank name with no area.
struct KeyTotal {
    QString name;
    double area = 0; // m2
    friend bool operator==(const KeyTotal &, const KeyTotal &) = default;
};

// The totals, largest first; equal areas keep the order of their keys. One grouped query.
// Throws platform::DatabaseError.
std::vector<KeyTotal> ReadKeyTotals(const QSqlDatabase &db, TotalsKey key);

// The rows from row 25 down with a frame, then "Итого" and the sum; three decimals. Nothing
// without totals.
void FillKeyTotals(Workbook &book, const std::vector<KeyTotal> &totals);

constexpr int FirstTotalsRow = 25;

} // namespace reports
