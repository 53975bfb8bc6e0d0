/*
 * Builds PCM format records and sine tones, and reads single samples back as numbers. ToneSamples
 * writes interleaved frames and SampleValue undoes that layout, its index counting samples across
 * all channels rather than frames.
 */
#include "testkit/sound/pcm_tone.h"

#include "testkit/sound/wavefile.h"

#include <cmath>
#include <numbers>

namespace testkit {

PCMWAVEFORMAT MakePcmWaveFormat(const PcmFormat& format)
{
    PCMWAVEFORMAT record{};
    record.wf.wFormatTag = WAVE_FORMAT_PCM;
    record.wf.nChannels = format.channels;
    record.wf.nSamplesPerSec = format.sampleRate;
    record.wf.nBlockAlign = format.BlockAlign();
    // Derived from the block align so the two agree: 16-bit stereo at 44100 Hz has 4-byte frames
    // and 176400 bytes a second.
    record.wf.nAvgBytesPerSec = format.sampleRate * format.BlockAlign();
    record.wBitsPerSample = format.bitsPerSample;
    return record;
}

std::vector<std::uint8_t> ToneSamples(const PcmFormat& format, double seconds, const std::vector<double>& frequencies,
                                      double amplitude)
{
    const auto frames = static_cast<std::size_t>(std::lround(seconds * format.sampleRate));
    std::vector<std::uint8_t> out;
    out.reserve(frames * format.BlockAlign());
    for (std::size_t i = 0; i < frames; ++i) {
        for (WORD c = 0; c < format.channels; ++c) {
            // A channel beyond the list takes the first frequency; with an empty list, at()
            // throws.
            const double frequency = frequencies.at(c < frequencies.size() ? c : 0);
            AppendPcmSample(out, format.bitsPerSample,
                            amplitude * std::sin(2 * std::numbers::pi * frequency * i / format.sampleRate));
        }
    }
    return out;
}

double SampleValue(const PcmFormat& format, const std::vector<std::uint8_t>& samples, std::size_t index)
{
    const int bytes = format.bitsPerSample / 8;
    const std::size_t at = index * bytes;
    // 8-bit samples are unsigned around 128, so 0 reads as −1 and 128 as 0.
    if (bytes == 1)
        return (samples.at(at) - 128) / 128.0;
    std::uint32_t bits = 0;
    // The little-endian bytes go to the top of the word, so that the sample's sign bit lands in
    // bit 31 and one divisor serves every width. The 16-bit bytes 00 C0 become 0xC0000000, which
    // reads as −0.5.
    for (int byte = 0; byte < bytes; ++byte)
        bits |= std::uint32_t{samples.at(at + byte)} << (8 * (byte + 4 - bytes));
    return static_cast<std::int32_t>(bits) / 2147483648.0;
}

} // namespace testkit
