// CMDIClient: the MDI client window of a main frame, the area the document
// windows live in (an afx::MdiArea, see mdiarea.h). It answers WM_MDINEXT
// by activating the next window in the activation order (the previous one
// when lParam is non-zero); Qt's part of that activation follows at the
// next turn of the event loop.
#pragma once

#include "afx/wnd.h"

class CFrameWnd;
class QMdiSubWindow;

namespace afx {
class MdiArea;
}

class CMDIClient : public CWnd {
public:
    BOOL Create(CFrameWnd* pFrame);
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) override;
    afx::MdiArea* GetArea() const;
};

// Sends a window message to the window with that handle.
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
