// How many looping, moving 3D buffers one core mixes, and what the program's
// sound layer costs on top of OpenAL Soft doing the same work.
//
// For each count of buffers, every round renders the same seconds of 48 kHz
// stereo offline five ways: through the layer, through raw OpenAL voiced as
// the layer voices it (the baseline), the same with the engine's linear
// resampler set on every source, through raw OpenAL with one 3D source per
// sound (for comparison), and through the benchmark's own plain stereo
// mixer with the same voicing. The cost is the rendering thread's CPU time,
// on one pinned core, mixing in the engine's own update size.
//
// Then the same scene of 8 kHz buffers, which the layer keeps upsampled to
// the output's rate: through the layer, and through raw OpenAL mixing the
// 8 kHz buffers themselves with the linear resampler and with the
// band-limited sinc (what keeping their high tones costs either way).
//
// Last, how many buffers each of the layer, raw OpenAL voiced as the layer
// voices it and the plain mixer mixes on one core at realtime: the count
// where the CPU time of a mix equals the sound's own duration, found by
// measuring counts closer and closer to it, the three side by side.
#include "bench/mixing/channel_levels.h"
#include "bench/mixing/layer_mixer.h"
#include "bench/mixing/openal_mixer.h"
#include "bench/mixing/plain_mixer.h"

#include "bench/support/benchmark_main.h"
#include "bench/support/clocks.h"
#include "bench/support/figure_table.h"
#include "bench/support/one_core.h"
#include "bench/support/options.h"
#include "bench/support/paired_trials.h"

#include <cmath>
#include <exception>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>

namespace {

using namespace bench;

// The engine's own update size: the layer asks OpenAL Soft for 256-frame
// periods, and a mix in larger blocks costs less per frame than the
// program ever pays.
constexpr std::size_t kBlockFrames = 256;
constexpr double kWarmUpSeconds = 0.5;
constexpr double kOverheadGoal = 1.10;
constexpr double kRealtimeGoal = 1.0;
constexpr int kRealtimeGoalCount = 1000;
// The engine's own default resampler, and its longest band-limited sinc.
constexpr const char* kLinearResampler = "Linear";
constexpr const char* kSincResampler = "23rd order Sinc";
constexpr std::uint32_t kLowRate = 8000;

// Mixes `seconds` of sound in blocks and gives the CPU time it took; keeps
// what was mixed when `kept` is given.
double TimedRender(OfflineMixer& mixer, double seconds, std::vector<std::int16_t>* kept)
{
    const auto frames = static_cast<std::size_t>(std::lround(seconds * kMixRate));
    std::vector<std::int16_t> mixed(2 * frames);
    const double start = ThreadCpuSeconds();
    for (std::size_t done = 0; done < frames; done += kBlockFrames) {
        const std::size_t block = std::min(kBlockFrames, frames - done);
        mixer.Render(mixed.data() + 2 * done, block);
    }
    const double cpu = ThreadCpuSeconds() - start;
    if (kept)
        *kept = std::move(mixed);
    return cpu;
}

// The system's load averages over 1, 5 and 15 minutes, as "a / b / c".
std::string LoadAverages()
{
    std::ifstream file("/proc/loadavg");
    double one = 0.0;
    double five = 0.0;
    double fifteen = 0.0;
    if (!(file >> one >> five >> fifteen))
        return "unknown";
    return Quantity(one, "") + " / " + Quantity(five, "") + " / " + Quantity(fifteen, "");
}

using MixerMaker = std::function<std::unique_ptr<OfflineMixer>(const std::vector<SceneVoice>&)>;

// CPU seconds per second of sound for each maker's mixer with its own count
// of buffers: the median of `rounds` mixes of `seconds` each, after a
// warm-up, all the mixers taking turns in every round so that a slow spell
// of the machine weighs on each alike.
std::vector<double> CostsPerSecond(const std::vector<MixerMaker>& makers, const std::vector<int>& counts,
                                   double seconds, int rounds)
{
    std::vector<std::unique_ptr<OfflineMixer>> mixers;
    std::vector<std::function<double()>> jobs;
    for (std::size_t i = 0; i < makers.size(); ++i) {
        mixers.push_back(makers[i](MakeScene(counts[i])));
        TimedRender(*mixers.back(), kWarmUpSeconds, nullptr);
        OfflineMixer& mixer = *mixers.back();
        jobs.emplace_back([&mixer, seconds] { return TimedRender(mixer, seconds, nullptr) / seconds; });
    }
    std::vector<double> costs;
    for (const auto& perRound : RunRounds(rounds, jobs))
        costs.push_back(Median(perRound));
    return costs;
}

struct Capacity {
    double buffers = 0.0;  // at realtime, in proportion from the last count
    int lastCount = 0;     // the last count measured
    double lastFactor = 0; // its realtime factor
};

// The count at which `cost` (at `count`) reaches one second of CPU per
// second of sound, with the cost in proportion to the count.
int CountAtRealtime(int count, double cost)
{
    return std::max(1, static_cast<int>(std::lround(count / cost)));
}

// The count of buffers each maker's mixer mixes at realtime on this core.
// The cost grows nearly in proportion to the count, so each next count is
// where that proportion reaches one second per second: four measurements
// each, the last near the answer, the answer in proportion from the last.
// All the mixers are measured side by side at every step. (A line through
// two points would model the fixed costs too, but on a loaded machine the
// noise in two close points throws it far off.)
std::vector<Capacity> BuffersAtRealtime(const std::vector<MixerMaker>& makers, int startCount, double seconds,
                                        int rounds)
{
    std::vector<int> counts(makers.size(), startCount);
    std::vector<double> costs;
    constexpr int kSteps = 4;
    for (int step = 0; step < kSteps; ++step) {
        if (step > 0)
            for (std::size_t i = 0; i < counts.size(); ++i)
                counts[i] = CountAtRealtime(counts[i], costs[i]);
        costs = CostsPerSecond(makers, counts, seconds, rounds);
    }
    std::vector<Capacity> capacities;
    for (std::size_t i = 0; i < counts.size(); ++i)
        capacities.push_back({counts[i] / costs[i], counts[i], 1.0 / costs[i]});
    return capacities;
}

std::string BuffersText(double buffers)
{
    return std::to_string(std::lround(buffers)) + " buffers";
}

void AddCapacityRows(FigureTable& table, int startCount, double seconds, int rounds)
{
    const MixerMaker layer = [](const auto& scene) { return std::make_unique<LayerMixer>(scene); };
    const MixerMaker openAl = [](const auto& scene) {
        return std::make_unique<OpenAlMixer>(scene, Voicing::AsTheLayerDoes);
    };
    const MixerMaker plain = [](const auto& scene) { return std::make_unique<PlainMixer>(scene); };
    const auto capacities = BuffersAtRealtime({layer, openAl, plain}, startCount, seconds, rounds);
    const Capacity& layerCapacity = capacities[0];
    const Capacity& openAlCapacity = capacities[1];
    const Capacity& plainCapacity = capacities[2];
    const std::string name = "buffers per core at realtime, 256-frame updates: ";
    table.Add({.name = name + "layer vs raw OpenAL voiced as the layer voices it",
               .measured = BuffersText(layerCapacity.buffers),
               .baseline = BuffersText(openAlCapacity.buffers),
               .ratio = layerCapacity.buffers / openAlCapacity.buffers,
               .goalValue = std::nullopt,
               .goal = std::nullopt});
    table.Add({.name = name + "layer vs the plain stereo mixer",
               .measured = BuffersText(layerCapacity.buffers),
               .baseline = BuffersText(plainCapacity.buffers),
               .ratio = layerCapacity.buffers / plainCapacity.buffers,
               .goalValue = std::nullopt,
               .goal = std::nullopt});
    table.Add({.name = name + "raw OpenAL vs the plain stereo mixer",
               .measured = BuffersText(openAlCapacity.buffers),
               .baseline = BuffersText(plainCapacity.buffers),
               .ratio = openAlCapacity.buffers / plainCapacity.buffers,
               .goalValue = std::nullopt,
               .goal = std::nullopt});
    const auto last = [](const char* what, const Capacity& capacity) {
        return std::string(what) + " " + std::to_string(capacity.lastCount) + " at " +
               Quantity(capacity.lastFactor, "x");
    };
    table.Note("buffers per core: four counts measured each, each next one where the last would reach realtime in "
               "proportion, the figure so from the last (" +
               Quantity(seconds, "s") + " mixes, median of " + std::to_string(rounds) +
               ", the three mixers taking turns in every round), the last measured: " + last("layer", layerCapacity) +
               ", " + last("raw OpenAL", openAlCapacity) + ", " + last("plain mixer", plainCapacity) +
               " realtime; ratio = buffers over the baseline's buffers");
}

std::string LevelsText(const ChannelLevels& levels)
{
    return Quantity(levels.leftDb, "") + " / " + Quantity(levels.rightDb, "dB");
}

// The 8 kHz scene's rows for each of `counts`.
void AddLowRateRows(FigureTable& table, const std::vector<int>& counts, double seconds, int rounds)
{
    for (const int count : counts) {
        const auto scene = MakeScene(count, kLowRate);
        LayerMixer layer(scene);
        OpenAlMixer linear(scene, Voicing::AsTheLayerDoes, kLinearResampler);
        OpenAlMixer sinc(scene, Voicing::AsTheLayerDoes, kSincResampler);
        for (OfflineMixer* mixer : {static_cast<OfflineMixer*>(&layer), static_cast<OfflineMixer*>(&linear),
                                    static_cast<OfflineMixer*>(&sinc)})
            TimedRender(*mixer, kWarmUpSeconds, nullptr);
        const auto costs = RunRounds(rounds, {
                                                 [&] { return TimedRender(layer, seconds, nullptr); },
                                                 [&] { return TimedRender(linear, seconds, nullptr); },
                                                 [&] { return TimedRender(sinc, seconds, nullptr); },
                                             });
        const std::string name = std::to_string(count) + " 8 kHz buffers";
        const double layerRealtime = seconds / Median(costs[0]);
        table.Add({.name = name + ": layer (upsampled, linear) vs raw OpenAL at 8 kHz, linear resampler",
                   .measured = Quantity(layerRealtime, "x realtime"),
                   .baseline = Quantity(seconds / Median(costs[1]), "x realtime"),
                   .ratio = MedianRatio(costs[0], costs[1]),
                   .goalValue = std::nullopt,
                   .goal = std::nullopt});
        table.Add({.name = name + ": layer (upsampled, linear) vs raw OpenAL at 8 kHz, resampler '" +
                           std::string(kSincResampler) + "'",
                   .measured = Quantity(layerRealtime, "x realtime"),
                   .baseline = Quantity(seconds / Median(costs[2]), "x realtime"),
                   .ratio = MedianRatio(costs[0], costs[2]),
                   .goalValue = std::nullopt,
                   .goal = std::nullopt});
    }
}

int RunWith(const Options& options)
{
    const double seconds = options.Number("seconds", 10.0);
    const int rounds = static_cast<int>(options.Number("rounds", 3));
    const std::vector<int> counts = options.Integers("counts", {16, 64, 256, 1024});
    const int cpu = PinToOneCore();
    const std::string loadAtStart = LoadAverages();

    FigureTable table("Mixing: looping 3D buffers with Doppler, " + Quantity(seconds, "s") +
                      " of 48 kHz stereo offline, one core");
    std::string resampler;
    bool heardEverything = true;
    for (const int count : counts) {
        const auto scene = MakeScene(count);
        LayerMixer layer(scene);
        OpenAlMixer asTheLayer(scene, Voicing::AsTheLayerDoes);
        OpenAlMixer oneSource(scene, Voicing::OneSpatialSource);
        OpenAlMixer linear(scene, Voicing::AsTheLayerDoes, kLinearResampler);
        PlainMixer plain(scene);
        resampler = asTheLayer.ResamplerName();
        // A first stretch untimed: the engines' first mixes touch fresh
        // memory and fault in pages that later mixes find ready.
        for (OfflineMixer* mixer : {static_cast<OfflineMixer*>(&layer), static_cast<OfflineMixer*>(&asTheLayer),
                                    static_cast<OfflineMixer*>(&oneSource), static_cast<OfflineMixer*>(&linear),
                                    static_cast<OfflineMixer*>(&plain)})
            TimedRender(*mixer, kWarmUpSeconds, nullptr);

        std::vector<std::int16_t> layerMix;
        std::vector<std::int16_t> baselineMix;
        std::vector<std::int16_t> plainMix;
        const auto costs = RunRounds(
            rounds, {
                        [&] { return TimedRender(layer, seconds, layerMix.empty() ? &layerMix : nullptr); },
                        [&] { return TimedRender(asTheLayer, seconds, baselineMix.empty() ? &baselineMix : nullptr); },
                        [&] { return TimedRender(oneSource, seconds, nullptr); },
                        [&] { return TimedRender(linear, seconds, nullptr); },
                        [&] { return TimedRender(plain, seconds, plainMix.empty() ? &plainMix : nullptr); },
                    });
        const double layerCpu = Median(costs[0]);
        const double baselineCpu = Median(costs[1]);
        const double oneSourceCpu = Median(costs[2]);

        const ChannelLevels layerLevels = LevelsOf(layerMix);
        const ChannelLevels baselineLevels = LevelsOf(baselineMix);
        const ChannelLevels plainLevels = LevelsOf(plainMix);
        if (!std::isfinite(layerLevels.leftDb) || !std::isfinite(layerLevels.rightDb))
            heardEverything = false;

        const std::string name = std::to_string(count) + " buffers (" + std::to_string(layer.Sources()) + " sources)";
        table.Add({.name = name + ": layer CPU vs raw OpenAL",
                   .measured = Quantity(seconds / layerCpu, "x realtime"),
                   .baseline = Quantity(seconds / baselineCpu, "x realtime"),
                   .ratio = MedianRatio(costs[0], costs[1]),
                   .goalValue = MedianRatio(costs[0], costs[1]),
                   .goal = Goal::AtMost(kOverheadGoal)});
        if (count >= kRealtimeGoalCount)
            table.Add({.name = name + ": realtime factor",
                       .measured = Quantity(seconds / layerCpu, "x realtime"),
                       .baseline = "",
                       .ratio = std::nullopt,
                       .goalValue = seconds / layerCpu,
                       .goal = Goal::AtLeast(kRealtimeGoal)});
        table.Add({.name = name + ": layer vs one OpenAL 3D source per buffer",
                   .measured = Quantity(seconds / layerCpu, "x realtime"),
                   .baseline = Quantity(seconds / oneSourceCpu, "x realtime") + " (" +
                               std::to_string(oneSource.Sources()) + " sources)",
                   .ratio = MedianRatio(costs[0], costs[2]),
                   .goalValue = std::nullopt,
                   .goal = std::nullopt});
        table.Add({.name = name + ": layer (resampler '" + resampler + "') vs raw OpenAL with the linear resampler",
                   .measured = Quantity(seconds / layerCpu, "x realtime"),
                   .baseline = Quantity(seconds / Median(costs[3]), "x realtime"),
                   .ratio = MedianRatio(costs[0], costs[3]),
                   .goalValue = std::nullopt,
                   .goal = std::nullopt});
        table.Add({.name = name + ": layer vs the plain stereo mixer",
                   .measured = Quantity(seconds / layerCpu, "x realtime"),
                   .baseline = Quantity(seconds / Median(costs[4]), "x realtime"),
                   .ratio = MedianRatio(costs[0], costs[4]),
                   .goalValue = std::nullopt,
                   .goal = std::nullopt});
        table.Note(std::to_string(count) + " buffers, level left / right: layer " + LevelsText(layerLevels) +
                   ", baseline " + LevelsText(baselineLevels) + ", plain mixer " + LevelsText(plainLevels));
    }
    AddLowRateRows(table, options.Integers("low-rate-counts", {16, 256, 1024}), seconds, rounds);
    const int capacityStart = static_cast<int>(options.Number("capacity-start", 1024));
    if (capacityStart > 0)
        AddCapacityRows(table, capacityStart, options.Number("capacity-seconds", 2.0), rounds);
    table.Note("cost: CPU time of the rendering thread, pinned to processor " + std::to_string(cpu) + ", mixing " +
               std::to_string(kBlockFrames) + " frames at a time; median of " + std::to_string(rounds) +
               " rounds; ratio = median of per-round ratios");
    table.Note("load average (1 / 5 / 15 min) at the start: " + loadAtStart + ", at the end: " + LoadAverages());
    table.Note("plain stereo mixer: the benchmark's own, one thread, the layer's gains and Doppler pitch, linear "
               "interpolation of the 16-bit samples, float sums in 256-frame blocks, 16-bit output");
    table.Note("each buffer: 1 s mono 16-bit 44.1 kHz tone, looping, own position and velocity within +-3; "
               "resampler '" +
               resampler +
               "' (the engine's default, which the layer leaves where no configuration file sets one); "
               "8 kHz buffers: the same tones at 8 kHz");
    PrintReport(table, std::cout);
    if (!heardEverything) {
        std::cerr << "the layer's mix was silent: its figures measure nothing\n";
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::BenchmarkMain("mixing", argc, argv, RunWith);
}
