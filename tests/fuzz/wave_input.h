// How the wave fuzzer reads and shapes its input before it becomes a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace fuzz {

constexpr std::size_t kWaveHeaderBytes = 44;
constexpr std::size_t kBitsPerSampleOffset = 34;
constexpr std::size_t kDataSizeOffset = 40;

// The data size at offset 40, for input long enough to hold a header.
std::optional<std::uint32_t> DeclaredDataSize(const std::vector<std::uint8_t>& bytes);

// The bits per sample at offset 34, for input long enough to hold a header.
unsigned BitsPerSample(const std::vector<std::uint8_t>& bytes);

// A data size the device accepts may ask for up to 2 GiB per channel, all
// of it filled with silence at once: at fuzzing speed that only ever ends
// in an out-of-memory report. Sizes above 64 KiB are therefore folded:
// below 2 GiB to their low 16 bits, from 2 GiB up into the last 16 values
// below 4 GiB, which the device refuses whatever the format. The accepted
// large sizes are left to the hostile-input tests.
void FoldDeclaredDataSize(std::vector<std::uint8_t>& bytes);

} // namespace fuzz
