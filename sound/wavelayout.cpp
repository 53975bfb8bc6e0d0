/*
 * Finds the format and the samples of a wave file. ReadWaveLayout first reads the fixed 44-byte
 * header, and a file too short for it yields nothing. When the RIFF and WAVE marks are there,
 * WalkChunks goes from chunk to chunk, keeps the format chunk and stops at the data chunk, where
 * LayoutOf turns both into a layout. If the walk finds no such pair, the fixed header fields are
 * used instead. The helpers share one stream and move its position, so each read seeks to an
 * absolute offset first.
 */
#include "sound/wavelayout.h"

#include "sound/littleendian.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>

namespace {

// Packs the letters in the order LittleEndianDword reads them, so an id compares as one number:
// "RIFF" is 0x46464952. The array of five includes the terminating null, and the BYTE casts
// prevent sign extension.
constexpr DWORD FourCC(const char (&id)[5])
{
    return static_cast<DWORD>(static_cast<BYTE>(id[0])) | static_cast<DWORD>(static_cast<BYTE>(id[1])) << 8 |
           static_cast<DWORD>(static_cast<BYTE>(id[2])) << 16 | static_cast<DWORD>(static_cast<BYTE>(id[3])) << 24;
}

constexpr DWORD kRiffId = FourCC("RIFF");
constexpr DWORD kWaveId = FourCC("WAVE");
constexpr DWORD kFmtId = FourCC("fmt ");
constexpr DWORD kDataId = FourCC("data");

constexpr WORD kTagPcm = 1;
constexpr WORD kTagIeeeFloat = 3;
constexpr WORD kTagALaw = 6;
constexpr WORD kTagMuLaw = 7;
constexpr WORD kTagExtensible = 0xFFFE;

// The first chunk follows the RIFF id, the RIFF size and the WAVE id, 4 bytes each.
constexpr std::uint64_t kFirstChunk = 12;
constexpr std::uint64_t kChunkHeaderBytes = 8;
// The plain format record, and the extensible one with its sub-format.
constexpr std::size_t kFmtBytes = 16;
constexpr std::size_t kExtensibleFmtBytes = 40;
// The 16 plain bytes are followed by two 16-bit fields, then the mask at 20 and the 16-byte
// sub-format at 24, which ends at 40.
constexpr std::size_t kChannelMaskOffset = 20;
constexpr std::size_t kSubFormatOffset = 24;
// Every sub-format GUID ends in these bytes after its leading 16-bit tag:
// {xxxxxxxx-0000-0010-8000-00AA00389B71}.
constexpr std::array<BYTE, 14> kSubFormatTail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

struct FmtChunk {
    std::array<BYTE, kExtensibleFmtBytes> bytes{};
    // The size the chunk header declares, which may exceed what bytes can hold. Bytes the file did
    // not supply stay zero.
    DWORD dwSize = 0;
};

bool ReadAt(std::istream& file, std::uint64_t position, BYTE* out, std::size_t count)
{
    // An earlier short read leaves the fail state set, and seekg would then refuse to move.
    file.clear();
    if (!file.seekg(static_cast<std::streamoff>(position), std::ios::beg))
        return false;
    file.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(count));
    return file.gcount() == static_cast<std::streamsize>(count);
}

std::uint64_t FileSize(std::istream& file)
{
    // Leaves the stream at its end. A failed tellg returns -1, which becomes size 0, so the walk
    // does not start.
    file.clear();
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    return size > 0 ? static_cast<std::uint64_t>(size) : 0;
}

WaveEncoding TagEncoding(WORD tag)
{
    switch (tag) {
    case kTagPcm: return WaveEncoding::Pcm;
    case kTagIeeeFloat: return WaveEncoding::IeeeFloat;
    case kTagALaw: return WaveEncoding::ALaw;
    case kTagMuLaw: return WaveEncoding::MuLaw;
    default: return WaveEncoding::Other;
    }
}

WaveEncoding EncodingOf(const FmtChunk& fmt)
{
    const WORD tag = LittleEndianWord(fmt.bytes.data());
    if (tag != kTagExtensible)
        return TagEncoding(tag);
    // A record too short to hold a sub-format names no encoding. LayoutOf applies the same limit,
    // so such a record is not marked extensible either.
    if (fmt.dwSize < kExtensibleFmtBytes)
        return WaveEncoding::Other;
    const BYTE* subFormat = fmt.bytes.data() + kSubFormatOffset;
    if (!std::equal(kSubFormatTail.begin(), kSubFormatTail.end(), subFormat + 2))
        return WaveEncoding::Other;
    // The first two bytes of the sub-format are an ordinary tag. An extensible tag nested here
    // falls to Other.
    return TagEncoding(LittleEndianWord(subFormat));
}

WaveLayout LayoutOf(const FmtChunk& fmt, DWORD dwDataSize, LONG lDataOffset)
{
    // Fields sit at fixed offsets: tag 0, channels 2, rate 4, byte rate 8, block align 12, bits
    // 14. WalkChunks has made sure that these 16 bytes were read.
    const BYTE* bytes = fmt.bytes.data();
    const bool extensible = LittleEndianWord(bytes) == kTagExtensible && fmt.dwSize >= kExtensibleFmtBytes;
    return {.encoding = EncodingOf(fmt),
            .wChannels = LittleEndianWord(bytes + 2),
            .dwSamplesPerSec = LittleEndianDword(bytes + 4),
            .wBlockAlign = LittleEndianWord(bytes + 12),
            .wBitsPerSample = LittleEndianWord(bytes + 14),
            .dwAvgBytesPerSec = LittleEndianDword(bytes + 8),
            .bExtensible = extensible,
            .dwChannelMask = extensible ? LittleEndianDword(bytes + kChannelMaskOffset) : 0,
            .dwDataSize = dwDataSize,
            .lDataOffset = lDataOffset};
}

// The first "fmt " chunk, then the first "data" chunk after it. Empty when a
// chunk header, the "fmt " chunk or a skipped chunk does not fit in the file,
// or there is no such pair. The data chunk itself may claim more than the
// file holds: that is a short read, reported as one.
std::optional<WaveLayout> WalkChunks(std::istream& file)
{
    const std::uint64_t fileSize = FileSize(file);
    std::optional<FmtChunk> fmt;
    // Positions are 64-bit, so adding a 32-bit chunk size cannot wrap. Each pass moves on by at
    // least the 8 header bytes, so the loop ends even when chunks are empty.
    for (std::uint64_t position = kFirstChunk; position + kChunkHeaderBytes <= fileSize;) {
        std::array<BYTE, kChunkHeaderBytes> header{};
        if (!ReadAt(file, position, header.data(), header.size()))
            return std::nullopt;
        const DWORD id = LittleEndianDword(header.data());
        const DWORD size = LittleEndianDword(header.data() + 4);
        const std::uint64_t body = position + kChunkHeaderBytes;

        // Only a data chunk after the format counts; an earlier one is skipped like an unknown
        // chunk.
        if (fmt && id == kDataId) {
            // The offset is handed on as a LONG and must fit one.
            if (body > LONG_MAX)
                return std::nullopt;
            return LayoutOf(*fmt, size, static_cast<LONG>(body));
        }
        if (!fmt && id == kFmtId) {
            if (size < kFmtBytes || body + size > fileSize)
                return std::nullopt;
            FmtChunk chunk;
            chunk.dwSize = size;
            // At most 40 bytes are kept; a longer record is still skipped by its full declared
            // size.
            if (!ReadAt(file, body, chunk.bytes.data(), std::min<std::size_t>(size, chunk.bytes.size())))
                return std::nullopt;
            fmt = chunk;
        }
        // Chunks are padded to an even length: a size of 17 moves on by 18. In the canonical file
        // the format chunk at 12 has its body at 20 and 16 bytes of it, so the data chunk starts
        // at 36 and its samples at 44.
        position = body + size + (size & 1);
        if (position > fileSize)
            return std::nullopt;
    }
    return std::nullopt;
}

WaveLayout FixedLayout(const WaveHeader& header)
{
    // The header's own format tag is not consulted here.
    return {.encoding = WaveEncoding::Pcm,
            .wChannels = header.wChannels,
            .dwSamplesPerSec = header.dwSamplesPerSec,
            .wBlockAlign = header.wBlockAlign,
            .wBitsPerSample = header.wBitsPerSample,
            .dwAvgBytesPerSec = header.dwAvgBytesPerSec,
            .dwDataSize = header.dwDataSize,
            .lDataOffset = WaveHeader::kDataOffset};
}

} // namespace

std::optional<WaveLayout> ReadWaveLayout(std::istream& file)
{
    // Reads from where the stream stands, while the walk uses offsets from the start, so the
    // caller must pass a stream at its beginning.
    const std::optional<WaveHeader> header = ReadWaveHeader(file);
    if (!header)
        return std::nullopt;
    std::optional<WaveLayout> walked;
    if (header->dwRiffId == kRiffId && header->dwWaveId == kWaveId)
        walked = WalkChunks(file);
    // The walk may end on a short read; the samples are read after it.
    file.clear();
    return walked ? *walked : FixedLayout(*header);
}
