#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantList>

#include <optional>
#include <vector>

namespace catalogue {

// The users of the installation (managers, measurers, dealers) and their upload to the order
// server. A user is keyed here by its local id_index; id_man is the server's id, 0 or empty until
// the server has numbered the user.

constexpr int UserNameLength = 50;
constexpr int UserLoginLength = 50;
constexpr int UserPasswordLength = 16;
constexpr int DealerGroup = 5;

// The live users of one profile (0 managers, 1 measurers, 2 dealers) by name, then login.
QString UsersOfProfileStatement(int profile);
// The profile's text of an is_client value; empty for a value outside 0 to 2.
QString ProfileText(const QVariant &isClient);

// The hidden search: the live users of every profile whose group and quota exist; with a
// criterion (1 the user's name, 2 the group's name) those whose name begins with the text, an
// apostrophe searched as a blank. None for no criterion: the list stays as it is.
struct UserSearch {
    QString sql;
    QVariantList params;
};
std::optional<UserSearch> UserSearchStatement(int criterion, const QString &text);

struct UserInput {
    QString name, login, password; // as typed
    int profile = 0;
};
// The refusal of a user's input, checked in the window's order; none when it may be stored.
// exceptIdIndex: the edited user, whose own login passes.
std::optional<QString> RefuseUser(QSqlDatabase db, const UserInput &input,
                                  std::optional<qint64> exceptIdIndex);
// Stores a new user marked for the upload, without a server id; its id_index.
qint64 AddUser(QSqlDatabase db, const UserInput &input);
// An empty password keeps the stored one; every edit drops the dealer's manager link.
void UpdateUser(QSqlDatabase db, qint64 idIndex, const UserInput &input);
void DeleteUser(QSqlDatabase db, qint64 idIndex);
// Copies into each live numbered dealer the manager recorded on its orders (the archive's
// wins), while the first dealer row has none; the dealers changed are marked for the upload.
void AssignManagers(QSqlDatabase db);

// ---- the upload ----
// A row marked for the upload.
struct UserRow {
    qint64 idIndex = 0;
    QVariant idMan, name, login, password, idGroup, status, idManager, isClient;
};
std::vector<UserRow> MarkedUsers(QSqlDatabase db);

// The server's script under the address the setting holds: a host, a host with a port, or a
// full address (with its scheme, a folder, even the script itself). None when no address can
// be made of it.
std::optional<QUrl> UploadUrl(const QString &serverUrl);
// The request's form fields, percent-encoded: a value with "&" or "=" arrives intact.
QByteArray UploadBody(const UserRow &row);
// The server's reply to one row: confirmed when its first field is the check value, with the
// server's id from its second field (0 when that is no positive number).
struct UploadReply {
    bool confirmed = false;
    qint64 serverId = 0;
};
UploadReply ReadUploadReply(const QByteArray &reply);
// Stores a confirmation: the server's id for a user that had none, and the mark cleared.
// Nothing for an id that is not positive.
void ConfirmUser(QSqlDatabase db, const UserRow &row, qint64 serverId);

// The fixed codes of this program towards the order server.
inline constexpr char UploadSenderCode[] = "4817263";
inline constexpr char UploadCheckValue[] = "5293018476";
inline constexpr char UploadScriptPath[] = "/cgi-bin/nvq/sinusers.pl";

} // namespace catalogue
