// The clocks the benchmarks read: wall time, and the CPU time of the calling
// thread (what a single-threaded job such as an offline mix really costs,
// whatever else the shared machine is doing).
#pragma once

namespace bench {

double WallSeconds();
double ThreadCpuSeconds();

} // namespace bench
