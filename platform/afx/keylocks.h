// The keyboard's lock states (Caps, Num, Scroll Lock) for the status bar's
// indicators. Qt has no API for them: on an X server they are the server's
// keyboard indicators; elsewhere (offscreen, Wayland) they read as off.
#pragma once

#include <functional>

namespace afx {

enum class KeyLock { Caps, Num, Scroll };

bool IsKeyLockOn(KeyLock lock);

// Replaces where the states come from, for tests; returns the previous
// source. An empty one restores the keyboard.
using KeyLockSource = std::function<bool(KeyLock)>;
KeyLockSource SetKeyLockSource(KeyLockSource source);

} // namespace afx
