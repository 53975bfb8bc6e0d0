/*
 * Brings menu items and tool buttons up to date by sending their command ids along a target's
 * route. Each action carries its id as a Qt property, which ActionCmdUI reads back before DoUpdate
 * runs the update handler.
 */
#include "cmdui.h"

#include <QAction>
#include <QMenu>
#include <QVariant>

namespace {

constexpr const char* kCommandIdProperty = "afxCommandId";

} // namespace

void afx::DoUpdate(CCmdUI& cmdUI, CCmdTarget& target, BOOL bDisableIfNoHandler)
{
    // Enable sets this flag, so after the call it tells whether a handler decided the state
    // itself.
    cmdUI.m_bEnableChanged = FALSE;
    target.OnCmdMsg(cmdUI.m_nID, CN_UPDATE_COMMAND_UI, &cmdUI, nullptr);
    if (bDisableIfNoHandler && !cmdUI.m_bEnableChanged) {
        AFX_CMDHANDLERINFO info;
        // Passing info makes this a query: the command is looked up but not carried out.
        cmdUI.Enable(target.OnCmdMsg(cmdUI.m_nID, CN_COMMAND, nullptr, &info));
    }
}

UINT afx::CommandIdOf(const QAction* action)
{
    return action ? action->property(kCommandIdProperty).toUInt() : 0;
}

void afx::SetCommandId(QAction* action, UINT nID)
{
    action->setProperty(kCommandIdProperty, nID);
}

afx::ActionCmdUI::ActionCmdUI(QAction* action, QMenu* menu) : m_pAction(action), m_pMenu(menu)
{
    m_nID = CommandIdOf(action);
}

void afx::ActionCmdUI::Enable(BOOL bOn)
{
    m_bEnableChanged = TRUE;
    if (m_pAction->isEnabled() != static_cast<bool>(bOn))
        m_pAction->setEnabled(bOn);
}

void afx::ActionCmdUI::SetCheck(int nCheck)
{
    // Only a checkable action can show a check mark, so this comes first.
    m_pAction->setCheckable(true);
    if (m_pAction->isChecked() != (nCheck != 0))
        m_pAction->setChecked(nCheck != 0);
}

void afx::ActionCmdUI::SetText(LPCTSTR text)
{
    const QString value = QString::fromUtf8(text ? text : "");
    if (m_pAction->text() != value)
        m_pAction->setText(value);
}

void afx::TestCmdUI::Enable(BOOL bOn)
{
    m_bEnableChanged = TRUE;
    m_bEnabled = bOn;
}

void afx::UpdateMenuItems(QMenu& menu, CCmdTarget& target, BOOL bAutoMenuEnable)
{
    // The update may add or remove items (the recent-file list does): walk
    // a copy of the list as it was.
    const QList<QAction*> actions = menu.actions();
    for (QAction* action : actions) {
        // An earlier update may have removed this action, so its pointer is looked up in the menu
        // before CommandIdOf reads through it.
        if (!menu.actions().contains(action) || !CommandIdOf(action))
            continue;
        ActionCmdUI cmdUI(action, &menu);
        DoUpdate(cmdUI, target, bAutoMenuEnable);
    }
}
