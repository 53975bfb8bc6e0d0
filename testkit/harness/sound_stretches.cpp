/*
 * Cuts a recording into fixed windows, measures the loudness of each as a root mean square over
 * all channels, and joins the loud ones into stretches.
 */
#include "testkit/harness/sound_stretches.h"

#include <algorithm>
#include <cmath>

namespace e2e {

namespace {

constexpr double kWindowSeconds = 0.02;
constexpr double kFullScale = 32768.0;

} // namespace

std::vector<SoundStretch> SoundStretches(const Recording& recording, double threshold, double bridge)
{
    std::vector<SoundStretch> stretches;
    if (recording.sampleRate <= 0 || recording.channels <= 0)
        return stretches;
    const std::size_t windowFrames =
        std::max<std::size_t>(1, static_cast<std::size_t>(recording.sampleRate * kWindowSeconds));
    const std::size_t channels = static_cast<std::size_t>(recording.channels);
    const std::size_t frames = recording.Frames();
    // Only full windows are measured: at 48000 Hz a window is 960 frames, so 1000 frames give one
    // window and the last 40 are ignored.
    for (std::size_t first = 0; first + windowFrames <= frames; first += windowFrames) {
        double power = 0;
        for (std::size_t i = first * channels; i < (first + windowFrames) * channels; ++i) {
            const double sample = recording.samples[i] / kFullScale;
            power += sample * sample;
        }
        if (std::sqrt(power / static_cast<double>(windowFrames * channels)) < threshold)
            continue;
        const double start = static_cast<double>(first) / recording.sampleRate;
        const double end = static_cast<double>(first + windowFrames) / recording.sampleRate;
        // Windows that touch have a gap of 0 and so join. With a bridge of 0.1, a stretch ending
        // at 0.50 takes in a window starting at 0.56, but not one starting at 0.62.
        if (!stretches.empty() && start - stretches.back().end < bridge)
            stretches.back().end = end;
        else
            stretches.push_back({start, end});
    }
    return stretches;
}

double SoundingSeconds(const std::vector<SoundStretch>& stretches)
{
    double seconds = 0;
    for (const SoundStretch& stretch : stretches)
        seconds += stretch.Length();
    return seconds;
}

} // namespace e2e
