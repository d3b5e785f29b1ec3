#pragma once

// File names as the file system holds them: bytes, UTF-8 as a rule. A byte that is no part of
// valid UTF-8 (a name written under another locale) is kept as the code unit U+DC00 + the byte
// (U+DC80 to U+DCFF, never text), so that the name opens again: Qt's decoding made it U+FFFD.

#include <QByteArray>
#include <QString>

namespace platform {

QString DecodeFileName(const QByteArray &name);
QByteArray EncodeFileName(const QString &name);

// A file the user chose, read whole up to a limit.
struct FileBytes {
    enum class Fault {
        None,
        Unreadable, // missing, or the system refused to open or read it
        NotAFile,   // a folder, a device (/dev/zero) or a pipe: no size to check beforehand
        TooLarge,   // more bytes than the limit
    };
    QByteArray bytes; // empty unless read
    Fault fault = Fault::None;
    QString error; // the system's words, for the log
    qint64 size = 0; // the bytes the file holds, also when TooLarge
};
// The bytes of the regular file of a name decoded so: at most `limit` of them are read, and a
// pipe is refused without waiting for a writer.
FileBytes ReadFileBytes(const QString &name, qint64 limit);

} // namespace platform
