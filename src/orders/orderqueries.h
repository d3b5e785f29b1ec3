#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

namespace orders {

// A statement with the values typed by the user bound to its "?" marks.
struct Statement {
    QString sql;
    QVariantList params;
    friend bool operator==(const Statement &, const Statement &) = default;
};

// The search modes of the orders list, by the item chosen in its search list.
enum class OrderSearchMode : int {
    None = -1, // no item chosen: the hidden code, else as by title
    Title = 0,
    Number = 1,
    Version = 2,
    Company = 3,
    Street = 4,
};

// Typed into the search with no mode chosen, it lists the deleted orders.
inline const QString DeletedOrdersCode = QStringLiteral("pelviq315");

// The LIKE pattern of a prefix search: "%", "_" and "\" of the text match themselves (the
// statements say ESCAPE '\'), then "%" for any rest.
QString PrefixPattern(const QString &text);

// The orders list statement under a search: the list statement itself for an empty text.
// Matching folds case with UFold, for Cyrillic and accented names too.
Statement OrdersSearchStatement(const QString &orderFilter, OrderSearchMode mode,
                                const QString &typed);

// The WHERE condition of the orders list.
QString OrdersFilter(bool limitOrderDays, const QDate &today, int orderDays);
// The list statement of the orders list for a condition: newest first.
QString OrdersQueryText(const QString &filter);

// The WHERE condition of the orders list from the two rights check boxes.
QString RightsFilter(bool groupOrders, bool clientOrders, int groupId, int managerId);

// The date window of the settings appended to a rights filter; empty when it is off.
QString DateWindow(bool limitOrderDays, const QDate &today, int orderDays);

// The colours of one texture, by its server id, for the colour list of the order header.
Statement TextureColorsStatement(int textureServerId);

// The archive list: archived orders (status 2), newest first.
QString ArchiveListStatement();
// The archive search by the beginning of the order title; the full list for an empty text.
Statement ArchiveSearchStatement(const QString &typed);
// The hidden number search of the archive: short name prefix and a lowest number.
Statement ArchiveNumberStatement(const QString &typed, int lowestNumber);

} // namespace orders
