// Document templates: one document type, with the classes of its document,
// frame and view, and its resource id (the document strings, the menu and
// the icon of its windows).
//
// The document string holds seven fields separated by "\n": window title,
// document name, new-file name, filter name, filter extension, registry
// type id and registry type name.
//
// CMultiDocTemplate opens each document in a window of its own:
// OpenDocumentFile creates the document and its frame with the view (a
// frame style with WS_VISIBLE shows it at once), has the document open the
// file, destroys the frame again when that fails, and otherwise sets the
// document's path and runs the frame's initial update.
#pragma once

#include "afx/cmdtarget.h"

#include <string>
#include <vector>

class CDocument;
class CFrameWnd;

class CDocTemplate : public CCmdTarget {
public:
    static const CRuntimeClass classCDocTemplate;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCDocTemplate; }

    enum DocStringIndex {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName,
    };

    // How well a file suits this template.
    enum Confidence {
        noAttempt,
        yesAttemptForeign,
        yesAttemptNative,
        yesAlreadyOpen,
    };

    ~CDocTemplate() override;

    UINT GetResourceId() const { return m_nIDResource; }
    // FALSE (and an empty string) for an empty field.
    BOOL GetDocString(std::string& rString, DocStringIndex index) const;

    // Already open (the same canonical path), native (the filter
    // extension), or foreign: the template would still try it.
    virtual Confidence MatchDocType(LPCTSTR lpszPathName, CDocument*& rpDocMatch);

    virtual CDocument* CreateNewDocument();
    // A new frame (with its view) on pDoc; pOther is a frame to copy from.
    virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
    virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);
    // Opens lpszPathName in a new document.
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) = 0;

    virtual void AddDocument(CDocument* pDoc);
    virtual void RemoveDocument(CDocument* pDoc);
    const std::vector<CDocument*>& GetDocuments() const { return m_docList; }
    void CloseAllDocuments(BOOL bEndSession);

protected:
    CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                 const CRuntimeClass* pViewClass);

    UINT m_nIDResource;
    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;
    std::string m_strDocStrings;
    std::vector<CDocument*> m_docList;
};

class CMultiDocTemplate : public CDocTemplate {
public:
    static const CRuntimeClass classCMultiDocTemplate;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCMultiDocTemplate; }

    CMultiDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                      const CRuntimeClass* pViewClass);

    CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
};
