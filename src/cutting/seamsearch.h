#pragma once

// The seam line that needs the least film: the layout computed once per seam line number with
// every other choice as it stands.

#include "cutting/cutlayout.h"

#include <functional>
#include <optional>

namespace cutting {

// The search starts above any real area, m².
constexpr double SearchStartArea = 1e7;

// Lays out lines 0 .. lineCount - 1 in turn and returns the one of least film area; the lowest
// number wins a tie, and 0 is returned when no area is below SearchStartArea. A line that cannot
// be laid out counts as area 0, one that would need more than MaxSeamCount seams is passed over. `scratch` holds every run, so its storage serves them all;
// `progress` hears p * 100 / lineCount before run p. `cancelled` is asked before every run:
// true ends the search with no line.
std::optional<long long> LeastFilmSeamLine(CutInput input, long long lineCount,
                                           CutResult &scratch,
                                           const std::function<void(int percent)> &progress = {},
                                           const std::function<bool()> &cancelled = {});

} // namespace cutting
