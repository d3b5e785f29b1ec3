#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

namespace reports {

// A live client of the settlement page's list.
struct SettlementClient {
    int idServer = 0;
    QString nik, company;
};

enum class ClientSearch { None, ByNik, ByCompany };
// The live clients by company; with a search, those whose nik or company begins with the text.
std::vector<SettlementClient> ReadSettlementClients(const QSqlDatabase &db, ClientSearch by,
                                                    const QString &text);

// An order of the chosen client as the settlement lists and writes it.
struct SettlementOrder {
    int idZakaz = 0;
    int idServer = 0;
    QString label;      // "K1-7-b", at most 20 characters
    double zakDate = 0; // day number
    QString colourName;
    int colourServer = 0;
    double sOpl = 0, pForm = 0, dCut = 0, dScut = 0;
    QVariant dAng;
    int garpun = 0;
    double shrink = 0; // kusad of the order itself
    double settlementDate = 0;
    QString settlementNumber;
};

// The client's live orders dated from `from` on, highest number first; none without a client.
std::vector<SettlementOrder> ReadSettlementOrders(const QSqlDatabase &db,
                                                  std::optional<int> clientServer, const QDate &from);

// The list's line of an order: its label, and the document it went into when it has one.
QString SettlementItem(const SettlementOrder &order, int blanksBefore = 4);

// The document's lines: date, client, company, a blank, then ten lines per order.
QStringList SettlementLines(const QDate &date, const SettlementClient &client,
                            const std::vector<SettlementOrder> &orders, int decimals);
// "<folder>/Документ <number> <dd.mm.yy>.txt"; separators in the number would make it a path,
// so they are left out of the name.
QString SettlementFilePath(const QString &folder, const QString &number, const QDate &date);

// Writes the document in Windows-1251, as the accounting programs read it (a character the code
// page lacks becomes "?"), then numbers the orders and sets their settlement stage in one
// transaction; the file is put in place only when the numbering holds, so an interruption
// leaves neither half. Throws platform::ProgramError or platform::DatabaseError.
void WriteSettlement(const QSqlDatabase &db, const QString &path, const QStringList &lines,
                     const std::vector<int> &orderIds, const QString &number, const QDate &date);

constexpr int SettlementStage = 1024; // the steps bit of a written settlement

} // namespace reports
