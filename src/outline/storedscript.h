#pragma once

// The stored script of an order, looked at before it is read.

#include "outline/script.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace outline {

// The bytes bound the script of the order passes, sized from its row's header alone: a script
// of 40 MB written by another program held the opening of its order for seconds. None when
// there is no such order or its script fits.
std::optional<ScriptExcess> StoredScriptBeyondBounds(QSqlDatabase db, const QString &table,
                                                     qint64 idZakaz);

} // namespace outline
