/*
 * Times how long a played sound takes to reach the sink, by setting the wall clock just before
 * Play against the onset that a monitor capture reports. RunLatencyTrial does this twice around a
 * watched loop: first with the tone alone, then with a quiet second sound still looping.
 * FormatTrial and ParseTrial turn the result into one line of text and back, so both must keep the
 * same field order.
 */
#include "bench/latency/latency_trial.h"

#include "bench/latency/monitor_capture.h"

#include "sound/soundbuffer.h"

#include "bench/support/clocks.h"
#include "dsound/dsound_ref.h"
#include "testkit/harness/child_process.h"
#include "testkit/harness/text_file.h"
#include "testkit/sound/signal_analysis.h"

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
constexpr double kSettleSeconds = 0.3;

// A latency `pactl list sink-inputs` gives ("1234 usec"), in seconds.
double ListedSeconds(const std::string& listed, const std::string& label)
{
    const std::string field = e2e::FieldAfter(listed, label);
    try {
        // The conversion stops at the first character past the number, so "1234 usec" gives 1234
        // and then 0.001234 s. A missing or unreadable field gives -1, the same mark a fresh
        // LatencyTrial carries.
        return field.empty() ? -1.0 : std::stod(field) * 1e-6;
    } catch (const std::exception&) {
        return -1.0;
    }
}

} // namespace

LatencyTrial RunLatencyTrial(const LatencyTrialSettings& settings)
{
    LatencyTrial trial;
    {
        IDirectSound* made = nullptr;
        if (FAILED(DirectSoundCreate(nullptr, &made, nullptr)))
            throw std::runtime_error("the sound layer opened no default output");
        // Declared ahead of the buffers and the capture, so it is destroyed after them when the
        // block ends.
        const ComRef<IDirectSound> device(made);
        CSoundBuffer sound(settings.toneFile.c_str(), device.get(), kDocumentFlags);
        if (!sound.m_pBuffer)
            throw std::runtime_error("no sound buffer for " + settings.toneFile.string());

        MonitorCapture capture(settings.monitor, kFragmentMs);
        const auto measurePlays = [&](std::vector<double>& latencies) {
            // Drains what the monitor has already delivered, so that an earlier sound is not taken
            // for the onset of the next Play.
            capture.ReadFor(kSettleSeconds);
            for (int i = 0; i < settings.plays; ++i) {
                // Taken before Play, so the time the call itself takes counts too: pressed at
                // 10.000 and heard at 10.025 gives 0.025 s.
                const double pressed = WallSeconds();
                sound.Play(0);
                const std::optional<double> heard = capture.WaitForOnset(kOnsetThreshold, kOnsetTimeout);
                sound.Stop();
                if (!heard)
                    throw std::runtime_error("nothing reached the sink after Play");
                latencies.push_back(*heard - pressed);
                capture.ReadFor(kSettleSeconds);
            }
        };
        measurePlays(trial.latencies);

        sound.Play(DSBPLAY_LOOPING);
        const std::vector<std::int16_t> looped = capture.ReadFor(settings.loopSeconds);
        // Asked while the tone still loops, so that the listing describes a stream in use.
        const std::string listed = e2e::RunChecked({"pactl", "list", "sink-inputs"});
        trial.streamBuffer = ListedSeconds(listed, "Buffer Latency: ");
        trial.sinkLatency = ListedSeconds(listed, "Sink Latency: ");
        // A sound below the onset threshold keeps the stream running, with
        // the periods the loop left it: each Play then waits behind what the
        // stream holds queued.
        CSoundBuffer keepAlive(settings.quietToneFile.c_str(), device.get(), kDocumentFlags);
        if (!keepAlive.m_pBuffer)
            throw std::runtime_error("no sound buffer for " + settings.quietToneFile.string());
        // Started before the tone stops, so that no gap opens in which neither sound plays.
        keepAlive.Play(DSBPLAY_LOOPING);
        sound.Stop();
        measurePlays(trial.runningLatencies);
        keepAlive.Stop();
        // A dropout: a millisecond or more of near silence inside the tone.
        const testkit::Dropouts dropouts =
            testkit::FindDropouts(testkit::StereoSignal::FromInterleaved16(looped, MonitorCapture::kRate));
        trial.dropouts = dropouts.count;
        trial.longestDropout = dropouts.longestSeconds;
        trial.loopSeconds = settings.loopSeconds;
    }
    return trial;
}

// Each list follows its own length: latencies 0.02 and 0.03 with one running latency of 0.01 begin
// the line as "2 0.02 0.03 1 0.01".
std::string FormatTrial(const LatencyTrial& trial)
{
    std::ostringstream line;
    line.precision(9);
    line << trial.latencies.size();
    for (const double latency : trial.latencies)
        line << ' ' << latency;
    line << ' ' << trial.runningLatencies.size();
    for (const double latency : trial.runningLatencies)
        line << ' ' << latency;
    line << ' ' << trial.dropouts << ' ' << trial.longestDropout << ' ' << trial.loopSeconds << ' '
         << trial.streamBuffer << ' ' << trial.sinkLatency;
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
    in >> count;
    trial.runningLatencies.resize(count);
    for (double& latency : trial.runningLatencies)
        in >> latency;
    in >> trial.dropouts >> trial.longestDropout >> trial.loopSeconds >> trial.streamBuffer >> trial.sinkLatency;
    // A failed read makes the later ones fail as well, so this one test covers every field above.
    if (!in)
        throw std::runtime_error("unreadable latency trial: " + line);
    return trial;
}

} // namespace bench
