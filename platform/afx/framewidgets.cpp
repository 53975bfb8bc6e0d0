/*
 * Passes window closing and file drops from Qt to the frame attached to the widget. A close event
 * is refused at first, and the frame then decides whether to destroy the window. Dropped files are
 * collected at once but opened from a queued call.
 */
#include "framewidgets.h"

#include "afx/frame.h"
#include "mdiarea.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace {

CFrameWnd* FrameOf(QWidget* widget)
{
    // The handle is the widget's own address; the result is null when no frame is attached to it.
    return dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(widget)));
}

std::vector<std::string> LocalFiles(const QMimeData* data)
{
    std::vector<std::string> paths;
    if (data)
        for (const QUrl& url : data->urls())
            if (url.isLocalFile())
                paths.push_back(url.toLocalFile().toStdString());
    return paths;
}

// The frame closes the window, or keeps it: Qt never closes it by itself.
void AskFrameToClose(QWidget* widget, QCloseEvent* event)
{
    event->ignore();
    if (CFrameWnd* frame = FrameOf(widget))
        frame->OnClose();
}

} // namespace

afx::MainFrameWidget::MainFrameWidget() = default;

void afx::MainFrameWidget::closeEvent(QCloseEvent* event)
{
    AskFrameToClose(this, event);
}

void afx::MainFrameWidget::dragEnterEvent(QDragEnterEvent* event)
{
    // One local file is enough to accept the drag; a drag holding just web links is not accepted.
    if (!LocalFiles(event->mimeData()).empty())
        event->acceptProposedAction();
}

void afx::MainFrameWidget::dropEvent(QDropEvent* event)
{
    const std::vector<std::string> paths = LocalFiles(event->mimeData());
    if (paths.empty())
        return;
    event->acceptProposedAction();
    // Opening may show messages: not while the drop is still being handled.
    QMetaObject::invokeMethod(
        this,
        [this, paths] {
            // Looked up again when the queued call runs, as the frame may have gone by then. paths
            // is captured by copy because dropEvent has already returned.
            if (CFrameWnd* frame = FrameOf(this))
                frame->OnDropFiles(paths);
        },
        Qt::QueuedConnection);
}

afx::ChildFrameWidget::ChildFrameWidget(Qt::WindowFlags flags) : QMdiSubWindow(nullptr, flags) {}

void afx::ChildFrameWidget::setVisible(bool visible)
{
    // Outside an MdiArea the cast gives null, and just the plain show or hide remains.
    if (auto* area = qobject_cast<MdiArea*>(mdiArea()))
        area->GiveBack(*this);
    QMdiSubWindow::setVisible(visible);
}

void afx::ChildFrameWidget::closeEvent(QCloseEvent* event)
{
    AskFrameToClose(this, event);
}
