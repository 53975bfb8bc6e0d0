// What a silent program costs the machine: the CPU time of a process holding
// the program's sound device after its one buffer has stopped, and of the
// sound server it plays to (a private PulseAudio with a null sink that it
// suspends when idle, as desktops do), over ten seconds. Baselines in the same run: the same server with no client at
// all, and a process holding a plain OpenAL Soft device with the same
// settings, left running with nothing to play.
#include "bench/support/benchmark_main.h"
#include "bench/support/figure_table.h"
#include "bench/support/options.h"
#include "testkit/files/temporary_directory.h"
#include "testkit/process/process_cpu.h"
#include "testkit/sound/wavefile.h"

#include "testkit/harness/child_process.h"
#include "testkit/harness/sound_server.h"

#include "sound/soundbuffer.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <thread>

namespace {

using namespace bench;

constexpr double kGoalPercent = 0.1;
constexpr std::chrono::seconds kSettle(2);

// Holds the program's device after playing `tone` for half a second.
[[noreturn]] void HoldLayerDevice(const std::string& tone)
{
    IDirectSound* device = nullptr;
    if (DirectSoundCreate(nullptr, &device, nullptr) != DS_OK)
        std::exit(2);
    CSoundBuffer buffer(tone.c_str(), device, 0xF0);
    buffer.Play(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    buffer.Stop();
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}

// Holds a plain OpenAL Soft device, running, with nothing to play.
[[noreturn]] void HoldRunningDevice()
{
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device)
        std::exit(2);
    const ALCint attributes[] = {ALC_HRTF_SOFT, ALC_FALSE, 0};
    alcMakeContextCurrent(alcCreateContext(device, attributes));
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}

struct Cost {
    double program = 0; // percent of one core
    double server = 0;
};

// CPU use over `seconds` of `server` and, when given, of `holder`, once the
// holder has had time to open its device and settle.
Cost Measure(const e2e::SoundServer& server, const e2e::ChildProcess* holder, double seconds)
{
    std::this_thread::sleep_for(kSettle);
    const auto cpu = [&](pid_t pid) { return pid > 0 ? testkit::ProcessCpuSeconds(pid) : 0.0; };
    const pid_t holderPid = holder ? holder->Pid() : -1;
    const double programBefore = cpu(holderPid);
    const double serverBefore = cpu(server.Pid());
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    return {100 * (cpu(holderPid) - programBefore) / seconds, 100 * (cpu(server.Pid()) - serverBefore) / seconds};
}

std::string Percent(double value)
{
    return Quantity(value, "% of a core", 2);
}

int RunBenchmark(const Options& options)
{
    const double seconds = options.Number("seconds", 10.0);
    const testkit::TemporaryDirectory scratch("corvale-bench-idle");
    const auto tone = scratch.Path() / "tone.wav";
    testkit::WriteToneWave(tone, {.channels = 1, .sampleRate = 44100, .frequency = 1000.0, .amplitude = 0.5},
                           44100 * 2);

    const e2e::SoundServer server("corvale_bench_idle");
    // As on a desktop, the server suspends a sink that nothing plays into.
    e2e::RunChecked({"pactl", "load-module", "module-suspend-on-idle", "timeout=1"}, server.ClientEnvironment());
    const Cost alone = Measure(server, nullptr, seconds);
    const auto hold = [&](const std::string& mode) {
        e2e::ChildOptions child;
        child.args = {"/proc/self/exe", "--hold=" + mode, "--tone=" + tone.string()};
        child.environment = server.ClientEnvironment();
        return std::make_unique<e2e::ChildProcess>(child);
    };
    Cost running;
    {
        const auto holder = hold("running");
        running = Measure(server, holder.get(), seconds);
    }
    Cost layer;
    {
        const auto holder = hold("layer");
        layer = Measure(server, holder.get(), seconds);
    }

    FigureTable table("Idle: CPU while nothing plays, over " + Quantity(seconds, "s"));
    table.Add({.name = "Program, device after its buffer stopped",
               .measured = Percent(layer.program),
               .baseline = "device left running: " + Percent(running.program),
               .ratio = running.program > 0 ? std::optional<double>(layer.program / running.program) : std::nullopt,
               .goalValue = layer.program,
               .goal = Goal::AtMost(kGoalPercent)});
    table.Add({.name = "Sound server, while the program idles",
               .measured = Percent(layer.server),
               .baseline = "no client: " + Percent(alone.server) + "; device left running: " + Percent(running.server),
               .ratio = alone.server > 0 ? std::optional<double>(layer.server / alone.server) : std::nullopt,
               .goalValue = layer.server - alone.server,
               .goal = Goal::AtMost(kGoalPercent)});
    table.Note("sound server goal judged on what the program adds to the server's own cost with no client");
    table.Note("sound server: PulseAudio with a null sink and module-suspend-on-idle (1 s), as desktops load it");
    table.Note("OpenAL Soft settings: the program's defaults (256-frame periods x 4), no user configuration");
    PrintReport(table, std::cout);
    return 0;
}

int RunWith(const Options& options)
{
    const std::string mode = options.Text("hold", "");
    if (mode == "layer")
        HoldLayerDevice(options.Text("tone", ""));
    if (mode == "running")
        HoldRunningDevice();
    return RunBenchmark(options);
}

} // namespace

int main(int argc, char** argv)
{
    return bench::BenchmarkMain("idle", argc, argv, RunWith);
}
