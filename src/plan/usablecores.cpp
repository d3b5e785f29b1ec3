/*
 * Counts the cores the scheduler allows the calling thread, else falls back to the hardware's
 * count, which may be 0.
 */
#include "plan/usablecores.h"

#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

namespace plan {

std::size_t UsableCores()
{
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<std::size_t>(CPU_COUNT(&set));
#endif
    return std::thread::hardware_concurrency();
}

} // namespace plan
