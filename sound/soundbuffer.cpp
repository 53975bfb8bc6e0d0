#include "sound/soundbuffer.h"

#include "afx/messagebox.h"
#include "sound/pcmwaveformat.h"
#include "sound/readonlyfile.h"
#include "sound/wavelayout.h"

#include <algorithm>
#include <string>

namespace {

constexpr LPCTSTR kCreateBufferFailed = "Error - DS - CreateSoundBuffer";
constexpr LPCTSTR kReadingDataFailed = "Error - DS - Reading Data";
constexpr LPCTSTR k3DBufferRefused = "DirectSound3DBuffer not available";
constexpr LPCTSTR kGetStatusFailed = "Error - DS - GetStatus";
constexpr LPCTSTR kPlayFailed = "Error - DS - Play";
constexpr LPCTSTR kStopFailed = "Error - DS - Stop";
// Shown, after the path, for a path that names no regular file.
constexpr LPCTSTR kNotAFile = "\nThis is not a file that can be opened.";

// The samples are copied in stretches of this size, so that a device that
// keeps them in another form needs only a small copy beside the buffer to
// convert them, one that stays in the processor's cache.
constexpr DWORD kStretchBytes = 16 * 1024;

// Reads as much of one locked piece as the file holds, as one item: the
// number of bytes read.
DWORD ReadPiece(std::istream& file, LPVOID pPiece, DWORD dwBytes)
{
    if (dwBytes == 0 || !pPiece)
        return 0;
    file.read(static_cast<char*>(pPiece), static_cast<std::streamsize>(dwBytes));
    return static_cast<DWORD>(file.gcount());
}

} // namespace

CSoundBuffer::CSoundBuffer(LPCTSTR lpszPath, IDirectSound* pDirectSound, DWORD dwFlags)
{
    if (!lpszPath)
        return;
    ReadOnlyFile source(lpszPath);
    if (source.GetState() == ReadOnlyFile::State::NotAFile) {
        AfxMessageBox((std::string(lpszPath) + kNotAFile).c_str(), MB_OK);
        return;
    }
    if (source.GetState() != ReadOnlyFile::State::Open)
        return;
    std::istream file(&source);

    const std::optional<WaveLayout> layout = ReadWaveLayout(file);
    if (!layout)
        return;
    // Samples that are not integer PCM are never played as if they were.
    if (layout->encoding != WaveEncoding::Pcm) {
        AfxMessageBox(kCreateBufferFailed, MB_OK);
        return;
    }

    if (!CreateBuffer(pDirectSound, dwFlags, layout->dwDataSize, layout->dwSamplesPerSec, layout->wBitsPerSample,
                      layout->wBlockAlign, layout->IsStereo()))
        return;

    if (!LoadData(file, layout->dwDataSize, layout->lDataOffset)) {
        AfxMessageBox(kReadingDataFailed, MB_OK);
        return;
    }

    if (dwFlags & DSBCAPS_CTRL3D) {
        LPVOID p3DBuffer = nullptr;
        if (SUCCEEDED(m_pBuffer->QueryInterface(IID_IDirectSound3DBuffer, &p3DBuffer)) && p3DBuffer)
            m_p3DBuffer.reset(static_cast<IDirectSound3DBuffer*>(p3DBuffer));
        else
            AfxMessageBox(k3DBufferRefused, MB_OK);
    }
}

CSoundBuffer::~CSoundBuffer()
{
    Stop();
    m_pBuffer.reset();
    m_p3DBuffer.reset();
}

int CSoundBuffer::CreateBuffer(IDirectSound* pDirectSound, DWORD dwFlags, DWORD dwDataSize, DWORD dwSamplesPerSec,
                               WORD wBitsPerSample, WORD wBlockAlign, BOOL bStereo)
{
    PCMWAVEFORMAT format = MakePcmWaveFormat(dwSamplesPerSec, wBitsPerSample, wBlockAlign, bStereo);

    DSBUFFERDESC description{};
    description.dwSize = DSBUFFERDESC_SIZE;
    description.dwFlags = dwFlags;
    description.dwBufferBytes = dwDataSize;
    description.dwReserved = 0;
    description.lpwfxFormat = &format;

    IDirectSoundBuffer* pBuffer = nullptr;
    if (FAILED(pDirectSound->CreateSoundBuffer(&description, &pBuffer, nullptr)) || !pBuffer) {
        AfxMessageBox(kCreateBufferFailed, MB_OK);
        return FALSE;
    }
    m_pBuffer.reset(pBuffer);
    m_wBlockAlign = wBlockAlign;
    return TRUE;
}

int CSoundBuffer::LoadData(std::istream& file, DWORD dwDataSize, LONG lOffset)
{
    if (!m_pBuffer)
        return FALSE;
    if (lOffset != -1 && !file.seekg(lOffset, std::ios::beg))
        return FALSE;

    // The first stretch is locked from the write cursor, which is the start
    // of a buffer that has not played; the others follow it.
    const DWORD dwStretch =
        m_wBlockAlign ? std::max<DWORD>(kStretchBytes / m_wBlockAlign, 1) * m_wBlockAlign : dwDataSize;
    DWORD dwDone = 0;
    do {
        const DWORD dwBytes = std::min(dwDataSize - dwDone, dwStretch);
        if (!LoadStretch(file, dwDone, dwBytes, dwDone == 0 ? DSBLOCK_FROMWRITECURSOR : 0))
            return FALSE;
        dwDone += dwBytes;
    } while (dwDone < dwDataSize);
    return TRUE;
}

// Locks dwBytes, reads the file into the locked pieces and unlocks them with
// the number of bytes actually read, so that the device keeps nothing the
// file did not hold.
bool CSoundBuffer::LoadStretch(std::istream& file, DWORD dwStart, DWORD dwBytes, DWORD dwLockFlags)
{
    LPVOID pPiece1 = nullptr;
    LPVOID pPiece2 = nullptr;
    DWORD dwBytes1 = 0;
    DWORD dwBytes2 = 0;
    if (FAILED(m_pBuffer->Lock(dwStart, dwBytes, &pPiece1, &dwBytes1, &pPiece2, &dwBytes2, dwLockFlags)))
        return false;

    const DWORD dwRead1 = ReadPiece(file, pPiece1, dwBytes1);
    const DWORD dwRead2 = dwRead1 == dwBytes1 ? ReadPiece(file, pPiece2, dwBytes2) : 0;
    const bool bRead = dwRead1 == dwBytes1 && dwRead2 == dwBytes2;
    const bool bUnlocked = SUCCEEDED(m_pBuffer->Unlock(pPiece1, dwRead1, pPiece2, dwRead2));
    return bRead && bUnlocked;
}

std::optional<bool> CSoundBuffer::QueryPlaying()
{
    DWORD dwStatus = 0;
    if (FAILED(m_pBuffer->GetStatus(&dwStatus))) {
        AfxMessageBox(kGetStatusFailed, MB_OK);
        return std::nullopt;
    }
    return (dwStatus & DSBSTATUS_PLAYING) != 0;
}

int CSoundBuffer::Play(DWORD dwFlags)
{
    if (!m_pBuffer)
        return TRUE;
    const std::optional<bool> playing = QueryPlaying();
    if (!playing)
        return FALSE;
    if (*playing)
        return TRUE;
    if (FAILED(m_pBuffer->Play(0, 0, dwFlags))) {
        AfxMessageBox(kPlayFailed, MB_OK);
        return FALSE;
    }
    return TRUE;
}

int CSoundBuffer::Stop()
{
    if (!m_pBuffer)
        return TRUE;
    const std::optional<bool> playing = QueryPlaying();
    if (!playing)
        return FALSE;
    if (!*playing)
        return TRUE;
    if (FAILED(m_pBuffer->Stop())) {
        AfxMessageBox(kStopFailed, MB_OK);
        return FALSE;
    }
    return TRUE;
}
