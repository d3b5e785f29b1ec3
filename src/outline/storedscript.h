#pragma once

// The stored script of an order, looked at before it is read.

#include "outline/script.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

namespace outline {

// The bytes bound the script of the order passes, sized from its row's header alone: a script
// of 40 MB written by another program held the opening of its order for seconds. None when
// there is no such order or its script fits.
std::optional<ScriptExcess> StoredScriptBeyondBounds(QSqlDatabase db, const QString &table,
                                                     qint64 idZakaz);

// The side columns of the order longer than a ceiling's (corners, queried corners), which the
// plan leaves as stored and builds from the measurements: 16 MB of corners read as the order
// opened cost it half a second. Sized from the row's header; characters are counted only of a
// value within four bytes a character of its bound.
QStringList StoredSideColumnsBeyondBounds(QSqlDatabase db, const QString &table, qint64 idZakaz);

} // namespace outline
