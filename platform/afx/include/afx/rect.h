// A rectangle in pixels, as the framework's calls take one (borders of a
// control bar).
#pragma once

#include "wintypes/wintypes.h"

struct CRect {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;

    constexpr CRect() = default;
    constexpr CRect(LONG l, LONG t, LONG r, LONG b) : left(l), top(t), right(r), bottom(b) {}
};
