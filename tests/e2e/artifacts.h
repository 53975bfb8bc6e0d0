// Where each end-to-end test keeps what must outlive it (logs, recordings,
// screenshots): the tests themselves run in a scratch folder that is
// removed afterwards.
#pragma once

#include "testkit/harness/build_outputs.h"

#include <filesystem>

namespace e2e {

// A fresh, empty folder for the running GoogleTest test, under the build
// folder: artifacts/<Suite>.<Test>.
std::filesystem::path ArtifactDirectory();

} // namespace e2e
