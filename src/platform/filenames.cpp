#include "platform/filenames.h"

#include <QScopeGuard>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr char16_t EscapeBase = 0xDC00; // plus a byte of 0x80 or more: a lone low surrogate

// The length of the valid UTF-8 sequence at k; 0 when the bytes there are none.
qsizetype SequenceLength(const QByteArray &bytes, qsizetype k)
{
    const auto lead = static_cast<unsigned char>(bytes[k]);
    if (lead < 0x80)
        return 1;
    const qsizetype length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || k + length > bytes.size())
        return 0;
    const auto second = static_cast<unsigned char>(bytes[k + 1]);
    // overlong forms, surrogates and code points beyond U+10FFFF
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
        return 0;
    for (qsizetype i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(bytes[k + i]) & 0xC0) != 0x80)
            return 0;
    return length;
}

} // namespace

QString DecodeFileName(const QByteArray &name)
{
    QString decoded;
    qsizetype k = 0;
    while (k < name.size()) {
        const qsizetype length = SequenceLength(name, k);
        if (length == 0) {
            const auto byte = static_cast<unsigned char>(name[k]);
            decoded += QChar(static_cast<char16_t>(EscapeBase + byte));
            ++k;
            continue;
        }
        decoded += QString::fromUtf8(name.constData() + k, length);
        k += length;
    }
    return decoded;
}

QByteArray EncodeFileName(const QString &name)
{
    QByteArray encoded;
    qsizetype start = 0;
    for (qsizetype k = 0; k < name.size(); ++k) {
        const char16_t unit = name[k].unicode();
        const bool paired = k > 0 && name[k - 1].isHighSurrogate();
        if (unit < EscapeBase + 0x80 || unit > EscapeBase + 0xFF || paired)
            continue;
        encoded += QStringView(name).mid(start, k - start).toUtf8();
        encoded += static_cast<char>(unit - EscapeBase);
        start = k + 1;
    }
    encoded += QStringView(name).mid(start).toUtf8();
    return encoded;
}

FileBytes ReadFileBytes(const QString &name, qint64 limit)
{
    using Fault = FileBytes::Fault;
    const auto failed = [](Fault fault, int error) {
        return FileBytes{QByteArray(), fault,
                         error ? QString::fromLocal8Bit(std::strerror(error)) : QString()};
    };
    // a name Qt cannot spell opens by its own bytes; without O_NONBLOCK a pipe's open waits
    // for a writer, and the window with it
    const int handle =
        ::open(EncodeFileName(name).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (handle < 0)
        return failed(Fault::Unreadable, errno);
    const auto closed = qScopeGuard([handle] { ::close(handle); });
    struct stat status {};
    if (::fstat(handle, &status) != 0)
        return failed(Fault::Unreadable, errno);
    // a device or a pipe says size 0 and reads without end: /dev/zero filled the memory
    if (!S_ISREG(status.st_mode))
        return failed(Fault::NotAFile, 0);
    if (status.st_size > limit) {
        FileBytes large = failed(Fault::TooLarge, 0);
        large.size = status.st_size;
        return large;
    }
    // a file that grows meanwhile is still read no further than one byte past the limit
    constexpr qint64 Chunk = 1 << 20;
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(status.st_size) + 1);
    for (;;) {
        const qsizetype had = bytes.size();
        const qint64 wanted = std::min(limit + 1 - had, Chunk);
        if (wanted <= 0)
            break;
        bytes.resize(had + static_cast<qsizetype>(wanted));
        const ssize_t got = ::read(handle, bytes.data() + had, static_cast<std::size_t>(wanted));
        const int error = got < 0 ? errno : 0;
        bytes.resize(had + std::max<qsizetype>(got, 0));
        if (got == 0)
            break;
        if (got < 0 && error != EINTR)
            return failed(Fault::Unreadable, error);
    }
    if (bytes.size() > limit) {
        FileBytes large = failed(Fault::TooLarge, 0);
        large.size = bytes.size(); // grown meanwhile: at least this
        return large;
    }
    const qint64 size = bytes.size();
    return FileBytes{std::move(bytes), Fault::None, {}, size};
}

} // namespace platform
