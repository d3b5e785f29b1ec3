#include "orders/ordertitle.h"

namespace orders {

QString OrderTitle(const QString &nik, int numzak, const QString &dvers)
{
    return OrderTitle(nik, QString::number(numzak), dvers);
}

QString OrderTitle(const QString &nik, const QString &numzak, const QString &dvers)
{
    // each part as far as its text(50) column holds it: a name of a megabyte, stored by an
    // import that did not check it, held the orders list's painting for seconds at every start
    constexpr qsizetype ColumnLength = 50;
    QString title = nik.left(ColumnLength) + QLatin1Char('-') + numzak.left(ColumnLength);
    const QString version = dvers.left(ColumnLength).trimmed();
    if (!version.isEmpty())
        title += QLatin1Char('-') + version;
    return title;
}

} // namespace orders
