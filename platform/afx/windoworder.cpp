/*
 * Keeps a list of windows and a map from each window's address to its place in that list, changed
 * together. The constructor takes in the windows already there; after that, the viewport's child
 * events append and erase entries. First and All filter the list as they read it, so a window not
 * shown keeps its place.
 */
#include "windoworder.h"

#include "mdiarea.h"

#include <QChildEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

afx::WindowOrder::WindowOrder(MdiArea& area) : QObject(&area), m_area(area)
{
    for (QMdiSubWindow* subWindow : area.subWindowList(QMdiArea::CreationOrder))
        m_positions.emplace(subWindow, m_windows.insert(m_windows.end(), subWindow));
    area.viewport()->installEventFilter(this);
}

// A window on its way out may already be cleared from its QPointer, so
// reading skips empty places too.
std::vector<QMdiSubWindow*> afx::WindowOrder::First(std::size_t count) const
{
    std::vector<QMdiSubWindow*> first;
    for (auto place = m_windows.begin(); place != m_windows.end() && first.size() < count; ++place)
        if (QMdiSubWindow* subWindow = place->data(); subWindow && m_area.IsShown(*subWindow))
            first.push_back(subWindow);
    return first;
}

std::vector<QMdiSubWindow*> afx::WindowOrder::All() const
{
    return First(m_windows.size());
}

bool afx::WindowOrder::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ChildAdded) {
        auto* subWindow = qobject_cast<QMdiSubWindow*>(static_cast<QChildEvent*>(event)->child());
        // A window already listed keeps its place and its single entry.
        if (subWindow && !m_positions.contains(subWindow))
            m_positions.emplace(subWindow, m_windows.insert(m_windows.end(), subWindow));
    } else if (event->type() == QEvent::ChildRemoved) {
        // The child may be half destroyed: it is looked up, never read.
        if (const auto found = m_positions.find(static_cast<QChildEvent*>(event)->child());
            found != m_positions.end()) {
            // Erased before the map entry that holds its iterator; std::list keeps all other
            // iterators valid.
            m_windows.erase(found->second);
            m_positions.erase(found);
        }
    }
    return QObject::eventFilter(watched, event);
}
