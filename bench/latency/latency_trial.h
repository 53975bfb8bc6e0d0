// One process's worth of latency measurement, run with whatever OpenAL Soft
// configuration its environment names: the program's sound device opened on
// the default output (the private PulseAudio server), a CSoundBuffer made
// from a tone file, played and stopped a few times while the sink's monitor
// is captured, then played looping for a while to look for dropouts, and
// the stream's buffering read from the server as the loop ends.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bench {

struct LatencyTrial {
    std::vector<double> latencies; // seconds from Play to the first sample at the sink
    // The same while another sound keeps the stream running, after the loop.
    std::vector<double> runningLatencies;
    int dropouts = 0;            // silent stretches while looping
    double longestDropout = 0.0; // the longest of them, seconds
    double loopSeconds = 0.0;    // how long the looping was watched
    // The server's view of the stream at the end of the loop, seconds;
    // negative if it told none: what the stream held queued, and the sink's
    // own latency after it.
    double streamBuffer = -1.0;
    double sinkLatency = -1.0;
};

struct LatencyTrialSettings {
    std::filesystem::path toneFile;
    // A sound too quiet to count as an onset, kept looping to keep the
    // stream running.
    std::filesystem::path quietToneFile;
    std::string monitor;
    int plays = 5;
    double loopSeconds = 5.0;
};

// Throws when the device or the sound cannot be had, or no onset is heard.
LatencyTrial RunLatencyTrial(const LatencyTrialSettings& settings);

std::string FormatTrial(const LatencyTrial& trial);
LatencyTrial ParseTrial(const std::string& line);

} // namespace bench
