// Message boxes: every message the program shows goes through AfxMessageBox,
// a modal box captioned with the application title, with an exclamation icon
// and an OK button.
#pragma once

#include "afx/styles.h"

#include <functional>
#include <string>

int AfxMessageBox(LPCTSTR text, UINT nType = MB_OK);

namespace afx {

// Replaces the modal box, for tests: the handler receives the text and type
// and returns the button pressed. Returns the previous handler; an empty one
// restores the real box.
using MessageBoxHandler = std::function<int(const std::string& text, UINT type)>;
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

} // namespace afx
