// What shortening a recent-file entry for the File menu costs as the entry
// grows, against one pass over the same text (counting its characters, the
// least any shortening must do). A ratio that stays flat as the entry grows
// is a linear shortening; the menu shortens every entry each time it opens.
#include "bench/support/benchmark_main.h"
#include "bench/support/clocks.h"
#include "bench/support/figure_table.h"
#include "bench/support/options.h"
#include "bench/support/paired_trials.h"

#include "platform/afx/recentfilelist.h"

#include <iostream>
#include <string>

namespace {

using namespace bench;

// The ratio a linear shortening stays under at every size.
constexpr double kRatioGoal = 10;

std::string DeepPath(std::size_t bytes)
{
    std::string path = "/home";
    while (path.size() < bytes)
        path += "/folder";
    return path + "/take.wav";
}

// Seconds per call, over enough calls for the clock.
template <typename Job>
double SecondsPerCall(const Job& job, int calls)
{
    const double start = ThreadCpuSeconds();
    for (int i = 0; i < calls; ++i)
        job();
    return (ThreadCpuSeconds() - start) / calls;
}

int RunWith(const Options& options)
{
    const int rounds = static_cast<int>(options.Number("rounds", 7));
    FigureTable table("Recent files: shortening an entry for the File menu, vs counting its characters");
    for (const int kib : options.Integers("kib", {4, 100, 400})) {
        const std::string path = DeepPath(static_cast<std::size_t>(kib) * 1024);
        const int calls = 4000 / kib + 1;
        std::size_t sink = 0;
        const auto costs = RunRounds(
            rounds, {
                        [&] { return SecondsPerCall([&] { sink += afx::AbbreviatePath(path, 30).size(); }, calls); },
                        [&] { return SecondsPerCall([&] { sink += afx::DisplayLength(path); }, calls); },
                    });
        const double ratio = MedianRatio(costs[0], costs[1]);
        table.Add({.name = std::to_string(kib) + " KiB entry",
                   .measured = Quantity(Median(costs[0]) * 1e6, "us CPU"),
                   .baseline = "counting: " + Quantity(Median(costs[1]) * 1e6, "us CPU"),
                   .ratio = ratio,
                   .goalValue = ratio,
                   .goal = Goal::AtMost(kRatioGoal)});
        if (sink == 0)
            return 1;
    }
    table.Note("Entries longer than PATH_MAX (4 KiB) are no longer read from the profile; the larger sizes show "
               "the shortening itself stays linear.");
    PrintReport(table, std::cout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::BenchmarkMain("recent menu", argc, argv, RunWith);
}
