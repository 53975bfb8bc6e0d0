// Updating the user interface of commands: menu items, tool-bar buttons and
// status-bar panes ask the command route whether their command is enabled
// (CN_UPDATE_COMMAND_UI). A command without an update handler is enabled
// exactly when something handles it (CN_COMMAND), if the element asks for
// that; otherwise it is left as it is.
#pragma once

#include "afx/cmdtarget.h"

class QAction;
class QMenu;

namespace afx {

// Runs the update for cmdUI along target's route.
void DoUpdate(CCmdUI& cmdUI, CCmdTarget& target, BOOL bDisableIfNoHandler);

// The command id a menu item or tool button carries; 0 for none (popups,
// separators, items the framework manages itself).
UINT CommandIdOf(const QAction* action);
void SetCommandId(QAction* action, UINT nID);

// A menu item or tool button. m_pMenu is the menu holding the item (null
// for a tool button), for updates that add items next to it, such as the
// recent-file list; items added there route like any other once they carry
// a command id.
class ActionCmdUI : public CCmdUI {
public:
    ActionCmdUI(QAction* action, QMenu* menu);

    void Enable(BOOL bOn = TRUE) override;
    void SetCheck(int nCheck = 1) override;
    void SetText(LPCTSTR text) override;

    QAction* m_pAction;
    QMenu* m_pMenu;
};

// Tells whether a command's update handler disabled it, changing nothing.
class TestCmdUI : public CCmdUI {
public:
    explicit TestCmdUI(UINT nID) { m_nID = nID; }

    void Enable(BOOL bOn = TRUE) override;
    void SetCheck(int) override {}
    void SetText(LPCTSTR) override {}

    BOOL m_bEnabled = TRUE;
};

// Updates every command item of a menu about to be shown.
void UpdateMenuItems(QMenu& menu, CCmdTarget& target, BOOL bAutoMenuEnable);

} // namespace afx
