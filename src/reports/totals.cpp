#include "reports/totals.h"

#include "reports/calculation.h"
#include "platform/sqlitedb.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace reports {

std::vector<KeyTotal> ReadKeyTotals(const QSqlDatabase &db, TotalsKey key)
{
    // A key stands once whatever its orders, in the order of its first order, as the key list
    // gave it. A key the catalogue lacks, the empty key of orders without one among them, has
    // a blank name and no area, so it sorts last (it used to keep its orders' area).
    const QString table = key == TotalsKey::Texture ? QStringLiteral("faktura") : QStringLiteral("mcolor");
    const QString column = key == TotalsKey::Texture ? QStringLiteral("id_faktura") : QStringLiteral("id_color");
    const QString sql = QStringLiteral(
        "select (select name from %1 where %1.id_server = keys.k limit 1), "
        "case when exists (select 1 from %1 where %1.id_server = keys.k) then keys.area else 0 "
        "end "
        "from (select %2 as k, sum(coalesce(sform, 0)) as area, min(id_zakaz) as first "
        "      from zakaz where status = 0 group by coalesce(%2, '')) as keys "
        "order by keys.first")
                            .arg(table, column);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(sql))
        platform::ThrowStatementError(db, query.lastError(),
                                      QStringLiteral("Summing the areas per %1").arg(table));
    std::vector<KeyTotal> totals;
    while (query.next())
        totals.push_back({query.value(0).toString(), query.value(1).toDouble()});
    std::stable_sort(totals.begin(), totals.end(),
                     [](const KeyTotal &a, const KeyTotal &b) { return a.area > b.area; });
    return totals;
}

void FillKeyTotals(Workbook &book, const std::vector<KeyTotal> &totals)
{
    if (totals.empty())
        return; // no live orders: the template as it is
    const CellLook framed{.border = true, .decimals = 3};
    int row = FirstTotalsRow;
    double sum = 0;
    for (const KeyTotal &total : totals) {
        const double area = Rounded(total.area, 3);
        book.SetText(row, 1, total.name.isEmpty() ? QStringLiteral(" ") : total.name, framed);
        book.SetNumber(row, 2, area, framed);
        sum += area;
        ++row;
    }
    book.SetText(row, 1, QStringLiteral("Итого"), framed);
    book.SetNumber(row, 2, Rounded(sum, 3), framed);
}

} // namespace reports
