#pragma once

// The literals of the order lines: each line holds one value as an SQL literal, "null", a
// number, "True"/"False" or a text between apostrophes. Lines are read into typed values and
// reach the database only as bound parameters.

#include <QString>
#include <QVariant>

#include <optional>

namespace orderfiles {

inline const QString NullLiteral = QStringLiteral("null");

// A text between apostrophes, apostrophes inside doubled. A line break cannot stand in a line:
// CR and LF are written as char(13) and char(10) joined to the text pieces by "||".
QString QuotedLiteral(const QString &text);
// A number as its shortest text that reads back to the same double ("." for decimals).
QString RealLiteral(double value);

// The typed value of a line: a null QVariant for "null", qlonglong or double for a number, bool
// for True/False, QString for a quoted text. None for anything else, an empty line included.
// A quoted text of an older file that did not double its apostrophes still reads.
std::optional<QVariant> ReadLiteral(const QString &line);

// The leading whole number of a line (blanks skipped, an optional sign, digits); 0 for "null",
// quoted texts and lines without a number.
long long WholeNumber(const QString &line);

// The text a dialog shows for a line: a quoted text's own text, else the line less its first and
// last character.
QString ShownText(const QString &line);

} // namespace orderfiles
