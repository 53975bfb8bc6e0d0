// The entry point every benchmark shares: its settings from the command
// line, and a failure told on standard error with exit status 1.
#pragma once

#include "bench/support/options.h"

#include <functional>
#include <string_view>

namespace bench {

// Runs `measure` with the command line's settings: its exit status, or 1
// after printing "<name> benchmark failed: <why>" when it throws.
int BenchmarkMain(std::string_view name, int argc, char** argv, const std::function<int(const Options&)>& measure);

} // namespace bench
