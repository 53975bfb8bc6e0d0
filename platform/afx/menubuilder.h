// Menus and accelerators from resources, as Qt objects.
//
// Each popup of a menu resource becomes a CommandMenu (commandmenu.h), with
// every separator of the resource; command items carry their command id
// (afx::CommandIdOf), their text with its mnemonic and shortcut text, and
// their command's prompt as status tip, shown in the main window's status
// bar, enabled or not. An accelerator table
// becomes window-wide shortcut actions. Both report commands through a
// callback.
#pragma once

#include "afx/resources.h"

#include <QKeySequence>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace afx {

using CommandCallback = std::function<void(UINT nID)>;
using MenuCallback = std::function<void(QMenu& menu)>;

// The popups of menu, owned by the main window parent. onAboutToShow runs before a popup
// shows; onCommand when one of its command items is chosen.
std::vector<QMenu*> BuildMenuPopups(const MenuResource& menu, QWidget* parent, const CommandCallback& onCommand,
                                    const MenuCallback& onAboutToShow);

// The key of one accelerator entry.
QKeySequence KeySequenceOf(const Accelerator& accelerator);

// Shortcut actions added to window, one per accelerator.
std::vector<QAction*> InstallAccelerators(const std::vector<Accelerator>& table, QWidget* window,
                                          const CommandCallback& onCommand);

} // namespace afx
