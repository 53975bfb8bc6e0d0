/*
 * Turns a menu resource into nested CommandMenu popups and an accelerator table into window
 * actions. BuildPopup and AddItems call each other, once for each level of submenus, and hand the
 * window and both callbacks down. A command item only stores its id, which its popup reads back
 * when triggered; an accelerator's action has the id bound in its own handler.
 */
#include "menubuilder.h"

#include "cmdui.h"
#include "commandmenu.h"
#include "commandtext.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace {

void AddItems(QMenu& menu, const std::vector<afx::MenuItem>& items, QWidget* window,
              const afx::CommandCallback& onCommand, const afx::MenuCallback& onAboutToShow);

// window is the main window, whose status bar shows the items' prompts.
QMenu* BuildPopup(const afx::MenuItem& popup, QWidget* parent, QWidget* window, const afx::CommandCallback& onCommand,
                  const afx::MenuCallback& onAboutToShow)
{
    auto* menu = new afx::CommandMenu(QString::fromStdString(popup.text), parent, window);
    menu->setEnabled(!(popup.flags & afx::MF_GRAYED));
    AddItems(*menu, popup.items, window, onCommand, onAboutToShow);
    // The handlers hold copies of the callbacks, because the popups outlive the call that builds
    // them.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, onAboutToShow] { onAboutToShow(*menu); });
    // A submenu's items also trigger its parent menus: take only this one's.
    QObject::connect(menu, &QMenu::triggered, menu, [menu, onCommand](QAction* action) {
        // An id of 0 is no command and is not reported.
        if (const UINT nID = afx::CommandIdOf(action); nID && menu->actions().contains(action))
            onCommand(nID);
    });
    return menu;
}

void AddItems(QMenu& menu, const std::vector<afx::MenuItem>& items, QWidget* window,
              const afx::CommandCallback& onCommand, const afx::MenuCallback& onAboutToShow)
{
    for (const afx::MenuItem& item : items) {
        if (item.flags & afx::MF_SEPARATOR) {
            menu.addSeparator();
        } else if (!item.items.empty()) {
            // The submenu is a child of this menu and is deleted with it; window is still passed
            // down for the prompts.
            menu.addMenu(BuildPopup(item, &menu, window, onCommand, onAboutToShow));
        } else {
            QAction* action = menu.addAction(QString::fromStdString(item.text));
            afx::SetCommandId(action, item.id);
            action->setStatusTip(QString::fromStdString(afx::LoadPrompt(item.id)));
            action->setEnabled(!(item.flags & afx::MF_GRAYED));
        }
    }
}

// Virtual keys: letters and digits are their characters; F1..F24 follow.
Qt::Key KeyOf(UINT key)
{
    // F5 is 0x74, four past F1, and becomes Qt::Key_F1 + 4. Lower-case characters are not letters
    // here: 'p' has the code 0x70 and would mean F1.
    constexpr UINT kF1 = 0x70;
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        return static_cast<Qt::Key>(key);
    if (key >= kF1 && key < kF1 + 24)
        return static_cast<Qt::Key>(Qt::Key_F1 + static_cast<int>(key - kF1));
    return Qt::Key_unknown;
}

} // namespace

std::vector<QMenu*> afx::BuildMenuPopups(const MenuResource& menu, QWidget* parent, const CommandCallback& onCommand,
                                         const MenuCallback& onAboutToShow)
{
    std::vector<QMenu*> popups;
    for (const MenuItem& popup : menu.popups)
        popups.push_back(BuildPopup(popup, parent, parent, onCommand, onAboutToShow));
    return popups;
}

QKeySequence afx::KeySequenceOf(const Accelerator& accelerator)
{
    // Without FVIRTKEY the key is a character code, and the modifier flags are not looked at.
    if (!(accelerator.flags & FVIRTKEY))
        return QKeySequence(QString(QChar(static_cast<char16_t>(accelerator.key))));
    Qt::KeyboardModifiers modifiers;
    if (accelerator.flags & FSHIFT)
        modifiers |= Qt::ShiftModifier;
    if (accelerator.flags & FCONTROL)
        modifiers |= Qt::ControlModifier;
    if (accelerator.flags & FALT)
        modifiers |= Qt::AltModifier;
    // FVIRTKEY and FCONTROL with 'S' give Ctrl+S.
    return QKeySequence(QKeyCombination(modifiers, KeyOf(accelerator.key)));
}

std::vector<QAction*> afx::InstallAccelerators(const std::vector<Accelerator>& table, QWidget* window,
                                               const CommandCallback& onCommand)
{
    std::vector<QAction*> actions;
    for (const Accelerator& accelerator : table) {
        auto* action = new QAction(window);
        action->setShortcut(KeySequenceOf(accelerator));
        action->setShortcutContext(Qt::WindowShortcut);
        // The id is copied for the handler, which therefore does not depend on the table after
        // this call.
        const UINT nID = accelerator.command;
        QObject::connect(action, &QAction::triggered, window, [onCommand, nID] { onCommand(nID); });
        window->addAction(action);
        actions.push_back(action);
    }
    return actions;
}
