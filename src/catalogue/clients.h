#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>
#include <utility>
#include <vector>

namespace catalogue {

// The clients of the installation and their groups. Deleting a client or a group only marks it
// (status 1): orders keep finding their client by id_server.

constexpr int PrivatePersonGroup = 5; // clients of this group are private persons (face 0)

struct ClientList {
    QString sql;
    QVariantList params;
};
// The live clients by short name; with a search text, those whose short name (criterion 0) or
// company (criterion 1) begins with it, without regard to case. Any other criterion lists all.
ClientList ClientListStatement(int criterion, const QString &text);
// The live clients in the order of a grid column: 0 short name, 1 company.
ClientList ClientListSorted(int column);

QString WithoutApostrophes(QString text);

// Which of the two names a live client already has, without regard to case; an empty company
// is never looked up.
struct NamesInUse {
    bool nik = false;
    bool company = false;
};
NamesInUse LiveClientNamesInUse(QSqlDatabase db, const QString &nik, const QString &company);

// The live client groups in the database's order: (id_clgroup, name).
std::vector<std::pair<int, QString>> LiveClientGroups(QSqlDatabase db);
// Stores a new client marked as changed, with the next id_server and, when there is a group, the
// group and the face it gives; its id_client.
qint64 AddClient(QSqlDatabase db, const QString &nik, const QString &company,
                 std::optional<int> group);
void DeleteClient(QSqlDatabase db, qint64 idClient);

// The client card: fourteen lines from the window's boxes.
struct ClientCard {
    QString code, company, country, postIndex, city, street, house, phone;
    int face = -1; // 0 private person, 1 company, -1 neither
};
QStringList ClientCardLines(const ClientCard &card);
// The card file's bytes: each line ends with CR LF.
QByteArray ClientCardBytes(const QStringList &lines);
QString ClientCardFileName(const QString &company);

// ---- the client groups ----
// A group's name as stored: blanks and control characters off both ends.
QString GroupName(const QString &typed);
bool LiveGroupNamed(QSqlDatabase db, const QString &name);
// A new group whose id_clgroup is its own counter; its id.
qint64 AddClientGroup(QSqlDatabase db, const QString &name);
void RenameClientGroup(QSqlDatabase db, qint64 idClgroup, const QString &name);
void DeleteClientGroup(QSqlDatabase db, qint64 idClgroup);

} // namespace catalogue
