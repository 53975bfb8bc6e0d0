/*
 * Turns the first 44 bytes of a wave file into named fields. ReadWaveHeader fetches them and
 * Decode only converts, so comparing the tags is left to the caller.
 */
#include "sound/waveheader.h"

#include "sound/littleendian.h"

WaveHeader WaveHeader::Decode(const std::array<BYTE, kSize>& bytes)
{
    // The bytes 44 AC 00 00 at offset 24, for example, give 0x0000AC44, a rate of 44100.
    return {
        .dwRiffId = LittleEndianDword(bytes.data() + 0),
        .dwRiffSize = LittleEndianDword(bytes.data() + 4),
        .dwWaveId = LittleEndianDword(bytes.data() + 8),
        .dwFmtId = LittleEndianDword(bytes.data() + 12),
        .dwFmtSize = LittleEndianDword(bytes.data() + 16),
        .wFormatTag = LittleEndianWord(bytes.data() + 20),
        .wChannels = LittleEndianWord(bytes.data() + 22),
        .dwSamplesPerSec = LittleEndianDword(bytes.data() + 24),
        .dwAvgBytesPerSec = LittleEndianDword(bytes.data() + 28),
        .wBlockAlign = LittleEndianWord(bytes.data() + 32),
        .wBitsPerSample = LittleEndianWord(bytes.data() + 34),
        .dwDataId = LittleEndianDword(bytes.data() + 36),
        .dwDataSize = LittleEndianDword(bytes.data() + 40),
    };
}

std::optional<WaveHeader> ReadWaveHeader(std::istream& file)
{
    std::array<BYTE, WaveHeader::kSize> bytes{};
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A short read also leaves the stream's fail and end bits set, which a caller must clear
    // before reading on.
    if (file.gcount() != static_cast<std::streamsize>(bytes.size()))
        return std::nullopt;
    return WaveHeader::Decode(bytes);
}
