#include "mdiarea.h"

#include "mdilayout.h"

#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTimer>
#include <algorithm>

namespace {

std::vector<QSize> SizesOf(const QList<QMdiSubWindow*>& windows)
{
    std::vector<QSize> sizes;
    for (const QMdiSubWindow* subWindow : windows)
        sizes.push_back(subWindow->size());
    return sizes;
}

void MoveTo(const QList<QMdiSubWindow*>& windows, const std::vector<QPoint>& positions)
{
    for (qsizetype index = 0; index < windows.size(); ++index)
        windows[index]->move(positions[static_cast<std::size_t>(index)]);
}

} // namespace

afx::MdiArea::MdiArea(QWidget* parent) : QMdiArea(parent)
{
    // The order WM_MDINEXT walks: the one order that deferred activations
    // leave as it is.
    setActivationOrder(QMdiArea::CreationOrder);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(this, &QMdiArea::subWindowActivated, this, &MdiArea::AdoptQtActivation);
}

QMdiSubWindow* afx::MdiArea::ActiveWindow() const
{
    return m_active && m_active->mdiArea() == this && !m_active->isHidden() ? m_active.data() : nullptr;
}

void afx::MdiArea::Activate(QMdiSubWindow* subWindow, bool bDeferQt)
{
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

void afx::MdiArea::AdoptQtActivation(QMdiSubWindow* subWindow)
{
    if (subWindow == m_active)
        return;
    m_active = subWindow;
    emit activeWindowChanged(ActiveWindow());
}

void afx::MdiArea::CompleteQtActivation()
{
    m_bQtActivationPosted = false;
    if (QMdiSubWindow* active = ActiveWindow(); active && active != currentSubWindow())
        setActiveSubWindow(active);
}

QMdiSubWindow* afx::MdiArea::NextWindow(bool bPrevious) const
{
    const QList<QMdiSubWindow*> windows = subWindowList(activationOrder());
    const qsizetype count = windows.size();
    if (count == 0)
        return nullptr;
    qsizetype index = windows.indexOf(ActiveWindow());
    if (index < 0)
        index = count - 1;
    const qsizetype step = bPrevious ? count - 1 : 1;
    for (qsizetype tried = 0; tried < count; ++tried) {
        index = (index + step) % count;
        if (!windows[index]->isHidden())
            return windows[index];
    }
    return nullptr;
}

void afx::MdiArea::HandOverActivation(QMdiSubWindow* leaving)
{
    if (!leaving || leaving != ActiveWindow())
        return;
    QList<QMdiSubWindow*> stack = subWindowList(QMdiArea::StackingOrder);
    stack.removeIf([leaving](const QMdiSubWindow* subWindow) { return subWindow == leaving || subWindow->isHidden(); });
    if (!stack.isEmpty())
        Activate(stack.back());
}

// The stacking stays as it is: the active window, on top, ends the cascade.
void afx::MdiArea::Cascade()
{
    QList<QMdiSubWindow*> windows = subWindowList(QMdiArea::StackingOrder);
    windows.removeIf([](const QMdiSubWindow* subWindow) { return subWindow->isHidden() || subWindow->isMinimized(); });
    MoveTo(windows, CascadePositions(SizesOf(windows), ClientSize(), CascadeStep()));
}

// The topmost window takes the first cell.
void afx::MdiArea::Tile()
{
    QList<QMdiSubWindow*> windows = subWindowList(QMdiArea::StackingOrder);
    std::reverse(windows.begin(), windows.end());
    windows.removeIf([](const QMdiSubWindow* subWindow) { return subWindow->isHidden() || subWindow->isMinimized(); });
    MoveTo(windows, TilePositions(SizesOf(windows), ClientSize()));
}

void afx::MdiArea::ArrangeIcons()
{
    QList<QMdiSubWindow*> icons = subWindowList(QMdiArea::CreationOrder);
    icons.removeIf([](const QMdiSubWindow* subWindow) { return subWindow->isHidden() || !subWindow->isMinimized(); });
    MoveTo(icons, IconPositions(SizesOf(icons), ClientSize()));
}

void afx::MdiArea::PlaceNewWindow(QMdiSubWindow& subWindow, QSize size)
{
    m_ptLastPlaced = NextCascadePosition(m_bPlacedAny ? &m_ptLastPlaced : nullptr, size, ClientSize(), CascadeStep());
    m_bPlacedAny = true;
    subWindow.move(m_ptLastPlaced);
}

QSize afx::MdiArea::ClientSize() const
{
    if (isVisible())
        return viewport()->size();
    const QWidget* top = window();
    return top ? top->size() : size();
}

int afx::MdiArea::CascadeStep() const
{
    QStyleOptionTitleBar option;
    option.initFrom(this);
    const int caption =
        std::max(style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, this), fontMetrics().height());
    return caption + style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
}
