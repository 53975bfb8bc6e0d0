/*
 * Builds a frame's status bar out of Qt labels and keeps the indicators in step with their
 * commands. Create makes the QStatusBar and has to succeed before SetIndicators, which fills
 * m_panes, the list the other methods read. On an update pass OnUpdateCmdUI hands each indicator's
 * label to DoUpdate through a PaneCmdUI, which shows or blanks it; a change of the key locks asks
 * the frame for such a pass.
 */
#include "afx/bars.h"

#include "afx/commandids.h"
#include "afx/frame.h"
#include "afx/resources.h"
#include "cmdui.h"
#include "keylocks.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

const CRuntimeClass CStatusBar::classCStatusBar = CRuntimeClass::Named("CStatusBar", &CControlBar::classCControlBar);

namespace {

// An indicator pane: its text shows while its command is enabled; the pane
// keeps its width either way.
class PaneCmdUI : public CCmdUI {
public:
    PaneCmdUI(UINT nID, QLabel& label, const std::string& text) : m_label(label), m_text(QString::fromStdString(text))
    {
        m_nID = nID;
    }

    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        const QString shown = bOn ? m_text : QString();
        // Update passes recur, so an unchanged text is not set again.
        if (m_label.text() != shown)
            m_label.setText(shown);
    }
    void SetCheck(int) override {}
    // Changes the label but not m_text: a later Enable puts m_text or nothing in its place, so the
    // order of the two calls decides what shows. Null counts as empty.
    void SetText(LPCTSTR text) override { m_label.setText(QString::fromUtf8(text ? text : "")); }

private:
    QLabel& m_label;
    QString m_text;
};

} // namespace

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    auto* frame = dynamic_cast<CFrameWnd*>(pParentWnd);
    auto* window = frame ? qobject_cast<QMainWindow*>(frame->GetWidget()) : nullptr;
    if (!window)
        return FALSE;
    auto* bar = new QStatusBar(window);
    window->setStatusBar(bar);
    AttachToFrame(frame, bar, dwStyle, nID);
    // m_pDockSite is read when a lock changes, not captured here, so a bar without a frame at that
    // moment does nothing.
    afx::OnKeyLocksChanged(bar, [this] {
        if (m_pDockSite)
            m_pDockSite->DelayUpdateCmdUI();
    });
    return TRUE;
}

// The message pane is a normal widget, so that a prompt (a temporary
// message) hides it; the indicators are permanent and stay.
BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    // The cast also yields null for a null m_pWidget, so a call before Create returns FALSE.
    auto* bar = qobject_cast<QStatusBar*>(m_pWidget);
    if (!bar)
        return FALSE;
    // The old labels go first, so a second call replaces the panes instead of adding to them.
    for (const Pane& pane : m_panes)
        delete pane.label;
    m_panes.clear();
    for (int index = 0; index < nIDCount; ++index) {
        const UINT nID = lpIDArray[index];
        auto* label = new QLabel(bar);
        if (nID == ID_SEPARATOR) {
            label->setText(QString::fromStdString(afx::LoadString(afx::AFX_IDS_IDLEMESSAGE)));
            // Stretch 1 gives this pane the width the indicators leave over.
            bar->addWidget(label, 1);
            m_panes.push_back({nID, label, {}});
            continue;
        }
        const std::string text = afx::LoadString(nID);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAlignment(Qt::AlignCenter);
        // Measured from the full text, so that blanking the label cannot shrink the pane: a text
        // 30 pixels wide keeps at least 38.
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QString::fromStdString(text)) + 8);
        bar->addPermanentWidget(label);
        m_panes.push_back({nID, label, text});
    }
    return TRUE;
}

// The first pane wins when an ID occurs twice; -1 when none has it.
int CStatusBar::CommandToIndex(UINT nIDFind) const
{
    for (std::size_t index = 0; index < m_panes.size(); ++index)
        if (m_panes[index].nID == nIDFind)
            return static_cast<int>(index);
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const
{
    return nIndex >= 0 && nIndex < static_cast<int>(m_panes.size()) ? m_panes[nIndex].nID : 0;
}

// While a temporary message hides the separator pane's label, that message is its text; an index
// out of range gives an empty string.
std::string CStatusBar::GetPaneText(int nIndex) const
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_panes.size()))
        return {};
    const Pane& pane = m_panes[nIndex];
    if (pane.nID == ID_SEPARATOR)
        if (auto* bar = qobject_cast<QStatusBar*>(m_pWidget); bar && !bar->currentMessage().isEmpty())
            return bar->currentMessage().toStdString();
    return pane.label->text().toStdString();
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    for (Pane& pane : m_panes) {
        if (pane.nID == ID_SEPARATOR)
            continue;
        PaneCmdUI cmdUI(pane.nID, *pane.label, pane.text);
        afx::DoUpdate(cmdUI, *pTarget, bDisableIfNoHndler);
    }
}
