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
// (a click, a closed neighbour) becomes the active one.
//
// Arranging and placing windows moves them and never resizes them or
// anything around the area (see mdilayout.h).
#pragma once

#include <QMdiArea>
#include <QPointer>

namespace afx {

class MdiArea : public QMdiArea {
    Q_OBJECT

public:
    explicit MdiArea(QWidget* parent = nullptr);

    QMdiSubWindow* ActiveWindow() const;
    // Makes subWindow the active window now; with bDeferQt, Qt follows at
    // the next turn of the event loop.
    void Activate(QMdiSubWindow* subWindow, bool bDeferQt = false);
    // The visible window after (or before) the active one in the activation
    // order, going round; from the end when none is active.
    QMdiSubWindow* NextWindow(bool bPrevious) const;

    // Before `leaving` goes: if it is the active window, the window below it
    // in the stack becomes active, as the user sees them.
    void HandOverActivation(QMdiSubWindow* leaving);

    void Cascade();
    void Tile();
    void ArrangeIcons();
    // Puts a new window of `size` one cascade step down and right from the
    // last one placed, back at the top-left when it would leave the area.
    void PlaceNewWindow(QMdiSubWindow& subWindow, QSize size);

signals:
    void activeWindowChanged(QMdiSubWindow* subWindow);

private:
    void AdoptQtActivation(QMdiSubWindow* subWindow);
    void CompleteQtActivation();
    // The room windows are laid out in: the visible part of the area (the
    // main window's size while the area is not yet laid out).
    QSize ClientSize() const;
    // One caption's height, the distance between cascaded windows.
    int CascadeStep() const;

    QPointer<QMdiSubWindow> m_active;
    bool m_bQtActivationPosted = false;
    QPoint m_ptLastPlaced;
    bool m_bPlacedAny = false;
};

} // namespace afx
