/*
 * Writes an order's values into fixed cells of the calculation workbook and settles the names,
 * templates and languages around it. The helpers keep no state between calls, so their order is
 * free; only OfferedTemplates reads the disk.
 */
#include "reports/calculation.h"

#include <QDir>

#include <cmath>

namespace reports {

double Rounded(double value, int decimals)
{
    // With two decimals 12.346 becomes 1234.6, then 1235, then 12.35; halves go away from zero.
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(value * scale) / scale;
    // When the scaling overflows, the value is handed back unrounded.
    return std::isfinite(rounded) ? rounded : value;
}

void FillCalculation(Workbook &book, const CalculationValues &values)
{
    book.SetText(3, 1, values.orderLine);
    book.SetText(4, 1, values.dateLine);
    book.SetText(8, 1, values.materialLine);
    if (values.price)
        book.SetNumber(8, 3, Rounded(*values.price, 2));
    const std::pair<int, double> quantities[] = {
        {8, values.areaToPay}, {9, values.perimeter}, {10, values.corners},
        {11, values.arcs},     {12, values.cutOuts},  {22, values.levelTransitions}};
    // Row 8 receives the area here; the withheld text has to come after the loop to replace it.
    for (const auto &[row, value] : quantities)
        book.SetNumber(row, 4, Rounded(value, 2));
    // a text, so that the amount and the total show no price of part of the ceiling
    if (!values.areaWithheld.isEmpty())
        book.SetText(8, 4, values.areaWithheld);
}

QString CalculationFileName(const QString &orderTitle)
{
    static const QString dropped = QStringLiteral("\"*?/'|<>:\\");
    QString name;
    for (QChar c : orderTitle)
        if (!dropped.contains(c) && c.unicode() >= 0x20)
            name += c;
    name = name.trimmed();
    // A title such as ".." would name a folder, not a file.
    if (name.isEmpty() || name.count(QLatin1Char('.')) == name.size())
        return QStringLiteral("_");
    return name;
}

QStringList OfferedTemplates(const QString &folder, const QString &prefix, const QString &own)
{
    QStringList offered;
    const QStringList files =
        QDir(folder).entryList({QStringLiteral("*.xlsx")}, QDir::Files | QDir::Hidden | QDir::System,
                               QDir::Name);
    if (!own.isEmpty() && files.contains(own))
        offered << own;
    // Every name begins with an empty prefix, which would offer the whole folder.
    if (prefix.isEmpty())
        return offered;
    for (const QString &file : files)
        if (file.startsWith(prefix, Qt::CaseSensitive) && file != own)
            offered << file;
    return offered;
}

int TemplateLanguage(const QString &fileName, const QStringList &ownNames, int preferred)
{
    // Languages may share a file name; indexOf alone would then give the lowest index, not the
    // preferred one.
    if (preferred >= 0 && preferred < ownNames.size() && ownNames[preferred] == fileName)
        return preferred;
    const qsizetype found = ownNames.indexOf(fileName);
    return found >= 0 ? static_cast<int>(found) : preferred;
}

int LineLanguage(const QString &line, const QStringList &prefixes, int preferred)
{
    // Every line starts with an empty prefix, so a blank one must not count as a match.
    const auto begins = [&](qsizetype lang) {
        return lang >= 0 && lang < prefixes.size() && !prefixes[lang].trimmed().isEmpty() &&
               line.startsWith(prefixes[lang]);
    };
    if (begins(preferred))
        return preferred;
    for (qsizetype lang = 0; lang < prefixes.size(); ++lang)
        if (begins(lang))
            return static_cast<int>(lang);
    return preferred;
}

QString LocalPath(const QString &text)
{
    QString path = text;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // "\calculation" becomes "/calculation", then "calculation", ready to be appended to a folder.
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    return path;
}

} // namespace reports
