/*
 * Creates, copies, deletes and archives orders, held in a live table (zakaz) and an archive table
 * (zakar), and finds or creates the clients they belong to. Moves between the tables work in two
 * steps: rows are first marked through status, then all marked rows are inserted on the other side
 * and deleted here. In the live table status 1 means deleted and 2 means due for the archive; in
 * the archive 0 marks a row on its way back. Operations of several statements commit a transaction
 * as their last step, except ArchiveMarkedOrders, which leaves that to its caller.
 */
#include "orders/orderoperations.h"

#include "orders/partkeys.h"
#include "platform/dataset.h"
#include "platform/errors.h"
#include "platform/sqlitedb.h"
#include "platform/transaction.h"
#include "session/schema.h"
#include "session/stagebits.h"

#include <QStringList>

namespace orders {

namespace {

using platform::ExecStatement;
using platform::QueryValue;

// Has to follow the insert directly and on the same connection, since a further insert would
// replace the id.
int LastInsertId(QSqlDatabase db)
{
    return QueryValue(db, QStringLiteral("select last_insert_rowid()")).toInt();
}

// The columns a copy repeats; the computed ones and the stored coordinates are rebuilt. The
// turned open corners go along: the copy rebuilt from the measurements turned them back.
const QString CopiedColumns = QStringLiteral(
    "numzak, id_client, id_art, id_faktura, id_garpun, zakdate, id_color, numschet, schetdate, "
    "nsatzak, bform, datenew, dateproiz, dateizg, steps, status, kusad, mshov, prim, id_man, "
    "id_group, pdiag, cod, nik, name, company, ulica, dom, gorod, postind, strana, email, tel, "
    "telmob, faks, primcl, fpoint, fpartxy, spayk, splen, splenm, namezamer, namesost, nameizg, "
    "shovshift, kusady, QAng");

// Every order column; the key goes along into the archive, while a restored order takes a new
// key in the live table, as the archive has always done.
QString MovedColumns(bool withKey)
{
    // Dropping the key relies on it being the first name in OrderColumns.
    QStringList columns = session::OrderColumns();
    if (!withKey)
        columns.removeFirst();
    return columns.join(QLatin1Char(','));
}

// The server id of the client, given its own local id when it has none.
int ClientServerId(QSqlDatabase db, int idClient)
{
    const QVariant serverId = QueryValue(
        db, QStringLiteral("select id_server from client where id_client=?"), {idClient});
    // A null converts to 0, so a missing server id and a 0 both count as none.
    if (serverId.toInt() > 0)
        return serverId.toInt();
    // its own key, unless a client from the server already holds that id: two clients under
    // one id would give their orders to both
    int given = idClient;
    if (QueryValue(db, QStringLiteral("select count(*) from client where id_server=? and "
                                      "id_client<>?"),
                   {idClient, idClient})
            .toInt()
        > 0)
        given = QueryValue(db, QStringLiteral("select max(id_server) from client")).toInt() + 1;
    // Stored at once, so that later orders of the client find the same id. Client 7 normally gets
    // 7; if another client holds 7 and the highest server id is 12, it gets 13.
    ExecStatement(db, QStringLiteral("update client set id_server=? where id_client=?"),
                  {given, idClient});
    return given;
}

double Now(const QDateTime &now)
{
    return platform::DayNumber(now);
}

} // namespace

int NextOrderNumber(QSqlDatabase db, const QString &nik)
{
    // Both tables are searched, so that a number in the archive is not given out again, and
    // deleted orders still in the live table count too. With no order under the short name, max
    // gives null, which reads as 0, and the first number is 1. Callers insert the order in the
    // same transaction that asks for the number.
    int highest = 0;
    for (const char *table : {"zakaz", "zakar"})
        highest = std::max(highest,
                           QueryValue(db,
                                      QStringLiteral("select max(numzak) from %1 where "
                                                     "UFold(nik)=UFold(?)")
                                          .arg(QLatin1String(table)),
                                      {nik})
                               .toInt());
    return highest + 1;
}

std::optional<int> FindLiveClient(QSqlDatabase db, const QString &nik)
{
    // The ordering settles which client is meant when several live ones share the short name: the
    // one with the lowest key. Only the name searched for is trimmed, not the stored one.
    const QVariant id = QueryValue(db,
                                   QStringLiteral("select id_client from client where "
                                                  "(UFold(nik)=UFold(?))and(status=0) "
                                                  "order by id_client"),
                                   {nik.trimmed()});
    if (id.isNull())
        return std::nullopt;
    return id.toInt();
}

int CreateOrderForClient(QSqlDatabase db, int idClient, const OrderOwner &owner,
                         const QDateTime &now)
{
    platform::Transaction transaction(db, "Creating the order");
    // Tested first because the insert below selects from client: without that row it would insert
    // nothing and raise no error, and LastInsertId would hand back the key of some earlier insert.
    if (QueryValue(db, QStringLiteral("select count(*) from client where id_client=?"), {idClient})
            .toInt()
        == 0)
        throw platform::DatabaseError("Creating the order: the client is no longer there");
    const QVariant nik =
        QueryValue(db, QStringLiteral("select nik from client where id_client=?"), {idClient});
    // An order stores the client's server id in its id_client column, not the local key, so the id
    // must exist before the insert. The local key serves only to find the client's row.
    const int serverId = ClientServerId(db, idClient);
    // The client's details are copied, so the order keeps them when the client is edited later;
    // nullif stores empty texts as null. The bound values follow the order of the question marks,
    // with the client's key last for the where clause.
    ExecStatement(db,
                  QStringLiteral(
                      "insert into zakaz(id_client,numzak,zakdate,id_man,id_group,cod,nik,name,"
                      "company,ulica,dom,gorod,postind,strana,email,tel,telmob,faks,primcl) "
                      "select ?,?,?,?,?,nullif(cod,''),nullif(nik,''),nullif(name,''),"
                      "nullif(company,''),nullif(ulica,''),nullif(dom,''),nullif(gorod,''),"
                      "nullif(postind,''),nullif(strana,''),nullif(email,''),nullif(tel,''),"
                      "nullif(telmob,''),nullif(faks,''),nullif(prim,'') from client "
                      "where id_client=?"),
                  {serverId, NextOrderNumber(db, nik.toString()), Now(now), owner.managerId,
                   owner.groupId, idClient});
    const int idZakaz = LastInsertId(db);
    transaction.Commit();
    return idZakaz;
}

ClientAndOrder CreateClientWithOrder(QSqlDatabase db, const QString &nik, const QString &company,
                                     std::optional<int> clientGroup, const OrderOwner &owner,
                                     const QDateTime &now)
{
    platform::Transaction transaction(db, "Creating the client and its order");
    // Without a group an empty QVariant is bound, which stores null.
    ExecStatement(db,
                  QStringLiteral("insert into client(nik,company,id_clgroup,canupdate) "
                                 "values(?,?,?,1)"),
                  {nik, company, clientGroup ? QVariant(*clientGroup) : QVariant()});
    ClientAndOrder made;
    made.idClient = LastInsertId(db);
    // Needs the client's row in place, as it reads the row and writes the new id back to it. The
    // order below takes this id both as id_client and as cod.
    const int serverId = ClientServerId(db, made.idClient);
    // the number follows the short name: an earlier client of that name may have left orders
    ExecStatement(db,
                  QStringLiteral("insert into zakaz(id_client,numzak,zakdate,id_man,id_group,nik,"
                                 "company,cod) values(?,?,?,?,?,?,?,?)"),
                  {serverId, NextOrderNumber(db, nik), Now(now), owner.managerId,
                   owner.groupId, nik, company, serverId});
    made.idZakaz = LastInsertId(db);
    transaction.Commit();
    return made;
}

QString VersionLabel(const QString &typed)
{
    return typed.trimmed();
}

int CopyOrder(QSqlDatabase db, int idZakaz, const QString &label)
{
    platform::Transaction transaction(db, "Copying the order");
    ExecStatement(db,
                  QStringLiteral("insert into zakaz(%1) \tselect %1 from zakaz where id_zakaz=?")
                      .arg(CopiedColumns),
                  {idZakaz});
    // changes() speaks of the latest write only, so it is asked before any other one. A result of
    // 0 means that no order had this key.
    if (QueryValue(db, QStringLiteral("select changes()")).toInt() != 1)
        throw platform::DatabaseError("Copying the order: the order is no longer there");
    const int copy = LastInsertId(db);
    // the copy shared the original's part orders: making parts from it rewrote the original's
    const QVariant plan =
        QueryValue(db, QStringLiteral("select fpoint from zakaz where id_zakaz=?"), {copy});
    if (!plan.isNull())
        ExecStatement(db, QStringLiteral("update zakaz set fpoint=? where id_zakaz=?"),
                      {PlanWithoutPartKeys(plan.toString()), copy});
    const QString version = VersionLabel(label);
    // dvers is not among the copied columns, so a copy without a label does not inherit the
    // version of its original. A label of blanks counts as none. Either way id_server becomes the
    // copy's own key.
    if (version.isEmpty())
        ExecStatement(db, QStringLiteral("update zakaz  set id_server=id_zakaz  where id_zakaz=?"),
                      {copy});
    else
        ExecStatement(db,
                      QStringLiteral("update zakaz  set id_server=id_zakaz,dvers=?  where "
                                     "id_zakaz=?"),
                      {version, copy});
    transaction.Commit();
    return copy;
}

std::optional<QString> HeaderMessage(const HeaderState &state, const QString &harpoonText,
                                      const QString &textureText, const QString &colorText)
{
    // Decided by what is missing, not by the text: a language without these texts still stops.
    bool missing = false;
    QString message;
    auto add = [&](bool shown, const QString &text) {
        if (!shown) {
            missing = true;
            message += text;
        }
    };
    add(state.harpoonShown, harpoonText);
    // With multiTexture set, neither texture nor colour is asked for, and only the harpoon can
    // stop the header.
    if (!state.multiTexture) {
        add(state.textureShown, textureText);
        add(state.colorShown, colorText);
    }
    // nullopt lets the header pass; a returned string stops it, even an empty one.
    if (!missing)
        return std::nullopt;
    return message;
}

void AcceptHeader(QSqlDatabase db, int idZakaz, int steps, const QDateTime &now)
{
    // Progress is not turned back: an order that has reached CornerCountEntered keeps its steps
    // and its datenew, and is only marked with canupdate.
    if (steps < session::BitValue(session::StepBit::CornerCountEntered))
        ExecStatement(db,
                      QStringLiteral("update zakaz set canupdate=1,datenew=?,steps=? where "
                                     "id_zakaz=?"),
                      {Now(now), session::BitValue(session::StepBit::HeaderAccepted), idZakaz});
    else
        ExecStatement(db, QStringLiteral("update zakaz set canupdate=1 where id_zakaz=?"),
                      {idZakaz});
}

void DeleteOrder(QSqlDatabase db, int idZakaz)
{
    // Only marks the order. The row stays in the live table until the next ArchiveMarkedOrders
    // removes it.
    ExecStatement(db, QStringLiteral("update zakaz set status=1,canupdate=1 where id_zakaz=?"),
                  {idZakaz});
}

int MoveToArchive(QSqlDatabase db, const QDate &first, const QDate &last)
{
    // The period is half open: for 1 to 31 March it takes dates from 1 March up to, but not
    // including, 1 April. Deleted orders are passed over, so they do not reach the archive.
    platform::Transaction transaction(db, "Moving orders to the archive");
    // the last day counts whole: an order made on it at noon is in the period
    ExecStatement(db,
                  QStringLiteral("update zakaz set status=2 where (zakdate<?) and (zakdate>=?) "
                                 "and (status<>1)"),
                  {platform::DayNumber(last.addDays(1)), platform::DayNumber(first)});
    // Read before ArchiveMarkedOrders, whose own writes would replace the count. It covers the
    // rows marked here; a row outside the period that already had status 2 is moved along without
    // being counted.
    const int moved = QueryValue(db, QStringLiteral("select changes()")).toInt();
    ArchiveMarkedOrders(db);
    transaction.Commit();
    return moved;
}

void ArchiveMarkedOrders(QSqlDatabase db)
{
    const QString columns = MovedColumns(true);
    // The insert must come before the delete, which removes the same rows from the only table that
    // held them.
    ExecStatement(db, QStringLiteral("insert into zakar(%1) select %1 from zakaz where "
                                     "zakaz.status=2")
                          .arg(columns));
    ExecStatement(db, QStringLiteral("delete from zakaz where zakaz.status=2"));
    // Deleted orders go for good here without an archive copy, whatever period the caller chose.
    ExecStatement(db, QStringLiteral("delete from zakaz where zakaz.status=1"));
}

int RestoreFromArchive(QSqlDatabase db, const std::optional<DayRange> &period,
                       const QList<int> &ids)
{
    platform::Transaction transaction(db, "Copying orders back from the archive");
    // Period and keys can be given together. An order named by both is marked once, since the
    // second update no longer finds it at status 2.
    if (period)
        ExecStatement(db,
                      QStringLiteral("update zakar set status=0 where (zakdate<?) and "
                                     "(zakdate>=?) and (status=2)"),
                      {platform::DayNumber(period->last.addDays(1)),
                       platform::DayNumber(period->first)});
    for (int id : ids)
        ExecStatement(db,
                      QStringLiteral("update zakar set status=0 where id_zakaz=? and status=2"),
                      {id});
    const QString columns = MovedColumns(false);
    // Takes every archive row at status 0, so the updates above are what selects the orders. They
    // arrive in the live table with that status, as live orders under new keys.
    ExecStatement(db, QStringLiteral("insert into zakaz(%1) select %1 from zakar where status=0")
                          .arg(columns));
    // Read before the delete, which would put its own count in place of the insert's.
    const int restored = QueryValue(db, QStringLiteral("select changes()")).toInt();
    ExecStatement(db, QStringLiteral("delete from zakar where status=0"));
    transaction.Commit();
    return restored;
}

void AutoArchiveOrders(QSqlDatabase db, const QDate &today, int archiveDays)
{
    platform::Transaction transaction(db, "Archiving the produced orders");
    // The limit is included: on 31 March with 30 archiveDays it is 1 March. Orders whose nsatzak
    // is not 3 stay live however old they are.
    platform::ExecStatement(db, QStringLiteral("update zakaz set status=2 where (zakdate<=?) and "
                                               "(status<>1) and (nsatzak=3)"),
                            {platform::DayNumber(today.addDays(-archiveDays))});
    // This also removes the orders marked as deleted, of any age.
    ArchiveMarkedOrders(db);
    transaction.Commit();
}

} // namespace orders
