#include "outline/cornername.h"

#include <charconv>
#include <iterator>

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

namespace {

// Whether `text` starts with CornerName(index); its length then in `length`.
bool StartsWithCornerName(int index, std::string_view text, std::size_t &length)
{
    length = 0;
    if (index < 0)
        return true;
    if (text.empty() || text[0] != static_cast<char>('A' + index % 26))
        return false;
    length = 1;
    if (index < 26)
        return true;
    char digits[16];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), index / 26).ptr;
    const std::string_view number(digits, static_cast<std::size_t>(end - digits));
    if (text.substr(1, number.size()) != number)
        return false;
    length += number.size();
    return true;
}

} // namespace

bool IsPairName(int first, int second, std::string_view name)
{
    std::size_t length = 0;
    if (!StartsWithCornerName(first, name, length))
        return false;
    name.remove_prefix(length);
    return StartsWithCornerName(second, name, length) && length == name.size();
}

} // namespace outline
