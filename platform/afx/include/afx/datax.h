// Dialog data exchange: copying between a form's or dialog's controls and
// the member variables that mirror them.
//
// A window's DoDataExchange lists its DDX_ calls; UpdateData(FALSE) runs
// them to show the members in the controls, UpdateData(TRUE) to read the
// controls back into the members. Controls are found by id among the
// window's widgets; a missing control leaves its member as it is.
#pragma once

#include "afx/wnd.h"

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

    BOOL m_bSaveAndValidate; // TRUE: controls to members; FALSE: members to controls
    CWnd* m_pDlgWnd;         // the window whose controls are exchanged
};

// Attaches rControl to the control with id nIDC, the first time only.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

// A check box's state (BST_UNCHECKED or BST_CHECKED).
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);

// A slider's position.
void DDX_Slider(CDataExchange* pDX, int nIDC, int& value);
