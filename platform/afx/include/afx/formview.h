// CFormView: a view that is a form, built from a dialog template.
//
// The template's controls become child widgets at the pixel positions their
// dialog units give; push-button and check-box clicks arrive in the view's
// message map as commands (CN_COMMAND with the control id) and control
// notifications as CN_NOTIFY with an NMHDR, as in a dialog.
#pragma once

#include "afx/view.h"

class QSize;

class CFormView : public CView {
public:
    static const CRuntimeClass classCFormView;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCFormView; }

    // Shows the members in the controls (UpdateData(FALSE)).
    void OnInitialUpdate() override;

    // Sizes the frame holding the view so that its client area is the form:
    // exactly (bShrinkOnly FALSE), or only where the form is smaller.
    void ResizeParentToFit(BOOL bShrinkOnly = TRUE);

    // The form's size in pixels, once the view exists.
    QSize GetFormSize() const;

protected:
    explicit CFormView(UINT nIDTemplate);
    QWidget* CreateViewWidget() override;

private:
    void OnControlClicked(int nID);
    void OnControlNotify(int nID, UINT nCode);

    UINT m_nIDTemplate;
    int m_cxForm = 0;
    int m_cyForm = 0;
};
