#pragma once

#include <QString>

namespace plan::detail {

// "A".."Z" for 0..25, then the letter of i mod 26 followed by i div 26 ("A1").
// Stands in for the shared corner naming of the outline subsystem until that one exists.
QString CornerName(int index);

} // namespace plan::detail
