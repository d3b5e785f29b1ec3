#pragma once

// The corner count and the measured distances of a script, and the two edits that write them.
// Scripts are decoded text (see DecodeFormText).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace outline {

// `DistMatrix`: N x N, symmetric, cm; 0 where a pair is not measured.
using DistanceMatrix = std::vector<std::vector<double>>;

struct Measurements {
    int cornerCount = 0; // `CornerCount` N; 0: the script holds no outline
    DistanceMatrix distances;
};
// Statement 0 gives N; each measure statement with both corners below N sets its pair both
// ways, the later statement of a pair winning. Damaged statements are skipped.
Measurements ReadMeasurements(std::string_view script);

// A length typed into the length box: a number of cm with "." or "," for the decimals and
// nothing else but blanks around it; 0 removes the measurement.
struct TypedLength {
    enum class Kind { Length, NotANumber, Negative };
    Kind kind = Kind::NotANumber;
    double value = 0;
    friend bool operator==(const TypedLength &, const TypedLength &) = default;
};
TypedLength ReadTypedLength(std::string_view typed);

// Whether a typed corner count lies in the range the corner-count "Ok" accepts.
bool CornerCountInRange(std::string_view typed); // 3 to MaxTypedCornerCount
constexpr int MaxTypedCornerCount = 198;

// The count the corner-count "Ok" applies: the typed one when it lies in 3 to 198, else the
// count the up-down shows.
int TypedCornerCount(std::string_view typed, int shownCount);

// Outlines of up to this many corners are placed at once after every change of what they are
// built from (load, corner count, measurement, queried corner); larger ones only on the
// "Построение" button, which is shown for them.
constexpr int BuildAtOnceUpTo = 40;
constexpr bool BuildsAtOnce(int cornerCount)
{
    return cornerCount <= BuildAtOnceUpTo;
}

// What one edit writes into the order row.
struct DrawingEdit {
    std::string script;               // the new `BForm`, to be encoded
    std::vector<std::string> emptied; // columns set to empty (null for `DAng`, `DCut`, `DScut`)
    int steps = 0;                    // the new `steps`
    bool undoable = true;             // whether the edit is recorded for undo
    friend bool operator==(const DrawingEdit &, const DrawingEdit &) = default;
};

// The corner count's "Ok". An empty script becomes "Last=" N ";" with steps + 2 and is not
// undoable. Otherwise statement 0 becomes "Last=" N ";", later Last, Form and Shov statements
// and measures naming a corner outside 0 to N-1 are dropped, and steps becomes 31.
DrawingEdit ApplyCornerCount(std::string_view script, int cornerCount, int steps);

// A measurement entered for the pair (i, j): every statement of the pair written i "_" j is
// replaced, else one is appended. Clears the stored-coordinates bit and sets the geometry bit.
// None for an empty script: the value then reaches only the matrix.
std::optional<DrawingEdit> EnterMeasurement(std::string_view script, int i, int j, double value,
                                            int steps);

} // namespace outline
