// How long the program takes from process start to its main window shown,
// against a minimal Qt program that shows an empty main window, on the same
// private X server (Xvfb, no window manager) in the same run. The program
// also opens its sound device, so a private PulseAudio runs for it too.
//
// Each round starts, in turn: the program as a returning user would (its
// home and settings kept from earlier starts), the program on a profile it
// has never seen (everything it writes at start-up is new), and the empty
// window. Every start gets a fresh runtime folder; the time runs from just
// before the fork to the X server's notice that a top-level window of the
// process was mapped, and the process is then stopped. Runtime folders are
// on a tmpfs, as a session's is.
#include "bench/startup/window_map_watch.h"
#include "testkit/process/process_cpu.h"

#include "bench/support/benchmark_main.h"
#include "bench/support/clocks.h"
#include "bench/support/figure_table.h"
#include "bench/support/options.h"
#include "bench/support/paired_trials.h"
#include "testkit/files/temporary_directory.h"

#include "testkit/harness/child_process.h"
#include "testkit/harness/sound_server.h"
#include "testkit/harness/x_server.h"

#include <sys/stat.h>

#include <csignal>
#include <exception>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>

namespace {

using namespace bench;

// A returning user's start within 1.5 times the empty window's, a first
// start (which writes the desktop registration, after the window shows)
// within twice.
constexpr double kReturningGoal = 1.5;
constexpr double kFirstStartGoal = 2.0;
constexpr double kWindowTimeout = 20.0;

// A home, configuration and data folder for the started programs.
class Profile {
public:
    Profile() : m_home("corvale-bench-home")
    {
        std::filesystem::create_directory(m_home.Path() / "config");
        std::filesystem::create_directory(m_home.Path() / "data");
    }
    e2e::Environment Environment() const
    {
        return e2e::Environment()
            .Set("HOME", m_home.Path().string())
            .Set("XDG_CONFIG_HOME", (m_home.Path() / "config").string())
            .Set("XDG_DATA_HOME", (m_home.Path() / "data").string());
    }

private:
    testkit::TemporaryDirectory m_home;
};

// A session's runtime folder is a tmpfs (/run/user/UID): the starts get
// theirs on one too, so that the lock and socket files there cost what they
// cost on a desktop and not a disk's sync.
std::filesystem::path RuntimeParent()
{
    std::error_code error;
    return std::filesystem::is_directory("/dev/shm", error) ? std::filesystem::path("/dev/shm")
                                                            : std::filesystem::temp_directory_path();
}

struct Start {
    std::filesystem::path program;
    std::vector<std::string> arguments;
    const Profile* keptProfile = nullptr; // null: a new profile for every start
    e2e::Environment extra;               // set for this start on top of the rest
};

// "NAME=VALUE;NAME=VALUE" as environment changes.
e2e::Environment ParseEnvironment(const std::string& text)
{
    e2e::Environment environment;
    std::istringstream items(text);
    for (std::string item; std::getline(items, item, ';');) {
        const auto equals = item.find('=');
        if (equals == std::string::npos)
            throw std::invalid_argument("expected NAME=VALUE, got " + item);
        environment.Set(item.substr(0, equals), item.substr(equals + 1));
    }
    return environment;
}

struct StartCost {
    double seconds = 0.0;    // fork to window mapped
    double cpuSeconds = 0.0; // what the process had used by then
    std::string title;
};

class Starter {
public:
    Starter(const e2e::XServer& display, const e2e::SoundServer& sound) : m_display(display), m_sound(sound) {}

    StartCost Run(const Start& start) const
    {
        const std::unique_ptr<Profile> newProfile = start.keptProfile ? nullptr : std::make_unique<Profile>();
        const Profile& profile = start.keptProfile ? *start.keptProfile : *newProfile;
        testkit::TemporaryDirectory runtime("corvale-bench-runtime", RuntimeParent());
        chmod(runtime.Path().c_str(), 0700);

        e2e::ChildOptions options;
        options.args = {start.program.string()};
        options.args.insert(options.args.end(), start.arguments.begin(), start.arguments.end());
        options.environment = m_display.ClientEnvironment()
                                  .Merged(m_sound.ClientEnvironment())
                                  .Merged(profile.Environment())
                                  .Set("XDG_RUNTIME_DIR", runtime.Path().string())
                                  .Merged(start.extra);

        WindowMapWatch watch(m_display.Display());
        const double forked = WallSeconds();
        e2e::ChildProcess process(options);
        const std::optional<double> shown = watch.WaitForWindowOf(process.Pid(), kWindowTimeout);
        const double cpu = testkit::ProcessCpuSeconds(process.Pid());
        process.Stop(SIGTERM);
        if (!shown)
            throw std::runtime_error(start.program.filename().string() + " showed no window within " +
                                     std::to_string(kWindowTimeout) + " s");
        return {*shown - forked, cpu, watch.Title()};
    }

private:
    const e2e::XServer& m_display;
    const e2e::SoundServer& m_sound;
};

struct Series {
    std::vector<double> seconds;
    std::vector<double> cpu;
};

int RunWith(const Options& options)
{
    const int rounds = static_cast<int>(options.Number("rounds", 15));
    // A what-if: the returning user's start once more with these
    // environment changes (say, an OpenAL Soft setting), as its own figure.
    const std::string tryEnvironment = options.Text("try-env", "");

    const e2e::XServer display;
    const e2e::SoundServer sound("corvale_bench");
    const Starter starter(display, sound);
    const Profile returningUser;
    const Start returning{CORVALE_BENCH_PROGRAM, {}, &returningUser, {}};
    const Start firstEver{CORVALE_BENCH_PROGRAM, {}, nullptr, {}};
    const Start empty{CORVALE_BENCH_EMPTY_WINDOW, {}, nullptr, {}};
    const Start furnished{CORVALE_BENCH_EMPTY_WINDOW, {"--furnished"}, nullptr, {}};
    const Start tried{CORVALE_BENCH_PROGRAM, {}, &returningUser, ParseEnvironment(tryEnvironment)};

    // Untimed: libraries and fonts come into the page cache, and the
    // returning user's profile gets what a first start writes.
    const std::string title = starter.Run(returning).title;
    starter.Run(empty);

    Series returningSeries;
    Series firstSeries;
    Series emptySeries;
    Series furnishedSeries;
    Series triedSeries;
    auto timed = [&](const Start& start, Series& series) {
        const StartCost cost = starter.Run(start);
        series.seconds.push_back(cost.seconds);
        series.cpu.push_back(cost.cpuSeconds);
        return cost.seconds;
    };
    std::vector<std::function<double()>> jobs = {
        [&] { return timed(returning, returningSeries); }, [&] { return timed(firstEver, firstSeries); },
        [&] { return timed(empty, emptySeries); }, [&] { return timed(furnished, furnishedSeries); }};
    if (!tryEnvironment.empty())
        jobs.push_back([&] { return timed(tried, triedSeries); });
    RunRounds(rounds, jobs);

    FigureTable table("Start-up: process start to main window shown (Xvfb, no window manager)");
    const std::string baseline = "empty QMainWindow: " + Quantity(Median(emptySeries.seconds) * 1e3, "ms");
    auto add = [&](const std::string& name, const Series& series, double goal) {
        const double ratio = MedianRatio(series.seconds, emptySeries.seconds);
        table.Add({.name = name,
                   .measured = Quantity(Median(series.seconds) * 1e3, "ms"),
                   .baseline = baseline,
                   .ratio = ratio,
                   .goalValue = ratio,
                   .goal = Goal::AtMost(goal)});
    };
    add("\"" + title + "\" shown, returning user", returningSeries, kReturningGoal);
    add("\"" + title + "\" shown, first start on a new profile", firstSeries, kFirstStartGoal);
    if (!tryEnvironment.empty())
        add("\"" + title + "\" shown, returning user, with " + tryEnvironment, triedSeries, kReturningGoal);
    const std::string furnishedBaseline =
        "QMainWindow with a menu and a status bar: " + Quantity(Median(furnishedSeries.seconds) * 1e3, "ms");
    for (const auto& [name, series] :
         {std::pair{"returning user", &returningSeries}, std::pair{"first start", &firstSeries}})
        table.Add({.name = "\"" + title + "\" shown, " + std::string(name) + ", against a furnished window",
                   .measured = Quantity(Median(series->seconds) * 1e3, "ms"),
                   .baseline = furnishedBaseline,
                   .ratio = MedianRatio(series->seconds, furnishedSeries.seconds),
                   .goalValue = std::nullopt,
                   .goal = std::nullopt});
    table.Note("CPU time used by the window's appearance (all threads): returning " +
               Quantity(Median(returningSeries.cpu) * 1e3, "ms") + ", new profile " +
               Quantity(Median(firstSeries.cpu) * 1e3, "ms") + ", empty window " +
               Quantity(Median(emptySeries.cpu) * 1e3, "ms") + " (kernel ticks of 10 ms)");
    table.Note("from just before fork to the X server's MapNotify for the process's top-level window; median of " +
               std::to_string(rounds) + " rounds, the four starts rotating");
    table.Note("the program opens its default sound device on a private PulseAudio server with a null sink");
    PrintReport(table, std::cout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::BenchmarkMain("start-up", argc, argv, RunWith);
}
