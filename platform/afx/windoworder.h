// The document windows of an MDI area in the order they were added, kept
// up to date as windows come and go, so that the Window menu reads its
// first few entries without walking every open window: adding, removing
// and reading the front cost the same with ten thousand windows as with
// ten.
//
// It watches the area's viewport, which every QMdiSubWindow joins when it
// is added and leaves when it is destroyed or taken out of the area.
#pragma once

#include <QObject>
#include <QPointer>

#include <cstddef>
#include <list>
#include <unordered_map>
#include <vector>

class QMdiSubWindow;

namespace afx {

class MdiArea;

class WindowOrder : public QObject {
public:
    // Watches `area` for as long as both live; a child of the area.
    explicit WindowOrder(MdiArea& area);

    // The first `count` windows the area shows, in order.
    std::vector<QMdiSubWindow*> First(std::size_t count) const;
    // Every window the area shows, in order.
    std::vector<QMdiSubWindow*> All() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Windows = std::list<QPointer<QMdiSubWindow>>;

    const MdiArea& m_area;
    Windows m_windows;
    std::unordered_map<const QObject*, Windows::iterator> m_positions;
};

} // namespace afx
