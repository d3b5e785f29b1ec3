/*
 * Turns the dialog's typed text into numbers and numbers back into text; whole-number fields go
 * through the same comma-tolerant reading as decimal ones.
 */
#include "additions/fieldnumbers.h"

#include "session/numformat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace additions {

double FieldNumber(std::string_view text)
{
    std::string copy(text);
    std::replace(copy.begin(), copy.end(), ',', '.');
    return session::ReadNumber(copy);
}

int FieldInteger(std::string_view text)
{
    const double value = std::trunc(FieldNumber(text));
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    // Clamped before the cast, since converting a double outside the int range is undefined:
    // "3000000000" gives 2147483647.
    return static_cast<int>(std::clamp(value, low, high));
}

std::string ShortestText(double value)
{
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::general, 15);
    return std::string(buffer.data(), result.ptr);
}

} // namespace additions
