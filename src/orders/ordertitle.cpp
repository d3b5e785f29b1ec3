#include "orders/ordertitle.h"

namespace orders {

QString OrderTitle(const QString &nik, int numzak, const QString &dvers)
{
    QString title = nik + QLatin1Char('-') + QString::number(numzak);
    if (!dvers.trimmed().isEmpty())
        title += QLatin1Char('-') + dvers.trimmed();
    return title;
}

} // namespace orders
