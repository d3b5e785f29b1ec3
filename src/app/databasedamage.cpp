/*
 * Turns the keys of damaged rows into text a user can recognise. DamageProbes says which tables
 * are read row by row, NameDamage sorts the damaged rows found there into pictures and orders and
 * looks up the orders that use each picture, and DamageText and OrdersNamed put the result into
 * words of the chosen language. The lookups run on the damaged file itself, so a database error
 * raised by them is caught and logged, and what was gathered before it is kept.
 */
#include "app/databasedamage.h"

#include "orders/ordertitle.h"
#include "outline/script.h"
#include "platform/dataset.h"
#include "platform/errors.h"
#include "texts/texttable.h"

#include <QSqlQuery>

namespace app {

namespace {

// The same constants name the tables in DamageProbes and sort the rows in NameDamage. A row whose
// table matches neither is passed over there.
const QString Pictures = QStringLiteral("nvqimage");
const QString Orders = QStringLiteral("zakaz");

// The title of an order, or its key when its row cannot be read either.
QString TitleOf(const QSqlDatabase &db, qint64 idZakaz)
{
    try {
        QSqlQuery query = platform::RunStatement(
            db, QStringLiteral("select nik, numzak, dvers from zakaz where id_zakaz=?"),
            {idZakaz}, "Naming a damaged order");
        if (query.next())
            return orders::OrderTitle(query.value(0).toString(), query.value(1),
                                      query.value(2).toString());
    } catch (const platform::DatabaseError &error) {
        // The error goes no further than the log, so one unreadable row cannot stop the naming of
        // the others.
        qWarning("Naming a damaged order: %s", error.what());
    }
    // Reached both after an error and when no row has this key: order 42 is then called "#42".
    return QStringLiteral("#%1").arg(idZakaz);
}

// Whether the script places the picture.
bool PlacesPicture(const std::string &script, qint64 idImage)
{
    // The first match ends the search, so a script that places the picture twice still counts
    // once. Statements that do not parse as a form are skipped.
    for (const std::string &statement : outline::SplitStatements(script)) {
        const std::optional<outline::FormTokens> form = outline::ReadFormTokens(statement);
        if (form && form->kind == static_cast<int>(outline::FormKind::Picture) &&
            static_cast<qint64>(form->Value(outline::PictureIdValue)) == idImage)
            return true;
    }
    return false;
}

} // namespace

std::vector<platform::RowProbe> DamageProbes()
{
    return {{Pictures, QStringLiteral("id_image")}, {Orders, QStringLiteral("id_zakaz")}};
}

DamageFound NameDamage(const QSqlDatabase &db, const std::vector<platform::DamagedRow> &rows)
{
    DamageFound found;
    std::vector<qint64> unreadableOrders;
    for (const platform::DamagedRow &row : rows) {
        if (row.table == Pictures)
            found.pictures.push_back({row.key, {}});
        else if (row.table == Orders)
            unreadableOrders.push_back(row.key);
    }
    // The walk through the orders is costly and serves only the pictures, so damage to orders
    // alone does without it.
    if (!found.pictures.empty()) {
        // the rows the check could not read are left out, so that one walk reads the rest
        QStringList unreadable;
        // The keys are integers turned to digits, so they can be joined into the statement without
        // quoting: 3 and 8 give "not in (3,8)". With no keys the list is empty, which SQLite
        // accepts.
        for (const qint64 key : unreadableOrders)
            unreadable << QString::number(key);
        try {
            QSqlQuery orders = platform::RunStatement(
                db,
                QStringLiteral("select rowid, id_zakaz from zakaz where status<>5 and "
                               "id_zakaz not in (%1) order by id_zakaz")
                    .arg(unreadable.join(u',')),
                {}, "Finding the orders that place a damaged picture");
            // a script beyond the bound is left unread, as the order's opening leaves it: one of
            // 40 MB was read whole here
            platform::StoredValues scripts(db, Orders, QStringLiteral("BForm"));
            while (orders.next()) {
                // The size is asked for before the script is read, so that an oversized one is
                // never loaded.
                const std::optional<qint64> bytes = scripts.Bytes(orders.value(0).toLongLong());
                if (!bytes || *bytes > outline::MaxScriptBytes)
                    continue;
                // The instr condition drops scripts without that text inside the database, and a
                // null script as well, so they are neither loaded nor parsed here.
                QSqlQuery read = platform::RunStatement(
                    db,
                    QStringLiteral("select bform from zakaz where rowid=? and "
                                   "instr(bform, '(16,')>0"),
                    {orders.value(0)}, "Reading a script that may place a damaged picture");
                if (!read.next())
                    continue;
                const std::string script = read.value(0).toString().toStdString();
                // One script can place several damaged pictures, so it is tested against each. The
                // orders are walked by id_zakaz, which gives each picture its titles in that
                // order.
                for (DamagedPicture &picture : found.pictures)
                    if (PlacesPicture(script, picture.idImage))
                        picture.orders << TitleOf(db, orders.value(1).toLongLong());
            }
        } catch (const platform::DatabaseError &error) {
            qWarning("Finding the orders that place a damaged picture: %s", error.what());
        }
    }
    // Stands outside the try block, so the unreadable orders are named even when the walk above
    // broke off.
    for (const qint64 key : unreadableOrders)
        found.orders << TitleOf(db, key);
    return found;
}

QString OrdersNamed(const QSqlDatabase &db, const std::vector<qint64> &keys, int lang)
{
    constexpr std::size_t Named = 10; // a file of thousands of such orders still gets one line
    QStringList parts;
    // Twelve keys give ten titles followed by "…"; exactly ten give no ellipsis. Titles beyond the
    // tenth are not looked up at all.
    for (std::size_t k = 0; k < keys.size() && k < Named; ++k)
        parts << texts::StateText(QStringLiteral("States.DamagedOrder"), lang)
                     .arg(TitleOf(db, keys[k]));
    if (keys.size() > Named)
        parts << QStringLiteral("…");
    return parts.join(QStringLiteral(", "));
}

QString DamageText(const DamageFound &damage, int lang)
{
    // Builds the key of the text from its short name: "DamagedOrder" becomes
    // "States.DamagedOrder".
    const auto state = [lang](const char *name) {
        return texts::StateText(QStringLiteral("States.") + QLatin1String(name), lang);
    };
    QStringList parts;
    for (const DamagedPicture &picture : damage.pictures)
        parts << (picture.orders.isEmpty()
                      ? state("DamagedUnplacedPicture").arg(picture.idImage)
                      : state("DamagedPicture")
                            .arg(picture.idImage)
                            .arg(picture.orders.join(QStringLiteral(", "))));
    for (const QString &order : damage.orders)
        parts << state("DamagedOrder").arg(order);
    return parts.join(QStringLiteral(", "));
}

} // namespace app
