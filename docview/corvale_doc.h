// CCorvaleDoc: one open wave file. Its whole content is the sound buffer
// made from the file on the application's sound device; it is never edited,
// saved or marked modified. Any file opens as a wave document, whether or
// not it holds a usable wave: the sound buffer then simply has no buffer.
#pragma once

#include "afx/doc.h"
#include "sound/soundbuffer.h"

#include <memory>

class CCorvaleDoc : public CDocument {
public:
    static const CRuntimeClass classCCorvaleDoc;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCCorvaleDoc; }

    CCorvaleDoc() = default;
    // Deleting the sound stops it and releases the device's buffer.
    ~CCorvaleDoc() override;

    // The framework's open check first (its FALSE refuses the document),
    // then the sound from the same path; TRUE whatever the sound made of it.
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    // The samples are read by the sound buffer, not through the archive.
    void Serialize(CArchive& ar) override;

    // Null until the document is opened.
    std::unique_ptr<CSoundBuffer> m_pSound;
};
