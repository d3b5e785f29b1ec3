#pragma once

#include <QSqlDatabase>
#include <QVariant>

#include <optional>

namespace pictures {

// The stored data of the picture idImage in the images table, null when the row holds none or
// is missing; none when the row is damaged (a broken blob). Such damage is the picture's alone:
// it does not stop the connection's writing, as other damage met in a statement does. Any other
// failure (the file held by another program) throws as every statement does.
std::optional<QVariant> ReadPictureRow(const QSqlDatabase &db, int idImage);

} // namespace pictures
