#pragma once

// The stored texts the cut layout reads and writes beside those of the outline: the curved
// sides of `angcurv` and the seam statement of the construction script.

#include <QString>

#include <string>
#include <string_view>
#include <vector>

namespace cutting {

// A typed number as the seam page's boxes read it: its leading number, "." or "," as the
// decimal separator, 0 when there is none.
double ReadTypedNumber(const QString &text);
double ReadTypedNumber(std::string_view text);

// The side numbers of `angcurv` in the order written: every non-empty item before a ";" read
// as its leading integer (0 when it has none). Unlike the index lists of the outline, an empty
// item is skipped rather than read as side 0. Read no further than a ceiling's list reaches
// (outline::MaxCurvedSidesLength).
std::vector<int> ReadCurvedSides(std::string_view text);

// The script with every item that begins with "Shov" (blanks and control characters trimmed)
// replaced by the statement, or the statement appended after the last item when there is none.
// Items end with ";"; text after the last ";" is an item of its own and is kept.
std::string ReplaceSeamStatement(std::string_view script, std::string_view statement);

} // namespace cutting
