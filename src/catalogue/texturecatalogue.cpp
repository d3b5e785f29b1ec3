/*
 * Turns the texture dialog's text into values and keeps textures, colours and the links between
 * them in the tables faktura, mcolor and faktwc. Textures are edited by their local key
 * id_faktura, while links refer to a texture and a colour by server id, so callers must not mix
 * the two. A new row takes its own key as its server id. Deleting a texture or a link sets
 * status=1 and canupdate=1, and the live lists select status 0. Writes that need several
 * statements run in one transaction and count only once Commit is reached.
 */
#include "catalogue/texturecatalogue.h"

#include "platform/dataset.h"
#include "platform/errors.h"
#include "platform/transaction.h"
#include "session/numformat.h"
#include "session/valueranges.h"

#include <QSqlError>
#include <QSqlQuery>

#include <cmath>
#include <limits>

namespace catalogue {

namespace {

// last_insert_rowid belongs to the connection, so call this with the same db directly after the
// insert; another insert in between would give the wrong key.
qint64 LastKey(QSqlDatabase db)
{
    return platform::QueryValue(db, QStringLiteral("select last_insert_rowid()")).toLongLong();
}

} // namespace

std::optional<TextureValues> ReadTextureBoxes(const QString &name, const QString &sfakt,
                                              const QString &kpr, const QString &price,
                                              const QString &priced)
{
    // the leading number was taken: "32O" stored a roll 32 cm wide, "0,07" no shrink
    const auto box = [](const QString &text, session::ValueRange range) {
        // A blank box skips the range test and gives 0 whatever the range allows.
        return text.trimmed().isEmpty() ? std::optional<double>(0)
                                        : session::ReadTypedValue(text, range);
    };
    // The range starts at 0 and not at the lower end of Lengths, so a typed 0 passes as a width
    // not given, just as TextureValuesUsable accepts it.
    const std::optional<double> width = box(sfakt, {0, session::Lengths.max});
    const std::optional<double> shrink = box(kpr, session::Shrinks);
    const std::optional<double> cost = box(price, session::Prices);
    const std::optional<double> dealerCost = box(priced, session::Prices);
    // One bad box rejects the whole input, and the result does not tell which box it was.
    if (!width || !shrink || !cost || !dealerCost)
        return std::nullopt;
    QString stored = name;
    stored.remove(QLatin1Char('\'')); // pasted ones; the key filter keeps typed ones out
    return TextureValues{stored, *width, *shrink, *cost, *dealerCost};
}

// The shrink comes first here, but the width comes first in ReadTextureBoxes. Both are doubles, so
// the compiler does not notice swapped arguments.
bool TextureValuesUsable(double kpr, double sfakt)
{
    return session::Shrinks.Contains(kpr) && (sfakt == 0 || session::Lengths.Contains(sfakt));
}

std::optional<int> ReadCodeBox(const QString &code)
{
    if (code.trimmed().isEmpty())
        return 0;
    const std::optional<double> value = session::ReadTypedValue(code, session::StoredIntegers);
    // 12.5 truncates to 12, which differs, so the result is none; 12 equals its truncated value
    // and is returned.
    if (!value || *value != std::trunc(*value))
        return std::nullopt;
    return static_cast<int>(*value);
}

bool HoldsSeparator(const QString &name)
{
    return name.contains(QLatin1Char(';'));
}

qint64 AddTexture(QSqlDatabase db, const TextureValues &values)
{
    // The insert and the update of id_server belong together: the key is known only after the
    // insert, and links need the server id. For a key of 17 both columns end up as 17. The insert
    // does not name status, so the table's default applies.
    platform::Transaction transaction(db, "Adding a texture");
    platform::ExecStatement(db,
                            QStringLiteral("insert into faktura(name,sfakt,kpr,canupdate,price,"
                                           "priced) values(?,?,?,1,?,?)"),
                            {values.name, values.sfakt, values.kpr, values.price, values.priced});
    const qint64 key = LastKey(db);
    platform::ExecStatement(db,
                            QStringLiteral("update faktura set id_server=id_faktura where "
                                           "id_faktura=?"),
                            {key});
    transaction.Commit();
    return key;
}

void UpdateTexture(QSqlDatabase db, qint64 idFaktura, const TextureValues &values)
{
    platform::ExecStatement(db,
                            QStringLiteral("update faktura set name=?,sfakt=?,kpr=?,canupdate=1,"
                                           "price=?,priced=? where id_faktura=?"),
                            {values.name, values.sfakt, values.kpr, values.price, values.priced,
                             idFaktura});
}

void DeleteTexture(QSqlDatabase db, qint64 idFaktura)
{
    platform::Transaction transaction(db, "Deleting a texture");
    const QVariant serverId = platform::QueryValue(
        db, QStringLiteral("select id_server from faktura where id_faktura=?"), {idFaktura});
    platform::ExecStatement(
        db, QStringLiteral("update faktura set status=1,canupdate=1 where id_faktura=?"),
        {idFaktura});
    // faktwc.id_faktura holds the texture's server id, so a texture with key 5 and server id 12
    // loses the links that carry 12. These rows are really removed, whereas DeleteTextureColour
    // only marks one.
    if (!serverId.isNull())
        platform::ExecStatement(db, QStringLiteral("delete from faktwc where id_faktura=?"),
                                {serverId});
    transaction.Commit();
}

const QString &LiveTexturesStatement()
{
    static const QString sql =
        QStringLiteral("select * from faktura where status=0 order by name");
    return sql;
}

const QString &TextureColoursStatement()
{
    // the colour's own status is not tested: a link shows what it links to
    static const QString sql = QStringLiteral(
        "SELECT faktwc.Id_Num, faktwc.Id_faktura, faktwc.Id_color, mcolor.name,mcolor.cod,"
        "faktwc.canupdate FROM faktwc Inner join mcolor on ((mcolor.id_server=faktwc.Id_color)"
        "and(faktwc.status=0)) where (faktwc.Id_faktura = ?) order by name");
    return sql;
}

std::vector<ColourRow> ReadTextureColours(QSqlDatabase db, qint64 textureServerId)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The value positions read below follow the column order of TextureColoursStatement; a column
    // added or moved there shifts them here.
    query.prepare(TextureColoursStatement());
    query.addBindValue(textureServerId);
    // A failed read throws, so it cannot be taken for a texture without colours.
    if (!query.exec())
        throw platform::DatabaseError(
            ("Reading the colours of a texture: " + query.lastError().text()).toStdString());
    std::vector<ColourRow> rows;
    while (query.next()) {
        // A null code is kept apart from 0: it becomes an empty optional, which ColourListLines
        // writes as an empty line instead of "0".
        const QVariant cod = query.value(4);
        rows.push_back({query.value(0).toLongLong(), query.value(2).toLongLong(),
                        query.value(3).toString(),
                        cod.isNull() ? std::nullopt : std::optional<qint64>(cod.toLongLong())});
    }
    return rows;
}

qint64 AddTextureColour(QSqlDatabase db, qint64 textureServerId, const QString &name, int code)
{
    // The colour is stored first because the link needs its key. If the colour gets key 40 and the
    // link key 95, the link holds id_color 40 and id_server 95, and 95 is returned. Each LastKey
    // call has to stay directly behind its own insert.
    platform::Transaction transaction(db, "Adding a colour");
    platform::ExecStatement(
        db, QStringLiteral("insert into mcolor(name,cod,status) values(?,?,0)"), {name, code});
    const qint64 colour = LastKey(db);
    platform::ExecStatement(
        db, QStringLiteral("update mcolor set id_server=id_color where id_color=?"), {colour});
    platform::ExecStatement(db,
                            QStringLiteral("insert into faktwc(id_faktura,id_color,canupdate,"
                                           "status) values(?,?,1,0)"),
                            {textureServerId, colour});
    const qint64 link = LastKey(db);
    platform::ExecStatement(
        db, QStringLiteral("update faktwc set id_server=id_num where id_num=?"), {link});
    transaction.Commit();
    return link;
}

void DeleteTextureColour(QSqlDatabase db, qint64 idNum)
{
    platform::ExecStatement(
        db, QStringLiteral("update faktwc set status=1,canupdate=1 where id_num=?"), {idNum});
}

// colourServerId is ColourRow::idColor, not idNum and not the link key that AddTextureColour
// returns.
void UpdateColour(QSqlDatabase db, qint64 colourServerId, const QString &name, int code)
{
    platform::ExecStatement(db, QStringLiteral("update mcolor set name=?,cod=? where id_server=?"),
                            {name, code, colourServerId});
}

QStringList ColourListLines(const std::vector<ColourRow> &colours)
{
    QStringList lines;
    // Code 5 with the name "Red" gives the three lines "5", "Red " and " ".
    for (const ColourRow &colour : colours)
        lines << (colour.cod ? QString::number(*colour.cod) : QString())
              << colour.name + QLatin1Char(' ') << QStringLiteral(" ");
    return lines;
}

QString ColourListFileName(const QString &textureName)
{
    QString cleaned;
    // Control characters are replaced too. "A/B:1" gives "faktura-A_B_1.txt", and so does "A_B_1",
    // so two textures can share a file name.
    for (const QChar c : textureName)
        cleaned += (c.unicode() < ' ' || QStringLiteral("/\\:*?\"<>|").contains(c))
                       ? QLatin1Char('_')
                       : c;
    return QStringLiteral("faktura-") + cleaned + QStringLiteral(".txt");
}

std::vector<TextureUse> ReadTextureUse(QSqlDatabase db)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral(
            "select id_faktura,name,vfakt from faktura where status=0 order by name")))
        throw platform::DatabaseError(
            ("Reading the textures in use: " + query.lastError().text()).toStdString());
    std::vector<TextureUse> textures;
    // vfakt means the opposite of inUse: a null reads as false and gives inUse true, and a stored
    // 1 gives false.
    while (query.next())
        textures.push_back({query.value(0).toLongLong(), query.value(1).toString(),
                            !query.value(2).toBool()}); // no value: in use
    return textures;
}

void WriteTextureUse(QSqlDatabase db, const std::vector<TextureUse> &marks)
{
    platform::Transaction transaction(db, "Writing the textures in use");
    // Textures that are not in the list keep their mark, and an empty list changes nothing.
    for (const TextureUse &mark : marks)
        platform::ExecStatement(
            db, QStringLiteral("update faktura set vfakt=? where id_faktura=?"),
            {!mark.inUse, mark.idFaktura});
    transaction.Commit();
}

} // namespace catalogue
