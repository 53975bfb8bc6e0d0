/*
 * Spreads application-wide requests over the document templates it owns: opening a path, saving,
 * closing and counting. Opening asks the templates, in the order they were added, how well the
 * path suits them, then either activates the open document's frame or hands the canonical path to
 * the best match.
 */
#include "docmanager.h"

#include "afx/app.h"
#include "afx/doc.h"
#include "afx/doctemplate.h"
#include "afx/frame.h"
#include "afx/view.h"
#include "files/pathnames.h"

CDocManager::CDocManager() = default;
CDocManager::~CDocManager() = default;

void CDocManager::AddDocTemplate(std::unique_ptr<CDocTemplate> pTemplate)
{
    m_templateList.push_back(std::move(pTemplate));
}

CDocument* CDocManager::OpenDocumentFile(LPCTSTR lpszFileName)
{
    const std::string path = files::CanonicalPath(lpszFileName ? lpszFileName : "");
    CDocTemplate* best = nullptr;
    CDocument* open = nullptr;
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    for (const auto& docTemplate : m_templateList) {
        CDocument* match = nullptr;
        const CDocTemplate::Confidence confidence = docTemplate->MatchDocType(path.c_str(), match);
        // Strictly greater, so on a tie the template added first wins: of two answering
        // yesAttemptNative, the earlier one opens the file.
        if (confidence > bestMatch) {
            bestMatch = confidence;
            best = docTemplate.get();
            open = match;
        }
        if (confidence == CDocTemplate::yesAlreadyOpen)
            break;
    }

    if (open) {
        if (!open->GetViews().empty())
            if (CFrameWnd* frame = open->GetViews().front()->GetParentFrame()) {
                frame->ActivateFrame();
                CWinApp* app = AfxGetApp();
                auto* mainFrame = app ? dynamic_cast<CFrameWnd*>(app->m_pMainWnd) : nullptr;
                // The document's frame may differ from the main frame, which is then activated as
                // well, unless it is hidden.
                if (mainFrame && mainFrame != frame && mainFrame->IsWindowVisible())
                    mainFrame->ActivateFrame();
            }
        return open;
    }
    // Null when no template rated the path above noAttempt, as with an empty list.
    return best ? best->OpenDocumentFile(path.c_str()) : nullptr;
}

BOOL CDocManager::SaveAllModified()
{
    // The first refusal ends the walk, so later documents are not asked.
    for (const auto& docTemplate : m_templateList)
        for (CDocument* document : docTemplate->GetDocuments())
            if (!document->SaveModified())
                return FALSE;
    return TRUE;
}

void CDocManager::CloseAllDocuments(BOOL bEndSession)
{
    for (const auto& docTemplate : m_templateList)
        docTemplate->CloseAllDocuments(bEndSession);
}

int CDocManager::GetOpenDocumentCount() const
{
    int count = 0;
    for (const auto& docTemplate : m_templateList)
        count += static_cast<int>(docTemplate->GetDocuments().size());
    return count;
}
