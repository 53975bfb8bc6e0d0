/*
 * Builds a wave file from a header and a repeated one-second block of sine samples. Numbers are
 * appended byte by byte, low byte first, so the result does not depend on the machine's own byte
 * order. WriteToneWave checks the size, renders the tone once in mono, copies each sample to every
 * channel and then writes the block until the requested size is reached.
 */
#include "wave_writer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>

namespace bench {

namespace {

constexpr std::uint16_t kBitsPerSample = 16;

void Put16(std::vector<std::uint8_t>& out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    Put16(out, static_cast<std::uint16_t>(value));
    Put16(out, static_cast<std::uint16_t>(value >> 16));
}

// A four-letter literal has type char[5] because of its closing null, which is not copied.
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5])
{
    out.insert(out.end(), tag, tag + 4);
}

std::vector<std::uint8_t> CanonicalHeader(const ToneFile& tone, std::uint32_t dataBytes)
{
    const auto blockAlign = static_cast<std::uint16_t>(tone.channels * kBitsPerSample / 8);
    std::vector<std::uint8_t> header;
    PutTag(header, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 header bytes, plus the
    // samples.
    Put32(header, 36 + dataBytes);
    PutTag(header, "WAVE");
    PutTag(header, "fmt ");
    Put32(header, 16);
    Put16(header, 1);
    Put16(header, tone.channels);
    Put32(header, tone.sampleRate);
    Put32(header, tone.sampleRate * blockAlign);
    Put16(header, blockAlign);
    Put16(header, kBitsPerSample);
    PutTag(header, "data");
    Put32(header, dataBytes);
    return header;
}

} // namespace

std::vector<std::uint8_t> MonoTone16(double frequency, std::uint32_t sampleRate, std::uint32_t frames,
                                     double amplitude)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(2 * std::size_t{frames});
    for (std::uint32_t i = 0; i < frames; ++i) {
        // An amplitude of 0.25 peaks at 0.25 * 32767 = 8191.75, rounded to 8192; amplitudes up to
        // 1 fit 16 bits.
        const double value = amplitude * 32767.0 * std::sin(2 * std::numbers::pi * frequency * i / sampleRate);
        Put16(bytes, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(value))));
    }
    return bytes;
}

void WriteToneWave(const std::filesystem::path& path, const ToneFile& tone, std::uint32_t dataBytes)
{
    const std::uint32_t blockAlign = tone.channels * kBitsPerSample / 8u;
    if (dataBytes % blockAlign != 0)
        throw std::invalid_argument("wave data must be whole frames");

    // One second of the tone, every channel alike, written over and over.
    const std::vector<std::uint8_t> mono = MonoTone16(tone.frequency, tone.sampleRate, tone.sampleRate, tone.amplitude);
    // The repeats join without a jump when the frequency is a whole number: 440 Hz completes 440
    // cycles in the block.
    std::vector<std::uint8_t> block;
    block.reserve(mono.size() * tone.channels);
    for (std::size_t i = 0; i < mono.size(); i += 2)
        for (unsigned c = 0; c < tone.channels; ++c)
            block.insert(block.end(), mono.begin() + static_cast<std::ptrdiff_t>(i),
                         mono.begin() + static_cast<std::ptrdiff_t>(i + 2));

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    const std::vector<std::uint8_t> header = CanonicalHeader(tone, dataBytes);
    file.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
    for (std::uint32_t left = dataBytes; left > 0;) {
        // Stereo at 44100 Hz gives a 176400-byte block, so 400000 bytes go out as 176400, 176400
        // and 47200.
        const auto chunk = static_cast<std::uint32_t>(std::min<std::size_t>(left, block.size()));
        file.write(reinterpret_cast<const char*>(block.data()), chunk);
        left -= chunk;
    }
    // Closing flushes the last bytes, so the check after it also sees a write that fails only
    // then.
    file.close();
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace bench
