// How the wave fuzzer shapes its input before it becomes a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzz {

constexpr std::size_t kWaveHeaderBytes = 44;

// The little-endian 32-bit field at `offset`; the input must hold it.
std::uint32_t Dword(const std::vector<std::uint8_t>& bytes, std::size_t offset);

// A data size the device accepts may ask for up to 2 GiB per channel, and
// 8-bit silence has to be written out in full: at fuzzing speed that only
// ever ends in an out-of-memory report. A data size above 64 KiB, in the
// field at `offset`, is therefore folded: below 2 GiB to its low 16 bits,
// from 2 GiB up into the last 16 values below 4 GiB, which the device
// refuses whatever the format. True when the field was changed. The
// accepted large sizes are left to the hostile-input tests.
bool FoldDataSize(std::vector<std::uint8_t>& bytes, std::size_t offset);

} // namespace fuzz
