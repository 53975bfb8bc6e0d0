/*
 * Rebuilds the numbered entries in place on each update: those from an earlier call are found by
 * command id and removed, then the current list is written out again. The first item stays in the
 * menu throughout, since it marks the position and carries the saved original text.
 */
#include "recentfilemenu.h"

#include "cmdui.h"
#include "commandtext.h"
#include "recentfilelist.h"

#include <QAction>
#include <QMenu>

namespace {

constexpr const char* kOriginalTextProperty = "afxOriginalText";

} // namespace

void afx::UpdateRecentFileMenu(const CRecentFileList& list, CCmdUI& cmdUI)
{
    auto* item = dynamic_cast<ActionCmdUI*>(&cmdUI);
    if (!item || !item->m_pMenu) {
        cmdUI.Enable(list.GetCount() > 0);
        return;
    }
    QMenu& menu = *item->m_pMenu;
    QAction* first = item->m_pAction;
    // Saved once, before SetText overwrites it; a later call would otherwise take an entry's file
    // name for the original.
    if (!first->property(kOriginalTextProperty).isValid())
        first->setProperty(kOriginalTextProperty, first->text());

    const UINT firstId = list.GetFirstCommandId();
    for (QAction* action : menu.actions()) {
        const UINT nID = CommandIdOf(action);
        // With a first id of 100 and a size of 4, this takes ids 101 to 103.
        if (action != first && nID > firstId && nID < firstId + static_cast<UINT>(list.GetSize())) {
            menu.removeAction(action);
            action->deleteLater();
        }
    }

    if (list.GetCount() == 0) {
        item->SetText(first->property(kOriginalTextProperty).toString().toStdString().c_str());
        item->Enable(FALSE);
        return;
    }

    item->SetText(list.MenuText(0).c_str());
    item->Enable(TRUE);
    const int position = static_cast<int>(menu.actions().indexOf(first));
    // A null before makes insertAction append, for a first item at the menu's end.
    QAction* before = position + 1 < menu.actions().size() ? menu.actions().at(position + 1) : nullptr;
    for (int index = 1; index < list.GetCount(); ++index) {
        const UINT nID = firstId + static_cast<UINT>(index);
        auto* entry = new QAction(QString::fromStdString(list.MenuText(index)), &menu);
        SetCommandId(entry, nID);
        entry->setStatusTip(QString::fromStdString(LoadPrompt(nID)));
        menu.insertAction(before, entry);
    }
}
