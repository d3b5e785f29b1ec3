#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// Creating, copying, heading and deleting orders. Each operation that writes more than one
// statement runs in one transaction: it happens entirely or not at all.
namespace orders {

// Who the new order belongs to.
struct OrderOwner {
    int managerId = 0;
    int groupId = 0;
};

// One more than the highest number of the short name over live, deleted and archived orders;
// 1 when it has none. Short names compare with folded case.
int NextOrderNumber(QSqlDatabase db, const QString &nik);

// The local key of the first live client with that short name (blanks trimmed, case folded).
std::optional<int> FindLiveClient(QSqlDatabase db, const QString &nik);

// A new order of an existing client, copying the client's data (empty fields as null); returns
// its id_zakaz. An order refers to its client by the client's server id; a client made here
// that has none gets its own local id as server id first.
int CreateOrderForClient(QSqlDatabase db, int idClient, const OrderOwner &owner,
                         const QDateTime &now);

// A new client as typed into the new-client dialog: short name, company and chosen group.
struct TypedClient {
    QString nik;
    QString company;
    std::optional<int> group;
};

struct ClientAndOrder {
    int idClient = 0;
    int idZakaz = 0;
};
// A new client (server id = its local id, marked to send) and its first order, together.
// Without a client group the client's group is null.
ClientAndOrder CreateClientWithOrder(QSqlDatabase db, const QString &nik, const QString &company,
                                     std::optional<int> clientGroup, const OrderOwner &owner,
                                     const QDateTime &now);

// A new version of an order: the client, header, script, stage bits and state, its number, and
// the label (apostrophes as blanks, trimmed; blanks only leave no label). Returns the copy's
// id_zakaz; its id_server is its own key.
int CopyOrder(QSqlDatabase db, int idZakaz, const QString &label);
// The label as it is stored: trimmed.
QString VersionLabel(const QString &typed);

// What the header still lacks.
struct HeaderState {
    bool harpoonShown = false;
    bool multiTexture = false;
    bool textureShown = false;
    bool colorShown = false;
};
// The texts of the missing items in the order harpoon, texture, colour (each text carries its
// own line break); none when nothing is missing.
std::optional<QString> HeaderMessage(const HeaderState &state, const QString &harpoonText,
                                     const QString &textureText, const QString &colorText);
// Records the header "OK": a fresh order (steps below 2) gets the first stage and its date.
void AcceptHeader(QSqlDatabase db, int idZakaz, int steps, const QDateTime &now);

// Marks the order deleted; it stays in the table.
void DeleteOrder(QSqlDatabase db, int idZakaz);

// Moves the live orders dated from the first to the last day (whole days) into the archive and
// removes the deleted orders for good; returns the number moved.
int MoveToArchive(QSqlDatabase db, const QDate &first, const QDate &last);
// Moves the orders marked for the archive (status 2) and drops the deleted ones (status 1);
// runs inside the caller's transaction.
void ArchiveMarkedOrders(QSqlDatabase db);
// Produced orders dated on or before today minus the days move to the archive; deleted orders
// are removed for good.
void AutoArchiveOrders(QSqlDatabase db, const QDate &today, int archiveDays);
struct DayRange {
    QDate first;
    QDate last;
};
// Copies archived orders back (those of the period and those chosen by key, each once) as live
// orders with new keys, and removes them from the archive; returns the number restored.
int RestoreFromArchive(QSqlDatabase db, const std::optional<DayRange> &period,
                       const QList<int> &ids);

} // namespace orders
