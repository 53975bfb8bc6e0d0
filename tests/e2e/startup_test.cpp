// Start-up as a person sees it: the main window with nothing open, or, with
// no sound server to reach, the one message and no main window at all.
#include "tests/e2e/program/corvale_test.h"
#include "tests/e2e/program/message_box_check.h"

namespace e2e {
namespace {

using StartupTest = CorvaleTest;

TEST_F(StartupTest, WithoutAFileTheMainWindowOpensEmptyAndExitEndsTheProgram)
{
    const WindowId main = StartWith({});
    EXPECT_EQ(GetWindowTitle(m_display, main), "Corvale Ver 2.0");
    MenuCommand({"alt+f", "x"});
    EXPECT_EQ(m_program->WaitForExit(Seconds(10)), 0);
}

TEST_F(StartupTest, WithoutASoundServerTheOneMessageShowsAndTheProgramEndsWithoutItsWindow)
{
    auto& program = StartProgramWithoutSound();
    const WindowId box = program.WaitForWindow(ExactTitle("Corvale"));
    EXPECT_TRUE(FindWindows(m_display, "^Corvale Ver").empty());
    EXPECT_TRUE(IsMessageBox(m_display, box, "Corvale", "Error - DS - Create\nAudio cannot be used", m_artifacts));

    m_input.Focus(box);
    m_input.Key("Return");
    const auto exitCode = program.WaitForExit(Seconds(10));
    ASSERT_TRUE(exitCode.has_value()) << "the program went on after its message";
    EXPECT_NE(*exitCode, 0);
    EXPECT_TRUE(FindWindows(m_display, "^Corvale").empty());
}

} // namespace
} // namespace e2e
