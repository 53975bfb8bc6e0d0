// The keyboard's lock states (Caps, Num, Scroll Lock) for the status bar's
// indicators. Qt has no API for them: on an X server they are the server's
// keyboard indicators, read once and then followed through the server's
// indicator notifications; elsewhere (offscreen, Wayland) they read as off
// and never change.
#pragma once

#include <functional>

class QObject;

namespace afx {

enum class KeyLock { Caps, Num, Scroll };

bool IsKeyLockOn(KeyLock lock);

// Runs onChange on the user-interface thread whenever a lock goes on or
// off, while `context` lives.
void OnKeyLocksChanged(QObject* context, std::function<void()> onChange);

// Replaces where the states come from, for tests; returns the previous
// source. An empty one restores the keyboard.
using KeyLockSource = std::function<bool(KeyLock)>;
KeyLockSource SetKeyLockSource(KeyLockSource source);

} // namespace afx
