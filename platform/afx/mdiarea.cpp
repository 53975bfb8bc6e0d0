#include "mdiarea.h"

#include "mdilayout.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QMoveEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTimer>
#include <algorithm>
#include <iterator>
#include <utility>

#include <cstdlib>

namespace {

std::vector<QSize> SizesOf(const std::vector<QMdiSubWindow*>& windows)
{
    std::vector<QSize> sizes;
    sizes.reserve(windows.size());
    for (const QMdiSubWindow* subWindow : windows)
        sizes.push_back(subWindow->size());
    return sizes;
}

template <typename Keep>
std::vector<QMdiSubWindow*> Only(std::vector<QMdiSubWindow*> windows, Keep keep)
{
    std::erase_if(windows, [&keep](const QMdiSubWindow* subWindow) { return !keep(*subWindow); });
    return windows;
}

// Qt moves an opaque widget by copying what it shows on the screen, once it
// has made sure that no sibling above covers it: a walk over every window
// of the area at each move, which made Cascade quadratic. Qt's plain move
// (the old and the new place painted again, once, at the next paint) is
// the one the area's windows take; Qt reads the setting at the first move
// of any widget, and a user's own setting stands. It is set as the process
// starts, while it runs one thread only: changing the environment while
// another thread reads it (the device's and the fonts' threads do) can
// crash that thread.
const bool kMovesPlainly = setenv("QT_NO_FAST_MOVE", "1", 0) == 0;

} // namespace

afx::MdiArea::MdiArea(QWidget* parent) : QMdiArea(parent)
{
    // The order WM_MDINEXT walks: the one order that deferred activations
    // leave as it is.
    setActivationOrder(QMdiArea::CreationOrder);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(qApp, &QApplication::focusChanged, this, &MdiArea::OnFocusChanged);
}

// The windows still open are deleted by the widget destructors that run
// after this one, and tell of it as they go: by then this is no area of
// ours, so nothing of theirs may reach it.
afx::MdiArea::~MdiArea()
{
    for (QMdiSubWindow* window : findChildren<QMdiSubWindow*>())
        disconnect(window, nullptr, this, nullptr);
}

// Qt raises a window that stays on top without comparing it with every
// other window, and every document window does, so that all of them stay
// level with each other. Qt then places the window among the others it
// counts as placed, which the framework's own moves never leave it as.
//
// Qt's area answers each activation by deactivating every other window,
// each of which then measures its title and repaints its frame: the area
// answers it instead, deactivating the one window that was active.
void afx::MdiArea::AddWindow(QMdiSubWindow& subWindow, Qt::WindowFlags flags)
{
    addSubWindow(&subWindow, flags | Qt::WindowStaysOnTopHint);
    if (QObject::disconnect(qApp, SIGNAL(focusChanged(QWidget*, QWidget*)), &subWindow,
                            SLOT(_q_processFocusChanged(QWidget*, QWidget*))))
        m_focusHandedOn.insert(&subWindow);
    subWindow.setAttribute(Qt::WA_Moved, false);
    subWindow.setAutoFillBackground(true);
    m_positions[&subWindow] = m_windows.insert(m_windows.end(), &subWindow);
    connect(&subWindow, &QObject::destroyed, this, &MdiArea::Forget);
    disconnect(&subWindow, &QMdiSubWindow::aboutToActivate, this, nullptr);
    disconnect(&subWindow, &QMdiSubWindow::windowStateChanged, this, nullptr);
    connect(&subWindow, &QMdiSubWindow::aboutToActivate, this,
            [this, window = &subWindow] { OnAboutToActivate(*window); });
    connect(&subWindow, &QMdiSubWindow::windowStateChanged, this,
            [this, window = &subWindow](Qt::WindowStates oldState, Qt::WindowStates newState) {
                OnWindowStateChanged(*window, oldState, newState);
            });
}

// Every QMdiSubWindow hears of each focus change in the program, and only
// the one holding the new focus acts on it: the area tells that one alone.
void afx::MdiArea::OnFocusChanged(QWidget* old, QWidget* now)
{
    for (QWidget* widget = now; widget && widget != viewport(); widget = widget->parentWidget()) {
        if (auto* subWindow = qobject_cast<QMdiSubWindow*>(widget)) {
            if (m_focusHandedOn.contains(subWindow))
                QMetaObject::invokeMethod(subWindow, "_q_processFocusChanged", Qt::DirectConnection,
                                          Q_ARG(QWidget*, old), Q_ARG(QWidget*, now));
            return;
        }
    }
}

// A maximized window hands its maximized state on to the window taking its
// place, as Qt's area does.
void afx::MdiArea::OnAboutToActivate(QMdiSubWindow& subWindow)
{
    QMdiSubWindow* previous = m_qtActive;
    m_qtActive = &subWindow;
    if (!previous || previous == &subWindow)
        return;
    const bool maximized = previous->isMaximized() && previous->isVisible();
    // A window told to pass over the next activation change takes a second
    // telling.
    for (int tries = 0; tries < 2 && (previous->windowState() & Qt::WindowActive); ++tries) {
        QEvent deactivate(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(previous, &deactivate);
    }
    if (maximized && !testOption(QMdiArea::DontMaximizeSubWindowOnActivation)) {
        previous->showNormal();
        m_bMaximizeNext = true;
    }
}

void afx::MdiArea::OnWindowStateChanged(QMdiSubWindow& subWindow, Qt::WindowStates oldState, Qt::WindowStates newState)
{
    if ((oldState ^ newState) & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        OnCoverChanging(subWindow);
    const bool activated = !(oldState & Qt::WindowActive) && (newState & Qt::WindowActive);
    if (activated && !m_bLettingGo) {
        if (std::exchange(m_bMaximizeNext, false) && !subWindow.isMaximized())
            subWindow.showMaximized();
        subWindow.raise();
        if (&subWindow != m_active) {
            m_active = &subWindow;
            emit activeWindowChanged(ActiveWindow());
        }
    }
    if (!(oldState & Qt::WindowMinimized) && (newState & Qt::WindowMinimized)) {
        ArrangeIcons();
    } else if (!(oldState & Qt::WindowMaximized) && (newState & Qt::WindowMaximized)) {
        subWindow.raise();
    } else if ((oldState & Qt::WindowMinimized) && !(newState & (Qt::WindowMaximized | Qt::WindowMinimized))) {
        subWindow.raise();
        ArrangeIcons();
    }
}

void afx::MdiArea::RemoveWindow(QMdiSubWindow& subWindow)
{
    Forget(&subWindow);
}

void afx::MdiArea::Forget(QObject* subWindow)
{
    // Forgotten first: a window being destroyed is never given back.
    const bool covered = m_covered.Covers(subWindow);
    m_covered.Forget(subWindow);
    if (covered) {
        m_covered.GiveBackAll();
        SetAsideCoveredLater();
    }
    m_focusHandedOn.erase(subWindow);
    const auto found = m_positions.find(subWindow);
    if (found == m_positions.end())
        return;
    m_windows.erase(found->second);
    m_positions.erase(found);
}

bool afx::MdiArea::Holds(const QMdiSubWindow* subWindow) const
{
    return m_positions.contains(subWindow);
}

std::vector<QMdiSubWindow*> afx::MdiArea::FirstWindows(std::size_t count) const
{
    std::vector<QMdiSubWindow*> first;
    first.reserve(std::min(count, m_windows.size()));
    for (auto window = m_windows.begin(); window != m_windows.end() && first.size() < count; ++window)
        first.push_back(*window);
    return first;
}

std::vector<QMdiSubWindow*> afx::MdiArea::StackingOrder() const
{
    std::vector<QMdiSubWindow*> stack;
    stack.reserve(m_windows.size());
    for (QObject* child : viewport()->children())
        if (auto* subWindow = qobject_cast<QMdiSubWindow*>(child); subWindow && Holds(subWindow))
            stack.push_back(subWindow);
    return stack;
}

bool afx::MdiArea::IsShown(const QMdiSubWindow& subWindow) const
{
    return !subWindow.isHidden() || m_covered.IsSetAside(&subWindow);
}

void afx::MdiArea::GiveBack(QMdiSubWindow& subWindow)
{
    m_covered.GiveBack(subWindow);
}

QMdiSubWindow* afx::MdiArea::ActiveWindow() const
{
    return m_active && Holds(m_active) && IsShown(*m_active) ? m_active.data() : nullptr;
}

// Qt activates only windows it counts as shown.
void afx::MdiArea::Activate(QMdiSubWindow* subWindow, bool bDeferQt)
{
    if (subWindow)
        GiveBack(*subWindow);
    const bool changed = subWindow != ActiveWindow();
    m_active = subWindow;
    if (!bDeferQt)
        setActiveSubWindow(subWindow);
    else if (!m_bQtActivationPosted) {
        m_bQtActivationPosted = true;
        QTimer::singleShot(0, this, &MdiArea::CompleteQtActivation);
    }
    if (changed)
        emit activeWindowChanged(ActiveWindow());
}

// When a window leaves the viewport, Qt's area activates another of its own
// choosing; the framework has chosen already (HandOverActivation), and Qt
// follows it again.
bool afx::MdiArea::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ChildRemoved)
        return QMdiArea::viewportEvent(event);
    const bool wasLettingGo = std::exchange(m_bLettingGo, true);
    const bool handled = QMdiArea::viewportEvent(event);
    m_bLettingGo = wasLettingGo;
    if (QMdiSubWindow* active = ActiveWindow(); active && m_qtActive != active && !m_bClosingAll)
        setActiveSubWindow(active);
    return handled;
}

void afx::MdiArea::CompleteQtActivation()
{
    m_bQtActivationPosted = false;
    if (QMdiSubWindow* active = ActiveWindow(); active && !(active->windowState() & Qt::WindowActive))
        setActiveSubWindow(active);
}

QMdiSubWindow* afx::MdiArea::NextWindow(bool bPrevious) const
{
    if (m_windows.empty())
        return nullptr;
    const QMdiSubWindow* active = ActiveWindow();
    const auto found = active ? m_positions.find(active) : m_positions.end();
    auto window = found != m_positions.end() ? found->second : std::prev(m_windows.end());
    for (std::size_t tried = 0; tried < m_windows.size(); ++tried) {
        if (bPrevious)
            window = window == m_windows.begin() ? std::prev(m_windows.end()) : std::prev(window);
        else
            window = std::next(window) == m_windows.end() ? m_windows.begin() : std::next(window);
        if (IsShown(**window))
            return *window;
    }
    return nullptr;
}

// The walk starts at the top of the stack, where the active window usually
// is. While the area is hidden Qt's activation waits for the next turn of
// the event loop.
void afx::MdiArea::HandOverActivation(QMdiSubWindow* leaving)
{

    if (!leaving || leaving != ActiveWindow() || m_bClosingAll)
        return;
    const QObjectList& stack = viewport()->children();
    for (auto child = stack.rbegin(); child != stack.rend(); ++child) {
        auto* subWindow = qobject_cast<QMdiSubWindow*>(*child);
        if (subWindow && subWindow != leaving && Holds(subWindow) && IsShown(*subWindow)) {
            Activate(subWindow, !isVisible());
            return;
        }
    }
}

bool afx::MdiArea::IsArranged(const QMdiSubWindow& subWindow) const
{
    return IsShown(subWindow) && !subWindow.isMinimized();
}

// The stacking stays as it is: the active window, on top, ends the cascade.
void afx::MdiArea::Cascade()
{
    const std::vector<QMdiSubWindow*> windows =
        Only(StackingOrder(), [this](const QMdiSubWindow& subWindow) { return IsArranged(subWindow); });
    Arrange(windows, CascadePositions(SizesOf(windows), ClientSize(), CascadeStep()));
}

// The topmost window takes the first cell.
void afx::MdiArea::Tile()
{
    std::vector<QMdiSubWindow*> windows =
        Only(StackingOrder(), [this](const QMdiSubWindow& subWindow) { return IsArranged(subWindow); });
    std::reverse(windows.begin(), windows.end());
    Arrange(windows, TilePositions(SizesOf(windows), ClientSize()));
}

void afx::MdiArea::ArrangeIcons()
{
    const std::vector<QMdiSubWindow*> icons =
        Only({m_windows.begin(), m_windows.end()},
             [this](const QMdiSubWindow& subWindow) { return IsShown(subWindow) && subWindow.isMinimized(); });
    Arrange(icons, IconPositions(SizesOf(icons), ClientSize()));
}

void afx::MdiArea::PlaceNewWindow(QMdiSubWindow& subWindow, QSize size)
{
    m_ptLastPlaced = NextCascadePosition(m_bPlacedAny ? &m_ptLastPlaced : nullptr, size, ClientSize(), CascadeStep());
    m_bPlacedAny = true;
    MoveWindow(subWindow, m_ptLastPlaced);
}

// Qt's area measures its scroll bars against every window at each move of
// one: while the area arranges its windows it does so once, afterwards.
void afx::MdiArea::Arrange(const std::vector<QMdiSubWindow*>& windows, const std::vector<QPoint>& positions)
{
    if (windows.empty())
        return;
    const bool wasArranging = std::exchange(m_bArranging, true);
    for (std::size_t index = 0; index < windows.size(); ++index)
        MoveWindow(*windows[index], positions[index]);
    m_bArranging = wasArranging;
    QMoveEvent moved(windows.back()->pos(), windows.back()->pos());
    QCoreApplication::sendEvent(windows.back(), &moved);
}

// A window that moves, resizes, hides or is lowered may uncover others; one
// that shows or is raised may cover some. A window raised while set aside
// is painted again.
bool afx::MdiArea::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Hide:
        if (auto* subWindow = qobject_cast<QMdiSubWindow*>(watched))
            OnCoverChanging(*subWindow);
        break;
    case QEvent::Show: SetAsideCoveredLater(); break;
    case QEvent::ZOrderChange:
        if (auto* subWindow = qobject_cast<QMdiSubWindow*>(watched)) {
            if (m_covered.IsSetAside(subWindow)) {
                m_covered.GiveBack(*subWindow);
                subWindow->update();
            }
            if (viewport()->children().back() != subWindow)
                OnCoverChanging(*subWindow);
            SetAsideCoveredLater();
        }
        break;
    default: break;
    }
    if (m_bArranging && event->type() == QEvent::Move)
        return false;
    return QMdiArea::eventFilter(watched, event);
}

// A window set aside moves without telling anyone (Qt holds back the move
// events of windows it counts as hidden).
void afx::MdiArea::MoveWindow(QMdiSubWindow& subWindow, QPoint position)
{
    if (m_covered.IsSetAside(&subWindow))
        OnCoverChanging(subWindow);
    subWindow.move(position);
    subWindow.setAttribute(Qt::WA_Moved, false);
}

void afx::MdiArea::OnCoverChanging(const QMdiSubWindow& subWindow)
{
    if (m_covered.Covers(&subWindow) || m_covered.IsSetAside(&subWindow))
        m_covered.GiveBackAll();
    SetAsideCoveredLater();
}

void afx::MdiArea::SetAsideCoveredLater()
{
    if (std::exchange(m_bSetAsidePosted, true))
        return;
    QTimer::singleShot(0, this, &MdiArea::SetAsideCovered);
}

// While the main window closes every document, or the area is hidden,
// nothing is painted. The active window stays in view even while Qt's
// activation of it, which raises it, waits.
void afx::MdiArea::SetAsideCovered()
{
    m_bSetAsidePosted = false;
    if (m_bClosingAll || !isVisible())
        return;
    m_covered.SetAsideCovered(
        viewport()->children(), [this](const QMdiSubWindow& subWindow) { return Holds(&subWindow); }, m_active);
}

// Until the area is visible its viewport may not be laid out, so the top-level window's size
// stands in, which is also what CMDIChildWnd uses for a new window's default size.
QSize afx::MdiArea::ClientSize() const
{
    if (isVisible())
        return viewport()->size();
    const QWidget* top = window();
    return top ? top->size() : size();
}

// Far enough to leave the title bar of the window beneath in view: a title bar of 24, a font
// height of 17 and a frame of 4 give 28.
int afx::MdiArea::CascadeStep() const
{
    QStyleOptionTitleBar option;
    option.initFrom(this);
    const int caption =
        std::max(style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, this), fontMetrics().height());
    return caption + style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
}
