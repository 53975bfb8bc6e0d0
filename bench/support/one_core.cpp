/*
 * Reads the processor the caller is on and narrows its affinity to that one.
 */
#include "bench/support/one_core.h"

#include <sched.h>
#include <stdexcept>

namespace bench {

int PinToOneCore()
{
    const int cpu = sched_getcpu();
    if (cpu < 0)
        throw std::runtime_error("cannot tell which processor runs this process");
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    // Pid 0 means the calling thread; threads it starts later inherit the mask, those already
    // running keep theirs.
    if (sched_setaffinity(0, sizeof set, &set) != 0)
        throw std::runtime_error("cannot bind the process to one processor");
    return cpu;
}

} // namespace bench
