// The PCM format record a sound buffer is created with.
#pragma once

#include "dsound/dsound.h"

// A PCMWAVEFORMAT for samples at dwSamplesPerSec of wBitsPerSample bits in
// frames of wBlockAlign bytes: two channels when bStereo, else one; the
// average byte rate is block align × rate (a 32-bit product).
PCMWAVEFORMAT MakePcmWaveFormat(DWORD dwSamplesPerSec, WORD wBitsPerSample, WORD wBlockAlign, BOOL bStereo);
