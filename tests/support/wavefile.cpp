/*
 * Builds wave files in memory as byte vectors, then writes them in one go. WriteWave puts
 * CanonicalHeader in front of the samples, whose byte count becomes the data size; the format is
 * taken as given and not checked against them.
 */
#include "wavefile.h"

#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>

namespace testsupport {

namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    // Low byte first, as RIFF requires: 0x1234 becomes 34 12. Put32 keeps the same order by
    // writing its low half first.
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    Put16(out, static_cast<std::uint16_t>(v));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

// The array type admits only four-letter literals; the terminator is left out.
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5])
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(tag[i]));
}

} // namespace

std::vector<std::uint8_t> CanonicalHeader(const WaveFormat& format, std::uint32_t dataSize)
{
    std::vector<std::uint8_t> h;
    PutTag(h, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes: 16 data bytes
    // give 52.
    Put32(h, 36 + dataSize);
    PutTag(h, "WAVE");
    PutTag(h, "fmt ");
    Put32(h, 16);
    Put16(h, format.formatTag);
    Put16(h, format.channels);
    Put32(h, format.sampleRate);
    Put32(h, format.sampleRate * format.blockAlign);
    Put16(h, format.blockAlign);
    Put16(h, format.bitsPerSample);
    PutTag(h, "data");
    Put32(h, dataSize);
    return h;
}

std::vector<std::uint8_t> SineSamples16(double frequency, double seconds, std::uint32_t sampleRate,
                                        int channels, double amplitude)
{
    // A fraction of a frame is dropped.
    const auto frames = static_cast<std::size_t>(seconds * sampleRate);
    std::vector<std::uint8_t> out;
    out.reserve(frames * 2 * channels);
    for (std::size_t i = 0; i < frames; ++i) {
        const double s = amplitude * std::sin(2 * std::numbers::pi * frequency * i / sampleRate);
        // An amplitude up to 1 stays within 16 bits; the default 0.5 peaks at about 16384.
        const auto v = static_cast<std::int16_t>(std::lround(s * 32767));
        for (int c = 0; c < channels; ++c)
            Put16(out, static_cast<std::uint16_t>(v));
    }
    return out;
}

std::vector<std::uint8_t> SineSamples8(double frequency, double seconds, std::uint32_t sampleRate,
                                       double amplitude)
{
    const auto frames = static_cast<std::size_t>(seconds * sampleRate);
    std::vector<std::uint8_t> out(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double s = amplitude * std::sin(2 * std::numbers::pi * frequency * i / sampleRate);
        // 8-bit wave samples are unsigned around 128: amplitude 0.5 spans 65 to 192, and amplitude
        // 1 spans 1 to 255.
        out[i] = static_cast<std::uint8_t>(std::lround(128 + s * 127));
    }
    return out;
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that could not be opened is caught here too, since the stream is then already in a
    // failed state.
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}

void WriteWave(const std::filesystem::path& path, const WaveFormat& format,
               const std::vector<std::uint8_t>& samples)
{
    auto bytes = CanonicalHeader(format, static_cast<std::uint32_t>(samples.size()));
    bytes.insert(bytes.end(), samples.begin(), samples.end());
    WriteFile(path, bytes);
}

} // namespace testsupport
