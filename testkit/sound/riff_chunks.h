// Wave files put together chunk by chunk, the way real tools write them:
// "fmt " records of 16, 18 and 40 bytes, any other chunk before, between or
// after, odd-sized chunks with their pad byte, and sizes that lie.
#pragma once

#include "testkit/sound/wavefile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testkit {

struct RiffChunk {
    RiffChunk(std::string chunkId, std::vector<std::uint8_t> chunkBody, std::optional<std::uint32_t> size = {})
        : id(std::move(chunkId))
        , body(std::move(chunkBody))
        , declaredSize(size)
    {
    }

    std::string id; // four characters
    std::vector<std::uint8_t> body;
    // The size written in the chunk's header when it is not the body's own.
    std::optional<std::uint32_t> declaredSize;
};

// The 40-byte WAVE_FORMAT_EXTENSIBLE record (the 16-byte one is wavefile.h's
// FmtBody): `format` with tag 0xFFFE, and
// the sub-format whose leading tag is subFormatTag (1 PCM, 3 float).
std::vector<std::uint8_t> ExtensibleFmtBody(const WaveFormat& format, std::uint16_t subFormatTag);
// The same with the speaker positions `channelMask` (0 names none) and
// `validBits` of each sample container holding the sample.
std::vector<std::uint8_t> ExtensibleFmtBody(const WaveFormat& format, std::uint16_t subFormatTag,
                                            std::uint32_t channelMask, std::uint16_t validBits);

// The "LIST" chunk ffmpeg writes between "fmt " and "data" (26 bytes naming
// itself), and the "fact" chunk with a frame count that coded formats carry.
RiffChunk FfmpegInfoList();
RiffChunk FactChunk(std::uint32_t frames);

// "RIFF", its size, "WAVE" and the chunks in order; a pad byte follows every
// odd-sized body.
std::vector<std::uint8_t> RiffWave(const std::vector<RiffChunk>& chunks);

} // namespace testkit
