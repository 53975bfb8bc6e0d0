/*
 * Fills a zeroed PCM format record from the caller's values, deriving the channel count and byte
 * rate.
 */
#include "sound/pcmwaveformat.h"

PCMWAVEFORMAT MakePcmWaveFormat(DWORD dwSamplesPerSec, WORD wBitsPerSample, WORD wBlockAlign, BOOL bStereo)
{
    PCMWAVEFORMAT format{};
    format.wf.wFormatTag = WAVE_FORMAT_PCM;
    format.wf.nChannels = bStereo ? 2 : 1;
    format.wf.nSamplesPerSec = dwSamplesPerSec;
    // 4-byte frames at 44100 Hz give 176400.
    format.wf.nAvgBytesPerSec = static_cast<DWORD>(wBlockAlign) * dwSamplesPerSec;
    format.wf.nBlockAlign = wBlockAlign;
    format.wBitsPerSample = wBitsPerSample;
    return format;
}
