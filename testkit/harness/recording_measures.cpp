#include "recording_measures.h"

#include <cmath>
#include <complex>
#include <numbers>
#include <stdexcept>

namespace e2e {

namespace {

constexpr double kFullScale = 32768.0;

double Hann(std::size_t i, std::size_t n)
{
    return n > 1 ? 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n - 1))
                 : 1.0;
}

} // namespace

testsupport::Signal ChannelSignal(const Recording& recording, int channel)
{
    const Recording mono = recording.Channel(channel);
    testsupport::Signal signal{static_cast<std::uint32_t>(recording.sampleRate), {}};
    signal.samples.reserve(mono.samples.size());
    for (std::int16_t sample : mono.samples)
        signal.samples.push_back(sample / kFullScale);
    return signal;
}

testsupport::StereoSignal StereoSignalOf(const Recording& recording)
{
    if (recording.channels != 2)
        throw std::invalid_argument("not a stereo recording");
    return {ChannelSignal(recording, 0), ChannelSignal(recording, 1)};
}

double Rms(const Recording& recording, int channel)
{
    return testsupport::Rms(ChannelSignal(recording, channel));
}

double RmsDb(const Recording& recording, int channel)
{
    return testsupport::RmsDb(ChannelSignal(recording, channel));
}

double DominantFrequency(const Recording& recording, int channel)
{
    return testsupport::DominantFrequency(ChannelSignal(recording, channel));
}

std::optional<double> OnsetSeconds(const Recording& recording, int channel, double threshold)
{
    return testsupport::OnsetSeconds(ChannelSignal(recording, channel), threshold);
}

double ToneAmplitude(const testsupport::Signal& signal, double frequency)
{
    const auto& samples = signal.samples;
    if (samples.empty())
        return 0.0;
    // One bin of a Hann-windowed transform at exactly `frequency`, scaled
    // by the window's sum back to the sine's amplitude.
    std::complex<double> sum = 0;
    double windowSum = 0;
    const double omega = 2 * std::numbers::pi * frequency / signal.sampleRate;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double w = Hann(i, samples.size());
        sum += samples[i] * w * std::polar(1.0, -omega * static_cast<double>(i));
        windowSum += w;
    }
    return 2 * std::abs(sum) / windowSum;
}

double ToneAmplitude(const Recording& recording, int channel, double frequency)
{
    return ToneAmplitude(ChannelSignal(recording, channel), frequency);
}

} // namespace e2e
