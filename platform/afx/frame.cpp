/*
 * Creates frame windows, routes commands through them and takes them down again. LoadFrame makes
 * the widget and, through OnCreate, the first view; InitialUpdateFrame then updates the views and
 * activates one. Commands try the active view, then the frame, then the application, and carrying
 * one out asks the main frame for a delayed refresh of its bars. PostNcDestroy deletes a frame
 * that is not still loading, so frames live on the heap and count as gone once destroyed.
 */
#include "afx/frame.h"

#include "afx/app.h"
#include "afx/bars.h"
#include "afx/commandids.h"
#include "afx/doc.h"
#include "afx/resources.h"
#include "afx/view.h"
#include "cmdui.h"
#include "keylocks.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <filesystem>

const CRuntimeClass CFrameWnd::classCFrameWnd = CRuntimeClass::Named("CFrameWnd", &CWnd::classCWnd);

namespace {

// The application's main window, while there is one.
CFrameWnd* MainFrame()
{
    CWinApp* app = AfxGetApp();
    return app ? dynamic_cast<CFrameWnd*>(app->m_pMainWnd) : nullptr;
}

} // namespace

const AFX_MSGMAP* CFrameWnd::GetThisMessageMap()
{
    using Map = afx::MessageMapOf<CFrameWnd>;
    static constexpr AFX_MSGMAP_ENTRY entries[] = {
        Map::CommandRange<&CFrameWnd::OnBarCheck>(afx::ID_VIEW_TOOLBAR, afx::ID_VIEW_STATUS_BAR),
        Map::UpdateCommandUIRange<&CFrameWnd::OnUpdateControlBarMenu>(afx::ID_VIEW_TOOLBAR, afx::ID_VIEW_STATUS_BAR),
        Map::UpdateCommandUIRange<&CFrameWnd::OnUpdateKeyIndicator>(afx::ID_INDICATOR_CAPS, afx::ID_INDICATOR_SCRL),
    };
    static constexpr AFX_MSGMAP map{&CWnd::GetThisMessageMap, entries};
    return &map;
}

CFrameWnd::~CFrameWnd()
{
    // A bar may outlive its frame; clearing the back pointer keeps it from pointing at a destroyed
    // object.
    for (CControlBar* bar : m_listControlBars)
        bar->m_pDockSite = nullptr;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    m_nIDHelp = nIDResource;
    const std::string title = afx::LoadString(nIDResource);
    // Only the text before the first newline is the title: "Editor\nSound" gives "Editor". Without
    // a newline, find returns npos and the whole string is kept.
    m_strTitle = title.substr(0, title.find('\n'));

    CREATESTRUCT cs;
    cs.lpCreateParams = pContext;
    cs.hwndParent = pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr;
    cs.style = dwDefaultStyle;
    // Points into m_strTitle, so the title must not change while cs is in use.
    cs.lpszName = m_strTitle.c_str();
    if (!PreCreateWindow(cs))
        return FALSE;
    // Read back after PreCreateWindow, whose overrides may change the style; GetStyle-dependent
    // steps below need the final one.
    m_dwStyle = cs.style;

    QWidget* widget = CreateFrameWidget(cs, pParentWnd);
    if (!widget)
        return FALSE;
    AttachCreated(widget);
    widget->setWindowTitle(QString::fromStdString(m_strTitle));

    // A failed creation takes the widget down again, but leaves this object
    // to its owner.
    m_bLoadingFrame = true;
    const int created = OnCreate(&cs);
    if (created == -1)
        DestroyWindow();
    // Cleared only after DestroyWindow: while it is set, PostNcDestroy does not delete this
    // object, whose members are still used here.
    m_bLoadingFrame = false;
    if (created == -1)
        return FALSE;

    OnUpdateFrameTitle(TRUE);
    if (cs.style & WS_VISIBLE)
        ActivateFrame();
    DelayUpdateCmdUI();
    return TRUE;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT&)
{
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    auto* context = static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams);
    return OnCreateClient(lpCreateStruct, context) ? 0 : -1;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    // A frame without a context or a view class is no failure: it is created with no view.
    if (pContext && pContext->m_pNewViewClass)
        return CreateView(pContext) != nullptr;
    return TRUE;
}

CView* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    CObject* object = pContext->m_pNewViewClass->CreateObject();
    // An object of a class other than CView gives null here and is deleted through its CObject
    // pointer; deleting null does nothing.
    auto* view = dynamic_cast<CView*>(object);
    if (!view) {
        delete object;
        return nullptr;
    }
    if (!view->Create(this, nID, pContext)) {
        delete view;
        return nullptr;
    }
    return view;
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* previous = m_pViewActive;
    if (previous == pViewNew)
        return;
    // Stored before the notifications, so a view that asks for the active view or document from
    // OnActivateView gets the new one. The old view is told first, then the new one.
    m_pViewActive = pViewNew;
    if (!bNotify)
        return;
    if (previous)
        previous->OnActivateView(FALSE, pViewNew, previous);
    if (pViewNew)
        pViewNew->OnActivateView(TRUE, pViewNew, previous);
}

CDocument* CFrameWnd::GetActiveDocument()
{
    return m_pViewActive ? m_pViewActive->GetDocument() : nullptr;
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    if (!m_pWidget)
        return;
    if (nCmdShow == SW_HIDE) {
        m_pWidget->hide();
        return;
    }
    // A minimised window stays an icon through show(), raise() and
    // activation: it is restored first, keeping it maximised if it was.
    if (m_pWidget->isMinimized())
        m_pWidget->setWindowState(m_pWidget->windowState() & ~Qt::WindowMinimized);
    m_pWidget->show();
    m_pWidget->raise();
    m_pWidget->activateWindow();
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    std::vector<CView*> views;
    if (m_pWidget)
        for (QWidget* child : m_pWidget->findChildren<QWidget*>())
            if (auto* view = dynamic_cast<CView*>(FromHandlePermanent(reinterpret_cast<HWND>(child))))
                views.push_back(view);
    // Activated silently, because the notification follows below, once every view has had its
    // initial update and the frame is shown. With bMakeVisible false it is not sent here at all.
    if (!GetActiveView() && !views.empty())
        SetActiveView(views.front(), FALSE);

    for (CView* view : views)
        view->OnInitialUpdate();

    if (bMakeVisible) {
        ActivateFrame();
        if (CView* view = GetActiveView())
            view->OnActivateView(TRUE, view, view);
    }
    if (pDoc)
        pDoc->UpdateFrameCounts();
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    CDocument* document = GetActiveDocument();
    // The pointer is good only for this call, which copies the text. Null leaves the frame's own
    // title alone in the caption.
    UpdateFrameTitleForDocument(bAddToTitle && document ? document->GetTitle().c_str() : nullptr);
}

void CFrameWnd::UpdateFrameTitleForDocument(LPCTSTR lpszDocName)
{
    if (!m_pWidget)
        return;
    // With title "Editor", document "a.wav" and m_nWindow 2 the caption is "Editor - a.wav:2";
    // with m_nWindow 0 it is "Editor - a.wav".
    std::string text = m_strTitle;
    if (lpszDocName) {
        text += " - ";
        text += lpszDocName;
        if (m_nWindow > 0)
            text.append(":").append(std::to_string(m_nWindow));
    }
    const QString title = QString::fromStdString(text);
    if (m_pWidget->windowTitle() != title)
        m_pWidget->setWindowTitle(title);
}

QSize CFrameWnd::GetClientSize() const
{
    return m_pWidget ? m_pWidget->size() : QSize();
}

void CFrameWnd::SetClientSize(QSize size)
{
    if (!m_pWidget)
        return;
    // Without a sizing border the size is fixed, so the user cannot change it, but a later call
    // here still can.
    if (GetStyle() & WS_THICKFRAME)
        m_pWidget->resize(size);
    else
        m_pWidget->setFixedSize(size);
}

// A command from a menu or an accelerator is carried out only if its update
// handler, when it has one, does not disable it at this moment.
BOOL CFrameWnd::OnCommand(UINT nID)
{
    afx::TestCmdUI state(nID);
    OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
    // A disabled command counts as handled, so the caller does not offer it elsewhere.
    if (!state.m_bEnabled)
        return TRUE;
    const BOOL handled = OnCmdMsg(nID, CN_COMMAND, nullptr, nullptr);
    // The command may have closed this frame, or all of them.
    if (CFrameWnd* main = MainFrame())
        main->DelayUpdateCmdUI();
    return handled;
}

void CFrameWnd::OnClose()
{
    // The active document may refuse before anything is changed. After that the main window closes
    // the whole program, the last frame of an auto-delete document closes the document, and any
    // other frame destroys just itself.
    CDocument* document = GetActiveDocument();
    if (document && !document->CanCloseFrame(this))
        return;

    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        if (!app->SaveAllModified())
            return;
        // Past SaveAllModified nothing in this branch can cancel the close, so the window is
        // hidden only now.
        BeginClosingAll();
        app->CloseAllDocuments(FALSE);
        DestroyWindow();
        return;
    }

    if (document && document->m_bAutoDelete) {
        const auto& views = document->GetViews();
        // One view in another frame is enough to keep the document open: with two views here and
        // one elsewhere, only this window goes.
        const bool otherFrame =
            std::any_of(views.begin(), views.end(), [this](CView* view) { return view->GetParentFrame() != this; });
        if (!otherFrame) {
            // Returns straight afterwards, since closing the document may destroy this frame too.
            document->OnCloseDocument();
            return;
        }
    }
    DestroyWindow();
}

void CFrameWnd::BeginClosingAll()
{
    if (m_pWidget)
        m_pWidget->hide();
}

void CFrameWnd::OnDropFiles(const std::vector<std::string>& paths)
{
    ActivateFrame();
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    for (const std::string& path : paths) {
        std::error_code error;
        // The error_code form answers false instead of throwing when a path cannot be examined, so
        // missing files and folders are skipped and the rest still open.
        if (std::filesystem::is_regular_file(path, error))
            app->OpenDocumentFile(path.c_str());
    }
}

void CFrameWnd::OnIdleUpdateCmdUI()
{
    for (CControlBar* bar : m_listControlBars)
        bar->OnUpdateCmdUI(this, m_bAutoMenuEnable);
}

// The bars belong to the main window: a document window asks it.
void CFrameWnd::DelayUpdateCmdUI()
{
    if (CFrameWnd* main = MainFrame(); main && main != this) {
        main->DelayUpdateCmdUI();
        return;
    }
    if (!m_pWidget || m_bIdleUpdatePosted)
        return;
    // Several requests before the event loop runs again share one timer: three calls in one
    // handler give one OnIdle. The flag is cleared before OnIdle, so a request made during it
    // starts a new round. With m_pWidget as context, Qt drops the call if the widget is destroyed
    // first.
    m_bIdleUpdatePosted = true;
    QTimer::singleShot(0, m_pWidget, [this] {
        m_bIdleUpdatePosted = false;
        if (CWinApp* current = AfxGetApp())
            current->OnIdle(0);
    });
}

CControlBar* CFrameWnd::GetControlBar(UINT nID) const
{
    const auto found = std::find_if(m_listControlBars.begin(), m_listControlBars.end(), [nID](const CControlBar* bar) {
        return bar->GetDlgCtrlID() == static_cast<int>(nID);
    });
    return found == m_listControlBars.end() ? nullptr : *found;
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL)
{
    pBar->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    DelayUpdateCmdUI();
}

void CFrameWnd::AddControlBar(CControlBar* pBar)
{
    m_listControlBars.push_back(pBar);
}

void CFrameWnd::RemoveControlBar(CControlBar* pBar)
{
    std::erase(m_listControlBars, pBar);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The first target that handles the request ends the search, so a view's handler hides one for
    // the same id in the frame or application.
    if (m_pViewActive && m_pViewActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

LRESULT CFrameWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE) {
        OnClose();
        // The result is 0 even when OnClose kept the window open.
        return 0;
    }
    return CWnd::SendMessage(message, wParam, lParam);
}

// Destroying the main window ends the program's message loop.
void CFrameWnd::PostNcDestroy()
{
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) {
        // Cleared before the frame is deleted, so MainFrame() returns null afterwards, which
        // OnCommand and DelayUpdateCmdUI check.
        app->m_pMainWnd = nullptr;
        QCoreApplication::exit(0);
    }
    if (!m_bLoadingFrame)
        delete this;
}

CControlBar* CFrameWnd::FindControlBar(UINT nID) const
{
    if (CControlBar* bar = GetControlBar(nID))
        return bar;
    // Climbs from a document window to the frames around it until one has the bar; null when the
    // outermost has none.
    const CFrameWnd* outer = GetParentFrame();
    return outer ? outer->FindControlBar(nID) : nullptr;
}

void CFrameWnd::OnBarCheck(UINT nID)
{
    if (CControlBar* bar = FindControlBar(nID))
        ShowControlBar(bar, !bar->IsVisible(), FALSE);
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    CControlBar* bar = FindControlBar(pCmdUI->m_nID);
    pCmdUI->Enable(bar != nullptr);
    if (bar)
        pCmdUI->SetCheck(bar->IsVisible());
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI)
{
    static constexpr afx::KeyLock kLocks[] = {afx::KeyLock::Caps, afx::KeyLock::Num, afx::KeyLock::Scroll};
    // The id's distance from ID_INDICATOR_CAPS is the index: Caps 0, Num 1, Scroll 2. This needs
    // the three ids to be consecutive and in that order; the message map's range keeps other ids
    // out.
    pCmdUI->Enable(afx::IsKeyLockOn(kLocks[pCmdUI->m_nID - afx::ID_INDICATOR_CAPS]));
}
