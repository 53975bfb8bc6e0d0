#include "afx/mdichild.h"
#include "pixelart.h"

#include "afx/app.h"
#include "afx/commandids.h"
#include "afx/doc.h"
#include "afx/mdiframe.h"
#include "afx/resources.h"
#include "commandmenu.h"
#include "commandtext.h"
#include "framewidgets.h"
#include "mdiarea.h"

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <functional>

const CRuntimeClass CMDIChildWnd::classCMDIChildWnd = CRuntimeClass::Named("CMDIChildWnd", &CFrameWnd::classCFrameWnd);

namespace {

Qt::WindowFlags WindowFlagsFor(DWORD style)
{
    Qt::WindowFlags flags = Qt::SubWindow | Qt::CustomizeWindowHint;
    if (style & WS_CAPTION)
        flags |= Qt::WindowTitleHint;
    if (style & WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style & WS_MINIMIZEBOX)
        flags |= Qt::WindowMinimizeButtonHint;
    if (style & WS_MAXIMIZEBOX)
        flags |= Qt::WindowMaximizeButtonHint;
    if (!(style & WS_THICKFRAME))
        flags |= Qt::MSWindowsFixedSizeDialogHint;
    return flags;
}

// The system menu of a document window: the commands its style allows,
// Qt's own actions carrying them out, then Close and Next with the keys the
// main frame gives them; each with its prompt for the main window's status
// bar. Qt's actions are found by their texts (the program loads no Qt
// translations); its "Stay on Top" has no counterpart here.
void FitSystemMenu(QMdiSubWindow& subWindow, DWORD style, QWidget* mainWindow, const std::function<void()>& onNext)
{
    QMenu* qtMenu = subWindow.systemMenu();
    if (!qtMenu)
        return;
    struct Command {
        const char* qtText;
        UINT prompt;
        bool offered;
        const char* text; // shown in place of Qt's text, when not null
    };
    const Command commands[] = {
        {"&Restore", afx::AFX_IDS_SCRESTORE, (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) != 0, nullptr},
        {"&Move", afx::AFX_IDS_SCMOVE, true, nullptr},
        {"&Size", afx::AFX_IDS_SCSIZE, (style & WS_THICKFRAME) != 0, nullptr},
        {"Mi&nimize", afx::AFX_IDS_SCMINIMIZE, (style & WS_MINIMIZEBOX) != 0, nullptr},
        {"Ma&ximize", afx::AFX_IDS_SCMAXIMIZE, (style & WS_MAXIMIZEBOX) != 0, nullptr},
        {"&Close", afx::AFX_IDS_SCCLOSE, true, "&Close\tCtrl+F4"},
    };
    const auto prompt = [](UINT nID) { return QString::fromStdString(afx::LoadPrompt(nID)); };
    // Made a child of the window before it takes it, so that it stays a popup.
    auto* menu = new afx::CommandMenu(QString(), &subWindow, mainWindow);
    const QList<QAction*> qtActions = qtMenu->actions();
    for (const Command& command : commands) {
        const auto found = std::find_if(qtActions.begin(), qtActions.end(), [&command](const QAction* action) {
            return action->text() == QLatin1String(command.qtText);
        });
        if (!command.offered || found == qtActions.end())
            continue;
        QAction* action = *found;
        if (command.prompt == afx::AFX_IDS_SCCLOSE)
            menu->addSeparator();
        action->setParent(menu);
        action->setShortcuts({});
        if (command.text)
            action->setText(QLatin1String(command.text));
        action->setStatusTip(prompt(command.prompt));
        menu->addAction(action);
    }
    menu->addSeparator();
    QAction* next = menu->addAction(QStringLiteral("Nex&t\tCtrl+F6"));
    next->setStatusTip(prompt(afx::AFX_IDS_SCNEXTWINDOW));
    QObject::connect(next, &QAction::triggered, menu, onNext);
    subWindow.setSystemMenu(menu);
}

// The window icon made from `icon`'s images, one for every window showing
// the same images: Qt caches an icon's scaled pixmaps by the pixmap they
// come from, so a fresh pixmap for each window would leave cache entries
// behind with every window opened. Never destroyed: widgets may outlive the
// program's static objects.
QIcon SharedWindowIcon(const afx::IconResource& icon)
{
    struct MadeIcon {
        std::vector<QImage> images;
        QIcon icon;
    };
    static auto* made = new std::vector<MadeIcon>;
    std::vector<QImage> images = afx::IconImages(icon);
    for (const MadeIcon& existing : *made)
        if (existing.images == images)
            return existing.icon;
    QIcon windowIcon;
    for (const QImage& image : images)
        windowIcon.addPixmap(QPixmap::fromImage(image));
    made->push_back({std::move(images), windowIcon});
    return windowIcon;
}

} // namespace

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    CWnd* parent = pParentWnd;
    if (!parent)
        if (CWinApp* app = AfxGetApp())
            parent = app->m_pMainWnd;
    m_pMDIFrame = dynamic_cast<CMDIFrameWnd*>(parent);
    if (!m_pMDIFrame)
        return FALSE;
    return CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle | WS_CHILD, m_pMDIFrame, pContext);
}

// A new window starts at three quarters of the area's size (of the main
// window's while that is not yet laid out), cascaded from the last new one
// unless the create structure places it.
QWidget* CMDIChildWnd::CreateFrameWidget(const CREATESTRUCT& cs, CWnd*)
{
    afx::MdiArea* area = m_pMDIFrame->GetMDIArea();
    if (!area)
        return nullptr;
    auto* subWindow = new afx::ChildFrameWidget(WindowFlagsFor(cs.style));
    subWindow->setAttribute(Qt::WA_DeleteOnClose, false);
    if (const afx::IconResource* icon = afx::FindIcon(m_nIDHelp))
        subWindow->setWindowIcon(SharedWindowIcon(*icon));
    area->AddWindow(*subWindow, WindowFlagsFor(cs.style));
    subWindow->hide();
    FitSystemMenu(*subWindow, cs.style, m_pMDIFrame->GetWidget(), [frame = m_pMDIFrame] { frame->MDINext(); });

    QSize size(cs.cx, cs.cy);
    if (cs.cx == CW_USEDEFAULT || cs.cy == CW_USEDEFAULT) {
        const QSize room = area->isVisible() ? area->viewport()->size() : m_pMDIFrame->GetWidget()->size();
        size = room * 3 / 4;
    }
    if (cs.style & WS_THICKFRAME)
        subWindow->resize(size);
    else
        subWindow->setFixedSize(size);
    if (cs.x != CW_USEDEFAULT && cs.y != CW_USEDEFAULT)
        area->MoveWindow(*subWindow, QPoint(cs.x, cs.y));
    else
        area->PlaceNewWindow(*subWindow, size);
    return subWindow;
}

void CMDIChildWnd::SetViewWidget(QWidget* view)
{
    if (auto* subWindow = qobject_cast<QMdiSubWindow*>(m_pWidget))
        subWindow->setWidget(view);
}

void CMDIChildWnd::ActivateFrame(int nCmdShow)
{
    auto* subWindow = qobject_cast<QMdiSubWindow*>(m_pWidget);
    if (!subWindow)
        return;
    if (nCmdShow == SW_HIDE) {
        subWindow->hide();
        return;
    }
    subWindow->show();
    subWindow->raise();
    MDIActivate();
}

void CMDIChildWnd::MDIActivate()
{
    if (m_pMDIFrame)
        m_pMDIFrame->MDIActivate(this);
}

// The window below this one becomes active, and the main frame follows.
BOOL CMDIChildWnd::DestroyWindow()
{
    CMDIFrameWnd* frame = m_pMDIFrame;
    if (afx::MdiArea* area = frame ? frame->GetMDIArea() : nullptr)
        area->HandOverActivation(qobject_cast<QMdiSubWindow*>(m_pWidget));
    const BOOL destroyed = CFrameWnd::DestroyWindow();
    if (frame)
        frame->OnUpdateFrameMenu();
    return destroyed;
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (m_pMDIFrame)
        m_pMDIFrame->OnUpdateFrameTitle(bAddToTitle);
    if (!(GetStyle() & FWS_ADDTOTITLE) || !m_pWidget)
        return;
    std::string text;
    if (CDocument* document = GetActiveDocument(); bAddToTitle && document) {
        text = document->GetTitle();
        if (m_nWindow > 0)
            text.append(":").append(std::to_string(m_nWindow));
    }
    const QString title = QString::fromStdString(text);
    if (m_pWidget->windowTitle() != title)
        m_pWidget->setWindowTitle(title);
}

QSize CMDIChildWnd::GetClientSize() const
{
    auto* subWindow = qobject_cast<QMdiSubWindow*>(m_pWidget);
    return subWindow && subWindow->widget() ? subWindow->widget()->size() : QSize();
}

// The window's frame is whatever the window adds around its client; a
// window without a sizing border is fixed at the result, so arranging the
// windows moves it but never stretches it.
void CMDIChildWnd::SetClientSize(QSize size)
{
    auto* subWindow = qobject_cast<QMdiSubWindow*>(m_pWidget);
    QWidget* client = subWindow ? subWindow->widget() : nullptr;
    if (!client)
        return;
    const QSize frame = subWindow->size() - client->size();
    const bool fixed = !(GetStyle() & WS_THICKFRAME);
    if (fixed) {
        client->setFixedSize(size);
        subWindow->setFixedSize(size + frame);
    } else {
        client->resize(size);
        subWindow->resize(size + frame);
    }
}
