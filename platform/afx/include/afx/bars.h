// Control bars of a top-level frame: the tool bar and the status bar.
//
// CToolBar is a QToolBar at the frame's top (or bottom), not movable: one
// button per command of a tool-bar resource, drawn from the bitmap of the
// same id. With CBRS_TOOLTIPS a button's tool tip is the text after "\n" of
// its command's string; with CBRS_FLYBY the status bar shows the prompt
// before it while the mouse is over the button.
//
// CStatusBar is the frame's QStatusBar: a message pane showing the idle
// text "Ready" (string AFX_IDS_IDLEMESSAGE) or the prompt of the item under
// the mouse, and indicator panes (CAP, NUM, SCRL) that show their text only
// while their command is enabled (the frame enables the key-lock ones while
// that lock is on).
//
// Both update their buttons and panes through the frame's command route
// whenever the frame asks (CFrameWnd::DelayUpdateCmdUI); the status bar
// asks when a lock key goes on or off.
#pragma once

#include "afx/rect.h"
#include "afx/wnd.h"

#include <string>
#include <vector>

class QAction;
class QLabel;

// Bar styles kept by the framework (alignment, tool tips, fly-by prompts).
constexpr DWORD CBRS_ALL = 0x0040FFFF;

class CControlBar : public CWnd {
public:
    static const CRuntimeClass classCControlBar;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCControlBar; }

    ~CControlBar() override;

    DWORD GetBarStyle() const { return m_dwBarStyle; }
    virtual void SetBarStyle(DWORD dwStyle);
    // Shown unless hidden on purpose (also while its frame is not yet shown).
    BOOL IsVisible() const;

    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;

    CFrameWnd* m_pDockSite = nullptr;

protected:
    CControlBar() = default;
    // Registers the bar's widget with its frame.
    void AttachToFrame(CFrameWnd* pFrame, QWidget* bar, DWORD dwStyle, UINT nID);
    void OnDestroy() override;

    DWORD m_dwBarStyle = 0;
};

class CToolBar : public CControlBar {
public:
    static const CRuntimeClass classCToolBar;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCToolBar; }

    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                  DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect rcBorders = CRect(),
                  UINT nID = AFX_IDW_TOOLBAR);
    BOOL LoadToolBar(UINT nIDResource);
    void SetBarStyle(DWORD dwStyle) override;

    // The button of a command, or null.
    QAction* GetButton(UINT nID) const;

    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

private:
    void ApplyTips();

    DWORD m_dwCtrlStyle = 0;
    std::vector<QAction*> m_buttons;
};

class CStatusBar : public CControlBar {
public:
    static const CRuntimeClass classCStatusBar;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCStatusBar; }

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = AFX_IDW_STATUS_BAR);
    // One pane per id: ID_SEPARATOR is the message pane, any other id an
    // indicator whose text is the string of that id.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);

    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    // What the pane shows now; the message pane shows the prompt of the item
    // under the mouse while there is one.
    std::string GetPaneText(int nIndex) const;

    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

private:
    struct Pane {
        UINT nID;
        QLabel* label;
        std::string text; // what an enabled indicator shows
    };
    std::vector<Pane> m_panes;
};
