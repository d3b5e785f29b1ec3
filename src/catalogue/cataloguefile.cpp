/*
 * Turns the text of a catalogue exchange file into row structures and back, in a layout keyed by
 * server id and one keyed by name. Text is cut into lines, a shared walk counts separators to know
 * the section, and each reader's own lambda checks the fields of a line and either stores a row,
 * skips the line or names a fault. The writers mirror this, giving a separator before each section
 * so that the count agrees on reading. Nothing escapes a semicolon inside a name, so the name
 * check belongs before writing. No state outlives a call.
 */
#include "catalogue/cataloguefile.h"

#include "catalogue/texturecatalogue.h"

#include <QRegularExpression>

#include <array>
#include <charconv>
#include <climits>
#include <cmath>

namespace catalogue {

namespace {

// Sections are numbered by the separators met so far, so the first separator of a file opens
// section 1.
constexpr int FirstSection = 1; // textures
constexpr int LastSection = 4;  // texture colours
// Serves NumberText twice: as the precision of the rounding and as the exponent from which the E
// form begins.
constexpr int SignificantDigits = 15;

// A field that a line lacks reads as empty.
QString Field(const QStringList &fields, int number)
{
    // Fields count from 1 here. Since a missing field looks like an empty one, callers that must
    // tell them apart compare the number with fields.size() themselves.
    return number <= fields.size() ? fields[number - 1] : QString();
}

bool Blank(const QString &field)
{
    return TrimField(field).isEmpty();
}

// The pattern judges the whole trimmed text, so "3.0" and "12a" give nothing. A number that passes
// it but overflows 64 bits is caught by the ok flag.
std::optional<qint64> ReadInteger(const QString &field)
{
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    const QString text = TrimField(field);
    if (!integer.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// An empty field is a status the row did not have, as the writers leave it; false when the
// field is missing (the line lost its semicolon) or holds something else than a whole number.
bool ReadOptionalStatus(const QStringList &fields, int number, std::optional<int> &status)
{
    // Cleared first, so a false return never leaves an old value behind.
    status.reset();
    if (number > fields.size())
        return false;
    const QString &field = fields[number - 1];
    if (Blank(field))
        return true;
    const std::optional<qint64> value = ReadInteger(field);
    // The range is tested while the value is still 64 bits wide; the cast below would otherwise
    // turn a large number into an unrelated status.
    if (!value || *value < INT_MIN || *value > INT_MAX)
        return false;
    status = static_cast<int>(*value);
    return true;
}

// The whole field is one number; the keyed layout also takes a decimal comma.
std::optional<double> ReadDecimal(const QString &field, bool commaToo)
{
    static const QRegularExpression number(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    QString text = TrimField(field);
    // A plain replacement, with no notion of thousands: "1,5" becomes "1.5", while "1,234.5"
    // becomes "1.234.5" and fails the pattern.
    if (commaToo)
        text.replace(QLatin1Char(','), QLatin1Char('.'));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok); // QString::toDouble reads "." whatever the locale
    // An exponent beyond the range of a double, as in "1e999", fits the pattern and is refused
    // here.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Counts UTF-16 units, so a character outside the basic plane counts as two. The readers pass the
// field untrimmed, and blanks around the name count too.
bool TooLong(const QString &name)
{
    return name.size() > CatalogueNameLength;
}

// "True" or "False" as the writers give them; a number as the database would take it.
std::optional<bool> ReadLogical(const QString &field)
{
    const QString text = TrimField(field);
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    // Any whole number except zero means true, so "-1" and "1" read alike.
    if (const std::optional<qint64> value = ReadInteger(text))
        return *value != 0;
    return std::nullopt;
}

// The same for the in-use mark.
bool ReadOptionalLogical(const QStringList &fields, int number, std::optional<bool> &mark)
{
    mark.reset();
    if (number > fields.size())
        return false;
    const QString &field = fields[number - 1];
    if (Blank(field))
        return true;
    // Text that is no logical value leaves the mark empty and returns false, unlike a blank field,
    // which leaves it empty and returns true.
    mark = ReadLogical(field);
    return mark.has_value();
}

template <typename T>
QString OptionalText(const std::optional<T> &value)
{
    return value ? QString::number(*value) : QString();
}

QString LogicalText(const std::optional<bool> &value)
{
    if (!value)
        return {};
    return *value ? QStringLiteral("True") : QStringLiteral("False");
}

// The last field gets its semicolon too, which keeps an empty last field readable: "Red" with no
// status gives "Red;;", and SplitFields finds two fields in it.
QString Line(const QStringList &fields)
{
    QString line;
    for (const QString &field : fields)
        line += field + QLatin1Char(';');
    return line;
}

// Walks the lines section by section; `take` handles one line of sections 1 to 4 and says
// why it could not be read, nothing when it could. `refused` takes each such line; without it
// the walk stops at the first. False when the progress asked to stop.
template <typename Take>
bool WalkSections(const QStringList &lines, Take take, std::vector<LineError> *refused,
    std::optional<LineError> *first, const ReadProgress &progress = {})
{
    // Stays 0 until the first separator, so any heading lines above it are passed over.
    int section = 0;
    const int total = static_cast<int>(lines.size());
    for (int index = 0; index < total; ++index) {
        // Called before the line is handled, so index equals the number of lines already done; the
        // call after the loop reports the full total.
        if (progress && !progress(index, total))
            return false;
        const QString &line = lines[index];
        // The comparison is exact: a separator with a trailing space does not count and would be
        // handled as a line of the current section.
        if (line == SectionSeparator) {
            ++section;
            continue;
        }
        if (section < FirstSection || section > LastSection)
            continue;
        if (const std::optional<LineFault> fault = take(section, SplitFields(line))) {
            // Without a refused list, first must point to a place for the error. Stopping here
            // still returns true, since false is kept for a stop asked by the progress; the caller
            // looks at the error instead.
            if (!refused) {
                *first = LineError{index + 1, line, *fault};
                return true;
            }
            refused->push_back({index + 1, line, *fault});
        }
    }
    // The closing call can also stop the reading, even though all lines have been walked.
    return !progress || progress(total, total);
}

} // namespace

// Empty lines are kept as entries, so that an index plus 1 is the line number a user sees: "a", CR
// LF, CR LF, "b" gives "a", "" and "b".
QStringList SplitLines(const QString &text)
{
    QStringList lines;
    qsizetype begin = 0;
    const qsizetype size = text.size();
    const QChar *chars = text.constData();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = chars[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        lines << text.mid(begin, i - begin);
        // Steps over the LF of a CR LF pair; otherwise each such break would add an empty line.
        if (c == u'\r' && i + 1 < size && chars[i + 1] == u'\n')
            ++i;
        begin = i + 1;
    }
    if (begin < size)
        lines << text.mid(begin); // a break at the very end opens no further line
    return lines;
}

QByteArray JoinLines(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

// What is gathered after the last semicolon is dropped: "7;Red" gives one field, "7", and the
// readers can then report the second or a later field as missing.
QStringList SplitFields(const QString &line)
{
    QStringList fields;
    QString gathered;
    for (const QChar c : line) {
        if (c == QLatin1Char(';')) {
            fields << gathered;
            gathered.clear();
        } else
            gathered += c;
    }
    return fields;
}

// Cuts characters up to code 32, so a non-breaking space stays. A field of blanks alone ends with
// begin equal to end and gives an empty text.
QString TrimField(const QString &field)
{
    qsizetype begin = 0;
    qsizetype end = field.size();
    while (begin < end && field[begin].unicode() <= ' ')
        ++begin;
    while (end > begin && field[end - 1].unicode() <= ' ')
        --end;
    return field.mid(begin, end - begin);
}

KeyedRead ReadKeyed(const QStringList &lines, const ReadProgress &progress)
{
    KeyedRead read;
    Catalogue &catalogue = read.catalogue;
    auto take = [&catalogue](int section, const QStringList &f) -> std::optional<LineFault> {
        // the reason a line gives first, in the order of its fields
        auto missing = [&f](int field) { return field > f.size(); };
        switch (section) {
        case 1: {
            // Tested before any field is parsed: a blank key field skips the line silently,
            // whatever the others hold. A line with fewer than three fields is skipped the same
            // way, as Field reads the absent ones as empty.
            if (Blank(Field(f, 1)) || Blank(Field(f, 2)) || Blank(Field(f, 3)))
                return std::nullopt;
            const std::optional<qint64> id = ReadInteger(Field(f, 1));
            if (!id)
                return LineFault::NotWholeNumber;
            if (TooLong(Field(f, 2)))
                return LineFault::TextTooLong;
            const std::optional<double> kpr = ReadDecimal(Field(f, 3), true);
            if (!kpr)
                return LineFault::NotANumber;
            // The width is not part of the skip test above, so its absence is a fault. An empty
            // width that is present goes on to NotANumber.
            if (missing(4))
                return LineFault::FieldMissing;
            const std::optional<double> sfakt = ReadDecimal(Field(f, 4), true);
            if (!sfakt)
                return LineFault::NotANumber;
            std::optional<int> status;
            // ReadOptionalStatus returns false both for an absent field and for bad text;
            // missing() tells which of the two to report.
            if (!ReadOptionalStatus(f, 5, status))
                return missing(5) ? LineFault::FieldMissing : LineFault::BadStatus;
            std::optional<bool> vfakt;
            if (!ReadOptionalLogical(f, 6, vfakt))
                return missing(6) ? LineFault::FieldMissing : LineFault::BadMark;
            // Comes after the field checks because it needs both numbers, and so a more exact
            // reason is reported first.
            if (!TextureValuesUsable(*kpr, *sfakt))
                return LineFault::NoSuchFilm;
            catalogue.textures.push_back({id, Field(f, 2), *kpr, *sfakt, status, vfakt});
            return std::nullopt;
        }
        // Colours and patterns share one layout, and only the id decides on skipping. "7;Red;;" is
        // taken without a status, while "7;Red;" has two fields and is refused as FieldMissing.
        case 2:
        case 3: {
            if (Blank(Field(f, 1)))
                return std::nullopt;
            const std::optional<qint64> id = ReadInteger(Field(f, 1));
            if (!id)
                return LineFault::NotWholeNumber;
            if (TooLong(Field(f, 2)))
                return LineFault::TextTooLong;
            std::optional<int> status;
            if (!ReadOptionalStatus(f, 3, status))
                return missing(3) ? LineFault::FieldMissing : LineFault::BadStatus;
            (section == 2 ? catalogue.colours : catalogue.patterns)
                .push_back({id, Field(f, 2), status});
            return std::nullopt;
        }
        // Section 4, as the walk hands over no number outside 1 to 4. The second and third fields
        // refer to server ids of a texture and a colour; whether such rows exist is not checked
        // here.
        default: {
            if (Blank(Field(f, 1)) || Blank(Field(f, 2)) || Blank(Field(f, 3)))
                return std::nullopt;
            const std::optional<qint64> id = ReadInteger(Field(f, 1));
            const std::optional<qint64> texture = ReadInteger(Field(f, 2));
            const std::optional<qint64> colour = ReadInteger(Field(f, 3));
            if (!id || !texture || !colour)
                return LineFault::NotWholeNumber;
            std::optional<int> status;
            if (!ReadOptionalStatus(f, 4, status))
                return missing(4) ? LineFault::FieldMissing : LineFault::BadStatus;
            catalogue.textureColours.push_back({id, texture, colour, status});
            return std::nullopt;
        }
        }
    };
    // With a refused list given, the walk never writes to the null first pointer. When stopped,
    // the catalogue still holds the rows read up to then, so the flag must be tested before using
    // it.
    read.stopped = !WalkSections(lines, take, &read.refused, nullptr, progress);
    return read;
}

ReadResult<NamedCatalogue> ReadNamed(const QStringList &lines)
{
    NamedCatalogue catalogue;
    std::optional<LineError> error;
    WalkSections(
        lines,
        [&catalogue](int section, const QStringList &f) -> std::optional<LineFault> {
            switch (section) {
            case 1: {
                if (Blank(Field(f, 1)) || Blank(Field(f, 2)) || Blank(Field(f, 3)))
                    return std::nullopt;
                if (TooLong(Field(f, 1)))
                    return LineFault::TextTooLong;
                // No decimal comma in this layout: "1,5" makes the line unreadable.
                const std::optional<double> kpr = ReadDecimal(Field(f, 2), false);
                const std::optional<double> sfakt = ReadDecimal(Field(f, 3), false);
                std::optional<int> status;
                const bool statusRead = ReadOptionalStatus(f, 4, status);
                // Numbers, status and film values share a single fault here, so they are all read
                // before one test; only a long name has its own reason.
                if (!kpr || !sfakt || !statusRead || !TextureValuesUsable(*kpr, *sfakt))
                    return LineFault::Unreadable;
                catalogue.textures.push_back({Field(f, 1), *kpr, *sfakt, status});
                return std::nullopt;
            }
            case 2:
            case 3: {
                if (Blank(Field(f, 1)))
                    return std::nullopt;
                if (TooLong(Field(f, 1)))
                    return LineFault::TextTooLong;
                std::optional<int> status;
                const bool statusRead = ReadOptionalStatus(f, 2, status);
                if (!statusRead)
                    return LineFault::Unreadable;
                (section == 2 ? catalogue.colours : catalogue.patterns)
                    .push_back({Field(f, 1), status});
                return std::nullopt;
            }
            default: {
                // a link without its status is written so: it is read back, not skipped
                if (Blank(Field(f, 1)) || Blank(Field(f, 2)))
                    return std::nullopt;
                if (TooLong(Field(f, 1)) || TooLong(Field(f, 2)))
                    return LineFault::TextTooLong;
                std::optional<int> status;
                const bool statusRead = ReadOptionalStatus(f, 3, status);
                if (!statusRead)
                    return LineFault::Unreadable;
                catalogue.textureColours.push_back({Field(f, 1), Field(f, 2), status});
                return std::nullopt;
            }
            }
        },
        nullptr, &error);
    // The rows gathered before the faulty line are dropped by returning an empty catalogue with
    // the error.
    if (error)
        return {{}, error};
    return {std::move(catalogue), std::nullopt};
}

QStringList WriteKeyed(const Catalogue &catalogue)
{
    // Four separators are written even when a table is empty; leaving one out would shift the
    // later rows into the wrong section on reading.
    QStringList lines{SectionSeparator};
    for (const Texture &t : catalogue.textures)
        if (!Blank(t.name))
            lines << Line({OptionalText(t.idServer), TrimField(t.name), NumberText(t.kpr),
                           NumberText(t.sfakt), OptionalText(t.status), LogicalText(t.vfakt)});
    // Colours must come before patterns, since the readers know them only by position.
    for (const std::vector<Item> *items : {&catalogue.colours, &catalogue.patterns}) {
        lines << SectionSeparator;
        for (const Item &item : *items)
            if (!Blank(item.name))
                lines << Line({OptionalText(item.idServer), TrimField(item.name),
                               OptionalText(item.status)});
    }
    lines << SectionSeparator;
    for (const TextureColour &tc : catalogue.textureColours)
        if (tc.idServer)
            lines << Line({OptionalText(tc.idServer), OptionalText(tc.texture),
                           OptionalText(tc.colour), OptionalText(tc.status)});
    return lines;
}

QStringList WriteNamed(const NamedCatalogue &catalogue)
{
    QStringList lines{SectionSeparator};
    for (const NamedTexture &t : catalogue.textures)
        if (!Blank(t.name))
            lines << Line({TrimField(t.name), NumberText(t.kpr), NumberText(t.sfakt),
                           OptionalText(t.status)});
    for (const std::vector<NamedItem> *items : {&catalogue.colours, &catalogue.patterns}) {
        lines << SectionSeparator;
        for (const NamedItem &item : *items)
            if (!Blank(item.name))
                lines << Line({TrimField(item.name), OptionalText(item.status)});
    }
    lines << SectionSeparator;
    // ReadNamed skips a link that lacks either name, so such a link is not written.
    for (const NamedTextureColour &tc : catalogue.textureColours)
        if (!Blank(tc.texture) && !Blank(tc.colour))
            lines << Line({TrimField(tc.texture), TrimField(tc.colour), OptionalText(tc.status)});
    return lines;
}

// A name such as "Oak;dark" would be split into two fields and push the following ones along by
// one. Blank names are passed over because WriteKeyed gives them no line.
std::optional<QString> NameWithSeparator(const Catalogue &catalogue)
{
    auto holds = [](const QString &name) {
        return !Blank(name) && name.contains(QLatin1Char(';'));
    };
    for (const Texture &t : catalogue.textures)
        if (holds(t.name))
            return t.name;
    for (const std::vector<Item> *items : {&catalogue.colours, &catalogue.patterns})
        for (const Item &item : *items)
            if (holds(item.name))
                return item.name;
    return std::nullopt;
}

// Links are searched as well, since in this layout they carry names rather than ids.
std::optional<QString> NameWithSeparator(const NamedCatalogue &catalogue)
{
    auto holds = [](const QString &name) {
        return !Blank(name) && name.contains(QLatin1Char(';'));
    };
    for (const NamedTexture &t : catalogue.textures)
        if (holds(t.name))
            return t.name;
    for (const std::vector<NamedItem> *items : {&catalogue.colours, &catalogue.patterns})
        for (const NamedItem &item : *items)
            if (holds(item.name))
                return item.name;
    for (const NamedTextureColour &tc : catalogue.textureColours) {
        if (Blank(tc.texture) || Blank(tc.colour))
            continue; // gives no line
        for (const QString *name : {&tc.texture, &tc.colour})
            if (holds(*name))
                return *name;
    }
    return std::nullopt;
}

QString NumberText(double value)
{
    // Covers negative zero, which would otherwise keep its sign, and gives infinities and NaN a
    // text the readers can parse.
    if (value == 0 || !std::isfinite(value))
        return QStringLiteral("0");
    std::array<char, 64> buffer{};
    // The precision counts digits after the point, hence one less than the significant digits.
    // Rounding happens here: 0.1 + 0.2 gives 3.00000000000000e-01 and ends as "0.3". to_chars
    // ignores the locale, so the point is certain.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::scientific, SignificantDigits - 1);
    const std::string text(buffer.data(), result.ptr); // "-d.dddddddddddddde+XX"
    const std::size_t e = text.find('e');
    const bool negative = text[0] == '-';
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i)
        if (text[i] != '.')
            digits += text[i];
    // One digit is kept, as the branches below need a leading digit.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int exponent = std::stoi(text.substr(e + 1));
    std::string out = negative ? "-" : "";
    // With exponent -5 the value is still written plainly, as 0.00001; -6 gives "1E-6" and 15
    // gives "1E15".
    if (exponent < -5 || exponent >= SignificantDigits) {
        out += digits.substr(0, 1);
        if (digits.size() > 1)
            out += "." + digits.substr(1);
        // to_string adds neither a plus sign nor padding zeros: 1.5e+20 becomes "1.5E20".
        out += "E" + std::to_string(exponent);
    } else if (exponent < 0) {
        // For 0.0025 the digits are "25" and the exponent is -3, so two zeros go between the point
        // and the digits.
        out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
        // Digits before the point: 1200 has digits "12" and exponent 3, so whole is 4 and two
        // zeros are added; 12.5 has "125" and exponent 1, so the point goes after two digits.
        const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= whole)
            out += digits + std::string(whole - digits.size(), '0');
        else
            out += digits.substr(0, whole) + "." + digits.substr(whole);
    }
    return QString::fromStdString(out);
}

QString ExportFileName(const QDateTime &now)
{
    // Letter case matters in the pattern: MM is the month, mm the minute, and HH the hour on a
    // 24-hour clock. No extension is added.
    return now.toString(QStringLiteral("dd_MM_yyyy_HH_mm"));
}

} // namespace catalogue
