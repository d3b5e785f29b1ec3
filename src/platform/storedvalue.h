#pragma once

// Numbers as a row holds them. SQLite keeps each value whole or real as it was written, in any
// column, and QVariant's toInt and toLongLong round a real while still reporting success: 0.07
// reads as 0 and 152.5 as 153. These take a value by its own type instead.

#include <QString>
#include <QVariant>

#include <optional>

namespace platform {

// A whole number: an integer, a real without a fraction, or a text holding one. None for a null,
// a fraction, a text that is no number and a real beyond the 64-bit range.
std::optional<qint64> StoredWholeNumber(const QVariant &value);

// The number as text, "." for decimals: an integer in decimal, a real in its shortest text that
// reads back to the same double (a whole real as a whole number), a text holding a number as it
// stands. None for a null, a text that is no number and a value that is not finite.
std::optional<QString> StoredNumberText(const QVariant &value);

} // namespace platform
