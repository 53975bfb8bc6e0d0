/*
 * Builds the main window's bars and routes Play All and Stop All to the document windows. Both
 * commands go through one walk that activates each window in turn and calls the given view method
 * on it, so they differ only in the method pointer they pass.
 */
#include "app/main_frame.h"

#include "afx/mdichild.h"
#include "docview/corvale_view.h"
#include "res/resource.h"

#include <iterator>

namespace {

// The status bar's panes: the message pane, then the key-lock indicators.
constexpr UINT indicators[] = {
    ID_SEPARATOR,
    ID_INDICATOR_CAPS,
    ID_INDICATOR_NUM,
    ID_INDICATOR_SCRL,
};

} // namespace

const CRuntimeClass CMainFrame::classCMainFrame = CRuntimeClass::Named("CMainFrame", &CMDIFrameWnd::classCMDIFrameWnd);

const AFX_MSGMAP* CMainFrame::GetThisMessageMap()
{
    using Map = afx::MessageMapOf<CMainFrame>;
    static constexpr AFX_MSGMAP_ENTRY entries[] = {
        Map::Command<&CMainFrame::OnPlayAll>(ID_SOUND_PLAYALL),
        Map::Command<&CMainFrame::OnStopAll>(ID_SOUND_STOPALL),
    };
    // Commands without an entry here are looked up in the base class's map.
    static constexpr AFX_MSGMAP map{&CMDIFrameWnd::GetThisMessageMap, entries};
    return &map;
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The base goes first, since the bars are created as children of this window; -1 from any step
    // makes the window's creation fail.
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;

    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect(), AFX_IDW_TOOLBAR))
        return -1;
    if (!m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
        return -1;

    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR))
        return -1;
    if (!m_wndStatusBar.SetIndicators(indicators, static_cast<int>(std::size(indicators))))
        return -1;

    // Or-ed into the current style so that the alignment given at creation is kept.
    m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);
    return 0;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    return CMDIFrameWnd::PreCreateWindow(cs);
}

void CMainFrame::OnPlayAll()
{
    ForEachDocumentWindow(&CCorvaleView::OnPlay);
}

void CMainFrame::OnStopAll()
{
    ForEachDocumentWindow(&CCorvaleView::OnStop);
}

void CMainFrame::ForEachDocumentWindow(void (CCorvaleView::*pHandler)())
{
    CMDIChildWnd* pFirst = MDIGetActive();
    // With no document open pFirst is null and the body never runs. With A active and B and C
    // behind it, the walk visits A, B and C, then finds A active again and stops. The handler must
    // leave pFirst open, because its address marks the end.
    for (CMDIChildWnd* pChild = pFirst; pChild;) {
        if (auto* pView = dynamic_cast<CCorvaleView*>(pChild->GetActiveView()))
            (pView->*pHandler)();
        ::SendMessage(m_hWndMDIClient, WM_MDINEXT, 0, 0);
        pChild = MDIGetActive();
        if (pChild == pFirst)
            break;
    }
}
