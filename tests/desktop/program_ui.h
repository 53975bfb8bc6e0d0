// What the program running in-process shows: its document windows and the
// recent files in its File menu, which a test can also choose from.
#pragma once

#include <QMenu>

#include <string>
#include <vector>

namespace desktoptest {

// The titles of the open document windows, sorted.
std::vector<std::string> WindowTitles();
// The active document window's title; empty when there is none.
std::string ActiveWindowTitle();

// The File popup of the menu bar shown now.
QMenu* FilePopup();
// The recent-file items of the File menu, as it is about to show: their
// text, with " (disabled)" after a grayed one.
std::vector<std::string> RecentFileItems();
// Chooses recent-file item index (0 for "&1") from the File menu.
void ChooseRecentFile(int index);

} // namespace desktoptest
