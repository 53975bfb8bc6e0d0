// The pointer's cursor as a private X server shows it now (through XFixes):
// its size, hot spot and pixels, to tell one cursor from another (the busy
// cursor from the arrow).
#pragma once

#include "testkit/harness/x_server.h"

#include <cstdint>
#include <vector>

namespace e2e {

struct CursorImage {
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    std::vector<std::uint32_t> pixels; // ARGB

    bool operator==(const CursorImage&) const = default;
};

// Throws if the server cannot be reached or has no XFixes.
CursorImage CurrentCursor(const XServer& server);

} // namespace e2e
