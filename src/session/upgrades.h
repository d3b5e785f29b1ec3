#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace session {

// Brings an older database to the current schema; each step is guarded by its own probe, so a
// second run changes nothing.
void UpgradeSchema(QSqlDatabase db);
// Adds the "visible" and "invisible" harpoon rows to a table of fewer than four rows.
void CompleteHarpoonRows(QSqlDatabase db);
// Renames the order states and harpoons into the interface language.
void RenameStatesAndHarpoons(QSqlDatabase db, int langIndex);

} // namespace session
