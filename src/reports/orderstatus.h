#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <array>
#include <functional>

namespace reports {

// The grid's columns of the order-status window, in their order; the list's statement gives
// them first, then the order's state and key.
enum StatusColumn {
    ColDealer, ColCity, ColNumber, ColDate, ColBuilder, ColArea, ColPerimeter, ColCorners,
    ColTexture, ColColour, ColProduction, ColProduced, ColNotes, StatusColumnCount
};
constexpr int ColState = StatusColumnCount;  // nsatzak
constexpr int ColOrderKey = ColState + 1;    // id_zakaz

// The texts typed under the grid: each narrows the list to the rows whose field begins with it
// (the builder: equals it); names in either case, in any script. Dates are matched as the grid
// shows them, "dd.mm.yyyy".
struct StatusFilterTexts {
    QString dealer, city, number, date, texture, colour, production, builder, produced;
};

// The state boxes, the multi-texture box and the period, once one of them has been used.
struct StatusStates {
    bool used = false;
    bool newOrders = true, inProduction = true, produced = true;
    bool multiTexture = false;
    bool period = false;
    QDate begin, end; // both days included
};

struct BoundStatement {
    QString sql;
    QVariantList params;
};

// The ordering key of a column, " zakaz.nik DESC" ...; empty for the notes, which keep the
// order before.
QString StatusSortKey(int column, bool descending);
inline const QString InitialStatusSort = QStringLiteral(" zakaz.zakdate DESC");
inline const QString ResetStatusSort = QStringLiteral(" zakaz.numzak DESC");

// The live orders the filters keep, in the given order; every typed text is bound.
BoundStatement StatusListStatement(const StatusFilterTexts &texts, const StatusStates &states,
                                   const QString &sortKey);
// Their area, perimeter and corners.
BoundStatement StatusTotalsStatement(const StatusFilterTexts &texts, const StatusStates &states);

} // namespace reports

namespace reports {
class Workbook;
// The listed orders into the active sheet from row 3 down, one column per grid column, each
// value of its own type (dates as dates), every cell framed. progress is told the rows done and
// in all; false stops the export, and false is returned. Throws platform::DatabaseError.
bool ExportStatusList(const QSqlDatabase &db, const BoundStatement &list, Workbook &book,
    const std::function<bool(qint64 done, qint64 total)> &progress = {});
constexpr int FirstExportRow = 3;
} // namespace reports
