#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace session {

// The 68 columns of an order row in the order the program's column lists use them; the archive
// table has the same columns.
const QStringList &OrderColumns();

// Creates every table of the order database with its columns and defaults (tables that exist
// are left alone) and the rows the program needs at start: order states, harpoons, the
// parameters row and the print parameters rows.
void CreateSchema(QSqlDatabase db);

// A memo of the Access file the orders came from holds this many typed characters: a client's
// note and the warranty terms (some 13 printed pages) are held to it.
constexpr int MaxMemoLength = 65535;

// A text column of the catalogue, client, user, print parameter and order tables and the
// characters it holds (VARCHAR(n)) as the schema makes it, and the memos held to MaxMemoLength.
struct BoundedColumn {
    QString table;
    QString column;
    int longest = 0;
};
const std::vector<BoundedColumn> &BoundedTextColumns();

// A number column of any table as the schema makes it: whole for INTEGER and BOOLEAN, real for
// DOUBLE and DATE; the keys left out. Its default where the schema gives one.
struct NumberColumn {
    QString table;
    QString column;
    bool whole = false;
    std::optional<qint64> defaultValue;
};
const std::vector<NumberColumn> &NumberColumns();

// The rows of the warranty sheet (9, with the warranty text) and the mounting sheet (10, 11).
void InsertWarrantyRows(QSqlDatabase db);

// The warranty text of the warranty sheet (print parameters row 9).
QString WarrantyText();

} // namespace session
