// A file handed to the program while its main window is minimised, from
// the command line or from the desktop's file manager (the desktop entry's
// start, with its "/dde" switch): the window comes back on the screen,
// showing the file. Under a real window manager (Openbox), which is what
// minimises windows.
#include "testkit/harness/program_handoff.h"
#include "testkit/harness/window_manager.h"
#include "tests/e2e/program/corvale_test.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace e2e {
namespace {

struct HandOff {
    const char* name;
    std::vector<std::string> switches;
};

class HandOffRestoreTest : public CorvaleTest, public testing::WithParamInterface<HandOff> {
protected:
    bool Visible(WindowId window) const
    {
        const auto shown = FindWindows(m_display, "^Corvale Ver 2\\.0");
        return std::find(shown.begin(), shown.end(), window) != shown.end();
    }

    WindowManager m_windowManager{m_display, m_artifacts / "openbox.log"};
};

TEST_P(HandOffRestoreTest, AFileHandedToTheMinimisedProgramBringsItsWindowBack)
{
    const auto first = WriteTone("first.wav", 440.0, 2.0);
    const auto second = WriteTone("second.wav", 660.0, 2.0);
    const WindowId main = StartWith({first});
    RunChecked({"xdotool", "windowminimize", "--sync", std::to_string(main)}, m_display.ClientEnvironment());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Visible(main) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_FALSE(Visible(main)) << "the window manager minimised the main window";

    OpenInRunningProgram(m_display, ProgramPath(), second, m_sound.ClientEnvironment(), m_artifacts / "second-start",
                         GetParam().switches);
    EXPECT_EQ(WaitForMainWindow("second.wav"), main) << "the same main window, shown again with the file";
    EXPECT_TRUE(Visible(main));
}

INSTANTIATE_TEST_SUITE_P(Routes, HandOffRestoreTest,
                         testing::Values(HandOff{"CommandLine", {}}, HandOff{"Desktop", {"/dde"}}),
                         [](const testing::TestParamInfo<HandOff>& info) { return std::string(info.param.name); });

} // namespace
} // namespace e2e
