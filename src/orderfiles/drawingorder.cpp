/*
 * Turns a drawing and the user's choice of texture and colour into the list of literals that
 * describes an order. PickTextureAndColour asks for the texture first, then for a colour of that
 * texture, and keeps both as ready literals. Each of the three order builders starts from
 * CommonLines and overwrites the positions its own drawing can fill, so a position means the same
 * in all of them. DrawingDate stands apart and only reads a date from text.
 */
#include "orderfiles/drawingorder.h"

#include "orderfiles/orderliterals.h"
#include "platform/dataset.h"
#include "platform/eightbittext.h"
#include "platform/storedvalue.h"

#include <QSqlQuery>

#include <vector>

namespace orderfiles {

namespace {

// The highest position filled below is 51, so the list cannot be shorter than this.
constexpr int DrawingLineCount = 52;
const QString StepsOfDrawing = QStringLiteral("63"); // header to seams accepted

// Text fields from a drawing come as eight-bit bytes and are decoded here; the script and order
// number are read as UTF-8 by fromStdString instead.
QString FileText(const std::string &bytes)
{
    return platform::DecodeEightBitText(QByteArray::fromStdString(bytes));
}

// An empty text becomes null, not an empty quoted string.
QString QuotedOrNull(const QString &text)
{
    return text.isEmpty() ? NullLiteral : QuotedLiteral(text);
}

// A catalogue value as the literal of its line, as the row holds it: a shrink of 0.07 stays
// 0.07; a missing value, or one that is no number, is null.
QString NumberLiteral(const QVariant &value)
{
    return platform::StoredNumberText(value).value_or(NullLiteral);
}

// The lines every drawing shares; the caller fills in what its drawing tells.
QStringList CommonLines(const std::string &script, const DrawingPicks &picks, double orderDate,
                        double newDate, int managerId)
{
    // Every position starts as null, so whatever neither this function nor the caller sets stays
    // null.
    QStringList lines(DrawingLineCount, NullLiteral);
    lines[0] = QStringLiteral("0");
    lines[1] = QStringLiteral("1");
    lines[2] = QStringLiteral("0");
    // The picks were made into literals when they were read, so they go in without further
    // quoting; quoting them again would corrupt them.
    lines[4] = picks.texture.idServer;
    lines[5] = QStringLiteral("1");
    lines[6] = RealLiteral(orderDate);
    lines[7] = picks.colour.idColor;
    lines[10] = QStringLiteral("1");
    lines[11] = QuotedOrNull(QString::fromStdString(script));
    lines[12] = RealLiteral(newDate);
    lines[15] = StepsOfDrawing;
    lines[16] = QStringLiteral("0");
    // The texture's kpr is written at 17, 37 and 51, and the three must stay equal.
    lines[17] = picks.texture.kpr;
    lines[20] = QString::number(managerId);
    lines[36] = picks.texture.name;
    lines[37] = picks.texture.kpr;
    lines[38] = picks.texture.sfakt;
    lines[40] = picks.colour.name;
    lines[51] = picks.texture.kpr;
    return lines;
}

// One of the rows a query lists (its second column names each), as the user picks it; none
// when the list is empty (end: none) or the user declines.
template <class Row, class MakeRow, class Ask>
std::optional<Row> PickListed(QSqlQuery &query, MakeRow makeRow, Ask ask, ImportEnd none,
                              ImportEnd &end)
{
    // rows and names grow together, so the index the user picks from the names also finds the row.
    std::vector<Row> rows;
    QStringList names;
    while (query.next()) {
        rows.push_back(makeRow(query));
        names << query.value(1).toString();
    }
    // With nothing to choose from, the user is not asked. end is written only on the paths that
    // return nothing; on success it keeps the caller's value.
    if (rows.empty()) {
        end = none;
        return std::nullopt;
    }
    const std::optional<int> chosen = ask(names);
    // An index outside the list counts as declining.
    if (!chosen || *chosen < 0 || *chosen >= static_cast<int>(rows.size())) {
        end = ImportEnd::Declined;
        return std::nullopt;
    }
    return rows[static_cast<std::size_t>(*chosen)];
}

} // namespace

std::optional<DrawingPicks> PickTextureAndColour(QSqlDatabase db, ImportQuestions &questions,
                                                 const QString &texturePrompt,
                                                 const QString &colourPrompt, ImportEnd &end)
{
    // Only textures with status 0 are offered. The name must stay the second column, because
    // PickListed shows that one, and id_faktura fixes the order of equal names.
    QSqlQuery textures = platform::RunStatement(
        db,
        QStringLiteral("select id_server, name, kpr, sfakt from faktura where (status=0) "
                       "order by name, id_faktura"),
        {}, "Listing the textures of a drawing");
    const std::optional<PickedTexture> texture = PickListed<PickedTexture>(
        textures,
        [](const QSqlQuery &row) {
            return PickedTexture{NumberLiteral(row.value(0)),
                                 QuotedLiteral(row.value(1).toString()),
                                 NumberLiteral(row.value(2)), NumberLiteral(row.value(3))};
        },
        [&](const QStringList &names) { return questions.PickTexture(texturePrompt, names); },
        ImportEnd::NoTextures, end);
    // end already holds the reason, and the colours are not queried.
    if (!texture)
        return std::nullopt;
    // Lists only colours tied to the chosen texture. Its id is kept as a literal, so ReadLiteral
    // turns it back into a value for binding, with an empty QVariant when that yields nothing.
    QSqlQuery colours = platform::RunStatement(
        db,
        QStringLiteral("SELECT faktwc.Id_color, mcolor.name FROM faktwc Inner join mcolor on "
                       "(mcolor.id_server=faktwc.Id_color) where (faktwc.status=0)and"
                       "(faktwc.Id_faktura=?) order by mcolor.name, faktwc.Id_Num"),
        {ReadLiteral(texture->idServer).value_or(QVariant())},
        "Listing the colours of a drawing's texture");
    const std::optional<PickedColour> colour = PickListed<PickedColour>(
        colours,
        [](const QSqlQuery &row) {
            return PickedColour{NumberLiteral(row.value(0)),
                                QuotedLiteral(row.value(1).toString())};
        },
        [&](const QStringList &names) { return questions.PickColour(colourPrompt, names); },
        ImportEnd::NoColours, end);
    if (!colour)
        return std::nullopt;
    return DrawingPicks{*texture, *colour};
}

QStringList TvqOrderLines(const TvqDrawing &drawing, const DrawingPicks &picks, double orderDate,
                          double newDate, int managerId)
{
    QStringList lines = CommonLines(drawing.script, picks, orderDate, newDate, managerId);
    // Replaces the common "1" with the drawing's own number, which goes in unquoted, unlike the
    // texts below.
    lines[1] = QString::fromStdString(drawing.orderNumber);
    lines[19] = QuotedOrNull(FileText(drawing.note));
    lines[21] = QuotedOrNull(FileText(drawing.company));
    lines[22] = QuotedOrNull(FileText(drawing.shortName));
    lines[24] = QuotedOrNull(FileText(drawing.street));
    return lines;
}

QStringList NewOrderLines(const NewDrawing &drawing, const DrawingPicks &picks, double orderDate,
                          int managerId)
{
    // This kind of drawing brings no separate second date, so the order date fills both positions
    // 6 and 12.
    QStringList lines = CommonLines(drawing.script, picks, orderDate, orderDate, managerId);
    // The two notes are always joined and quoted, never null: when both are empty the text is
    // still a blank, a line break and a blank.
    lines[19] = QuotedLiteral(FileText(drawing.note1) + QStringLiteral(" \n") +
                              FileText(drawing.note2) + QStringLiteral(" "));
    lines[21] = QuotedOrNull(FileText(drawing.client));
    // There is one client name, and it serves both positions that TvqOrderLines fills with company
    // and short name.
    lines[22] = lines[21];
    // Two empty street parts give a quoted blank, not null.
    lines[24] = QuotedLiteral(FileText(drawing.street1) + QStringLiteral(" ") +
                              FileText(drawing.street2));
    lines[26] = QuotedOrNull(FileText(drawing.city));
    lines[30] = QuotedOrNull(FileText(drawing.phone));
    return lines;
}

QStringList SvgOrderLines(const std::string &script, const DrawingPicks &picks, double orderDate,
                          double newDate, int managerId)
{
    QStringList lines = CommonLines(script, picks, orderDate, newDate, managerId);
    // These stand in the company and short name positions and carry their own quotes, since no
    // name is passed in.
    lines[21] = QStringLiteral("'svg'");
    lines[22] = QStringLiteral("'svg'");
    return lines;
}

std::optional<QDate> DrawingDate(const std::string &text)
{
    // Expects day, month and year parted by dots, as in "5.3.2024"; leading zeros are optional.
    const QStringList parts = QString::fromStdString(text).trimmed().split(QLatin1Char('.'));
    if (parts.size() != 3)
        return std::nullopt;
    int numbers[3] = {};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        numbers[i] = parts[i].toInt(&ok);
        // toInt would also accept a sign, so a part such as "+5" is refused by its first
        // character.
        if (!ok || parts[i].isEmpty() || !parts[i].front().isDigit())
            return std::nullopt;
    }
    // QDate takes the year first, hence the reversed order. It refuses days that do not exist,
    // such as 31.2.2024, and a short year is taken literally: "24" is the year 24.
    const QDate date(numbers[2], numbers[1], numbers[0]);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace orderfiles
