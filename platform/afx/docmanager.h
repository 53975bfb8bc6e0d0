// CDocManager: the application's document templates, and opening a file
// with the template that suits it best. A path already open (compared in
// its canonical absolute form) activates that document's window instead of
// being read again.
#pragma once

#include "wintypes/wintypes.h"

#include <memory>
#include <vector>

class CDocTemplate;
class CDocument;

class CDocManager {
public:
    CDocManager();
    ~CDocManager();
    CDocManager(const CDocManager&) = delete;
    CDocManager& operator=(const CDocManager&) = delete;

    void AddDocTemplate(std::unique_ptr<CDocTemplate> pTemplate);
    const std::vector<std::unique_ptr<CDocTemplate>>& GetTemplates() const { return m_templateList; }

    CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
    BOOL SaveAllModified();
    void CloseAllDocuments(BOOL bEndSession);
    int GetOpenDocumentCount() const;

private:
    std::vector<std::unique_ptr<CDocTemplate>> m_templateList;
};
