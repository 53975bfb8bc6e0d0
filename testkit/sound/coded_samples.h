// Wave-file samples in the encodings tools write besides packed integer
// PCM: IEEE float (32 or 64 bits, never clamped, so that a file can hold
// samples beyond ±1), µ-law and A-law (G.711), and 24-bit samples in 4-byte
// containers with the low three bytes significant (ALSA's S24_LE), as sine
// tones of any number of channels.
#pragma once

#include <cstdint>
#include <vector>

namespace testkit {

enum class SampleCoding { Pcm, Float, MuLaw, ALaw, Pcm24InFourBytes };

// Appends one sample of `value` (−1 … 1 for every coding but Float):
// integer PCM as AppendPcmSample writes it, `bitsPerSample` bits.
void AppendCodedSample(std::vector<std::uint8_t>& out, SampleCoding coding, int bitsPerSample, double value);

// G.711 companding of a value in −1 … 1.
std::uint8_t MuLawByte(double value);
std::uint8_t ALawByte(double value);

// `seconds` of sine tones at `sampleRate`, one per channel, interleaved:
// channel c plays channelHz[c] (0 for a silent channel) at `amplitude`.
std::vector<std::uint8_t> CodedTone(SampleCoding coding, int bitsPerSample, std::uint32_t sampleRate,
                                    const std::vector<double>& channelHz, double seconds, double amplitude = 0.5);

} // namespace testkit
