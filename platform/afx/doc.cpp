/*
 * Ties a document to its views and the frames around them, and decides when the document ends.
 * Adding or removing a view sets the view's back pointer, then either renumbers the frame titles
 * or, once the list is empty with m_bAutoDelete set, closes the document. Closing destroys the
 * frames, empties the contents and may delete the object, so a caller must not use it afterwards.
 * Commands that the document does not handle go on to its template.
 */
#include "afx/doc.h"

#include "afx/app.h"
#include "afx/commandids.h"
#include "afx/doctemplate.h"
#include "afx/frame.h"
#include "afx/messagebox.h"
#include "afx/view.h"
#include "archive.h"
#include "files/fileopen.h"
#include "files/pathnames.h"

#include <algorithm>

const CRuntimeClass CDocument::classCDocument = CRuntimeClass::Named("CDocument", &CCmdTarget::classCCmdTarget);

const AFX_MSGMAP* CDocument::GetThisMessageMap()
{
    using Map = afx::MessageMapOf<CDocument>;
    static constexpr AFX_MSGMAP_ENTRY entries[] = {
        Map::Command<&CDocument::OnFileClose>(afx::ID_FILE_CLOSE),
    };
    static constexpr AFX_MSGMAP map{&CCmdTarget::GetThisMessageMap, entries};
    return &map;
}

CDocument::~CDocument()
{
    // Views still listed are not destroyed here, only cut loose so that none keeps a pointer to a
    // dead document.
    for (CView* view : m_viewList)
        view->m_pDocument = nullptr;
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCTSTR lpszTitle)
{
    m_strTitle = lpszTitle ? lpszTitle : "";
    UpdateFrameCounts();
}

void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU)
{
    // Stored in canonical form because CDocTemplate::MatchDocType compares this string with a
    // canonical path to find a document already open.
    m_strPathName = files::CanonicalPath(lpszPathName ? lpszPathName : "");
    SetTitle(files::FileNameOf(m_strPathName).c_str());
    if (bAddToMRU)
        if (CWinApp* app = AfxGetApp())
            app->AddToRecentFileList(m_strPathName.c_str());
}

void CDocument::AddView(CView* pView)
{
    m_viewList.push_back(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView)
{
    const auto found = std::find(m_viewList.begin(), m_viewList.end(), pView);
    if (found == m_viewList.end())
        return;
    m_viewList.erase(found);
    pView->m_pDocument = nullptr;
    // May end in "delete this", so no member can be touched after this call.
    OnChangedViewList();
}

void CDocument::OnChangedViewList()
{
    if (m_viewList.empty() && m_bAutoDelete) {
        OnCloseDocument();
        return;
    }
    UpdateFrameCounts();
}

void CDocument::UpdateFrameCounts()
{
    std::vector<CFrameWnd*> frames;
    for (CView* view : m_viewList)
        if (CFrameWnd* frame = view->GetParentFrame();
            frame && std::find(frames.begin(), frames.end(), frame) == frames.end())
            frames.push_back(frame);
    int number = 1;
    for (CFrameWnd* frame : frames) {
        // Two frames get 1 and 2; a frame left alone goes back to -1.
        frame->m_nWindow = frames.size() > 1 ? number++ : -1;
        frame->OnUpdateFrameTitle(TRUE);
    }
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd)
        if (auto* mainFrame = dynamic_cast<CFrameWnd*>(app->m_pMainWnd))
            mainFrame->OnUpdateFrameTitle(TRUE);
}

BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName)
{
    std::string message;
    const files::UniqueFile file = files::OpenForReading(lpszPathName ? lpszPathName : "", message);
    if (!file) {
        AfxMessageBox(message.c_str(), MB_OK);
        return FALSE;
    }
    // Emptied only once the file is open, so a path that cannot be opened leaves the old contents
    // in place.
    DeleteContents();
    CArchive archive(file.get(), CArchive::load);
    Serialize(archive);
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument()
{
    // The frames go first, without this object deleting itself as each
    // view leaves.
    const BOOL autoDelete = m_bAutoDelete;
    // Otherwise the last RemoveView would enter this function again through OnChangedViewList and
    // delete the object while the loop still runs.
    m_bAutoDelete = FALSE;
    while (!m_viewList.empty()) {
        CView* view = m_viewList.front();
        if (CFrameWnd* frame = view->GetParentFrame())
            frame->DestroyWindow();
        else
            view->DestroyWindow();
        // The loop ends only on an empty list, so a view still at the front is taken out here.
        if (!m_viewList.empty() && m_viewList.front() == view)
            RemoveView(view);
    }
    m_bAutoDelete = autoDelete;
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

void CDocument::Serialize(CArchive&) {}

BOOL CDocument::SaveModified()
{
    return TRUE;
}

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrame)
{
    // While another frame shows the document, closing this one needs no question about saving.
    for (CView* view : m_viewList)
        if (view->GetParentFrame() != pFrame)
            return TRUE;
    return SaveModified();
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CDocument::OnFileClose()
{
    if (SaveModified())
        OnCloseDocument();
}
