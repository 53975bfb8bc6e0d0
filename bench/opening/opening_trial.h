// One measured opening of a wave file, run in a process of its own so that
// its memory figures start from a clean slate: either the program's way
// (a CSoundBuffer made on an offline device, as a document makes it) or the
// baseline (the whole file read() into one block of memory).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace bench {

struct OpeningCost {
    double seconds = 0.0;
    std::int64_t peakGrowth = 0;     // highest resident size during the open, above the start
    std::int64_t residentGrowth = 0; // resident size once open, above the start
};

enum class OpeningWay { SoundBuffer, PlainRead };

// Opens `file` the given way in this process and measures it. Throws when
// the open fails (for the sound buffer: no buffer, no 3D interface, or
// samples that do not match the file).
OpeningCost MeasureOpening(OpeningWay way, const std::filesystem::path& file);

// The cost as one line for the parent process, and back.
std::string FormatCost(const OpeningCost& cost);
OpeningCost ParseCost(const std::string& line);

} // namespace bench
