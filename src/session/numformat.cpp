#include "session/numformat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cctype>
#include <cmath>

namespace session {

std::string FloatToText(double value)
{
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::general, 16);
    return std::string(buffer.data(), result.ptr);
}

namespace {

using FixedBuffer = std::array<char, 400>; // 1e308 in fixed notation fits

// Lengths worked out from built corners carry the noise of the computation: a side measured
// 288.85 came back as 288.84999999999997 and printed 288.8 beside the measurement's 288.9.
// Rounded to a millionth first, a value prints as the figure it stands for. Not at 4 decimals,
// the precision of the script and of stored corners: there the two roundings moved a corner
// solved at 200.0000499 to 200.0001, and measurements never carry a fifth decimal to match.
constexpr double NoiseSteps = 1e6;   // per unit: far below the decimals printed
constexpr double NoiseRange = 1e9;   // beyond it a millionth is below a double's resolution
constexpr int StoredDigits = 4;

// The value in fixed notation at the start of the buffer; the count of its characters.
std::size_t WriteFixed(FixedBuffer &buffer, double value, int digits)
{
    if (digits < 0 || digits > 4)
        digits = 4;
    if (digits < StoredDigits && std::abs(value) < NoiseRange)
        value = std::round(value * NoiseSteps) / NoiseSteps;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, digits);
    return static_cast<std::size_t>(result.ptr - buffer.data());
}

} // namespace

std::string FloatToFixed(double value, int digits)
{
    FixedBuffer buffer;
    return std::string(buffer.data(), WriteFixed(buffer, value, digits));
}

std::string ShortestText(double value)
{
    FixedBuffer buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed);
    return std::string(buffer.data(), result.ptr);
}

QString FloatToTextQ(double value)
{
    return QString::fromStdString(FloatToText(value));
}

QString FloatToFixedQ(double value, int digits)
{
    // the same digits straight into the text: a build writes thousands of lengths
    FixedBuffer buffer;
    return QString::fromLatin1(buffer.data(),
                               static_cast<qsizetype>(WriteFixed(buffer, value, digits)));
}

namespace {

// The longest numeric prefix after leading blanks: its end, 0 when there is none.
std::size_t ScanNumber(std::string_view text, double &value)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    const std::size_t start = i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    std::size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        value = 0;
        return 0;
    }
    // an exponent counts only when digits follow it: "12e" reads as 12
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '-' || text[j] == '+'))
            ++j;
        if (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
                ++j;
            i = j;
        }
    }
    std::size_t from = start;
    if (text[from] == '+')
        ++from; // from_chars takes no plus sign
    const auto result = std::from_chars(text.data() + from, text.data() + i, value);
    if (result.ec != std::errc() || !std::isfinite(value))
        value = 0; // an exponent beyond the double range reads as no number
    return i;
}

} // namespace

bool ReadNumber(std::string_view text, double &value)
{
    return ScanNumber(text, value) > 0;
}

std::optional<double> ReadStoredNumber(std::string_view text)
{
    double value = 0;
    const std::size_t end = ScanNumber(text, value);
    if (end == 0)
        return std::nullopt;
    std::size_t from = text.find_first_not_of(" \t");
    if (text[from] == '+')
        ++from;
    double check = 0;
    if (std::from_chars(text.data() + from, text.data() + end, check).ec != std::errc())
        return std::nullopt;
    return value;
}

std::optional<double> ReadTypedValue(std::string_view text)
{
    std::string copy(text);
    std::replace(copy.begin(), copy.end(), ',', '.');
    std::size_t end = copy.size();
    while (end > 0 && static_cast<unsigned char>(copy[end - 1]) <= ' ')
        --end;
    std::size_t start = 0;
    while (start < end && static_cast<unsigned char>(copy[start]) <= ' ')
        ++start;
    const std::string_view trimmed = std::string_view(copy).substr(start, end - start);
    double value = 0;
    // ScanNumber skips only spaces and tabs: the text is trimmed already
    if (trimmed.empty() || ScanNumber(trimmed, value) != trimmed.size())
        return std::nullopt;
    double check = 0;
    const std::string_view digits = trimmed.front() == '+' ? trimmed.substr(1) : trimmed;
    if (std::from_chars(digits.data(), digits.data() + digits.size(), check).ec != std::errc())
        return std::nullopt; // beyond the range of a double
    return value;
}

std::optional<double> ReadTypedValue(std::string_view text, ValueRange range)
{
    const std::optional<double> value = ReadTypedValue(text);
    if (!value || !range.Contains(*value))
        return std::nullopt;
    return value;
}

std::optional<double> ReadTypedValue(const QString &text, ValueRange range)
{
    const std::string utf8 = text.toStdString();
    return ReadTypedValue(std::string_view(utf8), range);
}

bool GridStepStands(const QString &typed, double drawn)
{
    // a number typed as a whole ("12,5" too), else the leading number the drawing reads
    const std::string utf8 = typed.toStdString();
    const double value = ReadTypedValue(std::string_view(utf8)).value_or(ReadNumber(utf8));
    if (!(value > 0) || value == drawn)
        return true;
    return value == std::trunc(value) && value <= GridSteps.max;
}

double ReadNumber(std::string_view text)
{
    double value = 0;
    ReadNumber(text, value);
    return value;
}

double ReadNumber(const QString &text)
{
    const std::string utf8 = text.toStdString();
    return ReadNumber(std::string_view(utf8));
}

QString DisplayFormat(int places)
{
    if (places < 0 || places > 4)
        return {};
    return places == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(places, '#');
}

QString FormatDisplay(double value, const QString &format)
{
    const int dot = format.indexOf(QLatin1Char('.'));
    const int places = dot < 0 ? 0 : static_cast<int>(format.size()) - dot - 1;
    QString text = FloatToFixedQ(value, places);
    if (places > 0) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

} // namespace session
