/*
 * Reads a 32-bit size field low byte first, maps a large value to one that is cheap to handle, and
 * stores it back in place in the same byte order.
 */
#include "tests/fuzz/wave_input.h"

namespace fuzz {

namespace {

constexpr std::uint32_t kLargestKept = 1u << 16;
constexpr std::uint32_t kLowBitsKept = kLargestKept - 1;
constexpr std::uint32_t kHalfRange = 0x80000000u;
constexpr std::uint32_t kRefusedEverywhere = 0xFFFFFFF0u;

} // namespace

std::uint32_t Dword(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    for (std::size_t i = 4; i-- > 0;)
        value = value << 8 | bytes[offset + i];
    return value;
}

bool FoldDataSize(std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    if (offset + 4 > bytes.size())
        return false;
    const std::uint32_t declared = Dword(bytes, offset);
    if (declared <= kLargestKept)
        return false;
    // For example, 0x00012345 becomes 0x2345, and 0x80000007 becomes 0xFFFFFFF7.
    const std::uint32_t folded =
        declared < kHalfRange ? declared & kLowBitsKept : kRefusedEverywhere | (declared & 0xF);
    // Values from 0xFFFFFFF0 up map to themselves; returning false lets a caller that folds
    // repeatedly stop.
    if (folded == declared)
        return false;
    for (std::size_t i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(folded >> (8 * i));
    return true;
}

} // namespace fuzz
