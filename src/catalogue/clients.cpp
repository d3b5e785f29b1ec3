/*
 * Builds and runs the SQL for the client and client group tables, and formats the client card as
 * text. The list functions return a statement with its bound values for the caller to run, while
 * the other database functions execute on the given connection at once. Deleting sets status to 1,
 * and the lists and name lookups read rows with status 0. The functions that add or rename do not
 * look for duplicates themselves, so the name checks have to be called before them.
 */
#include "catalogue/clients.h"

#include "platform/dataset.h"
#include "platform/errors.h"
#include "platform/transaction.h"

#include <QSqlQuery>

namespace catalogue {

using platform::RunStatement;

namespace {

bool Found(QSqlDatabase db, const QString &sql, const QVariantList &params, const char *what)
{
    QSqlQuery query = RunStatement(db, sql, params, what);
    return query.next();
}

// "%" and "_" typed into a search are looked for as themselves.
QString LikePrefix(const QString &text)
{
    // The backslash is escaped too, because the statements name it as their escape character. A
    // typed 50%_a becomes 50\%\_a%, where only the last percent sign is a wildcard.
    QString escaped;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped + QLatin1Char('%');
}

} // namespace

ClientList ClientListStatement(int criterion, const QString &text)
{
    if (text.isEmpty() || (criterion != 0 && criterion != 1))
        return ClientListSorted(0);
    // The text is folded here and the column by UFold in SQL, so both foldings must agree for a
    // match. The connection has to provide UFold.
    const QString pattern = LikePrefix(text.toCaseFolded());
    if (criterion == 0)
        return {QStringLiteral("select * from client where status=0 and UFold(nik) like ? "
                               "escape '\\' order by nik"),
                {pattern}};
    return {QStringLiteral("select * from client where status=0 and UFold(company) like ? "
                           "escape '\\' order by company,nik"),
            {pattern}};
}

ClientList ClientListSorted(int column)
{
    // Any column other than 1 sorts by nik, which ClientListStatement relies on when it passes 0
    // for an empty search.
    return {column == 1 ? QStringLiteral("select * from client where status=0 order by company")
                        : QStringLiteral("select * from client where status=0 order by nik"),
            {}};
}

QString WithoutApostrophes(QString text)
{
    return text.remove(QLatin1Char('\''));
}

NamesInUse LiveClientNamesInUse(QSqlDatabase db, const QString &nik, const QString &company)
{
    NamesInUse inUse;
    inUse.nik = Found(db,
                      QStringLiteral("select id_server from client where UFold(nik)=UFold(?) "
                                     "and status=0"),
                      {nik}, "Looking for the client's short name");
    // Without this test, a second client with no company could be reported as a clash with the
    // first.
    if (!company.isEmpty())
        inUse.company = Found(db,
                              QStringLiteral("select id_server from client where "
                                             "UFold(company)=UFold(?) and status=0"),
                              {company}, "Looking for the client's company");
    return inUse;
}

std::vector<std::pair<int, QString>> LiveClientGroups(QSqlDatabase db)
{
    QSqlQuery query =
        RunStatement(db, QStringLiteral("select id_clgroup,name from clgroup where status=0"), {},
                     "Reading the client groups");
    std::vector<std::pair<int, QString>> groups;
    while (query.next())
        groups.emplace_back(query.value(0).toInt(), query.value(1).toString());
    return groups;
}

qint64 AddClient(QSqlDatabase db, const QString &nik, const QString &company,
                 std::optional<int> group)
{
    // the row and its server id together: a failure between them left a client without one
    platform::Transaction transaction(db, "Adding the client");
    // The maximum covers deleted clients as well, so a number still held by a deleted row is not
    // given out again: with 3 live and 7 deleted, the new one is 8. In an empty table max is null,
    // which reads as 0 and gives 1.
    const qint64 serverId =
        platform::QueryValue(db, QStringLiteral("select max(id_server) from client")).toLongLong()
        + 1;
    // Group 5 stores face 0 and any other group face 1. With no group, neither column is named in
    // the insert, so both take the table's defaults.
    QSqlQuery insert =
        group ? RunStatement(
                    db,
                    QStringLiteral("insert into client(nik,company,id_clgroup,face,canupdate,"
                                   "id_server) values(?,?,?,?,1,?)"),
                    {nik, company, *group, *group == PrivatePersonGroup ? 0 : 1, serverId},
                    "Adding the client")
              : RunStatement(db,
                             QStringLiteral("insert into client(nik,company,canupdate,id_server) "
                                            "values(?,?,1,?)"),
                             {nik, company, serverId}, "Adding the client");
    // This is the local key the database assigned, not the serverId computed above; the two can
    // differ.
    const qint64 idClient = insert.lastInsertId().toLongLong();
    transaction.Commit();
    return idClient;
}

void DeleteClient(QSqlDatabase db, qint64 idClient)
{
    RunStatement(db, QStringLiteral("update client set status=1,canupdate=1 where id_client=?"),
        {idClient}, "Deleting the client");
}

QStringList ClientCardLines(const ClientCard &card)
{
    const QStringList values{card.code,   card.company, card.country, card.postIndex,
                             QString(),   QString(),    card.city,    QString(),
                             card.street, card.house,   QString(),    QString(),
                             card.phone,  QString::number(card.face)};
    QStringList lines;
    for (const QString &value : values)
        lines << value + QLatin1Char(' ');
    return lines;
}

QByteArray ClientCardBytes(const QStringList &lines)
{
    QByteArray bytes;
    // The last line gets its CR LF as well, so the file ends with a line break.
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

QString ClientCardFileName(const QString &company)
{
    return QStringLiteral("client-") + company + QStringLiteral(".txt");
}

QString GroupName(const QString &typed)
{
    // Both ends move inwards past code units up to 0x20. For a blank, a tab, VIP and a blank,
    // start stops at 2 and end at 5, leaving VIP. Text of blanks alone makes them meet and gives
    // an empty string; a no-break space (0xA0) is kept.
    qsizetype start = 0;
    qsizetype end = typed.size();
    while (start < end && typed[start].unicode() <= 0x20)
        ++start;
    while (end > start && typed[end - 1].unicode() <= 0x20)
        --end;
    return typed.mid(start, end - start);
}

bool LiveGroupNamed(QSqlDatabase db, const QString &name)
{
    return Found(db,
                 QStringLiteral("select id_clgroup from clgroup where UFold(name)=UFold(?) and "
                                "status=0"),
                 {name}, "Looking for the group's name");
}

qint64 AddClientGroup(QSqlDatabase db, const QString &name)
{
    platform::Transaction transaction(db, "Adding the client group");
    // The group's number comes from the key the insert generates, so it can only be written by a
    // second statement. The transaction keeps a group from being stored without it.
    const qint64 id = RunStatement(db, QStringLiteral("insert into clgroup(name) values(?)"),
                                   {name}, "Adding the client group")
                          .lastInsertId()
                          .toLongLong();
    // only the new row: renumbering every group would cut existing clients off theirs
    RunStatement(db, QStringLiteral("update clgroup set id_clgroup=id_index where id_index=?"),
                 {id}, "Numbering the client group");
    transaction.Commit();
    return id;
}

void RenameClientGroup(QSqlDatabase db, qint64 idClgroup, const QString &name)
{
    RunStatement(db, QStringLiteral("update clgroup set name=? where id_clgroup=?"),
                 {name, idClgroup}, "Renaming the client group");
}

void DeleteClientGroup(QSqlDatabase db, qint64 idClgroup)
{
    // Clients of the group are not touched and keep its id_clgroup.
    RunStatement(db, QStringLiteral("update clgroup set status=1 where id_clgroup=?"), {idClgroup},
        "Deleting the client group");
}

} // namespace catalogue
