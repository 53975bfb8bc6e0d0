/*
 * Moves values between a dialog's controls and its variables. UpdateData passes a CDataExchange to
 * DoDataExchange, whose overrides call the DDX functions; m_bSaveAndValidate set means control to
 * variable, clear means the reverse.
 */
#include "afx/datax.h"

#include "afx/controls.h"
#include "dialogbuilder.h"

#include <QAbstractButton>
#include <QAbstractSlider>

namespace {

template <class Widget>
Widget* ControlOf(const CDataExchange* pDX, int nIDC)
{
    return qobject_cast<Widget*>(afx::FindControl(pDX->m_pDlgWnd->GetWidget(), nIDC));
}

} // namespace

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // The exchange runs more than once per dialog, so a control attached by an earlier pass is
    // kept.
    if (rControl.GetWidget())
        return;
    if (QWidget* control = afx::FindControl(pDX->m_pDlgWnd->GetWidget(), nIDC))
        rControl.Attach(control);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    auto* button = ControlOf<QAbstractButton>(pDX, nIDC);
    // A missing control, or one of another type, leaves value untouched.
    if (!button)
        return;
    if (pDX->m_bSaveAndValidate)
        value = afx::CheckStateOf(*button);
    else
        afx::SetCheckState(*button, value);
}

void DDX_Slider(CDataExchange* pDX, int nIDC, int& value)
{
    auto* slider = ControlOf<QAbstractSlider>(pDX, nIDC);
    if (!slider)
        return;
    if (pDX->m_bSaveAndValidate)
        value = slider->value();
    else
        slider->setValue(value);
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    if (!m_pWidget)
        return FALSE;
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

void CWnd::DoDataExchange(CDataExchange*) {}
