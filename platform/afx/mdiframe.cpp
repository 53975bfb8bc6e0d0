#include "afx/mdiframe.h"
#include "pixelart.h"

#include "afx/commandids.h"
#include "afx/doc.h"
#include "afx/doctemplate.h"
#include "afx/mdichild.h"
#include "afx/resources.h"
#include "cmdui.h"
#include "framewidgets.h"
#include "mdiarea.h"
#include "menubuilder.h"
#include "windowmenu.h"
#include "windoworder.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

const CRuntimeClass CMDIFrameWnd::classCMDIFrameWnd = CRuntimeClass::Named("CMDIFrameWnd", &CFrameWnd::classCFrameWnd);

namespace {

CMDIChildWnd* ChildOf(QMdiSubWindow* subWindow)
{
    // The QMdiSubWindow pointer itself serves as the window handle for the lookup. A window whose
    // CWnd is of another class gives null.
    return dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(subWindow)));
}

bool IsWindowPopup(const QMenu& menu)
{
    // The first item that is not a separator decides: its id must lie in the Window command range.
    // A popup with nothing but separators, or with no items, is not the Window popup.
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator())
            continue;
        const UINT nID = afx::CommandIdOf(action);
        return nID >= afx::ID_WINDOW_FIRST && nID <= afx::ID_WINDOW_LAST;
    }
    return false;
}

} // namespace

const AFX_MSGMAP* CMDIFrameWnd::GetThisMessageMap()
{
    using Map = afx::MessageMapOf<CMDIFrameWnd>;
    // Commands without an entry here are looked up in CFrameWnd's map, which the map below names
    // as its base.
    static constexpr AFX_MSGMAP_ENTRY entries[] = {
        Map::Command<&CMDIFrameWnd::OnWindowNew>(afx::ID_WINDOW_NEW),
        Map::CommandRange<&CMDIFrameWnd::OnMDIWindowCmd>(afx::ID_WINDOW_ARRANGE, afx::ID_WINDOW_TILE_HORZ),
        Map::UpdateCommandUIRange<&CMDIFrameWnd::OnUpdateMDIWindowCmd>(afx::ID_WINDOW_ARRANGE,
                                                                       afx::ID_WINDOW_TILE_HORZ),
    };
    static constexpr AFX_MSGMAP map{&CFrameWnd::GetThisMessageMap, entries};
    return &map;
}

CMDIFrameWnd::CMDIFrameWnd() : m_pContext(std::make_unique<QObject>()) {}

CMDIFrameWnd::~CMDIFrameWnd() = default;

// The main window starts at three quarters of the screen, the way a
// desktop places a new window of its own choosing.
QWidget* CMDIFrameWnd::CreateFrameWidget(const CREATESTRUCT& cs, CWnd*)
{
    auto* window = new afx::MainFrameWidget;
    Qt::WindowFlags flags = Qt::Window;
    if (cs.style & WS_MINIMIZEBOX)
        flags |= Qt::WindowMinimizeButtonHint;
    if (cs.style & WS_MAXIMIZEBOX)
        flags |= Qt::WindowMaximizeButtonHint;
    window->setWindowFlags(flags | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Width and height count only as a pair: if either is CW_USEDEFAULT, the other is ignored too.
    if (cs.cx != CW_USEDEFAULT && cs.cy != CW_USEDEFAULT) {
        window->resize(cs.cx, cs.cy);
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // An available area of 1920 x 1080 gives a window of 1440 x 810.
        window->resize(screen->availableSize() * 3 / 4);
    }
    // Without both coordinates the window is not moved, and the window system chooses its place.
    if (cs.x != CW_USEDEFAULT && cs.y != CW_USEDEFAULT)
        window->move(cs.x, cs.y);
    if (const afx::IconResource* icon = afx::FindIcon(m_nIDHelp)) {
        QIcon windowIcon;
        for (const QImage& image : afx::IconImages(*icon))
            windowIcon.addPixmap(QPixmap::fromImage(image));
        window->setWindowIcon(windowIcon);
    }
    if (const std::vector<afx::Accelerator>* table = afx::FindAccelerators(m_nIDHelp))
        afx::InstallAccelerators(*table, window, [this](UINT nID) { OnCommand(nID); });
    InstallDocumentWindowKeys(*window);
    // No menu counts as shown in the new window. Otherwise ShowMenu would return early for an id
    // left from before and the bar would stay empty.
    m_nIDMenuShown = 0;
    return window;
}

// The keys of the document windows' system menus, wherever the focus is in
// the main window: Ctrl+F4 closes the active one, Ctrl+F6 activates the
// next one and Ctrl+Shift+F6 the previous one.
void CMDIFrameWnd::InstallDocumentWindowKeys(QWidget& window)
{
    const std::pair<QKeySequence, std::function<void()>> keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_F4),
         [this] {
             if (CMDIChildWnd* child = MDIGetActive())
                 child->SendMessage(WM_CLOSE);
         }},
        {QKeySequence(Qt::CTRL | Qt::Key_F6), [this] { MDINext(); }},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6), [this] { MDIPrev(); }},
    };
    for (const auto& [key, run] : keys) {
        auto* action = new QAction(&window);
        action->setShortcut(key);
        // The shortcut works while the focus is anywhere in this window, but only because
        // addAction below ties the action to it.
        action->setShortcutContext(Qt::WindowShortcut);
        QObject::connect(action, &QAction::triggered, &window, run);
        window.addAction(action);
    }
}

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext*)
{
    if (!m_wndMDIClient.Create(this))
        return FALSE;
    m_hWndMDIClient = m_wndMDIClient.GetSafeHwnd();
    m_pWindowOrder = new afx::WindowOrder(*m_wndMDIClient.GetArea());
    // An activation whose Qt side waits for the next turn of the event loop
    // (a walk over the windows) has the menu bar and caption follow then,
    // once, for the window active by then.
    QObject::connect(m_wndMDIClient.GetArea(), &afx::MdiArea::activeWindowChanged, m_pContext.get(),
                     [this](QMdiSubWindow*) {
                         const afx::MdiArea* area = m_wndMDIClient.GetArea();
                         if (!area || !area->IsQtActivationPending()) {
                             OnUpdateFrameMenu();
                             return;
                         }
                         if (std::exchange(m_bFrameMenuPosted, true))
                             return;
                         QTimer::singleShot(0, m_pContext.get(), [this] {
                             m_bFrameMenuPosted = false;
                             OnUpdateFrameMenu();
                         });
                     });
    ShowMenu(m_nIDHelp);
    return TRUE;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const
{
    afx::MdiArea* area = m_wndMDIClient.GetArea();
    QMdiSubWindow* subWindow = area ? area->ActiveWindow() : nullptr;
    // The flag is written even when no document window is active; it is then false.
    if (pbMaximized)
        *pbMaximized = subWindow && subWindow->isMaximized();
    return ChildOf(subWindow);
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate)
{
    auto* subWindow = pWndActivate ? qobject_cast<QMdiSubWindow*>(pWndActivate->GetWidget()) : nullptr;
    if (afx::MdiArea* area = m_wndMDIClient.GetArea(); area && subWindow)
        area->Activate(subWindow);
    // Runs even if nothing was activated, so menu and title also match the active window after a
    // null or unsuitable argument.
    OnUpdateFrameMenu();
}

// The client steps from the active window. It reads only lParam: 0 here for the next window, 1 in
// MDIPrev for the previous one.
void CMDIFrameWnd::MDINext()
{
    ::SendMessage(m_hWndMDIClient, WM_MDINEXT, 0, 0);
}

void CMDIFrameWnd::MDIPrev()
{
    ::SendMessage(m_hWndMDIClient, WM_MDINEXT, 0, 1);
}

void CMDIFrameWnd::MDICascade()
{
    if (afx::MdiArea* area = m_wndMDIClient.GetArea())
        area->Cascade();
}

void CMDIFrameWnd::MDITile()
{
    if (afx::MdiArea* area = m_wndMDIClient.GetArea())
        area->Tile();
}

void CMDIFrameWnd::MDIIconArrange()
{
    if (afx::MdiArea* area = m_wndMDIClient.GetArea())
        area->ArrangeIcons();
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::GetChildFrames() const
{
    std::vector<CMDIChildWnd*> children;
    if (afx::MdiArea* area = m_wndMDIClient.GetArea())
        for (QMdiSubWindow* subWindow : area->Windows())
            if (CMDIChildWnd* child = ChildOf(subWindow))
                children.push_back(child);
    return children;
}

// Falls back to the frame itself, so callers always get a frame.
CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    if (CMDIChildWnd* child = MDIGetActive())
        return child;
    return this;
}

CDocument* CMDIFrameWnd::GetActiveDocument()
{
    CMDIChildWnd* child = MDIGetActive();
    return child ? child->GetActiveDocument() : nullptr;
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    // A frame without FWS_ADDTOTITLE keeps the title it has.
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    CDocument* document = GetActiveDocument();
    // Null is passed when there is no active document or its name is not wanted. The title text is
    // sure to last only for this call, so the pointer must not be kept.
    UpdateFrameTitleForDocument(bAddToTitle && document ? document->GetTitle().c_str() : nullptr);
}

// The main window stays as it is while its documents close: hidden now, it
// would hide every document window, and Qt's area answers each with a walk
// over all of them. It hides once its area is gone (DestroyWindow).
void CMDIFrameWnd::BeginClosingAll()
{
    if (afx::MdiArea* area = m_wndMDIClient.GetArea())
        area->BeginClosingAll();
}

// Once every document has closed, the area goes first, with all the windows
// it still holds: in one deletion, none of them hidden on its way, and the
// focus out of them beforehand, so that no window takes it from another.
// Nothing is painted again: each window deleted while shown would add its
// place to what Qt is to paint next, a region growing with every window.
// Qt's document window, as it goes, also gives the main window its caption
// back (a request to the display each time) unless the menu bar is hidden.
// Then the main window hides and goes, as any other.
BOOL CMDIFrameWnd::DestroyWindow()
{
    if (afx::MdiArea* area = m_wndMDIClient.GetArea(); area && area->IsClosingAll()) {
        if (QWidget* focus = QApplication::focusWidget(); focus && m_pWidget && area->isAncestorOf(focus))
            m_pWidget->setFocus(Qt::OtherFocusReason);
        area->setUpdatesEnabled(false);
        if (auto* window = qobject_cast<QMainWindow*>(m_pWidget); window && window->menuWidget())
            window->menuWidget()->hide();
        m_pWindowOrder = nullptr;
        m_hWndMDIClient = nullptr;
        const std::unique_ptr<QWidget> client(m_wndMDIClient.Detach());
    }
    return CFrameWnd::DestroyWindow();
}

void CMDIFrameWnd::OnUpdateFrameMenu()
{
    if (afx::MdiArea* area = m_wndMDIClient.GetArea(); area && area->IsClosingAll())
        return;
    const CMDIChildWnd* child = MDIGetActive();
    const UINT menu = child && afx::FindMenu(child->GetMenuResourceId()) ? child->GetMenuResourceId() : m_nIDHelp;
    ShowMenu(menu);
    OnUpdateFrameTitle(TRUE);
    DelayUpdateCmdUI();
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The active document window gets each command first, and TRUE ends the search. The frame's
    // own handlers see only what the child did not take.
    if (CMDIChildWnd* child = MDIGetActive(); child && child->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

std::vector<QMenu*> CMDIFrameWnd::GetMenuBarPopups() const
{
    const auto found = m_menus.find(m_nIDMenuShown);
    return found == m_menus.end() ? std::vector<QMenu*>() : found->second;
}

// Each menu is built once, when first shown, and kept while the frame lives.
const std::vector<QMenu*>& CMDIFrameWnd::MenuPopups(UINT nIDResource)
{
    auto found = m_menus.find(nIDResource);
    if (found != m_menus.end())
        return found->second;
    // A missing resource is stored as an empty list, so it is not looked up again on the next
    // call.
    std::vector<QMenu*> popups;
    if (const afx::MenuResource* menu = afx::FindMenu(nIDResource))
        popups = afx::BuildMenuPopups(
            *menu, m_pWidget, [this](UINT nID) { OnCommand(nID); }, [this](QMenu& popup) { OnMenuAboutToShow(popup); });
    return m_menus.emplace(nIDResource, std::move(popups)).first->second;
}

void CMDIFrameWnd::ShowMenu(UINT nIDResource)
{
    auto* window = qobject_cast<QMainWindow*>(m_pWidget);
    // Switching between documents of the same type asks for the menu already shown, and the bar is
    // left alone.
    if (!window || nIDResource == m_nIDMenuShown)
        return;
    QMenuBar* bar = window->menuBar();
    // This only takes the popups off the bar. They belong to the window and stay in m_menus, so a
    // later switch back can use them again.
    bar->clear();
    for (QMenu* popup : MenuPopups(nIDResource))
        bar->addMenu(popup);
    m_nIDMenuShown = nIDResource;
}

void CMDIFrameWnd::OnMenuAboutToShow(QMenu& menu)
{
    // The command update comes first, so the window entries added afterwards keep the state and
    // check mark that UpdateWindowList gives them.
    afx::UpdateMenuItems(menu, *this, m_bAutoMenuEnable);
    if (IsWindowPopup(menu))
        UpdateWindowList(menu);
}

void CMDIFrameWnd::UpdateWindowList(QMenu& menu)
{
    if (afx::MdiArea* area = m_wndMDIClient.GetArea(); area && m_pWindowOrder)
        afx::UpdateWindowMenu(menu, *area, *m_pWindowOrder, [](QMdiSubWindow* subWindow) {
            if (CMDIChildWnd* child = ChildOf(subWindow))
                child->MDIActivate();
        });
}

// Opens another frame on the active document, with the active child passed along to
// CreateNewFrame. It does nothing unless the child, its document and the document's template all
// exist.
void CMDIFrameWnd::OnWindowNew()
{
    CMDIChildWnd* active = MDIGetActive();
    CDocument* document = active ? active->GetActiveDocument() : nullptr;
    CDocTemplate* docTemplate = document ? document->GetDocTemplate() : nullptr;
    if (!docTemplate)
        return;
    if (CFrameWnd* frame = docTemplate->CreateNewFrame(document, active))
        docTemplate->InitialUpdateFrame(frame, document);
}

void CMDIFrameWnd::OnMDIWindowCmd(UINT nID)
{
    // The message map sends a whole range of ids here; one without a case is ignored.
    switch (nID) {
    case afx::ID_WINDOW_CASCADE: MDICascade(); break;
    case afx::ID_WINDOW_TILE_HORZ: MDITile(); break;
    case afx::ID_WINDOW_ARRANGE: MDIIconArrange(); break;
    default: break;
    }
}

void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(MDIGetActive() != nullptr);
}
