// A small program on the framework, for the framework's tests: an
// application object with one document type (document, child frame, form
// view) and a main frame with a tool bar and a status bar, run in-process
// through AfxWinMain with a scenario executed once its message loop runs.
#pragma once

#include "afx/app.h"
#include "afx/bars.h"
#include "afx/controls.h"
#include "afx/doc.h"
#include "afx/formview.h"
#include "afx/mdichild.h"
#include "afx/mdiframe.h"

#include <QApplication>
#include <functional>
#include <string>
#include <vector>

class QMdiArea;
class QMenu;

namespace testapp {

class TestDoc : public CDocument {
public:
    static const CRuntimeClass classTestDoc;
    const CRuntimeClass* GetRuntimeClass() const override { return &classTestDoc; }

    TestDoc();
    ~TestDoc() override;

    // Notes how its window looked when the file was opened.
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    // Reads the whole file.
    void Serialize(CArchive& ar) override;

    std::size_t m_nBytesRead = 0;
    bool m_bFrameShownAtOpen = false;
    QSize m_sizeFrameAtOpen;
    bool m_bBusyCursorAtOpen = false;
    static int s_nAlive;
    // Run as the file is opened, with the document's frame.
    static std::function<void(CFrameWnd& frame)> s_duringOpen;
};

class TestView : public CFormView {
public:
    static const CRuntimeClass classTestView;
    const CRuntimeClass* GetRuntimeClass() const override { return &classTestView; }

    TestView();

    // Counts, shows the controls and takes the form's size.
    void OnInitialUpdate() override;
    void DoDataExchange(CDataExchange* pDX) override;

    const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }
    static const AFX_MSGMAP* GetThisMessageMap();

    void OnGo();
    void OnReleasedCaptureLevel(NMHDR* pNMHDR, LRESULT* pResult);
    void OnHandled();
    void OnDisabled();
    void OnUpdateDisabled(CCmdUI* pCmdUI);

    int m_nInitialUpdates = 0;
    int m_nGo = 0;
    int m_nReleased = 0;
    int m_nHandled = 0;
    int m_nDisabledRuns = 0;
    UINT m_nLastNotifyCode = 0;
    int m_bRepeat = BST_CHECKED;
};

// Exactly the style of the program's document windows.
class TestChildFrame : public CMDIChildWnd {
public:
    static const CRuntimeClass classTestChildFrame;
    const CRuntimeClass* GetRuntimeClass() const override { return &classTestChildFrame; }

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
};

class TestMainFrame : public CMDIFrameWnd {
public:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;

    const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }
    static const AFX_MSGMAP* GetThisMessageMap();
    void OnFrameCommand() { ++m_nFrameCommands; }

    CToolBar m_wndToolBar;
    CStatusBar m_wndStatusBar;
    int m_nFrameCommands = 0;
};

class TestApp : public CWinApp {
public:
    // The program's start-up without a sound device; m_bFailBeforeShow
    // makes it give up where a device failure would.
    BOOL InitInstance() override;

    const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }
    static const AFX_MSGMAP* GetThisMessageMap();

    TestMainFrame* MainFrame() const { return dynamic_cast<TestMainFrame*>(m_pMainWnd); }

    bool m_bFailBeforeShow = false;
    bool m_bEnableShellOpen = false;
    bool m_bMainWindowShownAtFailure = false;
};

TestApp& App();
QApplication& Application();

// Runs the program with arguments (after its name) through AfxWinMain; once
// its loop runs, scenario runs and then the main window is closed, ending
// it. Returns the exit status.
int RunProgram(const std::vector<std::string>& arguments, const std::function<void()>& scenario);

// Opens a file of that name in the test's scratch folder as a document.
CDocument* OpenScratchDocument(const std::string& name);
// The popup with that title that the main window's menu bar shows now.
QMenu* MenuBarPopup(const char* title);

// The document windows of the running program, in activation order.
std::vector<CMDIChildWnd*> ChildFrames();
QMdiArea* MdiArea();
TestView* ViewOf(CFrameWnd* frame);

// Collects every message box text while it lives, instead of showing them.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    std::vector<std::string> m_messages;
    // For each message, whether a document window was on screen then.
    std::vector<bool> m_childShownAtMessage;
};

// A path in the test's scratch folder, and a file there with that content.
std::string ScratchPath(const std::string& name);
std::string ScratchFile(const std::string& name, const std::string& content = "0123456789");

} // namespace testapp
