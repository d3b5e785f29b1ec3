/*
 * Turns tab-separated text tables into rows and answers lookups over them. A table comes out of
 * the program's resources on first use, is split into lines and fields, has its escapes resolved,
 * and then stays in a cache that lives as long as the program. Lookups walk the rows from the top
 * and tell a text that is not set from one that is set but empty. Malformed tables end in a
 * ProgramError that carries the file and the line.
 */
#include "texts/texttable.h"

#include "platform/errors.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace texts {

namespace {

// Walks the field once and replaces each backslash pair by what it stands for. The result is empty
// as an optional only for a field that sets nothing; an empty field gives a set, empty text.
std::optional<QString> Unescape(const QString &field, const QString &fileName, int line)
{
    // Only the whole field counts as "not set". The same two characters inside a longer text reach
    // the unknown escape error below.
    if (field == QLatin1String("\\0"))
        return std::nullopt;
    QString text;
    text.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field[i];
        if (c != QLatin1Char('\\')) {
            text += c;
            continue;
        }
        if (i + 1 >= field.size())
            throw platform::ProgramError(
                QStringLiteral("%1:%2: a lone backslash ends the field").arg(fileName).arg(line)
                    .toStdString());
        const QChar next = field[++i];
        // The slot reference keeps its backslash, unlike the other escapes, because SlotReference
        // recognises it by these two leading characters.
        if (next == QLatin1Char('n'))
            text += QLatin1Char('\n');
        else if (next == QLatin1Char('t'))
            text += QLatin1Char('\t');
        else if (next == QLatin1Char('\\'))
            text += QLatin1Char('\\');
        else if (next == QLatin1Char('@'))
            text += QStringLiteral("\\@"); // a slot reference, resolved where it is applied
        else
            throw platform::ProgramError(QStringLiteral("%1:%2: unknown escape \\%3")
                                             .arg(fileName).arg(line).arg(next)
                                             .toStdString());
    }
    return text;
}

} // namespace

// "\@37" gives 37, while "\@460" and "\@x" give nothing, since slots run from 0 to 459.
std::optional<int> SlotReference(const QString &text)
{
    if (!text.startsWith(QLatin1String("\\@")))
        return std::nullopt;
    bool ok = false;
    const int slot = text.mid(2).toInt(&ok);
    if (!ok || slot < 0 || slot >= MessageSlotCount)
        return std::nullopt;
    return slot;
}

std::vector<TextRow> ParseTextTable(const QString &content, const QString &fileName)
{
    std::vector<TextRow> rows;
    const QStringList lines = content.split(QLatin1Char('\n'));
    for (int index = 0; index < lines.size(); ++index) {
        QString line = lines[index];
        // Without this the carriage return of a CRLF file would become part of the last language's
        // text.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        // Splitting keeps empty fields, so a row needs all its tabs even where texts are empty.
        // The 7 in the message is 2 + LanguageCount written out and has to follow it.
        if (fields.size() != 2 + LanguageCount)
            throw platform::ProgramError(QStringLiteral("%1:%2: %3 fields instead of 7")
                                             .arg(fileName).arg(index + 1).arg(fields.size())
                                             .toStdString());
        TextRow row;
        // Skipped blank and comment lines count too, so the number matches what an editor shows.
        row.line = index + 1;
        row.key = fields[0];
        row.design = Unescape(fields[1], fileName, row.line);
        for (int lang = 0; lang < LanguageCount; ++lang)
            row.texts[static_cast<std::size_t>(lang)] = Unescape(fields[2 + lang], fileName,
                                                                 row.line);
        rows.push_back(std::move(row));
    }
    return rows;
}

// A table that cannot be opened or parsed throws before the insert, so nothing is cached for it
// and the next call tries again.
const std::vector<TextRow> &EmbeddedTable(const QString &name)
{
    static QHash<QString, std::vector<TextRow>> tables;
    auto found = tables.find(name);
    if (found != tables.end())
        return *found;
    const QString path = QStringLiteral(":/texts/%1.tsv").arg(name);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::ProgramError(("Reading the text table " + path).toStdString());
    return *tables.insert(name, ParseTextTable(QString::fromUtf8(file.readAll()), path));
}

QString RowText(const std::vector<TextRow> &rows, const QString &key, int lang)
{
    // The first row with the key decides; a later duplicate is not looked at. A language text that
    // is set but empty is returned as it is, without falling back to the design.
    for (const TextRow &row : rows) {
        if (row.key != key)
            continue;
        if (lang >= 0 && lang < LanguageCount)
            if (const std::optional<QString> &text = row.texts[static_cast<std::size_t>(lang)])
                return *text;
        return row.design.value_or(QString());
    }
    return {};
}

std::vector<std::pair<int, QString>> MessageTexts(const std::vector<TextRow> &rows, int lang)
{
    static const QRegularExpression slotKey(QStringLiteral("^MsgText\\[(\\d+)\\]$"));
    std::vector<std::pair<int, QString>> filled;
    // The index goes straight into the row's array below, so it has to be checked first. Unlike
    // RowText, there is no fallback to the design text here.
    if (lang < 0 || lang >= LanguageCount)
        return filled;
    for (const TextRow &row : rows) {
        const QRegularExpressionMatch match = slotKey.match(row.key);
        if (!match.hasMatch())
            continue;
        const int slot = match.captured(1).toInt();
        const std::optional<QString> &text = row.texts[static_cast<std::size_t>(lang)];
        if (text && slot < MessageSlotCount)
            filled.emplace_back(slot, *text);
    }
    // Only the slot numbers are compared, so two rows for one slot would come out in no fixed
    // order.
    std::sort(filled.begin(), filled.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    return filled;
}

QString StateText(const QString &key, int lang)
{
    return RowText(EmbeddedTable(QStringLiteral("windowstates")), key, lang);
}

QString FileDialogFilter(const QString &designed)
{
    const QStringList parts = designed.split(QLatin1Char('|'));
    QStringList filters;
    // Takes the parts in pairs: "Text|*.txt|All|*.*" becomes "Text (*.txt);;All (*.*)". A last
    // part without a partner is dropped, and so an empty string gives an empty filter.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << QStringLiteral("%1 (%2)").arg(parts[i], parts[i + 1]);
    return filters.join(QStringLiteral(";;"));
}

} // namespace texts
