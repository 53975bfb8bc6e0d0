// Where the form of the one open document window is on the screen.
// Document windows are no X windows: the program draws them inside its main
// window, so they are found in a picture of the screen.
#pragma once

#include "testkit/harness/child_process.h"
#include "testkit/harness/x_server.h"
#include "testkit/harness/x_windows.h"

namespace e2e {

// The screen position of the form's top-left corner, for a form of
// `formWidth` × `formHeight` pixels in the only document window open in
// `mainWindow`. Waits until that window is drawn at that size; throws,
// saying what it saw, if it is not within `timeout`.
Point LocateForm(const XServer& server, WindowId mainWindow, int formWidth, int formHeight,
                 Seconds timeout = Seconds(10));

} // namespace e2e
