/*
 * Fills the seven sheets of the orders report from one condition, built from the chosen boxes,
 * period and company. The catalogue names and the matching orders are read first into memory, and
 * the sheets then work from that list; the states sheet alone goes back to the database, for its
 * counts. Each sheet writes to whichever sheet of the workbook is selected, so selection has to
 * come before the headings and the rows. Row loops report progress as they go, and a refusal there
 * unwinds by exception to FillAnalyticReport, which answers false. Database failures are not
 * caught here and reach the caller.
 */
#include "reports/analytics.h"

#include "platform/dataset.h"
#include "platform/sqlitedb.h"
#include "platform/storedvalue.h"
#include "reports/workbook.h"
#include "session/orderfields.h"

#include <QSqlError>
#include <QSqlQuery>

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <optional>
#include <cmath>

namespace reports {

namespace {

// Positions in the message list handed in by the caller. Some name the first of a run: SlotVisible
// covers 106 to 108 for harpoon kinds 1 to 3, and SlotNew covers 109 to 111 for states 1 to 3. The
// list is indexed without a bounds check, so it must reach at least slot 119.
constexpr int SlotAllCompanies = 92, SlotAllOrders = 94, SlotPeriodFrom = 103, SlotOnCompany = 104;
constexpr int SlotAboutOrders = 105, SlotVisible = 106, SlotNew = 109, SlotTotal = 112;
constexpr int SlotAboutTextures = 113, SlotAboutProduction = 114, SlotAboutStates = 115;
constexpr int SlotOnDate = 116, SlotAboutClients = 117, SlotAboutTextures2 = 118, SlotAboutStaff = 119;
// The totals label of the production, clients and staff sheets; the orders and material sheets
// take theirs from the message list.
const QString Total = QString::fromUtf8("Итого");

// Looks shared by the sheets. The two with decimals are for sums; a plain Framed number sets no
// decimals of its own.
const CellLook Framed{.border = true};
const CellLook FramedBold{.bold = true, .border = true};
const CellLook FramedDate{.border = true, .date = true};
const CellLook FramedSum{.border = true, .decimals = 1};
const CellLook FramedBoldSum{.bold = true, .border = true, .decimals = 1};

// The whole day number as text, ready to be put straight into SQL. Dropping the fraction makes the
// bound fall at the start of the day.
QString Day(const QDate &date)
{
    return QString::number(static_cast<long long>(std::floor(platform::DayNumber(date))));
}

// Prepares, binds and executes in one step, so callers only walk the rows. Values are bound by
// position: params must follow the order of the question marks in sql, and an empty list suits a
// statement without any.
QSqlQuery Run(const QSqlDatabase &db, const QString &sql, const QVariantList &params)
{
    QSqlQuery query(db);
    // Qt wants this set before the query is prepared. Rows are then not cached, which matters for
    // a long order list, but the callers can only step forward through them.
    query.setForwardOnly(true);
    query.prepare(sql);
    for (const QVariant &param : params)
        query.addBindValue(param);
    if (!query.exec())
        platform::ThrowStatementError(db, query.lastError(), QStringLiteral("Reading the report's orders"));
    return query;
}

// A label and its value with a blank between them, where the label's text has none of its own
// ("In data" used to run into the date).
QString Labelled(const QString &label, const QString &value)
{
    // The empty test has to come first, because back() may not be called on an empty string. An
    // empty label gives the value alone, without a leading blank.
    return label.isEmpty() || label.back().isSpace() ? label + value
                                                     : label + QLatin1Char(' ') + value;
}

// Builds the order's number as the sheets show it: "AB", 12 and "2" give "AB-12-2", and an empty
// or null last part gives "AB-12". A null numzak reads as 0.
QString Title(const QVariant &nik, const QVariant &numzak, const QVariant &dvers)
{
    QString title = nik.toString() + QLatin1Char('-') + QString::number(numzak.toInt());
    if (!dvers.toString().isEmpty())
        title += QLatin1Char('-') + dvers.toString();
    return title;
}

// The day of a day number, as DateTimeFromDayNumber gives it, without its clock: a local
// time read the time zone files for every one of 100,000 orders.
QString ShortDate(double day)
{
    static const QDate dayZero(1899, 12, 30);
    const double days = std::floor(day);
    // A fraction within half a millisecond of midnight rounds up to a full 86,400,000 ms and so
    // belongs to the next day. Without this, a time stored a hair under a whole number would show
    // the day before.
    const bool nextDay = std::llround((day - days) * 86400000.0) >= 86400000;
    const QDate date = dayZero.addDays(static_cast<qint64>(days) + (nextDay ? 1 : 0));
    // Day 45000.75 floors to 45000, which is 15 March 2023, and gives "15.03.23"; the year keeps
    // its last two digits.
    return QStringLiteral("%1.%2.%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year() % 100, 2, 10, QLatin1Char('0'));
}

// The formula adding count rows of one column, from firstRow on: 8 and 3 cover rows 8 to 10. count
// must be at least 1, or the range would run backwards into the row above, which is why the sheets
// leave before their totals when they have no rows.
QString Sum(int firstRow, int count, int column)
{
    const QString name = Workbook::ColumnName(column);
    return QStringLiteral("SUM(%1%2:%1%3)").arg(name).arg(firstRow).arg(firstRow + count - 1);
}

// Thrown when the progress asks to stop: nothing of the report is to be kept.
struct ReportStopped { };

// Passes on the share done in whole percent, rounded down: 2048 of 10,000 gives 20. A count of
// zero is reported as 100 rather than divided by. With no callback set, nothing is reported and
// the report cannot be stopped.
void Progress(const ReportProgress &progress, const QString &label, size_t done, size_t count)
{
    if (progress && !progress(label, count == 0 ? 100 : static_cast<int>(done * 100 / count)))
        throw ReportStopped();
}

// One order of the report's list, as its sheets read it.
struct ListedOrder {
    // Breaks ties between groups with equal area, through the smallest id each group holds.
    qint64 idZakaz = 0;
    // Dates stay day numbers with the time as fraction, so they can go into date cells
    // unconverted.
    double zakdate = 0;
    QString title, company;
    QVariant nik, companyValue; // as stored, null included: the clients sheet groups by them
    QVariant texture, colour;   // id_faktura and id_color as stored
    double sopl = 0, susad = 0, splen = 0, splenm = 0, pusad = 0, dcut = 0, dscut = 0;
    // Kept as a variant so that the production sheet can tell a missing value from a stored zero.
    QVariant dang;
    QString textureColour, textureName;
    int garpun = 0, state = 0;
    // Variants because the staff sheet skips a null name, while an empty one is still counted.
    QVariant namezamer, namesost, nameizg;
    // A null date is read as 0, so the sheets take any value not above zero as "no date".
    double dateproiz = 0, dateizg = 0;
};

// A whole-number key as "=" in SQL finds it; none for a null, a fraction or a text that is no
// number.
std::optional<qint64> Key(const QVariant &value)
{
    return platform::StoredWholeNumber(value);
}

// The catalogue's names, read once: a texture's of its first row by status, a colour's of its
// first row (any status) and of its first live row, and the live texture colours.
struct CatalogueNames {
    QHash<qint64, QString> texture, colour, liveColour;
    // Pairs are texture first, colour second; lookups must use the same order.
    QSet<std::pair<qint64, qint64>> liveLinks;
};

CatalogueNames ReadCatalogueNames(const QSqlDatabase &db)
{
    CatalogueNames names;
    // The sort decides which name wins: the loop keeps the first row it meets for an id, so the
    // row with the lowest status is taken, and among equals the oldest rowid.
    QSqlQuery textures = Run(db,
        QStringLiteral("select id_server, name from faktura "
                       "order by status, rowid"),
        {});
    while (textures.next())
        if (const std::optional<qint64> key = Key(textures.value(0));
            key && !names.texture.contains(*key))
            names.texture.insert(*key, textures.value(1).toString());
    QSqlQuery colours =
        Run(db, QStringLiteral("select id_server, name, status from mcolor order by rowid"), {});
    while (colours.next()) {
        const std::optional<qint64> key = Key(colours.value(0));
        // Rows without a usable whole-number id could never match an order's key, so they are left
        // out.
        if (!key)
            continue;
        // Both maps are filled from the same pass but by different rules. If an id has a row "Red"
        // with status 1 and then "Dark red" with status 0, colour holds "Red" and liveColour "Dark
        // red".
        if (!names.colour.contains(*key))
            names.colour.insert(*key, colours.value(1).toString());
        // "status = 0" as SQL compares it: a status of 0.4 is not live
        if (Key(colours.value(2)) == 0 && !names.liveColour.contains(*key))
            names.liveColour.insert(*key, colours.value(1).toString());
    }
    QSqlQuery links =
        Run(db, QStringLiteral("select id_faktura, id_color from faktwc where status = 0"), {});
    while (links.next()) {
        const std::optional<qint64> texture = Key(links.value(0)), colour = Key(links.value(1));
        if (texture && colour)
            names.liveLinks.insert({*texture, *colour});
    }
    return names;
}

// The report's orders, read once for every sheet, oldest first.
std::vector<ListedOrder> ReadOrders(const QSqlDatabase &db, const BoundStatement &condition,
    const CatalogueNames &names, const QString &label, const ReportProgress &progress)
{
    // Counted beforehand with the same condition, to give the progress its total and to size the
    // list once.
    const int total = platform::QueryValue(
        db, QStringLiteral("select count(*) from zakaz where ") + condition.sql, condition.params)
                          .toInt();
    // The values are read below by position, 0 to 22, so a column added or moved here shifts the
    // indexes there. The condition is appended after arg() has filled the markers, so arg() never
    // touches its text. The id as second sort key gives orders of the same moment a fixed
    // sequence.
    QSqlQuery query = Run(db,
        QStringLiteral(
            "select zakaz.zakdate, %1, zakaz.numzak, %2, %3, zakaz.sopl, zakaz.id_faktura, "
            "zakaz.id_color, zakaz.id_garpun, zakaz.nsatzak, zakaz.susad, zakaz.splen, "
            "zakaz.splenm, zakaz.pusad, zakaz.dcut, zakaz.dscut, zakaz.dang, %4, %5, %6, "
            "zakaz.dateproiz, zakaz.dateizg, zakaz.id_zakaz from zakaz where ")
                .arg(session::BoundedOrderText(QStringLiteral("nik")),
                     session::BoundedOrderText(QStringLiteral("Dvers")),
                     session::BoundedOrderText(QStringLiteral("company")),
                     session::BoundedOrderText(QStringLiteral("namezamer")),
                     session::BoundedOrderText(QStringLiteral("namesost")),
                     session::BoundedOrderText(QStringLiteral("nameizg"))) +
            condition.sql + QStringLiteral(" order by zakaz.zakdate, zakaz.id_zakaz"),
        condition.params);
    std::vector<ListedOrder> orders;
    // Only a hint for memory: the list still grows if more rows arrive than were counted.
    orders.reserve(static_cast<size_t>(std::max(total, 0)));
    while (query.next()) {
        ListedOrder o;
        o.zakdate = query.value(0).toDouble();
        o.nik = query.value(1);
        o.title = Title(query.value(1), query.value(2), query.value(3));
        o.companyValue = query.value(4);
        o.company = o.companyValue.toString();
        o.sopl = query.value(5).toDouble();
        o.texture = query.value(6);
        o.colour = query.value(7);
        // a texture of any row of the catalogue, a colour only of the live ones
        const std::optional<qint64> texture = Key(o.texture), colour = Key(o.colour);
        // A missing key is mapped to the end iterator, so "no key" and "key not in the catalogue"
        // take the same path. An unknown texture leaves both names empty; a known texture with an
        // unknown or dead colour keeps textureName but leaves textureColour empty.
        const auto textureName =
            texture ? names.texture.constFind(*texture) : names.texture.constEnd();
        if (textureName != names.texture.constEnd()) {
            o.textureName = *textureName;
            const auto colourName =
                colour ? names.liveColour.constFind(*colour) : names.liveColour.constEnd();
            if (colourName != names.liveColour.constEnd())
                o.textureColour = *textureName + QLatin1Char('/') + *colourName;
        }
        o.garpun = query.value(8).toInt();
        o.state = query.value(9).toInt();
        o.susad = query.value(10).toDouble();
        o.splen = query.value(11).toDouble();
        o.splenm = query.value(12).toDouble();
        o.pusad = query.value(13).toDouble();
        o.dcut = query.value(14).toDouble();
        o.dscut = query.value(15).toDouble();
        o.dang = query.value(16);
        o.namezamer = query.value(17);
        o.namesost = query.value(18);
        o.nameizg = query.value(19);
        o.dateproiz = query.value(20).toDouble();
        o.dateizg = query.value(21).toDouble();
        o.idZakaz = query.value(22).toLongLong();
        orders.push_back(std::move(o));
        // Reporting once per 1024 orders keeps the callback from slowing the read; it also means
        // that a shorter list cannot be stopped while it is being read.
        if (orders.size() % 1024 == 0)
            Progress(progress, label, orders.size(), static_cast<size_t>(total));
    }
    return orders;
}

// Kinds 1 to 3 map to slots 106 to 108; any other kind, including the 0 read from a null, gives an
// empty text instead of an index outside the run.
QString Harpoon(int kind, const std::vector<QString> &msg)
{
    return kind >= 1 && kind <= 3 ? msg[static_cast<size_t>(SlotVisible + kind - 1)] : QString();
}

// Writes the three heading lines into the first column of the selected sheet; the row numbers are
// the same on every sheet.
void Headings(Workbook &book, const ReportHeadings &headings)
{
    book.SetText(3, 1, headings.kind);
    book.SetText(4, 1, headings.company);
    book.SetText(5, 1, headings.period);
}

// One row per order from row 8, with a totals row directly beneath the last one.
void OrdersSheet(Workbook &book, const std::vector<ListedOrder> &orders, const std::vector<QString> &msg,
                 const ReportProgress &progress)
{
    constexpr int first = 8;
    int row = first;
    for (const ListedOrder &o : orders) {
        // Doubles as the place where the user can stop: it runs before each row, and the row
        // offset is the number of orders already written.
        Progress(progress, msg[SlotAboutOrders], static_cast<size_t>(row - first), orders.size());
        book.SetNumber(row, 1, row - first + 1, Framed);
        book.SetNumber(row, 2, o.zakdate, FramedDate);
        book.SetText(row, 3, o.title, Framed);
        book.SetText(row, 4, o.company, Framed);
        book.SetNumber(row, 5, o.sopl, Framed);
        book.SetText(row, 6, o.textureColour, Framed);
        book.SetText(row, 7, Harpoon(o.garpun, msg), Framed);
        // The state text comes from slots 109 to 111; a state outside 1 to 3 leaves the framed
        // cell with an empty text.
        book.SetText(row, 8, o.state >= 1 && o.state <= 3 ? msg[static_cast<size_t>(SlotNew + o.state - 1)] : QString(), Framed);
        book.SetText(row, 9, QStringLiteral(" "), Framed);
        ++row;
    }
    // No orders means no totals row, since its formula would have no rows to add up.
    if (orders.empty())
        return;
    const int n = static_cast<int>(orders.size());
    // Fills the columns beside the label in 4 and the formula in 5, so the frame runs across the
    // whole totals row.
    for (int column : {1, 2, 3, 6, 7, 8, 9})
        book.SetText(row, column, QStringLiteral(" "), Framed);
    book.SetText(row, 4, msg[SlotTotal], FramedBold);
    book.SetFormula(row, 5, Sum(first, n, 5), FramedBoldSum);
}

// Like the orders sheet but from row 11, with the order's measured areas and with pusad spread
// over two columns by harpoon kind.
void MaterialSheet(Workbook &book, const std::vector<ListedOrder> &orders, const std::vector<QString> &msg,
                   const ReportProgress &progress)
{
    constexpr int first = 11;
    int row = first;
    for (const ListedOrder &o : orders) {
        Progress(progress, msg[SlotAboutTextures], static_cast<size_t>(row - first), orders.size());
        book.SetNumber(row, 1, row - first + 1, Framed);
        book.SetNumber(row, 2, o.zakdate, FramedDate);
        book.SetText(row, 3, o.title, Framed);
        book.SetText(row, 4, o.company, Framed);
        book.SetNumber(row, 5, o.sopl, Framed);
        book.SetText(row, 6, o.textureColour, Framed);
        book.SetNumber(row, 7, o.susad, Framed);
        book.SetNumber(row, 8, o.splenm, Framed);
        book.SetNumber(row, 9, o.splen, Framed);
        // Column 10 belongs to kind 1 and column 11 to kind 2. An order of kind 1 with pusad 4.5
        // writes 4.5 and 0, kind 3 writes 0 in both, and an order with no known kind leaves both
        // empty, so "none" stays distinct from zero.
        for (const auto &[column, kind] : {std::pair{10, 1}, std::pair{11, 2}}) {
            if (o.garpun == kind)
                book.SetNumber(row, column, o.pusad, Framed);
            else if (o.garpun >= 1 && o.garpun <= 3)
                book.SetNumber(row, column, 0, Framed);
            else
                book.SetEmpty(row, column, Framed);
        }
        book.SetText(row, 12, QStringLiteral(" "), Framed);
        ++row;
    }
    if (orders.empty())
        return;
    const int n = static_cast<int>(orders.size());
    for (int column : {1, 2, 3})
        book.SetText(row, column, QStringLiteral(" "), Framed);
    book.SetText(row, 4, msg[SlotTotal], FramedBold);
    // Columns 10 and 11 can be summed although some of their cells are empty: SUM passes over
    // those.
    for (int column : {5, 7, 8, 9, 10, 11})
        book.SetFormula(row, column, Sum(first, n, column), FramedBoldSum);
    for (int column : {6, 12})
        book.SetText(row, column, QStringLiteral(" "), FramedBold);
}

// One row per order from row 11, giving the cutting figures, the three people and the two
// production dates. It shows the texture's name alone, so the name appears even where the colour
// is not live.
void ProductionSheet(Workbook &book, const std::vector<ListedOrder> &orders, const std::vector<QString> &msg,
                     const ReportProgress &progress)
{
    constexpr int first = 11;
    int row = first;
    for (const ListedOrder &o : orders) {
        Progress(progress, msg[SlotAboutProduction], static_cast<size_t>(row - first), orders.size());
        book.SetNumber(row, 1, row - first + 1, Framed);
        book.SetNumber(row, 2, o.zakdate, FramedDate);
        book.SetText(row, 3, o.title, Framed);
        book.SetText(row, 4, o.textureName, Framed);
        book.SetNumber(row, 5, o.susad, Framed);
        if (o.dang.isNull())
            book.SetEmpty(row, 6, Framed);
        else
            book.SetNumber(row, 6, o.dang.toDouble(), Framed);
        book.SetText(row, 7, Harpoon(o.garpun, msg), Framed);
        // Unlike the material sheet, kinds 1 and 2 share this one column; kind 3 is written as 0
        // and an unknown kind stays empty.
        if (o.garpun == 1 || o.garpun == 2)
            book.SetNumber(row, 8, o.pusad, Framed);
        else if (o.garpun == 3)
            book.SetNumber(row, 8, 0, Framed);
        else
            book.SetEmpty(row, 8, Framed);
        book.SetNumber(row, 9, o.dscut, Framed);
        book.SetNumber(row, 10, o.dcut, Framed);
        book.SetText(row, 11, o.namezamer.toString(), Framed);
        book.SetText(row, 12, o.namesost.toString(), Framed);
        // Without this test a missing date would be written as day 0 and shown as a date at the
        // very start of the calendar.
        if (o.dateproiz > 0)
            book.SetNumber(row, 13, o.dateproiz, FramedDate);
        else
            book.SetText(row, 13, QStringLiteral(" "), Framed);
        book.SetText(row, 14, o.nameizg.toString(), Framed);
        if (o.dateizg > 0)
            book.SetNumber(row, 15, o.dateizg, FramedDate);
        else
            book.SetText(row, 15, QStringLiteral(" "), Framed);
        book.SetText(row, 16, QStringLiteral(" "), Framed);
        ++row;
    }
    if (orders.empty())
        return;
    const int n = static_cast<int>(orders.size());
    for (int column : {1, 2, 3})
        book.SetText(row, column, QStringLiteral(" "), Framed);
    book.SetText(row, 4, Total, FramedBold);
    // dang in column 6 is left out of the sums and gets a blank below.
    for (int column : {5, 8, 9, 10})
        book.SetFormula(row, column, Sum(first, n, column), FramedBoldSum);
    for (int column : {6, 7})
        book.SetText(row, column, QStringLiteral(" "), FramedBold);
    for (int column = 11; column <= 16; ++column)
        book.SetText(row, column, QStringLiteral(" "), Framed);
}

// Shows today's count of orders by state, then lists the orders whose state is below 3. With no
// orders in the report, even the date and the counts are left out.
void StatesSheet(Workbook &book, const QSqlDatabase &db, const std::vector<ListedOrder> &orders,
                 const ReportOptions &options, const std::vector<QString> &msg, const QDate &today,
                 const ReportProgress &progress)
{
    if (orders.empty())
        return;
    book.SetText(8, 2, Labelled(msg[SlotOnDate], today.toString(QStringLiteral("dd.MM.yyyy"))));
    for (int state = 1; state <= 3; ++state) {
        // These counts follow the company but neither the period nor the chosen boxes, so they may
        // well be larger than the list beneath them.
        QString sql = QStringLiteral("select count(*) from zakaz where nsatzak = ? and status = 0");
        // The state is bound first and the company after it, matching the order in which their
        // question marks enter the text.
        QVariantList params{state};
        if (options.company) {
            sql += QStringLiteral(" and company = ?");
            params << *options.company;
        }
        QSqlQuery count = Run(db, sql, params);
        // States 1, 2 and 3 go to rows 9, 10 and 11.
        if (count.next())
            book.SetNumber(8 + state, 3, count.value(0).toDouble());
    }
    int row = 17;
    size_t done = 0;
    for (const ListedOrder &o : orders) {
        // done counts skipped orders too, so the percentage follows the whole list and not the
        // rows written.
        Progress(progress, msg[SlotAboutStates], done++, orders.size());
        // State 0, which a null reads as, and other values below 3 are listed along with 1 and 2.
        if (o.state >= 3)
            continue;
        // The list starts at row 17, so row - 16 numbers it from 1 without gaps for the skipped
        // orders.
        book.SetNumber(row, 1, row - 16, Framed);
        book.SetText(row, 2, o.title, Framed);
        // Dates are written as text on this sheet, not as date cells.
        book.SetText(row, 3, ShortDate(o.zakdate), Framed);
        book.SetText(row, 4, o.namezamer.toString(), Framed);
        book.SetText(row, 5, o.namesost.toString(), Framed);
        book.SetText(row, 6, o.dateproiz > 0 ? ShortDate(o.dateproiz) : QStringLiteral(" "), Framed);
        book.SetText(row, 7, QStringLiteral(" "), Framed);
        ++row;
    }
}

// A group of orders with its running figures, used in two ways: for a client, first is nik and
// second the company; for a texture or a colour, first is the name and key its catalogue id.
// Groups are created with positional values, so the order of the fields matters.
struct Grouped {
    QString first, second;
    double count = 0;
    // Index 0 is the area in both uses and decides the ranking; the clients sheet leaves the other
    // three at zero.
    std::array<double, 4> sums{};
    qint64 key = 0;
    qint64 firstOrder = 0; // the smallest order key of the group
    QByteArray order;      // what the group is ordered by, as the database compares texts
};

// Larger area first; equal areas keep the order they came in.
void ByAreaLargestFirst(std::vector<Grouped> &groups)
{
    std::stable_sort(groups.begin(), groups.end(),
        [](const Grouped &a, const Grouped &b) { return a.sums[0] > b.sums[0]; });
}

// The four sums of the textures sheet, an order's share added.
void AddFourSums(std::array<double, 4> &sums, const ListedOrder &o)
{
    // With sopl 10, susad 8, splen 9 and splenm 12 the shares are 10, 8, 3 and 1. The indexes
    // follow the sheet's columns 4 to 7.
    sums[0] += o.sopl;
    sums[1] += o.susad;
    sums[2] += o.splenm - o.splen;
    sums[3] += o.splen - o.susad;
}

// Groups the orders by nik and company in one pass, ranks the groups by area and writes them from
// row 12 with totals beneath.
void ClientsSheet(Workbook &book, const std::vector<ListedOrder> &orders,
    const std::vector<QString> &msg, const ReportProgress &progress)
{
    // empty and missing names are one group; every order counts, whatever its ids
    std::vector<Grouped> clients;
    // Holds positions in clients, not pointers, because the vector may move its elements whenever
    // it grows.
    QHash<std::pair<QString, QString>, size_t> found;
    for (const ListedOrder &o : orders) {
        const std::pair<QString, QString> key{o.nik.toString(), o.company};
        auto at = found.constFind(key);
        if (at == found.constEnd()) {
            at = found.insert(key, clients.size());
            clients.push_back({key.first, key.second, 0, {}, 0, o.idZakaz, key.first.toUtf8()});
        }
        // Taken only after a possible push_back, which could otherwise leave the reference
        // dangling.
        Grouped &client = clients[*at];
        client.count += 1;
        client.sums[0] += o.sopl;
        client.firstOrder = std::min(client.firstOrder, o.idZakaz);
    }
    if (clients.empty())
        return;
    // Sets the order that equal areas will keep: by the name's UTF-8 bytes, then by the earliest
    // order id. It must run before the sort by area, which is stable and so preserves it.
    std::sort(clients.begin(), clients.end(), [](const Grouped &a, const Grouped &b) {
        return a.order != b.order ? a.order < b.order : a.firstOrder < b.firstOrder;
    });
    ByAreaLargestFirst(clients);
    constexpr int first = 12;
    int row = first;
    for (const Grouped &client : clients) {
        Progress(progress, msg[SlotAboutClients], static_cast<size_t>(row - first), clients.size());
        book.SetNumber(row, 1, row - first + 1, Framed);
        book.SetText(row, 2, client.second, Framed);
        book.SetText(row, 3, client.first, Framed);
        book.SetNumber(row, 4, client.count, Framed);
        book.SetNumber(row, 5, client.sums[0], FramedSum);
        ++row;
    }
    const int n = static_cast<int>(clients.size());
    book.SetText(row, 1, QStringLiteral(" "), Framed);
    book.SetText(row, 2, QStringLiteral(" "), Framed);
    book.SetText(row, 3, Total, FramedBold);
    // The number of orders is a whole number, so this total takes the look without decimals.
    book.SetFormula(row, 4, Sum(first, n, 4), FramedBold);
    book.SetFormula(row, 5, Sum(first, n, 5), FramedBoldSum);
}

void TexturesSheet(Workbook &book, const std::vector<ListedOrder> &orders,
    const CatalogueNames &names, const std::vector<QString> &msg, const ReportProgress &progress)
{
    // the textures the catalogue holds, each with its live colours by name; an order of a colour
    // the catalogue lacks, or no longer of the texture, counts in its texture alone
    std::vector<Grouped> textures;
    QHash<qint64, size_t> found;
    // Both colour vectors run parallel to textures: position i in each belongs to texture i, so
    // the three have to grow together.
    std::vector<std::vector<Grouped>> colours;
    std::vector<QHash<qint64, size_t>> coloursFound;
    for (const ListedOrder &o : orders) {
        const std::optional<qint64> key = Key(o.texture);
        // An order whose texture is missing from the catalogue appears nowhere on this sheet, so
        // the sheet's areas may add up to less than the orders sheet's total.
        if (!key || !names.texture.contains(*key))
            continue;
        auto at = found.constFind(*key);
        if (at == found.constEnd()) {
            at = found.insert(*key, textures.size());
            textures.push_back({names.texture.value(*key), {}, 0, {}, *key, o.idZakaz, {}});
            colours.emplace_back();
            coloursFound.emplace_back();
        }
        Grouped &texture = textures[*at];
        // Added before the colour is examined, so a texture's figures can exceed the sum of its
        // colour rows.
        AddFourSums(texture.sums, o);
        texture.firstOrder = std::min(texture.firstOrder, o.idZakaz);
        const std::optional<qint64> colour = Key(o.colour);
        if (!colour || !names.colour.contains(*colour) ||
            !names.liveLinks.contains({*key, *colour}))
            continue;
        QHash<qint64, size_t> &ofTexture = coloursFound[*at];
        auto colourAt = ofTexture.constFind(*colour);
        if (colourAt == ofTexture.constEnd()) {
            const QString name = names.colour.value(*colour);
            colourAt = ofTexture.insert(*colour, colours[*at].size());
            colours[*at].push_back({name, {}, 0, {}, *colour, o.idZakaz, name.toUtf8()});
        }
        AddFourSums(colours[*at][*colourAt].sums, o);
    }
    // Positions are sorted instead of the textures themselves, since moving the textures would
    // break their match with the colour vectors.
    std::vector<size_t> ranked(textures.size());
    for (size_t i = 0; i < ranked.size(); ++i)
        ranked[i] = i;
    // The earliest order id comes first and the area second: the later stable sort lets this order
    // stand between textures of equal area.
    std::sort(ranked.begin(), ranked.end(), [&textures](size_t a, size_t b) {
        return textures[a].firstOrder < textures[b].firstOrder;
    });
    std::stable_sort(ranked.begin(), ranked.end(),
        [&textures](size_t a, size_t b) { return textures[a].sums[0] > textures[b].sums[0]; });
    int row = 11;
    for (size_t t = 0; t < ranked.size(); ++t) {
        const Grouped &texture = textures[ranked[t]];
        Progress(progress, msg[SlotAboutTextures2], t, ranked.size());
        book.SetNumber(row, 1, static_cast<double>(t + 1), FramedBold);
        book.SetText(row, 2, texture.first, FramedBold);
        book.SetText(row, 3, QStringLiteral(" "), FramedBold);
        for (int i = 0; i < 4; ++i)
            book.SetNumber(row, 4 + i, texture.sums[static_cast<size_t>(i)], FramedBoldSum);
        book.SetText(row, 8, QStringLiteral(" "), FramedBold);
        ++row;
        std::vector<Grouped> &ofTexture = colours[ranked[t]];
        // Colours go by name and not by area; two colours with the same name stay in the order
        // they were first met.
        std::stable_sort(ofTexture.begin(), ofTexture.end(),
            [](const Grouped &a, const Grouped &b) { return a.order < b.order; });
        for (const Grouped &colour : ofTexture) {
            book.SetText(row, 1, QStringLiteral(" "), Framed);
            book.SetText(row, 2, QStringLiteral(" "), Framed);
            book.SetText(row, 3, colour.first, Framed);
            for (int i = 0; i < 4; ++i)
                book.SetNumber(row, 4 + i, colour.sums[static_cast<size_t>(i)], FramedSum);
            book.SetText(row, 8, QStringLiteral(" "), Framed);
            ++row;
        }
        // A framed blank row closes each texture's block, the last one included.
        for (int column = 1; column <= 8; ++column)
            book.SetText(row, column, QStringLiteral(" "), Framed);
        ++row;
    }
}

// Gathers order counts and areas per person for three roles, then gives each person one row,
// placed under the first role the person appears in.
void StaffSheet(Workbook &book, const std::vector<ListedOrder> &orders,
    const std::vector<QString> &msg, const ReportProgress &progress)
{
    // a name written in capitals once and in small letters once is one person
    struct Figures {
        double count = 0, sum = 0;
    };
    struct Person {
        QString name; // the first spelling as the database orders texts
        QByteArray fold;
    };
    std::array<QHash<QString, Figures>, 3> figures; // by folded name, per role
    std::array<QHash<QString, Person>, 3> people;
    for (const ListedOrder &o : orders) {
        // This sequence fixes the role numbers used below: 0 for namezamer, 1 for namesost, 2 for
        // nameizg. One order counts once in each role that has a name, so one person may receive
        // it several times.
        const QVariant *const roles[] = {&o.namezamer, &o.namesost, &o.nameizg};
        for (size_t r = 0; r < 3; ++r) {
            if (roles[r]->isNull())
                continue;
            const QString name = roles[r]->toString();
            const QString fold = name.toCaseFolded();
            Figures &f = figures[r][fold];
            f.count += 1;
            f.sum += o.sopl;
            // An empty name has its figures added but never becomes a person, so it gets no row.
            if (name.isEmpty())
                continue;
            auto known = people[r].find(fold);
            if (known == people[r].end())
                people[r].insert(fold, {name, fold.toUtf8()});
            else if (name.toUtf8() < known->name.toUtf8())
                known->name = name;
        }
    }
    std::array<std::vector<Person>, 3> names;
    for (size_t r = 0; r < 3; ++r) {
        for (const Person &person : std::as_const(people[r]))
            names[r].push_back(person);
        // A QHash gives its entries in no fixed order, so the rows need sorting to be the same on
        // every run. Folded names are unique within a role, which leaves no ties.
        std::sort(names[r].begin(), names[r].end(),
            [](const Person &a, const Person &b) { return a.fold < b.fold; });
    }
    // Tells whether a person already has a row from a role before the given one; for role 0 it is
    // always false.
    auto among = [&people](size_t role, const QString &fold) {
        for (size_t r = 0; r < role; ++r)
            if (people[r].contains(fold))
                return true;
        return false;
    };
    int row = 12;
    for (size_t role = 0; role < 3; ++role) {
        const std::vector<Person> &list = names[role];
        for (size_t i = 0; i < list.size(); ++i) {
            const Person &person = list[i];
            Progress(progress, msg[SlotAboutStaff], i, list.size());
            const QString fold = QString::fromUtf8(person.fold);
            if (among(role, fold))
                continue; // listed on the row of an earlier role
            book.SetNumber(row, 1, row - 11, Framed);
            book.SetText(row, 2, person.name, Framed);
            for (size_t r = 0; r < 3; ++r) {
                // Each role takes two columns, the count and the area: 3 and 4, 5 and 6, 7 and 8.
                const int column = 3 + 2 * static_cast<int>(r);
                // Someone first listed under this role has no figures in the earlier ones, so
                // those columns are left blank.
                if (r < role) {
                    book.SetText(row, column, QStringLiteral(" "), Framed);
                    book.SetText(row, column + 1, QStringLiteral(" "), Framed);
                    continue;
                }
                // value() gives zero figures for a person without orders in this role, and unlike
                // operator[] it adds no entry.
                const Figures f = figures[r].value(fold);
                book.SetNumber(row, column, f.count, Framed);
                book.SetNumber(row, column + 1, f.sum, FramedSum);
            }
            book.SetText(row, 9, QStringLiteral(" "), Framed);
            ++row;
        }
    }
    if (names[2].empty())
        return; // without makers the sheet has no totals row
    // The number of rows written. It is at least 1 here, since each maker was listed either just
    // now or under an earlier role.
    const int p = row - 12;
    book.SetText(row, 1, QStringLiteral(" "), Framed);
    book.SetText(row, 2, Total, FramedBold);
    // Odd columns hold counts and even ones areas, hence the two looks.
    for (int column = 3; column <= 8; ++column)
        book.SetFormula(row, column, Sum(12, std::max(p, 1), column), column % 2 ? FramedBold : FramedBoldSum);
    book.SetText(row, 9, QStringLiteral(" "), FramedBold);
}

} // namespace

// Builds the text after "where", with the company as its only bound value. Live orders are always
// required; the boxes, the period and the company narrow them further.
BoundStatement ReportCondition(const ReportOptions &options)
{
    BoundStatement condition{QStringLiteral("(zakaz.status=0)"), {}};
    const bool all = options.newOrders && options.inProduction && options.produced;
    const bool none = !options.newOrders && !options.inProduction && !options.produced;
    QStringList states, dates;
    // The period is half open, from the start of the first day up to but not including the day
    // after the last. If both ends are day 45000 the bounds are 45000 and 45001, so an order at
    // 45000.75 is still inside.
    const QString b = Day(options.begin), e = Day(options.end.addDays(1));
    // Each box brings its state and the date column that the period is measured on.
    const std::tuple<bool, int, const char *> boxes[] = {{options.newOrders, 1, "zakdate"},
                                                          {options.inProduction, 2, "dateproiz"},
                                                          {options.produced, 3, "dateizg"}};
    for (const auto &[on, state, column] : boxes)
        if (on) {
            states << QStringLiteral("(nsatzak=%1)").arg(state);
            dates << QStringLiteral("((%1 < %2) and (%1 >= %3))").arg(QLatin1String(column), e, b);
        }
    // With all three boxes chosen there is no test of the state, so orders with a state outside 1
    // to 3 pass too. With none chosen the list is empty, and joining it would give "()", which is
    // not valid SQL.
    if (!all && !none)
        condition.sql += QStringLiteral(" and (") + states.join(QStringLiteral(" or ")) + QLatin1Char(')');
    // no box chosen: every live order, whatever the period (its heading line still shows it)
    if (options.period && !none)
        condition.sql += QStringLiteral(" and (") + dates.join(QStringLiteral(" or ")) + QLatin1Char(')');
    if (options.company) {
        // Bound and not written into the text, so a quotation mark in a company's name cannot
        // break the statement.
        condition.sql += QStringLiteral(" and (company = ?)");
        condition.params << *options.company;
    }
    return condition;
}

ReportHeadings MakeReportHeadings(const ReportOptions &options, const std::vector<QString> &msg)
{
    // Each box is one bit, giving an index from 0 to 7: new and produced together make 1 + 4 = 5,
    // which picks slot 98. None and all share the heading for all orders.
    const int mask = (options.newOrders ? 1 : 0) | (options.inProduction ? 2 : 0) | (options.produced ? 4 : 0);
    static const int kindSlots[8] = {SlotAllOrders, 99, 101, 97, 102, 98, 100, SlotAllOrders};
    ReportHeadings headings;
    headings.kind = msg[static_cast<size_t>(kindSlots[mask])];
    headings.company =
        options.company ? Labelled(msg[SlotOnCompany], *options.company) : msg[SlotAllCompanies];
    headings.period = options.period
        ? Labelled(msg[SlotPeriodFrom],
              options.begin.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" -  ") +
                  options.end.toString(QStringLiteral("dd.MM.yyyy")))
        : QStringLiteral(" ");
    return headings;
}

// The distinct companies of live orders, without nulls and empty names, sorted as the database
// compares texts.
QStringList ReportCompanies(const QSqlDatabase &db)
{
    QSqlQuery query = Run(db,
        QStringLiteral("select distinct company from zakaz where status=0 and company is not null "
                       "and company <> '' order by company"), {});
    QStringList companies;
    while (query.next())
        companies << query.value(0).toString();
    return companies;
}

// Returns true once the sheets are filled and false when the progress asked to stop; in that case
// the workbook may already hold some sheets, and the caller has to discard it.
bool FillAnalyticReport(const QSqlDatabase &db, const ReportOptions &options,
    const std::vector<QString> &msg, const QDate &today, Workbook &book,
    const ReportProgress &progress)
{
    constexpr int SlotLoadData = 93;
    try {
        const BoundStatement condition = ReportCondition(options);
        const ReportHeadings headings = MakeReportHeadings(options, msg);
        const CatalogueNames names = ReadCatalogueNames(db);
        const std::vector<ListedOrder> orders =
            ReadOrders(db, condition, names, msg[SlotLoadData], progress);
        for (int sheet = 1; sheet <= 7; ++sheet) {
            // A workbook with fewer sheets is not an error: filling ends at the first one that
            // cannot be selected, and the result is still true.
            if (!book.SelectSheet(sheet))
                break; // the sheets before stay filled
            Headings(book, headings);
            switch (sheet) {
            case 1:
                OrdersSheet(book, orders, msg, progress);
                break;
            case 2:
                MaterialSheet(book, orders, msg, progress);
                break;
            case 3:
                ProductionSheet(book, orders, msg, progress);
                break;
            case 4:
                StatesSheet(book, db, orders, options, msg, today, progress);
                break;
            case 5:
                ClientsSheet(book, orders, msg, progress);
                break;
            case 6:
                TexturesSheet(book, orders, names, msg, progress);
                break;
            case 7:
                StaffSheet(book, orders, msg, progress);
                break;
            }
        }
    } catch (const ReportStopped &) {
        return false;
    }
    // Filling leaves a later sheet selected, so the first is selected again at the end.
    book.SelectSheet(1);
    return true;
}

} // namespace reports
