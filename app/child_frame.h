// CChildFrame: the window of one wave document: no sizing border and no
// minimize or maximize box (the form decides its size), shown as soon as it
// is created.
#pragma once

#include "afx/mdichild.h"

class CChildFrame : public CMDIChildWnd {
public:
    static const CRuntimeClass classCChildFrame;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCChildFrame; }

    CChildFrame() = default;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
};
