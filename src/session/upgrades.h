#pragma once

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
    int longest = 0;    // the characters it holds now
    QString start;      // its first characters
    friend bool operator==(const CutText &, const CutText &) = default;
};
// Cuts each text of the catalogue, client, user and print parameter tables to its column: a
// texture name of 20,000,000 characters that an earlier build stored cost every start 25 s in
// the lists that show it. The orders' rows are read one at a time and bounded where shown.
// What was cut, for the start to say once; none at the next start.
std::vector<CutText> CutOverlongTexts(QSqlDatabase db);
// What was cut in the words of the message table (slots 392 and 393): a line for each text, the
// first ten of them.
QString CutTextsText(const std::vector<CutText> &cut, std::span<const QString> msgText);
// Numbers as another program may have stored them, made numbers as this program stores them: a
// text holding a number ("12,5" with a decimal comma, " 7") becomes that number, a whole real in
// a whole column a whole number, and a null where the schema gives a default that default (an
// order without its state was left out of every list). Done once per file; what still is no
// number afterwards ("abc", 7.5 as an order's number) stays as it is, and the orders holding
// such a value are returned by key, for the start to name.
std::vector<qint64> RepairStoredNumbers(QSqlDatabase db);

// Renames the order states and harpoons into the interface language.
void RenameStatesAndHarpoons(QSqlDatabase db, int langIndex);

} // namespace session
