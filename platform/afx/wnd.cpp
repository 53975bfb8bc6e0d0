#include "afx/wnd.h"

#include "afx/frame.h"
#include "dialogbuilder.h"
#include "displayflush.h"
#include "mdiarea.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <unordered_map>
#include <vector>

const CRuntimeClass CWnd::classCWnd = CRuntimeClass::Named("CWnd", &CCmdTarget::classCCmdTarget);

namespace {

// The framework's map from widgets to window objects. A widget has at most
// one window object: a permanent one (frames, views, attached controls) or
// a temporary one made by FromHandle for a widget nobody attached, which
// lives as long as the widget.
struct WindowEntry {
    // Not owned through this pointer; for a temporary window it points to the same object as the
    // next field.
    CWnd* wnd = nullptr;
    std::unique_ptr<CWnd> temporary;
    QMetaObject::Connection destroyed;
};

// Never destroyed: widgets may outlive the program's static objects.
std::unordered_map<const QObject*, WindowEntry>& WindowMap()
{
    static auto* map = new std::unordered_map<const QObject*, WindowEntry>;
    return *map;
}

CWnd* Lookup(const QObject* widget)
{
    const auto found = WindowMap().find(widget);
    return found == WindowMap().end() ? nullptr : found->second.wnd;
}

CWnd* Permanent(const QObject* widget)
{
    const auto found = WindowMap().find(widget);
    return found == WindowMap().end() || found->second.temporary ? nullptr : found->second.wnd;
}

// The widgets of a tree that have permanent window objects, each after its
// ancestors.
std::vector<QPointer<QWidget>> WindowTree(QWidget* root)
{
    // QPointers, because the handlers DestroyWindow runs over this list may delete widgets in it.
    // The root is listed even without a permanent window.
    std::vector<QPointer<QWidget>> tree{root};
    for (QWidget* child : root->findChildren<QWidget*>())
        if (Permanent(child))
            tree.emplace_back(child);
    return tree;
}

} // namespace

CWnd::~CWnd()
{
    if (!m_pWidget)
        return;
    QWidget* widget = m_pWidget;
    const bool owned = m_bOwnsWidget;
    // Unbind clears both members, hence the copies above. It also disconnects the destroyed
    // signal, so the delete below does not call back into the map.
    Unbind();
    if (owned)
        delete widget;
}

HWND CWnd::GetSafeHwnd() const
{
    return reinterpret_cast<HWND>(m_pWidget);
}

// A temporary result dies with its widget, or as soon as another window is attached to that
// widget, so callers should not keep it.
CWnd* CWnd::FromHandle(HWND hWnd)
{
    auto* widget = reinterpret_cast<QWidget*>(hWnd);
    if (!widget)
        return nullptr;
    if (CWnd* wnd = Lookup(widget))
        return wnd;
    auto temporary = std::make_unique<CWnd>();
    CWnd* wnd = temporary.get();
    wnd->Bind(widget, false);
    // Stored only after Bind, which resets the entry's temporary.
    WindowMap()[widget].temporary = std::move(temporary);
    return wnd;
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    return Permanent(reinterpret_cast<QWidget*>(hWnd));
}

void CWnd::Attach(QWidget* widget)
{
    Bind(widget, false);
}

void CWnd::AttachCreated(QWidget* widget)
{
    Bind(widget, true);
}

QWidget* CWnd::Detach()
{
    QWidget* widget = m_pWidget;
    Unbind();
    return widget;
}

void CWnd::Bind(QWidget* widget, bool owned)
{
    Unbind();
    if (!widget)
        return;
    WindowEntry& entry = WindowMap()[widget];
    // The former window must forget the widget before the reset below: a temporary's destructor
    // would otherwise unbind and erase the very entry in use here.
    if (entry.wnd && entry.wnd != this) {
        entry.wnd->m_pWidget = nullptr;
        entry.wnd->m_bOwnsWidget = false;
    }
    entry.temporary.reset();
    // An entry taken over from another window already has its connection; a second one would
    // report the widget's end twice.
    if (!entry.destroyed)
        entry.destroyed = QObject::connect(widget, &QObject::destroyed, &CWnd::OnWidgetDestroyed);
    entry.wnd = this;
    m_pWidget = widget;
    m_bOwnsWidget = owned;
}

void CWnd::Unbind()
{
    if (!m_pWidget)
        return;
    const auto found = WindowMap().find(m_pWidget);
    if (found != WindowMap().end() && found->second.wnd == this) {
        QObject::disconnect(found->second.destroyed);
        WindowMap().erase(found);
    }
    m_pWidget = nullptr;
    m_bOwnsWidget = false;
}

// A widget went away without DestroyWindow (its parent was deleted, or the
// application ended): its window object forgets it.
void CWnd::OnWidgetDestroyed(QObject* widget)
{
    const auto found = WindowMap().find(widget);
    if (found == WindowMap().end())
        return;
    if (found->second.wnd)
        found->second.wnd->m_pWidget = nullptr;
    // Moved out so that the entry has left the map before a temporary window is destroyed, at the
    // end of this function.
    WindowEntry gone = std::move(found->second);
    WindowMap().erase(found);
}

BOOL CWnd::DestroyWindow()
{
    QWidget* widget = m_pWidget;
    if (!widget)
        return FALSE;
    const bool owned = m_bOwnsWidget;
    const std::vector<QPointer<QWidget>> tree = WindowTree(widget);

    for (const QPointer<QWidget>& member : tree)
        if (CWnd* wnd = member ? Permanent(member) : nullptr)
            wnd->OnDestroy();
    for (auto member = tree.rbegin(); member != tree.rend(); ++member) {
        CWnd* wnd = *member ? Permanent(*member) : nullptr;
        if (!wnd)
            continue;
        wnd->Unbind();
        wnd->PostNcDestroy(); // may delete wnd, this included
    }

    if (owned) {
        // A document window leaves the area's list now, and Qt's own when it
        // is deleted. While the main window closes (hidden already) the
        // area keeps its windows as they are and deletes them with itself,
        // all at once.
        auto* subWindow = qobject_cast<QMdiSubWindow*>(widget);
        auto* area = subWindow ? qobject_cast<afx::MdiArea*>(subWindow->mdiArea()) : nullptr;
        if (area)
            area->RemoveWindow(*subWindow);
        if (!area || !area->IsClosingAll()) {
            widget->hide();
            widget->deleteLater();
        }
    }
    return TRUE;
}

CWnd* CWnd::GetDlgItem(int nID) const
{
    if (!m_pWidget)
        return nullptr;
    return FromHandle(reinterpret_cast<HWND>(afx::FindControl(m_pWidget, nID)));
}

int CWnd::GetDlgCtrlID() const
{
    // A widget without the property yields an invalid QVariant, which converts to 0.
    return m_pWidget ? m_pWidget->property(afx::kControlIdProperty).toInt() : 0;
}

CFrameWnd* CWnd::GetParentFrame() const
{
    if (!m_pWidget)
        return nullptr;
    // Starts at the parent, so a frame is not its own parent frame.
    for (QWidget* ancestor = m_pWidget->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        CWnd* wnd = Permanent(ancestor);
        if (wnd && wnd->IsKindOf(&CFrameWnd::classCFrameWnd))
            return static_cast<CFrameWnd*>(wnd);
    }
    return nullptr;
}

BOOL CWnd::ShowWindow(int nCmdShow)
{
    if (!m_pWidget)
        return FALSE;
    const BOOL wasVisible = m_pWidget->isVisible();
    // Every command other than SW_HIDE just shows the widget. The result is the earlier
    // visibility, which is false too when an ancestor was hidden.
    m_pWidget->setVisible(nCmdShow != SW_HIDE);
    return wasVisible;
}

// Paints what needs painting now, as the window system's UpdateWindow
// does, and sends it to the display at once: the message loop may not run
// again before a long piece of work is over. A document window is painted
// with its frame.
void CWnd::UpdateWindow()
{
    if (!m_pWidget)
        return;
    QWidget* painted = m_pWidget;
    for (QWidget* outer = m_pWidget->parentWidget(); outer && !outer->isWindow(); outer = outer->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(outer)) {
            painted = outer;
            break;
        }
    painted->repaint();
    afx::FlushDisplay();
}

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    if (!m_pWidget)
        return FALSE;
    // The result tells whether the window was disabled before, not whether the call succeeded.
    const BOOL wasDisabled = !m_pWidget->isEnabled();
    m_pWidget->setEnabled(bEnable);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const
{
    return m_pWidget && m_pWidget->isEnabled();
}

BOOL CWnd::IsWindowVisible() const
{
    return m_pWidget && m_pWidget->isVisible();
}

std::string CWnd::GetWindowText() const
{
    if (!m_pWidget)
        return {};
    QString value;
    if (auto* button = qobject_cast<QAbstractButton*>(m_pWidget))
        value = button->text();
    else if (auto* label = qobject_cast<QLabel*>(m_pWidget))
        value = label->text();
    else if (auto* group = qobject_cast<QGroupBox*>(m_pWidget))
        value = group->title();
    else
        value = m_pWidget->windowTitle();
    return value.toStdString();
}

void CWnd::SetAccessibleName(const std::string& name)
{
    if (m_pWidget)
        m_pWidget->setAccessibleName(QString::fromStdString(name));
}

void CWnd::DragAcceptFiles(BOOL bAccept)
{
    if (m_pWidget)
        m_pWidget->setAcceptDrops(bAccept);
}

LRESULT CWnd::SendMessage(UINT, WPARAM, LPARAM)
{
    return 0;
}
