// CMDIFrameWnd: the main window of a multiple-document program, a
// QMainWindow whose client (CMDIClient, mdiclient.h) holds the document windows.
//
// The menu bar shows the frame's own menu while no document window is
// active and the active window's document-type menu otherwise; a Window
// popup (one whose first item is a Window command) lists the first nine
// open windows, numbered, the active one checked, and "More Windows..." for
// the rest (windowmenu.h). Commands go to the active document window first.
// The main caption is "<title> - <active document>".
// Ctrl+F4 closes the active document window, Ctrl+F6 (Ctrl+Shift+F6)
// activates the next (previous) one.
#pragma once

#include "afx/frame.h"
#include "afx/mdiclient.h"

#include <map>
#include <memory>
#include <vector>

class CMDIChildWnd;
class QMenu;
class QObject;
namespace afx {
class MdiArea;
class WindowOrder;
} // namespace afx

class CMDIFrameWnd : public CFrameWnd {
public:
    static const CRuntimeClass classCMDIFrameWnd;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCMDIFrameWnd; }

    CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
    void MDIActivate(CWnd* pWndActivate);
    void MDINext();
    void MDIPrev();
    void MDICascade();
    void MDITile();
    void MDIIconArrange();
    // Every document window, in the activation order.
    std::vector<CMDIChildWnd*> GetChildFrames() const;
    afx::MdiArea* GetMDIArea() const { return m_wndMDIClient.GetArea(); }

    CFrameWnd* GetActiveFrame() override;
    CDocument* GetActiveDocument() override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    // The main window stays until its documents have closed; DestroyWindow
    // then takes its area with every document window at once, before the
    // main window hides and goes.
    void BeginClosingAll() override;
    BOOL DestroyWindow() override;
    // Follows a change of the active document window: menu bar and caption.
    void OnUpdateFrameMenu();

    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    void SetViewWidget(QWidget*) override {}
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo = nullptr) override;
    const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }
    static const AFX_MSGMAP* GetThisMessageMap();

    // The popups the menu bar shows now.
    std::vector<QMenu*> GetMenuBarPopups() const;

    HWND m_hWndMDIClient = nullptr;

protected:
    CMDIFrameWnd();
    ~CMDIFrameWnd() override;
    QWidget* CreateFrameWidget(const CREATESTRUCT& cs, CWnd* pParentWnd) override;

    void OnWindowNew();
    void OnMDIWindowCmd(UINT nID);
    void OnUpdateMDIWindowCmd(CCmdUI* pCmdUI);

    CMDIClient m_wndMDIClient;

private:
    void InstallDocumentWindowKeys(QWidget& window);

    bool m_bFrameMenuPosted = false;
    // The context of the frame's connections and posted work: they end
    // with the frame.
    std::unique_ptr<QObject> m_pContext;
    const std::vector<QMenu*>& MenuPopups(UINT nIDResource);
    void ShowMenu(UINT nIDResource);
    void OnMenuAboutToShow(QMenu& menu);
    void UpdateWindowList(QMenu& menu);

    std::map<UINT, std::vector<QMenu*>> m_menus;
    UINT m_nIDMenuShown = 0;
    // The document windows in the order the Window menu lists them: a child
    // of the MDI area, which owns it and outlives every use of it here.
    afx::WindowOrder* m_pWindowOrder = nullptr;
};
