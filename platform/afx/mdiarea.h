// The widget of the MDI client: a QMdiArea that knows which document window
// is active, arranges the windows inside itself and shows scroll bars
// whenever a window extends beyond it.
//
// ActiveWindow() is the one answer to which document window is active; the
// frame, its commands and its menus ask it, and activeWindowChanged()
// announces each change. Qt's own activation of a window costs time for
// every open window, so Activate() can leave it to the next turn of the
// event loop: it then happens once, for the window active by then, and a
// walk over all the windows pays for one. A window Qt activates by itself
// (a click, the keyboard focus moving into it) becomes the active one.
//
// Arranging and placing windows moves them and never resizes them or
// anything around the area (see mdilayout.h).
//
// The area keeps its own list of its windows in the order they were added
// (the activation order), so that the active window, the next one and the
// first few are found without a walk over all of them: any number of
// windows costs each opening, closing and step the same. Qt's own ways of
// raising and placing a window compare it with every other window; the
// area does both itself, and its windows never count as placed or raised
// for Qt (see mdiarea.cpp). Each of Qt's windows also hears of every focus
// change; the area hears of them once and tells the window concerned.
//
// A window that lies entirely under another one is set aside from Qt's
// painting while it is covered (see coveredwindows.h): IsShown() is
// whether the program shows a window, set aside or not.
#pragma once

#include "coveredwindows.h"

#include <QMdiArea>
#include <QPointer>

#include <cstddef>
#include <list>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace afx {

class MdiArea : public QMdiArea {
    Q_OBJECT

public:
    explicit MdiArea(QWidget* parent = nullptr);
    ~MdiArea() override;

    // Adds a document window (the way addSubWindow does). RemoveWindow()
    // takes one off the area's list as it closes; Qt's area lets go of it
    // once it is deleted (while the main window closes every document, the
    // area's own deletion takes them all at once).
    void AddWindow(QMdiSubWindow& subWindow, Qt::WindowFlags flags);
    void RemoveWindow(QMdiSubWindow& subWindow);
    // The windows in the order they were added, and how many there are.
    const std::list<QMdiSubWindow*>& Windows() const { return m_windows; }
    std::size_t WindowCount() const { return m_windows.size(); }
    // The first `count` windows in that order.
    std::vector<QMdiSubWindow*> FirstWindows(std::size_t count) const;
    // The windows as they lie on the screen, bottom first.
    std::vector<QMdiSubWindow*> StackingOrder() const;

    // Whether the program shows `subWindow`: not hidden, or only set aside
    // while covered.
    bool IsShown(const QMdiSubWindow& subWindow) const;
    // Takes `subWindow` back into Qt's painting if it was set aside, before
    // the program shows, hides or raises it.
    void GiveBack(QMdiSubWindow& subWindow);

    QMdiSubWindow* ActiveWindow() const;
    // Whether Qt's part of an activation waits for the next turn of the
    // event loop.
    bool IsQtActivationPending() const { return m_bQtActivationPosted; }
    // Makes subWindow the active window now; with bDeferQt, Qt follows at
    // the next turn of the event loop.
    void Activate(QMdiSubWindow* subWindow, bool bDeferQt = false);
    // The visible window after (or before) the active one in the activation
    // order, going round; from the end when none is active.
    QMdiSubWindow* NextWindow(bool bPrevious) const;

    // Before `leaving` goes: if it is the active window, the window below it
    // in the stack becomes active, as the user sees them.
    void HandOverActivation(QMdiSubWindow* leaving);

    // The main window is closing every document: the area's windows stay
    // as they are until the area itself is deleted with them, and no window
    // takes over the activation from one that closes.
    void BeginClosingAll() { m_bClosingAll = true; }
    bool IsClosingAll() const { return m_bClosingAll; }

    void Cascade();
    void Tile();
    void ArrangeIcons();
    // Puts a new window of `size` one cascade step down and right from the
    // last one placed, back at the top-left when it would leave the area.
    void PlaceNewWindow(QMdiSubWindow& subWindow, QSize size);
    // Moves a window the way the framework does: not counted as placed for
    // Qt's placement of the next one.
    void MoveWindow(QMdiSubWindow& subWindow, QPoint position);

signals:
    void activeWindowChanged(QMdiSubWindow* subWindow);

protected:
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shown, and laid out by Cascade and Tile.
    bool IsArranged(const QMdiSubWindow& subWindow) const;
    void Arrange(const std::vector<QMdiSubWindow*>& windows, const std::vector<QPoint>& positions);
    void OnFocusChanged(QWidget* old, QWidget* now);
    void OnAboutToActivate(QMdiSubWindow& subWindow);
    void OnWindowStateChanged(QMdiSubWindow& subWindow, Qt::WindowStates oldState, Qt::WindowStates newState);
    void CompleteQtActivation();
    // A change that may uncover windows set aside gives all of them back at
    // once; at the next turn of the event loop the covered ones are set
    // aside again.
    void OnCoverChanging(const QMdiSubWindow& subWindow);
    void SetAsideCoveredLater();
    void SetAsideCovered();
    // The room windows are laid out in: the visible part of the area (the
    // main window's size while the area is not yet laid out).
    QSize ClientSize() const;
    // One caption's height, the distance between cascaded windows.
    int CascadeStep() const;

    bool Holds(const QMdiSubWindow* subWindow) const;
    void Forget(QObject* subWindow);

    std::list<QMdiSubWindow*> m_windows;
    std::unordered_map<const QObject*, std::list<QMdiSubWindow*>::iterator> m_positions;
    QPointer<QMdiSubWindow> m_active;
    // The window Qt shows as active (its title bar), which follows m_active
    // at the next turn of the event loop when Activate() defers it.
    QPointer<QMdiSubWindow> m_qtActive;
    bool m_bMaximizeNext = false;
    bool m_bClosingAll = false;
    // Qt's area is letting go of a window (and may activate another).
    bool m_bLettingGo = false;
    bool m_bArranging = false;
    bool m_bQtActivationPosted = false;
    CoveredWindows m_covered;
    // The windows whose own hearing of focus changes the area took over.
    std::unordered_set<const QObject*> m_focusHandedOn;
    bool m_bSetAsidePosted = false;
    QPoint m_ptLastPlaced;
    bool m_bPlacedAny = false;
};

} // namespace afx
