#include "commandmenu.h"
#include "sharedproxystyle.h"

#include <QMouseEvent>
#include <QProxyStyle>
#include <QStatusTipEvent>

namespace {

// The application's style, but letting the keyboard make a disabled menu
// item the current one, as the mouse does.
class CommandMenuStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_Menu_AllowActiveAndDisabled)
            return true;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

afx::CommandMenu::CommandMenu(const QString& title, QWidget* parent, QWidget* promptTarget)
    : QMenu(title, parent)
    , m_pPromptTarget(promptTarget)
{
    setSeparatorsCollapsible(false);
    setStyle(afx::SharedProxyStyle<CommandMenuStyle>());
    connect(this, &QMenu::hovered, this, &CommandMenu::OnHovered);
}

// The current item changed, by the mouse or the keyboard.
void afx::CommandMenu::OnHovered(QAction* action)
{
    if (action->isEnabled() || action->isSeparator() || action->menu()) {
        if (action->isEnabled())
            m_pDisabledShown = nullptr; // Qt has shown this item's own prompt
        return;
    }
    if (action != m_pDisabledShown) {
        m_pDisabledShown = action;
        ShowPrompt(action->statusTip());
    }
}

// Qt sends a prompt to the widget that opened the menu, or to the menu
// itself when nothing did; from there it would go no further.
bool afx::CommandMenu::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip && m_pPromptTarget) {
        ShowPrompt(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMenu::event(event);
}

void afx::CommandMenu::mouseMoveEvent(QMouseEvent* event)
{
    QMenu::mouseMoveEvent(event);
    QAction* action = actionAt(event->position().toPoint());
    if (action && !action->isEnabled() && !action->isSeparator() && !action->menu()) {
        if (action != m_pDisabledShown) {
            m_pDisabledShown = action;
            ShowPrompt(action->statusTip());
        }
    } else if (action && action->isEnabled()) {
        m_pDisabledShown = nullptr; // Qt has shown this item's own prompt
    } else {
        ClearDisabledPrompt();
    }
}

void afx::CommandMenu::leaveEvent(QEvent* event)
{
    QMenu::leaveEvent(event);
    ClearDisabledPrompt();
}

void afx::CommandMenu::hideEvent(QHideEvent* event)
{
    ClearDisabledPrompt();
    QMenu::hideEvent(event);
}

void afx::CommandMenu::ShowPrompt(const QString& prompt)
{
    if (!m_pPromptTarget)
        return;
    QStatusTipEvent tip(prompt);
    QApplication::sendEvent(m_pPromptTarget, &tip);
}

void afx::CommandMenu::ClearDisabledPrompt()
{
    if (!m_pDisabledShown)
        return;
    m_pDisabledShown = nullptr;
    ShowPrompt(QString());
}
