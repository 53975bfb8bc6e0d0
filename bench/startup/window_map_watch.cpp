/*
 * Finds the moment a given process's window appears by listening for MapNotify events on the root
 * window and matching each window's _NET_WM_PID property. The constructor subscribes, and events
 * queue on the connection from then on, so a window mapped before WaitForWindowOf is called is
 * still found. A match also stores the window's title for the caller.
 */
#include "bench/startup/window_map_watch.h"

#include "bench/support/clocks.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <poll.h>

#include <stdexcept>

namespace bench {

WindowMapWatch::WindowMapWatch(const std::string& display)
{
    m_pDisplay = XOpenDisplay(display.c_str());
    if (!m_pDisplay)
        throw std::runtime_error("cannot connect to X display " + display);
    m_pidAtom = XInternAtom(m_pDisplay, "_NET_WM_PID", False);
    XSelectInput(m_pDisplay, DefaultRootWindow(m_pDisplay), SubstructureNotifyMask);
    // Waits until the server has processed the subscription, so a process started after the
    // constructor returns cannot map its window unnoticed. False keeps events that are already
    // queued.
    XSync(m_pDisplay, False);
}

WindowMapWatch::~WindowMapWatch()
{
    XCloseDisplay(m_pDisplay);
}

std::optional<pid_t> WindowMapWatch::WindowPid(Window window) const
{
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(m_pDisplay, window, m_pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                                          &items, &after, &data);
    std::optional<pid_t> pid;
    // Xlib hands back format 32 items as an array of longs, even where a long has 64 bits, hence
    // the cast. A window without the property gives no pid.
    if (status == Success && data && format == 32 && items == 1)
        pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return pid;
}

std::string WindowMapWatch::WindowTitle(Window window) const
{
    char* name = nullptr;
    std::string title;
    if (XFetchName(m_pDisplay, window, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

std::optional<double> WindowMapWatch::WaitForWindowOf(pid_t pid, double timeoutSeconds)
{
    const double deadline = WallSeconds() + timeoutSeconds;
    pollfd connection{ConnectionNumber(m_pDisplay), POLLIN, 0};
    for (;;) {
        // Xlib may already hold events it has read from the socket, which poll would not report,
        // so the queue is drained before waiting.
        while (XPending(m_pDisplay) > 0) {
            XEvent event{};
            XNextEvent(m_pDisplay, &event);
            if (event.type != MapNotify || event.xmap.override_redirect)
                continue;
            // Taken before the property requests, so their round trips do not add to the reported
            // time.
            const double seen = WallSeconds();
            if (WindowPid(event.xmap.window) == pid) {
                m_title = WindowTitle(event.xmap.window);
                return seen;
            }
        }
        const double left = deadline - WallSeconds();
        if (left <= 0)
            return std::nullopt;
        // Rounds up: with 0.4 ms left the wait is 1 ms, not a zero timeout that would spin. The
        // loop rechecks queue and deadline whatever poll returns.
        poll(&connection, 1, static_cast<int>(left * 1000) + 1);
    }
}

} // namespace bench
