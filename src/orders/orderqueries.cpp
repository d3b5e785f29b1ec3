/*
 * Builds the SQL for the orders list, its searches, the archive list and the colours of a texture;
 * nothing here runs a statement. What the user types travels as a bound value beside the SQL,
 * while ids and dates the program computes are written into the text. A condition from
 * OrdersFilter, or from RightsFilter with DateWindow appended, goes to OrdersQueryText for the
 * plain list or to OrdersSearchStatement for a search. The pieces are joined as raw strings, so
 * each has to bring its own parentheses and blanks.
 */
#include "orders/orderqueries.h"

#include "platform/sqlitedb.h"

namespace orders {

namespace {

// Ends in an open WHERE, so a condition has to follow. The inner join leaves out an order whose
// NSatzak has no row in Statuszak.
const QString ListHead = QStringLiteral(
    "SELECT Zakaz.id_zakaz, Zakaz.id_server, Zakaz.Nik, Zakaz.Numzak, Zakaz.ZakDate,"
    "Statuszak.statuszak, Zakaz.status,Zakaz.dvers,zakaz.Company,zakaz.nsatzak, "
    "zakaz.dateproiz,  zakaz.dateizg,zakaz.id_man,zakaz.canupdate  \t   FROM Zakaz INNER JOIN "
    "Statuszak ON Zakaz.NSatzak = Statuszak.id_statzak \t   WHERE ");
const QString ListOrder = QStringLiteral(" \t   order by zakdate DESC,numzak DESC;");

// A prefix match of a column that folds the case of both sides.
QString FoldedLike(const QString &column)
{
    // The column goes into the SQL text itself, so it may only come from code. The escape sign has
    // to stay the one PrefixPattern puts before "%", "_" and the backslash.
    return QStringLiteral("(UFold(%1) like UFold(?) escape '\\')").arg(column);
}

const QString ArchiveCondition = QStringLiteral("(zakar.status=2)");
const QString ArchiveHead = QStringLiteral(
    "SELECT Zakar.id_zakaz, Zakar.id_server, Zakar.Nik , Zakar.Numzak, Zakar.ZakDate,"
    "Statuszak.statuszak, Zakar.status,Zakar.dvers,Zakar.Company, Zakar.id_man, Zakar.NSatzak, "
    "zakar.dkoord \t   FROM Zakar INNER JOIN Statuszak ON Zakar.NSatzak = Statuszak.id_statzak "
    "\t   WHERE ");

} // namespace

QString PrefixPattern(const QString &text)
{
    QString pattern;
    for (const QChar c : text) {
        // The text "5%_a" becomes "5\%\_a%"; an empty text becomes "%", which matches every value
        // that is not null.
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    return pattern + QLatin1Char('%');
}

Statement OrdersSearchStatement(const QString &orderFilter, OrderSearchMode mode,
                                const QString &typed)
{
    // This statement has the same columns as ListHead but in another order, so results are to be
    // read by column name, not by position.
    if (typed.isEmpty())
        return {OrdersQueryText(orderFilter), {}};
    // The order filter is left out here: the filters built below demand status 0, and together
    // with status 1 they would find nothing.
    if (mode == OrderSearchMode::None && typed == DeletedOrdersCode)
        return {ListHead + QStringLiteral("zakaz.status=1  order by zakdate DESC,numzak DESC;"),
                {}};
    QString condition;
    bool positiveNumbers = true; // the title and number searches skip negative numbers
    switch (mode) {
    case OrderSearchMode::None:
    case OrderSearchMode::Title:
        // The short name "abc" with number 12 is searched as "abc-12", so "ab" and "abc-1" both
        // find it.
        condition = FoldedLike(QStringLiteral("Zakaz.Nik||'-'||CStr(Zakaz.Numzak)"));
        break;
    case OrderSearchMode::Number:
        condition = FoldedLike(QStringLiteral("CStr(Zakaz.Numzak)"));
        break;
    case OrderSearchMode::Version:
        condition = FoldedLike(QStringLiteral("Zakaz.dvers"));
        positiveNumbers = false;
        break;
    case OrderSearchMode::Company:
        condition = FoldedLike(QStringLiteral("Zakaz.company"));
        positiveNumbers = false;
        break;
    case OrderSearchMode::Street:
        condition = FoldedLike(QStringLiteral("Zakaz.ulica"));
        positiveNumbers = false;
        break;
    }
    // No blanks surround this "and", so the filter has to end in a parenthesis or a blank, and any
    // "or" in it needs parentheses of its own, or the search would bind to its last part only.
    QString sql = ListHead + orderFilter + QStringLiteral("and") + condition;
    if (positiveNumbers)
        sql += QStringLiteral("and(Zakaz.Numzak>=0)");
    return {sql + ListOrder, {PrefixPattern(typed)}};
}

QString RightsFilter(bool groupOrders, bool clientOrders, int groupId, int managerId)
{
    const QString g = QString::number(groupId);
    const QString m = QString::number(managerId);
    // Group 2 and manager 7 give "(zakaz.status=0)and((id_group=2) or (id_group=5)or(id_man=7))".
    // The outer parentheses keep the status test, and a DateWindow appended later, valid for each
    // alternative. The manager's own orders pass in all four cases.
    if (groupOrders && clientOrders)
        return QStringLiteral("(zakaz.status=0)and((id_group=%1) or (id_group=5)or(id_man=%2))")
            .arg(g, m);
    if (groupOrders)
        return QStringLiteral("(zakaz.status=0)and((id_group=%1)or(id_man=%2))").arg(g, m);
    if (clientOrders)
        return QStringLiteral("(zakaz.status=0)and((id_man=%1) or (id_group=5))").arg(m);
    return QStringLiteral("(zakaz.status=0)and(id_man=%1)").arg(m);
}

QString DateWindow(bool limitOrderDays, const QDate &today, int orderDays)
{
    if (!limitOrderDays)
        return {};
    // The first day counts: with orderDays 30 an order dated exactly 30 days ago is still listed.
    // The leading "and" lets the text follow a filter directly.
    return QStringLiteral(" and (Zakaz.ZakDate >= DateValue('%1')) ")
        .arg(platform::DateText(today.addDays(-orderDays)));
}

Statement TextureColorsStatement(int textureServerId)
{
    // Both the link row and the colour itself need status 0, so a colour withdrawn on either side
    // disappears from the list.
    return {QStringLiteral("SELECT faktwc.Id_Num, faktwc.Id_faktura, faktwc.Id_color, mcolor.name"
                           "   FROM faktwc Inner join mcolor on (mcolor.id_server=faktwc.Id_color)"
                           " where (faktwc.Id_faktura=?) and (mcolor.status=0) and"
                           "(faktwc.status=0) order by name;"),
            {textureServerId}};
}

QString ArchiveListStatement()
{
    return QStringLiteral(
        "SELECT zakar.id_zakaz, zakar.id_server, Zakar.Nik , zakar.Numzak, zakar.ZakDate,"
        "Statuszak.statuszak, zakar.status,zakar.dvers,Zakar.Company, zakar.id_man, "
        "zakar.NSatzak, zakar.dkoord  FROM Zakar  INNER JOIN Statuszak ON zakar.NSatzak = "
        "Statuszak.id_statzak  where  (zakar.status=2) order by zakdate DESC,numzak;");
}

Statement ArchiveSearchStatement(const QString &typed)
{
    if (typed.isEmpty())
        return {ArchiveHead + ArchiveCondition + QStringLiteral(" order by zakdate DESC,numzak;"),
                {}};
    // Matches come by number and then newest first, unlike the full archive list, which goes by
    // date first.
    return {ArchiveHead + ArchiveCondition + QStringLiteral("and")
                + FoldedLike(QStringLiteral("Zakar.Nik||'-'||CStr(zakar.Numzak)"))
                + QStringLiteral("and(not(zakar.numzak is null))  \t   order by numzak,zakdate "
                                 "DESC;"),
            {PrefixPattern(typed)}};
}

Statement ArchiveNumberStatement(const QString &typed, int lowestNumber)
{
    // Short name and company come from the client's row here, not from the copy in the order, so
    // an archived order without a matching client is not found. The values are bound in the order
    // of the "?" marks: pattern, then number.
    return {QStringLiteral(
                "SELECT Zakar.id_zakaz, Zakar.id_server, Client.Nik , Zakar.Numzak, "
                "Zakar.ZakDate,Statuszak.statuszak, Zakar.status,Zakar.dvers,Client.Company, "
                "Zakar.id_man, Zakar.NSatzak,zakar.dkoord \t   FROM (Zakar INNER JOIN Client ON "
                "Zakar.Id_Client = Client.Id_Server) INNER JOIN Statuszak ON Zakar.NSatzak = "
                "Statuszak.id_statzak \t   WHERE ")
                + ArchiveCondition + QStringLiteral("and") + FoldedLike(QStringLiteral("Client.Nik"))
                + QStringLiteral(" and (zakar.numzak>=?) \t   order by zakdate DESC,numzak;"),
            {PrefixPattern(typed), lowestNumber}};
}

QString OrdersFilter(bool limitOrderDays, const QDate &today, int orderDays)
{
    QString filter = QStringLiteral("(zakaz.status=0)");
    if (limitOrderDays)
        filter += QStringLiteral(" and (Zakaz.ZakDate >= DateValue('%1')) ")
                      .arg(platform::DateText(today.addDays(-orderDays)));
    return filter;
}

QString OrdersQueryText(const QString &filter)
{
    return QStringLiteral(
               "SELECT Zakaz.id_zakaz, Zakaz.id_server, Zakaz.nik , Zakaz.Numzak, Zakaz.ZakDate,"
               "Statuszak.statuszak, Zakaz.status,Zakaz.dvers,Zakaz.company, zakaz.id_man, "
               "Zakaz.NSatzak,zakaz.canupdate,zakaz.dateproiz,  zakaz.dateizg   FROM Zakaz INNER "
               "JOIN Statuszak ON Zakaz.NSatzak = Statuszak.id_statzak   where ")
           + filter + QStringLiteral(" order by zakdate DESC,numzak DESC;");
}

} // namespace orders
