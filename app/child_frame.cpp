/*
 * Gives document windows a fixed style as they are created.
 */
#include "app/child_frame.h"

const CRuntimeClass CChildFrame::classCChildFrame =
    CRuntimeClass::Dynamic<CChildFrame>("CChildFrame", &CMDIChildWnd::classCMDIChildWnd);

BOOL CChildFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CMDIChildWnd::PreCreateWindow(cs))
        return FALSE;
    // Assigned rather than or-ed, and after the base call, so no style bit the base chose
    // survives.
    cs.style = WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | FWS_ADDTOTITLE;
    return TRUE;
}
