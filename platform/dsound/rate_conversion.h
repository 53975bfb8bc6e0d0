// How a buffer's samples reach the engine's mixer. The engine's default
// resampler interpolates linearly, which is transparent only near the
// output's own rate: it turns a 3 kHz tone in an 8 kHz file down by 3.7 dB.
// So, unless the user chose a resampler for the engine, a buffer whose
// rate is at most half the output's is kept in the engine at a whole
// multiple of its rate, at least the output's, through a band-limited
// filter (see BandLimitedUpsampler), and the engine mixes it at a ratio
// near 1. The buffer itself keeps its own rate, size and positions. A
// buffer whose engine copy would outgrow kMaxUpsampledBytes is kept as it
// is and mixed by the engine's longest sinc instead.
#pragma once

#include "sample_layout.h"

#include <cstdint>

namespace dsound {

// The most the engine copy of one upsampled buffer may take: about 5.8
// minutes of mono (2.9 of stereo) at 48 kHz.
constexpr std::int64_t kMaxUpsampledBytes = std::int64_t{64} << 20;

struct RateConversion {
    // Engine frames per frame of the buffer; 1 for a buffer kept as it is.
    unsigned upsampling = 1;
    // The buffer is kept as it is, but mixed by the engine's longest
    // band-limited sinc rather than its default resampler.
    bool engineSinc = false;
};

RateConversion ChooseRateConversion(const SampleLayout& layout, DWORD outputRate, bool userChoseResampler);

} // namespace dsound
