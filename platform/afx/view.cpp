/*
 * Ties a view to its widget, frame and document: Create links them, the destructor leaves the
 * document, and commands the view does not handle go on to the document.
 */
#include "afx/view.h"

#include "afx/createstruct.h"
#include "afx/doc.h"
#include "afx/frame.h"
#include "dialogbuilder.h"

#include <QWidget>

const CRuntimeClass CView::classCView = CRuntimeClass::Named("CView", &CWnd::classCWnd);

CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

BOOL CView::Create(CFrameWnd* pParentFrame, UINT nID, CCreateContext* pContext)
{
    QWidget* widget = CreateViewWidget();
    if (!widget)
        return FALSE;
    widget->setProperty(afx::kControlIdProperty, nID);
    AttachCreated(widget);
    pParentFrame->SetViewWidget(widget);
    if (pContext && pContext->m_pCurrentDoc)
        pContext->m_pCurrentDoc->AddView(this);
    return TRUE;
}

QWidget* CView::CreateViewWidget()
{
    return new QWidget;
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CView::OnDestroy()
{
    // DestroyWindow calls this while the widget is still bound, which GetParentFrame needs to walk
    // up from it.
    if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() == this)
        frame->SetActiveView(nullptr);
}

void CView::PostNcDestroy()
{
    // Views must therefore be made with new, and not touched once DestroyWindow returns.
    delete this;
}
