#include "testkit/harness/recording_measures.h"

#include <cmath>
#include <complex>
#include <numbers>
#include <stdexcept>

namespace e2e {

namespace {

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
