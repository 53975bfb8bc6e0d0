// An offline sound device: the same IDirectSound, mixing into memory instead
// of a sound card. Tests, fuzzers and benchmarks use it to hear exactly what
// the device would play, one block of frames at a time, with no real time.
#pragma once

#include "dsound/dsound.h"

#include <cstddef>

// Opens a device that renders 16-bit interleaved stereo at sampleRate.
HRESULT DirectSoundCreateOffline(DWORD sampleRate, IDirectSound** directSound);

// Mixes the next `frames` frames of an offline device into `out`
// (2 × frames samples, left then right). Fails for a device that is not
// offline.
HRESULT DirectSoundRenderOffline(IDirectSound* directSound, std::int16_t* out, std::size_t frames);
