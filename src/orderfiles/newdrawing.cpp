/*
 * Turns the text of a line-based drawing into a script of statements plus the client's texts.
 * ReadNewDrawing takes three counts from fixed lines, then moves one cursor, p, through the
 * distance records, the shape records and the closing seam block, adding to the script as it goes.
 * A running corner count, v, starts at the file's corner count, is changed by the shapes and then
 * numbers the seam, so the records must be read in file order. Lines are reached through the
 * bounds-checked Lines class, and the first refusal ends the reading with no drawing.
 */
#include "orderfiles/newdrawing.h"

#include "session/numformat.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace orderfiles {

namespace {

// Line indexes count from 0, as Lines::At takes them. With 4 corners, 2 distances and 1 shape, the
// distances start at 2 * 4 + 42 = 50, the shape at 58 and the seam block at 75.
constexpr std::int64_t CornerCountLine = 37;
constexpr std::int64_t DistanceCountLine = 38;
constexpr std::int64_t ShapeCountLine = 40;
constexpr std::int64_t FirstBlockLine = 42; // after the 2N lines of the corners
constexpr std::int64_t DistanceLines = 4;
constexpr std::int64_t ShapeLines = 17;

// Leading blanks, an optional sign, digits; 0 without digits. Saturates at the range of the
// whole numbers of the file's program instead of overflowing.
std::int64_t Count(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    // Reading stops at the first character that is no digit, so "12abc" gives 12 and "1.5" gives
    // 1. The cap is applied at each digit, which keeps value * 10 within 64 bits and lets callers
    // double a count without overflow.
    std::int64_t value = 0;
    constexpr std::int64_t Limit = INT32_MAX;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(value * 10 + (text[i] - '0'), Limit);
    return negative ? -value : value;
}

// The decimal-comma rule: every "," becomes "."; nothing else changes.
std::string Decimal(std::string_view text)
{
    std::string copy(text);
    std::replace(copy.begin(), copy.end(), ',', '.');
    return copy;
}

// A blank field reads 0 as before; anything else must be a number within the range.
bool InRange(const std::string &field, session::ValueRange range)
{
    return field.find_first_not_of(" \t") == std::string::npos ||
           session::ReadTypedValue(field, range).has_value();
}

std::string Number(std::int64_t value)
{
    return std::to_string(value);
}

// Bounds-checked access to the lines. It holds views, not copies, so the text given to the
// constructor must outlive it.
class Lines {
public:
    explicit Lines(std::string_view text) : m_lines(SplitDrawingLines(text)) {}
    std::optional<std::string_view> At(std::int64_t index) const
    {
        // The sign is tested before the cast; a negative index would otherwise become a huge
        // unsigned one.
        if (index < 0 || index >= static_cast<std::int64_t>(m_lines.size()))
            return std::nullopt;
        return m_lines[static_cast<std::size_t>(index)];
    }
    std::string Text(std::int64_t index) const { return std::string(At(index).value_or("")); }

private:
    std::vector<std::string_view> m_lines;
};

// One shape record at line p as its statement (empty for kinds without one); v follows the
// corners the shape adds or takes away.
std::optional<std::string> ShapeStatement(const Lines &lines, std::int64_t p, std::int64_t id,
                                          std::int64_t &v, NewRefusedLine &refused)
{
    // The fields are fetched and checked before the kind is looked at, so a record must be whole
    // and its four values in range even when its kind uses none of them. Lines p + 2 and p + 8 to
    // p + 15 are not read.
    const auto kindLine = lines.At(p);
    const auto corner = lines.At(p + 1);
    const auto t3 = lines.At(p + 3);
    const auto t4 = lines.At(p + 4);
    const auto t5 = lines.At(p + 5);
    const auto position = lines.At(p + 6);
    const auto t7 = lines.At(p + 7);
    const auto pointLine = lines.At(p + 16);
    if (!kindLine || !corner || !t3 || !t4 || !t5 || !position || !t7 || !pointLine) {
        refused = {p + 16, true, {}};
        return std::nullopt;
    }
    const std::string a = Decimal(*t3);
    const std::string b = Decimal(*t4);
    const std::string l = Decimal(*t5);
    const std::string h = Decimal(*t7);
    // "nan", "inf" and 1e308 went into the script as they stood
    const std::pair<const std::string *, std::int64_t> values[] = {
        {&a, p + 3}, {&b, p + 4}, {&l, p + 5}, {&h, p + 7}};
    // The refusal carries the line as the file has it, with its comma, not the copy with a point.
    for (const auto &[value, line] : values)
        if (!InRange(*value, session::Offsets)) {
            refused = {line, false, lines.Text(line)};
            return std::nullopt;
        }
    const double length = session::ReadNumber(l);
    const double height = session::ReadNumber(h);
    // the other leg of the right triangle; a height beyond the length has none
    double width = 0;
    // The test of length comes first because it guards the division. Length 5 and height 3 give
    // cos(asin(0.6)) = 0.8 and so a width of 4. Only kind 2 uses the width.
    if (length > 0 && std::abs(height / length) <= 1)
        width = length * std::cos(std::asin(height / length));
    const std::int64_t s = Count(*pointLine);
    const std::string head = "Form" + Number(id) + "(";
    const std::string c(*corner);
    // Each case must change v by the corners its statement stands for, or the seam gets a wrong
    // number later. Kind 3 with s = 5 writes 6 but adds 5 to v. Kind 4 at corner 2 with a = "10"
    // and b = "20,5" gives "Form1(5,0,2,2,20.5,10);" for the first shape.
    switch (Count(*kindLine)) {
    case 1:
        v += length == 0 ? 3 : 4;
        return head + "1," + std::string(*position) + ",4," + c + "," + l + ",0,0," + a + "," +
               b + ",0);";
    case 2:
        v += 4;
        return head + "1,2,4," + c + "," + session::FloatToFixed(width, 4) + "," + h + "," + h + "," +
               a + "," + b + ",1);";
    case 3:
        v += s;
        return head + "4," + std::string(*position) + "," + Number(s + 1) + "," + c + ",0,0,0," +
               Number(s + 1) + "," + a + ");";
    case 4:
        v += 1;
        return head + "5,0,2," + c + "," + b + "," + a + ");";
    case 5:
        v -= 1;
        return head + "10,1,0," + c + ");";
    default:
        // An empty statement is a success, unlike nullopt: the caller adds nothing, steps over the
        // record and still counts it. Kinds 4, 9, 4 therefore give Form1 and Form3.
        return std::string();
    }
}

} // namespace

std::vector<std::string_view> SplitDrawingLines(std::string_view text)
{
    const std::size_t zero = text.find('\0');
    if (zero != std::string_view::npos)
        text = text.substr(0, zero);
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.push_back(text.substr(start, i - start));
        // The LF of a CR LF pair is skipped so that the pair counts as one break; a second one
        // would shift all later line indexes.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

std::int64_t NewSeamLine(std::int64_t v, std::int64_t a, std::int64_t b)
{
    // Shapes of kind 5 lower v, so it can arrive here as 0 or less.
    if (v <= 0 || a < 0)
        return 0;
    if (b == a + 1 && a <= v - 1)
        return a;
    if (b >= a + 2 && b <= v - 1) {
        // shapes can push v far beyond the range where a * v fits in 64 bits
        __extension__ using Wide = __int128;
        // Row i holds v - 2 - i pairs, so the rows before a hold a * (v - 2) - a * (a - 1) / 2 of
        // them. With v = 5, row 0 takes the numbers 5 to 7, and the pair (1, 3) gets 5 + 3 - 0 + 0
        // = 8.
        const Wide line = Wide(v) + Wide(a) * (v - 2) - Wide(a) * (a - 1) / 2 + (b - a - 2);
        return line > INT64_MAX ? INT64_MAX : static_cast<std::int64_t>(line);
    }
    return 0;
}

std::optional<NewDrawing> ReadNewDrawing(std::string_view text, NewRefusedLine *refused)
{
    const Lines lines(text);
    NewRefusedLine why;
    const auto refuse = [&]() -> std::optional<NewDrawing> {
        if (refused)
            *refused = why;
        return std::nullopt;
    };
    const auto missing = [&](std::int64_t line) {
        why = {line, true, {}};
        return refuse();
    };
    const auto nLine = lines.At(CornerCountLine);
    const auto mLine = lines.At(DistanceCountLine);
    const auto kLine = lines.At(ShapeCountLine);
    // If one of the three is absent, the shape count is absent too, as it comes last.
    if (!nLine || !mLine || !kLine)
        return missing(ShapeCountLine);
    const std::int64_t n = Count(*nLine);
    const std::int64_t m = Count(*mLine);
    const std::int64_t k = Count(*kLine);
    if (n < 0) { // it would ask for lines before the first, or build a room of -5 corners
        why = {CornerCountLine, false, lines.Text(CornerCountLine), true};
        return refuse();
    }
    NewDrawing drawing;
    drawing.script = "Last=" + Number(n) + ";";
    // A count too large for the file needs no test here: p lands past the end and the next At
    // finds no line. Counts m and k below 0 just run no records.
    std::int64_t p = 2 * n + FirstBlockLine;
    for (std::int64_t record = 0; record < m; ++record, p += DistanceLines) {
        const auto i = lines.At(p);
        const auto j = lines.At(p + 1);
        const auto length = lines.At(p + 2);
        if (!i || !j || !length)
            return missing(p + 2);
        if (!InRange(Decimal(*length), session::Offsets)) {
            why = {p + 2, false, std::string(*length)};
            return refuse();
        }
        // The corner numbers are copied as text, so "1", "2" and "35,5" give "1_2=35.5;". The
        // record's fourth line is skipped.
        drawing.script += std::string(*i) + "_" + std::string(*j) + "=" + Decimal(*length) + ";";
    }
    std::int64_t v = n;
    for (std::int64_t record = 0; record < k; ++record, p += ShapeLines) {
        const std::optional<std::string> statement =
            ShapeStatement(lines, p, record + 1, v, why);
        if (!statement)
            return refuse();
        drawing.script += *statement;
    }
    const auto kind = lines.At(p);
    const auto a = lines.At(p + 1);
    const auto b = lines.At(p + 2);
    const auto offsetLine = lines.At(p + 3);
    if (!kind || !a || !b || !offsetLine)
        return missing(p + 3);
    const std::string offset = Decimal(*offsetLine);
    if (!InRange(offset, session::Offsets)) {
        why = {p + 3, false, std::string(*offsetLine)};
        return refuse();
    }
    const bool hasOffset = session::ReadNumber(offset) != 0;
    // v now includes the corners of all the shapes, so this cannot move above the shape loop.
    const std::int64_t seam = NewSeamLine(v, Count(*a), Count(*b));
    std::string fields;
    switch (Count(*kind)) {
    case 1: fields = "0,0,"; break;
    case 3: fields = "1,6,"; break;
    case 4: fields = "1,1,"; break;
    default: fields = "1,0,"; break;
    }
    // Kind 2 shares the default's fields but may carry an offset, which kinds outside 1 to 4 may
    // not. Kind 3 with seam 8 and offset "1,5" gives "Shov(1,6,8,1,1,1.5);".
    const bool known = Count(*kind) >= 1 && Count(*kind) <= 4;
    fields += Number(seam) + ",1," + (known && hasOffset ? "1," + offset : std::string("0,0"));
    drawing.script += "Shov(" + fields + ");";
    drawing.checkDesign = seam > v;
    drawing.date = lines.Text(11);
    drawing.client = lines.Text(12);
    drawing.street1 = lines.Text(13);
    drawing.street2 = lines.Text(14);
    drawing.city = lines.Text(16);
    drawing.note1 = lines.Text(17);
    drawing.phone = lines.Text(18);
    drawing.note2 = lines.Text(27);
    return drawing;
}

} // namespace orderfiles
