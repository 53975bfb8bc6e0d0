// Command-line parsing: what each argument list asks the program to do.
#include "afx/app.h"
#include "afx/cmdline.h"

#include <gtest/gtest.h>

namespace {

// One application object serves all the cases, so what a case leaves in it is still there for the
// next one.
CWinApp theApp;

// The name becomes part of the test's name, so it has to be unique and made of letters and digits.
// The printer fields and the flag have defaults, which lets cases that do not use them stop after
// the file name.
struct CommandLineCase {
    const char* name;
    std::vector<std::string> arguments;
    int shellCommand;
    std::string fileName;
    std::string printer = {};
    std::string driver = {};
    std::string port = {};
    bool startedByShell = false;
};

class CommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, IsParsedIntoItsShellCommand)
{
    const CommandLineCase& expected = GetParam();
    // The first entry stands for the program itself. It must not be taken for a file: the
    // "Nothing" case expects an empty file name although this entry is there.
    theApp.m_arguments = {"corvale"};
    theApp.m_arguments.insert(theApp.m_arguments.end(), expected.arguments.begin(), expected.arguments.end());
    // The flag belongs to the application and not to info, so without this reset a DDE case would
    // leave it set for the cases after it.
    theApp.m_bStartedByShell = FALSE;

    CCommandLineInfo info;
    theApp.ParseCommandLine(info);

    EXPECT_EQ(info.m_nShellCommand, expected.shellCommand);
    EXPECT_EQ(info.m_strFileName, expected.fileName);
    EXPECT_EQ(info.m_strPrinterName, expected.printer);
    EXPECT_EQ(info.m_strDriverName, expected.driver);
    EXPECT_EQ(info.m_strPortName, expected.port);
    EXPECT_EQ(static_cast<bool>(theApp.m_bStartedByShell), expected.startedByShell);
}

// A leading slash alone does not make a switch, as "/home/me/p" shows. Switches may begin with a
// slash or a dash and in either case of letters, and "/pt" is followed by file, printer, driver
// and port in that order.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    ::testing::Values(
        CommandLineCase{"Nothing", {}, CCommandLineInfo::FileNew, ""},
        CommandLineCase{"PlainFile", {"tone.wav"}, CCommandLineInfo::FileOpen, "tone.wav"},
        CommandLineCase{"AbsolutePathIsAFileNotASwitch", {"/home/me/p"}, CCommandLineInfo::FileOpen, "/home/me/p"},
        CommandLineCase{"OnlyTheFirstFileCounts", {"a.wav", "b.wav"}, CCommandLineInfo::FileOpen, "a.wav"},
        CommandLineCase{"Print", {"/p", "tone.wav"}, CCommandLineInfo::FilePrint, "tone.wav"},
        CommandLineCase{"PrintWithADash", {"-P", "tone.wav"}, CCommandLineInfo::FilePrint, "tone.wav"},
        CommandLineCase{"PrintToTakesThreeArguments",
                        {"/pt", "tone.wav", "Laser", "laser.drv", "LPT1"},
                        CCommandLineInfo::FilePrintTo,
                        "tone.wav",
                        "Laser",
                        "laser.drv",
                        "LPT1"},
        CommandLineCase{"Dde", {"/dde"}, CCommandLineInfo::FileDDE, "", "", "", "", true},
        CommandLineCase{"DdeWithAFileStaysAShellRequest",
                        {"/DDE", "tone.wav"},
                        CCommandLineInfo::FileDDE,
                        "tone.wav",
                        "",
                        "",
                        "",
                        true},
        CommandLineCase{"Unregister", {"/unregister"}, CCommandLineInfo::AppUnregister, ""},
        CommandLineCase{"UnregServer", {"-UnregServer"}, CCommandLineInfo::AppUnregister, ""},
        CommandLineCase{"UnknownSwitchIsIgnored", {"/bogus", "tone.wav"}, CCommandLineInfo::FileOpen, "tone.wav"},
        CommandLineCase{"EmbeddingOpensNothing", {"/Embedding"}, CCommandLineInfo::FileNew, ""}),
    [](const ::testing::TestParamInfo<CommandLineCase>& info) { return std::string(info.param.name); });

} // namespace
