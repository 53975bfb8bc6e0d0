#include "afx/bars.h"

#include "afx/frame.h"
#include "dialogbuilder.h"

#include <QWidget>

const CRuntimeClass CControlBar::classCControlBar = CRuntimeClass::Named("CControlBar", &CWnd::classCWnd);

CControlBar::~CControlBar()
{
    if (m_pDockSite)
        m_pDockSite->RemoveControlBar(this);
}

void CControlBar::SetBarStyle(DWORD dwStyle)
{
    m_dwBarStyle = dwStyle;
}

BOOL CControlBar::IsVisible() const
{
    return m_pWidget && !m_pWidget->isHidden();
}

// The bar styles are kept apart from the window style; the tool bar of a
// frame (AFX_IDW_TOOLBAR) also hides while a document is edited in place.
void CControlBar::AttachToFrame(CFrameWnd* pFrame, QWidget* bar, DWORD dwStyle, UINT nID)
{
    bar->setProperty(afx::kControlIdProperty, nID);
    m_dwStyle = dwStyle;
    m_dwBarStyle = (dwStyle & CBRS_ALL) | (nID == AFX_IDW_TOOLBAR ? CBRS_HIDE_INPLACE : 0);
    AttachCreated(bar);
    m_pDockSite = pFrame;
    pFrame->AddControlBar(this);
    bar->setVisible(dwStyle & WS_VISIBLE);
}

void CControlBar::OnDestroy()
{
    if (m_pDockSite)
        m_pDockSite->RemoveControlBar(this);
    m_pDockSite = nullptr;
}
