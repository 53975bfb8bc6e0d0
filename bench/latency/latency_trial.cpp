#include "bench/latency/latency_trial.h"

#include "bench/latency/engine_settings.h"
#include "bench/latency/monitor_capture.h"

#include "sound/soundbuffer.h"

#include "bench/support/clocks.h"
#include "dsound/dsound_ref.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace bench {

namespace {

constexpr DWORD kDocumentFlags = DSBCAPS_CTRL3D | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
constexpr int kFragmentMs = 2;
constexpr double kOnsetThreshold = 0.05;
constexpr double kOnsetTimeout = 2.0;
// What counts as a dropout in the looping tone: a millisecond or more of
// near silence.
constexpr double kSilence = 0.01;
constexpr int kDropoutFrames = MonitorCapture::kRate / 1000;
constexpr double kSettleSeconds = 0.3;

struct Dropouts {
    int count = 0;
    int longestFrames = 0;
};

// Silent stretches of at least kDropoutFrames inside the sounding part of
// `samples` (from the first loud frame to the last), and the longest.
Dropouts FindDropouts(const std::vector<std::int16_t>& samples)
{
    const auto quiet = static_cast<int>(kSilence * 32768.0);
    const std::size_t frames = samples.size() / MonitorCapture::kChannels;
    auto loud = [&](std::size_t f) {
        return std::abs(int{samples[2 * f]}) > quiet || std::abs(int{samples[2 * f + 1]}) > quiet;
    };
    std::size_t first = 0;
    while (first < frames && !loud(first))
        ++first;
    std::size_t last = frames;
    while (last > first && !loud(last - 1))
        --last;
    Dropouts dropouts;
    int run = 0;
    for (std::size_t f = first; f < last; ++f) {
        run = loud(f) ? 0 : run + 1;
        if (run == kDropoutFrames)
            ++dropouts.count;
        if (run >= kDropoutFrames)
            dropouts.longestFrames = std::max(dropouts.longestFrames, run);
    }
    return dropouts;
}

} // namespace

LatencyTrial RunLatencyTrial(const LatencyTrialSettings& settings)
{
    LatencyTrial trial;
    {
        IDirectSound* made = nullptr;
        if (FAILED(DirectSoundCreate(nullptr, &made, nullptr)))
            throw std::runtime_error("the sound layer opened no default output");
        const ComRef<IDirectSound> device(made);
        CSoundBuffer sound(settings.toneFile.c_str(), device.get(), kDocumentFlags);
        if (!sound.m_pBuffer)
            throw std::runtime_error("no sound buffer for " + settings.toneFile.string());

        MonitorCapture capture(settings.monitor, kFragmentMs);
        capture.ReadFor(kSettleSeconds);
        for (int i = 0; i < settings.plays; ++i) {
            const double pressed = WallSeconds();
            sound.Play(0);
            const std::optional<double> heard = capture.WaitForOnset(kOnsetThreshold, kOnsetTimeout);
            sound.Stop();
            if (!heard)
                throw std::runtime_error("nothing reached the sink after Play");
            trial.latencies.push_back(*heard - pressed);
            capture.ReadFor(kSettleSeconds);
        }

        sound.Play(DSBPLAY_LOOPING);
        const std::vector<std::int16_t> looped = capture.ReadFor(settings.loopSeconds);
        sound.Stop();
        const Dropouts dropouts = FindDropouts(looped);
        trial.dropouts = dropouts.count;
        trial.longestDropout = static_cast<double>(dropouts.longestFrames) / MonitorCapture::kRate;
        trial.loopSeconds = settings.loopSeconds;
    }
    const EngineSettings engine = ReadEngineSettings();
    trial.frequency = engine.frequency;
    trial.periodFrames = engine.periodFrames;
    trial.engineLatency = engine.latencySeconds;
    return trial;
}

std::string FormatTrial(const LatencyTrial& trial)
{
    std::ostringstream line;
    line.precision(9);
    line << trial.latencies.size();
    for (const double latency : trial.latencies)
        line << ' ' << latency;
    line << ' ' << trial.dropouts << ' ' << trial.longestDropout << ' ' << trial.loopSeconds << ' ' << trial.frequency
         << ' ' << trial.periodFrames << ' ' << trial.engineLatency;
    return line.str();
}

LatencyTrial ParseTrial(const std::string& line)
{
    std::istringstream in(line);
    LatencyTrial trial;
    std::size_t count = 0;
    in >> count;
    trial.latencies.resize(count);
    for (double& latency : trial.latencies)
        in >> latency;
    in >> trial.dropouts >> trial.longestDropout >> trial.loopSeconds >> trial.frequency >> trial.periodFrames >>
        trial.engineLatency;
    if (!in)
        throw std::runtime_error("unreadable latency trial: " + line);
    return trial;
}

} // namespace bench
