// CView: a window showing one document inside a frame.
//
// The frame creates the view from its run-time class when the document
// template builds a new window; the view joins its document then and leaves
// it when destroyed (the last view leaving closes the document). Commands
// reach the view first, then its document and the document's template.
#pragma once

#include "afx/wnd.h"

class CDocument;
struct CCreateContext;

class CView : public CWnd {
public:
    static const CRuntimeClass classCView;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCView; }

    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    // Makes the view's widget, hands it to the frame and joins the
    // context's document.
    virtual BOOL Create(CFrameWnd* pParentFrame, UINT nID, CCreateContext* pContext);

    // Runs once, when the frame that holds the view first shows its
    // document.
    virtual void OnInitialUpdate() {}
    virtual void OnActivateView(BOOL, CView*, CView*) {}

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo = nullptr) override;

protected:
    CView() = default;
    // The widget the view draws in; a plain widget by default.
    virtual QWidget* CreateViewWidget();
    void OnDestroy() override;
    void PostNcDestroy() override;

    CDocument* m_pDocument = nullptr;

private:
    friend class CDocument;
};
