// "--help" and "--version" answer on standard output and end the run at
// once, as Linux programs do: no window (there is no display to open one
// on here), no sound device (the one named here is not there either), and
// no instance joined (the running one opens nothing).
#include "tests/desktop/private_desktop.h"
#include "tests/desktop/test_application.h"
#include "tests/desktop/test_files.h"

#include <gtest/gtest.h>

namespace desktoptest {
namespace {

using Strings = std::vector<std::string>;

struct SwitchCase {
    const char* name;
    QStringList arguments;
    const char* firstLine;
};

class InformationSwitch : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(InformationSwitch, PrintsAndEndsWithoutWindowDeviceOrInstance)
{
    TestApplication();
    const std::filesystem::path root = TestFolder();
    const PrivateDesktop desktop(root / "desktop");
    const std::filesystem::path song = WriteTone(root / "song.wav");
    const auto running = desktop.Start({}, root);
    ASSERT_TRUE(desktop.WaitUntilAnInstanceListens());

    StartOptions nowhere;
    nowhere.environment = {{"QT_QPA_PLATFORM", "xcb"},
                           {"DISPLAY", ":97"},
                           {"ALSOFT_DRIVERS", "pulse"},
                           {"PULSE_SERVER", "unix:/nonexistent"}};
    nowhere.keepOutput = true;
    QStringList arguments = GetParam().arguments;
    arguments << QString::fromStdString(song.string());
    const auto start = desktop.Start(arguments, root, nowhere);
    EXPECT_EQ(ExitStatusOf(*start), 0);
    const QString output = QString::fromUtf8(start->readAllStandardOutput());
    EXPECT_EQ(output.section(u'\n', 0, 0).toStdString(), GetParam().firstLine) << output.toStdString();

    EXPECT_EQ(EndSession(*running), 0);
    EXPECT_EQ(desktop.StoredRecentFiles(), Strings{}) << "the file was handed over";
}

INSTANTIATE_TEST_SUITE_P(Switches, InformationSwitch,
                         ::testing::Values(SwitchCase{"Version", {"--version"}, "Corvale 2.0.0.1"},
                                           SwitchCase{"Help", {"--help"}, "Usage: corvale [FILE]"},
                                           SwitchCase{
                                               "HelpAfterTheFileToo", {"/dde", "--help"}, "Usage: corvale [FILE]"}),
                         [](const ::testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace desktoptest
