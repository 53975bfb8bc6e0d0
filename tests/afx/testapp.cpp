/*
 * Runs a small document program inside the test process and records what the framework does to it.
 * RunProgram prepares the Qt application, the resource table and the one TestApp, then enters
 * AfxWinMain; InitInstance builds the template and main frame, and a zero timer runs the test's
 * scenario and closes the window. The document, view and frames note calls in counters and flags
 * that tests read while the objects live. Since the TestApp, the QApplication and the static
 * document members last across runs, a test must reset any flag or hook it sets.
 */
#include "tests/afx/testapp.h"

#include "afx/cmdline.h"
#include "afx/commandids.h"
#include "afx/datax.h"
#include "afx/doctemplate.h"
#include "afx/messagebox.h"
#include "platform/afx/archive.h"
#include "platform/afx/cmdui.h"
#include "platform/afx/mdiarea.h"
#include "tests/afx/testresources.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>

namespace testapp {

// ---- Document, view, frames -------------------------------------------------

int TestDoc::s_nAlive = 0;
// Empty unless a test sets it, and OnOpenDocument checks that before calling.
std::function<void(CFrameWnd& frame)> TestDoc::s_duringOpen;
// Names the base class's runtime class, so type checks can climb the chain, and lets the document
// template create a TestDoc without knowing the type.
const CRuntimeClass TestDoc::classTestDoc = CRuntimeClass::Dynamic<TestDoc>("TestDoc", &CDocument::classCDocument);

TestDoc::TestDoc()
{
    ++s_nAlive;
}

TestDoc::~TestDoc()
{
    --s_nAlive;
}

BOOL TestDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    // The notes are taken before the base class reads the file, so they show the window as it was
    // at the start of the open. Without a view or a frame they keep their defaults.
    if (!GetViews().empty())
        if (CFrameWnd* frame = GetViews().front()->GetParentFrame()) {
            m_bFrameShownAtOpen = frame->IsWindowVisible();
            m_sizeFrameAtOpen = frame->GetWidget()->size();
            // Qt returns null when no override cursor is set, so the pointer is tested before its
            // shape.
            const QCursor* cursor = QGuiApplication::overrideCursor();
            m_bBusyCursorAtOpen = cursor && cursor->shape() == Qt::WaitCursor;
            if (s_duringOpen)
                s_duringOpen(*frame);
        }
    return CDocument::OnOpenDocument(lpszPathName);
}

void TestDoc::Serialize(CArchive& ar)
{
    char buffer[256];
    // Reads until Read returns 0. A file of 600 bytes comes in as 256, 256 and 88, and the sum is
    // what counts.
    for (std::size_t read; (read = ar.Read(buffer, sizeof buffer)) > 0;)
        m_nBytesRead += read;
}

const CRuntimeClass TestView::classTestView = CRuntimeClass::Dynamic<TestView>("TestView", &CFormView::classCFormView);

TestView::TestView() : CFormView(IDD_TESTFORM) {}

const AFX_MSGMAP* TestView::GetThisMessageMap()
{
    using Map = afx::MessageMapOf<TestView>;
    // ID_TEST_DISABLED has both a command and an update entry. The update handler disables it, so
    // m_nDisabledRuns should stay 0 however the command is triggered.
    static constexpr AFX_MSGMAP_ENTRY entries[] = {
        Map::Command<&TestView::OnGo>(IDC_GO),
        Map::Notify<&TestView::OnReleasedCaptureLevel>(IDC_LEVEL, NM_RELEASEDCAPTURE),
        Map::Command<&TestView::OnHandled>(ID_TEST_HANDLED),
        Map::Command<&TestView::OnDisabled>(ID_TEST_DISABLED),
        Map::UpdateCommandUI<&TestView::OnUpdateDisabled>(ID_TEST_DISABLED),
    };
    static constexpr AFX_MSGMAP map{&CFormView::GetThisMessageMap, entries};
    return &map;
}

void TestView::OnInitialUpdate()
{
    ++m_nInitialUpdates;
    // The base class sets up the form first, and only then is the frame fitted to it. FALSE lets
    // the frame grow as well as shrink.
    CFormView::OnInitialUpdate();
    ResizeParentToFit(FALSE);
}

void TestView::DoDataExchange(CDataExchange* pDX)
{
    // Copies in the direction pDX gives: from the member to the check box, or back on saving. The
    // member starts as BST_CHECKED, so the box first appears ticked.
    DDX_Check(pDX, IDC_REPEAT, m_bRepeat);
}

void TestView::OnGo()
{
    ++m_nGo;
}

void TestView::OnReleasedCaptureLevel(NMHDR* pNMHDR, LRESULT* pResult)
{
    ++m_nReleased;
    m_nLastNotifyCode = pNMHDR->code;
    *pResult = 0;
}

void TestView::OnHandled()
{
    ++m_nHandled;
}

void TestView::OnDisabled()
{
    ++m_nDisabledRuns;
}

void TestView::OnUpdateDisabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

const CRuntimeClass TestChildFrame::classTestChildFrame =
    CRuntimeClass::Dynamic<TestChildFrame>("TestChildFrame", &CMDIChildWnd::classCMDIChildWnd);

BOOL TestChildFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CMDIChildWnd::PreCreateWindow(cs))
        return FALSE;
    // Assigned, not combined, so it has to come after the base call and drops whatever style that
    // chose. There is no sizing border and no minimise or maximise box.
    cs.style = WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | FWS_ADDTOTITLE;
    return TRUE;
}

const AFX_MSGMAP* TestMainFrame::GetThisMessageMap()
{
    using Map = afx::MessageMapOf<TestMainFrame>;
    static constexpr AFX_MSGMAP_ENTRY entries[] = {
        Map::Command<&TestMainFrame::OnFrameCommand>(ID_TEST_FRAME),
    };
    static constexpr AFX_MSGMAP map{&CMDIFrameWnd::GetThisMessageMap, entries};
    return &map;
}

int TestMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The separator comes first and makes the message pane; the other three are key indicators.
    // The count passed to SetIndicators below must match this array.
    static constexpr UINT indicators[] = {ID_SEPARATOR, afx::ID_INDICATOR_CAPS, afx::ID_INDICATOR_NUM,
                                          afx::ID_INDICATOR_SCRL};
    // The base class goes first because the bars are created as children of this frame. Any -1
    // makes the window's creation fail.
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_wndToolBar.CreateEx(this) || !m_wndToolBar.LoadToolBar(IDR_TESTFRAME))
        return -1;
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 4))
        return -1;
    m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);
    return 0;
}

// ---- Application -------------------------------------------------------------

const AFX_MSGMAP* TestApp::GetThisMessageMap()
{
    using Map = afx::MessageMapOf<TestApp>;
    static constexpr AFX_MSGMAP_ENTRY entries[] = {
        Map::Command<&CWinApp::OnFileOpen>(afx::ID_FILE_OPEN),
    };
    static constexpr AFX_MSGMAP map{&CWinApp::GetThisMessageMap, entries};
    return &map;
}

BOOL TestApp::InitInstance()
{
    // Set before the profile settings are loaded, since the recent file list is read from under
    // this key.
    SetRegistryKey("Corvale Tests");
    LoadStdProfileSettings(4);
    AddDocTemplate(new CMultiDocTemplate(IDR_TESTTYPE, &TestDoc::classTestDoc, &TestChildFrame::classTestChildFrame,
                                         &TestView::classTestView));
    auto frame = std::make_unique<TestMainFrame>();
    if (!frame->LoadFrame(IDR_TESTFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
        return FALSE;
    // The frame is given up here, so a later return of FALSE does not delete it through the
    // unique_ptr.
    m_pMainWnd = frame.release();
    if (m_bFailBeforeShow) {
        m_bMainWindowShownAtFailure = m_pMainWnd->IsWindowVisible();
        AfxMessageBox("Cannot go on");
        return FALSE;
    }
    m_pMainWnd->DragAcceptFiles(TRUE);
    if (m_bEnableShellOpen)
        EnableShellOpen();

    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    // Only a file on the command line is processed. Without arguments the command is not FileOpen,
    // so no empty document is created and the program starts with no child window.
    if (cmdInfo.m_nShellCommand == CCommandLineInfo::FileOpen && !ProcessShellCommand(cmdInfo))
        return FALSE;

    // Comes after the open, so the file is already there when the window first shows and a failed
    // open never shows the window.
    m_pMainWnd->ShowWindow(m_nCmdShow);
    m_pMainWnd->UpdateWindow();
    return TRUE;
}

TestApp& App()
{
    static TestApp app;
    return app;
}

namespace {

// The Qt application lives from the first test to the last: Qt cannot be
// taken down from a static destructor.
class QtEnvironment : public ::testing::Environment {
public:
    // The test framework calls this after the last test, while main is still running.
    void TearDown() override { m_application.reset(); }

    QApplication& Application()
    {
        // Created on first use, so a run of tests that need no Qt never starts it.
        if (!m_application)
            m_application = std::make_unique<QApplication>(m_argc, m_argv);
        return *m_application;
    }

private:
    // QApplication keeps references to these arguments, so they are members declared before it and
    // are destroyed after it.
    int m_argc = 1;
    char m_name[10] = "afx-tests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_application;
};

// Registered during static initialisation, before the tests start. The test framework owns the
// object, so it is never deleted here.
QtEnvironment* const g_qt = static_cast<QtEnvironment*>(::testing::AddGlobalTestEnvironment(new QtEnvironment));

} // namespace

QApplication& Application()
{
    return g_qt->Application();
}

int RunProgram(const std::vector<std::string>& arguments, const std::function<void()>& scenario)
{
    Application();
    afx::SetResources(&Resources());
    App();

    std::vector<std::string> storage{"afx-tests"};
    storage.insert(storage.end(), arguments.begin(), arguments.end());
    // Points into the strings of storage, which must not grow from here on. For {"/dde", path}
    // there are three arguments and a closing null that is not counted in argc.
    std::vector<char*> argv;
    for (std::string& argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    // The scenario runs from the loop, if InitInstance lets it start.
    QTimer start;
    start.setSingleShot(true);
    // Capturing by reference works because the timer is destroyed when RunProgram returns, before
    // scenario can go away.
    QObject::connect(&start, &QTimer::timeout, [&scenario] {
        scenario();
        // The scenario may have ended the run itself, as a print request does, and then there is
        // no window left to close.
        if (CWnd* mainWindow = AfxGetApp()->m_pMainWnd)
            mainWindow->SendMessage(WM_CLOSE);
    });
    start.start(0);
    return AfxWinMain(static_cast<int>(storage.size()), argv.data());
}

CDocument* OpenScratchDocument(const std::string& name)
{
    return AfxGetApp()->OpenDocumentFile(ScratchFile(name).c_str());
}

QMenu* MenuBarPopup(const char* title)
{
    for (QMenu* popup : App().MainFrame()->GetMenuBarPopups())
        if (popup->title() == QLatin1String(title))
            return popup;
    return nullptr;
}

std::vector<CMDIChildWnd*> ChildFrames()
{
    TestMainFrame* frame = App().MainFrame();
    // Without a main frame, before or after a run, the list is empty and callers need no check of
    // their own.
    return frame ? frame->GetChildFrames() : std::vector<CMDIChildWnd*>();
}

QMdiArea* MdiArea()
{
    TestMainFrame* frame = App().MainFrame();
    return frame ? frame->GetMDIArea() : nullptr;
}

TestView* ViewOf(CFrameWnd* frame)
{
    return frame ? dynamic_cast<TestView*>(frame->GetActiveView()) : nullptr;
}

MessageRecorder::MessageRecorder()
{
    // The handler holds this object's address, so the destructor has to remove it. There is one
    // handler for the program: a second recorder would replace the first and, when destroyed,
    // leave none.
    afx::SetMessageBoxHandler([this](const std::string& text, UINT) {
        m_messages.push_back(text);
        bool shown = false;
        for (CMDIChildWnd* child : ChildFrames())
            shown = shown || child->IsWindowVisible();
        m_childShownAtMessage.push_back(shown);
        return IDOK;
    });
}

MessageRecorder::~MessageRecorder()
{
    afx::SetMessageBoxHandler({});
}

std::string ScratchPath(const std::string& name)
{
    const char* scratch = std::getenv("CORVALE_TEST_SCRATCH");
    return (std::filesystem::path(scratch ? scratch : "/tmp") / name).string();
}

std::string ScratchFile(const std::string& name, const std::string& content)
{
    const std::filesystem::path path = ScratchPath(name);
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete when its
    // path is returned. Binary mode keeps its size equal to the content's length, and an existing
    // file is overwritten.
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
}

} // namespace testapp
