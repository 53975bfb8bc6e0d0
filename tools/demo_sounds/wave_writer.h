// Writes PCM wave files: the canonical 44-byte header and the samples,
// 8-bit unsigned or 16-bit signed little-endian.
#pragma once

#include <filesystem>
#include <vector>

namespace demo {

struct Sound {
    int channels = 1;
    int sampleRate = 44100;
    int bitsPerSample = 16;      // 8 or 16
    std::vector<double> samples; // interleaved, each in −1 … 1
};

// Throws std::runtime_error if the file cannot be written.
void WriteWave(const std::filesystem::path& path, const Sound& sound);

} // namespace demo
