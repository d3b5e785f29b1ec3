#pragma once

// The drawing columns of the current order row, as the outline edits read and write them.

#include "outline/measurements.h"
#include "platform/dataset.h"

#include <string>

namespace outline {

// The decoded `BForm` of the row.
std::string CurrentScript(const platform::DataSet &row);

// One edit as the values to write with the rebuild that follows it: the emptied columns (null
// for the numeric work-order columns), `BForm` encoded, `steps`.
platform::RowChanges DrawingChanges(const DrawingEdit &edit);

} // namespace outline
