/*
 * Puts the area of the document windows into the main window and turns WM_MDINEXT into a step
 * between them.
 */
#include "afx/mdiclient.h"

#include "afx/frame.h"
#include "mdiarea.h"

#include <QMainWindow>

BOOL CMDIClient::Create(CFrameWnd* pFrame)
{
    auto* window = qobject_cast<QMainWindow*>(pFrame->GetWidget());
    if (!window)
        return FALSE;
    auto* area = new afx::MdiArea(window);
    window->setCentralWidget(area);
    AttachCreated(area);
    return TRUE;
}

afx::MdiArea* CMDIClient::GetArea() const
{
    return qobject_cast<afx::MdiArea*>(m_pWidget);
}

// The step starts from the active window, whatever wParam holds; a nonzero lParam goes backwards.
LRESULT CMDIClient::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    afx::MdiArea* area = GetArea();
    if (message != WM_MDINEXT || !area)
        return CWnd::SendMessage(message, wParam, lParam);
    // A sole visible window that is already active comes back as its own neighbour and is left
    // alone.
    if (QMdiSubWindow* next = area->NextWindow(lParam != 0); next && next != area->ActiveWindow())
        area->Activate(next, true);
    return 0;
}

// Yields 0 when no CWnd is found for the handle.
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* wnd = CWnd::FromHandle(hWnd);
    return wnd ? wnd->SendMessage(message, wParam, lParam) : 0;
}
