// Real starts of the program on a private desktop: one instance per user,
// to which a later start hands its open or print request and then ends; a
// socket left by a crash, and two starts racing. What an instance opened
// is read from the recent files it stores when its session ends.
#include "tests/desktop/private_desktop.h"
#include "tests/desktop/test_application.h"
#include "tests/desktop/test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace desktoptest {
namespace {

namespace fs = std::filesystem;

using Strings = std::vector<std::string>;

// A start's arguments, named for the test's name.
struct StartCase {
    const char* name;
    QStringList arguments;
};

void PrintTo(const StartCase& start, std::ostream* out)
{
    *out << start.arguments.join(u' ').toStdString();
}

std::string CaseName(const ::testing::TestParamInfo<StartCase>& info)
{
    return info.param.name;
}

class ProgramInstances : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        m_root = TestFolder();
        m_desktop = std::make_unique<PrivateDesktop>(m_root / "desktop");
        m_a = m_root / "a";
        m_b = m_root / "b";
        // The same name in both folders: a relative name must be resolved
        // in the folder of the start that was given it.
        WriteTone(m_a / "song.wav");
        WriteTone(m_b / "song.wav");
        WriteTone(m_a / "one.wav");
    }

    QProcess& Start(const QStringList& arguments, const fs::path& folder)
    {
        m_starts.push_back(m_desktop->Start(arguments, folder));
        return *m_starts.back();
    }

    fs::path m_root;
    fs::path m_a;
    fs::path m_b;
    std::unique_ptr<PrivateDesktop> m_desktop;
    std::vector<std::unique_ptr<QProcess>> m_starts;
};

class OpenHandOff : public ProgramInstances, public ::testing::WithParamInterface<StartCase> {};

TEST_P(OpenHandOff, ASecondStartHandsItsFileToTheRunningInstanceAndEnds)
{
    QProcess& running = Start({}, m_a);
    ASSERT_TRUE(m_desktop->WaitUntilAnInstanceListens());
    EXPECT_EQ(ExitStatusOf(Start(GetParam().arguments, m_b)), 0);
    EXPECT_EQ(running.state(), QProcess::Running);
    EXPECT_EQ(EndSession(running), 0);
    EXPECT_EQ(m_desktop->StoredRecentFiles(), Strings{(m_b / "song.wav").string()});
}

// As the user types it, and as the desktop entry starts it.
INSTANTIATE_TEST_SUITE_P(Starts, OpenHandOff,
                         ::testing::Values(StartCase{"ByTheUser", {"song.wav"}},
                                           StartCase{"ByTheDesktopEntry", {"/dde", "song.wav"}}),
                         CaseName);

// A shell print opens the file as a document and closes it again, prints
// nothing, and ends the run that the shell started for it.
class ShellPrint : public ProgramInstances, public ::testing::WithParamInterface<bool> {};

TEST_P(ShellPrint, OpensTheFilePrintsNothingAndEndsTheShellsRun)
{
    const bool instanceRuns = GetParam();
    QProcess* running = instanceRuns ? &Start({"/dde"}, m_a) : nullptr;
    if (running) {
        ASSERT_TRUE(m_desktop->WaitUntilAnInstanceListens());
    }
    EXPECT_EQ(ExitStatusOf(Start({"/dde", "/p", "song.wav"}, m_b)), 0);
    if (running) {
        EXPECT_EQ(ExitStatusOf(*running), 0) << "the run the shell started ends with its print";
    }
    EXPECT_EQ(m_desktop->StoredRecentFiles(), Strings{(m_b / "song.wav").string()}) << "opened as a document";
    EXPECT_EQ(m_desktop->PrintToolCalls(), Strings{});
}

INSTANTIATE_TEST_SUITE_P(Runs, ShellPrint, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "HandedToTheShellsInstance" : "InItsOwnStart");
                         });

TEST_F(ProgramInstances, AShellPrintLeavesTheUsersRunRunning)
{
    QProcess& running = Start({}, m_a);
    ASSERT_TRUE(m_desktop->WaitUntilAnInstanceListens());
    EXPECT_EQ(ExitStatusOf(Start({"/dde", "/p", "song.wav"}, m_b)), 0);
    // Only a run that is still there can take this one's file.
    EXPECT_EQ(ExitStatusOf(Start({"one.wav"}, m_a)), 0);
    EXPECT_EQ(EndSession(running), 0);
    EXPECT_EQ(m_desktop->StoredRecentFiles(), (Strings{(m_a / "one.wav").string(), (m_b / "song.wav").string()}));
    EXPECT_EQ(m_desktop->PrintToolCalls(), Strings{});
}

class PrintSwitchAlone : public ProgramInstances, public ::testing::WithParamInterface<StartCase> {};

TEST_P(PrintSwitchAlone, StartsWithNoDocumentAndPrintsNothing)
{
    QProcess& start = Start(GetParam().arguments, m_b);
    ASSERT_TRUE(m_desktop->WaitUntilAnInstanceListens());
    EXPECT_EQ(start.state(), QProcess::Running);
    EXPECT_EQ(EndSession(start), 0);
    EXPECT_EQ(m_desktop->StoredRecentFiles(), Strings{}) << "no document was opened";
    EXPECT_EQ(m_desktop->PrintToolCalls(), Strings{});
}

INSTANTIATE_TEST_SUITE_P(Switches, PrintSwitchAlone,
                         ::testing::Values(StartCase{"Print", {"/p", "song.wav"}},
                                           StartCase{"PrintTo", {"/pt", "song.wav", "Laser", "laser.drv", "lpt1"}}),
                         CaseName);

TEST_F(ProgramInstances, ASocketLeftByACrashedInstanceDoesNotBlockTheNextStart)
{
    QProcess& crashed = Start({}, m_a);
    ASSERT_TRUE(m_desktop->WaitUntilAnInstanceListens());
    crashed.kill();
    ASSERT_TRUE(crashed.waitForFinished());
    ASSERT_TRUE(fs::is_socket(m_desktop->ChannelPath())) << "a killed instance leaves its socket behind";

    QProcess& next = Start({"one.wav"}, m_a);
    ASSERT_TRUE(m_desktop->WaitUntilAnInstanceListens());
    EXPECT_EQ(ExitStatusOf(Start({"song.wav"}, m_b)), 0);
    EXPECT_EQ(EndSession(next), 0);
    EXPECT_EQ(m_desktop->StoredRecentFiles(), (Strings{(m_b / "song.wav").string(), (m_a / "one.wav").string()}));
}

// Whichever of two starts ends first; null when neither ends.
QProcess* FirstToEnd(QProcess& first, QProcess& second)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        for (QProcess* start : {&first, &second})
            if (start->waitForFinished(20))
                return start;
    }
    return nullptr;
}

TEST_F(ProgramInstances, TwoRacingStartsEndWithOneInstanceThatOpensBothFiles)
{
    constexpr int kRounds = 3;
    for (int round = 0; round < kRounds; ++round) {
        const PrivateDesktop desktop(m_root / ("race-" + std::to_string(round)));
        const auto first = desktop.Start({"one.wav"}, m_a);
        const auto second = desktop.Start({"song.wav"}, m_b);
        QProcess* handedOff = FirstToEnd(*first, *second);
        ASSERT_NE(handedOff, nullptr) << "round " << round << ": two instances";
        QProcess& instance = handedOff == first.get() ? *second : *first;
        EXPECT_EQ(ExitStatusOf(*handedOff), 0) << "round " << round;
        EXPECT_EQ(EndSession(instance), 0) << "round " << round;
        Strings stored = desktop.StoredRecentFiles();
        std::sort(stored.begin(), stored.end());
        EXPECT_EQ(stored, (Strings{(m_a / "one.wav").string(), (m_b / "song.wav").string()})) << "round " << round;
    }
}

} // namespace
} // namespace desktoptest
