// CWnd: a framework window, mapped onto one Qt widget.
//
// A CWnd is the C++ object the program talks to; its Qt widget is what the
// user sees. The widget is created by the framework (frames, views, forms)
// or found in a form and attached (DDX_Control). The window handle HWND is
// the widget's identity and is never dereferenced outside the framework.
#pragma once

#include "cmdtarget.h"
#include "styles.h"

class QWidget;
class CDataExchange;
class CFrameWnd;

class CWnd : public CCmdTarget {
public:
    static const CRuntimeClass classCWnd;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCWnd; }

    CWnd() = default;
    ~CWnd() override;

    // The Qt widget behind this window; null before it is created or attached.
    QWidget* GetWidget() const { return m_pWidget; }
    HWND GetSafeHwnd() const;
    static CWnd* FromHandle(HWND hWnd);

    // Binds this object to an existing widget (which it does not own).
    void Attach(QWidget* widget);
    QWidget* Detach();

    CWnd* GetDlgItem(int nID) const;
    int GetDlgCtrlID() const;
    CFrameWnd* GetParentFrame() const;

    BOOL ShowWindow(int nCmdShow);
    void UpdateWindow();
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL IsWindowVisible() const;
    void SetWindowText(LPCTSTR text);
    std::string GetWindowText() const;
    void DragAcceptFiles(BOOL bAccept = TRUE);

    // Copies controls to members (TRUE) or members to controls (FALSE)
    // through DoDataExchange.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* pDX);

    // Sends a window message; the framework answers the few the program
    // sends (WM_MDINEXT to the MDI client).
    virtual LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

protected:
    QWidget* m_pWidget = nullptr;
};
