#pragma once

// The lines of an order file written from an order: the order row, its client's card and the
// names of its texture, article and colour, one literal a line (56 lines, 57 with a note).

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace orderfiles {

// What an order file carries, as the database holds it. Columns are keyed in lower case; a
// missing column counts as empty.
struct OrderFileSource {
    QHash<QString, QVariant> order;  // the order's row of zakaz
    QHash<QString, QVariant> client; // the card of the order's client; empty without one
    QVariant textureName, textureKpr, textureSfakt; // the order's texture in the catalogue
    QVariant articleName, colourName;
};

// The order with that key, its client (the live client whose server id the order names), its
// texture, article and colour as the order page shows them. None when the order is gone.
std::optional<OrderFileSource> ReadOrderFileSource(QSqlDatabase db, int idZakaz);

// The lines of the file, each one literal; empty values are written as null.
QStringList OrderFileLines(const OrderFileSource &source);

// The file name the save dialog proposes: short name, "-", number, and "-" and the version label
// when the order has one.
QString ProposedFileName(const OrderFileSource &source);

} // namespace orderfiles
