/*
 * Builds RIFF wave bytes in memory and puts them on disk. A tone starts as doubles from Sine,
 * becomes little-endian integers in AppendPcmSample, and follows the header from CanonicalHeader
 * into the file. WriteWave joins header and samples in one buffer for WriteFile, while
 * WriteRepeatingWave streams one block over and over. The functions share no state, and the append
 * functions only add to the end of the vector they are given, so the order of calls is the order
 * of the bytes.
 */
#include "testkit/sound/wavefile.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>

namespace testkit {

namespace {

std::vector<double> Sine(double frequency, double seconds, std::uint32_t sampleRate, int channels, double amplitude)
{
    // The cast drops a partial frame: 0.5 s at 11025 Hz is 5512.5 and gives 5512 frames.
    const auto frames = static_cast<std::size_t>(seconds * sampleRate);
    std::vector<double> values;
    values.reserve(frames * channels);
    // The phase comes from the frame index, not from a running sum, so rounding errors do not pile
    // up over a long tone.
    for (std::size_t i = 0; i < frames; ++i)
        values.insert(values.end(), channels, amplitude * std::sin(2 * std::numbers::pi * frequency * i / sampleRate));
    return values;
}

void Write(std::ofstream& file, const std::uint8_t* bytes, std::size_t size)
{
    file.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
}

} // namespace

void AppendLittleEndian16(std::vector<std::uint8_t>& out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void AppendLittleEndian32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    // Low half first: 0x00012345 becomes 45 23 01 00.
    AppendLittleEndian16(out, static_cast<std::uint16_t>(value));
    AppendLittleEndian16(out, static_cast<std::uint16_t>(value >> 16));
}

void AppendChunkId(std::vector<std::uint8_t>& out, std::string_view id)
{
    for (const char c : id)
        out.push_back(static_cast<std::uint8_t>(c));
}

std::vector<std::uint8_t> FmtBody(const WaveFormat& format, std::size_t extraBytes)
{
    std::vector<std::uint8_t> body;
    AppendLittleEndian16(body, format.formatTag);
    AppendLittleEndian16(body, format.channels);
    AppendLittleEndian32(body, format.sampleRate);
    AppendLittleEndian32(body, format.sampleRate * format.blockAlign);
    AppendLittleEndian16(body, format.blockAlign);
    AppendLittleEndian16(body, format.bitsPerSample);
    // The bytes that resize adds are zero.
    body.resize(body.size() + extraBytes);
    return body;
}

std::vector<std::uint8_t> CanonicalHeader(const WaveFormat& format, std::uint32_t dataSize)
{
    std::vector<std::uint8_t> h;
    AppendChunkId(h, "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the "fmt " chunk and 8
    // for the head of "data" make 36. With 1000 data bytes it is 1036, in a file of 1044.
    AppendLittleEndian32(h, 36 + dataSize);
    AppendChunkId(h, "WAVE");
    AppendChunkId(h, "fmt ");
    AppendLittleEndian32(h, 16);
    const std::vector<std::uint8_t> fmt = FmtBody(format);
    h.insert(h.end(), fmt.begin(), fmt.end());
    AppendChunkId(h, "data");
    AppendLittleEndian32(h, dataSize);
    return h;
}

void AppendPcmSample(std::vector<std::uint8_t>& out, int bitsPerSample, double value)
{
    value = std::clamp(value, -1.0, 1.0);
    if (bitsPerSample == 8) {
        // Silence is 128 here, not 0: −1 gives 1, 0 gives 128 and 1 gives 255.
        out.push_back(static_cast<std::uint8_t>(std::lround(128 + value * 127)));
        return;
    }
    // Scaling is symmetric: for 16 bits full scale is 32767, so −1 becomes −32767 and −32768 is
    // never written.
    const double fullScale = std::ldexp(1.0, bitsPerSample - 1) - 1;
    // Going through a signed integer keeps the two's complement bits of a negative value for the
    // shifts below. At 16 bits −0.5 rounds to −16384, which is written as 00 C0.
    const auto integer = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::llround(value * fullScale)));
    for (int byte = 0; byte < bitsPerSample / 8; ++byte)
        out.push_back(static_cast<std::uint8_t>(integer >> (8 * byte)));
}

std::vector<std::uint8_t> PcmSamples(int bitsPerSample, const std::vector<double>& values)
{
    std::vector<std::uint8_t> out;
    out.reserve(values.size() * static_cast<std::size_t>(bitsPerSample / 8));
    for (double value : values)
        AppendPcmSample(out, bitsPerSample, value);
    return out;
}

std::vector<std::uint8_t> SineSamples16(double frequency, double seconds, std::uint32_t sampleRate, int channels,
                                        double amplitude)
{
    return PcmSamples(16, Sine(frequency, seconds, sampleRate, channels, amplitude));
}

std::vector<std::uint8_t> SineSamples8(double frequency, double seconds, std::uint32_t sampleRate, double amplitude)
{
    return PcmSamples(8, Sine(frequency, seconds, sampleRate, 1, amplitude));
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    Write(file, bytes.data(), bytes.size());
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}

void WriteWave(const std::filesystem::path& path, const WaveFormat& format, const std::vector<std::uint8_t>& samples)
{
    auto bytes = CanonicalHeader(format, static_cast<std::uint32_t>(samples.size()));
    bytes.insert(bytes.end(), samples.begin(), samples.end());
    WriteFile(path, bytes);
}

void WriteRepeatingWave(const std::filesystem::path& path, const WaveFormat& format,
                        const std::vector<std::uint8_t>& block, std::uint32_t dataBytes)
{
    // The zero test has to come first, because the remainders after it divide by blockAlign.
    if (format.blockAlign == 0 || dataBytes % format.blockAlign != 0 || block.size() % format.blockAlign != 0)
        throw std::invalid_argument("wave data must be whole frames");
    // An empty block would make every chunk 0 bytes long and the loop below endless. With no data
    // asked for it is allowed, and the file is the header alone.
    if (block.empty() && dataBytes > 0)
        throw std::invalid_argument("no samples to repeat");
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    const std::vector<std::uint8_t> header = CanonicalHeader(format, dataBytes);
    Write(file, header.data(), header.size());
    for (std::uint32_t left = dataBytes; left > 0;) {
        // The minimum is taken as size_t, since a block may be larger than 32 bits can count. It
        // is never more than `left`, so the cast loses nothing and `left` ends at exactly 0: 250
        // bytes from a block of 100 go out as 100, 100 and 50.
        const auto chunk = static_cast<std::uint32_t>(std::min<std::size_t>(left, block.size()));
        Write(file, block.data(), chunk);
        left -= chunk;
    }
    // Closing flushes what is still buffered, so a write that fails only then is also seen by the
    // check below.
    file.close();
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}

void WriteToneWave(const std::filesystem::path& path, const ToneWave& tone, std::uint32_t dataBytes)
{
    const WaveFormat format{.channels = tone.channels,
                            .sampleRate = tone.sampleRate,
                            .blockAlign = static_cast<std::uint16_t>(2 * tone.channels),
                            .bitsPerSample = 16};
    // A whole number of hertz completes its cycles within the one second, so the copies join
    // without a step. A tone of 440.5 Hz would be half a cycle off at each join.
    WriteRepeatingWave(path, format, SineSamples16(tone.frequency, 1.0, tone.sampleRate, tone.channels, tone.amplitude),
                       dataBytes);
}

} // namespace testkit
