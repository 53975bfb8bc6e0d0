#include "sound/soundbuffer.h"

#include "afx/messagebox.h"
#include "sound/pcmwaveformat.h"
#include "sound/readonlyfile.h"
#include "sound/sampledecoding.h"
#include "sound/wavelayout.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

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
    // Samples in an encoding that is not read are never played as if they
    // were something else.
    const std::optional<SampleDecoding> decoding = SampleDecoding::For(*layout);
    if (!decoding) {
        AfxMessageBox(kCreateBufferFailed, MB_OK);
        return;
    }

    if (!CreateBuffer(pDirectSound, dwFlags, decoding->BufferBytes(layout->dwDataSize), layout->dwSamplesPerSec,
                      decoding->BitsPerSample(), decoding->BlockAlign(), decoding->IsStereo(), decoding->FormatTag()))
        return;
    if (!decoding->IsVerbatim())
        m_decoding = *decoding;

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
                               WORD wBitsPerSample, WORD wBlockAlign, BOOL bStereo, WORD wFormatTag)
{
    PCMWAVEFORMAT format = MakePcmWaveFormat(dwSamplesPerSec, wBitsPerSample, wBlockAlign, bStereo);
    format.wf.wFormatTag = wFormatTag;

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
    if (m_decoding)
        return LoadDecoded(file, dwDataSize);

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

// Reads the file's frames a stretch at a time, converts them and writes them
// into the buffer; the frames the file holds in full are kept when it holds
// fewer than its size says.
int CSoundBuffer::LoadDecoded(std::istream& file, DWORD dwDataSize)
{
    const DWORD dwFileBlock = m_decoding->FileBlockAlign();
    const DWORD dwFrames = dwDataSize / dwFileBlock;
    const DWORD dwStretchFrames = std::max<DWORD>(kStretchBytes / dwFileBlock, 1);
    std::vector<BYTE> fileBytes(std::size_t{std::min(dwFrames, dwStretchFrames)} * dwFileBlock);
    std::vector<BYTE> bufferBytes(std::size_t{std::min(dwFrames, dwStretchFrames)} * m_wBlockAlign);
    for (DWORD dwDone = 0; dwDone < dwFrames;) {
        const DWORD dwWanted = std::min(dwFrames - dwDone, dwStretchFrames);
        file.read(reinterpret_cast<char*>(fileBytes.data()), static_cast<std::streamsize>(dwWanted * dwFileBlock));
        const DWORD dwRead = static_cast<DWORD>(file.gcount()) / dwFileBlock;
        m_decoding->Decode(fileBytes.data(), dwRead, bufferBytes.data());
        if (dwRead > 0 && !WriteStretch(dwDone * m_wBlockAlign, bufferBytes.data(), dwRead * m_wBlockAlign,
                                        dwDone == 0 ? DSBLOCK_FROMWRITECURSOR : 0))
            return FALSE;
        if (dwRead < dwWanted)
            return FALSE;
        dwDone += dwRead;
    }
    return TRUE;
}

// Locks dwBytes and copies them in.
bool CSoundBuffer::WriteStretch(DWORD dwStart, const BYTE* pBytes, DWORD dwBytes, DWORD dwLockFlags)
{
    LPVOID pPiece1 = nullptr;
    LPVOID pPiece2 = nullptr;
    DWORD dwBytes1 = 0;
    DWORD dwBytes2 = 0;
    if (FAILED(m_pBuffer->Lock(dwStart, dwBytes, &pPiece1, &dwBytes1, &pPiece2, &dwBytes2, dwLockFlags)))
        return false;
    if (pPiece1)
        std::memcpy(pPiece1, pBytes, dwBytes1);
    if (pPiece2)
        std::memcpy(pPiece2, pBytes + dwBytes1, dwBytes2);
    return SUCCEEDED(m_pBuffer->Unlock(pPiece1, dwBytes1, pPiece2, dwBytes2));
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
