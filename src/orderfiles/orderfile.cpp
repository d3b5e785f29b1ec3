/*
 * Converts between the bytes of an order file and its lines of text. For reading, the extension
 * decides whether the bytes are scrambled; if so, a key is derived from the last bytes and proved
 * on the whole text before the bytes are unscrambled, decoded and split. Writing runs the other
 * way with the fixed OrderFileKey. The functions share no state, and a separate pair turns a note
 * into hexadecimal code units and back.
 */
#include "orderfiles/orderfile.h"

#include "platform/eightbittext.h"

#include <vector>

namespace orderfiles {

QByteArray Scramble(QByteArray bytes, char key)
{
    for (char &byte : bytes)
        byte = static_cast<char>(byte ^ key);
    return bytes;
}

namespace {

// How much a candidate's plain text looks like order lines: the "null" and quoted lines it
// holds; none when it holds a control character no order text has.
std::optional<int> OrderLikeness(const QByteArray &bytes, char key)
{
    int likeness = 0;
    qsizetype lineStart = 0;
    // The loop runs one step past the end and sees a line feed there, so a last line without a
    // break is counted too. Bytes are unscrambled one at a time, without a copy for each key.
    for (qsizetype k = 0; k <= bytes.size(); ++k) {
        const char c = k < bytes.size() ? static_cast<char>(bytes[k] ^ key) : '\n';
        if (c == '\0')
            break; // a NUL ends the text
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && c != '\r' && c != '\n' && c != '\t')
            return std::nullopt;
        // A CR LF pair makes an extra empty line here, which does no harm as an empty line scores
        // nothing.
        if (c != '\r' && c != '\n')
            continue;
        const qsizetype length = k - lineStart;
        const auto at = [&](qsizetype i) { return static_cast<char>(bytes[lineStart + i] ^ key); };
        if ((length == 4 && at(0) == 'n' && at(1) == 'u' && at(2) == 'l' && at(3) == 'l') ||
            (length >= 2 && at(0) == '\'' && at(length - 1) == '\''))
            ++likeness;
        lineStart = k + 1;
    }
    return likeness;
}

} // namespace

std::optional<char> ScrambleKeyOf(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return std::nullopt;
    // The text ends in CR LF, a lone LF, a lone CR, or no break at all: each gives a key, our
    // own for the last. A key one bit pattern off turns LF into CR, so the text decides.
    const char last = bytes[bytes.size() - 1];
    // A scrambled byte combined with its plain byte gives the key: a last byte 0x50 taken as LF
    // (0x0A) gives 0x5A.
    std::vector<char> candidates{static_cast<char>(last ^ '\n'), static_cast<char>(last ^ '\r'),
                                 OrderFileKey};
    // When the byte before agrees on the same key as a CR, the ending is CR LF and the other
    // guesses are dropped. The bytes 0x57 0x50 both give 0x5A. The one left must still pass the
    // likeness test.
    if (bytes.size() >= 2 && static_cast<char>(bytes[bytes.size() - 2] ^ '\r') == candidates[0])
        candidates = {candidates[0]};
    std::optional<char> best;
    // Starting at 0 with a strict comparison means a key that shows no order line is not chosen,
    // and a tie goes to the earlier candidate.
    int bestLikeness = 0;
    for (const char key : candidates)
        if (const std::optional<int> likeness = OrderLikeness(bytes, key);
            likeness && *likeness > bestLikeness) {
            best = key;
            bestLikeness = *likeness;
        }
    return best;
}

QString ExtensionOf(const QString &path)
{
    // No point is looked for: "x.json" gives "son", and a path shorter than three characters comes
    // back whole.
    return path.right(3);
}

FileKind KindOf(const QString &extension)
{
    if (extension == QLatin1String("tvq"))
        return FileKind::Trevnik;
    if (extension == QLatin1String("new"))
        return FileKind::Dorvik;
    if (extension == QLatin1String("svg"))
        return FileKind::Svg;
    return FileKind::OrderText;
}

qint64 LargestFile(FileKind kind)
{
    constexpr qint64 MegaByte = 1 << 20;
    return kind == FileKind::Svg ? 16 * MegaByte : MegaByte;
}

bool IsScrambled(const QString &extension)
{
    return extension == QLatin1String("nts") || extension == QLatin1String("tdq");
}

QStringList SplitOrderText(const QString &text)
{
    QStringList lines;
    const qsizetype end = text.indexOf(QChar(u'\0'));
    const qsizetype size = end < 0 ? text.size() : end;
    qsizetype start = 0;
    qsizetype k = 0;
    while (k < size) {
        const QChar c = text[k];
        if (c != u'\r' && c != u'\n') {
            ++k;
            continue;
        }
        lines << text.mid(start, k - start);
        ++k;
        if (c == u'\r' && k < size && text[k] == u'\n')
            ++k;
        start = k;
    }
    if (start < size)
        lines << text.mid(start, size - start);
    return lines;
}

std::optional<QStringList> ReadOrderTextLines(const QByteArray &bytes, const QString &extension)
{
    if (!IsScrambled(extension))
        return SplitOrderText(platform::DecodeEightBitText(bytes));
    // An empty file is an empty list, not a failure, so the caller can tell it from a file without
    // a key.
    if (bytes.isEmpty())
        return QStringList();
    const std::optional<char> key = ScrambleKeyOf(bytes);
    if (!key)
        return std::nullopt;
    return SplitOrderText(platform::DecodeEightBitText(Scramble(bytes, *key)));
}

QByteArray OrderFileBytes(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QLatin1String("\r\n");
    // The text is encoded first because the key works on bytes, not on characters.
    return Scramble(text.toUtf8(), OrderFileKey);
}

QString NoteCodeUnits(const QString &note)
{
    QString units;
    units.reserve(note.size() * 4);
    // The fixed width lets the reader cut the run without separators: "A" becomes "0041". A
    // character outside the basic plane takes two units, so eight digits.
    for (const QChar c : note)
        units += QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    return units;
}

std::optional<QString> NoteFromCodeUnits(const QString &line)
{
    if (line.isEmpty() || line.size() % 4 != 0)
        return std::nullopt;
    QString note;
    note.reserve(line.size() / 4);
    for (qsizetype k = 0; k < line.size(); k += 4) {
        bool ok = false;
        const QStringView unit = QStringView(line).mid(k, 4);
        // Checked by hand because toUShort alone would also take forms such as "0x1F", which
        // NoteCodeUnits does not write.
        for (const QChar c : unit)
            if (!c.isDigit() && !(c >= u'A' && c <= u'F') && !(c >= u'a' && c <= u'f'))
                return std::nullopt;
        const ushort code = unit.toUShort(&ok, 16);
        if (!ok)
            return std::nullopt;
        note += QChar(code);
    }
    return note;
}

} // namespace orderfiles
