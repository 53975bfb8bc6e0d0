#include "riff_chunks.h"

namespace testsupport {

namespace {

constexpr std::uint16_t kTagExtensible = 0xFFFE;
// What follows the sub-format's leading tag in every standard sub-format GUID.
constexpr std::uint8_t kSubFormatTail[] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                           0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

void Append16(std::vector<std::uint8_t>& out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Append32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    Append16(out, static_cast<std::uint16_t>(value));
    Append16(out, static_cast<std::uint16_t>(value >> 16));
}

void AppendId(std::vector<std::uint8_t>& out, const std::string& id)
{
    out.insert(out.end(), id.begin(), id.end());
}

} // namespace

std::vector<std::uint8_t> FmtBody(const WaveFormat& format, std::size_t extraBytes)
{
    std::vector<std::uint8_t> body;
    Append16(body, format.formatTag);
    Append16(body, format.channels);
    Append32(body, format.sampleRate);
    Append32(body, format.sampleRate * format.blockAlign);
    Append16(body, format.blockAlign);
    Append16(body, format.bitsPerSample);
    body.resize(body.size() + extraBytes);
    return body;
}

std::vector<std::uint8_t> ExtensibleFmtBody(const WaveFormat& format, std::uint16_t subFormatTag)
{
    WaveFormat extensible = format;
    extensible.formatTag = kTagExtensible;
    std::vector<std::uint8_t> body = FmtBody(extensible);
    Append16(body, 22);                                                       // bytes that follow
    Append16(body, format.bitsPerSample);                                     // valid bits
    Append32(body, format.channels == 1 ? 0x4 : (1u << format.channels) - 1); // speaker positions
    Append16(body, subFormatTag);
    body.insert(body.end(), std::begin(kSubFormatTail), std::end(kSubFormatTail));
    return body;
}

RiffChunk FfmpegInfoList()
{
    const std::string info("INFOISFT\x0e\x00\x00\x00Lavf59.27.100\x00", 26);
    return {"LIST", {info.begin(), info.end()}};
}

RiffChunk FactChunk(std::uint32_t frames)
{
    std::vector<std::uint8_t> body;
    Append32(body, frames);
    return {"fact", body};
}

std::vector<std::uint8_t> RiffWave(const std::vector<RiffChunk>& chunks)
{
    std::vector<std::uint8_t> chunkBytes;
    for (const RiffChunk& chunk : chunks) {
        AppendId(chunkBytes, chunk.id);
        Append32(chunkBytes, chunk.declaredSize.value_or(static_cast<std::uint32_t>(chunk.body.size())));
        chunkBytes.insert(chunkBytes.end(), chunk.body.begin(), chunk.body.end());
        if (chunk.body.size() % 2 != 0)
            chunkBytes.push_back(0);
    }
    std::vector<std::uint8_t> file;
    AppendId(file, "RIFF");
    Append32(file, static_cast<std::uint32_t>(4 + chunkBytes.size()));
    AppendId(file, "WAVE");
    file.insert(file.end(), chunkBytes.begin(), chunkBytes.end());
    return file;
}

} // namespace testsupport
