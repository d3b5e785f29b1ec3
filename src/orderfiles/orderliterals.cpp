/*
 * Converts values to and from the one-line SQL literals that order lines hold. Writing turns a
 * text or a double into a literal that the reader here takes back to the same value. Reading tries
 * the fixed words first, then a number, then a text built of joined pieces, and last a loosely
 * quoted text. The piece readers share a cursor into the line, each moving it past what it took,
 * so the caller can check what follows. A line that fits no form gives an empty optional, which
 * differs from the null QVariant of a null literal.
 */
#include "orderfiles/orderliterals.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace orderfiles {

namespace {

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

void SkipBlanks(const QString &line, qsizetype &k)
{
    while (k < line.size() && line[k] == u' ')
        ++k;
}

// 'text' with doubled apostrophes, from k; k moves past the closing apostrophe.
std::optional<QString> ReadQuotedPiece(const QString &line, qsizetype &k)
{
    if (k >= line.size() || line[k] != u'\'')
        return std::nullopt;
    QString text;
    for (++k; k < line.size(); ++k) {
        if (line[k] != u'\'') {
            text += line[k];
            continue;
        }
        // A doubled apostrophe has to be looked for before this one counts as the closing one:
        // 'a''b' reads as a'b, while a single apostrophe ends the piece.
        if (k + 1 < line.size() && line[k + 1] == u'\'') {
            text += u'\'';
            ++k;
            continue;
        }
        ++k;
        return text;
    }
    return std::nullopt; // no closing apostrophe
}

// char(13) or char(13,10), from k.
std::optional<QString> ReadCharPiece(const QString &line, qsizetype &k)
{
    if (!QStringView(line).mid(k).startsWith(u"char(", Qt::CaseInsensitive))
        return std::nullopt;
    k += 5;
    QString text;
    for (;;) {
        SkipBlanks(line, k);
        const qsizetype start = k;
        // Six digits at most keep the conversion within uint. A seventh is then neither a comma
        // nor a closing bracket, so the piece is refused.
        while (k < line.size() && IsDigit(line[k]) && k - start < 6)
            ++k;
        if (k == start)
            return std::nullopt;
        const uint code = QStringView(line).mid(start, k - start).toUInt();
        // Each code becomes one UTF-16 unit, hence the upper bound.
        if (code == 0 || code > 0xFFFF)
            return std::nullopt;
        text += QChar(static_cast<char16_t>(code));
        SkipBlanks(line, k);
        if (k < line.size() && line[k] == u',') {
            ++k;
            continue;
        }
        if (k < line.size() && line[k] == u')') {
            ++k;
            return text;
        }
        return std::nullopt;
    }
}

// Quoted pieces and char() pieces joined by "||": the whole line, or none.
std::optional<QString> ReadJoinedText(const QString &line)
{
    QString text;
    qsizetype k = 0;
    SkipBlanks(line, k);
    for (;;) {
        // A line that doesn't start with an apostrophe leaves k in place, so the char() reader can
        // try the same position. An unclosed quote leaves k at the end, where that reader fails
        // too.
        std::optional<QString> piece = ReadQuotedPiece(line, k);
        if (!piece)
            piece = ReadCharPiece(line, k);
        if (!piece)
            return std::nullopt;
        text += *piece;
        SkipBlanks(line, k);
        if (k == line.size())
            return text;
        if (!QStringView(line).mid(k).startsWith(u"||"))
            return std::nullopt;
        k += 2;
        SkipBlanks(line, k);
    }
}

std::optional<QVariant> ReadNumberLiteral(const QString &line)
{
    const QString text = line.trimmed();
    qsizetype k = 0;
    if (k < text.size() && (text[k] == u'-' || text[k] == u'+'))
        ++k;
    const qsizetype digitsStart = k;
    while (k < text.size() && IsDigit(text[k]))
        ++k;
    qsizetype digits = k - digitsStart;
    bool whole = true;
    if (k < text.size() && text[k] == u'.') {
        whole = false;
        ++k;
        const qsizetype fraction = k;
        while (k < text.size() && IsDigit(text[k]))
            ++k;
        digits += k - fraction;
    }
    // Digits on both sides of the point count together: "5." and ".5" pass, "." and "-" don't.
    if (digits == 0)
        return std::nullopt;
    if (k < text.size() && (text[k] == u'e' || text[k] == u'E')) {
        whole = false;
        ++k;
        if (k < text.size() && (text[k] == u'-' || text[k] == u'+'))
            ++k;
        const qsizetype exponent = k;
        while (k < text.size() && IsDigit(text[k]))
            ++k;
        if (k == exponent)
            return std::nullopt;
    }
    // The whole text must be used up, so "1,5" stops at its comma and is no number.
    if (k != text.size())
        return std::nullopt;
    bool ok = false;
    if (whole) {
        const qlonglong value = text.toLongLong(&ok);
        if (ok)
            return QVariant(value);
    }
    // Whole numbers too large for qlonglong also end up here and come back as double, with its
    // lesser precision.
    const double value = text.toDouble(&ok); // C locale: "." whatever the user's locale
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return QVariant(value);
}

} // namespace

// Works as a two-state writer: inQuotes tells whether a quoted piece is open, and so whether a
// break must close it first. For a, CR, LF, b the result is 'a'||char(13)||char(10)||'b'.
QString QuotedLiteral(const QString &text)
{
    QString literal;
    literal.reserve(text.size() + 2);
    bool inQuotes = false;
    for (const QChar c : text) {
        if (c == u'\r' || c == u'\n') {
            if (inQuotes)
                literal += QLatin1String("'||");
            else if (!literal.isEmpty())
                literal += QLatin1String("||");
            literal += c == u'\r' ? QLatin1String("char(13)") : QLatin1String("char(10)");
            inQuotes = false;
            continue;
        }
        if (!inQuotes) {
            if (!literal.isEmpty())
                literal += QLatin1String("||");
            literal += u'\'';
            inQuotes = true;
        }
        literal += c;
        if (c == u'\'')
            literal += u'\'';
    }
    if (inQuotes)
        literal += u'\'';
    // Without this an empty text would give an empty line, which ReadLiteral refuses.
    if (literal.isEmpty())
        literal = QStringLiteral("''");
    return literal;
}

QString RealLiteral(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

std::optional<QVariant> ReadLiteral(const QString &line)
{
    if (line == NullLiteral)
        return QVariant();
    if (line.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return QVariant(true);
    if (line.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return QVariant(false);
    if (std::optional<QVariant> number = ReadNumberLiteral(line))
        return number;
    // The strict reading must come before the loose one below, or 'a'||'b' would keep its inner
    // marks instead of giving ab. A line such as 'it's' fails here and is then taken as it stands
    // between its outer apostrophes.
    if (std::optional<QString> text = ReadJoinedText(line))
        return QVariant(*text);
    // older writers put texts between apostrophes as they stood
    if (line.size() >= 2 && line.front() == u'\'' && line.back() == u'\'')
        return QVariant(line.mid(1, line.size() - 2));
    return std::nullopt;
}

long long WholeNumber(const QString &line)
{
    qsizetype k = 0;
    while (k < line.size() && (line[k] == u' ' || line[k] == u'\t'))
        ++k;
    bool negative = false;
    if (k < line.size() && (line[k] == u'-' || line[k] == u'+')) {
        negative = line[k] == u'-';
        ++k;
    }
    long long value = 0;
    constexpr long long Limit = std::numeric_limits<long long>::max() / 10 - 10;
    // Reading stops at the first non-digit, so "12.7" gives 12. Once value reaches Limit, further
    // digits are passed over, which keeps the multiplication from overflowing.
    for (; k < line.size() && IsDigit(line[k]); ++k)
        if (value < Limit)
            value = value * 10 + (line[k].unicode() - u'0');
    return negative ? -value : value;
}

QString ShownText(const QString &line)
{
    if (line != NullLiteral)
        if (const std::optional<QVariant> value = ReadLiteral(line);
            value && value->typeId() == QMetaType::QString)
            return value->toString();
    return line.size() < 2 ? QString() : line.mid(1, line.size() - 2);
}

} // namespace orderfiles
