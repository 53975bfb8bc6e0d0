// The Qt widgets behind frames: they hand the user's closing of a window
// and files dropped on it to the frame object attached to them, which
// decides what happens.
#pragma once

#include <QMainWindow>
#include <QMdiSubWindow>

namespace afx {

class MainFrameWidget : public QMainWindow {
public:
    MainFrameWidget();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QMenu* createPopupMenu() override { return nullptr; }
};

class ChildFrameWidget : public QMdiSubWindow {
public:
    explicit ChildFrameWidget(Qt::WindowFlags flags);

    // A window its area set aside while covered is taken back first, so
    // that Qt shows or hides it from the state the program gave it.
    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;
};

} // namespace afx
