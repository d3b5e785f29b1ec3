#pragma once

#include "session/valueranges.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace session {

// "%1.16g": 16 significant digits, "." whatever the locale. Day numbers and SQL values.
std::string FloatToText(double value);
// "%1.<digits>f" for 0 to 4 digits, 4 decimals for any other count; "." whatever the locale.
// Below 4 digits the value is first rounded to a millionth, so that a length worked out from
// built corners prints as the measurement it was built from.
std::string FloatToFixed(double value, int digits);
// The shortest fixed-notation text that reads back as the same double: a typed 640.31 shows
// as 640.31, where 16 significant digits give 640.3099999999999. For display only.
std::string ShortestText(double value);
QString FloatToTextQ(double value);
QString FloatToFixedQ(double value, int digits);

// The lenient reading of typed and stored numbers: leading blanks skipped, the longest numeric
// prefix ("12.5cm" 12.5, "1e-06" 0.000001), 0 when there is none. Independent of the locale.
double ReadNumber(std::string_view text);
double ReadNumber(const QString &text);
// The same, telling whether any number was there.
bool ReadNumber(std::string_view text, double &value);
// A number of a stored text read as leniently, but none where no number is there ("nan", "inf",
// "") or where it lies beyond a double ("1e999"), which the lenient reading takes as 0.
std::optional<double> ReadStoredNumber(std::string_view text);

// A number typed into a box that reads lengths: blanks around it and "," or "." for the
// decimals, nothing else. None for an empty box, a text that is not a number as a whole ("5OO",
// "12cm") and a number beyond the range of a double.
std::optional<double> ReadTypedValue(std::string_view text);
// The same, and none also for a number outside the range.
std::optional<double> ReadTypedValue(std::string_view text, ValueRange range);
std::optional<double> ReadTypedValue(const QString &text, ValueRange range);

// Whether a grid step box's text stands when Enter is pressed: no positive number (the automatic
// step, as the drawing takes it), the step drawn (`drawn`, which may be an automatic fraction)
// or a whole number of centimetres up to GridSteps.max. "12.5" or "12,5" is refused rather than
// drawn as 12.
bool GridStepStands(const QString &typed, double drawn);

// The display format of computed areas and lengths for 0 to 4 decimals ("0", "0.#" ... "0.####");
// empty for any other count (the caller keeps its format).
QString DisplayFormat(int places);
// A value shown by such a format: rounded to the places, trailing zeros of the fraction dropped.
QString FormatDisplay(double value, const QString &format);

} // namespace session
