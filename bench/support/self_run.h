// Runs this benchmark's own program again with other arguments, in a fresh
// process, and gives what it printed: for measurements that must start from
// a clean process (resident memory, first-time costs).
#pragma once

#include <string>
#include <vector>

namespace bench {

// Throws when the run does not end with exit code 0; its standard error
// goes to ours.
std::string RunSelf(const std::vector<std::string>& args);

} // namespace bench
