/*
 * Turns one channel of a recording into a testkit::Signal relative to full scale and hands it to
 * the shared signal helpers, so level, pitch, onset and tone amplitude all rest on ChannelSignal.
 * Each call converts the channel anew.
 */
#include "testkit/harness/recording_measures.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace e2e {

namespace {

// The magnitude of the lowest 16-bit sample: −32768 becomes −1, 16384 becomes 0.5, and 32767 stays
// just under 1.
constexpr double kFullScale = 32768.0;

} // namespace

testkit::Signal ChannelSignal(const Recording& recording, int channel)
{
    const Recording mono = recording.Channel(channel);
    testkit::Signal signal{static_cast<std::uint32_t>(recording.sampleRate), {}};
    signal.samples.reserve(mono.samples.size());
    for (std::int16_t sample : mono.samples)
        signal.samples.push_back(sample / kFullScale);
    return signal;
}

testkit::StereoSignal StereoSignalOf(const Recording& recording)
{
    if (recording.channels != 2)
        throw std::invalid_argument("not a stereo recording");
    return {ChannelSignal(recording, 0), ChannelSignal(recording, 1)};
}

double Rms(const Recording& recording, int channel)
{
    return testkit::Rms(ChannelSignal(recording, channel));
}

double RmsDb(const Recording& recording, int channel)
{
    return testkit::RmsDb(ChannelSignal(recording, channel));
}

double SteadyLevelDb(const Recording& recording, int channel)
{
    constexpr double kStretch = 0.05;
    std::vector<double> levels;
    // Only whole stretches count: a recording of 0.12 s gives two, and its last 20 ms are left
    // out.
    for (double from = 0; from + kStretch <= recording.Duration(); from += kStretch)
        levels.push_back(RmsDb(recording.Slice(from, from + kStretch), channel));
    if (levels.empty())
        return RmsDb(recording, channel);
    // A median needs just the middle value in its place, not a full sort. Of an even number the
    // upper middle one is taken: −90, −12, −12 and −11 dB give −12, so the silent stretch does not
    // pull the level down.
    std::nth_element(levels.begin(), levels.begin() + levels.size() / 2, levels.end());
    return levels[levels.size() / 2];
}

double DominantFrequency(const Recording& recording, int channel)
{
    return testkit::DominantFrequency(ChannelSignal(recording, channel));
}

std::optional<double> OnsetSeconds(const Recording& recording, int channel, double threshold)
{
    return testkit::OnsetSeconds(ChannelSignal(recording, channel), threshold);
}

double ToneAmplitude(const Recording& recording, int channel, double frequency)
{
    return testkit::ToneAmplitude(ChannelSignal(recording, channel), frequency);
}

} // namespace e2e
