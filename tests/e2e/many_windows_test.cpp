// Many document windows in the real program: the last hundred of 600
// windows open, each handed to the running program as the desktop hands
// it, about as fast as the first hundred, and File > Exit with all of them
// open ends the program in far less time than opening a hundred took,
// with the recent-file list stored. Every bound is a ratio of the test's
// own measurements in the same run, so that the machine's load moves both
// sides alike; a window list walked on every opening or closing breaks
// them (each grows with the number of windows open).
#include "corvale_test.h"
#include "text_file.h"

#include <chrono>
#include <cstdlib>
#include <string>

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
    // Opens files[from, to) one after the other as the desktop would; the
    // time it took.
    double OpenAll(const std::vector<std::filesystem::path>& files, int from, int to)
    {
        const auto start = Clock::now();
        for (int i = from; i < to; ++i)
            OpenAlso(files[static_cast<std::size_t>(i)]);
        return SecondsSince(start);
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

TEST_F(ManyWindowsTest, LastWindowsOpenAsFastAsTheFirstAndExitTakesLessThanOpeningAHundred)
{
    std::vector<std::filesystem::path> files;
    for (int i = 0; i < kWindows; ++i)
        files.push_back(WriteTone("tone" + std::to_string(i) + ".wav", 440.0, 0.05));
    StartWith({files.front()});

    const double first = OpenAll(files, 1, 1 + kBatch);
    OpenAll(files, 1 + kBatch, kWindows - kBatch);
    const double last = OpenAll(files, kWindows - kBatch, kWindows);
    EXPECT_LE(last / first, 1.5) << "the last " << kBatch << " windows took " << last << " s, the first " << first
                                 << " s";

    const auto exitStart = Clock::now();
    MenuCommand({"alt+f", "x"});
    const std::optional<int> code = m_program->WaitForExit(Seconds(120));
    const double exit = SecondsSince(exitStart);
    ASSERT_TRUE(code.has_value()) << "File > Exit with " << kWindows << " windows did not end the program";
    EXPECT_EQ(*code, 0);
    EXPECT_LE(exit / first, 0.5) << "File > Exit with " << kWindows << " windows took " << exit << " s, opening "
                                 << kBatch << " took " << first << " s";

    const std::string profile = ReadTextFile(ProfilePath());
    EXPECT_NE(profile.find("File1=" + files.back().string()), std::string::npos)
        << "the last file opened heads the recent files:\n"
        << profile;
}

} // namespace
} // namespace e2e
