/*
 * Lists, checks and stores the users of table tilusers and prepares their upload. The functions
 * share the canupdate mark: adding, editing, deleting and copying a manager set it to 1,
 * MarkedUsers collects the marked rows and ConfirmUser clears it. For a row, the path runs from
 * UploadBody through ReadUploadReply to ConfirmUser. AddUser and UpdateUser store what they get,
 * so RefuseUser has to be asked first.
 */
#include "catalogue/users.h"

#include "platform/dataset.h"
#include "platform/eightbittext.h"
#include "platform/errors.h"
#include "platform/storedvalue.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace catalogue {

using platform::RunStatement;

namespace {

// Blanks and control characters off both ends, as the stored texts are.
QString Trimmed(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    // Unlike QString::trimmed this keeps a no-break space (0xA0) but cuts control characters such
    // as 0x01.
    auto cut = [](QChar c) { return c.unicode() <= 0x20; };
    while (start < end && cut(text[start]))
        ++start;
    while (end > start && cut(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

// "%" and "_" typed into a search are looked for as themselves.
QString LikePrefix(const QString &text)
{
    QString escaped;
    for (const QChar c : text) {
        // The backslash is escaped too, because the statements name it as their escape character.
        // The text 5%_a becomes 5\%\_a% with the closing wildcard.
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped + QLatin1Char('%');
}

// A column's value as the request carries it: decimal digits, the text as stored, or nothing.
QString FieldText(const QVariant &value)
{
    if (value.isNull())
        return {};
    // A whole number held as a double goes through qint64, since toString may write 1000000 with
    // an exponent. 1.5 fails the comparison and is written as it is.
    if (value.typeId() == QMetaType::Double) {
        const double number = value.toDouble();
        if (number == static_cast<double>(static_cast<qint64>(number)))
            return QString::number(static_cast<qint64>(number));
    }
    return value.toString();
}

// A number read leniently: its leading digits, else 0.
qint64 LeadingNumber(const QByteArray &text)
{
    qsizetype end = 0;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    // Eighteen digits fit a qint64 whatever they are; longer runs count as 0 and not as a cut
    // number. "12ab" gives 12, "-5" and " 7" give 0.
    if (end == 0 || end > 18)
        return 0;
    return text.left(end).toLongLong();
}

// For a table that doesn't exist the record is empty, so the answer is false and no statement
// fails.
bool HasColumn(QSqlDatabase db, const QString &table, const QString &column)
{
    return db.record(table).indexOf(column) >= 0;
}

} // namespace

QString UsersOfProfileStatement(int profile)
{
    // id_index: edits and deletes name the user by its local key
    return QStringLiteral("select id_index,id_man,id_group,name,uspass,uslog,id_manager,is_client "
                          "from tilusers where ((tilusers.status=0) and (tilusers.is_client=%1)) "
                          "order by tilusers.name,tilusers.uslog")
        .arg(profile);
}

QString ProfileText(const QVariant &isClient)
{
    // An empty value must not pass for 0, which is a manager.
    if (isClient.isNull())
        return {};
    // 1.5 is no profile; toInt would round it to the next one
    const std::optional<qint64> profile = platform::StoredWholeNumber(isClient);
    if (!profile)
        return {};
    switch (*profile) {
    case 0:
        return QString::fromUtf8("Менеджер");
    case 1:
        return QString::fromUtf8("Замерщик");
    case 2:
        return QString::fromUtf8("Дилер");
    default:
        return {};
    }
}

std::optional<UserSearch> UserSearchStatement(int criterion, const QString &text)
{
    // The inner joins drop a user whose group, or whose group's quota, is absent. AddUser stores
    // group 0, so a new user turns up here only if tilgroup has a group 0.
    const QString head = QStringLiteral(
        "select id_index,id_man,tilusers.id_group,tilusers.name,uspass,uslog,tilgroup.id_quot,"
        "tilgroup.nameg,nquot.nameq,id_manager,is_client from (tilusers inner join tilgroup on "
        "tilusers.id_group=tilgroup.id_group) inner join nquot on tilgroup.id_quot=nquot.id_quot "
        "where (tilusers.status=0)");
    const QString orderBy = QStringLiteral(" order by tilusers.name");
    // The empty text is tested before the criterion, so it lists all joined live users whatever
    // the criterion is.
    if (text.isEmpty())
        return UserSearch{head + orderBy, {}};
    QString copy = text;
    copy.replace(QLatin1Char('\''), QLatin1Char(' '));
    // The text is folded here and the column by UFold, so case doesn't matter. The input O'Iv_ is
    // bound as o iv\_%.
    const QString pattern = LikePrefix(copy.toCaseFolded());
    if (criterion == 1)
        return UserSearch{head + " and (UFold(tilusers.name) like ? escape '\\')" + orderBy,
                          {pattern}};
    if (criterion == 2)
        return UserSearch{head + " and (UFold(tilgroup.nameg) like ? escape '\\')" + orderBy,
                          {pattern}};
    return std::nullopt;
}

std::optional<QString> RefuseUser(QSqlDatabase db, const UserInput &input,
                                  std::optional<qint64> exceptIdIndex)
{
    // The login is compared trimmed because AddUser and UpdateUser store it trimmed; otherwise a
    // trailing blank would pass as a new login.
    const QString login = Trimmed(input.login);
    if (login.isEmpty())
        return QString::fromUtf8("Логин пользователя должен быть определен");
    // Deleted users (status 1) don't block a login. For a new user -1 stands in for the excluded
    // id_index, so live rows with other ids are compared.
    QSqlQuery taken =
        RunStatement(db,
                     QStringLiteral("select id_index from tilusers where "
                                    "UFold(uslog)=UFold(?) and status=0 and id_index<>?"),
                     {login, exceptIdIndex.value_or(-1)}, "Looking for the login");
    if (taken.next())
        return QString::fromUtf8("Логин пользователя должен быть уникальным");
    if (Trimmed(input.name).isEmpty())
        return QString::fromUtf8("Имя пользователя должно быть заполнено");
    return std::nullopt;
}

qint64 AddUser(QSqlDatabase db, const UserInput &input)
{
    // A password of blanks counts as empty. The insert then leaves uspass out, and the table's own
    // default applies.
    const QString password = Trimmed(input.password);
    QSqlQuery query =
        password.isEmpty()
            ? RunStatement(
                  db,
                  QStringLiteral("insert into tilusers(name,id_group,uslog,canupdate,id_manager,"
                                 "is_client) values(?,0,?,1,0,?)"),
                  {Trimmed(input.name), Trimmed(input.login), input.profile}, "Adding the user")
            : RunStatement(
                  db,
                  QStringLiteral("insert into tilusers(name,uspass,id_group,uslog,canupdate,"
                                 "id_manager,is_client) values(?,?,0,?,1,0,?)"),
                  {Trimmed(input.name), password, Trimmed(input.login), input.profile},
                  "Adding the user");
    // The id comes from the query that did the insert; it is 0 if the driver reports none.
    return query.lastInsertId().toLongLong();
}

void UpdateUser(QSqlDatabase db, qint64 idIndex, const UserInput &input)
{
    // An empty password leaves uspass out of the update, so this function can't clear a stored
    // password.
    const QString password = Trimmed(input.password);
    if (password.isEmpty())
        RunStatement(db,
                     QStringLiteral("update tilusers set name=?,uslog=?,canupdate=1,id_manager=0,"
                                    "is_client=? where id_index=?"),
                     {Trimmed(input.name), Trimmed(input.login), input.profile, idIndex},
                     "Saving the user");
    else
        RunStatement(db,
                     QStringLiteral("update tilusers set name=?,uspass=?,uslog=?,canupdate=1,"
                                    "id_manager=0,is_client=? where id_index=?"),
                     {Trimmed(input.name), password, Trimmed(input.login), input.profile, idIndex},
                     "Saving the user");
}

void DeleteUser(QSqlDatabase db, qint64 idIndex)
{
    // The row is kept with status 1: the lists skip it, while its mark lets the next upload report
    // the deletion.
    RunStatement(db, QStringLiteral("update tilusers set status=1,canupdate=1 where id_index=?"),
        {idIndex}, "Deleting the user");
}

void AssignManagers(QSqlDatabase db)
{
    // Orders are matched by id_man, so dealers the server hasn't numbered are left out.
    QSqlQuery dealers = RunStatement(db,
                            QStringLiteral("select id_man,id_manager from tilusers where "
                                           "(id_group=?) and (status=0) and (id_man>0)"),
                            {DealerGroup}, "Reading the dealers");
    // The dealers are read into memory first, because the loop below updates the same table.
    std::vector<std::pair<qint64, qint64>> rows; // id_man, id_manager
    while (dealers.next())
        rows.emplace_back(dealers.value(0).toLongLong(),
                          LeadingNumber(dealers.value(1).toString().toLatin1()));
    if (rows.empty() || rows.front().second != 0)
        return; // managers are copied only while the first dealer has none
    for (const auto &[idMan, manager] : rows) {
        // The second table overwrites the first: with manager 7 in zakaz and 9 in zakar the dealer
        // ends with 9. If zakar has none, 7 stays.
        for (const char *table : {"zakaz", "zakar"}) {
            // an order table of this installation that records no manager has none to give
            if (!HasColumn(db, QLatin1String(table), QStringLiteral("id_manager")))
                continue;
            QSqlQuery order = RunStatement(db,
                                  QStringLiteral("select id_manager from %1 where (id_man=?) "
                                                 "and (id_manager>0)")
                                      .arg(QLatin1String(table)),
                                  {idMan}, "Reading the dealer's orders");
            // One order with a manager is enough; a dealer without such an order is neither
            // changed nor marked.
            if (order.next())
                RunStatement(db,
                    QStringLiteral("update tilusers set id_manager=?,canupdate=1 where "
                                   "id_man=?"),
                    {order.value(0), idMan}, "Storing the dealer's manager");
        }
    }
}

std::vector<UserRow> MarkedUsers(QSqlDatabase db)
{
    // There is no filter on status, so deleted users are uploaded too. The columns are read by
    // position into UserRow, so a change of their order must be made in both places.
    QSqlQuery query = RunStatement(db,
                          QStringLiteral("select id_index,id_man,name,uslog,uspass,id_group,"
                                         "status,id_manager,is_client from tilusers where "
                                         "canupdate=1 order by id_index"),
                          {}, "Reading the users to upload");
    std::vector<UserRow> rows;
    while (query.next())
        rows.push_back({query.value(0).toLongLong(), query.value(1), query.value(2),
                        query.value(3), query.value(4), query.value(5), query.value(6),
                        query.value(7), query.value(8)});
    return rows;
}

std::optional<QUrl> UploadUrl(const QString &serverUrl)
{
    QString text = serverUrl.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // a host alone, or a host and port, would otherwise read as a scheme
    if (!text.contains(QStringLiteral("://")))
        text.prepend(QStringLiteral("http://"));
    QUrl url(text, QUrl::StrictMode);
    // Other schemes are refused, as is an address without a host.
    if (!url.isValid() || url.host().isEmpty()
        || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return std::nullopt;
    QString path = url.path();
    const QString script = QString::fromLatin1(UploadScriptPath);
    // A path that already ends in the script is kept. Otherwise /shop/cgi-bin/ loses its slash and
    // its /cgi-bin, and /shop gets the script path, so the folder doesn't appear twice.
    if (!path.endsWith(script)) {
        while (path.endsWith(QLatin1Char('/')))
            path.chop(1);
        if (path.endsWith(QLatin1String("/cgi-bin")))
            path.chop(static_cast<qsizetype>(qstrlen("/cgi-bin")));
        path += script; // the setting names the server, or its script folder
    }
    url.setPath(path);
    // A query or fragment in the setting is dropped.
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

QByteArray UploadBody(const UserRow &row)
{
    // An empty column is still sent, as a name with nothing after the equals sign.
    const std::pair<const char *, QString> fields[] = {
        {"prog", QStringLiteral("nvq_admin")},
        {"logus", QString::fromLatin1(UploadSenderCode)},
        {"test", QString::fromLatin1(UploadCheckValue)},
        {"id_man", FieldText(row.idMan)},
        {"name", FieldText(row.name)},
        {"uslog", FieldText(row.login)},
        {"uspass", FieldText(row.password)},
        {"id_group", FieldText(row.idGroup)},
        {"status", FieldText(row.status)},
        {"id_manager", FieldText(row.idManager)},
        {"is_client", FieldText(row.isClient)},
    };
    QByteArray body;
    for (const auto &[name, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        // the server reads its texts in the Cyrillic code page, one byte a letter
        body += QByteArray(name) + '=' + platform::EncodeWindows1251(value).toPercentEncoding();
    }
    return body;
}

UploadReply ReadUploadReply(const QByteArray &reply)
{
    // fields each end with "&"; text after the last one is no field. Only the first two are
    // looked at: split whole, a reply of five million fields took 5 s.
    UploadReply result;
    const qsizetype checkEnd = reply.indexOf('&');
    // The size of the array counts the closing zero, which is no part of the field.
    constexpr qsizetype CheckLength = sizeof(UploadCheckValue) - 1;
    // The first "&" must stand right behind the check value; a longer field that merely begins
    // with it confirms nothing.
    if (checkEnd != CheckLength || !reply.startsWith(UploadCheckValue))
        return result;
    result.confirmed = true;
    // Nineteen characters are one more than LeadingNumber accepts, so an overlong number still
    // reads as 0 instead of being cut to a wrong id. Without a second "&" the id stays 0.
    if (const qsizetype idEnd = reply.indexOf('&', checkEnd + 1); idEnd >= 0)
        result.serverId = LeadingNumber(reply.mid(checkEnd + 1, std::min<qsizetype>(
                                                                   idEnd - checkEnd - 1, 19)));
    return result;
}

void ConfirmUser(QSqlDatabase db, const UserRow &row, qint64 serverId)
{
    // An unconfirmed reply carries id 0 and ends here as well, even for a user who already has a
    // number.
    if (serverId <= 0)
        return; // the row stays marked and goes out again with the next upload
    // Both null and 0 mean not yet numbered. A user with id 12 who is answered with 40 keeps 12
    // and just loses the mark.
    const bool numbered = !row.idMan.isNull() && row.idMan.toLongLong() != 0;
    if (numbered)
        RunStatement(db, QStringLiteral("update tilusers set canupdate=0 where id_index=?"),
            {row.idIndex}, "Confirming the user");
    else // the server's id never replaces one the user already has
        RunStatement(db,
                     QStringLiteral("update tilusers set id_man=?,canupdate=0 where id_index=?"),
                     {serverId, row.idIndex}, "Confirming the user");
}

} // namespace catalogue
