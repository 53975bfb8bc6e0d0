// A picture of a private X server's whole screen, saved as PNG.
#pragma once

#include "testkit/harness/x_server.h"

#include <filesystem>

namespace e2e {

// Throws if the picture cannot be taken or written.
void Screenshot(const XServer& server, const std::filesystem::path& pngPath);

} // namespace e2e
