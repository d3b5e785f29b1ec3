#include "reports/analytics.h"

#include "platform/sqlitedb.h"
#include "reports/workbook.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace reports {

namespace {

constexpr int SlotAllCompanies = 92, SlotAllOrders = 94, SlotPeriodFrom = 103, SlotOnCompany = 104;
constexpr int SlotAboutOrders = 105, SlotVisible = 106, SlotNew = 109, SlotTotal = 112;
constexpr int SlotAboutTextures = 113, SlotAboutProduction = 114, SlotAboutStates = 115;
constexpr int SlotOnDate = 116, SlotAboutClients = 117, SlotAboutTextures2 = 118, SlotAboutStaff = 119;
const QString Total = QString::fromUtf8("Итого");

const CellLook Framed{.border = true};
const CellLook FramedBold{.bold = true, .border = true};
const CellLook FramedDate{.border = true, .date = true};
const CellLook FramedSum{.border = true, .decimals = 1};
const CellLook FramedBoldSum{.bold = true, .border = true, .decimals = 1};

QString Day(const QDate &date)
{
    return QString::number(static_cast<long long>(std::floor(platform::DayNumber(date))));
}

QSqlQuery Run(const QSqlDatabase &db, const QString &sql, const QVariantList &params)
{
    QSqlQuery query(db);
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
    return label.isEmpty() || label.back().isSpace() ? label + value : label + QLatin1Char(' ') + value;
}

QString Title(const QVariant &nik, const QVariant &numzak, const QVariant &dvers)
{
    QString title = nik.toString() + QLatin1Char('-') + QString::number(numzak.toInt());
    if (!dvers.toString().isEmpty())
        title += QLatin1Char('-') + dvers.toString();
    return title;
}

QString ShortDate(double day)
{
    return platform::DateTimeFromDayNumber(day).date().toString(QStringLiteral("dd.MM.yy"));
}

QString Sum(int firstRow, int count, int column)
{
    const QString name = Workbook::ColumnName(column);
    return QStringLiteral("SUM(%1%2:%1%3)").arg(name).arg(firstRow).arg(firstRow + count - 1);
}

// One order of the report's list, as its sheets read it.
struct ListedOrder {
    double zakdate = 0;
    QString title, company;
    double sopl = 0, susad = 0, splen = 0, splenm = 0, pusad = 0, dcut = 0, dscut = 0;
    QVariant dang;
    QString textureColour, texture;
    int garpun = 0, state = 0;
    QString namezamer, namesost, nameizg;
    double dateproiz = 0, dateizg = 0;
};

std::vector<ListedOrder> ReadOrders(const QSqlDatabase &db, const BoundStatement &condition)
{
    // a texture of any row of the catalogue, a colour only of the live ones
    QSqlQuery query = Run(db,
        QStringLiteral(
            "select zakaz.zakdate, zakaz.nik, zakaz.numzak, zakaz.dvers, zakaz.company, zakaz.sopl, "
            "(select name from faktura where faktura.id_server = zakaz.id_faktura order by faktura.status limit 1), "
            "(select name from mcolor where mcolor.id_server = zakaz.id_color and mcolor.status = 0 limit 1), "
            "zakaz.id_garpun, zakaz.nsatzak, zakaz.susad, zakaz.splen, zakaz.splenm, zakaz.pusad, "
            "zakaz.dcut, zakaz.dscut, zakaz.dang, zakaz.namezamer, zakaz.namesost, zakaz.nameizg, "
            "zakaz.dateproiz, zakaz.dateizg from zakaz where ") + condition.sql +
            QStringLiteral(" order by zakaz.zakdate, zakaz.id_zakaz"),
        condition.params);
    std::vector<ListedOrder> orders;
    while (query.next()) {
        ListedOrder o;
        o.zakdate = query.value(0).toDouble();
        o.title = Title(query.value(1), query.value(2), query.value(3));
        o.company = query.value(4).toString();
        o.sopl = query.value(5).toDouble();
        o.texture = query.value(6).toString();
        if (!query.value(6).isNull() && !query.value(7).isNull())
            o.textureColour = query.value(6).toString() + QLatin1Char('/') + query.value(7).toString();
        o.garpun = query.value(8).toInt();
        o.state = query.value(9).toInt();
        o.susad = query.value(10).toDouble();
        o.splen = query.value(11).toDouble();
        o.splenm = query.value(12).toDouble();
        o.pusad = query.value(13).toDouble();
        o.dcut = query.value(14).toDouble();
        o.dscut = query.value(15).toDouble();
        o.dang = query.value(16);
        o.namezamer = query.value(17).toString();
        o.namesost = query.value(18).toString();
        o.nameizg = query.value(19).toString();
        o.dateproiz = query.value(20).toDouble();
        o.dateizg = query.value(21).toDouble();
        orders.push_back(o);
    }
    return orders;
}

QString Harpoon(int kind, const std::vector<QString> &msg)
{
    return kind >= 1 && kind <= 3 ? msg[static_cast<size_t>(SlotVisible + kind - 1)] : QString();
}

void Headings(Workbook &book, const ReportHeadings &headings)
{
    book.SetText(3, 1, headings.kind);
    book.SetText(4, 1, headings.company);
    book.SetText(5, 1, headings.period);
}

void Progress(const ReportProgress &progress, const QString &label, size_t done, size_t count)
{
    if (progress)
        progress(label, count == 0 ? 100 : static_cast<int>(done * 100 / count));
}

void OrdersSheet(Workbook &book, const std::vector<ListedOrder> &orders, const std::vector<QString> &msg,
                 const ReportProgress &progress)
{
    constexpr int first = 8;
    int row = first;
    for (const ListedOrder &o : orders) {
        Progress(progress, msg[SlotAboutOrders], static_cast<size_t>(row - first), orders.size());
        book.SetNumber(row, 1, row - first + 1, Framed);
        book.SetNumber(row, 2, o.zakdate, FramedDate);
        book.SetText(row, 3, o.title, Framed);
        book.SetText(row, 4, o.company, Framed);
        book.SetNumber(row, 5, o.sopl, Framed);
        book.SetText(row, 6, o.textureColour, Framed);
        book.SetText(row, 7, Harpoon(o.garpun, msg), Framed);
        book.SetText(row, 8, o.state >= 1 && o.state <= 3 ? msg[static_cast<size_t>(SlotNew + o.state - 1)] : QString(), Framed);
        book.SetText(row, 9, QStringLiteral(" "), Framed);
        ++row;
    }
    if (orders.empty())
        return;
    const int n = static_cast<int>(orders.size());
    for (int column : {1, 2, 3, 6, 7, 8, 9})
        book.SetText(row, column, QStringLiteral(" "), Framed);
    book.SetText(row, 4, msg[SlotTotal], FramedBold);
    book.SetFormula(row, 5, Sum(first, n, 5), FramedBoldSum);
}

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
    for (int column : {5, 7, 8, 9, 10, 11})
        book.SetFormula(row, column, Sum(first, n, column), FramedBoldSum);
    for (int column : {6, 12})
        book.SetText(row, column, QStringLiteral(" "), FramedBold);
}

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
        book.SetText(row, 4, o.texture, Framed);
        book.SetNumber(row, 5, o.susad, Framed);
        if (o.dang.isNull())
            book.SetEmpty(row, 6, Framed);
        else
            book.SetNumber(row, 6, o.dang.toDouble(), Framed);
        book.SetText(row, 7, Harpoon(o.garpun, msg), Framed);
        if (o.garpun == 1 || o.garpun == 2)
            book.SetNumber(row, 8, o.pusad, Framed);
        else if (o.garpun == 3)
            book.SetNumber(row, 8, 0, Framed);
        else
            book.SetEmpty(row, 8, Framed);
        book.SetNumber(row, 9, o.dscut, Framed);
        book.SetNumber(row, 10, o.dcut, Framed);
        book.SetText(row, 11, o.namezamer, Framed);
        book.SetText(row, 12, o.namesost, Framed);
        if (o.dateproiz > 0)
            book.SetNumber(row, 13, o.dateproiz, FramedDate);
        else
            book.SetText(row, 13, QStringLiteral(" "), Framed);
        book.SetText(row, 14, o.nameizg, Framed);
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
    for (int column : {5, 8, 9, 10})
        book.SetFormula(row, column, Sum(first, n, column), FramedBoldSum);
    for (int column : {6, 7})
        book.SetText(row, column, QStringLiteral(" "), FramedBold);
    for (int column = 11; column <= 16; ++column)
        book.SetText(row, column, QStringLiteral(" "), Framed);
}

void StatesSheet(Workbook &book, const QSqlDatabase &db, const std::vector<ListedOrder> &orders,
                 const ReportOptions &options, const std::vector<QString> &msg, const QDate &today,
                 const ReportProgress &progress)
{
    if (orders.empty())
        return;
    book.SetText(8, 2, Labelled(msg[SlotOnDate], today.toString(QStringLiteral("dd.MM.yyyy"))));
    for (int state = 1; state <= 3; ++state) {
        QString sql = QStringLiteral("select count(*) from zakaz where nsatzak = ? and status = 0");
        QVariantList params{state};
        if (options.company) {
            sql += QStringLiteral(" and company = ?");
            params << *options.company;
        }
        QSqlQuery count = Run(db, sql, params);
        if (count.next())
            book.SetNumber(8 + state, 3, count.value(0).toDouble());
    }
    int row = 17;
    size_t done = 0;
    for (const ListedOrder &o : orders) {
        Progress(progress, msg[SlotAboutStates], done++, orders.size());
        if (o.state >= 3)
            continue;
        book.SetNumber(row, 1, row - 16, Framed);
        book.SetText(row, 2, o.title, Framed);
        book.SetText(row, 3, ShortDate(o.zakdate), Framed);
        book.SetText(row, 4, o.namezamer, Framed);
        book.SetText(row, 5, o.namesost, Framed);
        book.SetText(row, 6, o.dateproiz > 0 ? ShortDate(o.dateproiz) : QStringLiteral(" "), Framed);
        book.SetText(row, 7, QStringLiteral(" "), Framed);
        ++row;
    }
}

struct Grouped {
    QString first, second;
    double count = 0;
    std::array<double, 4> sums{};
    int key = 0;
};

void ClientsSheet(Workbook &book, const QSqlDatabase &db, const BoundStatement &condition,
                  const std::vector<QString> &msg, const ReportProgress &progress)
{
    // empty and missing names are one group; every order counts, whatever its ids
    QSqlQuery query = Run(db,
        QStringLiteral("select coalesce(nik, ''), coalesce(company, ''), count(*), sum(coalesce(sopl, 0)), "
                       "min(id_zakaz) from zakaz where ") + condition.sql +
            QStringLiteral(" group by coalesce(nik, ''), coalesce(company, '') order by coalesce(nik, ''), min(id_zakaz)"),
        condition.params);
    std::vector<Grouped> clients;
    while (query.next())
        clients.push_back({query.value(0).toString(), query.value(1).toString(), query.value(2).toDouble(),
                           {query.value(3).toDouble(), 0, 0, 0}, 0});
    if (clients.empty())
        return;
    std::stable_sort(clients.begin(), clients.end(),
                     [](const Grouped &a, const Grouped &b) { return a.sums[0] > b.sums[0]; });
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
    book.SetFormula(row, 4, Sum(first, n, 4), FramedBold);
    book.SetFormula(row, 5, Sum(first, n, 5), FramedBoldSum);
}

const QString FourSums = QStringLiteral(
    "sum(coalesce(sopl, 0)), sum(coalesce(susad, 0)), sum(coalesce(splenm, 0) - coalesce(splen, 0)), "
    "sum(coalesce(splen, 0) - coalesce(susad, 0))");

void TexturesSheet(Workbook &book, const QSqlDatabase &db, const BoundStatement &condition,
                   const std::vector<QString> &msg, const ReportProgress &progress)
{
    QSqlQuery query = Run(db,
        QStringLiteral("select zakaz.id_faktura, (select name from faktura where faktura.id_server = zakaz.id_faktura "
                       "order by faktura.status limit 1), ") + FourSums +
            QStringLiteral(", min(zakaz.id_zakaz) from zakaz where exists (select 1 from faktura where "
                           "faktura.id_server = zakaz.id_faktura) and ") + condition.sql +
            QStringLiteral(" group by zakaz.id_faktura order by min(zakaz.id_zakaz)"),
        condition.params);
    std::vector<Grouped> textures;
    while (query.next())
        textures.push_back({query.value(1).toString(), {}, 0,
                            {query.value(2).toDouble(), query.value(3).toDouble(), query.value(4).toDouble(),
                             query.value(5).toDouble()},
                            query.value(0).toInt()});
    std::stable_sort(textures.begin(), textures.end(),
                     [](const Grouped &a, const Grouped &b) { return a.sums[0] > b.sums[0]; });
    int row = 11;
    for (size_t t = 0; t < textures.size(); ++t) {
        const Grouped &texture = textures[t];
        Progress(progress, msg[SlotAboutTextures2], t, textures.size());
        book.SetNumber(row, 1, static_cast<double>(t + 1), FramedBold);
        book.SetText(row, 2, texture.first, FramedBold);
        book.SetText(row, 3, QStringLiteral(" "), FramedBold);
        for (int i = 0; i < 4; ++i)
            book.SetNumber(row, 4 + i, texture.sums[static_cast<size_t>(i)], FramedBoldSum);
        book.SetText(row, 8, QStringLiteral(" "), FramedBold);
        ++row;
        // its live colours, by name
        QVariantList params = condition.params;
        params.prepend(texture.key);
        params << texture.key;
        QSqlQuery colours = Run(db,
            QStringLiteral("select mcolor.name, ") + FourSums +
                QStringLiteral(" from zakaz inner join mcolor on mcolor.id_server = zakaz.id_color "
                               "and mcolor.rowid = (select min(m.rowid) from mcolor m where m.id_server = zakaz.id_color) "
                               "where exists (select 1 from faktwc where faktwc.id_faktura = ? "
                               "and faktwc.id_color = zakaz.id_color and faktwc.status = 0) and ") +
                condition.sql + QStringLiteral(" and zakaz.id_faktura = ? group by zakaz.id_color order by mcolor.name"),
            params);
        while (colours.next()) {
            book.SetText(row, 1, QStringLiteral(" "), Framed);
            book.SetText(row, 2, QStringLiteral(" "), Framed);
            book.SetText(row, 3, colours.value(0).toString(), Framed);
            for (int i = 0; i < 4; ++i)
                book.SetNumber(row, 4 + i, colours.value(1 + i).toDouble(), FramedSum);
            book.SetText(row, 8, QStringLiteral(" "), Framed);
            ++row;
        }
        for (int column = 1; column <= 8; ++column)
            book.SetText(row, column, QStringLiteral(" "), Framed);
        ++row;
    }
}

void StaffSheet(Workbook &book, const QSqlDatabase &db, const BoundStatement &condition,
                const std::vector<QString> &msg, const ReportProgress &progress)
{
    const char *const roles[] = {"namezamer", "namesost", "nameizg"};
    std::array<QStringList, 3> names;
    for (int r = 0; r < 3; ++r) {
        // a name written in capitals once and in small letters once is one person
        QSqlQuery query = Run(db,
            QStringLiteral("select min(%1) from zakaz where ").arg(QLatin1String(roles[r])) + condition.sql +
                QStringLiteral(" and %1 is not null and %1 <> '' group by UFold(%1) order by UFold(%1)")
                    .arg(QLatin1String(roles[r])),
            condition.params);
        while (query.next())
            names[static_cast<size_t>(r)] << query.value(0).toString();
    }
    auto among = [&names](int role, const QString &name) {
        for (int r = 0; r < role; ++r)
            for (const QString &other : names[static_cast<size_t>(r)])
                if (other.compare(name, Qt::CaseInsensitive) == 0)
                    return true;
        return false;
    };
    int row = 12;
    for (int role = 0; role < 3; ++role) {
        const QStringList &list = names[static_cast<size_t>(role)];
        for (qsizetype i = 0; i < list.size(); ++i) {
            const QString &name = list[i];
            Progress(progress, msg[SlotAboutStaff], static_cast<size_t>(i), static_cast<size_t>(list.size()));
            if (among(role, name))
                continue; // listed on the row of an earlier role
            book.SetNumber(row, 1, row - 11, Framed);
            book.SetText(row, 2, name, Framed);
            for (int r = 0; r < 3; ++r) {
                if (r < role) {
                    book.SetText(row, 3 + 2 * r, QStringLiteral(" "), Framed);
                    book.SetText(row, 4 + 2 * r, QStringLiteral(" "), Framed);
                    continue;
                }
                QVariantList params = condition.params;
                params << name;
                QSqlQuery figures = Run(db,
                    QStringLiteral("select count(*), sum(coalesce(sopl, 0)) from zakaz where ") + condition.sql +
                        QStringLiteral(" and UFold(%1) = UFold(?)").arg(QLatin1String(roles[r])),
                    params);
                figures.next();
                book.SetNumber(row, 3 + 2 * r, figures.value(0).toDouble(), Framed);
                book.SetNumber(row, 4 + 2 * r, figures.value(1).toDouble(), FramedSum);
            }
            book.SetText(row, 9, QStringLiteral(" "), Framed);
            ++row;
        }
    }
    if (names[2].isEmpty())
        return; // without makers the sheet has no totals row
    const int p = row - 12;
    book.SetText(row, 1, QStringLiteral(" "), Framed);
    book.SetText(row, 2, Total, FramedBold);
    for (int column = 3; column <= 8; ++column)
        book.SetFormula(row, column, Sum(12, std::max(p, 1), column), column % 2 ? FramedBold : FramedBoldSum);
    book.SetText(row, 9, QStringLiteral(" "), FramedBold);
}

} // namespace

BoundStatement ReportCondition(const ReportOptions &options)
{
    BoundStatement condition{QStringLiteral("(zakaz.status=0)"), {}};
    const bool all = options.newOrders && options.inProduction && options.produced;
    const bool none = !options.newOrders && !options.inProduction && !options.produced;
    QStringList states, dates;
    const QString b = Day(options.begin), e = Day(options.end.addDays(1));
    const std::tuple<bool, int, const char *> boxes[] = {{options.newOrders, 1, "zakdate"},
                                                          {options.inProduction, 2, "dateproiz"},
                                                          {options.produced, 3, "dateizg"}};
    for (const auto &[on, state, column] : boxes)
        if (on) {
            states << QStringLiteral("(nsatzak=%1)").arg(state);
            dates << QStringLiteral("((%1 < %2) and (%1 >= %3))").arg(QLatin1String(column), e, b);
        }
    if (!all && !none)
        condition.sql += QStringLiteral(" and (") + states.join(QStringLiteral(" or ")) + QLatin1Char(')');
    // no box chosen: every live order, whatever the period (its heading line still shows it)
    if (options.period && !none)
        condition.sql += QStringLiteral(" and (") + dates.join(QStringLiteral(" or ")) + QLatin1Char(')');
    if (options.company) {
        condition.sql += QStringLiteral(" and (company = ?)");
        condition.params << *options.company;
    }
    return condition;
}

ReportHeadings MakeReportHeadings(const ReportOptions &options, const std::vector<QString> &msg)
{
    const int mask = (options.newOrders ? 1 : 0) | (options.inProduction ? 2 : 0) | (options.produced ? 4 : 0);
    static const int kindSlots[8] = {SlotAllOrders, 99, 101, 97, 102, 98, 100, SlotAllOrders};
    ReportHeadings headings;
    headings.kind = msg[static_cast<size_t>(kindSlots[mask])];
    headings.company = options.company ? Labelled(msg[SlotOnCompany], *options.company) : msg[SlotAllCompanies];
    headings.period = options.period ? Labelled(msg[SlotPeriodFrom], options.begin.toString(QStringLiteral("dd.MM.yyyy")) +
                                                                         QStringLiteral(" -  ") +
                                                                         options.end.toString(QStringLiteral("dd.MM.yyyy")))
                                     : QStringLiteral(" ");
    return headings;
}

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

void FillAnalyticReport(const QSqlDatabase &db, const ReportOptions &options,
                        const std::vector<QString> &msg, const QDate &today, Workbook &book,
                        const ReportProgress &progress)
{
    const BoundStatement condition = ReportCondition(options);
    const ReportHeadings headings = MakeReportHeadings(options, msg);
    const std::vector<ListedOrder> orders = ReadOrders(db, condition);
    for (int sheet = 1; sheet <= 7; ++sheet) {
        if (!book.SelectSheet(sheet))
            break; // the sheets before stay filled
        Headings(book, headings);
        switch (sheet) {
        case 1: OrdersSheet(book, orders, msg, progress); break;
        case 2: MaterialSheet(book, orders, msg, progress); break;
        case 3: ProductionSheet(book, orders, msg, progress); break;
        case 4: StatesSheet(book, db, orders, options, msg, today, progress); break;
        case 5: ClientsSheet(book, db, condition, msg, progress); break;
        case 6: TexturesSheet(book, db, condition, msg, progress); break;
        case 7: StaffSheet(book, db, condition, msg, progress); break;
        }
    }
    book.SelectSheet(1);
}

} // namespace reports
