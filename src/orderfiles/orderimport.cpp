/*
 * Turns the lines of an order file into a new row of zakaz. CorrectLines mends the text,
 * ReadInsertValues checks it against the column tables and yields columns with their values, and
 * InsertOrderLines runs both around its questions to the user. Between the two readings it
 * replaces the other database's client, texture and colour ids by local ones found by name or
 * picked. Those replacements go back into the lines as literals, so the second reading checks them
 * like file content. The database is written only at the very end, so an import can stop at any
 * earlier step and leave nothing behind.
 */
#include "orderfiles/orderimport.h"

#include "orderfiles/orderfile.h"
#include "orderfiles/orderliterals.h"
#include "orders/partkeys.h"
#include "outline/script.h"
#include "outline/sidecolumns.h"
#include "platform/dataset.h"
#include "platform/storedvalue.h"
#include "platform/transaction.h"
#include "session/orderfields.h"
#include "session/valueranges.h"

#include <QSqlQuery>

#include <algorithm>

namespace orderfiles {

namespace {

// Whole and Real pass the same test in TypedValue, so a fraction in a Whole column is kept as it
// stands and not rounded.
enum class Kind { Whole, Real, Text, Flag };

using session::DayNumbers;
using session::StoredIntegers;

// A column of the insert and the line it takes, in the order of the statement; a number must
// lie in the range (none for texts and flags).
struct ColumnLine {
    // This name goes into the text of the insert statement, so it must come from the tables here
    // and never from the file.
    const char *column;
    // The index into the lines, and also the number a refusal reports.
    int line;
    Kind kind;
    // Without a range the number is not bounded here.
    const session::ValueRange *range = nullptr;
};

const ColumnLine HeadColumns[] = {
    {"numzak", 1, Kind::Whole, &session::OrderNumbers},
    {"id_client", 2, Kind::Whole, &StoredIntegers},
    {"id_art", 3, Kind::Whole, &StoredIntegers},
    {"id_faktura", 4, Kind::Whole, &StoredIntegers},
    {"id_garpun", 5, Kind::Whole, &StoredIntegers},
    {"zakdate", 6, Kind::Real, &DayNumbers},
    {"id_color", 7, Kind::Whole, &StoredIntegers},
    {"numschet", 8, Kind::Text},
    {"schetdate", 9, Kind::Real, &DayNumbers},
    {"nsatzak", 10, Kind::Whole, &StoredIntegers},
    {"bform", 11, Kind::Text},
    {"datenew", 12, Kind::Real, &DayNumbers},
    {"dateproiz", 13, Kind::Real, &DayNumbers},
    {"dateizg", 14, Kind::Real, &DayNumbers},
    {"steps", 15, Kind::Whole, &StoredIntegers},
    {"status", 16, Kind::Whole, &StoredIntegers},
    {"kusad", 17, Kind::Real, &session::Shrinks},
    {"mshov", 18, Kind::Text},
    {"prim", 19, Kind::Text},
};
// The order of the entries need not follow the lines, since each carries its own number. The lines
// of the client's card, such as 25, 27 and 28, are in none of the tables and are not stored with
// the order.
const ColumnLine MiddleColumns[] = {
    {"dvers", 41, Kind::Text},
    {"dkoord", 42, Kind::Text},
    {"dang", 43, Kind::Whole, &StoredIntegers},
    {"dcut", 44, Kind::Real, &session::Areas},
    {"dscut", 45, Kind::Real, &session::Areas},
    {"qang", 46, Kind::Text},
    {"cod", 23, Kind::Whole, &StoredIntegers},
    {"nik", 22, Kind::Text},
    {"company", 21, Kind::Text},
    {"ulica", 24, Kind::Text},
    {"gorod", 26, Kind::Text},
    {"email", 29, Kind::Text},
    {"tel", 30, Kind::Text},
};
// Read only from a file in the long form; for a shorter one these columns are left out of the
// insert.
const ColumnLine NameColumns[] = {
    {"namezamer", 48, Kind::Text}, {"namesost", 49, Kind::Text}, {"nameizg", 50, Kind::Text}};

constexpr int ManualCutsLine = 18;

// The text columns hold their size; the drawing's side columns what a ceiling gives them: a
// megabyte of corners was stored and read at every start before.
int LongestText(const char *column)
{
    const QLatin1String name(column);
    if (name == QLatin1String("dkoord"))
        return outline::MaxCornerCoordinatesLength;
    if (name == QLatin1String("qang"))
        return outline::MaxQueriedCornersLength;
    if (name == QLatin1String("mshov"))
        return outline::MaxManualCutsLength;
    if (name == QLatin1String("angcurv"))
        return outline::MaxCurvedSidesLength;
    // A result of 0 means no bound, as the check in ReadInsertValues applies only lengths above 0.
    return session::OrderFieldRules(name).maxLength;
}
// Present only in a file of at least 57 lines.
constexpr int NoteUnitsLine = 56;

// The types that count as a number in a literal. True and False are among them, and TypedValue
// turns them into 1 and 0.
bool IsNumber(const QVariant &value)
{
    return value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Double ||
           value.typeId() == QMetaType::Bool;
}

// The line's value fitted to the column's kind; none when it does not fit.
std::optional<QVariant> TypedValue(const QString &line, Kind kind)
{
    const std::optional<QVariant> value = ReadLiteral(line);
    if (!value)
        return std::nullopt;
    // Null fits every kind, so any column may be left without a value, and it is stored as null.
    if (value->isNull())
        return value;
    switch (kind) {
    case Kind::Whole:
    case Kind::Real:
        if (!IsNumber(*value))
            return std::nullopt;
        if (value->typeId() == QMetaType::Bool)
            return QVariant(value->toBool() ? 1LL : 0LL);
        return value;
    case Kind::Flag:
        if (!IsNumber(*value))
            return std::nullopt;
        // Any number other than 0 sets the flag: 2 and 0.5 both become 1.
        return QVariant(value->toDouble() != 0 ? 1LL : 0LL);
    case Kind::Text:
        if (value->typeId() == QMetaType::QString)
            return value;
        // The text is taken from the line and not from the parsed value, so 12.50 keeps its last
        // zero.
        return QVariant(line.trimmed()); // a number where a text is due: its digits
    }
    return std::nullopt;
}

// Changes every comma of the line, 12,5 to 12.5, so it may be used only on lines that hold a
// number; a text would lose its commas.
void RepairCommas(QStringList &lines, int line)
{
    lines[line].replace(u',', u'.');
}

// A note written with its line breaks in code units, when it is the note of line 19.
std::optional<QString> NoteWithBreaks(const QStringList &lines, const QVariant &oneLine)
{
    if (lines.size() <= NoteUnitsLine)
        return std::nullopt;
    const std::optional<QString> note = NoteFromCodeUnits(lines[NoteUnitsLine]);
    if (!note)
        return std::nullopt;
    QString joined = *note;
    joined.remove(u'\r');
    joined.remove(u'\n');
    if (joined != (oneLine.isNull() ? QString() : oneLine.toString()))
        return std::nullopt; // the lines were edited apart: line 19 holds
    if (note->size() > session::OrderFieldRules(QStringLiteral("prim")).maxLength)
        return std::nullopt; // its breaks make it longer than the column: line 19 holds
    return note;
}

// Keeps "no row" apart from "a row whose value is null": the first gives none, the second a null
// value. The number clash check relies on this and looks only at whether there is a row.
std::optional<QVariant> LookUp(QSqlDatabase db, const QString &sql, const QVariantList &params,
                               const char *what)
{
    QSqlQuery query = platform::RunStatement(db, sql, params, what);
    if (!query.next())
        return std::nullopt;
    return query.value(0);
}

// One choice in a pick list. The dialog sees the names only and answers with a position, which
// leads back to the id.
struct PickRow {
    QVariant id;
    QString name;
};

// The statement must select the id first and the name second.
std::vector<PickRow> PickRows(QSqlDatabase db, const QString &sql, const QVariantList &params,
                              const char *what)
{
    std::vector<PickRow> rows;
    QSqlQuery query = platform::RunStatement(db, sql, params, what);
    while (query.next())
        rows.push_back({query.value(0), query.value(1).toString()});
    return rows;
}

// Same order and same count as the rows, duplicates included; otherwise the position the user
// picks would name another row.
QStringList NamesOf(const std::vector<PickRow> &rows)
{
    QStringList names;
    for (const PickRow &row : rows)
        names << row.name;
    return names;
}

// The colours paired with the texture, by name; the colour rows' own state is not asked.
std::vector<PickRow> ColoursOf(QSqlDatabase db, const QVariant &texture)
{
    return PickRows(db,
                    QStringLiteral("SELECT faktwc.Id_color, mcolor.name FROM faktwc Inner join "
                                   "mcolor on (mcolor.id_server=faktwc.Id_color) where "
                                   "(faktwc.status=0)and(faktwc.Id_faktura=?) order by "
                                   "mcolor.name, faktwc.Id_Num"),
                    {texture}, "Listing the colours of the texture");
}

// The picked row; none when the user declined.
std::optional<PickRow> Pick(const std::vector<PickRow> &rows, const std::optional<int> &chosen)
{
    // A position outside the list is treated like a declined dialog.
    if (!chosen || *chosen < 0 || *chosen >= static_cast<int>(rows.size()))
        return std::nullopt;
    return rows[static_cast<std::size_t>(*chosen)];
}

// A key found in the catalogue, as the row holds it: an id of 3.5 stays 3.5 rather than naming
// the row of 4; one that is no number is the default 0.
QString IdText(const QVariant &id)
{
    // A row without an id gives null, not the default 0.
    if (id.isNull())
        return NullLiteral;
    return platform::StoredNumberText(id).value_or(QStringLiteral("0"));
}

// The line must exist, as its number is not tested. An unreadable literal and a written null both
// give a null value, so callers use this after the first reading has refused malformed lines.
QVariant ValueOf(const QStringList &lines, int line)
{
    return ReadLiteral(lines[line]).value_or(QVariant());
}

} // namespace

QString FoundText(const QString &text)
{
    // A text of 60 characters is shown whole; a longer one keeps its first 60 and gets an
    // ellipsis.
    constexpr qsizetype Shown = 60;
    return text.size() <= Shown ? text : text.left(Shown) + QChar(0x2026);
}

// Works on its own copy. Lines up to 45 are taken without a test, so the caller has to pass at
// least that many; the later ones are guarded by the count.
CorrectedLines CorrectLines(QStringList lines, const QString &extension)
{
    CorrectedLines corrected;
    const bool designer = extension == QLatin1String("td2");
    const qsizetype count = lines.size();
    if (designer) {
        corrected.loadedFromFile = true;
        // The bit is set by adding it, which is right only while it is clear, hence the test
        // before.
        const long long steps = WholeNumber(lines[15]);
        if ((steps & DesignerImportBit) == 0)
            lines[15] = QString::number(steps + DesignerImportBit);
        if (count > 50)
            for (int line : {48, 49, 50})
                lines[line] = NullLiteral;
        const long long harpoon = WholeNumber(lines[5]) + 1;
        if (harpoon >= 0)
            lines[5] = QString::number(harpoon);
    }
    for (int line : {6, 12, 13, 14, 17, 44, 45})
        RepairCommas(lines, line);
    if (count > 51)
        RepairCommas(lines, 51);
    TailValues &tail = corrected.tail;
    tail.kusady = count > 51 ? lines[51] : lines[17];
    tail.spayk = count > 52 ? lines[52] : NullLiteral;
    tail.fpoint = count > 53 ? lines[53] : NullLiteral;
    tail.angcurv = count > 54 ? lines[54] : NullLiteral;
    tail.shovshift = count > 55 ? lines[55] : NullLiteral;
    if (designer) {
        tail.kusady = lines[17];
        if (count > 54) {
            const long long a = WholeNumber(lines[53]);
            const long long b = WholeNumber(lines[54]);
            corrected.checkDesignNotices = (a == 3 && b < 106 ? 1 : 0) + (a == 5 && b < 99 ? 1 : 0);
        } else {
            // Too short to hold both lines, so the notice is given without a test.
            corrected.checkDesignNotices = 1;
        }
    }
    corrected.lines = std::move(lines);
    return corrected;
}

// Columns and values grow in step, so the same position in both lists belongs together. Reading
// stops at the first refusal, in the order of the tables and not of the lines. The tail comes
// separately because its values may differ from the lines or have no line at all.
std::variant<InsertValues, RefusedLine> ReadInsertValues(const QStringList &lines,
                                                        const TailValues &tail,
                                                        const orders::OrderOwner &owner)
{
    using Fault = RefusedLine::Fault;
    // Must come first: the tables below index the lines without a test.
    if (lines.size() < MinOrderLines)
        return RefusedLine{static_cast<int>(lines.size()), Fault::TooFewLines};
    const bool longForm = lines.size() > ShortFormLines;
    InsertValues insert;
    std::optional<RefusedLine> refused;
    auto add = [&](const ColumnLine &column, const QString &text) {
        // Kind, range and length are checked in turn, and column and value are added only after
        // all three. Whenever this returns false it has filled the refusal, which is why the
        // callers may read it at once.
        const std::optional<QVariant> value = TypedValue(text, column.kind);
        if (!value) {
            // A readable literal of the wrong type is reported as a number due, anything else as
            // no literal.
            refused = RefusedLine{column.line,
                                  ReadLiteral(text) ? Fault::NumberDue : Fault::NotALiteral,
                                  FoundText(text)};
            return false;
        }
        // Null passes, so a range bounds a number that is given and does not demand one.
        if (column.range && !value->isNull() && !column.range->Contains(value->toDouble())) {
            refused = RefusedLine{column.line, Fault::OutOfRange, FoundText(text),
                                  column.range->min, column.range->max};
            return false;
        }
        // a text longer than its column froze the window that laid it out: a megabyte's note
        const int longest = LongestText(column.column);
        if (column.kind == Kind::Text && longest > 0 && value->toString().size() > longest) {
            // The refusal carries the limit but not the text, which is too long to show.
            refused = RefusedLine{column.line, Fault::TextTooLong, {}, 0, 0, longest};
            return false;
        }
        insert.columns << QLatin1String(column.column);
        insert.values << *value;
        return true;
    };
    for (const ColumnLine &column : HeadColumns)
        if (!add(column, lines[column.line]))
            return *refused;
    if (std::optional<QString> note = NoteWithBreaks(lines, insert.values.back()))
        insert.values.back() = *note;
    // 130,000 short cuts fit the column, and every start after said the figure needed more seams
    const QVariant &cuts = insert.values[insert.columns.indexOf(QStringLiteral("mshov"))];
    // The length check alone does not bound the count, so the cuts are counted as well.
    if (const std::size_t cutCount = outline::ReadManualCuts(cuts.toString().toStdString()).size();
        cutCount > static_cast<std::size_t>(outline::MaxManualCuts))
        return RefusedLine{ManualCutsLine, Fault::TooManyCuts,
                           QString::number(cutCount), 0, outline::MaxManualCuts};
    insert.columns << QStringLiteral("id_man") << QStringLiteral("id_group");
    insert.values << owner.managerId << owner.groupId;
    for (const ColumnLine &column : MiddleColumns)
        if (!add(column, lines[column.line]))
            return *refused;
    if (longForm)
        for (const ColumnLine &column : NameColumns)
            if (!add(column, lines[column.line]))
                return *refused;
    // This number only tells a refusal which line to name; the value itself comes from the tail.
    const int kusadyLine = lines.size() > 51 ? 51 : 17;
    if (!add({"kusady", kusadyLine, Kind::Real, &session::Shrinks}, tail.kusady))
        return *refused;
    // The checks stop at the first failure, so the refusal is that of the failing column. For a
    // short file these columns are missing from the insert and take the table's defaults.
    if (longForm && !(add({"spayk", 52, Kind::Flag}, tail.spayk) &&
                      add({"fpoint", 53, Kind::Text}, tail.fpoint) &&
                      add({"shovshift", 55, Kind::Real, &session::Offsets}, tail.shovshift) &&
                      add({"angcurv", 54, Kind::Text}, tail.angcurv)))
        return *refused;
    // the script's values go into plans, drawings and sheets as they stand
    const QVariant script = insert.values[insert.columns.indexOf(QStringLiteral("bform"))];
    // The size of the script is checked before it is split, so the pass over single statements
    // below meets only a script within bounds.
    const std::string scriptText = script.toString().toStdString();
    // 32,000 shapes under the file's size limit held every start of the program for 18 s
    if (const std::optional<outline::ScriptExcess> excess =
            outline::ScriptBeyondBounds(scriptText))
        return RefusedLine{ScriptLine, Fault::ScriptTooLarge, {}, 0, 0, 0, *excess};
    for (const std::string &statement : outline::SplitStatements(scriptText))
        if (!outline::ValuesInRange(statement))
            return RefusedLine{ScriptLine, Fault::ScriptValue,
                               FoundText(QString::fromStdString(statement))};
    // the part keys of a plan name orders of the database the file came from
    const qsizetype plan = insert.columns.indexOf(QStringLiteral("fpoint"));
    // A short file has no such column and the position is then -1.
    if (plan >= 0 && !insert.values[plan].isNull())
        insert.values[plan] = orders::PlanWithoutPartKeys(insert.values[plan].toString());
    // the names the lookups read must be literals too
    for (int line : {36, 40})
        if (!ReadLiteral(lines[line]))
            return RefusedLine{line, Fault::NotALiteral, FoundText(lines[line])};
    return insert;
}

std::optional<RefusedLine> RefusedOrderFileLines(const QStringList &lines,
                                                 const orders::OrderOwner &owner,
                                                 const QString &extension)
{
    // A trial run without database or questions. Pass the lines uncorrected: the corrections made
    // here are on a copy, and the import makes them again itself.
    const CorrectedLines corrected = CorrectLines(lines, extension);
    const auto read = ReadInsertValues(corrected.lines, corrected.tail, owner);
    if (const RefusedLine *refused = std::get_if<RefusedLine>(&read))
        return *refused;
    return std::nullopt;
}

// The steps depend on each other: the texture must be local before its colours can be searched,
// and the client before the number clash is looked for. A client not found by name keeps the
// file's id, whereas a named texture or colour that is not found has to be picked.
ImportResult InsertOrderLines(QSqlDatabase db, const QStringList &given, const QString &extension,
                              const orders::OrderOwner &owner, ImportQuestions &questions)
{
    ImportResult result;
    // Counted before the corrections, which index the lines directly.
    if (given.size() < MinOrderLines) {
        result.refused = RefusedLine{static_cast<int>(given.size()),
                                     RefusedLine::Fault::TooFewLines};
        return result;
    }
    CorrectedLines corrected = CorrectLines(given, extension);
    // A reference, so each replacement below lands in the lines that the second reading takes.
    QStringList &lines = corrected.lines;
    // a malformed line ends the import before the user is asked anything
    if (const auto first = ReadInsertValues(lines, corrected.tail, owner);
        const RefusedLine *refused = std::get_if<RefusedLine>(&first)) {
        result.refused = *refused;
        return result;
    }

    // the ceiling's texture and colour as the database the file came from numbers them
    const QVariant fileTexture = ValueOf(lines, 4);
    const QVariant fileColour = ValueOf(lines, 7);

    // the client by its short name
    if (lines[22] != NullLiteral)
        if (const std::optional<QVariant> client =
                LookUp(db,
                       QStringLiteral("select id_server from client where (status=0)and"
                                      "(UFold(nik)=UFold(?)) order by id_client"),
                       {ValueOf(lines, 22)}, "Finding the client of the imported order"))
            lines[2] = IdText(*client);

    // the texture by its name, else one the user picks, and then one of its colours
    if (lines[36] != NullLiteral) {
        // Names are compared through UFold on both sides. Among live textures of the same name the
        // lowest id_faktura is taken.
        const std::optional<QVariant> texture =
            LookUp(db,
                   QStringLiteral("select id_server from faktura where (status=0)and"
                                  "(UFold(name)=UFold(?)) order by id_faktura"),
                   {ValueOf(lines, 36)}, "Finding the texture of the imported order");
        if (texture) {
            lines[4] = IdText(*texture);
        } else {
            questions.Notice(ReplaceTextureSlot);
            // The list leaves out textures with a vfakt other than 0, although the search by name
            // above accepts them; a missing vfakt counts as 0.
            const std::vector<PickRow> textures =
                PickRows(db,
                         QStringLiteral("select id_server, name from faktura where (status=0)and"
                                        "(coalesce(vfakt,0)=0) order by name, id_faktura"),
                         {}, "Listing the textures");
            if (textures.empty()) {
                result.end = ImportEnd::NoTextures;
                return result;
            }
            const std::optional<PickRow> picked =
                Pick(textures, questions.PickTexture(ShownText(lines[36]), NamesOf(textures)));
            if (!picked) {
                result.end = ImportEnd::Declined;
                return result;
            }
            // Written before the colour is asked. Should the user decline that, nothing is lost,
            // as only this copy of the lines has changed.
            lines[4] = IdText(picked->id);
            const std::vector<PickRow> colours = ColoursOf(db, picked->id);
            if (colours.empty()) {
                result.end = ImportEnd::NoColours;
                return result;
            }
            const std::optional<PickRow> colour =
                Pick(colours, questions.PickColour(ShownText(lines[40]), NamesOf(colours)));
            if (!colour) {
                result.end = ImportEnd::Declined;
                return result;
            }
            lines[7] = IdText(colour->id);
            lines[40] = QuotedLiteral(colour->name);
        }
    }

    // the colour by its name among the colours of the texture
    if (lines[40] != NullLiteral) {
        const std::optional<QVariant> colour =
            LookUp(db,
                   QStringLiteral("select mcolor.id_server FROM faktwc Inner join mcolor on "
                                  "(mcolor.id_server=faktwc.Id_color) where (faktwc.status=0)and"
                                  "(faktwc.Id_faktura=?)and(UFold(mcolor.name)=UFold(?)) "
                                  "order by faktwc.Id_Num"),
                   {ValueOf(lines, 4), ValueOf(lines, 40)},
                   "Finding the colour of the imported order");
        if (colour) {
            lines[7] = IdText(*colour);
        } else {
            questions.Notice(SelectColorSlot);
            const std::vector<PickRow> colours = ColoursOf(db, ValueOf(lines, 4));
            if (colours.empty()) {
                result.end = ImportEnd::NoColours;
                return result;
            }
            const std::optional<PickRow> picked =
                Pick(colours, questions.PickColour(ShownText(lines[40]), NamesOf(colours)));
            if (!picked) {
                result.end = ImportEnd::Declined;
                return result;
            }
            lines[7] = IdText(picked->id);
        }
    }

    // the number clash with a live order of the client
    if (LookUp(db,
               QStringLiteral("select id_zakaz from zakaz where (numzak=?)and(id_client=?)and"
                              "(status=0)"),
               {ValueOf(lines, 1), ValueOf(lines, 2)}, "Looking for an order of that number")) {
        switch (questions.AskClash()) {
        case ClashAnswer::Cancel:
            // Nothing has been written, and the result names no order.
            return result;
        case ClashAnswer::NewNumber: {
            // One more than the highest number of this client in both tables: 41 in zakaz and 57
            // in zakar give 58. Rows of zakar count whatever their status, and a table without
            // rows counts as 0.
            long long highest = 0;
            for (const char *sql : {"select max(numzak) from zakaz where (id_client=?)and"
                                    "(status=0)",
                                    "select max(numzak) from zakar where id_client=?"})
                highest = std::max(highest,
                                   platform::QueryValue(db, QLatin1String(sql),
                                                        {ValueOf(lines, 2)})
                                       .toLongLong());
            // a number stored beyond the order numbers overflowed here; the insert refuses it
            highest = std::min(highest, static_cast<long long>(session::OrderNumbers.max));
            lines[1] = QString::number(highest + 1);
            break;
        }
        case ClashAnswer::NewVersion: {
            const QString shown = lines[41] == NullLiteral ? QString() : ShownText(lines[41]);
            const std::optional<QString> version = questions.AskVersion(shown);
            // Cancelling the window or leaving it empty does not end the import: the order goes in
            // with the label it had.
            if (version && !version->isEmpty())
                lines[41] = QuotedLiteral(*version);
            break;
        }
        // The order keeps its number, so the client then has two live orders with the same one.
        case ClashAnswer::Continue:
            break;
        }
    }

    // Shown after the last question that can end the import, so a declined import does not bother
    // the user with it.
    for (int k = 0; k < corrected.checkDesignNotices; ++k)
        questions.Notice(CheckDesignSlot);

    // parts of the ceiling's own texture kept the other database's ids: a texture of another
    // name here, or none
    if (const std::optional<QVariant> plan = ReadLiteral(corrected.tail.fpoint);
        plan && !plan->isNull() && !fileTexture.isNull())
        corrected.tail.fpoint = QuotedLiteral(orders::PlanWithPartTextures(
            plan->toString(), fileTexture.toLongLong(), ValueOf(lines, 4).toLongLong(),
            fileColour.toLongLong(), ValueOf(lines, 7).toLongLong()));

    // The values of the first reading are not reused, because they hold the ids from before the
    // replacements. A version label typed by the user also passes its column's length rule here.
    const auto read = ReadInsertValues(lines, corrected.tail, owner);
    const InsertValues *insert = std::get_if<InsertValues>(&read);
    if (!insert) { // the clash's new number reached beyond the order numbers
        result.refused = std::get<RefusedLine>(read);
        return result;
    }
    // One mark for each column, three columns giving "?,?,?". The values are bound in the same
    // order and never become part of the statement.
    QStringList marks;
    for (qsizetype k = 0; k < insert->columns.size(); ++k)
        marks << QStringLiteral("?");
    platform::Transaction transaction(db, "Inserting the imported order");
    const QSqlQuery query = platform::RunStatement(
        db,
        QStringLiteral("insert into zakaz(%1) values(%2)")
            .arg(insert->columns.join(u','), marks.join(u',')),
        insert->values, "Inserting the imported order");
    // The new row's key is the one the database gave it; no key from the file is used.
    const QVariant id = query.lastInsertId();
    transaction.Commit();
    // Set only after the commit, so a caller that sees Inserted can open the order by its key.
    result.end = ImportEnd::Inserted;
    result.idZakaz = id.toInt();
    result.loadedFromFile = corrected.loadedFromFile;
    return result;
}

} // namespace orderfiles
