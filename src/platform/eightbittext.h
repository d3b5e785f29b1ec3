#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Text files that older installations wrote in the Windows Cyrillic code page: they are written
// in UTF-8 now. A reader takes a byte-order mark (UTF-8, UTF-16) when there is one, else UTF-8,
// and falls back to Windows-1251 when the bytes are not valid UTF-8.
QString DecodeEightBitText(const QByteArray &bytes);

// The text in the Windows Cyrillic code page, one byte a letter; a character the code page lacks
// becomes "?".
QByteArray EncodeWindows1251(const QString &text);

} // namespace platform
