#include "session/upgrades.h"

#include "platform/dataset.h"
#include "platform/errors.h"
#include "platform/sqlitedb.h"
#include "platform/transaction.h"
#include "session/numformat.h"
#include "session/schema.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <memory>
#include <optional>

namespace session {

namespace {

bool HasColumn(QSqlDatabase db, const QString &table, const QString &column)
{
    return db.record(table).indexOf(column) >= 0;
}

void Exec(QSqlDatabase db, const QString &sql)
{
    platform::ExecStatement(db, sql);
}

// Every column change applies to the live and the archive table alike, so that archive moves
// copying whole rows keep working.
void AddOrderColumn(QSqlDatabase db, const QString &column, const QString &type)
{
    for (const QString &table : {QStringLiteral("zakaz"), QStringLiteral("zakar")})
        if (!HasColumn(db, table, column))
            Exec(db, QStringLiteral("alter table %1 add %2 %3").arg(table, column, type));
}

} // namespace

void UpgradeSchema(QSqlDatabase db)
{
    // Tables missing altogether are made with the full schema (and their start rows).
    CreateSchema(db);
    if (platform::QueryValue(db, QStringLiteral("select count(*) from zakaz where status=5"))
            .toInt()
        == 0)
        Exec(db, QStringLiteral("insert into zakaz(status) values(5)"));
    AddOrderColumn(db, QStringLiteral("angcurv"), QStringLiteral("TEXT"));
    // SQLite does not limit the length of a text column: the longer note needs no change.
    if (!HasColumn(db, QStringLiteral("faktura"), QStringLiteral("vfakt")))
        Exec(db, QStringLiteral("alter table faktura add vfakt BOOLEAN DEFAULT 0"));
    AddOrderColumn(db, QStringLiteral("pdiag"), QStringLiteral("TEXT"));
    AddOrderColumn(db, QStringLiteral("shovshift"), QStringLiteral("DOUBLE DEFAULT 0"));
    if (!HasColumn(db, QStringLiteral("zakaz"), QStringLiteral("kusady"))) {
        AddOrderColumn(db, QStringLiteral("kusady"), QStringLiteral("DOUBLE DEFAULT 0"));
        Exec(db, QStringLiteral("update zakaz set kusady=kusad"));
    }
    AddOrderColumn(db, QStringLiteral("kusady"), QStringLiteral("DOUBLE DEFAULT 0"));
    // where a split's parts lay when stored; a split stored before has none until it is shown
    AddOrderColumn(db, QStringLiteral("fpartxy"), QStringLiteral("TEXT"));
    for (const QString &column : {QStringLiteral("price"), QStringLiteral("priced")})
        if (!HasColumn(db, QStringLiteral("faktura"), column))
            Exec(db, QStringLiteral("alter table faktura add %1 DOUBLE DEFAULT 0").arg(column));
    if (!HasColumn(db, QStringLiteral("printpar"), QStringLiteral("datatxt"))) {
        Exec(db, QStringLiteral("alter table printpar add datatxt TEXT"));
        InsertWarrantyRows(db);
    }
    platform::ExecStatement(db, QStringLiteral("update printpar set datatxt=? where id_par=9 and "
                                               "(datatxt is null or datatxt='')"),
                            {WarrantyText()});
    if (!HasColumn(db, QStringLiteral("sdparam"), QStringLiteral("versnum"))) {
        Exec(db, QStringLiteral("alter table sdparam add versnum INTEGER"));
        Exec(db, QStringLiteral("update sdparam set versnum=84"));
    }
    // The orders list walks live orders newest first; with years of orders a scan and a sort
    // of the whole table would stand between the start and the first row.
    // The state joins the state names, so that the list is counted from the index alone; the
    // searched columns let a search skip the rows that do not match without reading them.
    for (const QString &table : {QStringLiteral("zakaz"), QStringLiteral("zakar")})
        Exec(db, QStringLiteral("create index if not exists %1_list on %1(status, zakdate, "
                                "numzak, nsatzak, nik, dvers, company, ulica)")
                     .arg(table));
}

namespace {

// Bits of user_version: a file whose numbers were made numbers, whose orders' texts were
// bounded. Another program leaves it at 0.
constexpr int NumbersRepaired = 1;
constexpr int OrderTextsBounded = 2;
constexpr int PicturesScaled = 4;
// Beyond this a real's whole digits are no longer the ones written.
constexpr double WholeDigitsBelow = 1e15;

// The value a stored one stands for in its column; none when it is no number of that column.
std::optional<QVariant> RepairedNumber(const QVariant &value, const NumberColumn &column)
{
    if (value.isNull())
        return column.defaultValue ? std::optional<QVariant>(*column.defaultValue)
                                   : std::optional<QVariant>(value);
    double number = 0;
    if (value.typeId() == QMetaType::Double) {
        number = value.toDouble();
    } else if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
        const std::optional<double> read = ReadTypedValue(value.toString().toStdString());
        if (!read)
            return std::nullopt;
        number = *read;
    } else {
        return value; // whole already
    }
    if (std::trunc(number) == number && std::abs(number) < WholeDigitsBelow)
        return QVariant(static_cast<qint64>(number));
    if (column.whole)
        return std::nullopt; // 7.5 as an order's number: no whole number stands for it
    return QVariant(number);
}

// Whether the value is one this program would store in the column as it is.
QString StoredAsNumber(const NumberColumn &column)
{
    const QString type = QStringLiteral("typeof(%1)").arg(column.column);
    QString sound = QStringLiteral("%1='integer'").arg(type);
    if (!column.whole)
        sound += QStringLiteral(" or %1='real'").arg(type);
    if (!column.defaultValue)
        sound += QStringLiteral(" or %1='null'").arg(type);
    return QStringLiteral("not (%1)").arg(sound);
}

} // namespace

std::vector<qint64> RepairStoredNumbers(QSqlDatabase db)
{
    const int version = platform::QueryValue(db, QStringLiteral("pragma user_version")).toInt();
    if ((version & NumbersRepaired) != 0)
        return {};
    std::map<QString, std::vector<const NumberColumn *>> tables;
    for (const NumberColumn &column : NumberColumns())
        if (HasColumn(db, column.table, column.column))
            tables[column.table].push_back(&column);
    std::vector<qint64> unrepaired;
    platform::Transaction transaction(db, "Making stored numbers numbers");
    for (const auto &[table, columns] : tables) {
        QStringList names, conditions;
        for (const NumberColumn *column : columns) {
            names << column->column;
            conditions << StoredAsNumber(*column);
        }
        QSqlQuery found = platform::RunStatement(
            db,
            QStringLiteral("select rowid, %1 from %2 where %3")
                .arg(names.join(QLatin1Char(',')), table, conditions.join(QStringLiteral(" or "))),
            {}, "Finding numbers stored as another program stores them");
        std::vector<std::pair<QString, QVariantList>> repairs; // written once the walk ends
        while (found.next()) {
            QStringList set;
            QVariantList values;
            bool whole = true;
            for (std::size_t k = 0; k < columns.size(); ++k) {
                const QVariant value = found.value(static_cast<int>(k) + 1);
                const std::optional<QVariant> number = RepairedNumber(value, *columns[k]);
                if (!number)
                    whole = false;
                else if (*number != value || number->typeId() != value.typeId()) {
                    set << columns[k]->column + QStringLiteral("=?");
                    values << *number;
                }
            }
            const qint64 rowid = found.value(0).toLongLong();
            if (!whole && table == QLatin1String("zakaz"))
                unrepaired.push_back(rowid);
            if (set.isEmpty())
                continue;
            values << rowid;
            repairs.emplace_back(QStringLiteral("update %1 set %2 where rowid=?")
                                     .arg(table, set.join(QLatin1Char(','))),
                                 values);
        }
        found.finish();
        for (const auto &[sql, values] : repairs)
            platform::ExecStatement(db, sql, values);
    }
    Exec(db, QStringLiteral("pragma user_version=%1").arg(version | NumbersRepaired));
    transaction.Commit();
    return unrepaired;
}

void CompleteHarpoonRows(QSqlDatabase db)
{
    if (platform::QueryValue(db, QStringLiteral("select count(*) from garpun")).toInt() < 4) {
        Exec(db, QStringLiteral("insert into garpun(garpun) values('visible')"));
        Exec(db, QStringLiteral("insert into garpun(garpun) values('invisible')"));
    }
}

namespace {

// A column of a table with the most its texts may hold; kept: a drawing left as stored.
struct ColumnBound {
    BoundedColumn column;
    bool kept = false;
};

// The texts of one table longer than their columns, column by column, rows in order. A text's
// size comes from its row's header, and only a text of more bytes than its column holds
// characters is read, to count them: reading every text whole to count its characters took
// a third of a second over tens of megabytes. The start shown is read without the rest.
std::vector<CutText> OverlongTexts(QSqlDatabase db, const QString &table,
                                   const std::vector<ColumnBound> &columns,
                                   std::optional<qint64> onlyRow = std::nullopt)
{
    constexpr int StartShown = 30; // enough of a name to know it by
    // each value's type, and a number's length, without loading a text
    QStringList looked;
    for (const ColumnBound &bound : columns)
        looked << QStringLiteral("typeof(%1), case when typeof(%1) in ('integer', 'real') then "
                                 "length(%1) end")
                      .arg(bound.column.column);
    QSqlQuery found = platform::RunStatement(
        db,
        QStringLiteral("select rowid, %1 from %2%3")
            .arg(looked.join(QLatin1Char(',')), table,
                 onlyRow ? QStringLiteral(" where rowid = ?") : QString()),
        onlyRow ? QVariantList{*onlyRow} : QVariantList{}, "Finding texts longer than their columns");
    std::vector<std::unique_ptr<platform::StoredValues>> values;
    for (const ColumnBound &bound : columns)
        values.push_back(
            std::make_unique<platform::StoredValues>(db, table, bound.column.column));
    std::vector<std::vector<CutText>> byColumn(columns.size());
    while (found.next()) {
        const qint64 row = found.value(0).toLongLong();
        for (std::size_t k = 0; k < columns.size(); ++k) {
            const int at = 1 + 2 * static_cast<int>(k);
            const QString type = found.value(at).toString();
            const int longest = columns[k].column.longest;
            std::optional<qint64> length;
            if (type == QLatin1String("integer") || type == QLatin1String("real")) {
                length = found.value(at + 1).toLongLong();
            } else if (type == QLatin1String("text") || type == QLatin1String("blob")) {
                // no more characters than bytes
                const std::optional<qint64> bytes = values[k]->Bytes(row);
                if (bytes && *bytes <= longest)
                    continue;
                length = bytes && type == QLatin1String("blob") ? bytes : values[k]->Characters();
                if (!length) // a file whose texts are UTF-16
                    length = platform::QueryValue(db,
                                                  QStringLiteral("select length(%1) from %2 "
                                                                 "where rowid = ?")
                                                      .arg(columns[k].column.column, table),
                                                  {row})
                                 .toLongLong();
            }
            if (length && *length > longest)
                byColumn[k].push_back({table, columns[k].column.column, row, *length, longest, {},
                                       columns[k].kept});
        }
    }
    found.finish();
    std::vector<CutText> texts;
    for (const std::vector<CutText> &column : byColumn)
        for (CutText text : column) {
            text.start = platform::StoredTextStart(db, table, text.column, text.row, StartShown)
                             .value_or(QString());
            if (text.start.isEmpty()) // a number stored in a text column
                text.start = platform::QueryValue(
                                 db, QStringLiteral("select substr(%1, 1, ?) from %2 where "
                                                    "rowid = ?")
                                         .arg(text.column, table),
                                 {StartShown, text.row})
                                 .toString();
            texts.push_back(text);
        }
    return texts;
}

// The indexes of a table that hold one of the columns, with the statements that make them.
std::vector<std::pair<QString, QString>> IndexesHolding(QSqlDatabase db, const QString &table,
                                                        const QSet<QString> &columns)
{
    std::vector<std::pair<QString, QString>> indexes;
    QSqlQuery found = platform::RunStatement(
        db, QStringLiteral("select name, sql from sqlite_master where type = 'index' and "
                           "tbl_name = ? and sql is not null"),
        {table}, "Finding the indexes of a table");
    while (found.next())
        indexes.emplace_back(found.value(0).toString(), found.value(1).toString());
    found.finish();
    std::erase_if(indexes, [&](const auto &index) {
        QSqlQuery held = platform::RunStatement(
            db, QStringLiteral("select name from pragma_index_info(?)"), {index.first},
            "Reading the columns of an index");
        while (held.next())
            if (columns.contains(held.value(0).toString().toLower()))
                return false;
        return true;
    });
    return indexes;
}

// Cuts the texts found, each row written once with all its cut texts. The cut texts are read
// from the file as far as they stay, not loaded whole; the pages they leave are not
// overwritten, which cost three times the cut itself. An index holding a cut column is made
// anew: taking a text of millions of characters out of it read the text three times over.
void CutTexts(QSqlDatabase db, const std::vector<CutText> &texts)
{
    std::map<std::pair<QString, qint64>, std::vector<const CutText *>> rows;
    std::map<QString, QSet<QString>> cutColumns;
    for (const CutText &text : texts)
        if (!text.kept) {
            rows[{text.table, text.row}].push_back(&text);
            cutColumns[text.table].insert(text.column.toLower());
        }
    std::vector<std::pair<QString, QString>> remade;
    for (const auto &[table, columns] : cutColumns)
        for (const auto &index : IndexesHolding(db, table, columns)) {
            Exec(db, QStringLiteral("drop index %1").arg(index.first));
            remade.push_back(index);
        }
    for (const auto &[row, cut] : rows) {
        QStringList set;
        QVariantList values;
        for (const CutText *text : cut) {
            const std::optional<QString> kept =
                platform::StoredTextStart(db, row.first, text->column, row.second, text->longest);
            set << (kept ? QStringLiteral("%1 = ?") : QStringLiteral("%1 = substr(%1, 1, ?)"))
                       .arg(text->column);
            values << (kept ? QVariant(*kept) : QVariant(text->longest));
        }
        values << row.second;
        platform::ExecStatement(
            db,
            QStringLiteral("update %1 set %2 where rowid = ?")
                .arg(row.first, set.join(QLatin1Char(','))),
            values);
    }
    for (const auto &index : remade)
        Exec(db, index.second);
}

// Whether any of the columns holds a value longer than the column, in the table or in one row
// of it, asked of SQLite alone.
bool HoldsOverlong(QSqlDatabase db, const QString &table, const std::vector<ColumnBound> &columns,
                   std::optional<qint64> onlyRow = std::nullopt)
{
    QStringList longer;
    for (const ColumnBound &bound : columns)
        longer << QStringLiteral("length(%1) > %2")
                      .arg(bound.column.column)
                      .arg(bound.column.longest);
    if (longer.isEmpty())
        return false;
    return platform::QueryValue(db,
                                QStringLiteral("select exists(select 1 from %1 where %2(%3))")
                                    .arg(table,
                                         onlyRow ? QStringLiteral("rowid = ? and ") : QString(),
                                         longer.join(QStringLiteral(" or "))),
                                onlyRow ? QVariantList{*onlyRow} : QVariantList{})
        .toBool();
}

// The orders list's columns, which its index holds: asked of the index alone, they cost a start
// of a hundred thousand orders a few milliseconds, where a look at every column of every row
// reads the whole table. The other columns are looked at as an order is opened.
bool IsListedOrderColumn(const QString &column)
{
    static const QSet<QString> listed = {QStringLiteral("nik"), QStringLiteral("dvers"),
                                         QStringLiteral("company"), QStringLiteral("ulica")};
    return listed.contains(column.toLower());
}

// The text columns of an order table the start and an order's opening bound, each with its
// longest; the drawings, left as stored, only where given.
std::vector<ColumnBound> OrderColumns(QSqlDatabase db, const QString &table,
                                      std::span<const BoundedColumn> orderTexts)
{
    std::vector<ColumnBound> columns;
    for (const BoundedColumn &column : BoundedTextColumns())
        if (column.table == table && HasColumn(db, table, column.column))
            columns.push_back({column, false});
    for (const BoundedColumn &text : orderTexts)
        if (HasColumn(db, table, text.column))
            columns.push_back({{table, text.column, text.longest}, false});
    return columns;
}

// Cuts what was found in one transaction, marking the orders bounded where asked.
void CutInOneTransaction(QSqlDatabase db, const std::vector<CutText> &cut, bool markOrders)
{
    // the pages freed pass through SQLite's own default cache, used over and over; the pages
    // written wait for the commit
    const platform::PageCacheLimit cache(db, 2000);
    const int secureDelete = platform::SecureDelete(db);
    platform::SetSecureDelete(db, 2); // fast: only where it costs no writing
    try {
        platform::Transaction transaction(db, "Cutting texts to their columns");
        CutTexts(db, cut);
        if (markOrders)
            Exec(db,
                 QStringLiteral("pragma user_version=%1")
                     .arg(platform::QueryValue(db, QStringLiteral("pragma user_version")).toInt() |
                          OrderTextsBounded));
        transaction.Commit();
    } catch (...) {
        platform::SetSecureDelete(db, secureDelete);
        throw;
    }
    platform::SetSecureDelete(db, secureDelete);
}

bool IsOrderTable(const QString &table)
{
    return table == QLatin1String("zakaz") || table == QLatin1String("zakar");
}

} // namespace

std::vector<CutText> CutOverlongTexts(QSqlDatabase db, std::span<const BoundedColumn> drawings,
                                      std::span<const BoundedColumn> orderTexts)
{
    const bool ordersBounded =
        (platform::QueryValue(db, QStringLiteral("pragma user_version")).toInt() &
         OrderTextsBounded) != 0;
    // the tables in the order the schema gives them, each with its columns
    std::vector<std::pair<QString, std::vector<ColumnBound>>> tables;
    const auto add = [&](const BoundedColumn &column, bool kept) {
        if (ordersBounded && IsOrderTable(column.table) && kept)
            return; // its drawings said once
        if (!HasColumn(db, column.table, column.column))
            return; // an older file's table without it
        auto table = std::find_if(tables.begin(), tables.end(),
                                  [&](const auto &entry) { return entry.first == column.table; });
        if (table == tables.end())
            table = tables.insert(tables.end(), {column.table, {}});
        table->second.push_back({column, kept});
    };
    for (const BoundedColumn &column : BoundedTextColumns())
        add(column, false);
    for (const QString &table : {QStringLiteral("zakaz"), QStringLiteral("zakar")}) {
        for (const BoundedColumn &text : orderTexts)
            add({table, text.column, text.longest}, false);
        for (const BoundedColumn &drawing : drawings)
            add({table, drawing.column, drawing.longest}, true);
    }
    // the texts' pages read in place, not each copied out by a call of its own
    const platform::MappedReading mapped(db, qint64(1) << 30);
    std::vector<CutText> cut;
    for (const auto &[table, columns] : tables) {
        if (ordersBounded && IsOrderTable(table)) {
            std::vector<ColumnBound> listed;
            std::copy_if(columns.begin(), columns.end(), std::back_inserter(listed),
                         [](const ColumnBound &bound) {
                             return IsListedOrderColumn(bound.column.column);
                         });
            // a name written too long since, by another program, is cut before the list shows it
            if (!HoldsOverlong(db, table, listed))
                continue;
        }
        const std::vector<CutText> found = OverlongTexts(db, table, columns);
        cut.insert(cut.end(), found.begin(), found.end());
    }
    const bool toCut = std::any_of(cut.begin(), cut.end(), [](const CutText &text) {
        return !text.kept;
    });
    if (!toCut && ordersBounded)
        return cut;
    CutInOneTransaction(db, cut, !ordersBounded);
    // one table's listing: what was cut or kept, column by column as the tables give them
    std::stable_sort(cut.begin(), cut.end(), [](const CutText &a, const CutText &b) {
        return a.kept < b.kept;
    });
    return cut;
}

std::vector<CutText> CutOverlongOrderTexts(QSqlDatabase db, const QString &table,
                                           qint64 idZakaz,
                                           std::span<const BoundedColumn> orderTexts)
{
    if (!IsOrderTable(table))
        return {};
    const QVariant found = platform::QueryValue(
        db, QStringLiteral("select rowid from %1 where id_zakaz = ?").arg(table), {idZakaz});
    if (found.isNull())
        return {};
    const qint64 row = found.toLongLong();
    const std::vector<ColumnBound> columns = OrderColumns(db, table, orderTexts);
    if (!HoldsOverlong(db, table, columns, row))
        return {};
    std::vector<CutText> cut = OverlongTexts(db, table, columns, row);
    CutInOneTransaction(db, cut, false);
    return cut;
}

QString CutTextsText(const std::vector<CutText> &cut, std::span<const QString> msgText)
{
    constexpr std::size_t HeadSlot = 392; // "Texts ... longer than their columns were cut ...%1"
    constexpr std::size_t LineSlot = 393; // "«%1…» (%2, row %3): %4 characters, now %5"
    constexpr std::size_t KeptHeadSlot = 395; // "Drawings ... left as stored ...%1"
    constexpr std::size_t KeptLineSlot = 396; // "«%1…» (%2, row %3): %4 characters, ... %5"
    constexpr std::size_t LinesShown = 10;
    if (msgText.size() <= KeptLineSlot)
        return {};
    QStringList parts;
    for (const bool kept : {false, true}) {
        QStringList lines;
        std::size_t count = 0;
        for (const CutText &text : cut) {
            if (text.kept != kept)
                continue;
            if (++count <= LinesShown)
                lines << msgText[kept ? KeptLineSlot : LineSlot].arg( // in one pass: a stored
                    text.start, text.table + QLatin1Char('.') + text.column, // text may hold "%2"
                    QString::number(text.row), QString::number(text.length),
                    QString::number(text.longest));
        }
        if (count > LinesShown)
            lines << QStringLiteral("…");
        if (count > 0)
            parts << msgText[kept ? KeptHeadSlot : HeadSlot].arg(lines.join(QLatin1Char('\n')));
    }
    return parts.join(QStringLiteral("\n\n"));
}

bool StoredPicturesScaled(QSqlDatabase db)
{
    return (platform::QueryValue(db, QStringLiteral("pragma user_version")).toInt() &
            PicturesScaled) != 0;
}

void MarkStoredPicturesScaled(QSqlDatabase db)
{
    const int version = platform::QueryValue(db, QStringLiteral("pragma user_version")).toInt();
    Exec(db, QStringLiteral("pragma user_version=%1").arg(version | PicturesScaled));
}

void RenameStatesAndHarpoons(QSqlDatabase db, int langIndex)
{
    struct Names {
        const char *states[3];
        const char *harpoons[5];
    };
    // every language names every harpoon: a name left unchanged kept the language before's
    static const Names table[5] = {
        // Russian names the harpoons as the start rows do; its states were once left English
        {{"новый", "в производстве", "изготовлен"},
         {"белый", "черный", "без гарпуна", "видимый", "невидимый"}},
        {{"new", "in production", "produced"},
         {"white", "black", "without harpoon", "visible", "invisible"}},
        {{"nuovo", "in fabbrica", "emesso"},
         {"bianco", "nero", "senza un arpione", "visibile", "invisibile"}},
        {{"nouvelle", "fabriquer", "rendue"},
         {"blanc", "noir", "sans harpoon", "visible", "invisibles"}},
        {{"nuevo", "la fabricacion", "dictada"},
         {"blanco", "negro", "sin un arpon", "visible", "invisible"}},
    };
    if (langIndex < 0 || langIndex > 4)
        return;
    const Names &names = table[langIndex];
    for (int state = 0; state < 3; ++state)
        platform::ExecStatement(db, QStringLiteral("update statuszak set statuszak=? where "
                                                   "id_statzak=?"),
                                {QString::fromUtf8(names.states[state]), state + 1});
    // Italian renames the harpoons in the order 1, 2, 4, 5, 3; the result is the same
    for (int harpoon = 0; harpoon < 5; ++harpoon)
        platform::ExecStatement(db, QStringLiteral("update garpun set garpun=? where id_garpun=?"),
                                {QString::fromUtf8(names.harpoons[harpoon]), harpoon + 1});
}

} // namespace session
