/*
 * Converts byte strings of uncertain encoding to text, and text back to Windows-1251 bytes.
 * Decoding goes from the surest evidence to the weakest, so the code page, which accepts nearly
 * every byte, comes last. The encoder has no table of its own: it runs the decoder's fallback over
 * all 256 byte values and inverts the result, so both directions agree.
 */
#include "platform/eightbittext.h"

#include "platform/errors.h"

#include <QHash>
#include <QStringDecoder>

#include <iconv.h>

#include <cerrno>
#include <string>

namespace platform {

namespace {

QString FromWindows1251(const QByteArray &bytes)
{
    iconv_t converter = iconv_open("UTF-8", "CP1251");
    if (converter == reinterpret_cast<iconv_t>(-1))
        throw ProgramError("Reading a Windows-1251 text: the converter is not available");
    // every byte of the code page but one takes at most three bytes in UTF-8
    std::string out(static_cast<std::size_t>(bytes.size()) * 3 + 4, '\0');
    char *in = const_cast<char *>(bytes.constData());
    std::size_t inLeft = static_cast<std::size_t>(bytes.size());
    char *to = out.data();
    std::size_t outLeft = out.size();
    while (inLeft > 0) {
        if (iconv(converter, &in, &inLeft, &to, &outLeft) != static_cast<std::size_t>(-1))
            break;
        // On either error iconv has converted everything before the bad byte and left `in` on it,
        // so the loop can patch that byte and resume after it.
        if (errno != EILSEQ && errno != EINVAL)
            break;
        // the one unassigned byte (0x98) reads as the replacement character
        static const char replacement[] = "\xEF\xBF\xBD";
        if (outLeft < 3)
            break;
        std::copy(replacement, replacement + 3, to);
        to += 3;
        outLeft -= 3;
        ++in;
        --inLeft;
    }
    iconv_close(converter);
    // outLeft is the unused tail: "A" followed by 0x98 gets 10 bytes, uses 1 + 3, leaves 6, and
    // the string shrinks to 4.
    out.resize(out.size() - outLeft);
    return QString::fromStdString(out);
}

} // namespace

QString DecodeEightBitText(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                           : QStringDecoder::Utf16BE);
        return utf16.decode(bytes.mid(2));
    }
    // Stateless makes a sequence cut off at the end count as an error instead of being held for a
    // next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion to QString runs the decoder, so hasError() has its answer only after this
    // line.
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return FromWindows1251(bytes);
}

QByteArray EncodeWindows1251(const QString &text)
{
    // the code page read once: each character it holds, and its byte
    static const QHash<char16_t, char> bytes = [] {
        QByteArray all(256, '\0');
        for (int byte = 0; byte < 256; ++byte)
            all[byte] = static_cast<char>(byte);
        const QString chars = FromWindows1251(all);
        QHash<char16_t, char> table;
        // The index serves as the byte because each byte yields exactly one UTF-16 unit, 0x98
        // included. Leaving out the replacement character means U+FFFD in a text is written as
        // "?".
        for (int byte = 0; byte < 256 && byte < chars.size(); ++byte)
            if (chars[byte] != QChar::ReplacementCharacter)
                table.insert(chars[byte].unicode(), static_cast<char>(byte));
        return table;
    }();
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text)
        out.append(bytes.value(c.unicode(), '?'));
    return out;
}

} // namespace platform
