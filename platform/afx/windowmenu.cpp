#include "windowmenu.h"

#include "afx/commandids.h"
#include "commandtext.h"
#include "mdiarea.h"
#include "selectwindowdialog.h"
#include "windoworder.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <algorithm>
#include <vector>

namespace {

// Marks the list's separator and items; an item's window (none for "More
// Windows...") is kept with it.
constexpr const char* kWindowListProperty = "afxWindowList";
constexpr const char* kWindowProperty = "afxWindow";

using WindowPointer = QPointer<QMdiSubWindow>;

struct Entry {
    QString text;
    WindowPointer window; // null for "More Windows..."
    bool checked = false;
};

// The windows the menu names: the first nine, the active one in the last
// place when it is not among them.
std::vector<QMdiSubWindow*> NamedWindows(std::vector<QMdiSubWindow*> first, QMdiSubWindow* active)
{
    if (first.size() > static_cast<std::size_t>(afx::kWindowMenuEntries)) {
        first.resize(afx::kWindowMenuEntries);
        if (active && std::find(first.begin(), first.end(), active) == first.end())
            first.back() = active;
    }
    return first;
}

std::vector<Entry> EntriesFor(const afx::MdiArea& area, const afx::WindowOrder& order)
{
    // One more than the menu names tells whether "More Windows..." shows.
    const std::vector<QMdiSubWindow*> first = order.First(afx::kWindowMenuEntries + 1);
    QMdiSubWindow* const active = area.ActiveWindow();
    std::vector<Entry> entries;
    int number = 1;
    for (QMdiSubWindow* subWindow : NamedWindows(first, active)) {
        const QString title = subWindow->windowTitle().replace('&', QStringLiteral("&&"));
        entries.push_back({QStringLiteral("&%1 %2").arg(number++).arg(title), subWindow, subWindow == active});
    }
    if (first.size() > static_cast<std::size_t>(afx::kWindowMenuEntries))
        entries.push_back({QStringLiteral("&More Windows..."), nullptr, false});
    return entries;
}

// Runs the entry `item` stands for now: activates its window, or opens the
// Select Window box.
void Choose(const QAction& item, afx::MdiArea& area, const afx::WindowOrder& order,
            const afx::WindowActivation& activate)
{
    if (!item.isCheckable()) {
        if (QMdiSubWindow* chosen = afx::ChooseWindow(area.window(), order.All(), area.ActiveWindow()))
            activate(chosen);
    } else if (const auto window = item.property(kWindowProperty).value<WindowPointer>()) {
        activate(window);
    }
}

} // namespace

// The items already in the menu are kept and changed where they differ:
// opening the menu again with the same windows changes nothing, and Qt
// lays the menu out anew only when something did change.
void afx::UpdateWindowMenu(QMenu& menu, MdiArea& area, const WindowOrder& order, const WindowActivation& activate)
{
    std::vector<QAction*> items;
    QAction* separator = nullptr;
    for (QAction* action : menu.actions()) {
        if (!action->property(kWindowListProperty).toBool())
            continue;
        if (action->isSeparator())
            separator = action;
        else
            items.push_back(action);
    }

    const std::vector<Entry> entries = EntriesFor(area, order);
    if (!entries.empty() && !separator)
        menu.addSeparator()->setProperty(kWindowListProperty, true);
    const QString prompt = QString::fromStdString(LoadPrompt(AFX_IDS_MDICHILD));
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const Entry& entry = entries[index];
        QAction* item = index < items.size() ? items[index] : nullptr;
        if (!item) {
            item = menu.addAction(QString());
            item->setProperty(kWindowListProperty, true);
            item->setStatusTip(prompt);
            QObject::connect(item, &QAction::triggered, &area,
                             [item, &area, order = QPointer<const WindowOrder>(&order), activate] {
                                 if (order)
                                     Choose(*item, area, *order, activate);
                             });
        }
        item->setText(entry.text);
        item->setCheckable(entry.window != nullptr);
        item->setChecked(entry.checked);
        item->setProperty(kWindowProperty, QVariant::fromValue(entry.window));
    }
    for (std::size_t index = entries.size(); index < items.size(); ++index) {
        menu.removeAction(items[index]);
        items[index]->deleteLater();
    }
    if (entries.empty() && separator) {
        menu.removeAction(separator);
        separator->deleteLater();
    }
}
