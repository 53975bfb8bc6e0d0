// Writes wave files for tests: a canonical 44-byte header followed by the
// given sample bytes, or any header bytes a test wants to try.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

struct WaveFormat {
    std::uint16_t formatTag = 1;
    std::uint16_t channels = 1;
    std::uint32_t sampleRate = 44100;
    std::uint16_t blockAlign = 2;
    std::uint16_t bitsPerSample = 16;
};

// The canonical 44-byte header for `format` with the given data size.
std::vector<std::uint8_t> CanonicalHeader(const WaveFormat& format, std::uint32_t dataSize);

// 16-bit samples of a sine tone, `channels` interleaved copies.
std::vector<std::uint8_t> SineSamples16(double frequency, double seconds, std::uint32_t sampleRate,
                                        int channels = 1, double amplitude = 0.5);
// 8-bit unsigned samples of a sine tone, mono.
std::vector<std::uint8_t> SineSamples8(double frequency, double seconds, std::uint32_t sampleRate,
                                       double amplitude = 0.5);

// Writes header + data to path.
void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
void WriteWave(const std::filesystem::path& path, const WaveFormat& format,
               const std::vector<std::uint8_t>& samples);

} // namespace testsupport
