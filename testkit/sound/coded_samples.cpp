/*
 * Turns values into the bytes of wave-file samples. CodedTone computes a sine per channel, frame
 * by frame, and hands each value to AppendCodedSample, which picks the encoder for the coding. The
 * µ-law and A-law encoders first go through Linear16, which clamps to ±1, while floats are copied
 * with their range intact.
 */
#include "testkit/sound/coded_samples.h"

#include "testkit/sound/wavefile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace testkit {

namespace {

template <typename Float>
void AppendFloat(std::vector<std::uint8_t>& out, Float value)
{
    // Copies the value's bytes in the machine's own order, which matches a wave file on a
    // little-endian machine.
    std::uint8_t bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    out.insert(out.end(), std::begin(bytes), std::end(bytes));
}

// A 16-bit linear sample of a value in −1 … 1.
int Linear16(double value)
{
    return static_cast<int>(std::lround(std::clamp(value, -1.0, 1.0) * 32767));
}

} // namespace

std::uint8_t MuLawByte(double value)
{
    constexpr int kBias = 0x84;
    constexpr int kClip = 32635;
    int sample = Linear16(value);
    const int sign = sample < 0 ? 0x80 : 0;
    // The bias of 132 puts the highest set bit at bit 7 or above, where the exponent search looks,
    // and the clip keeps the sum within 15 bits: 32635 + 132 = 32767. A value of 0 gives 132,
    // exponent 0, mantissa 0 and, inverted, the byte 0xFF; 1.0 gives 0x80.
    sample = std::min(std::abs(sample), kClip) + kBias;
    int exponent = 7;
    for (int mask = 0x4000; (sample & mask) == 0 && exponent > 0; mask >>= 1)
        --exponent;
    const int mantissa = (sample >> (exponent + 3)) & 0x0F;
    return static_cast<std::uint8_t>(~(sign | exponent << 4 | mantissa));
}

std::uint8_t ALawByte(double value)
{
    int sample = Linear16(value);
    const int sign = sample >= 0 ? 0x80 : 0;
    sample = std::min(std::abs(sample), 32767) >> 3;
    int segment = 0;
    for (int limit = 0x20; sample >= limit && segment < 7; limit <<= 1)
        ++segment;
    // Segments 0 and 1 share one step size, hence the shift of at least 1. A value of 0.5 becomes
    // 16384, then 2048 after the shift by 3, which is segment 7 with mantissa 0: 0xF0 ^ 0x55 =
    // 0xA5.
    const int mantissa = (sample >> std::max(segment, 1)) & 0x0F;
    return static_cast<std::uint8_t>((sign | segment << 4 | mantissa) ^ 0x55);
}

void AppendCodedSample(std::vector<std::uint8_t>& out, SampleCoding coding, int bitsPerSample, double value)
{
    switch (coding) {
    case SampleCoding::Pcm: AppendPcmSample(out, bitsPerSample, value); return;
    case SampleCoding::Float:
        if (bitsPerSample == 64)
            AppendFloat(out, value);
        else
            AppendFloat(out, static_cast<float>(value));
        return;
    case SampleCoding::MuLaw: out.push_back(MuLawByte(value)); return;
    case SampleCoding::ALaw: out.push_back(ALawByte(value)); return;
    case SampleCoding::Pcm24InFourBytes:
        AppendPcmSample(out, 24, value);
        // The top byte carries the sign, as ALSA writes it.
        out.push_back(value < 0 ? 0xFF : 0x00);
        return;
    }
}

std::vector<std::uint8_t> CodedTone(SampleCoding coding, int bitsPerSample, std::uint32_t sampleRate,
                                    const std::vector<double>& channelHz, double seconds, double amplitude)
{
    const auto frames = static_cast<std::size_t>(std::lround(seconds * sampleRate));
    std::vector<std::uint8_t> out;
    for (std::size_t frame = 0; frame < frames; ++frame)
        for (double hz : channelHz)
            AppendCodedSample(out, coding, bitsPerSample,
                              amplitude *
                                  std::sin(2 * std::numbers::pi * hz * static_cast<double>(frame) / sampleRate));
    return out;
}

} // namespace testkit
