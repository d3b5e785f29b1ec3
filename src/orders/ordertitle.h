#pragma once

#include <QString>

namespace orders {

// How an order is named in lists, titles and reports: "nik-numzak", then "-version" when the
// version label holds more than blanks.
QString OrderTitle(const QString &nik, int numzak, const QString &dvers);

} // namespace orders
