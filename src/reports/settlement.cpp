/*
 * Reads clients and their orders from the database, turns chosen orders into the lines of a text
 * document, and writes it while marking those orders as settled. The id_server of a client from
 * ReadSettlementClients selects the orders in ReadSettlementOrders; SettlementLines and
 * SettlementFilePath then prepare what WriteSettlement takes. The functions keep no state between
 * calls, so the caller holds the lists. The number and date that WriteSettlement stores come back
 * at the next read, and SettlementItem makes its note from them.
 */
#include "reports/settlement.h"

#include "platform/dataset.h"
#include "platform/eightbittext.h"
#include "platform/errors.h"
#include "platform/sqlitedb.h"
#include "platform/transaction.h"
#include "session/numformat.h"

#include <QFile>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>

#include <cmath>

namespace reports {

namespace {

QSqlQuery Run(const QSqlDatabase &db, const QString &sql, const QVariantList &params, const QString &what)
{
    QSqlQuery query(db);
    // Has to be set before exec; the callers walk the rows once with next().
    query.setForwardOnly(true);
    query.prepare(sql);
    for (const QVariant &param : params)
        query.addBindValue(param);
    if (!query.exec())
        platform::ThrowStatementError(db, query.lastError(), what);
    return query;
}

// Pads with zeros on the left: 123 gives "0000123". A longer number is not cut.
QString Seven(int value)
{
    return QStringLiteral("%1").arg(value, 7, 10, QLatin1Char('0'));
}

QString ShortDate(double dayNumber)
{
    return platform::DateTimeFromDayNumber(dayNumber).date().toString(QStringLiteral("dd.MM.yy"));
}

} // namespace

// The typed text is bound as a value and the % joined to it in the SQL, so it matches from the
// start of the name. An empty text or ClientSearch::None leaves the condition out.
std::vector<SettlementClient> ReadSettlementClients(const QSqlDatabase &db, ClientSearch by,
                                                    const QString &text)
{
    QString sql = QStringLiteral("select id_server, nik, company from client where status=0");
    QVariantList params;
    if (by != ClientSearch::None && !text.isEmpty()) {
        sql += by == ClientSearch::ByNik ? QStringLiteral(" and (nik like ? || '%')")
                                         : QStringLiteral(" and (company like ? || '%')");
        params << text;
    }
    sql += QStringLiteral(" order by company");
    QSqlQuery query = Run(db, sql, params, QStringLiteral("Reading the clients"));
    std::vector<SettlementClient> clients;
    while (query.next())
        clients.push_back({query.value(0).toInt(), query.value(1).toString(), query.value(2).toString()});
    return clients;
}

std::vector<SettlementOrder> ReadSettlementOrders(const QSqlDatabase &db,
                                                  std::optional<int> clientServer, const QDate &from)
{
    std::vector<SettlementOrder> orders;
    if (!clientServer)
        return orders; // an empty client list lists no orders
    // The inner joins drop an order whose client, statuszak or colour row is missing, though
    // statuszak supplies no column. The values below are read by position, so the select list and
    // the indexes must change together.
    QSqlQuery query = Run(
        db,
        QStringLiteral(
            "select zakaz.id_zakaz, zakaz.id_server, client.nik, zakaz.numzak, zakaz.dvers, "
            "zakaz.zakdate, mcolor.name, mcolor.id_server, zakaz.sopl, zakaz.pform, zakaz.dang, "
            "zakaz.dcut, zakaz.dscut, zakaz.id_garpun, zakaz.kusad, zakaz.schetdate, zakaz.numschet "
            "from zakaz inner join client on zakaz.id_client = client.id_server "
            "inner join statuszak on zakaz.nsatzak = statuszak.id_statzak "
            "inner join mcolor on mcolor.id_server = zakaz.id_color "
            "where zakaz.id_client = ? and zakaz.zakdate >= ? and zakaz.status = 0 "
            "order by zakaz.numzak desc, zakaz.id_zakaz"),
        {*clientServer, std::floor(platform::DayNumber(from))}, QStringLiteral("Reading the client's orders"));
    while (query.next()) {
        SettlementOrder order;
        order.idZakaz = query.value(0).toInt();
        order.idServer = query.value(1).toInt();
        order.label = query.value(2).toString() + QLatin1Char('-') + QString::number(query.value(3).toInt());
        if (const QString version = query.value(4).toString().trimmed(); !version.isEmpty())
            order.label += QLatin1Char('-') + version;
        order.label = order.label.left(20);
        order.zakDate = query.value(5).toDouble();
        order.colourName = query.value(6).toString();
        order.colourServer = query.value(7).toInt();
        order.sOpl = query.value(8).toDouble();
        order.pForm = query.value(9).toDouble();
        // Kept as a QVariant so that a null angle stays distinct from 0 when SettlementLines
        // writes it.
        order.dAng = query.value(10);
        order.dCut = query.value(11).toDouble();
        order.dScut = query.value(12).toDouble();
        order.garpun = query.value(13).toInt();
        order.shrink = query.value(14).toDouble();
        order.settlementDate = query.value(15).toDouble();
        order.settlementNumber = query.value(16).toString();
        orders.push_back(order);
    }
    return orders;
}

QString SettlementItem(const SettlementOrder &order, int blanksBefore)
{
    // A day number below 11, such as the 0 of an order never settled, counts as no document.
    if (std::floor(order.settlementDate) <= 10)
        return order.label;
    return order.label + QString(blanksBefore, QLatin1Char(' ')) + QString::fromUtf8("использован ") +
           platform::DateTimeFromDayNumber(order.settlementDate).date().toString(QStringLiteral("dd.MM.yyyy")) +
           QString::fromUtf8(" в документе ") + order.settlementNumber;
}

// The lines carry no names, so their order and number are the format: a value that does not apply
// is written as "0" or an empty line, never left out.
QStringList SettlementLines(const QDate &date, const SettlementClient &client,
                            const std::vector<SettlementOrder> &orders, int decimals)
{
    QStringList lines{date.toString(QStringLiteral("dd.MM.yy")) + QLatin1Char(' '),
                      Seven(client.idServer) + QLatin1Char(' '), client.company, QStringLiteral(" ")};
    for (const SettlementOrder &order : orders) {
        // each order's own shrink: the curves and cuts are measured on the shrunk film
        const double factor = order.shrink > 0 && order.shrink < 1 ? 1 - order.shrink : 1;
        const bool noHarpoon = order.garpun == 3;
        // The order's id loses the first of its seven digits: 123 becomes "0000123", then
        // "П000123".
        lines << order.label << QString::fromUtf8("П") + Seven(order.idServer).mid(1, 6)
              << ShortDate(order.zakDate) << order.colourName << Seven(order.colourServer)
              << session::FloatToFixedQ(order.sOpl, decimals)
              << (noHarpoon ? QStringLiteral("0") : session::FloatToFixedQ(order.pForm, decimals))
              << (noHarpoon ? QStringLiteral("0") : order.dAng.isNull() ? QString() : order.dAng.toString())
              << session::FloatToFixedQ(order.dScut / factor, decimals)
              << session::FloatToFixedQ(order.dCut / factor, decimals);
    }
    return lines;
}

// Number "12/3" dated 5 March 2024 gives "Документ 123 05.03.24.txt". An empty folder gives a
// relative path.
QString SettlementFilePath(const QString &folder, const QString &number, const QDate &date)
{
    QString name = number;
    name.remove(QLatin1Char('/'));
    name.remove(QLatin1Char('\\'));
    name.remove(QChar(0));
    QString path = folder;
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path + QString::fromUtf8("Документ ") + name + QLatin1Char(' ') +
           date.toString(QStringLiteral("dd.MM.yy")) + QStringLiteral(".txt");
}

// The order of steps matters: QSaveFile holds the bytes in a temporary file, the orders are
// updated inside the transaction, the file takes its final name, and the transaction commits last.
// An error during the updates therefore leaves before the document appears under its path.
void WriteSettlement(const QSqlDatabase &db, const QString &path, const QStringList &lines,
                     const std::vector<int> &orderIds, const QString &number, const QDate &date)
{
    QSaveFile file(path);
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += platform::EncodeWindows1251(line) + "\r\n"; // as the accounting programs read it
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw platform::ProgramError(("Writing the settlement document " + path + ": " +
                                      file.errorString()).toStdString());
    platform::Transaction transaction(db, "Numbering the settled orders");
    const double day = std::floor(platform::DayNumber(date));
    // The OR keeps the other stage bits: steps 3 becomes 1027, and a repeat changes nothing.
    // Without coalesce a null steps would stay null.
    for (const int idZakaz : orderIds)
        platform::ExecStatement(
            db, QStringLiteral("update zakaz set numschet = ?, schetdate = ?, steps = (coalesce(steps, 0) | ?) "
                               "where id_zakaz = ?"),
            {number, day, SettlementStage, idZakaz});
    // Writes may be buffered, so a failure such as a full disk can show only here; the throw comes
    // before the transaction commits.
    if (!file.commit())
        throw platform::ProgramError(("Writing the settlement document " + path + ": " +
                                      file.errorString()).toStdString());
    try {
        transaction.Commit();
    } catch (...) {
        QFile::remove(path); // the numbering did not hold: no document without it
        throw;
    }
}

} // namespace reports
