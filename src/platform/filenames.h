#pragma once

// File names as the file system holds them: bytes, UTF-8 as a rule. A byte that is no part of
// valid UTF-8 (a name written under another locale) is kept as the code unit U+DC00 + the byte
// (U+DC80 to U+DCFF, never text), so that the name opens again: Qt's decoding made it U+FFFD.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace platform {

QString DecodeFileName(const QByteArray &name);
QByteArray EncodeFileName(const QString &name);

// Opens the file of a name decoded so for reading; false when it cannot be opened.
bool OpenForReading(QFile &file, const QString &name);

} // namespace platform
