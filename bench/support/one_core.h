// Keeps the benchmark process on the one processor it is running on, so that
// "on one core" means exactly that.
#pragma once

namespace bench {

// Returns the processor number the process is now bound to.
int PinToOneCore();

} // namespace bench
