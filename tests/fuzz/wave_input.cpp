#include "wave_input.h"

namespace fuzz {

namespace {

constexpr std::uint32_t kLargestKept = 1u << 16;
constexpr std::uint32_t kLowBitsKept = kLargestKept - 1;
constexpr std::uint32_t kHalfRange = 0x80000000u;
constexpr std::uint32_t kRefusedEverywhere = 0xFFFFFFF0u;

} // namespace

std::optional<std::uint32_t> DeclaredDataSize(const std::vector<std::uint8_t>& bytes)
{
    if (bytes.size() < kWaveHeaderBytes)
        return std::nullopt;
    std::uint32_t size = 0;
    for (std::size_t i = 4; i-- > 0;)
        size = size << 8 | bytes[kDataSizeOffset + i];
    return size;
}

unsigned BitsPerSample(const std::vector<std::uint8_t>& bytes)
{
    if (bytes.size() < kWaveHeaderBytes)
        return 0;
    return bytes[kBitsPerSampleOffset] | unsigned{bytes[kBitsPerSampleOffset + 1]} << 8;
}

void FoldDeclaredDataSize(std::vector<std::uint8_t>& bytes)
{
    const std::optional<std::uint32_t> declared = DeclaredDataSize(bytes);
    if (!declared || *declared <= kLargestKept)
        return;
    const std::uint32_t folded = *declared < kHalfRange ? *declared & kLowBitsKept : kRefusedEverywhere | (*declared & 0xF);
    for (std::size_t i = 0; i < 4; ++i)
        bytes[kDataSizeOffset + i] = static_cast<std::uint8_t>(folded >> (8 * i));
}

} // namespace fuzz
