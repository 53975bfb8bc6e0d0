// The document windows that lie entirely under another one, set aside from
// Qt's painting while they are covered.
//
// Every paint of the document area walks the area's windows from the top
// down and unites the rectangles of all of them (Qt's widget painting:
// the siblings' walk and the union of the opaque children), so each
// opening paid for every window open, covered or not. A window that lies
// inside one of the windows above it shows nothing of itself; set aside, it
// counts as hidden for Qt's painting (its window-state attributes, with no
// hide or show events, so nothing else about it changes) while the program
// still counts it as shown: it stays in the Window menu, the window order
// and the activation, and is given back before it is activated, raised,
// shown, hidden or moved by the program, and all of them are given back as
// soon as any window that covers one moves, resizes, hides, changes state,
// leaves or is lowered. Setting aside looks at each window against the
// topmost few windows left in view above it, so that it costs a few
// comparisons per window in view and one flag test per window set aside.
#pragma once

#include <QObjectList>

#include <functional>
#include <unordered_map>
#include <unordered_set>

class QMdiSubWindow;
class QObject;

namespace afx {

class CoveredWindows {
public:
    bool IsSetAside(const QObject* subWindow) const { return m_setAside.contains(subWindow); }
    // Whether `subWindow` covers a window set aside.
    bool Covers(const QObject* subWindow) const { return m_covering.contains(subWindow); }

    // Sets aside each shown window in `stack` (bottom first, as the
    // viewport's children lie) that is neither minimized nor maximized nor
    // `keptInView` and lies inside a window in view above it; `holds` tells
    // the area's document windows from the rest.
    void SetAsideCovered(const QObjectList& stack, const std::function<bool(const QMdiSubWindow&)>& holds,
                         const QMdiSubWindow* keptInView);
    void GiveBack(QMdiSubWindow& subWindow);
    void GiveBackAll();
    // A window that is going away: looked up, never read.
    void Forget(const QObject* subWindow);

private:
    void SetAside(QMdiSubWindow& subWindow);
    static void Restore(QMdiSubWindow& subWindow);

    std::unordered_map<const QObject*, QMdiSubWindow*> m_setAside;
    std::unordered_set<const QObject*> m_covering;
};

} // namespace afx
