#pragma once

#include <QString>

namespace orders {

// How an order is named in lists, titles and reports: "nik-numzak", then "-version" when the
// version label holds more than blanks.
QString OrderTitle(const QString &nik, int numzak, const QString &dvers);
// The same with the number as text: one stored as no whole number is named as it stands.
QString OrderTitle(const QString &nik, const QString &numzak, const QString &dvers);

} // namespace orders
