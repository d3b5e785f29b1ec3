#pragma once

#include "catalogue/cataloguefile.h"

#include <QSqlDatabase>

// The catalogue imports as plain loops: one lookup statement per row, scanning the table. The
// program's imports must leave every table exactly as these do.
namespace catalogue::plain {

void ImportKeyed(QSqlDatabase db, const Catalogue &catalogue);
void ImportNamed(QSqlDatabase db, const NamedCatalogue &catalogue);

} // namespace catalogue::plain
