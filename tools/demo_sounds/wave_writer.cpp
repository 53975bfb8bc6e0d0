/*
 * Turns a sound of −1 to 1 doubles into a PCM wave file. The sizes are worked out from the sample
 * count first, because the header precedes the samples; header and samples are then gathered in a
 * ByteWriter and written to disk together.
 */
#include "wave_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace demo {

namespace {

// Collects bytes in little-endian order; the wider writes are built from the narrower ones, low
// part first.
class ByteWriter {
public:
    void U8(std::uint8_t v) { m_bytes.push_back(v); }
    void U16(std::uint16_t v)
    {
        U8(static_cast<std::uint8_t>(v));
        U8(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v)
    {
        U16(static_cast<std::uint16_t>(v));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    void Tag(const char (&tag)[5]) { m_bytes.insert(m_bytes.end(), tag, tag + 4); }
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

constexpr std::uint16_t kFormatPcm = 1;

} // namespace

void WriteWave(const std::filesystem::path& path, const Sound& sound)
{
    // Checked before the file is opened, so an unsupported depth leaves an existing file
    // untouched.
    if (sound.bitsPerSample != 8 && sound.bitsPerSample != 16)
        throw std::runtime_error("only 8- and 16-bit sounds are written");
    const auto bytesPerSample = static_cast<std::uint32_t>(sound.bitsPerSample / 8);
    const auto blockAlign = static_cast<std::uint16_t>(sound.channels * bytesPerSample);
    // The samples are interleaved, so their count already includes every channel.
    const auto dataSize = static_cast<std::uint32_t>(sound.samples.size() * bytesPerSample);

    ByteWriter out;
    out.Tag("RIFF");
    out.U32(36 + dataSize);
    out.Tag("WAVE");
    out.Tag("fmt ");
    out.U32(16);
    out.U16(kFormatPcm);
    out.U16(static_cast<std::uint16_t>(sound.channels));
    out.U32(static_cast<std::uint32_t>(sound.sampleRate));
    out.U32(static_cast<std::uint32_t>(sound.sampleRate) * blockAlign);
    out.U16(blockAlign);
    out.U16(static_cast<std::uint16_t>(sound.bitsPerSample));
    out.Tag("data");
    out.U32(dataSize);
    for (double sample : sound.samples) {
        // Values beyond full scale are held at the limit rather than wrapping round: 1.2 is
        // written as 32767, or as 255 in 8 bits, where silence is 128.
        const double clamped = std::clamp(sample, -1.0, 1.0);
        if (sound.bitsPerSample == 8)
            out.U8(static_cast<std::uint8_t>(std::lround(128 + clamped * 127)));
        else
            out.U16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clamped * 32767))));
    }

    // An existing file is replaced, not appended to.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.Bytes().data()), static_cast<std::streamsize>(out.Bytes().size()));
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace demo
