// A recorded or generated wave file in memory: interleaved 16-bit samples
// (8-bit files are widened), with ways to cut out a stretch of time or one
// channel for measuring.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace e2e {

struct Recording {
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples; // interleaved
    int bitsPerSample = 16;            // as stored in the file

    std::size_t Frames() const;
    double Duration() const;
    // The frames from `fromSeconds` up to `toSeconds`, clamped to the
    // recording.
    Recording Slice(double fromSeconds, double toSeconds) const;
    // One channel's samples, as a mono recording.
    Recording Channel(int channel) const;
};

// Reads a PCM wave file of 8 or 16 bits per sample. A data chunk whose size
// is unset or runs past the end (a recording cut off) is read to the end of
// the file. Throws on anything else.
Recording ReadWaveRecording(const std::filesystem::path& path);

} // namespace e2e
