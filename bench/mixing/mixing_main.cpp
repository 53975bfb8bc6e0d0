// How many looping, moving 3D buffers one core mixes, and what the program's
// sound layer costs on top of OpenAL Soft doing the same work.
//
// For each count of buffers, every round renders the same seconds of 48 kHz
// stereo offline four ways: through the layer, through raw OpenAL voiced as
// the layer voices it (the baseline), the same with the engine's linear
// resampler set on every source, and through raw OpenAL with one 3D source
// per sound (for comparison). The cost is the rendering thread's CPU time,
// on one pinned core.
//
// Then the same scene of 8 kHz buffers, which the layer keeps upsampled to
// the output's rate: through the layer, and through raw OpenAL mixing the
// 8 kHz buffers themselves with the linear resampler and with the
// band-limited sinc (what keeping their high tones costs either way).
#include "bench/mixing/channel_levels.h"
#include "bench/mixing/layer_mixer.h"
#include "bench/mixing/openal_mixer.h"

#include "bench/support/benchmark_main.h"
#include "bench/support/clocks.h"
#include "bench/support/figure_table.h"
#include "bench/support/one_core.h"
#include "bench/support/options.h"
#include "bench/support/paired_trials.h"

#include <cmath>
#include <exception>
#include <iostream>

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
        resampler = asTheLayer.ResamplerName();
        // A first stretch untimed: the engines' first mixes touch fresh
        // memory and fault in pages that later mixes find ready.
        for (OfflineMixer* mixer : {static_cast<OfflineMixer*>(&layer), static_cast<OfflineMixer*>(&asTheLayer),
                                    static_cast<OfflineMixer*>(&oneSource), static_cast<OfflineMixer*>(&linear)})
            TimedRender(*mixer, kWarmUpSeconds, nullptr);

        std::vector<std::int16_t> layerMix;
        std::vector<std::int16_t> baselineMix;
        const auto costs = RunRounds(
            rounds, {
                        [&] { return TimedRender(layer, seconds, layerMix.empty() ? &layerMix : nullptr); },
                        [&] { return TimedRender(asTheLayer, seconds, baselineMix.empty() ? &baselineMix : nullptr); },
                        [&] { return TimedRender(oneSource, seconds, nullptr); },
                        [&] { return TimedRender(linear, seconds, nullptr); },
                    });
        const double layerCpu = Median(costs[0]);
        const double baselineCpu = Median(costs[1]);
        const double oneSourceCpu = Median(costs[2]);

        const ChannelLevels layerLevels = LevelsOf(layerMix);
        const ChannelLevels baselineLevels = LevelsOf(baselineMix);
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
        table.Note(std::to_string(count) + " buffers, level left / right: layer " + LevelsText(layerLevels) +
                   ", baseline " + LevelsText(baselineLevels));
    }
    AddLowRateRows(table, options.Integers("low-rate-counts", {16, 256, 1024}), seconds, rounds);
    table.Note("cost: CPU time of the rendering thread, pinned to processor " + std::to_string(cpu) + "; median of " +
               std::to_string(rounds) + " rounds; ratio = median of per-round ratios");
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
