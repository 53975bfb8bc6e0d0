// A real window manager (Openbox) on a private X server, for tests where
// decorations, placement and focus are the window manager's, as on a
// desktop. It runs while the object lives.
#pragma once

#include "testkit/harness/child_process.h"
#include "testkit/harness/x_server.h"

#include <filesystem>
#include <memory>

namespace e2e {

class WindowManager {
public:
    // Starts Openbox on `server`, logging into `logPath`; returns once it
    // manages the screen, and throws with its log if it does not.
    WindowManager(const XServer& server, const std::filesystem::path& logPath);
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

private:
    std::unique_ptr<ChildProcess> m_process;
};

} // namespace e2e
