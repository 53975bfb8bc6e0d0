// How fast the program's controls reach the sound engine, run in-process on
// the real program (offscreen, offline device):
//  - a slider release: from the mouse button let go on the volume (or a
//    position) slider until the buffer holds the new setting, which the
//    engine mixes from its next update on; against the bare device call
//    that sets it;
//  - Play All over 25, 50 and 100 open document windows: the command from
//    the main frame until every sound plays; against Play called on the
//    sound buffers directly. The goal is set for 100.
#include "bench/controls/play_all.h"
#include "bench/controls/slider_release.h"
#include "bench/support/in_process_program.h"
#include "bench/support/private_home.h"

#include "bench/support/benchmark_main.h"
#include "bench/support/figure_table.h"
#include "bench/support/options.h"
#include "bench/support/paired_trials.h"
#include "testkit/sound/wavefile.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iostream>
#include <optional>

namespace {

using namespace bench;

constexpr double kGoalMs = 50.0;
constexpr int kGoalWindows = 100;

std::string Ms(double seconds)
{
    return seconds < 1e-3 ? Quantity(seconds * 1e6, "us") : Quantity(seconds * 1e3, "ms");
}

int RunWith(const Options& options)
{
    const int rounds = static_cast<int>(options.Number("rounds", 31));
    const PrivateHome home;
    const auto tone = home.File("tone.wav");
    testkit::WriteToneWave(tone, {.channels = 1, .sampleRate = 44100, .frequency = 1000.0, .amplitude = 0.5},
                           2 * 44100 * 2);

    // Play All at growing window counts shows how its cost grows; the
    // goal is set for 100.
    const std::vector<int> counts = options.Integers("windows", {25, 50, kGoalWindows});
    const int playRounds = std::max(3, rounds / 4);

    SliderFigures sliders;
    std::vector<PlayAllFigures> playAlls;
    std::vector<std::string> messages;
    InProcessProgram::Run([&](InProcessProgram& program) {
        sliders = MeasureSliders(program, tone, rounds);
        for (const int count : counts)
            playAlls.push_back(MeasurePlayAll(program, home, count, playRounds));
        messages = program.Messages();
    });

    FigureTable table("Controls: in-process program, offscreen, offline device");
    auto add = [&](const std::string& name, const std::vector<double>& measured, const std::vector<double>& baseline,
                   const std::string& baselineName, bool judged) {
        const double median = Median(measured);
        table.Add({.name = name,
                   .measured = Ms(median),
                   .baseline = baselineName + ": " + Ms(Median(baseline)),
                   .ratio = MedianRatio(measured, baseline),
                   .goalValue = judged ? std::optional<double>(median * 1e3) : std::nullopt,
                   .goal = judged ? std::optional<Goal>(Goal::AtMost(kGoalMs)) : std::nullopt});
    };
    add("Volume slider release to new volume in the buffer", sliders.releaseToVolume, sliders.deviceSetVolume,
        "SetVolume alone", true);
    add("Position slider release to new position in the buffer", sliders.releaseToPosition, sliders.deviceSetPosition,
        "SetPosition alone", true);
    bool allPlayed = true;
    for (const PlayAllFigures& playAll : playAlls) {
        const std::string windows = std::to_string(playAll.windows);
        add("Play All over " + windows + " windows", playAll.playAll, playAll.directPlay,
            "CSoundBuffer::Play x " + windows, playAll.windows == kGoalWindows);
        table.Add({.name = "Stop All over " + windows + " windows",
                   .measured = Ms(Median(playAll.stopAll)),
                   .baseline = "",
                   .ratio = std::nullopt,
                   .goalValue = std::nullopt,
                   .goal = std::nullopt});
        table.Note("after Play All over " + windows + " windows " + std::to_string(playAll.playing) +
                   " sounds played, mix level " + Quantity(playAll.levelDb, "dB"));
        allPlayed = allPlayed && playAll.playing == playAll.windows;
    }
    table.Note("heard: after a volume release to " + Quantity(sliders.expectedDropDb, "dB") + " the mix changed by " +
               Quantity(sliders.heardDropDb, "dB"));
    table.Note("the engine takes a new setting at its next update and fades it in over that update: on the default "
               "output add up to two update periods (2 x 1043 frames at 48 kHz = 43 ms with OpenAL Soft's defaults, "
               "11 ms with 256-frame periods), then the output latency");
    table.Note("medians of " + std::to_string(rounds) + " releases and " + std::to_string(playRounds) +
               " Play All rounds, alternating with the baselines");
    if (!messages.empty())
        table.Note("the program showed " + std::to_string(messages.size()) + " message(s), first: " + messages.front());
    PrintReport(table, std::cout);

    const bool heard = std::fabs(sliders.heardDropDb - sliders.expectedDropDb) < 1.0 && allPlayed;
    if (!heard) {
        std::cerr << "what was heard does not match what was set: the figures measure nothing\n";
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::BenchmarkMain("controls", argc, argv, RunWith);
}
