// CMDIChildWnd: a document window inside the main frame's MDI area, a
// QMdiSubWindow holding one view.
//
// The window style decides what the window offers: without WS_THICKFRAME it
// has no sizing border and keeps the size the framework gives it (arranging
// the windows does not stretch it), without WS_MINIMIZEBOX/WS_MAXIMIZEBOX
// no such buttons or system-menu commands, and with WS_VISIBLE it shows and
// becomes active as soon as it is created, at the framework's default size.
#pragma once

#include "afx/frame.h"

class CMDIFrameWnd;

class CMDIChildWnd : public CFrameWnd {
public:
    static const CRuntimeClass classCMDIChildWnd;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCMDIChildWnd; }

    // The window's parent is pParentWnd, or the application's main window.
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    void ActivateFrame(int nCmdShow = -1) override;
    BOOL DestroyWindow() override;

    void MDIActivate();
    // The resource id of the menu the main frame shows while this window is
    // active (its document type's).
    UINT GetMenuResourceId() const { return m_nIDHelp; }

    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    QSize GetClientSize() const override;
    void SetClientSize(QSize size) override;
    void SetViewWidget(QWidget* view) override;

protected:
    CMDIChildWnd() = default;
    QWidget* CreateFrameWidget(const CREATESTRUCT& cs, CWnd* pParentWnd) override;

private:
    CMDIFrameWnd* m_pMDIFrame = nullptr;
};
