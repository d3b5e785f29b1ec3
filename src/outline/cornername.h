#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace outline {

// The name of corner or point i: "A" to "Z" for 0 to 25, then the letter of i mod 26 followed
// by i div 26 ("A1" for 26, "W3" for 100). Empty for a negative index.
std::string CornerName(int index);

// The name of a side or measured pair: both corner names, first corner first ("AB", "DA").
std::string PairName(int first, int second);

// The corners a name of CornerName or PairName is made of, in order; none when the name is no
// such sequence of at most two ("A1B" is 26 and 1, "A01" and "ab" are none).
std::optional<std::vector<int>> CornersOfName(std::string_view name);

} // namespace outline
