#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace catalogue {

// The catalogue exchange file (".fmu"): one record per line, fields each ended by ";", the
// four sections (textures, colours, patterns, texture colours) opened by a line "****".
// A null column travels as an empty field.

// Keyed layout: rows travel by their server-wide id.
struct Texture {
    std::optional<qint64> idServer;
    QString name;
    double kpr = 0;   // shrink fraction of the film
    double sfakt = 0; // roll width, cm
    std::optional<int> status;  // 0 live, 1 deleted
    std::optional<bool> vfakt;  // true: not in use
    friend bool operator==(const Texture &, const Texture &) = default;
};
// A colour or a pattern.
struct Item {
    std::optional<qint64> idServer;
    QString name;
    std::optional<int> status;
    friend bool operator==(const Item &, const Item &) = default;
};
struct TextureColour {
    std::optional<qint64> idServer;
    std::optional<qint64> texture; // the texture's id_server
    std::optional<qint64> colour;  // the colour's id_server
    std::optional<int> status;
    friend bool operator==(const TextureColour &, const TextureColour &) = default;
};
struct Catalogue {
    std::vector<Texture> textures;
    std::vector<Item> colours;
    std::vector<Item> patterns;
    std::vector<TextureColour> textureColours;
    friend bool operator==(const Catalogue &, const Catalogue &) = default;
};

// Name-keyed layout: rows travel by their names.
struct NamedTexture {
    QString name;
    double kpr = 0;
    double sfakt = 0;
    std::optional<int> status;
    friend bool operator==(const NamedTexture &, const NamedTexture &) = default;
};
struct NamedItem {
    QString name;
    std::optional<int> status;
    friend bool operator==(const NamedItem &, const NamedItem &) = default;
};
struct NamedTextureColour {
    QString texture;
    QString colour;
    std::optional<int> status;
    friend bool operator==(const NamedTextureColour &, const NamedTextureColour &) = default;
};
struct NamedCatalogue {
    std::vector<NamedTexture> textures;
    std::vector<NamedItem> colours;
    std::vector<NamedItem> patterns;
    std::vector<NamedTextureColour> textureColours;
    friend bool operator==(const NamedCatalogue &, const NamedCatalogue &) = default;
};

// Why a line of a section cannot be taken.
enum class LineFault {
    Unreadable,     // as the name-keyed reader says of any line it cannot take
    FieldMissing,   // a field the section needs is missing: the line lost its final ";"
    NotWholeNumber, // a server id or a reference that is not a whole number
    NotANumber,     // a shrink or a width that is not a number
    NoSuchFilm,     // a shrink or a width no film can have
    BadStatus,      // a status that is not a whole number
    BadMark,        // an in-use mark that is neither True nor False
    TextTooLong,    // a name longer than its column holds (CatalogueNameLength)
};
// The name columns of the textures, colours and patterns hold this many characters; a file's
// longer name is refused: 20 million characters stored froze the texture box for seconds.
constexpr int CatalogueNameLength = 50;
// A line that cannot be read: its number from 1, its text and why.
struct LineError {
    int line = 0;
    QString text;
    LineFault fault = LineFault::Unreadable;
    friend bool operator==(const LineError &, const LineError &) = default;
};
// A file read whole, or the line that stops it: then nothing of the file is taken.
template <typename T>
struct ReadResult {
    T catalogue;
    std::optional<LineError> error;
};

inline const QString SectionSeparator = QStringLiteral("****");

// The lines of a file's text: CR LF, a lone CR or a lone LF ends a line; a break at the very end
// opens no further line.
QStringList SplitLines(const QString &text);
// What the writers hand to the file: UTF-8 without a byte-order mark, CR LF after every line.
QByteArray JoinLines(const QStringList &lines);
// The fields of a line, each ended by ";"; text after the last ";" is no field.
QStringList SplitFields(const QString &line);
// Spaces and control characters off both ends: the blank test and the written names.
QString TrimField(const QString &field);

// A keyed file as its import takes it: the rows of the lines it can read, and the lines it
// refuses, in file order.
struct KeyedRead {
    Catalogue catalogue;
    std::vector<LineError> refused;
    bool stopped = false; // the progress asked to stop: nothing of the file is to be taken
};
// Called after each line with the lines read and the lines in all; false stops the reading.
using ReadProgress = std::function<bool(int done, int total)>;

// Lines of a section that a reader cannot take are errors; lines it skips (a key field blank,
// a deleted row, lines above the first separator or past the fourth section) are none. The
// keyed reader refuses such a line and goes on; the name-keyed one stops at the first.
KeyedRead ReadKeyed(const QStringList &lines, const ReadProgress &progress = {});
ReadResult<NamedCatalogue> ReadNamed(const QStringList &lines);
// Rows with a blank name, and texture colours without a server id, give no line.
QStringList WriteKeyed(const Catalogue &catalogue);
QStringList WriteNamed(const NamedCatalogue &catalogue);

// A name the file could not carry (it holds ";"), the first one met; none when all can go.
std::optional<QString> NameWithSeparator(const Catalogue &catalogue);
std::optional<QString> NameWithSeparator(const NamedCatalogue &catalogue);

// 15 significant digits, "." as separator, no needless zeros; below 0.00001 or from 1E15 on in
// the exponent form "1E-6".
QString NumberText(double value);
// The proposed file name of an export: "dd_mm_yyyy_hh_nn".
QString ExportFileName(const QDateTime &now);

} // namespace catalogue
