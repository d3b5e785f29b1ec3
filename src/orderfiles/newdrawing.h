#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orderfiles {

// What a Dorvik ".new" drawing gives a new order. Texts are the file's lines (8-bit bytes).
struct NewDrawing {
    std::string script;       // corner count, distances, shapes, seam
    bool checkDesign = false; // the seam line lies beyond the outline's corners
    std::string date;         // line 11
    std::string client;       // line 12
    std::string street1;      // line 13
    std::string street2;      // line 14
    std::string city;         // line 16
    std::string note1;        // line 17
    std::string phone;        // line 18
    std::string note2;        // line 27
    friend bool operator==(const NewDrawing &, const NewDrawing &) = default;
};

// The lines of the text: split at CR LF, CR or LF; a zero byte ends the text; a break at the
// very end adds no empty line.
std::vector<std::string_view> SplitDrawingLines(std::string_view text);

// The line (from 0) that refused a drawing: a length, offset or shape value that is no number
// or lies outside Offsets, or the first line the counts call for that the file does not have.
struct NewRefusedLine {
    std::int64_t line = -1;
    bool missing = false; // the file ends before it
    std::string found = {}; // the value as the file holds it
    bool negativeCount = false; // the corner count's line holds a count below 0
    friend bool operator==(const NewRefusedLine &, const NewRefusedLine &) = default;
};

// None when a line the counts call for is missing, or a length, offset or shape value is no
// number or lies outside its range ("Bad data in file"): every count and line number is checked
// against the file before it is read. refused gets the line.
std::optional<NewDrawing> ReadNewDrawing(std::string_view text,
                                         NewRefusedLine *refused = nullptr);

// The number of the seam line (a, b) over v corners: the sides (i, i+1) for i < v, then the
// pairs (i, j), j from i + 2 to v - 1, row by row; 0 when the pair is not in the numbering.
std::int64_t NewSeamLine(std::int64_t v, std::int64_t a, std::int64_t b);

} // namespace orderfiles
