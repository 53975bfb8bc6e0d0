/*
 * Builds a view's widget from a dialog template and passes what its controls report on to the
 * command route. The size found while building is kept, so that the parent frame can later be
 * fitted to the form. Clicks and notifications both leave through OnCmdMsg, told apart by their
 * code.
 */
#include "afx/formview.h"

#include "afx/frame.h"
#include "afx/resources.h"
#include "dialogbuilder.h"

#include <QWidget>
#include <algorithm>

const CRuntimeClass CFormView::classCFormView = CRuntimeClass::Named("CFormView", &CView::classCView);

CFormView::CFormView(UINT nIDTemplate) : m_nIDTemplate(nIDTemplate) {}

QWidget* CFormView::CreateViewWidget()
{
    const afx::DialogTemplate* form = afx::FindDialog(m_nIDTemplate);
    if (!form)
        return nullptr;
    auto* widget = new QWidget;
    const afx::ControlEvents events{
        [this](int nID) { OnControlClicked(nID); },
        [this](int nID, UINT nCode) { OnControlNotify(nID, nCode); },
    };
    const QSize size = afx::BuildDialogControls(widget, *form, events);
    m_cxForm = size.width();
    m_cyForm = size.height();
    widget->resize(size);
    return widget;
}

QSize CFormView::GetFormSize() const
{
    return {m_cxForm, m_cyForm};
}

void CFormView::OnInitialUpdate()
{
    UpdateData(FALSE);
    CView::OnInitialUpdate();
}

void CFormView::ResizeParentToFit(BOOL bShrinkOnly)
{
    CFrameWnd* frame = GetParentFrame();
    if (!frame || !m_pWidget)
        return;
    QSize size = GetFormSize();
    // boundedTo takes the smaller value of each side: a 300x200 form in a 250x400 view gives
    // 250x200.
    if (bShrinkOnly)
        size = size.boundedTo(m_pWidget->size());
    frame->SetClientSize(size);
}

void CFormView::OnControlClicked(int nID)
{
    OnCmdMsg(static_cast<UINT>(nID), CN_COMMAND, nullptr);
}

void CFormView::OnControlNotify(int nID, UINT nCode)
{
    // header and result live on the stack of this call, so a handler must not keep the pointers it
    // gets.
    NMHDR header{reinterpret_cast<HWND>(afx::FindControl(m_pWidget, nID)), static_cast<std::uintptr_t>(nID), nCode};
    LRESULT result = 0;
    AFX_NOTIFY notify{&header, &result};
    OnCmdMsg(static_cast<UINT>(nID), CN_NOTIFY, &notify);
}
