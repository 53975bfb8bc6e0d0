// A popup menu of command items whose prompts reach the main window's
// status bar the way the framework shows them: an item's prompt shows while
// the mouse is over it whether or not it is enabled (Qt shows none for a
// disabled item), the arrow keys reach disabled items too and show their
// prompts the same way, and a menu opened on its own (a window's system menu, not
// opened from the menu bar) still sends its prompts to the main window.
// Every separator shows, however many stand in a row.
#pragma once

#include <QMenu>
#include <QPointer>

namespace afx {

class CommandMenu : public QMenu {
public:
    // promptTarget is the window whose status bar shows the prompts.
    CommandMenu(const QString& title, QWidget* parent, QWidget* promptTarget);

protected:
    bool event(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void OnHovered(QAction* action);
    void ShowPrompt(const QString& prompt);
    void ClearDisabledPrompt();

    QPointer<QWidget> m_pPromptTarget;
    // The disabled item whose prompt shows now, if any.
    QPointer<QAction> m_pDisabledShown;
};

} // namespace afx
