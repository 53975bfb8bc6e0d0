// PCM formats and sine tones in any sample layout the sound device takes:
// 8-bit unsigned, 16-, 24- or 32-bit signed, mono or stereo.
#pragma once

#include "dsound/dsound.h"

#include <cstdint>
#include <vector>

namespace testkit {

struct PcmFormat {
    WORD channels = 1;
    DWORD sampleRate = 44100;
    WORD bitsPerSample = 16;

    WORD BlockAlign() const { return static_cast<WORD>(channels * bitsPerSample / 8); }
};

// The device's format record for `format`, with consistent block align and
// byte rate.
PCMWAVEFORMAT MakePcmWaveFormat(const PcmFormat& format);

// `seconds` of sine tone in `format`. Each channel has its own frequency
// (the first is used for every channel when only one is given).
std::vector<std::uint8_t> ToneSamples(const PcmFormat& format, double seconds, const std::vector<double>& frequencies,
                                      double amplitude = 0.5);

// The value of the sample at `index` in `samples` (laid out as `format`),
// scaled to ±1.
double SampleValue(const PcmFormat& format, const std::vector<std::uint8_t>& samples, std::size_t index);

} // namespace testkit
