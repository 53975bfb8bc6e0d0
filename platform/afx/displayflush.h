// Sends what the program has asked of the display (a repaint, a cursor)
// to the display server now, without running the message loop. Nothing
// to do where the display is not X11.
#pragma once

namespace afx {

void FlushDisplay();

} // namespace afx
