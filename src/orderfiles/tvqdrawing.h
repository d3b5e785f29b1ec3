#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orderfiles {

// What a Trevnik ".tvq" drawing gives a new order. Texts are the file's bytes (8-bit).
struct TvqDrawing {
    std::string script;      // corner count, measured pairs, seam
    std::string orderNumber; // the leading whole number of text 2, in decimal
    std::string note;        // text 3 without its line breaks
    std::string company;     // text 4
    std::string shortName;   // text 5
    std::string street;      // text 6
    friend bool operator==(const TvqDrawing &, const TvqDrawing &) = default;
};

// Why a drawing was refused: the measured pair (corners counted from 0) whose length lies
// beyond Lengths, a negative corner count, or a file that ends before what it announces.
struct TvqRefusal {
    enum class Fault { None, CutShort, NegativeCount, LengthOutOfRange };
    Fault fault = Fault::None;
    std::int64_t first = -1;
    std::int64_t second = -1;
    double length = 0;       // cm, the length refused
    std::int64_t count = 0;  // the corner count refused
};

// None when the file is too short for what its counts and lengths announce, its corner count
// is negative or a measured length lies beyond Lengths: nothing is read past the end. refused
// gets why.
std::optional<TvqDrawing> ReadTvqDrawing(std::string_view bytes, TvqRefusal *refused = nullptr);

// The number of the seam line (a, b) of an outline of n + 1 corners: the sides first, the
// closing side (0, n) last among them, then the pairs (l, m), m >= l + 2, row by row; the last
// pair that matches counts. 0 when none matches.
std::int64_t TvqSeamLine(std::int64_t n, std::int64_t a, std::int64_t b);

} // namespace orderfiles
