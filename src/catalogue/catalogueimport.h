#pragma once

#include "catalogue/cataloguefile.h"

#include <QSqlDatabase>

#include <functional>

namespace catalogue {

// Every catalogue row of the database, deleted ones too, in the order of the local keys.
Catalogue ReadCatalogue(QSqlDatabase db);
// The same by names; a texture colour whose texture or colour the database lacks is left out.
NamedCatalogue ReadNamedCatalogue(QSqlDatabase db);

// Called after each row with the rows done and the rows in all; false stops the import.
using ImportProgress = std::function<bool(int done, int total)>;

// Brings a file's rows in by their server id: a row the database holds (deleted or not) takes
// the file's columns, a live row it lacks is inserted; nothing is deleted. Prices, codes and the
// local keys stay. All in one transaction: a failure, or a stop the progress asks for, leaves the
// database as it was. False when stopped.
bool ImportKeyed(QSqlDatabase db, const Catalogue &catalogue, const ImportProgress &progress = {});

// Brings a file's rows in by their names (case-insensitive; textures by name, shrink and width):
// a row found takes only the file's status, a live row not found is inserted and takes its new
// local key as its server id. Texture colours whose texture or colour is unknown are skipped.
// One transaction, as above.
bool ImportNamed(QSqlDatabase db, const NamedCatalogue &catalogue,
                 const ImportProgress &progress = {});

} // namespace catalogue
