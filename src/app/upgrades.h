#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace app {

// Brings an older database to the current schema; each step is guarded by its own probe, so a
// second run changes nothing.
void UpgradeSchema(QSqlDatabase db);
// Produced orders dated on or before today minus the days move to the archive; deleted orders
// are removed for good.
void AutoArchiveOrders(QSqlDatabase db, const QDate &today, int archiveDays);
// The WHERE condition of the orders list.
QString OrdersFilter(bool limitOrderDays, const QDate &today, int orderDays);
// The list statement of the orders list for a condition: newest first.
QString OrdersQueryText(const QString &filter);
// Adds the "visible" and "invisible" harpoon rows to a table of fewer than four rows.
void CompleteHarpoonRows(QSqlDatabase db);
// Renames the order states and harpoons into the interface language.
void RenameStatesAndHarpoons(QSqlDatabase db, int langIndex);

} // namespace app
