// CWnd: a framework window, mapped onto one Qt widget.
//
// A CWnd is the C++ object the program talks to; its Qt widget is what the
// user sees. The widget is created by the framework (frames, views, forms)
// or found in a form and attached (DDX_Control). The window handle HWND is
// the widget's identity and is never dereferenced outside the framework.
#pragma once

#include "afx/cmdtarget.h"
#include "afx/styles.h"

#include <string>

class QObject;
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
    // The window object of a widget; for a widget no object is attached to,
    // a temporary one that lives as long as the widget.
    static CWnd* FromHandle(HWND hWnd);
    // The attached window object only, or null.
    static CWnd* FromHandlePermanent(HWND hWnd);

    // Binds this object to an existing widget (which it does not own).
    void Attach(QWidget* widget);
    QWidget* Detach();

    // Destroys the window: every framework window inside it, and then this
    // one, gets OnDestroy (outermost first) and PostNcDestroy (innermost
    // first, after it was detached); a widget the framework made is then
    // removed from the screen and deleted. Returns FALSE without a window.
    virtual BOOL DestroyWindow();
    DWORD GetStyle() const { return m_dwStyle; }

    CWnd* GetDlgItem(int nID) const;
    int GetDlgCtrlID() const;
    CFrameWnd* GetParentFrame() const;

    BOOL ShowWindow(int nCmdShow);
    void UpdateWindow();
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL IsWindowVisible() const;
    std::string GetWindowText() const;
    // The name assistive technologies (a screen reader) give the window, for
    // a control that shows no text of its own; by default it is its text,
    // or the label it is the buddy of.
    void SetAccessibleName(const std::string& name);
    void DragAcceptFiles(BOOL bAccept = TRUE);

    // Copies controls to members (TRUE) or members to controls (FALSE)
    // through DoDataExchange.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* pDX);

    // Sends a window message; the framework answers the few the program
    // sends (WM_MDINEXT to the MDI client).
    virtual LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

protected:
    // Binds this object to a widget the framework made for it; the widget
    // lives until DestroyWindow or this object's destruction.
    void AttachCreated(QWidget* widget);

    // The window is being destroyed; its widget and children still exist.
    virtual void OnDestroy() {}
    // The window is gone; frames and views delete themselves here.
    virtual void PostNcDestroy() {}

    QWidget* m_pWidget = nullptr;
    DWORD m_dwStyle = 0;

private:
    void Bind(QWidget* widget, bool owned);
    void Unbind();
    static void OnWidgetDestroyed(QObject* widget);

    bool m_bOwnsWidget = false;
};
