/*
 * Converts numbers to text and back for display and input. The standard to_chars and from_chars do
 * the work, so the decimal sign is a point whatever the system's locale. The Q variants and the
 * QString overload only wrap the std::string versions, and DisplayFormat makes the pattern that
 * FormatDisplay later counts its places from.
 */
#include "app/numformat.h"

#include <array>
#include <charconv>
#include <cctype>
#include <cmath>

namespace app {

std::string FloatToText(double value)
{
    // Sixteen significant digits hide the rounding noise of binary sums: 0.1 + 0.2 gives "0.3".
    // The general form drops trailing zeros.
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::general, 16);
    return std::string(buffer.data(), result.ptr);
}

std::string FloatToFixed(double value, int digits)
{
    // A count outside 0 to 4 falls back to four places, so -1 and 9 both give 1.5 as "1.5000".
    if (digits < 0 || digits > 4)
        digits = 4;
    std::array<char, 400> buffer{}; // 1e308 in fixed notation fits
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, digits);
    return std::string(buffer.data(), result.ptr);
}

QString FloatToTextQ(double value)
{
    return QString::fromStdString(FloatToText(value));
}

QString FloatToFixedQ(double value, int digits)
{
    return QString::fromStdString(FloatToFixed(value, digits));
}

// Reads the number at the start of the text and ignores what follows: "12.5 mm" gives 12.5.
// Without a digit the value is set to 0 and the result is false.
bool ReadNumber(std::string_view text, double &value)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    const std::size_t start = i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    // Digits on both sides of the point are counted together, so ".5" and "5." are numbers while
    // "." and "-" are not.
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
        return false;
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
    // At least one digit was found, so start lies inside the text and can be read.
    std::size_t from = start;
    if (text[from] == '+')
        ++from; // from_chars takes no plus sign
    // The result stays true for "1e999", though the value becomes 0.
    const auto result = std::from_chars(text.data() + from, text.data() + i, value);
    if (result.ec != std::errc() || !std::isfinite(value))
        value = 0; // an exponent beyond the double range reads as no number
    return true;
}

double ReadNumber(std::string_view text)
{
    double value = 0;
    ReadNumber(text, value);
    return value;
}

double ReadNumber(const QString &text)
{
    // The named string has to outlive the view that points into it.
    const std::string utf8 = text.toStdString();
    return ReadNumber(std::string_view(utf8));
}

QString DisplayFormat(int places)
{
    // Two places give "0.##". A count out of range gives an empty format, which FormatDisplay
    // treats as no places.
    if (places < 0 || places > 4)
        return {};
    return places == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(places, '#');
}

QString FormatDisplay(double value, const QString &format)
{
    // In "0.##" the point is at 1 and the size is 4, so 4 - 1 - 1 leaves 2 places.
    const int dot = format.indexOf(QLatin1Char('.'));
    const int places = dot < 0 ? 0 : static_cast<int>(format.size()) - dot - 1;
    QString text = FloatToFixedQ(value, places);
    // Zeros are cut only behind a point: 2.50 becomes "2.5" and 3.00 becomes "3", while 100
    // without places must keep its zeros.
    if (places > 0) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // With two places -0.001 comes out as "-0.00" and is cut down to "-0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

} // namespace app
