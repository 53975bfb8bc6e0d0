// What a window is created from: the CREATESTRUCT a frame's PreCreateWindow
// may change before its widget exists, and the CCreateContext that tells a
// new frame which document and view it holds.
#pragma once

#include "afx/object.h"

#include <climits>

class CDocTemplate;
class CDocument;
class CFrameWnd;

// Position or size left to the framework.
constexpr int CW_USEDEFAULT = INT_MIN;

struct CREATESTRUCT {
    LPVOID lpCreateParams = nullptr; // the CCreateContext, for frames
    HWND hwndParent = nullptr;
    int cy = CW_USEDEFAULT;
    int cx = CW_USEDEFAULT;
    int y = CW_USEDEFAULT;
    int x = CW_USEDEFAULT;
    DWORD style = 0;
    LPCTSTR lpszName = nullptr;
};
using LPCREATESTRUCT = CREATESTRUCT*;

struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};
