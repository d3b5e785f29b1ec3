/*
 * Converts corner numbers to letter names and back; CornersOfName accepts only spellings that
 * CornerName can write, so a name that is read and written again stays the same.
 */
#include "outline/cornername.h"

#include <charconv>
#include <limits>

namespace outline {

std::string CornerName(int index)
{
    if (index < 0)
        return {};
    std::string name(1, static_cast<char>('A' + index % 26));
    if (index >= 26)
        name += std::to_string(index / 26);
    return name;
}

std::string PairName(int first, int second)
{
    return CornerName(first) + CornerName(second);
}

std::optional<std::vector<int>> CornersOfName(std::string_view name)
{
    std::vector<int> corners;
    while (!name.empty()) {
        // The size test stops at a third letter, before it could become a third corner.
        if (name[0] < 'A' || name[0] > 'Z' || corners.size() == 2)
            return std::nullopt;
        const int letter = name[0] - 'A';
        name.remove_prefix(1);
        std::size_t digits = 0;
        while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9')
            ++digits;
        // A letter without digits is one of the first 26 corners.
        if (digits == 0) {
            corners.push_back(letter);
            continue;
        }
        int number = 0;
        const auto [end, error] = std::from_chars(name.data(), name.data() + digits, number);
        // CornerName writes no leading zero, and no number past an index's range
        if (error != std::errc() || name[0] == '0'
            || number > (std::numeric_limits<int>::max() - letter) / 26)
            return std::nullopt;
        // The inverse of CornerName: "C2" is 2 + 26 * 2, or 54. The limit tested above keeps this
        // sum within int.
        corners.push_back(letter + 26 * number);
        name.remove_prefix(digits);
    }
    return corners;
}

} // namespace outline
