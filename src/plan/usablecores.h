#pragma once

#include <cstddef>

namespace plan {

// The cores this process may run on (its affinity), for searches that share their starts out.
std::size_t UsableCores();

} // namespace plan
