// Opening a file in the program while it runs, as the desktop does when the
// user opens a file with it: a second start of the program, given the file,
// hands it to the running one and ends.
#pragma once

#include "testkit/harness/child_process.h"
#include "testkit/harness/x_server.h"

#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

// Starts `program` with `file` against `display` and `environment` (the
// running program's own, so that the second start finds it), its logs in
// `logDirectory`, and `switches` before the file (the desktop entry's
// "/dde", for the shell's hand-off). Throws unless that start ends with 0
// in time.
void OpenInRunningProgram(const XServer& display, const std::filesystem::path& program,
                          const std::filesystem::path& file, const Environment& environment,
                          const std::filesystem::path& logDirectory, const std::vector<std::string>& switches = {});

} // namespace e2e
