#include "orders/ordertitle.h"

#include "platform/storedvalue.h"

namespace orders {

namespace {

QString Title(const QString &nik, const QString &numzak, const QString &dvers)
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

} // namespace

QString OrderTitle(const QString &nik, int numzak, const QString &dvers)
{
    return Title(nik, QString::number(numzak), dvers);
}

QString OrderTitle(const QString &nik, const QVariant &numzak, const QString &dvers)
{
    const std::optional<qint64> whole = platform::StoredWholeNumber(numzak);
    if (whole || numzak.isNull())
        return Title(nik, QString::number(whole.value_or(0)), dvers);
    return Title(nik, numzak.toString(), dvers);
}

} // namespace orders
