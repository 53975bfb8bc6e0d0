// One process's worth of latency measurement, run with whatever OpenAL Soft
// configuration its environment names: the program's sound device opened on
// the default output (the private PulseAudio server), a CSoundBuffer made
// from a tone file, played and stopped a few times while the sink's monitor
// is captured, then played looping for a while to look for dropouts.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bench {

struct LatencyTrial {
    std::vector<double> latencies; // seconds from Play to the first sample at the sink
    int dropouts = 0;              // silent stretches while looping
    double longestDropout = 0.0;   // the longest of them, seconds
    double loopSeconds = 0.0;      // how long the looping was watched
    int frequency = 0;             // the engine's mixing rate
    int periodFrames = 0;          // frames per engine update
    double engineLatency = -1.0;   // the engine's own estimate, seconds; negative if unknown
};

struct LatencyTrialSettings {
    std::filesystem::path toneFile;
    std::string monitor;
    int plays = 5;
    double loopSeconds = 5.0;
};

// Throws when the device or the sound cannot be had, or no onset is heard.
LatencyTrial RunLatencyTrial(const LatencyTrialSettings& settings);

std::string FormatTrial(const LatencyTrial& trial);
LatencyTrial ParseTrial(const std::string& line);

} // namespace bench
