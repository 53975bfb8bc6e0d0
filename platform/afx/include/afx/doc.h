// CDocument: the data of one open file, shown by one or more views.
//
// A document template creates the document and its first frame and view;
// OnOpenDocument opens the file for reading (reporting the framework's own
// message when it cannot) and hands it to Serialize. The document lives
// while it has views: removing the last view closes and deletes it.
#pragma once

#include "afx/cmdtarget.h"

#include <string>
#include <vector>

class CArchive;
class CDocTemplate;
class CFrameWnd;
class CView;

class CDocument : public CCmdTarget {
public:
    static const CRuntimeClass classCDocument;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCDocument; }

    ~CDocument() override;

    const std::string& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCTSTR lpszTitle);
    const std::string& GetPathName() const { return m_strPathName; }
    // Stores the canonical absolute path, titles the document with the
    // file's name and, with bAddToMRU, puts the path on the recent-file list.
    virtual void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE);

    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

    const std::vector<CView*>& GetViews() const { return m_viewList; }
    void AddView(CView* pView);
    void RemoveView(CView* pView);
    // Numbers the document's frames ("name:1", "name:2") when it has more
    // than one, and refreshes their captions.
    void UpdateFrameCounts();

    virtual BOOL OnOpenDocument(LPCTSTR lpszPathName);
    // Destroys every frame showing the document, then deletes it (unless
    // m_bAutoDelete is off).
    virtual void OnCloseDocument();
    virtual void Serialize(CArchive& ar);
    virtual void DeleteContents() {}
    virtual BOOL SaveModified();
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);

    // The document's own map, then its template's.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo = nullptr) override;
    const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }
    static const AFX_MSGMAP* GetThisMessageMap();

    BOOL m_bAutoDelete = TRUE;

protected:
    CDocument() = default;
    virtual void OnChangedViewList();
    void OnFileClose();

private:
    friend class CDocTemplate;

    std::string m_strTitle;
    std::string m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;
    std::vector<CView*> m_viewList;
    BOOL m_bModified = FALSE;
};
