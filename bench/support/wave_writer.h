// Writes 16-bit PCM wave files of any size for the benchmarks: the canonical
// 44-byte header, then a tone, streamed in blocks so that a gigabyte file
// never sits in memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace bench {

struct ToneFile {
    std::uint16_t channels = 2;
    std::uint32_t sampleRate = 44100;
    double frequency = 440.0;
    double amplitude = 0.25; // of full scale
};

// A file of `dataBytes` sample bytes (whole frames) of the tone.
void WriteToneWave(const std::filesystem::path& path, const ToneFile& tone, std::uint32_t dataBytes);

// `frames` mono 16-bit samples of a sine, little-endian bytes.
std::vector<std::uint8_t> MonoTone16(double frequency, std::uint32_t sampleRate, std::uint32_t frames,
                                     double amplitude);

} // namespace bench
