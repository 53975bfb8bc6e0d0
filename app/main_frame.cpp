#include "main_frame.h"

const CRuntimeClass CMainFrame::classCMainFrame = CRuntimeClass::Named("CMainFrame", &CMDIFrameWnd::classCMDIFrameWnd);
