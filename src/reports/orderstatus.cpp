#include "reports/orderstatus.h"

#include "platform/sqlitedb.h"
#include "session/orderfields.h"

#include <QHash>
#include <QStringList>

#include <cmath>

namespace reports {

namespace {

// A day number as the grid shows it: 2415018.5 is the Julian day of 30 December 1899.
QString DateTextOf(const QString &column)
{
    return QStringLiteral("strftime('%d.%m.%Y', %1 + 2415018.5)").arg(column);
}

QString Columns()
{
    using session::BoundedOrderText;
    return QStringLiteral("select %1, %2, zakaz.numzak, zakaz.zakdate, %3, zakaz.sopl, "
                          "zakaz.pform, zakaz.dang, faktura.name, mcolor.name, zakaz.dateproiz, "
                          "zakaz.dateizg, %4, zakaz.nsatzak, zakaz.id_zakaz ")
        .arg(BoundedOrderText(QStringLiteral("nik")), BoundedOrderText(QStringLiteral("gorod")),
             BoundedOrderText(QStringLiteral("namesost")),
             BoundedOrderText(QStringLiteral("prim")));
}
const QString Tables = QStringLiteral(
    "zakaz inner join faktura on zakaz.id_faktura = faktura.id_server "
    "inner join mcolor on zakaz.id_color = mcolor.id_server "
    "inner join statuszak on zakaz.nsatzak = statuszak.id_statzak ");

struct Conditions {
    QString ranges; // joined before the tables
    QVariantList rangeParams;
    QStringList texts;
    QVariantList params;
    QString From() const { return QStringLiteral("from ") + ranges + Tables; }
    QVariantList Params() const { return rangeParams + params; }
    void Add(const QString &condition, const QVariant &param)
    {
        texts << condition;
        params << param;
    }
};

// The characters of the Basic Plane that fold to each folded character: for "k" the two ASCII
// letters and the Kelvin sign.
const QHash<char16_t, QList<char16_t>> &FoldedTo()
{
    static const QHash<char16_t, QList<char16_t>> folded = [] {
        QHash<char16_t, QList<char16_t>> made;
        // folded as UFold folds a whole text
        for (char16_t u = 1; u != 0; ++u) {
            const QString one = QString(QChar(u)).toCaseFolded();
            if (!QChar(u).isSurrogate() && one.size() == 1)
                made[one.front().unicode()].append(u);
        }
        return made;
    }();
    return folded;
}

const int MostDealerRanges = 8;

// The beginnings of the dealer, as the index's NOCASE order compares them, that a name folding
// to the typed beginning can start with: the leading characters before a wildcard, as long as
// their spellings stay few. A dealer matching the folded pattern lies in one of the ranges from
// each beginning to the one after it, so the index is read over these ranges alone.
QStringList DealerBeginnings(const QString &typed)
{
    QStringList beginnings{QString()};
    for (const QChar c : typed) {
        const char16_t u = c.unicode();
        // a wildcard or a character without a next one in the plane ends the certain beginning
        if (u == '%' || u == '_' || c.isSurrogate() || u >= 0xD7FF)
            break;
        const QString folded = QString(c).toCaseFolded();
        if (folded.size() != 1)
            break;
        const QList<char16_t> sameFolding = FoldedTo().value(folded.front().unicode());
        if (sameFolding.isEmpty() || sameFolding.back() >= 0xD7FF) // listed ascending
            break;
        QList<char16_t> spellings;
        for (char16_t v : sameFolding) {
            if (v >= 'A' && v <= 'Z') // NOCASE sorts them as the small ones
                v = static_cast<char16_t>(v - 'A' + 'a');
            if (!spellings.contains(v))
                spellings.append(v);
        }
        if (beginnings.size() * spellings.size() > MostDealerRanges)
            break;
        QStringList longer;
        for (const QString &b : beginnings)
            for (const char16_t v : spellings)
                longer << b + QChar(v);
        beginnings = longer;
    }
    if (beginnings.size() == 1 && beginnings.front().isEmpty())
        return {};
    return beginnings;
}

QString Day(const QDate &date)
{
    return QString::number(static_cast<long long>(std::floor(platform::DayNumber(date))));
}

// The conditions in the order the window joins them: the typed texts, then the states.
Conditions Build(const StatusFilterTexts &texts, const StatusStates &states)
{
    Conditions c;
    // a "%" or "_" typed stays a wildcard, as before
    auto begins = [&c](const QString &field, const QString &text) {
        c.Add(QStringLiteral("(%1 like ?)").arg(field), QString(text + QLatin1Char('%')));
    };
    // names fold their case as the other searches do, Cyrillic and accented letters too
    auto namesBegin = [&c](const QString &field, const QString &text) {
        c.Add(QStringLiteral("(UFold(%1) like UFold(?))").arg(field),
              QString(text + QLatin1Char('%')));
    };
    if (!texts.dealer.isEmpty()) {
        // The folded dealer is not in the index: the statement walks the index over the ranges
        // of the possible beginnings instead, one joined row each. They do not overlap, so no
        // order comes twice.
        const QStringList beginnings = DealerBeginnings(texts.dealer);
        QStringList rows;
        for (const QString &b : beginnings) {
            rows << QStringLiteral("(?, ?)");
            QString after = b;
            after.back() = QChar(after.back().unicode() + 1);
            c.rangeParams << b << after;
        }
        if (!rows.isEmpty()) {
            c.ranges = QStringLiteral("(values ") + rows.join(QStringLiteral(", ")) +
                       QStringLiteral(") as dealer inner join ");
            c.texts << QStringLiteral("(zakaz.nik collate nocase >= dealer.column1) and "
                                      "(zakaz.nik collate nocase < dealer.column2)");
        }
        namesBegin(QStringLiteral("zakaz.nik"), texts.dealer);
    }
    if (!texts.city.isEmpty())
        namesBegin(QStringLiteral("zakaz.gorod"), texts.city);
    if (!texts.number.isEmpty())
        begins(QStringLiteral("CStr(zakaz.numzak)"), texts.number);
    if (!texts.date.isEmpty())
        begins(DateTextOf("zakaz.zakdate"), texts.date);
    if (!texts.texture.isEmpty())
        namesBegin(QStringLiteral("faktura.name"), texts.texture);
    if (!texts.colour.isEmpty())
        namesBegin(QStringLiteral("mcolor.name"), texts.colour);
    if (!texts.production.isEmpty())
        begins(DateTextOf("zakaz.dateproiz"), texts.production);
    if (!texts.builder.isEmpty())
        c.Add(QStringLiteral("(zakaz.namesost = ?)"), texts.builder);
    if (!texts.produced.isEmpty())
        begins(DateTextOf("zakaz.dateizg"), texts.produced);
    if (!states.used)
        return c;
    // each chosen state in the period by the date that belongs to it; all or none chosen:
    // every state, in the period by its order date
    const QString b = Day(states.begin), e = Day(states.end.addDays(1));
    auto within = [&](const char *column) {
        return QStringLiteral("((%1 < %2) and (%1 >= %3))").arg(QLatin1String(column), e, b);
    };
    QStringList chosen;
    const bool all = states.newOrders && states.inProduction && states.produced;
    if (!all) {
        const std::tuple<bool, int, const char *> boxes[] = {
            {states.newOrders, 1, "zakaz.zakdate"},
            {states.inProduction, 2, "zakaz.dateproiz"},
            {states.produced, 3, "zakaz.dateizg"}};
        for (const auto &[on, state, column] : boxes)
            if (on)
                chosen << (states.period ? QStringLiteral("((zakaz.nsatzak=%1) and %2)").arg(state).arg(within(column))
                                         : QStringLiteral("(zakaz.nsatzak=%1)").arg(state));
    }
    QString condition = chosen.isEmpty()
                            ? (states.period ? within("zakaz.zakdate") : QString())
                            : QLatin1Char('(') + chosen.join(QStringLiteral(" or ")) + QLatin1Char(')');
    const QString multi = states.multiTexture ? QStringLiteral("(coalesce(zakaz.spayk, 0) <> 0)")
                                              : QStringLiteral("(coalesce(zakaz.spayk, 0) = 0)");
    c.texts << (condition.isEmpty() ? multi : condition + QStringLiteral(" and ") + multi);
    return c;
}

QString Where(const Conditions &c)
{
    QString where = QStringLiteral("where (zakaz.status=0)");
    if (!c.texts.isEmpty())
        where += QStringLiteral(" and (") + c.texts.join(QStringLiteral(" and ")) + QLatin1Char(')');
    return where;
}

} // namespace

QString StatusSortKey(int column, bool descending)
{
    static const char *const keys[] = {"zakaz.nik", "zakaz.gorod", "zakaz.numzak", "zakaz.zakdate",
                                       "zakaz.namesost", "zakaz.sopl", "zakaz.pform", "zakaz.dang",
                                       "faktura.name", "mcolor.name", "zakaz.dateproiz",
                                       "zakaz.dateizg"};
    if (column < 0 || column >= ColNotes)
        return {};
    return QLatin1Char(' ') + QLatin1String(keys[column]) +
           (descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
}

BoundStatement StatusListStatement(const StatusFilterTexts &texts, const StatusStates &states,
                                   const QString &sortKey)
{
    const Conditions c = Build(texts, states);
    // the key last: rows equal in the sorted column keep one order from one run to the next
    return {Columns() + c.From() + Where(c) + QStringLiteral(" order by") + sortKey +
                QStringLiteral(", zakaz.id_zakaz"),
            c.Params()};
}

BoundStatement StatusTotalsStatement(const StatusFilterTexts &texts, const StatusStates &states)
{
    const Conditions c = Build(texts, states);
    return {QStringLiteral("select sum(zakaz.sopl), sum(zakaz.pform), sum(zakaz.dang) ") +
                c.From() + Where(c),
            c.Params()};
}

} // namespace reports

#include "reports/workbook.h"

#include <QSqlError>
#include <QSqlQuery>

namespace reports {

bool ExportStatusList(const QSqlDatabase &db, const BoundStatement &list, Workbook &book,
    const std::function<bool(qint64 done, qint64 total)> &progress)
{
    qint64 total = 0;
    if (progress) {
        QSqlQuery count(db);
        count.prepare(QStringLiteral("select count(*) from (") + list.sql + QLatin1Char(')'));
        for (const QVariant &param : list.params)
            count.addBindValue(param);
        if (!count.exec() || !count.next())
            platform::ThrowStatementError(
                db, count.lastError(), QStringLiteral("Counting the listed orders"));
        total = count.value(0).toLongLong();
    }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(list.sql);
    for (const QVariant &param : list.params)
        query.addBindValue(param);
    if (!query.exec())
        platform::ThrowStatementError(db, query.lastError(), QStringLiteral("Reading the listed orders"));
    const CellLook framed{.border = true};
    const CellLook framedDate{.border = true, .date = true};
    int row = FirstExportRow;
    while (query.next()) {
        for (int column = 0; column < StatusColumnCount; ++column) {
            const QVariant value = query.value(column);
            const bool date = column == ColDate || column == ColProduction || column == ColProduced;
            if (value.isNull())
                book.SetEmpty(row, column + 1, framed);
            else if (date)
                book.SetNumber(row, column + 1, value.toDouble(), framedDate);
            else if (column == ColNumber || column == ColArea || column == ColPerimeter || column == ColCorners)
                book.SetNumber(row, column + 1, value.toDouble(), framed);
            else
                book.SetText(row, column + 1, value.toString(), framed);
        }
        ++row;
        if (progress && (row - FirstExportRow) % 1024 == 0 &&
            !progress(row - FirstExportRow, total))
            return false;
    }
    return !progress || progress(total, total);
}

} // namespace reports
