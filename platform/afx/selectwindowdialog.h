// The Select Window box that the Window menu's "More Windows..." opens: a
// modal box captioned "Select Window" listing every open window by its
// title, the active one selected, with OK and Cancel. The arrow keys move
// through the list, typing the first letters of a title goes to it, Enter
// or a double click chooses, Escape cancels. The box, the list and the
// buttons are named for a screen reader.
#pragma once

#include <vector>

class QMdiSubWindow;
class QWidget;

namespace afx {

// Runs the box over `owner` for `windows`, with `selected` chosen at
// first (the first window when it is not listed). Returns the window the
// user chose, or null when the user cancelled or that window closed while
// the box was up.
QMdiSubWindow* ChooseWindow(QWidget* owner, const std::vector<QMdiSubWindow*>& windows, QMdiSubWindow* selected);

} // namespace afx
