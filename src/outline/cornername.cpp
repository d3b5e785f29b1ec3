#include "outline/cornername.h"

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

} // namespace outline
