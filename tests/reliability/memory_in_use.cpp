#include "tests/reliability/memory_in_use.h"

#include <fstream>

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define CORVALE_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVALE_UNDER_ASAN 1
#endif
#endif

#ifdef CORVALE_UNDER_ASAN
// The sanitizer runtime's count of bytes handed out and not yet freed.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace reliability {

std::size_t MemoryInUse()
{
#ifdef CORVALE_UNDER_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    // statm: total program size, then resident pages.
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
#endif
}

std::string MemoryMeasureName()
{
#ifdef CORVALE_UNDER_ASAN
    return "heap bytes allocated";
#else
    return "resident memory";
#endif
}

bool ResidentSizeIsTheProgramsOwn()
{
#ifdef CORVALE_UNDER_ASAN
    return false;
#else
    return true;
#endif
}

} // namespace reliability
