/*
 * Builds a frame's tool bar as a fixed QToolBar and ties its buttons to commands. CreateEx comes
 * first, as it makes the widget and stores the control style that LoadToolBar reads; LoadToolBar
 * then fills m_buttons, the list the remaining methods walk. A click goes to OnCommand of the
 * frame in m_pDockSite, while OnUpdateCmdUI runs the command update for each button against a
 * target frame.
 */
#include "afx/bars.h"
#include "pixelart.h"

#include "afx/frame.h"
#include "afx/resources.h"
#include "cmdui.h"
#include "commandtext.h"

#include <QAction>
#include <QMainWindow>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>

const CRuntimeClass CToolBar::classCToolBar = CRuntimeClass::Named("CToolBar", &CControlBar::classCControlBar);

// Returns FALSE before creating anything unless the parent is a frame whose widget is a
// QMainWindow. That window owns the new bar as its Qt parent.
BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect, UINT nID)
{
    auto* frame = dynamic_cast<CFrameWnd*>(pParentWnd);
    auto* window = frame ? qobject_cast<QMainWindow*>(frame->GetWidget()) : nullptr;
    if (!window)
        return FALSE;
    auto* bar = new QToolBar(window);
    bar->setObjectName(QStringLiteral("toolbar%1").arg(nID));
    bar->setMovable(false);
    bar->setFloatable(false);
    // Keeps a right click from reaching the main window, whose own menu would let the user hide
    // the bar.
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    window->addToolBar(dwStyle & CBRS_ALIGN_BOTTOM ? Qt::BottomToolBarArea : Qt::TopToolBarArea, bar);
    m_dwCtrlStyle = dwCtrlStyle;
    AttachToFrame(frame, bar, dwStyle, nID);
    return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT nIDResource)
{
    auto* bar = qobject_cast<QToolBar*>(m_pWidget);
    const afx::ToolBarResource* resource = afx::FindToolBar(nIDResource);
    const afx::PixelArt* bitmap = afx::FindBitmap(nIDResource);
    // Checked before clear(), so a failed load leaves the present buttons in place.
    if (!bar || !resource || !bitmap)
        return FALSE;

    const QPixmap images = QPixmap::fromImage(afx::PixelArtImage(*bitmap));
    bar->setIconSize(QSize(resource->buttonWidth, resource->buttonHeight));
    bar->clear();
    m_buttons.clear();
    // Counts pictures, not entries, since separators have none in the strip. With buttons 16 wide,
    // a button, a separator and a button take the pictures at x 0 and x 16.
    int image = 0;
    for (const UINT nID : resource->buttons) {
        if (nID == ID_SEPARATOR) {
            bar->addSeparator();
            continue;
        }
        auto* button = bar->addAction(
            QIcon(images.copy(image++ * resource->buttonWidth, 0, resource->buttonWidth, resource->buttonHeight)),
            QString());
        afx::SetCommandId(button, nID);
        QObject::connect(button, &QAction::triggered, bar, [this, nID] {
            if (m_pDockSite)
                m_pDockSite->OnCommand(nID);
        });
        if (auto* tool = qobject_cast<QToolButton*>(bar->widgetForAction(button)))
            tool->setAutoRaise(m_dwCtrlStyle & TBSTYLE_FLAT);
        m_buttons.push_back(button);
    }
    // Comes last because it walks the finished m_buttons and needs their tool widgets.
    ApplyTips();
    return TRUE;
}

void CToolBar::SetBarStyle(DWORD dwStyle)
{
    CControlBar::SetBarStyle(dwStyle);
    // The tips depend on m_dwBarStyle, so they are redone after the base class has handled the new
    // style.
    ApplyTips();
}

// Gives the first button with this command, or null; separators are not in m_buttons.
QAction* CToolBar::GetButton(UINT nID) const
{
    for (QAction* button : m_buttons)
        if (afx::CommandIdOf(button) == nID)
            return button;
    return nullptr;
}

// A button's text is its tool tip: Qt would otherwise show the text as one.
// Assistive technologies name a button by its tool tip whether or not tips
// show, or by its prompt where it has no tip, and describe it by its
// prompt.
void CToolBar::ApplyTips()
{
    auto* bar = qobject_cast<QToolBar*>(m_pWidget);
    for (QAction* button : m_buttons) {
        const UINT nID = afx::CommandIdOf(button);
        const QString tip = QString::fromStdString(afx::LoadToolTip(nID));
        const QString prompt = QString::fromStdString(afx::LoadPrompt(nID));
        const QString shownTip = m_dwBarStyle & CBRS_TOOLTIPS ? tip : QString();
        button->setText(shownTip);
        button->setToolTip(shownTip);
        button->setStatusTip(m_dwBarStyle & CBRS_FLYBY ? prompt : QString());
        if (QWidget* tool = bar ? bar->widgetForAction(button) : nullptr) {
            tool->setAccessibleName(tip.isEmpty() ? prompt : tip);
            tool->setAccessibleDescription(prompt);
        }
    }
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    // pTarget is dereferenced for each button, so it must not be null.
    for (QAction* button : m_buttons) {
        afx::ActionCmdUI cmdUI(button, nullptr);
        afx::DoUpdate(cmdUI, *pTarget, bDisableIfNoHndler);
    }
}
