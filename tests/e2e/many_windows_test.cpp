// Many document windows in the real program: the last hundred of 600
// windows open, each handed to the running program as the desktop hands
// it, about as fast as the first hundred, and File > Exit with all 600
// open takes a few times what it takes with 100 open (not the 36 times a
// walk over every window at each closing costs), with the recent-file list
// stored. Every bound is a ratio of the test's own measurements in the same
// run. A batch's opening time is the lower quartile of its hand-offs, each
// timed on its own: a spell in which other work on a loaded machine slows
// some of them does not count.
#include "testkit/harness/text_file.h"
#include "tests/e2e/program/corvale_test.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace e2e {
namespace {

constexpr int kBatch = 100;
constexpr int kWindows = 600;

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

class ManyWindowsTest : public CorvaleTest {
protected:
    // File > Exit; the time until the program ended.
    double Exit()
    {
        const auto start = Clock::now();
        MenuCommand({"alt+f", "x"});
        const std::optional<int> code = m_program->WaitForExit(Seconds(120));
        EXPECT_EQ(code, std::optional<int>(0)) << "File > Exit ends the program";
        return SecondsSince(start);
    }

    // Opens files[from, to) one after the other as the desktop would; the
    // lower quartile of the time each took.
    double OpenAll(const std::vector<std::filesystem::path>& files, int from, int to)
    {
        std::vector<double> times;
        for (int i = from; i < to; ++i) {
            const auto start = Clock::now();
            OpenAlso(files[static_cast<std::size_t>(i)]);
            times.push_back(SecondsSince(start));
        }
        if (times.empty())
            return 0.0;
        std::nth_element(times.begin(), times.begin() + times.size() / 4, times.end());
        return times[times.size() / 4];
    }

    // The program's settings, in the configuration folder the test runs
    // with (the program inherits it).
    static std::filesystem::path ProfilePath()
    {
        const char* config = std::getenv("XDG_CONFIG_HOME");
        const char* home = std::getenv("HOME");
        const std::filesystem::path folder = config && *config ? std::filesystem::path(config)
                                             : home            ? std::filesystem::path(home) / ".config"
                                                               : std::filesystem::path();
        return folder / "Brackwell" / "Corvale.conf";
    }
};

TEST_F(ManyWindowsTest, LastWindowsOpenAsFastAsTheFirstAndExitGrowsNoFasterThanTheWindows)
{
    std::vector<std::filesystem::path> files;
    for (int i = 0; i < kWindows; ++i)
        files.push_back(WriteTone("tone" + std::to_string(i) + ".wav", 440.0, 0.05));
    StartWith({files.front()});

    const double first = OpenAll(files, 1, 1 + kBatch);
    OpenAll(files, 1 + kBatch, kWindows - kBatch);
    const double last = OpenAll(files, kWindows - kBatch, kWindows);
    EXPECT_LE(last / first, 1.5) << "one of the last " << kBatch << " windows took " << last << " s, of the first "
                                 << first << " s (lower quartiles)";

    const double exitAll = Exit();
    const std::string profile = ReadTextFile(ProfilePath());
    EXPECT_NE(profile.find("File1=" + files.back().string()), std::string::npos)
        << "the last file opened heads the recent files:\n"
        << profile;

    StartWith({files.front()});
    OpenAll(files, 1, kBatch);
    const double exitBatch = Exit();
    EXPECT_LE(exitAll / exitBatch, 5.0) << "File > Exit took " << exitAll << " s with " << kWindows << " windows, "
                                        << exitBatch << " s with " << kBatch;
}

} // namespace
} // namespace e2e
