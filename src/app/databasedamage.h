#pragma once
// What the whole-file check names when the database is damaged: the pictures whose data cannot
// be read, with the orders that place them, and the orders that cannot be read.

#include "platform/sqlitedb.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <vector>

namespace app {

// The rows read one by one when the file is damaged: pictures and orders hold the long values
// whose page chains break.
std::vector<platform::RowProbe> DamageProbes();

struct DamagedPicture {
    qint64 idImage = 0;
    QStringList orders; // the titles of the orders whose script places it
    friend bool operator==(const DamagedPicture &, const DamagedPicture &) = default;
};
struct DamageFound {
    std::vector<DamagedPicture> pictures;
    QStringList orders; // the titles of the order rows that cannot be read
    bool Named() const { return !pictures.empty() || !orders.empty(); }
    friend bool operator==(const DamageFound &, const DamageFound &) = default;
};
// The damaged rows named: the orders read from the damaged file as far as they can be read.
DamageFound NameDamage(const QSqlDatabase &db, const std::vector<platform::DamagedRow> &rows);

// "order Rossi-1, order Bianchi-3" in the language, the first ten of them.
QString OrdersNamed(const QSqlDatabase &db, const std::vector<qint64> &keys, int lang);

// "picture 2 (order Rossi-1), order Bianchi-3" in the language.
QString DamageText(const DamageFound &damage, int lang);

} // namespace app
