// The Window popup's list of open windows, after the popup's own items: a
// separator, then at most nine windows, "&1 title" to "&9 title", in the
// order they were opened, the active one checked; when the active window
// is not among the first nine it takes the ninth place. With more than
// nine windows open, "&More Windows..." follows and opens the Select
// Window box (selectwindowdialog.h), which lists them all. Every entry
// carries the prompt "Activate this window".
//
// Updating the list reads the first ten windows of the area's order and
// never walks the others: the menu opens as fast with ten thousand windows
// as with ten.
#pragma once

#include <functional>

class QMdiSubWindow;
class QMenu;

namespace afx {

class MdiArea;
class WindowOrder;

// The most windows the menu lists by name.
constexpr int kWindowMenuEntries = 9;

using WindowActivation = std::function<void(QMdiSubWindow* subWindow)>;

// Replaces the list in `menu` with the windows of `area` as `order` has
// them; choosing one (from the menu or the box) runs `activate` for it.
void UpdateWindowMenu(QMenu& menu, MdiArea& area, const WindowOrder& order, const WindowActivation& activate);

} // namespace afx
