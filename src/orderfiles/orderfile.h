#pragma once

// The order file (".nts") as bytes: one order as lines of literals, each ended by CR LF, UTF-8,
// every byte combined by exclusive or with one key byte. The designer program's ".tdq" drawings
// use the same scheme with a key of their own.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace orderfiles {

// The key byte our writer scrambles with; readers derive the key of a file from its last bytes.
constexpr char OrderFileKey = 0x5A;

// Every byte combined with the key; the same call unscrambles.
QByteArray Scramble(QByteArray bytes, char key);

// The key a scrambled file was written with, found from its last bytes: its plain text ends in
// CR LF, LF, CR or no break (then our key), and holds order lines ("null" or quoted ones). None
// when no key gives such a text.
std::optional<char> ScrambleKeyOf(const QByteArray &bytes);

// The last three characters of the path, letter case as written: the kind of the file.
QString ExtensionOf(const QString &path);

// How the importer reads a file of that extension (compared exactly, case included).
enum class FileKind {
    OrderText, // "nts", "tdq", "td2" and every extension not listed: lines of literals
    Trevnik,   // "tvq"
    Dorvik,    // "new"
    Svg,       // "svg"
};
FileKind KindOf(const QString &extension);
// The largest file of a kind the importer reads: an order file or a drawing is a few
// kilobytes, an SVG drawing may carry long paths. A larger file is refused before it is read.
qint64 LargestFile(FileKind kind);
// "nts" and "tdq" are scrambled.
bool IsScrambled(const QString &extension);

// The lines of a text: a line ends at CR LF, a lone CR or a lone LF; a break at the very end
// adds no empty line, and a NUL character ends the text.
QStringList SplitOrderText(const QString &text);

// The lines of an order text file: unscrambled when its extension says so, then read as UTF-8,
// or as Windows-1251 when the bytes are not UTF-8. None when a scrambled file's last bytes give
// no consistent key.
std::optional<QStringList> ReadOrderTextLines(const QByteArray &bytes, const QString &extension);

// The lines joined, each followed by CR LF, in UTF-8 and scrambled with our key.
QByteArray OrderFileBytes(const QStringList &lines);

// A note as its UTF-16 code units, four upper-case hexadecimal digits each, run together.
QString NoteCodeUnits(const QString &note);
// The note back; none when the line is not such a run of code units.
std::optional<QString> NoteFromCodeUnits(const QString &line);

} // namespace orderfiles
