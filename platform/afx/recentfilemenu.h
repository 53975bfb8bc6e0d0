// The recent-file list in its menu: the menu item of the list's first
// command becomes the first entry and the others follow it, numbered
// "&1".."&4"; with an empty list the item shows its original text
// ("Recent File") disabled.
#pragma once

class CCmdUI;
class CRecentFileList;

namespace afx {

// Updates the entries at the item pCmdUI stands for; a menu item only.
void UpdateRecentFileMenu(const CRecentFileList& list, CCmdUI& cmdUI);

} // namespace afx
