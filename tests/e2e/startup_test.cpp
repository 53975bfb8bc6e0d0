// Start-up as a person sees it: the main window with nothing open, or, with
// no sound server to reach, the one message and no main window at all.
#include "tests/e2e/program/corvale_test.h"
#include "tests/e2e/program/message_box_check.h"

#include "res/resource.h"

#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>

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

// OpenAL Soft's configuration paths naming what is no file, read before the
// program's main: the start still reaches its window and plays, whatever
// stands there.
struct UnreadableConfiguration {
    const char* name;
    // Makes the odd thing in the test's folder and names it in `environment`.
    void (*make)(const std::filesystem::path& folder, Environment& environment);
};

void PrintTo(const UnreadableConfiguration& c, std::ostream* os)
{
    *os << c.name;
}

std::filesystem::path Home()
{
    return std::getenv("HOME");
}

const UnreadableConfiguration kUnreadableConfigurations[] = {
    {"UsersFileIsAFolder",
     [](const std::filesystem::path&, Environment&) { std::filesystem::create_directories(Home() / ".alsoftrc"); }},
    {"NamedFileIsAFolder",
     [](const std::filesystem::path& folder, Environment& environment) {
         std::filesystem::create_directories(folder / "alsoft.conf");
         environment.Set("ALSOFT_CONF", (folder / "alsoft.conf").string());
     }},
    {"SystemFolderFileIsAFolder",
     [](const std::filesystem::path& folder, Environment& environment) {
         std::filesystem::create_directories(folder / "xdg" / "alsoft.conf");
         environment.Set("XDG_CONFIG_DIRS", (folder / "xdg").string());
     }},
    {"NamedFileIsAPipe",
     [](const std::filesystem::path& folder, Environment& environment) {
         ASSERT_EQ(mkfifo((folder / "alsoft.pipe").c_str(), 0600), 0);
         environment.Set("ALSOFT_CONF", (folder / "alsoft.pipe").string());
     }},
    {"NamedFileIsEndless",
     [](const std::filesystem::path&, Environment& environment) { environment.Set("ALSOFT_CONF", "/dev/zero"); }},
};

class UnreadableConfigurationTest : public CorvaleTest, public ::testing::WithParamInterface<UnreadableConfiguration> {
protected:
    void TearDown() override
    {
        std::filesystem::remove(Home() / ".alsoftrc");
        CorvaleTest::TearDown();
    }
};

TEST_P(UnreadableConfigurationTest, TheStartReachesItsWindowAndPlays)
{
    const auto tone = WriteTone("tone.wav", 440, 30);
    Environment environment = m_sound.ClientEnvironment();
    ASSERT_NO_FATAL_FAILURE(GetParam().make(m_artifacts, environment));

    Start(ProgramPath(), {tone.string()}, environment);
    WaitForMainWindow(tone.filename().string());
    LocateForm();
    const auto recorder = StartRecording();
    ClickControl(IDC_PLAY);
    EXPECT_TRUE(HeardAt(*recorder, Sounding)) << "Play gave no sound";
    MenuCommand({"alt+f", "x"});
    EXPECT_EQ(m_program->WaitForExit(Seconds(10)), 0) << m_program->Stderr();
}

INSTANTIATE_TEST_SUITE_P(Paths, UnreadableConfigurationTest, ::testing::ValuesIn(kUnreadableConfigurations),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace e2e
