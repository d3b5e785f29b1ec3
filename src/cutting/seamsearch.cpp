/*
 * Finds the seam line of least film by brute force, running the full layout for each number and
 * remembering the best area so far.
 */
#include "cutting/seamsearch.h"

namespace cutting {

std::optional<long long> LeastFilmSeamLine(CutInput input, long long lineCount,
                                           CutResult &scratch,
                                           const std::function<void(int percent)> &progress,
                                           const std::function<bool()> &cancelled)
{
    // `input` is a copy, so this flag and the changing line number do not reach the caller's
    // choices.
    input.optimising = true;
    double bestArea = SearchStartArea;
    long long bestLine = 0;
    for (long long line = 0; line < lineCount; ++line) {
        if (cancelled && cancelled())
            return std::nullopt;
        // Whole-number division: seven lines report 0, 14, 28 and so on to 85, never 100.
        if (progress)
            progress(static_cast<int>(line * 100 / lineCount));
        input.seam.line = line;
        const bool laid = ComputeCutLayout(input, scratch);
        if (!laid && scratch.seamsBeyondReach)
            continue; // a line across which the seams could not be laid is no choice
        const double area = laid ? scratch.filmArea : 0;
        if (area < bestArea) {
            bestArea = area;
            bestLine = line;
        }
    }
    return bestLine;
}

} // namespace cutting
