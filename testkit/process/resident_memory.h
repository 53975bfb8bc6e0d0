// This process's resident memory, read from /proc/self/status, and its peak,
// which can be reset to the current size to measure one step's high mark.
#pragma once

#include <cstdint>

namespace testkit {

std::int64_t ResidentBytes();
std::int64_t PeakResidentBytes();
// Makes the peak equal to what is resident now.
void ResetPeakResident();

} // namespace testkit
