#pragma once

#include <string>
#include <string_view>

namespace outline {

// The name of corner or point i: "A" to "Z" for 0 to 25, then the letter of i mod 26 followed
// by i div 26 ("A1" for 26, "W3" for 100). Empty for a negative index.
std::string CornerName(int index);

// The name of a side or measured pair: both corner names, first corner first ("AB", "DA").
std::string PairName(int first, int second);

// Whether `name` is PairName(first, second), without making it.
bool IsPairName(int first, int second, std::string_view name);

} // namespace outline
