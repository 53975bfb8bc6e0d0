/*
 * Gives clock readings as seconds in a double; a single wall reading has an arbitrary zero point,
 * so callers subtract two of them.
 */
#include "bench/support/clocks.h"

#include <chrono>
#include <ctime>

namespace bench {

double WallSeconds()
{
    using Seconds = std::chrono::duration<double>;
    return std::chrono::duration_cast<Seconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

} // namespace bench
