#include "waveheader.h"

namespace {

WORD ReadWord(const std::array<BYTE, WaveHeader::kSize>& bytes, std::size_t offset)
{
    return static_cast<WORD>(bytes[offset] | bytes[offset + 1] << 8);
}

DWORD ReadDword(const std::array<BYTE, WaveHeader::kSize>& bytes, std::size_t offset)
{
    return static_cast<DWORD>(ReadWord(bytes, offset)) |
           static_cast<DWORD>(ReadWord(bytes, offset + 2)) << 16;
}

} // namespace

WaveHeader WaveHeader::Decode(const std::array<BYTE, kSize>& bytes)
{
    return {
        .dwRiffId = ReadDword(bytes, 0),
        .dwRiffSize = ReadDword(bytes, 4),
        .dwWaveId = ReadDword(bytes, 8),
        .dwFmtId = ReadDword(bytes, 12),
        .dwFmtSize = ReadDword(bytes, 16),
        .wFormatTag = ReadWord(bytes, 20),
        .wChannels = ReadWord(bytes, 22),
        .dwSamplesPerSec = ReadDword(bytes, 24),
        .dwAvgBytesPerSec = ReadDword(bytes, 28),
        .wBlockAlign = ReadWord(bytes, 32),
        .wBitsPerSample = ReadWord(bytes, 34),
        .dwDataId = ReadDword(bytes, 36),
        .dwDataSize = ReadDword(bytes, 40),
    };
}

std::optional<WaveHeader> ReadWaveHeader(std::istream& file)
{
    std::array<BYTE, WaveHeader::kSize> bytes{};
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (file.gcount() != static_cast<std::streamsize>(bytes.size()))
        return std::nullopt;
    return WaveHeader::Decode(bytes);
}
