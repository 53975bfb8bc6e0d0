#include "testkit/harness/recording_measures.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace e2e {

namespace {

constexpr double kFullScale = 32768.0;

// `measure` over the recording's stretches of `seconds`, at the fraction
// `rank` of the way from the least to the greatest; the measure of the
// whole when it is shorter than one stretch.
double RankedMeasure(const Recording& recording, double seconds, double rank,
                     const std::function<double(const Recording&)>& measure)
{
    std::vector<double> values;
    for (double from = 0; from + seconds <= recording.Duration(); from += seconds)
        values.push_back(measure(recording.Slice(from, from + seconds)));
    if (values.empty())
        return measure(recording);
    const auto at = values.begin() + static_cast<std::ptrdiff_t>(rank * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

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
    return RankedMeasure(recording, 0.05, 0.75, [&](const Recording& part) { return RmsDb(part, channel); });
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

double SteadyToneAmplitude(const Recording& recording, int channel, double frequency)
{
    return RankedMeasure(recording, 0.1, 0.5,
                         [&](const Recording& part) { return ToneAmplitude(part, channel, frequency); });
}

} // namespace e2e
