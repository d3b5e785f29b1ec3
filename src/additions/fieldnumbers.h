#pragma once

#include <string>
#include <string_view>

namespace additions {

// A number typed into the additions dialog: its leading number, 0 when there is none. A decimal
// comma reads as the point ("12,5" is 12.5): the dialog's users type either.
double FieldNumber(std::string_view text);
// The whole part of that number toward zero, clamped to the int range.
int FieldInteger(std::string_view text);
// Up to 15 significant digits without trailing zeros, "." whatever the locale ("12.5", "40").
std::string ShortestText(double value);

} // namespace additions
