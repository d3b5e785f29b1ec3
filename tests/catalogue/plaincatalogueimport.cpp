/*
 * Writes a parsed catalogue into the tables faktura, mcolor, mart and faktwc, one entry at a time
 * and inside one transaction per import. ImportKeyed recognises an entry by its server id,
 * ImportNamed by its name without regard to case. Both follow one rule: a known entry is updated
 * whatever its status, an unknown one is inserted only if its status is 0, and otherwise it is
 * skipped. Links between textures and colours come last, because ImportNamed looks up their server
 * ids in the rows written just before.
 */
#include "plaincatalogueimport.h"

#include "platform/dataset.h"
#include "platform/errors.h"
#include "platform/transaction.h"

#include <QSqlError>
#include <QSqlQuery>

namespace catalogue::plain {

namespace {

// An empty value is bound as SQL NULL. Since id_server=NULL is never true, an entry without a
// server id is never found and counts as new.
QVariant Bound(const std::optional<qint64> &value)
{
    return value ? QVariant(*value) : QVariant();
}

QVariant Bound(const std::optional<int> &value)
{
    return value ? QVariant(*value) : QVariant();
}

// A missing status is not live, so an unknown entry without one is not inserted.
bool Live(const std::optional<int> &status)
{
    return status && *status == 0;
}

// The statement has to be a count: the first value is read as a number, and anything above 0 means
// found.
bool Exists(QSqlDatabase db, const QString &sql, const QVariantList &params)
{
    return platform::QueryValue(db, sql, params).toLongLong() > 0;
}

// SQLite keeps this per connection for the latest insert, so it must be read before another insert
// runs on db. It serves as the key only where the key column is the rowid.
qint64 LastKey(QSqlDatabase db)
{
    return platform::QueryValue(db, QStringLiteral("select last_insert_rowid()")).toLongLong();
}

// A colour or pattern by name: found, its status; not found and live, a new row whose server
// id is its own key.
void ImportNamedItem(QSqlDatabase db, const NamedItem &item, const QString &table,
                     const QString &key)
{
    // Table and column names cannot be bound, so they are put into the text; the callers pass
    // fixed literals. With several rows of one name the lowest key wins and the others stay as
    // they are. UFold is not built into SQLite, so the connection must have it registered.
    const QVariant found = platform::QueryValue(
        db, QStringLiteral("select %1 from %2 where UFold(name)=UFold(?) order by %1")
                .arg(key, table),
        {item.name});
    if (!found.isNull()) {
        // Only the status changes; the stored spelling of the name stays, even if the file writes
        // it in another case.
        platform::ExecStatement(
            db, QStringLiteral("update %1 set status=? where %2=?").arg(table, key),
            {Bound(item.status), found});
    } else if (Live(item.status)) {
        platform::ExecStatement(db, QStringLiteral("insert into %1(name) values(?)").arg(table),
                                {item.name});
        platform::ExecStatement(
            db, QStringLiteral("update %1 set id_server=%2 where %2=?").arg(table, key),
            {LastKey(db)});
    }
}

// The first texture of that name whose shrink and width read as the file gives them: the file
// keeps 15 significant digits, so a stored value with more was never found and added anew.
QVariant NamedTextureRow(QSqlDatabase db, const NamedTexture &t)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral(
        "select id_faktura, kpr, sfakt from faktura where UFold(name)=UFold(?) order by id_faktura"));
    query.addBindValue(t.name);
    // Thrown rather than returned as not found, which would make the caller insert the texture a
    // second time.
    if (!query.exec())
        throw platform::DatabaseError(
            ("Looking up a texture by name: " + query.lastError().text()).toStdString());
    // Numbers are compared as text because equal text can come from unequal doubles: at 15 digits
    // a stored 0.30000000000000004 reads as 0.3 and matches a 0.3 from the file.
    const QString kpr = NumberText(t.kpr);
    const QString sfakt = NumberText(t.sfakt);
    while (query.next())
        if (NumberText(query.value(1).toDouble()) == kpr &&
            NumberText(query.value(2).toDouble()) == sfakt)
            return query.value(0);
    // A null value tells the caller that no row matched in name and both numbers.
    return {};
}

} // namespace

void ImportKeyed(QSqlDatabase db, const Catalogue &catalogue)
{
    // A statement that throws leaves the function before Commit, so the tables below are committed
    // together or not at all.
    platform::Transaction transaction(db, "Importing the catalogue");
    for (const Texture &t : catalogue.textures) {
        const QVariant id = Bound(t.idServer);
        const QVariant vfakt = t.vfakt ? QVariant(*t.vfakt) : QVariant();
        // With 101 stored and 150 not, status 1 marks 101 and skips 150, while status 0 updates
        // 101 and inserts 150. The insert names no status and leaves it to the column's default.
        if (Exists(db, QStringLiteral("select count(*) from faktura where id_server=?"), {id}))
            platform::ExecStatement(db,
                                    QStringLiteral("update faktura set name=?,sfakt=?,kpr=?,"
                                                   "status=?,vfakt=? where id_server=?"),
                                    {t.name, t.sfakt, t.kpr, Bound(t.status), vfakt, id});
        else if (Live(t.status))
            platform::ExecStatement(db,
                                    QStringLiteral("insert into faktura(id_server,name,sfakt,kpr,"
                                                   "vfakt) values(?,?,?,?,?)"),
                                    {id, t.name, t.sfakt, t.kpr, vfakt});
    }
    // Colours and patterns have the same fields and differ only in their table, so one loop serves
    // both; the pointers avoid copying the lists.
    const std::pair<const std::vector<Item> *, QString> itemTables[] = {
        {&catalogue.colours, QStringLiteral("mcolor")},
        {&catalogue.patterns, QStringLiteral("mart")}};
    for (const auto &[items, table] : itemTables)
        for (const Item &item : *items) {
            const QVariant id = Bound(item.idServer);
            if (Exists(db, QStringLiteral("select count(*) from %1 where id_server=?").arg(table),
                       {id}))
                platform::ExecStatement(
                    db,
                    QStringLiteral("update %1 set name=?,status=? where id_server=?").arg(table),
                    {item.name, Bound(item.status), id});
            else if (Live(item.status))
                platform::ExecStatement(
                    db, QStringLiteral("insert into %1(id_server,name) values(?,?)").arg(table),
                    {id, item.name});
            }
    for (const TextureColour &tc : catalogue.textureColours) {
        // The texture and colour ids are written as the file gives them, with no lookup of the
        // rows they point to.
        const QVariant id = Bound(tc.idServer);
        if (Exists(db, QStringLiteral("select count(*) from faktwc where id_server=?"), {id}))
            platform::ExecStatement(db,
                                    QStringLiteral("update faktwc set id_faktura=?,id_color=?,"
                                                   "status=? where id_server=?"),
                                    {Bound(tc.texture), Bound(tc.colour), Bound(tc.status), id});
        else if (Live(tc.status))
            platform::ExecStatement(db,
                                    QStringLiteral("insert into faktwc(id_server,id_faktura,"
                                                   "id_color) values(?,?,?)"),
                                    {id, Bound(tc.texture), Bound(tc.colour)});
    }
    transaction.Commit();
}

void ImportNamed(QSqlDatabase db, const NamedCatalogue &catalogue)
{
    platform::Transaction transaction(db, "Importing the catalogue by names");
    for (const NamedTexture &t : catalogue.textures) {
        // The name alone is not enough here: the same name with another shrink or width is a
        // different texture and gets its own row.
        const QVariant found = NamedTextureRow(db, t);
        if (!found.isNull()) {
            platform::ExecStatement(
                db, QStringLiteral("update faktura set status=? where id_faktura=?"),
                {Bound(t.status), found});
        } else if (Live(t.status)) {
            // the width keeps its decimals: a truncated one was never found again
            platform::ExecStatement(
                db, QStringLiteral("insert into faktura(name,sfakt,kpr) values(?,?,?)"),
                {t.name, t.sfakt, t.kpr});
            // The file by names carries no server ids, so the row's own key becomes one; the links
            // below refer to textures by id_server.
            platform::ExecStatement(
                db, QStringLiteral("update faktura set id_server=id_faktura where id_faktura=?"),
                {LastKey(db)});
        }
    }
    for (const NamedItem &colour : catalogue.colours)
        ImportNamedItem(db, colour, QStringLiteral("mcolor"), QStringLiteral("id_color"));
    for (const NamedItem &pattern : catalogue.patterns)
        ImportNamedItem(db, pattern, QStringLiteral("mart"), QStringLiteral("id_art"));
    for (const NamedTextureColour &tc : catalogue.textureColours) {
        // The link names only the texture, without shrink or width, so among textures of the same
        // name the one with the lowest key is taken.
        const QVariant texture = platform::QueryValue(
            db,
            QStringLiteral("select id_server from faktura where UFold(name)=UFold(?) "
                           "order by id_faktura"),
            {tc.texture});
        const QVariant colour = platform::QueryValue(
            db,
            QStringLiteral("select id_server from mcolor where UFold(name)=UFold(?) "
                           "order by id_color"),
            {tc.colour});
        // A link needs both ends. If either name is not in the tables, for instance because it was
        // unknown and not live, the link is passed over and the import goes on.
        if (texture.isNull() || colour.isNull())
            continue;
        // The file gives a link no id of its own, so the pair of texture and colour identifies it.
        if (Exists(db,
                   QStringLiteral("select count(*) from faktwc where id_faktura=? and "
                                  "id_color=?"),
                   {texture, colour})) {
            platform::ExecStatement(
                db, QStringLiteral("update faktwc set status=? where id_faktura=? and id_color=?"),
                {Bound(tc.status), texture, colour});
        } else if (Live(tc.status)) {
            platform::ExecStatement(
                db, QStringLiteral("insert into faktwc(id_faktura,id_color) values(?,?)"),
                {texture, colour});
            // its own server id: with the default 0 every such link would share one
            platform::ExecStatement(
                db, QStringLiteral("update faktwc set id_server=id_num where id_num=?"),
                {LastKey(db)});
        }
    }
    transaction.Commit();
}

} // namespace catalogue::plain
