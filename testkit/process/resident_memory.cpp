/*
 * Reads memory figures from the kernel's per-process status text and resets the peak through
 * clear_refs. A process that is gone has no status file, so asking for its memory throws.
 */
#include "testkit/process/resident_memory.h"

#include <fstream>
#include <stdexcept>
#include <string>

namespace testkit {

namespace {

// A "Name:   1234 kB" line of /proc/<process>/status, in bytes.
std::int64_t StatusBytes(const std::string& name, const std::string& process = "self")
{
    const std::string path = "/proc/" + process + "/status";
    std::ifstream status(path);
    for (std::string line; std::getline(status, line);) {
        // The colon is part of the comparison, so a longer name with the same beginning does not
        // match. stoll skips the blanks and stops before "kB": 1234 gives 1263616 bytes.
        if (line.compare(0, name.size() + 1, name + ":") == 0)
            return std::stoll(line.substr(name.size() + 1)) * 1024;
    }
    throw std::runtime_error("no " + name + " in " + path);
}

} // namespace

std::int64_t ResidentBytes()
{
    return StatusBytes("VmRSS");
}

std::int64_t ResidentBytesOf(pid_t pid)
{
    return StatusBytes("VmRSS", std::to_string(pid));
}

std::int64_t PeakResidentBytes()
{
    return StatusBytes("VmHWM");
}

void ResetPeakResident()
{
    // Writing 5 to clear_refs resets the peak resident size (VmHWM).
    std::ofstream clearRefs("/proc/self/clear_refs");
    clearRefs << "5";
    // The stream buffers its output, so a refused write may show only once close has flushed it;
    // the check has to follow.
    clearRefs.close();
    if (!clearRefs)
        throw std::runtime_error("cannot reset the peak resident size");
}

} // namespace testkit
