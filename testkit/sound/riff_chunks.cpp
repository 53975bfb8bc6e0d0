/*
 * Assembles wave files in memory from separate chunks. The body builders return the bytes or the
 * chunk for one part, and RiffWave joins the chunks in the given order behind the RIFF header. It
 * does not check the chunks, so a missing, repeated or wrongly sized one goes into the file as
 * given.
 */
#include "testkit/sound/riff_chunks.h"

namespace testkit {

namespace {

constexpr std::uint16_t kTagExtensible = 0xFFFE;
// What follows the sub-format's leading tag in every standard sub-format GUID.
constexpr std::uint8_t kSubFormatTail[] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                           0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

} // namespace

std::vector<std::uint8_t> ExtensibleFmtBody(const WaveFormat& format, std::uint16_t subFormatTag)
{
    // One channel gets front centre, 0x4; otherwise the lowest bits are set, one per channel: 2
    // channels give 0x3 and 6 give 0x3F.
    return ExtensibleFmtBody(format, subFormatTag, format.channels == 1 ? 0x4 : (1u << format.channels) - 1,
                             format.bitsPerSample);
}

std::vector<std::uint8_t> ExtensibleFmtBody(const WaveFormat& format, std::uint16_t subFormatTag,
                                            std::uint32_t channelMask, std::uint16_t validBits)
{
    // A copy takes the extensible tag, leaving the caller's format alone. The 24 bytes appended
    // below bring the 16-byte record to 40.
    WaveFormat extensible = format;
    extensible.formatTag = kTagExtensible;
    std::vector<std::uint8_t> body = FmtBody(extensible);
    AppendLittleEndian16(body, 22); // bytes that follow
    AppendLittleEndian16(body, validBits);
    AppendLittleEndian32(body, channelMask);
    AppendLittleEndian16(body, subFormatTag);
    body.insert(body.end(), std::begin(kSubFormatTail), std::end(kSubFormatTail));
    return body;
}

RiffChunk FfmpegInfoList()
{
    // The length is given explicitly because the text contains zero bytes, at the first of which
    // it would otherwise end.
    const std::string info("INFOISFT\x0e\x00\x00\x00Lavf59.27.100\x00", 26);
    return {"LIST", {info.begin(), info.end()}};
}

RiffChunk FactChunk(std::uint32_t frames)
{
    std::vector<std::uint8_t> body;
    AppendLittleEndian32(body, frames);
    return {"fact", body};
}

std::vector<std::uint8_t> RiffWave(const std::vector<RiffChunk>& chunks)
{
    std::vector<std::uint8_t> chunkBytes;
    for (const RiffChunk& chunk : chunks) {
        AppendChunkId(chunkBytes, chunk.id);
        // A declared size changes the header alone; the body is still written in full.
        AppendLittleEndian32(chunkBytes, chunk.declaredSize.value_or(static_cast<std::uint32_t>(chunk.body.size())));
        chunkBytes.insert(chunkBytes.end(), chunk.body.begin(), chunk.body.end());
        // The pad byte is left out of the chunk's own size but counts in the RIFF size: a 3-byte
        // body declares 3 and takes 8 + 3 + 1 = 12 bytes.
        if (chunk.body.size() % 2 != 0)
            chunkBytes.push_back(0);
    }
    std::vector<std::uint8_t> file;
    AppendChunkId(file, "RIFF");
    // The 4 is for "WAVE"; the first 8 bytes of the file are not counted.
    AppendLittleEndian32(file, static_cast<std::uint32_t>(4 + chunkBytes.size()));
    AppendChunkId(file, "WAVE");
    file.insert(file.end(), chunkBytes.begin(), chunkBytes.end());
    return file;
}

} // namespace testkit
