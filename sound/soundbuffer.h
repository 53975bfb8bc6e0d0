// One wave file loaded into one secondary sound buffer of the device, with
// the buffer's 3D interface beside it: the sound a document plays.
//
// Construction opens the file once, reads where its samples are and what they
// are (wavelayout.h), has the device make a buffer of that size and format,
// copies the samples into it and, when 3D control is asked for, fetches the
// 3D interface. Samples are copied as the file holds them, or converted as
// they load where the device takes them in another form (sampledecoding.h);
// an encoding that is not read is refused as a format the device does not
// take. Whatever fails after the
// header was read is shown once through AfxMessageBox; the object is always
// made and stays usable, with null interfaces where nothing was granted.
// The views reach the two interfaces directly to set volume, pan, 3D
// position and velocity.
#pragma once

#include "afx/object.h"
#include "dsound/dsound.h"
#include "dsound/dsound_ref.h"
#include "sound/sampledecoding.h"

#include <istream>
#include <optional>

class CSoundBuffer : public CObject {
public:
    CSoundBuffer(LPCTSTR lpszPath, IDirectSound* pDirectSound, DWORD dwFlags);
    ~CSoundBuffer() override;

    // Starts playing from the current position, looping when dwFlags holds
    // DSBPLAY_LOOPING. A buffer already playing is left as it is. Returns
    // TRUE on success or when there is nothing to do.
    int Play(DWORD dwFlags);
    // Stops playing, keeping the position. TRUE on success or when there is
    // nothing to do.
    int Stop();

    // Makes m_pBuffer: dwDataSize bytes of PCM (or, with the tag
    // WAVE_FORMAT_IEEE_FLOAT, float samples) at the given format, with the
    // DSBUFFERDESC flags dwFlags.
    int CreateBuffer(IDirectSound* pDirectSound, DWORD dwFlags, DWORD dwDataSize, DWORD dwSamplesPerSec,
                     WORD wBitsPerSample, WORD wBlockAlign, BOOL bStereo, WORD wFormatTag = WAVE_FORMAT_PCM);
    // Copies dwDataSize bytes of the file, from byte lOffset (or from where
    // the file stands when lOffset is -1), into m_pBuffer, 16 KiB at a time,
    // converted on the way when the file's samples are not the buffer's.
    int LoadData(std::istream& file, DWORD dwDataSize, LONG lOffset);

    // Owned references, released by the destructor, the buffer first.
    // m_p3DBuffer is set only when m_pBuffer is and its data was loaded in
    // full.
    ComRef<IDirectSoundBuffer> m_pBuffer;
    ComRef<IDirectSound3DBuffer> m_p3DBuffer;

private:
    // Whether the buffer plays, or empty (after showing the failure) when
    // its status cannot be had.
    std::optional<bool> QueryPlaying();
    bool LoadStretch(std::istream& file, DWORD dwStart, DWORD dwBytes, DWORD dwLockFlags);
    int LoadDecoded(std::istream& file, DWORD dwDataSize);
    bool WriteStretch(DWORD dwStart, const BYTE* pBytes, DWORD dwBytes, DWORD dwLockFlags);

    // The frame size of the buffer CreateBuffer made: stretches are whole
    // frames.
    WORD m_wBlockAlign = 0;
    // How the file's samples become the buffer's, when they are not copied
    // as they are.
    std::optional<SampleDecoding> m_decoding;
};
