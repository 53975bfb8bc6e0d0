#include "soundbuffer.h"

#include "messagebox.h"
#include "pcmwaveformat.h"
#include "waveheader.h"

#include <fstream>

namespace {

constexpr LPCTSTR kCreateBufferFailed = "Error - DS - CreateSoundBuffer";
constexpr LPCTSTR kReadingDataFailed = "Error - DS - Reading Data";
constexpr LPCTSTR k3DBufferRefused = "DirectSound3DBuffer not available";
constexpr LPCTSTR kGetStatusFailed = "Error - DS - GetStatus";
constexpr LPCTSTR kPlayFailed = "Error - DS - Play";
constexpr LPCTSTR kStopFailed = "Error - DS - Stop";

// Reads exactly dwBytes into one locked piece, as one item. An empty piece
// needs nothing.
bool ReadPiece(std::istream& file, LPVOID pPiece, DWORD dwBytes)
{
    if (dwBytes == 0)
        return true;
    if (!pPiece)
        return false;
    const auto count = static_cast<std::streamsize>(dwBytes);
    file.read(static_cast<char*>(pPiece), count);
    return file.gcount() == count;
}

} // namespace

CSoundBuffer::CSoundBuffer(LPCTSTR lpszPath, IDirectSound* pDirectSound, DWORD dwFlags)
{
    if (!lpszPath)
        return;
    std::ifstream file(lpszPath, std::ios::binary);
    if (!file.is_open())
        return;

    const std::optional<WaveHeader> header = ReadWaveHeader(file);
    if (!header)
        return;

    if (!CreateBuffer(pDirectSound, dwFlags, header->dwDataSize, header->dwSamplesPerSec,
                      header->wBitsPerSample, header->wBlockAlign, header->IsStereo()))
        return;

    if (!LoadData(file, header->dwDataSize, WaveHeader::kDataOffset)) {
        AfxMessageBox(kReadingDataFailed, MB_OK);
        return;
    }

    if (dwFlags & DSBCAPS_CTRL3D) {
        LPVOID p3DBuffer = nullptr;
        if (SUCCEEDED(m_pBuffer->QueryInterface(IID_IDirectSound3DBuffer, &p3DBuffer)) && p3DBuffer)
            m_p3DBuffer = static_cast<IDirectSound3DBuffer*>(p3DBuffer);
        else
            AfxMessageBox(k3DBufferRefused, MB_OK);
    }
}

CSoundBuffer::~CSoundBuffer()
{
    Stop();
    if (m_pBuffer)
        m_pBuffer->Release();
    if (m_p3DBuffer)
        m_p3DBuffer->Release();
}

int CSoundBuffer::CreateBuffer(IDirectSound* pDirectSound, DWORD dwFlags, DWORD dwDataSize,
                               DWORD dwSamplesPerSec, WORD wBitsPerSample, WORD wBlockAlign, BOOL bStereo)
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
    m_pBuffer = pBuffer;
    return TRUE;
}

int CSoundBuffer::LoadData(std::istream& file, DWORD dwDataSize, LONG lOffset)
{
    if (!m_pBuffer)
        return FALSE;
    if (lOffset != -1 && !file.seekg(lOffset, std::ios::beg))
        return FALSE;

    LPVOID pPiece1 = nullptr;
    LPVOID pPiece2 = nullptr;
    DWORD dwBytes1 = 0;
    DWORD dwBytes2 = 0;
    if (FAILED(m_pBuffer->Lock(0, dwDataSize, &pPiece1, &dwBytes1, &pPiece2, &dwBytes2, DSBLOCK_FROMWRITECURSOR)))
        return FALSE;

    const bool bRead = ReadPiece(file, pPiece1, dwBytes1) && ReadPiece(file, pPiece2, dwBytes2);
    const bool bUnlocked = SUCCEEDED(m_pBuffer->Unlock(pPiece1, dwBytes1, pPiece2, dwBytes2));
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
