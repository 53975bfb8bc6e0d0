// CMainFrame: the program's main window, a multiple-document frame whose
// title is string 128 ("Corvale Ver 2.0").
#pragma once

#include "mdiframe.h"

class CMainFrame : public CMDIFrameWnd {
public:
    static const CRuntimeClass classCMainFrame;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCMainFrame; }

    CMainFrame() = default;
};
