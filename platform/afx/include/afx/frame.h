// CFrameWnd: a window that frames views and routes commands.
//
// LoadFrame builds the frame from a resource id and a window style: the
// style goes through PreCreateWindow first, then the frame's widget is made
// and OnCreate runs (creating the view a CCreateContext asks for). Commands
// (menus, accelerators, tool buttons) go to the active view first (and so
// to its document and template), then to the frame's own map, then to the
// application. With FWS_ADDTOTITLE the caption follows the active document.
// The bars are updated on the events that can change them, not on every
// turn of the event loop.
#pragma once

#include "afx/createstruct.h"
#include "afx/wnd.h"

#include <string>
#include <vector>

class CControlBar;
class CDocument;
class CView;
class QSize;

class CFrameWnd : public CWnd {
public:
    static const CRuntimeClass classCFrameWnd;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCFrameWnd; }

    ~CFrameWnd() override;

    // Title (the resource string's text before any "\n"), menu,
    // accelerators and icon come from nIDResource. Returns FALSE when
    // PreCreateWindow or OnCreate refuses.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // 0 to go on, -1 to fail the creation.
    virtual int OnCreate(LPCREATESTRUCT lpCreateStruct);
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    CView* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);

    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    virtual CDocument* GetActiveDocument();
    // The frame commands go to: an MDI frame's active child, else this.
    virtual CFrameWnd* GetActiveFrame() { return this; }

    virtual void ActivateFrame(int nCmdShow = -1);
    // Runs the views' OnInitialUpdate and, with bMakeVisible, shows and
    // activates the frame.
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);

    // The resource id the frame was loaded from.
    UINT GetResourceId() const { return m_nIDHelp; }
    const std::string& GetTitle() const { return m_strTitle; }
    void SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle ? lpszTitle : ""; }
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    // "title - document" for a top-level frame, the document's name
    // (":n" when it has several windows) for a child frame.
    void UpdateFrameTitleForDocument(LPCTSTR lpszDocName);

    // The size of the frame's client area, and making it exactly that size;
    // a frame without WS_THICKFRAME keeps the new size fixed.
    virtual QSize GetClientSize() const;
    virtual void SetClientSize(QSize size);
    // Takes a new view's widget as the frame's client.
    virtual void SetViewWidget(QWidget* view) = 0;

    // Sends nID as a command, as a menu item would.
    virtual BOOL OnCommand(UINT nID);
    // Closing: the main window closes every document and ends the program;
    // a document's last frame closes its document.
    virtual void OnClose();
    // The main window is about to close every document and go: it hides at
    // once, and the documents then close without moving the focus or
    // painting what is left at each one, the same time for each however
    // many there are.
    virtual void BeginClosingAll();
    // Opens dropped files as documents.
    virtual void OnDropFiles(const std::vector<std::string>& paths);
    // Updates the bars' buttons and panes (what CWinApp::OnIdle runs).
    virtual void OnIdleUpdateCmdUI();
    // Has the application's OnIdle run at the next turn of the event loop,
    // once however often it is asked: after a command, a change of the
    // active window, a bar shown or hidden, a lock key. Nothing else
    // changes what the bars show.
    void DelayUpdateCmdUI();

    CControlBar* GetControlBar(UINT nID) const;
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    void AddControlBar(CControlBar* pBar);
    void RemoveControlBar(CControlBar* pBar);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo = nullptr) override;
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) override;
    const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }
    static const AFX_MSGMAP* GetThisMessageMap();

    // The window number shown after the document's name, -1 for none.
    int m_nWindow = -1;
    // Disables menu items and buttons whose command has no handler.
    BOOL m_bAutoMenuEnable = TRUE;

protected:
    CFrameWnd() = default;

    // The frame's widget, made from the final create structure.
    virtual QWidget* CreateFrameWidget(const CREATESTRUCT& cs, CWnd* pParentWnd) = 0;
    void PostNcDestroy() override;

    void OnBarCheck(UINT nID);
    void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
    void OnUpdateKeyIndicator(CCmdUI* pCmdUI);

    UINT m_nIDHelp = 0;
    std::string m_strTitle;

private:
    // The frame whose bar has id nID: this one or one it sits in.
    CControlBar* FindControlBar(UINT nID) const;

    CView* m_pViewActive = nullptr;
    std::vector<CControlBar*> m_listControlBars;
    bool m_bLoadingFrame = false;
    bool m_bIdleUpdatePosted = false;
};
