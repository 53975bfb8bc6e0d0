// Finding the top-level windows of a private X server and where they are.
// Windows are found by title, as xdotool matches it: a regular expression
// searched anywhere in the title of a visible window. A window's geometry
// is its client area on the screen, inside any frame a window manager adds.
#pragma once

#include "testkit/harness/x_server.h"

#include <functional>
#include <string>
#include <vector>

namespace e2e {

using WindowId = unsigned long;

struct Point {
    int x = 0;
    int y = 0;
};

struct WindowGeometry {
    int x = 0; // on the screen
    int y = 0;
    int width = 0;
    int height = 0;

    Point Center() const { return {x + width / 2, y + height / 2}; }
    // A point given relative to the window's top-left corner, on the screen.
    Point ToScreen(Point inWindow) const { return {x + inWindow.x, y + inWindow.y}; }
};

// The visible windows whose title matches, in stacking order (the topmost
// last).
std::vector<WindowId> FindWindows(const XServer& server, const std::string& titlePattern);

// Waits until a visible window's title matches and gives the first such
// window. Throws when `timeout` passes first, or as soon as `stillHoping`
// (checked between looks) says there is no point.
WindowId WaitForWindow(const XServer& server, const std::string& titlePattern, Seconds timeout,
                       const std::function<bool()>& stillHoping = {});

WindowGeometry GetWindowGeometry(const XServer& server, WindowId window);
std::string GetWindowTitle(const XServer& server, WindowId window);

} // namespace e2e
