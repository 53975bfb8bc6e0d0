#include "windowmenu.h"

#include "afx/commandids.h"
#include "afx/mdiarea.h"
#include "commandtext.h"
#include "selectwindowdialog.h"
#include "windoworder.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <algorithm>
#include <vector>

namespace {

constexpr const char* kWindowListProperty = "afxWindowList";

QAction* AddListItem(QMenu& menu, const QString& text, const QString& prompt)
{
    QAction* item = menu.addAction(text);
    item->setProperty(kWindowListProperty, true);
    item->setStatusTip(prompt);
    return item;
}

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

} // namespace

void afx::UpdateWindowMenu(QMenu& menu, MdiArea& area, const WindowOrder& order, const WindowActivation& activate)
{
    for (QAction* action : menu.actions())
        if (action->property(kWindowListProperty).toBool()) {
            menu.removeAction(action);
            action->deleteLater();
        }
    // One more than the menu names tells whether "More Windows..." shows.
    const std::vector<QMdiSubWindow*> first = order.First(kWindowMenuEntries + 1);
    if (first.empty())
        return;
    const bool more = first.size() > static_cast<std::size_t>(kWindowMenuEntries);
    QMdiSubWindow* const active = area.ActiveWindow();
    const QString prompt = QString::fromStdString(LoadPrompt(AFX_IDS_MDICHILD));

    menu.addSeparator()->setProperty(kWindowListProperty, true);
    int number = 1;
    for (QMdiSubWindow* subWindow : NamedWindows(first, active)) {
        const QString title = subWindow->windowTitle().replace('&', QStringLiteral("&&"));
        QAction* item = AddListItem(menu, QStringLiteral("&%1 %2").arg(number++).arg(title), prompt);
        item->setCheckable(true);
        item->setChecked(subWindow == active);
        QObject::connect(item, &QAction::triggered, &area, [activate, window = QPointer<QMdiSubWindow>(subWindow)] {
            if (window)
                activate(window);
        });
    }
    if (!more)
        return;
    QAction* others = AddListItem(menu, QStringLiteral("&More Windows..."), prompt);
    QObject::connect(others, &QAction::triggered, &area,
                     [activate, area = QPointer<MdiArea>(&area), order = QPointer<const WindowOrder>(&order)] {
                         if (!area || !order)
                             return;
                         if (QMdiSubWindow* chosen = ChooseWindow(area->window(), order->All(), area->ActiveWindow()))
                             activate(chosen);
                     });
}
