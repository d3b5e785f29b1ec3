#pragma once

#include <QSqlDatabase>
#include <QVariant>

#include <optional>

namespace pictures {

// The stored data of the picture idImage in the images table, null when the row holds none or
// is missing; none when the row cannot be read (a damaged blob). Such a failure is the
// picture's alone: it does not stop the connection's writing, as other damage met in a
// statement does.
std::optional<QVariant> ReadPictureRow(const QSqlDatabase &db, int idImage);

} // namespace pictures
