#include "coveredwindows.h"

#include <QMdiSubWindow>
#include <algorithm>
#include <array>
#include <cstddef>

namespace {

// How many of the windows in view above a window it is compared with: the
// topmost ones, which cover most (a cascade repeats every few windows).
constexpr std::size_t kComparedAbove = 32;

} // namespace

void afx::CoveredWindows::SetAsideCovered(const QObjectList& stack,
                                          const std::function<bool(const QMdiSubWindow&)>& holds,
                                          const QMdiSubWindow* keptInView)
{
    std::array<const QMdiSubWindow*, kComparedAbove> above{};
    std::size_t inView = 0;
    for (auto child = stack.rbegin(); child != stack.rend(); ++child) {
        auto* subWindow = qobject_cast<QMdiSubWindow*>(*child);
        // Hidden: hidden by the program, set aside already, or not yet shown.
        if (!subWindow || subWindow->isHidden() || !holds(*subWindow))
            continue;
        const QRect geometry = subWindow->geometry();
        const auto covering =
            std::find_if(above.begin(), above.begin() + inView,
                         [&geometry](const QMdiSubWindow* over) { return over->geometry().contains(geometry); });
        if (covering != above.begin() + inView && subWindow != keptInView && !subWindow->isMinimized() &&
            !subWindow->isMaximized()) {
            m_covering.insert(*covering);
            SetAside(*subWindow);
        } else if (inView < above.size()) {
            above[inView++] = subWindow;
        }
    }
}

void afx::CoveredWindows::SetAside(QMdiSubWindow& subWindow)
{
    subWindow.setAttribute(Qt::WA_WState_Visible, false);
    subWindow.setAttribute(Qt::WA_WState_Hidden, true);
    m_setAside.emplace(&subWindow, &subWindow);
}

// Shown again as Qt left it: visible when the area is.
void afx::CoveredWindows::Restore(QMdiSubWindow& subWindow)
{
    subWindow.setAttribute(Qt::WA_WState_Hidden, false);
    const QWidget* parent = subWindow.parentWidget();
    subWindow.setAttribute(Qt::WA_WState_Visible, parent && parent->isVisible());
}

void afx::CoveredWindows::GiveBack(QMdiSubWindow& subWindow)
{
    if (m_setAside.erase(&subWindow) != 0)
        Restore(subWindow);
}

void afx::CoveredWindows::GiveBackAll()
{
    for (const auto& [key, subWindow] : m_setAside)
        Restore(*subWindow);
    m_setAside.clear();
    m_covering.clear();
}

void afx::CoveredWindows::Forget(const QObject* subWindow)
{
    m_setAside.erase(subWindow);
    m_covering.erase(subWindow);
}
