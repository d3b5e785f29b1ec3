/*
 * Turns a stored order into the lines of an order file, with reading and writing kept apart.
 * ReadOrderFileSource runs all the queries and gathers the order's row, its client's card and the
 * catalogue names in one plain structure. OrderFileLines and ProposedFileName then work from that
 * structure alone and never touch the database. A line has no label, so its place in the list is
 * its meaning, and the import picks values by that number. The small helpers above them settle how
 * each column writes an empty value: as null or as 0.
 */
#include "orderfiles/orderfilewriter.h"

#include "orderfiles/orderfile.h"
#include "orderfiles/orderliterals.h"
#include "platform/dataset.h"
#include "platform/storedvalue.h"

#include <QSqlQuery>
#include <QSqlRecord>


namespace orderfiles {

namespace {

// The query must already stand on a row. Names are lowered here, so lookups have to spell their
// column in lower case.
QHash<QString, QVariant> RowOf(const QSqlQuery &query)
{
    QHash<QString, QVariant> row;
    const QSqlRecord record = query.record();
    for (int k = 0; k < record.count(); ++k)
        row.insert(record.fieldName(k).toLower(), query.value(k));
    return row;
}

// The first row of a statement, by lower-case column name; empty when there is none.
QHash<QString, QVariant> FirstRow(QSqlDatabase db, const QString &sql, const QVariantList &params,
                                  const char *what)
{
    QSqlQuery query = platform::RunStatement(db, sql, params, what);
    // Only the first row counts, so where several can match, the statement's "order by" decides
    // which one. The empty hash gives an invalid value for every column asked later, which Empty
    // takes as null.
    if (!query.next())
        return {};
    return RowOf(query);
}

// Null, a missing column and an empty text are all the same here. The number 0 is not empty: its
// text is "0", and it is written as 0.
bool Empty(const QVariant &value)
{
    return value.isNull() || value.toString().isEmpty();
}

// The value as the database gives it: whole numbers in decimal. A real that is not finite is
// written as it is, for the check before the writing to refuse it with its line.
QString Stored(const QVariant &value)
{
    // Emptiness is settled first, so the conversions below only meet real content.
    if (Empty(value))
        return NullLiteral;
    if (const std::optional<QString> number = platform::StoredNumberText(value))
        return *number; // a number kept as text stays a number
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return RealLiteral(value.toDouble());
    return QuotedLiteral(value.toString()); // anything else stays readable as a text
}

// For columns that must come out as reals whatever type the database kept: a whole 5 also goes
// through RealLiteral. A text that is no number converts to zero.
QString Real(const QVariant &value)
{
    if (Empty(value))
        return NullLiteral;
    return RealLiteral(value.toDouble());
}

// For the shrink and shift columns, where a missing value is written as 0 instead of null.
QString RealOrZero(const QVariant &value)
{
    return Empty(value) ? QStringLiteral("0") : RealLiteral(value.toDouble());
}

// Null and the empty text both end as null, so a reader of the file cannot tell which of them the
// order held.
QString Quoted(const QVariant &value)
{
    return Empty(value) ? NullLiteral : QuotedLiteral(value.toString());
}

// A note without its line breaks, as older readers expect it in one line.
QString QuotedOneLine(const QVariant &value)
{
    QString text = value.isNull() ? QString() : value.toString();
    text.remove(u'\r');
    text.remove(u'\n');
    return text.isEmpty() ? NullLiteral : QuotedLiteral(text);
}

} // namespace

std::optional<OrderFileSource> ReadOrderFileSource(QSqlDatabase db, int idZakaz)
{
    OrderFileSource source;
    // The order is read first because its keys feed the other queries, and it is taken whatever
    // its status, while the client and catalogue rows below must have status 0. Only a missing
    // order stops the reading; any other missing row just leaves its values empty.
    source.order = FirstRow(db, QStringLiteral("select * from zakaz where id_zakaz=?"), {idZakaz},
                            "Reading the order to save");
    if (source.order.isEmpty())
        return std::nullopt;
    const QVariant client = source.order.value(QStringLiteral("id_client"));
    // The order names its client by the card's id_server, not by the card's own id_client. When
    // several live cards share that id, the lowest id_client wins.
    source.client = FirstRow(db,
                             QStringLiteral("select * from client where (status=0)and"
                                            "(id_server=?) order by id_client"),
                             {client}, "Reading the client of the order to save");
    const QVariant texture = source.order.value(QStringLiteral("id_faktura"));
    const QHash<QString, QVariant> textureRow =
        FirstRow(db,
                 QStringLiteral("select name, kpr, sfakt from faktura where (status=0)and"
                                "(id_server=?) order by name"),
                 {texture}, "Reading the texture of the order to save");
    source.textureName = textureRow.value(QStringLiteral("name"));
    source.textureKpr = textureRow.value(QStringLiteral("kpr"));
    source.textureSfakt = textureRow.value(QStringLiteral("sfakt"));
    source.articleName =
        FirstRow(db,
                 QStringLiteral("select name from mart where (status=0)and(id_server=?) "
                                "order by name"),
                 {source.order.value(QStringLiteral("id_art"))},
                 "Reading the article of the order to save")
            .value(QStringLiteral("name"));
    source.colourName =
        FirstRow(db,
                 QStringLiteral("select mcolor.name from faktwc inner join mcolor on "
                                "(mcolor.id_server=faktwc.id_color) where (faktwc.status=0)and"
                                "(mcolor.status=0)and(faktwc.id_faktura=?)and"
                                "(faktwc.id_color=?) order by mcolor.name"),
                 {texture, source.order.value(QStringLiteral("id_color"))},
                 "Reading the colour of the order to save")
            .value(QStringLiteral("name"));
    return source;
}

QStringList OrderFileLines(const OrderFileSource &source)
{
    const auto order = [&source](const char *column) {
        return source.order.value(QLatin1String(column));
    };
    const auto client = [&source](const char *column) {
        return source.client.value(QLatin1String(column));
    };
    // A null flag counts as false. The plan in fpoint is written only when the flag is set, so a
    // leftover plan of an order without it stays out of the file.
    const bool multiTexture = !Empty(order("spayk")) && order("spayk").toBool();
    const QVariant note = order("prim");
    QStringList lines{
        Stored(order("id_server")),       // 0
        Stored(order("numzak")),          // 1
        Stored(order("id_client")),       // 2
        Stored(order("id_art")),          // 3
        Stored(order("id_faktura")),      // 4
        Stored(order("id_garpun")),       // 5
        Real(order("zakdate")),           // 6
        Stored(order("id_color")),        // 7
        Quoted(order("numschet")),        // 8
        Real(order("schetdate")),         // 9
        Stored(order("nsatzak")),         // 10
        Quoted(order("bform")),           // 11
        Real(order("datenew")),           // 12
        Real(order("dateproiz")),         // 13
        Real(order("dateizg")),           // 14
        Stored(order("steps")),           // 15
        Stored(order("status")),          // 16
        RealOrZero(order("kusad")),       // 17
        Quoted(order("mshov")),           // 18
        QuotedOneLine(note),              // 19
        Empty(order("id_man")) ? NullLiteral : QuotedLiteral(order("id_man").toString()), // 20
        Quoted(order("company")),         // 21
        Quoted(order("nik")),             // 22
        Stored(order("cod")),             // 23
        Quoted(order("ulica")),           // 24
        Quoted(client("dom")),            // 25
        Quoted(order("gorod")),           // 26
        Quoted(client("postind")),        // 27
        Quoted(client("strana")),         // 28
        Quoted(order("email")),           // 29
        Quoted(order("tel")),             // 30
        Quoted(client("telmob")),         // 31
        Quoted(client("faks")),           // 32
        QuotedOneLine(client("prim")),    // 33
        NullLiteral,                      // 34
        NullLiteral,                      // 35
        Quoted(source.textureName),       // 36
        Real(source.textureKpr),          // 37
        Real(source.textureSfakt),        // 38
        Quoted(source.articleName),       // 39
        Quoted(source.colourName),        // 40
        Quoted(order("dvers")),           // 41
        Quoted(order("dkoord")),          // 42
        Stored(order("dang")),            // 43
        Real(order("dcut")),              // 44
        Real(order("dscut")),             // 45
        Quoted(order("qang")),            // 46
        Quoted(order("nameman")),         // 47
        Quoted(order("namezamer")),       // 48
        Quoted(order("namesost")),        // 49
        Quoted(order("nameizg")),         // 50
        RealOrZero(order("kusady")),      // 51
        multiTexture ? QStringLiteral("True") : QStringLiteral("False"), // 52
        multiTexture ? Quoted(order("fpoint")) : NullLiteral,            // 53
        Quoted(order("angcurv")),         // 54
        RealOrZero(order("shovshift")),   // 55
    };
    if (!Empty(note))
        lines << NoteCodeUnits(note.toString()); // 56: the note with its line breaks
    return lines;
}

QString ProposedFileName(const OrderFileSource &source)
{
    // For example, nik "Abc", number 12 and version "2" give "Abc-12-2", and without a version
    // "Abc-12". A missing number counts as 0.
    QString name = source.order.value(QStringLiteral("nik")).toString() + QLatin1Char('-') +
                   QString::number(source.order.value(QStringLiteral("numzak")).toLongLong());
    const QString version = source.order.value(QStringLiteral("dvers")).toString();
    if (!version.isEmpty())
        name += QLatin1Char('-') + version;
    return name;
}

} // namespace orderfiles
