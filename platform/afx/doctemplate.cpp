#include "afx/doctemplate.h"

#include "afx/createstruct.h"
#include "afx/doc.h"
#include "afx/frame.h"
#include "afx/resources.h"
#include "afx/waitcursor.h"
#include "files/pathnames.h"

#include <algorithm>
#include <cctype>
#include <memory>

const CRuntimeClass CDocTemplate::classCDocTemplate =
    CRuntimeClass::Named("CDocTemplate", &CCmdTarget::classCCmdTarget);
const CRuntimeClass CMultiDocTemplate::classCMultiDocTemplate =
    CRuntimeClass::Named("CMultiDocTemplate", &CDocTemplate::classCDocTemplate);

namespace {

std::string Field(const std::string& strings, int index)
{
    std::size_t begin = 0;
    for (int skip = 0; skip < index; ++skip) {
        begin = strings.find('\n', begin);
        if (begin == std::string::npos)
            return {};
        ++begin;
    }
    // The last field has no newline after it: find gives npos, and substr cuts the huge length to
    // what is left. In "A\nB", index 1 starts at 2 and yields "B"; index 2 finds no further
    // newline and yields an empty string.
    return strings.substr(begin, strings.find('\n', begin) - begin);
}

bool EndsWithNoCase(const std::string& text, const std::string& suffix)
{
    // The size test comes first because std::equal reads as many characters of text as suffix has.
    return text.size() >= suffix.size() &&
           std::equal(suffix.rbegin(), suffix.rend(), text.rbegin(), [](char a, char b) {
               // A plain char can be negative, which tolower does not accept, hence the casts.
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

} // namespace

CDocTemplate::CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                           const CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource)
    , m_pDocClass(pDocClass)
    , m_pFrameClass(pFrameClass)
    , m_pViewClass(pViewClass)
    , m_strDocStrings(afx::LoadString(nIDResource))
{
}

// Documents still open when the template goes are let go of, not deleted:
// they are the application's to close first.
CDocTemplate::~CDocTemplate()
{
    for (CDocument* document : m_docList)
        document->m_pDocTemplate = nullptr;
}

BOOL CDocTemplate::GetDocString(std::string& rString, DocStringIndex index) const
{
    rString = Field(m_strDocStrings, index);
    return !rString.empty();
}

CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCTSTR lpszPathName, CDocument*& rpDocMatch)
{
    rpDocMatch = nullptr;
    const std::string path = files::CanonicalPath(lpszPathName ? lpszPathName : "");
    for (CDocument* document : m_docList)
        if (document->GetPathName() == path) {
            rpDocMatch = document;
            return yesAlreadyOpen;
        }
    std::string extension;
    if (GetDocString(extension, filterExt) && EndsWithNoCase(path, extension))
        return yesAttemptNative;
    return yesAttemptForeign;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    CObject* object = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
    auto* document = dynamic_cast<CDocument*>(object);
    if (!document) {
        // An object of some other class is discarded; with none, deleting null does nothing.
        delete object;
        return nullptr;
    }
    AddDocument(document);
    return document;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther)
{
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;

    // Held here because a failed LoadFrame leaves the frame undeleted.
    std::unique_ptr<CObject> object(m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr);
    auto* frame = dynamic_cast<CFrameWnd*>(object.get());
    if (!frame || !frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
        return nullptr;
    object.release();
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

void CDocTemplate::AddDocument(CDocument* pDoc)
{
    m_docList.push_back(pDoc);
    pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc)
{
    std::erase(m_docList, pDoc);
    pDoc->m_pDocTemplate = nullptr;
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    // Closing must take the document off the list, which its destructor does; the front is then
    // the next one.
    while (!m_docList.empty())
        m_docList.front()->OnCloseDocument();
}

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                                     const CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible)
{
    CDocument* document = CreateNewDocument();
    if (!document)
        return nullptr;

    // Until it has a view the document does not close itself.
    const BOOL autoDelete = document->m_bAutoDelete;
    document->m_bAutoDelete = FALSE;
    CFrameWnd* frame = CreateNewFrame(document, nullptr);
    document->m_bAutoDelete = autoDelete;
    if (!frame) {
        delete document;
        return nullptr;
    }

    // A document is known by its path from the moment its opening starts,
    // so that opening the path again meanwhile (from inside a message box
    // the opening shows) finds it instead of reading the file twice.
    document->SetPathName(lpszPathName, FALSE);
    // The new window shows before the file is read, painted, with the busy
    // cursor over the program until the reading is over.
    frame->UpdateWindow();
    CWaitCursor wait;
    if (!document->OnOpenDocument(lpszPathName)) {
        // Destroying the frame removes the view, which closes the document.
        frame->DestroyWindow();
        return nullptr;
    }
    document->SetPathName(lpszPathName);

    InitialUpdateFrame(frame, document, bMakeVisible);
    return document;
}
