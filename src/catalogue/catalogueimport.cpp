#include "catalogue/catalogueimport.h"

#include "platform/errors.h"
#include "platform/storedvalue.h"
#include "platform/transaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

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

// A key or status of the other database as its row holds it: an id of 3.5 names no row rather
// than the row of 4 (toLongLong rounds), and a status of 0.4 is not live.
std::optional<int> OptionalStatus(const QVariant &value)
{
    const std::optional<qint64> number = platform::StoredWholeNumber(value);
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

// A server id or reference as "=?" with a whole number finds it: a whole number, also one stored
// as a real; a fraction or a text is found by none.
std::optional<qint64> WholeNumber(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toLongLong();
    case QMetaType::Double: {
        const double number = value.toDouble();
        if (number >= -9.2e18 && number <= 9.2e18 && std::trunc(number) == number)
            return static_cast<qint64>(number);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// A statement prepared once and run for every row of a file.
class Statement {
public:
    Statement(QSqlDatabase db, const QString &sql) : m_query(db), m_sql(sql)
    {
        if (!m_query.prepare(sql))
            Fail("Preparing");
    }
    void Run(const QVariantList &values)
    {
        for (int i = 0; i < values.size(); ++i)
            m_query.bindValue(i, values[i]);
        if (!m_query.exec())
            Fail("Importing the catalogue");
    }
    // The local key of the row the statement inserted.
    qint64 InsertedKey() const { return m_query.lastInsertId().toLongLong(); }

private:
    [[noreturn]] void Fail(const char *what) const
    {
        throw platform::DatabaseError(QStringLiteral("%1 \"%2\": %3")
                                          .arg(QLatin1String(what), m_sql,
                                               m_query.lastError().text())
                                          .toStdString());
    }

    QSqlQuery m_query;
    QString m_sql;
};

// Calls the caller's progress after each row; false once the caller asked to stop.
class Progress {
public:
    Progress(const ImportProgress &progress, std::size_t total)
        : m_progress(progress), m_total(static_cast<int>(total))
    {
    }
    bool Step() { return !m_progress || m_progress(++m_done, m_total); }

private:
    const ImportProgress &m_progress;
    int m_total;
    int m_done = 0;
};

// One table of the keyed import. Its rows are read once by server id: a lookup per row would
// scan the table, as id_server carries no index.
class KeyedTable {
public:
    // update: the file's values, then the local key; insert: the server id first
    KeyedTable(QSqlDatabase db, const QString &table, const QString &key, const QString &update,
               const QString &insert)
        : m_update(db, update), m_insert(db, insert)
    {
        QSqlQuery rows = Select(db, QStringLiteral("select %1, id_server from %2 order by %1")
                                        .arg(key, table));
        while (rows.next())
            if (const std::optional<qint64> id = WholeNumber(rows.value(1)))
                m_keys[*id].push_back(rows.value(0).toLongLong());
    }

    // Every row of the server id takes the values; none there and live, a row is inserted.
    void Apply(const std::optional<qint64> &id, bool live, QVariantList values,
               const QVariantList &inserted)
    {
        const auto found = id ? m_keys.constFind(*id) : m_keys.constEnd();
        if (found != m_keys.constEnd()) {
            values.append(QVariant());
            for (const qint64 key : *found) {
                values.back() = key;
                m_update.Run(values);
            }
        } else if (live) {
            m_insert.Run(inserted);
            if (id) // a row without server id is found by none
                m_keys[*id].push_back(m_insert.InsertedKey());
        }
    }

private:
    Statement m_update;
    Statement m_insert;
    QHash<qint64, std::vector<qint64>> m_keys; // local keys in key order
};

// A row of the name-keyed import: its local and server keys, and for a texture its shrink and
// width as the file writes them.
struct NamedRow {
    qint64 key = 0;
    QVariant idServer;
    QString kpr;
    QString sfakt;
};

// One table of the name-keyed import, its rows read once by folded name (as UFold folds), each
// name's rows in key order: "the first row of that name" without a scan of the table per row.
class NamedTable {
public:
    NamedTable(QSqlDatabase db, const QString &table, const QString &key, bool texture)
        : m_status(db, QStringLiteral("update %1 set status=? where %2=?").arg(table, key)),
          m_insert(db, texture
                           ? QStringLiteral("insert into faktura(name,sfakt,kpr) values(?,?,?)")
                           : QStringLiteral("insert into %1(name) values(?)").arg(table)),
          m_ownServerId(db,
                        QStringLiteral("update %1 set id_server=%2 where %2=?").arg(table, key))
    {
        QSqlQuery rows = Select(
            db, QStringLiteral("select %1, id_server, name%3 from %2 order by %1")
                    .arg(key, table, texture ? QStringLiteral(", kpr, sfakt") : QString()));
        while (rows.next()) {
            const QVariant name = rows.value(2);
            if (name.isNull()) // UFold(null) matches no name
                continue;
            NamedRow row{rows.value(0).toLongLong(), rows.value(1), {}, {}};
            if (texture) {
                row.kpr = NumberText(rows.value(3).toDouble());
                row.sfakt = NumberText(rows.value(4).toDouble());
            }
            m_rows[name.toString().toCaseFolded()].push_back(std::move(row));
        }
    }

    // The first row of the name; none when the table has no row of that name.
    const NamedRow *First(const QString &name) const
    {
        const std::vector<NamedRow> *rows = Rows(name);
        return rows ? &rows->front() : nullptr;
    }
    // The first texture of the name whose shrink and width read as the file gives them: the file
    // keeps 15 significant digits, so a stored value with more was never found and added anew.
    const NamedRow *Texture(const NamedTexture &t) const
    {
        if (const std::vector<NamedRow> *rows = Rows(t.name)) {
            const QString kpr = NumberText(t.kpr);
            const QString sfakt = NumberText(t.sfakt);
            for (const NamedRow &row : *rows)
                if (row.kpr == kpr && row.sfakt == sfakt)
                    return &row;
        }
        return nullptr;
    }

    // Found, the row takes the status; not found and live, a new row whose server id is its
    // own key.
    void Apply(const NamedRow *found, const std::optional<int> &status, const QString &name,
               const QVariantList &inserted, const NamedRow &newRow = {})
    {
        if (found) {
            m_status.Run({Bound(status), found->key});
        } else if (Live(status)) {
            m_insert.Run(inserted);
            NamedRow row = newRow;
            row.key = m_insert.InsertedKey();
            row.idServer = row.key;
            m_ownServerId.Run({row.key});
            if (!name.isNull())
                m_rows[name.toCaseFolded()].push_back(std::move(row)); // the newest key: last
        }
    }

private:
    const std::vector<NamedRow> *Rows(const QString &name) const
    {
        if (name.isNull())
            return nullptr;
        const auto found = m_rows.constFind(name.toCaseFolded());
        return found == m_rows.constEnd() ? nullptr : &*found;
    }

    Statement m_status;
    Statement m_insert;
    Statement m_ownServerId;
    QHash<QString, std::vector<NamedRow>> m_rows;
};

// The texture colours of the name-keyed import by their pair of texture and colour.
class LinkTable {
public:
    explicit LinkTable(QSqlDatabase db)
        : m_status(db, QStringLiteral("update faktwc set status=? where id_num=?")),
          m_insert(db, QStringLiteral("insert into faktwc(id_faktura,id_color) values(?,?)")),
          m_ownServerId(db, QStringLiteral("update faktwc set id_server=id_num where id_num=?"))
    {
        QSqlQuery rows =
            Select(db, QStringLiteral("select id_num, id_faktura, id_color from faktwc "
                                      "order by id_num"));
        while (rows.next()) {
            const std::optional<qint64> texture = WholeNumber(rows.value(1));
            const std::optional<qint64> colour = WholeNumber(rows.value(2));
            if (texture && colour)
                m_keys[{*texture, *colour}].push_back(rows.value(0).toLongLong());
        }
    }

    // Every link of the pair takes the status; none and live, a new link with its own server
    // id: with the default 0 every such link would share one.
    void Apply(qint64 texture, qint64 colour, const std::optional<int> &status)
    {
        const auto found = m_keys.constFind({texture, colour});
        if (found != m_keys.constEnd()) {
            for (const qint64 key : *found)
                m_status.Run({Bound(status), key});
        } else if (Live(status)) {
            m_insert.Run({texture, colour});
            const qint64 key = m_insert.InsertedKey();
            m_ownServerId.Run({key});
            m_keys[{texture, colour}].push_back(key);
        }
    }

private:
    Statement m_status;
    Statement m_insert;
    Statement m_ownServerId;
    QHash<std::pair<qint64, qint64>, std::vector<qint64>> m_keys;
};

std::vector<Item> ReadItems(QSqlDatabase db, const QString &sql)
{
    std::vector<Item> items;
    QSqlQuery query = Select(db, sql);
    while (query.next())
        items.push_back({platform::StoredWholeNumber(query.value(0)), query.value(1).toString(),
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

} // namespace

Catalogue ReadCatalogue(QSqlDatabase db)
{
    Catalogue catalogue;
    QSqlQuery textures = Select(db, QStringLiteral("select id_server,name,kpr,sfakt,status,vfakt "
                                                   "from faktura order by id_faktura"));
    while (textures.next())
        catalogue.textures.push_back({platform::StoredWholeNumber(textures.value(0)),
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
            {platform::StoredWholeNumber(links.value(0)),
             platform::StoredWholeNumber(links.value(1)),
             platform::StoredWholeNumber(links.value(2)), OptionalStatus(links.value(3))});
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

bool ImportKeyed(QSqlDatabase db, const Catalogue &catalogue, const ImportProgress &progress)
{
    platform::Transaction transaction(db, "Importing the catalogue");
    Progress step(progress, catalogue.textures.size() + catalogue.colours.size()
                                + catalogue.patterns.size() + catalogue.textureColours.size());
    KeyedTable textures(db, QStringLiteral("faktura"), QStringLiteral("id_faktura"),
                        QStringLiteral("update faktura set name=?,sfakt=?,kpr=?,status=?,vfakt=? "
                                       "where id_faktura=?"),
                        QStringLiteral("insert into faktura(id_server,name,sfakt,kpr,vfakt) "
                                       "values(?,?,?,?,?)"));
    for (const Texture &t : catalogue.textures) {
        const QVariant vfakt = t.vfakt ? QVariant(*t.vfakt) : QVariant();
        textures.Apply(t.idServer, Live(t.status),
                       {t.name, t.sfakt, t.kpr, Bound(t.status), vfakt},
                       {Bound(t.idServer), t.name, t.sfakt, t.kpr, vfakt});
        if (!step.Step())
            return false;
    }
    const std::tuple<const std::vector<Item> *, QString, QString> itemTables[] = {
        {&catalogue.colours, QStringLiteral("mcolor"), QStringLiteral("id_color")},
        {&catalogue.patterns, QStringLiteral("mart"), QStringLiteral("id_art")}};
    for (const auto &[items, table, key] : itemTables) {
        KeyedTable rows(
            db, table, key,
            QStringLiteral("update %1 set name=?,status=? where %2=?").arg(table, key),
            QStringLiteral("insert into %1(id_server,name) values(?,?)").arg(table));
        for (const Item &item : *items) {
            rows.Apply(item.idServer, Live(item.status), {item.name, Bound(item.status)},
                       {Bound(item.idServer), item.name});
            if (!step.Step())
                return false;
        }
    }
    KeyedTable links(db, QStringLiteral("faktwc"), QStringLiteral("id_num"),
                     QStringLiteral("update faktwc set id_faktura=?,id_color=?,status=? "
                                    "where id_num=?"),
                     QStringLiteral("insert into faktwc(id_server,id_faktura,id_color) "
                                    "values(?,?,?)"));
    for (const TextureColour &tc : catalogue.textureColours) {
        links.Apply(tc.idServer, Live(tc.status),
                    {Bound(tc.texture), Bound(tc.colour), Bound(tc.status)},
                    {Bound(tc.idServer), Bound(tc.texture), Bound(tc.colour)});
        if (!step.Step())
            return false;
    }
    transaction.Commit();
    return true;
}

bool ImportNamed(QSqlDatabase db, const NamedCatalogue &catalogue, const ImportProgress &progress)
{
    platform::Transaction transaction(db, "Importing the catalogue by names");
    Progress step(progress, catalogue.textures.size() + catalogue.colours.size()
                                + catalogue.patterns.size() + catalogue.textureColours.size());
    NamedTable textures(db, QStringLiteral("faktura"), QStringLiteral("id_faktura"), true);
    for (const NamedTexture &t : catalogue.textures) {
        // the width keeps its decimals: a truncated one was never found again
        textures.Apply(textures.Texture(t), t.status, t.name, {t.name, t.sfakt, t.kpr},
                       {0, {}, NumberText(t.kpr), NumberText(t.sfakt)});
        if (!step.Step())
            return false;
    }
    NamedTable colours(db, QStringLiteral("mcolor"), QStringLiteral("id_color"), false);
    for (const NamedItem &colour : catalogue.colours) {
        colours.Apply(colours.First(colour.name), colour.status, colour.name, {colour.name});
        if (!step.Step())
            return false;
    }
    NamedTable patterns(db, QStringLiteral("mart"), QStringLiteral("id_art"), false);
    for (const NamedItem &pattern : catalogue.patterns) {
        patterns.Apply(patterns.First(pattern.name), pattern.status, pattern.name,
                       {pattern.name});
        if (!step.Step())
            return false;
    }
    LinkTable links(db);
    for (const NamedTextureColour &tc : catalogue.textureColours) {
        // the first texture and colour of the name, deleted ones too
        const NamedRow *texture = textures.First(tc.texture);
        const NamedRow *colour = colours.First(tc.colour);
        const std::optional<qint64> textureId =
            texture ? WholeNumber(texture->idServer) : std::nullopt;
        const std::optional<qint64> colourId =
            colour ? WholeNumber(colour->idServer) : std::nullopt;
        if (textureId && colourId)
            links.Apply(*textureId, *colourId, tc.status);
        if (!step.Step())
            return false;
    }
    transaction.Commit();
    return true;
}

} // namespace catalogue
