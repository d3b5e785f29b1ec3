#pragma once

#include "session/schema.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <span>
#include <vector>

namespace session {

// Brings an older database to the current schema; each step is guarded by its own probe, so a
// second run changes nothing.
void UpgradeSchema(QSqlDatabase db);
// Adds the "visible" and "invisible" harpoon rows to a table of fewer than four rows.
void CompleteHarpoonRows(QSqlDatabase db);
// A stored text that was longer than its column, as an earlier build could store it.
struct CutText {
    QString table;
    QString column;
    qint64 row = 0;     // its rowid
    qint64 length = 0;  // the characters it held
    int longest = 0;    // the characters it holds now, or may hold where kept
    QString start;      // its first characters
    bool kept = false;  // a drawing: left as stored, and its readers skip it
    friend bool operator==(const CutText &, const CutText &) = default;
};
// Cuts each text of the catalogue, client, user and print parameter tables to its column at
// every start, and each text of the orders, live and archived, once per file (imports and the
// windows bound what comes in after; the list's columns at every start, the rest as an order
// is opened): a texture name of 20,000,000 characters cost every start
// 25 s, an order's note of as many 15 s. A drawing column of the orders given in drawings, with
// the most a ceiling's drawing holds, is not cut, which would make another drawing of it: one
// longer is left as stored and returned as kept. The orders' columns given in orderTexts are
// cut to the lengths given, as the schema's. What was cut or kept, for the start to say.
std::vector<CutText> CutOverlongTexts(QSqlDatabase db,
                                      std::span<const BoundedColumn> drawings = {},
                                      std::span<const BoundedColumn> orderTexts = {});
// One order's texts, looked at as it is opened: any longer than its column (written since the
// start's cut by another program or an earlier build) cut as the start cuts, and returned for
// the window to say. Nothing for a table that holds no orders.
std::vector<CutText> CutOverlongOrderTexts(QSqlDatabase db, const QString &table,
                                           qint64 idZakaz,
                                           std::span<const BoundedColumn> orderTexts = {});
// What was cut and kept in the words of the message table (slots 392 and 393, 395 and 396): a
// line for each text, the first ten of either.
QString CutTextsText(const std::vector<CutText> &cut, std::span<const QString> msgText);
// Numbers as another program may have stored them, made numbers as this program stores them: a
// text holding a number ("12,5" with a decimal comma, " 7") becomes that number, a whole real in
// a whole column a whole number, and a null where the schema gives a default that default (an
// order without its state was left out of every list). Done once per file; what still is no
// number afterwards ("abc", 7.5 as an order's number) stays as it is, and the orders holding
// such a value are returned by key, for the start to name.
std::vector<qint64> RepairStoredNumbers(QSqlDatabase db);

// Whether the pictures of the images table were made the size the sheets print, and the mark
// that they were: once per file.
bool StoredPicturesScaled(QSqlDatabase db);
void MarkStoredPicturesScaled(QSqlDatabase db);

// Renames the order states and harpoons into the interface language.
void RenameStatesAndHarpoons(QSqlDatabase db, int langIndex);

} // namespace session
