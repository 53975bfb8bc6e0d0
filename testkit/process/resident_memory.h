// This process's resident memory, read from /proc/self/status, and its peak,
// which can be reset to the current size to measure one step's high mark;
// and another process's resident memory, from its /proc/<pid>/status.
#pragma once

#include <sys/types.h>

#include <cstdint>

namespace testkit {

std::int64_t ResidentBytes();
std::int64_t ResidentBytesOf(pid_t pid);
std::int64_t PeakResidentBytes();
// Makes the peak equal to what is resident now.
void ResetPeakResident();

} // namespace testkit
