// CDialog: a modal dialog box built from a dialog template.
//
// DoModal builds a QDialog from the template (caption, fixed size from the
// template's dialog units, close button when it has a system menu), runs
// OnInitDialog, and runs the dialog until EndDialog; the window is destroyed
// when DoModal returns. Push buttons send their id as a command through the
// dialog's message map, control notifications likewise; IDOK runs OnOK and
// IDCANCEL (also Escape and the close button) runs OnCancel unless a derived
// map handles them first. Enter presses the default push button.
#pragma once

#include "afx/wnd.h"

#include <memory>

class QDialog;

class CDialog : public CWnd {
public:
    static const CRuntimeClass classCDialog;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCDialog; }

    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Runs the dialog; returns the value given to EndDialog (IDOK or
    // IDCANCEL from the default handlers), or -1 when the template is
    // missing.
    virtual int DoModal();
    void EndDialog(int nResult);

    // Runs UpdateData(FALSE). The focus goes to the first tab stop.
    virtual BOOL OnInitDialog();

    const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }
    static const AFX_MSGMAP* GetThisMessageMap();

protected:
    // OnOK reads the controls (UpdateData(TRUE)) and ends with IDOK; OnCancel
    // ends with IDCANCEL.
    virtual void OnOK();
    virtual void OnCancel();

private:
    void OnControlClicked(int nID);
    void OnControlNotify(int nID, UINT nCode);

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
    std::unique_ptr<QDialog> m_pDialog;
};
