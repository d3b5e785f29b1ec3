#pragma once

#include <QString>
#include <QVariant>

namespace orders {

// How an order is named in lists, titles and reports: "nik-numzak", then "-version" when the
// version label holds more than blanks.
QString OrderTitle(const QString &nik, int numzak, const QString &dvers);
// The same with the number as the row holds it: one that is no whole number (7.5, or a text
// another program stored) is named as it stands, not as the order it would round to.
QString OrderTitle(const QString &nik, const QVariant &numzak, const QString &dvers);

} // namespace orders
