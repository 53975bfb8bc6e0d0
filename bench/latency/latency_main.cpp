// How long from Play to the first sample at the sound server: the program's
// sound layer on a private PulseAudio server with a null sink, the sink's
// monitor captured with 2 ms fragments. Measured with the layer's own
// settings (no period keys set: the stream may lengthen its periods while
// the machine cannot keep up), OpenAL Soft's own defaults and other period
// settings given through its configuration file (ALSOFT_CONF), each in
// fresh processes (OpenAL Soft reads its configuration once per process);
// each setting is also played looping to look for dropouts.
#include "bench/latency/latency_trial.h"

#include "bench/support/benchmark_main.h"
#include "bench/support/figure_table.h"
#include "bench/support/options.h"
#include "bench/support/paired_trials.h"
#include "bench/support/self_run.h"
#include "testkit/files/temporary_directory.h"
#include "testkit/sound/wavefile.h"

#include "testkit/harness/sound_server.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

namespace {

using namespace bench;

constexpr double kGoalMs = 30.0;
constexpr std::uint32_t kToneRate = 48000;
constexpr double kToneSeconds = 10.0;
// Far below the level an onset is taken at.
constexpr double kQuietAmplitude = 0.002;

// "layer" (no period keys: the layer's own), "default" (OpenAL Soft's own
// defaults, named), or "PERIODxCOUNT" or "PERIODxCOUNT@RATE": period_size
// and periods, and the mixing rate when one is given (otherwise the stream
// takes the sink's own); "/rtN" after any of them also sets rt-prio = N
// (1 or more: the mixing thread at that real-time priority where granted).
struct EngineConfig {
    std::string name;
    bool layers = false;
    int periodFrames = 0;
    int periods = 0;
    int frequency = 0;
    std::optional<int> realTimePriority;

    bool IsDefault() const { return !layers && periodFrames == 0; }
    std::string Describe() const
    {
        const std::string priority =
            realTimePriority ? ", rt-prio " + std::to_string(*realTimePriority) : std::string();
        if (layers)
            return "the layer's own periods" + priority;
        if (IsDefault())
            return "OpenAL Soft defaults" + priority;
        std::string text = "period_size " + std::to_string(periodFrames) + ", periods " + std::to_string(periods);
        if (frequency)
            text += ", frequency " + std::to_string(frequency);
        return text + priority;
    }
    // The sound layer brings low-latency defaults of its own for keys no
    // file sets: OpenAL Soft's own (1024-frame periods, three of them) are
    // named explicitly.
    std::string FileText() const
    {
        std::ostringstream text;
        text << "[general]\n";
        if (realTimePriority)
            text << "rt-prio = " << *realTimePriority << '\n';
        if (layers)
            return text.str();
        if (IsDefault()) {
            text << "period_size = 1024\nperiods = 3\n";
            return text.str();
        }
        if (frequency)
            text << "frequency = " << frequency << '\n';
        text << "period_size = " << periodFrames << "\nperiods = " << periods << '\n';
        return text.str();
    }
};

EngineConfig ParseConfig(const std::string& fullName)
{
    EngineConfig config{fullName};
    std::string name = fullName;
    if (const auto priority = name.find("/rt"); priority != std::string::npos) {
        config.realTimePriority = std::stoi(name.substr(priority + 3));
        name.resize(priority);
    }
    config.layers = name == "layer";
    if (name == "default" || config.layers)
        return config;
    const auto x = name.find('x');
    const auto at = name.find('@');
    if (x == std::string::npos)
        throw std::invalid_argument("a setting is layer, default or PERIODxCOUNT[@RATE], not " + name);
    config.periodFrames = std::stoi(name.substr(0, x));
    config.periods = std::stoi(name.substr(x + 1, at == std::string::npos ? std::string::npos : at - x - 1));
    if (at != std::string::npos)
        config.frequency = std::stoi(name.substr(at + 1));
    return config;
}

int RunTrialHere(const Options& options)
{
    LatencyTrialSettings settings;
    settings.toneFile = options.Text("tone", "");
    settings.quietToneFile = options.Text("quiet-tone", "");
    settings.monitor = options.Text("monitor", "");
    settings.plays = static_cast<int>(options.Number("plays", 5));
    settings.loopSeconds = options.Number("loop-seconds", 5.0);
    std::cout << FormatTrial(RunLatencyTrial(settings)) << '\n';
    return 0;
}

std::string Milliseconds(double seconds)
{
    return Quantity(seconds * 1e3, "ms");
}

int RunBenchmark(const Options& options)
{
    std::vector<EngineConfig> configs;
    std::istringstream names(options.Text("configs", "layer,default,256x4"));
    for (std::string name; std::getline(names, name, ',');)
        configs.push_back(ParseConfig(name));
    const int processes = static_cast<int>(options.Number("processes", 3));
    const std::string loopSeconds = options.Text("loop-seconds", "5");

    testkit::TemporaryDirectory scratch("corvale-bench-latency");
    const std::filesystem::path tone = scratch.Path() / "tone.wav";
    testkit::WriteToneWave(tone, {.channels = 1, .sampleRate = kToneRate, .frequency = 1000.0, .amplitude = 0.5},
                           static_cast<std::uint32_t>(kToneSeconds * kToneRate) * 2);
    const std::filesystem::path quietTone = scratch.Path() / "quiet.wav";
    testkit::WriteToneWave(quietTone,
                           {.channels = 1, .sampleRate = kToneRate, .frequency = 300.0, .amplitude = kQuietAmplitude},
                           static_cast<std::uint32_t>(kToneSeconds * kToneRate) * 2);

    // --server=desktop: the server's threads real-time, as a desktop runs
    // them; otherwise normal, as the test harness runs them.
    const bool desktopServer = options.Text("server", "normal") == "desktop";
    const e2e::SoundServer sound("corvale_bench", desktopServer ? e2e::SoundServer::Scheduling::AsOnADesktop
                                                                : e2e::SoundServer::Scheduling::Normal);
    sound.ClientEnvironment().SetInThisProcess();

    FigureTable table("Latency: Play to first sample at the PulseAudio null sink");
    // The first setting is the others' baseline.
    std::optional<double> firstMedian;
    std::string firstName;
    for (const EngineConfig& config : configs) {
        const std::filesystem::path file =
            scratch.Path() / ("alsoft-" + std::to_string(&config - configs.data()) + ".conf");
        std::ofstream(file) << config.FileText();
        setenv("ALSOFT_CONF", file.c_str(), 1);
        std::vector<double> latencies;
        std::vector<double> running;
        int dropouts = 0;
        double longestDropout = 0.0;
        double watched = 0.0;
        LatencyTrial last;
        for (int p = 0; p < processes; ++p) {
            last = ParseTrial(RunSelf({"--trial=play", "--tone=" + tone.string(), "--quiet-tone=" + quietTone.string(),
                                       "--monitor=" + sound.MonitorName(), "--loop-seconds=" + loopSeconds}));
            latencies.insert(latencies.end(), last.latencies.begin(), last.latencies.end());
            running.insert(running.end(), last.runningLatencies.begin(), last.runningLatencies.end());
            dropouts += last.dropouts;
            longestDropout = std::max(longestDropout, last.longestDropout);
            watched += last.loopSeconds;
        }
        const double median = Median(latencies);
        const double worst = *std::max_element(latencies.begin(), latencies.end());
        const bool againstFirst = firstMedian.has_value();
        if (!againstFirst) {
            firstMedian = median;
            firstName = config.Describe();
        }
        const std::string buffering =
            last.streamBuffer >= 0 ? "stream buffer " + Milliseconds(last.streamBuffer) + " and sink latency " +
                                         Milliseconds(last.sinkLatency) + " as the loop ended (the server's figures)"
                                   : "the server told no stream latency";
        table.Add({.name = "Play to sink, " + config.Describe(),
                   .measured = Milliseconds(median) + " (worst " + Milliseconds(worst) + ")",
                   .baseline = againstFirst ? firstName + ": " + Milliseconds(*firstMedian) : "",
                   .ratio = againstFirst ? std::optional<double>(median / *firstMedian) : std::nullopt,
                   .goalValue = worst * 1e3,
                   .goal = Goal::AtMost(kGoalMs)});
        table.Add({.name = "Play to sink while another sound plays, " + config.Describe(),
                   .measured = Milliseconds(Median(running)) + " (worst " +
                               Milliseconds(*std::max_element(running.begin(), running.end())) + ")",
                   .baseline = "",
                   .ratio = std::nullopt,
                   .goalValue = *std::max_element(running.begin(), running.end()) * 1e3,
                   .goal = Goal::AtMost(kGoalMs)});
        table.Add({.name = "Dropouts, " + config.Describe(),
                   .measured = std::to_string(dropouts) + " in " + Quantity(watched, "s") +
                               (dropouts ? " (longest " + Milliseconds(longestDropout) + ")" : std::string()),
                   .baseline = "",
                   .ratio = std::nullopt,
                   .goalValue = dropouts,
                   .goal = Goal::AtMost(0)});
        table.Note(config.Describe() + ": " + buffering);
    }
    table.Note("each setting: " + std::to_string(processes) +
               " processes x 5 Plays of a 1 kHz tone (CSoundBuffer on "
               "the default device) after silence, the loop, then 5 Plays while a sound too quiet to count plays "
               "on; goal judged on the worst Play; capture: parec --latency-msec=2 on the monitor");
    table.Note("dropout: 1 ms or more of silence inside a looping tone");
    table.Note("server: " + sound.Describe());
    PrintReport(table, std::cout);
    return 0;
}

// The same program is parent and child; a non-empty --trial makes it the child.
int RunWith(const Options& options)
{
    return options.Text("trial", "").empty() ? RunBenchmark(options) : RunTrialHere(options);
}

} // namespace

int main(int argc, char** argv)
{
    return bench::BenchmarkMain("latency", argc, argv, RunWith);
}
