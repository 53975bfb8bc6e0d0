// Watches an X server for a process's first top-level window being mapped
// (shown): subscribed before the process starts, so that the moment the
// window appears is taken from the server's own notification rather than
// from polling.
#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <sys/types.h>

namespace bench {

class WindowMapWatch {
public:
    // Connects to `display` and starts listening for windows mapped on its
    // root; throws if it cannot connect.
    explicit WindowMapWatch(const std::string& display);
    ~WindowMapWatch();
    WindowMapWatch(const WindowMapWatch&) = delete;
    WindowMapWatch& operator=(const WindowMapWatch&) = delete;

    // Waits up to `timeoutSeconds` for a top-level window of process `pid`
    // to be mapped; gives the steady-clock time (as WallSeconds) it was seen.
    std::optional<double> WaitForWindowOf(pid_t pid, double timeoutSeconds);
    // The title of the last window seen mapped.
    const std::string& Title() const { return m_title; }

private:
    std::optional<pid_t> WindowPid(Window window) const;
    std::string WindowTitle(Window window) const;

    Display* m_pDisplay = nullptr;
    Atom m_pidAtom = 0;
    std::string m_title;
};

} // namespace bench
