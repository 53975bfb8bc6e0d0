/*
 * Registers the document class and, on opening, builds the sound from the path once the framework
 * has accepted it.
 */
#include "docview/corvale_doc.h"

#include "app/app_sound_device.h"

namespace {

// Volume, pan, frequency and 3D control for every document's buffer.
constexpr DWORD kSoundFlags = DSBCAPS_CTRL3D | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
// The four flags are 0x10, 0x20, 0x40 and 0x80, which add up to 0xF0.
static_assert(kSoundFlags == 0xF0);

} // namespace

const CRuntimeClass CCorvaleDoc::classCCorvaleDoc =
    CRuntimeClass::Dynamic<CCorvaleDoc>("CCorvaleDoc", &CDocument::classCDocument);

CCorvaleDoc::~CCorvaleDoc() = default;

BOOL CCorvaleDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    if (!CDocument::OnOpenDocument(lpszPathName))
        return FALSE;
    // A sound from an earlier open is deleted only after the new one has been constructed.
    m_pSound = std::make_unique<CSoundBuffer>(lpszPathName, AppSoundDevice(), kSoundFlags);
    return TRUE;
}

void CCorvaleDoc::Serialize(CArchive&) {}
