// A private X server (Xvfb) on a free display number, for running the real
// program with real input events. It starts with -noreset so that keyboard
// state survives its clients coming and going; there is no window manager.
#pragma once

#include "testkit/files/temporary_directory.h"
#include "testkit/harness/child_process.h"

#include <memory>
#include <string>

namespace e2e {

class XServer {
public:
    // A screen of width × height at 24 bits. Returns once the server
    // accepts clients; throws with its log if it does not come up.
    explicit XServer(int width = 1280, int height = 1024);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // ":N"
    const std::string& Display() const { return m_display; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // What a client of this server needs: DISPLAY, and Qt's X platform in
    // place of the offscreen one unit tests use.
    Environment ClientEnvironment() const;

private:
    int m_width;
    int m_height;
    testkit::TemporaryDirectory m_directory;
    std::unique_ptr<ChildProcess> m_process;
    std::string m_display;
};

} // namespace e2e
