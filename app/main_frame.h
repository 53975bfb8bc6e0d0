// CMainFrame: the program's main window, a multiple-document frame whose
// title is string 128 ("Corvale Ver 2.0"). It carries a flat tool bar at
// the top (tool tips and fly-by prompts, not dockable) and a status bar with
// the message pane and the CAP, NUM and SCRL indicators, and serves the
// Sound menu: Play All and Stop All run each document window's Play or
// Stop in turn.
#pragma once

#include "afx/bars.h"
#include "afx/mdiframe.h"

class CCorvaleView;

class CMainFrame : public CMDIFrameWnd {
public:
    static const CRuntimeClass classCMainFrame;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCMainFrame; }

    CMainFrame() = default;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    void OnPlayAll();
    void OnStopAll();

    const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }
    static const AFX_MSGMAP* GetThisMessageMap();

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;

    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;

private:
    // Activates every document window once, in the MDI client's activation
    // order from the active one, running pHandler on its active view; the
    // first window is active again at the end.
    void ForEachDocumentWindow(void (CCorvaleView::*pHandler)());
};
