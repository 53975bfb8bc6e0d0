// The CPU time another process has used so far, all its threads, user and
// system: to tell a slow start that computes from one that waits.
#pragma once

#include <sys/types.h>

namespace testkit {

// Seconds; 0 when the process is gone.
double ProcessCpuSeconds(pid_t pid);

} // namespace testkit
