/*
 * Loads the printpar rows, writes the dialog's edits back and turns sizes and widths into text and
 * back. StoredSize and StoredWidth hold the limits for both ends: the Accepted checks call them on
 * what was typed, and StorePrintParams calls them again before writing. A text they turn down is
 * skipped there without an error and its column keeps its value, so the Accepted checks have to
 * run first if the user is to hear of it. Database failures are thrown as DatabaseError.
 */
#include "sheets/printparams.h"

#include "platform/errors.h"
#include "platform/transaction.h"
#include "session/numformat.h"
#include "session/settings.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>

namespace sheets {

namespace {


// Values bind by position, so their order must be that of the question marks in the statement: the
// new value first, the id last.
void Run(QSqlDatabase db, const QString &statement, const QVariantList &values)
{
    QSqlQuery query(db);
    if (!query.prepare(statement))
        throw platform::DatabaseError(("Storing the print parameters: " +
                                       query.lastError().text()).toStdString());
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw platform::DatabaseError(("Storing the print parameters: " +
                                       query.lastError().text()).toStdString());
}

} // namespace

std::vector<PrintParRow> ReadPrintParams(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("select * from printpar order by id_par")))
        throw platform::DatabaseError(("Reading the print parameters: " +
                                       query.lastError().text()).toStdString());
    std::vector<PrintParRow> rows;
    while (query.next()) {
        PrintParRow row;
        row.id = query.value(QStringLiteral("id_par")).toInt();
        row.namefont = query.value(QStringLiteral("namefont")).toString();
        // Columns count from 1 and the arrays from 0: k = 0 reads fstyle1 and line1.
        for (int k = 0; k < 5; ++k) {
            const QVariant size = query.value(QStringLiteral("fstyle%1").arg(k + 1));
            // toInt would turn a null column into 0; the test keeps "none" apart from a stored
            // number.
            if (!size.isNull())
                row.fstyle[k] = size.toInt();
            const QVariant width = query.value(QStringLiteral("line%1").arg(k + 1));
            if (!width.isNull())
                row.line[k] = width.toDouble();
        }
        row.datatxt = query.value(QStringLiteral("datatxt")).toString();
        rows.push_back(row);
    }
    return rows;
}

std::optional<PrintParRow> FindPrintPar(const std::vector<PrintParRow> &rows, int id)
{
    for (const PrintParRow &row : rows)
        if (row.id == id)
            return row;
    return std::nullopt;
}

void StorePrintParams(QSqlDatabase db, const std::vector<PrintParEdit> &edits)
{
    // A Run that throws leaves the loop before Commit, so edits already executed are not kept
    // either.
    platform::Transaction transaction(db, "Storing the print parameters");
    for (const PrintParEdit &edit : edits) {
        // Unlike the fields below, the font name is written whatever it holds, even when empty.
        Run(db, QStringLiteral("update printpar set namefont=? where id_par=?"),
            {edit.namefont, edit.id});
        // A column name cannot be a bound value, so its number goes into the statement's text; it
        // comes from the loop counter, not from typed text. An edit has four sizes and three
        // lines, so fstyle5, line4 and line5 stay untouched.
        for (std::size_t k = 0; k < edit.sizes.size(); ++k)
            if (edit.sizes[k])
                if (const std::optional<int> size = StoredSize(*edit.sizes[k]))
                    Run(db,
                        QStringLiteral("update printpar set fstyle%1=? where id_par=?").arg(k + 1),
                        {*size, edit.id});
        for (std::size_t k = 0; k < edit.lines.size(); ++k)
            if (edit.lines[k])
                if (const std::optional<double> width = StoredWidth(*edit.lines[k]))
                    Run(db,
                        QStringLiteral("update printpar set line%1=? where id_par=?").arg(k + 1),
                        {*width, edit.id});
        if (edit.datatxt && !edit.datatxt->isEmpty())
            Run(db, QStringLiteral("update printpar set datatxt=? where id_par=?"),
                {*edit.datatxt, edit.id});
    }
    transaction.Commit();
}

QString WidthText(const std::optional<double> &width)
{
    return width ? session::SettingText(*width) + QStringLiteral(" mm") : QString();
}

QString SizeText(const std::optional<int> &size)
{
    return size ? QString::number(*size) : QString();
}

// The fraction is cut before the range is checked: "7.5" gives 7, while "3.9" becomes 3 and is
// refused. The cast to int comes after the check because a double too large for an int has no
// defined result.
std::optional<int> StoredSize(const QString &text)
{
    // 500 was stored: a sheet of a few letters to a line
    const double number = std::trunc(session::ReadNumber(text));
    if (!FontSizes.Contains(number))
        return std::nullopt;
    return static_cast<int>(number);
}

std::optional<double> StoredWidth(const QString &text)
{
    // 1e300 was stored: a pen no sheet can draw; 99 mm turned the fax into black blocks; a
    // decimal comma read as the 1 before it
    QString point = text;
    point.replace(QLatin1Char(','), QLatin1Char('.'));
    const double number = session::ReadNumber(point);
    if (!LineWidths.Contains(number))
        return std::nullopt;
    return number;
}

// "12abc" and "7.5" were stored as 12 and 7 and closed the dialog without a word
bool SizeAccepted(const QString &text)
{
    static const QRegularExpression wholeNumber(QStringLiteral("^\\s*\\d+\\s*$"));
    // The pattern refuses what StoredSize would quietly shorten, such as "7.5"; StoredSize refuses
    // whole numbers out of range, such as "500".
    return text.trimmed().isEmpty() || (wholeNumber.match(text).hasMatch() && StoredSize(text));
}

// The pattern lets through "0,7 мм", ".5" and "7e-1" but not "0.7 cm". "5 mm" has the right form
// and still fails, as StoredWidth finds it above 3.
bool WidthAccepted(const QString &text)
{
    // the lists' own items: a number and the unit in either script
    static const QRegularExpression widthText(
        QStringLiteral("^\\s*(\\d+[.,]?\\d*|[.,]\\d+)([eE][-+]?\\d+)?\\s*(mm|мм)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    return text.trimmed().isEmpty() || (widthText.match(text).hasMatch() && StoredWidth(text));
}

} // namespace sheets
