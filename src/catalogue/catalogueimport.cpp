#include "catalogue/catalogueimport.h"

#include "platform/dataset.h"
#include "platform/errors.h"
#include "platform/transaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace catalogue {

namespace {

QSqlQuery Select(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(sql))
        throw platform::DatabaseError(
            ("Reading the catalogue: " + sql + ": " + query.lastError().text()).toStdString());
    return query;
}

std::optional<qint64> OptionalInteger(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

std::optional<int> OptionalStatus(const QVariant &value)
{
    const std::optional<qint64> number = OptionalInteger(value);
    return number ? std::optional<int>(static_cast<int>(*number)) : std::nullopt;
}

std::optional<bool> OptionalLogical(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional<bool>(value.toBool());
}

QVariant Bound(const std::optional<qint64> &value)
{
    return value ? QVariant(*value) : QVariant();
}

QVariant Bound(const std::optional<int> &value)
{
    return value ? QVariant(*value) : QVariant();
}

bool Live(const std::optional<int> &status)
{
    return status && *status == 0;
}

bool Exists(QSqlDatabase db, const QString &sql, const QVariantList &params)
{
    return platform::QueryValue(db, sql, params).toLongLong() > 0;
}

qint64 LastKey(QSqlDatabase db)
{
    return platform::QueryValue(db, QStringLiteral("select last_insert_rowid()")).toLongLong();
}

std::vector<Item> ReadItems(QSqlDatabase db, const QString &sql)
{
    std::vector<Item> items;
    QSqlQuery query = Select(db, sql);
    while (query.next())
        items.push_back({OptionalInteger(query.value(0)), query.value(1).toString(),
                         OptionalStatus(query.value(2))});
    return items;
}

std::vector<NamedItem> ReadNamedItems(QSqlDatabase db, const QString &sql)
{
    std::vector<NamedItem> items;
    QSqlQuery query = Select(db, sql);
    while (query.next())
        items.push_back({query.value(0).toString(), OptionalStatus(query.value(1))});
    return items;
}

// A colour or pattern by name: found, its status; not found and live, a new row whose server
// id is its own key.
void ImportNamedItem(QSqlDatabase db, const NamedItem &item, const QString &table,
                     const QString &key)
{
    const QVariant found = platform::QueryValue(
        db, QStringLiteral("select %1 from %2 where UFold(name)=UFold(?) order by %1")
                .arg(key, table),
        {item.name});
    if (!found.isNull()) {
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
    if (!query.exec())
        throw platform::DatabaseError(
            ("Looking up a texture by name: " + query.lastError().text()).toStdString());
    const QString kpr = NumberText(t.kpr);
    const QString sfakt = NumberText(t.sfakt);
    while (query.next())
        if (NumberText(query.value(1).toDouble()) == kpr &&
            NumberText(query.value(2).toDouble()) == sfakt)
            return query.value(0);
    return {};
}

} // namespace

Catalogue ReadCatalogue(QSqlDatabase db)
{
    Catalogue catalogue;
    QSqlQuery textures = Select(db, QStringLiteral("select id_server,name,kpr,sfakt,status,vfakt "
                                                   "from faktura order by id_faktura"));
    while (textures.next())
        catalogue.textures.push_back({OptionalInteger(textures.value(0)),
                                      textures.value(1).toString(), textures.value(2).toDouble(),
                                      textures.value(3).toDouble(),
                                      OptionalStatus(textures.value(4)),
                                      OptionalLogical(textures.value(5))});
    catalogue.colours = ReadItems(
        db, QStringLiteral("select id_server,name,status from mcolor order by id_color"));
    catalogue.patterns =
        ReadItems(db, QStringLiteral("select id_server,name,status from mart order by id_art"));
    QSqlQuery links = Select(db, QStringLiteral("select id_server,id_faktura,id_color,status "
                                                "from faktwc order by id_num"));
    while (links.next())
        catalogue.textureColours.push_back(
            {OptionalInteger(links.value(0)), OptionalInteger(links.value(1)),
             OptionalInteger(links.value(2)), OptionalStatus(links.value(3))});
    return catalogue;
}

NamedCatalogue ReadNamedCatalogue(QSqlDatabase db)
{
    NamedCatalogue catalogue;
    QSqlQuery textures = Select(
        db, QStringLiteral("select name,kpr,sfakt,status from faktura order by id_faktura"));
    while (textures.next())
        catalogue.textures.push_back({textures.value(0).toString(), textures.value(1).toDouble(),
                                      textures.value(2).toDouble(),
                                      OptionalStatus(textures.value(3))});
    catalogue.colours = ReadNamedItems(
        db, QStringLiteral("select name,status from mcolor order by id_color"));
    catalogue.patterns =
        ReadNamedItems(db, QStringLiteral("select name,status from mart order by id_art"));
    QSqlQuery links = Select(
        db, QStringLiteral("select faktura.name,mcolor.name,faktwc.status from (faktwc inner "
                           "join faktura on (faktura.id_server=faktwc.id_faktura)) inner join "
                           "mcolor on (mcolor.id_server=faktwc.id_color) order by faktwc.id_num"));
    while (links.next())
        catalogue.textureColours.push_back({links.value(0).toString(), links.value(1).toString(),
                                            OptionalStatus(links.value(2))});
    return catalogue;
}

void ImportKeyed(QSqlDatabase db, const Catalogue &catalogue, const ImportProgress &progress)
{
    platform::Transaction transaction(db, "Importing the catalogue");
    const int total = static_cast<int>(catalogue.textures.size() + catalogue.colours.size()
                                       + catalogue.patterns.size()
                                       + catalogue.textureColours.size());
    int done = 0;
    auto step = [&] {
        if (progress)
            progress(++done, total);
    };
    for (const Texture &t : catalogue.textures) {
        const QVariant id = Bound(t.idServer);
        const QVariant vfakt = t.vfakt ? QVariant(*t.vfakt) : QVariant();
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
        step();
    }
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
            step();
        }
    for (const TextureColour &tc : catalogue.textureColours) {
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
        step();
    }
    transaction.Commit();
}

void ImportNamed(QSqlDatabase db, const NamedCatalogue &catalogue)
{
    platform::Transaction transaction(db, "Importing the catalogue by names");
    for (const NamedTexture &t : catalogue.textures) {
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
        if (texture.isNull() || colour.isNull())
            continue;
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

} // namespace catalogue
