// The session ending under the program in each state it can be in: idle,
// showing a message box while it starts, showing one while it runs, and
// holding hundreds of documents. Each of SIGTERM, SIGHUP and SIGINT ends it
// promptly, with no box left waiting for a click, and the recent files it
// had are stored. The time each end took is printed and kept as a test
// property.
#include "private_desktop.h"
#include "test_application.h"
#include "test_files.h"

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>

namespace desktoptest {
namespace {

namespace fs = std::filesystem;

using Strings = std::vector<std::string>;

// Far above what an end takes; only a program that does not end reaches it.
constexpr int kEndPatienceMs = 10000;
// Long enough for a start's or a request's message box to be up.
constexpr int kBoxShowsMs = 500;

struct Ending {
    int status = -1; // the exit status; -1 when it did not end by itself
    qint64 ms = 0;
};

class SessionEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        m_root = TestFolder();
        m_desktop = std::make_unique<PrivateDesktop>(m_root / "desktop");
        m_song = WriteTone(m_root / "song.wav");
    }

    QProcess& Start(const QStringList& arguments)
    {
        m_starts.push_back(m_desktop->Start(arguments, m_root));
        return *m_starts.back();
    }
    void HandOver(const fs::path& file) { EXPECT_EQ(ExitStatusOf(Start({QString::fromStdString(file.string())})), 0); }

    Ending EndWith(QProcess& program, int signal, const char* state)
    {
        QElapsedTimer clock;
        clock.start();
        ::kill(static_cast<pid_t>(program.processId()), signal);
        Ending ending;
        if (program.waitForFinished(kEndPatienceMs) && program.exitStatus() == QProcess::NormalExit)
            ending.status = program.exitCode();
        ending.ms = clock.elapsed();
        program.kill();
        RecordProperty(std::string("end_ms_") + state, std::to_string(ending.ms));
        std::printf("%s: ended %lld ms after signal %d\n", state, static_cast<long long>(ending.ms), signal);
        return ending;
    }

    fs::path m_root;
    fs::path m_song;
    std::unique_ptr<PrivateDesktop> m_desktop;
    std::vector<std::unique_ptr<QProcess>> m_starts;
};

// The signal comes as the start has just taken the channel, before it has
// a window or a loop: strace holds the start for a moment as its listen()
// returns, and the signal lands there. The start still opens its file,
// stores it, and ends by itself.
TEST_F(SessionEnd, EndsRightAfterTakingTheChannelAndStoresItsFile)
{
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        GTEST_SKIP() << "no strace here";
    StartOptions held;
    held.program = strace;
    // LeakSanitizer cannot look for leaks in a traced process.
    held.environment = {{QStringLiteral("ASAN_OPTIONS"), qEnvironmentVariable("ASAN_OPTIONS") + ":detect_leaks=0"}};
    m_starts.push_back(
        m_desktop->Start({"-f", "-o", "/dev/null", "-e", "trace=listen", "-e", "inject=listen:delay_exit=1000000",
                          QStringLiteral(CORVALE_PROGRAM), QString::fromStdString(m_song.string())},
                         m_root, held));
    QProcess& tracer = *m_starts.back();
    ASSERT_TRUE(m_desktop->WaitUntilAnInstanceListens());
    const pid_t program = m_desktop->ListeningProcess();
    if (program == static_cast<pid_t>(tracer.processId()) || program == 0)
        GTEST_SKIP() << "strace cannot trace here";
    ASSERT_EQ(::kill(program, SIGTERM), 0);
    // strace ends as the program it runs did.
    EXPECT_EQ(ExitStatusOf(tracer), 0);
    EXPECT_EQ(m_desktop->StoredRecentFiles(), Strings{m_song.string()});
}

class IdleEnd : public SessionEnd, public ::testing::WithParamInterface<int> {};

TEST_P(IdleEnd, EndsAndStoresTheRecentFiles)
{
    QProcess& program = Start({});
    ASSERT_TRUE(m_desktop->WaitUntilAnInstanceListens());
    HandOver(m_song);
    EXPECT_EQ(EndWith(program, GetParam(), "idle").status, 0);
    EXPECT_EQ(m_desktop->StoredRecentFiles(), Strings{m_song.string()});
}

INSTANTIATE_TEST_SUITE_P(Signals, IdleEnd, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(strsignal(info.param)).substr(0, 4);
                         });

// The profile is stored durably: the new file's bytes reach the disk
// (fsync) before it replaces the old one by its name (rename), and the
// folder's entry after, so that a crash or power loss leaves the old list
// or the new one whole, never an empty file. Seen in the calls the real
// program makes as the session ends.
TEST_F(SessionEnd, StoresTheRecentFilesDurably)
{
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        GTEST_SKIP() << "no strace here";
    const fs::path trace = m_root / "calls.txt";
    StartOptions traced;
    traced.program = strace;
    traced.environment = {{QStringLiteral("ASAN_OPTIONS"), qEnvironmentVariable("ASAN_OPTIONS") + ":detect_leaks=0"}};
    m_starts.push_back(m_desktop->Start({"-f", "-y", "-o", QString::fromStdString(trace.string()), "-e",
                                         "trace=fsync,fdatasync,rename,renameat,renameat2",
                                         QStringLiteral(CORVALE_PROGRAM), QString::fromStdString(m_song.string())},
                                        m_root, traced));
    QProcess& tracer = *m_starts.back();
    ASSERT_TRUE(m_desktop->WaitUntilAnInstanceListens());
    const pid_t program = m_desktop->ListeningProcess();
    if (program == static_cast<pid_t>(tracer.processId()) || program == 0)
        GTEST_SKIP() << "strace cannot trace here";
    ASSERT_EQ(::kill(program, SIGTERM), 0);
    EXPECT_EQ(ExitStatusOf(tracer), 0);
    ASSERT_EQ(m_desktop->StoredRecentFiles(), Strings{m_song.string()});

    // The calls in their order: "fsync(5</path>) = 0", "rename(\"/from\",
    // \"/to\") = 0", each line after the process id strace names.
    std::ifstream lines(trace);
    const std::string profile = (m_desktop->ConfigHome() / "Brackwell" / "Corvale.conf").string();
    std::vector<std::string> synced;
    std::optional<std::string> replacedFrom;
    bool folderSyncedAfter = false;
    for (std::string line; std::getline(lines, line);) {
        const auto call = line.find_first_not_of("0123456789 ");
        if (call == std::string::npos || line.find(") = 0", call) == std::string::npos)
            continue;
        const std::string_view text = std::string_view(line).substr(call);
        const auto open = text.find('<');
        if ((text.starts_with("fsync(") || text.starts_with("fdatasync(")) && open != std::string_view::npos) {
            const std::string path(text.substr(open + 1, text.find('>', open) - open - 1));
            synced.push_back(path);
            folderSyncedAfter = folderSyncedAfter || (replacedFrom && path == fs::path(profile).parent_path());
        }
        const std::string target = "\", \"" + profile + "\")";
        if (text.starts_with("rename(\"") && text.find(target) != std::string_view::npos)
            replacedFrom = std::string(text.substr(8, text.find(target) - 8));
    }
    ASSERT_TRUE(replacedFrom) << "the profile was not replaced by its name; calls in " << trace;
    EXPECT_GT(std::ranges::count(synced, *replacedFrom), 0)
        << "the new profile's bytes were not synced before the rename from " << *replacedFrom;
    EXPECT_TRUE(folderSyncedAfter) << "the folder was not synced after the rename";
}

TEST_F(SessionEnd, EndsDuringTheMessageBoxOfItsStart)
{
    QProcess& program = Start({QString::fromStdString((m_root / "missing.wav").string())});
    ASSERT_TRUE(m_desktop->WaitUntilAnInstanceListens());
    QThread::msleep(kBoxShowsMs);
    EXPECT_NE(EndWith(program, SIGTERM, "start-up box").status, -1) << "the program did not end by itself";
}

TEST_F(SessionEnd, EndsDuringAMessageBoxWhileRunningAndStoresTheRecentFiles)
{
    QProcess& program = Start({});
    ASSERT_TRUE(m_desktop->WaitUntilAnInstanceListens());
    HandOver(m_song);
    HandOver(m_root / "missing.wav");
    QThread::msleep(kBoxShowsMs);
    EXPECT_EQ(EndWith(program, SIGTERM, "running box").status, 0);
    EXPECT_EQ(m_desktop->StoredRecentFiles(), Strings{m_song.string()});
}

TEST_F(SessionEnd, EndsPromptlyWithHundredsOfDocuments)
{
    constexpr int kDocuments = 300;
    QProcess& program = Start({});
    ASSERT_TRUE(m_desktop->WaitUntilAnInstanceListens());
    std::vector<QProcess*> starts;
    for (int i = 0; i < kDocuments; ++i) {
        const fs::path file = m_root / "many" / ("tone-" + std::to_string(i) + ".wav");
        fs::create_directories(file.parent_path());
        fs::create_hard_link(m_song, file);
        starts.push_back(&Start({QString::fromStdString(file.string())}));
    }
    for (QProcess* start : starts)
        ASSERT_EQ(ExitStatusOf(*start), 0);
    // Let the handed-over files open before the end comes.
    QThread::msleep(3000);
    EXPECT_EQ(EndWith(program, SIGTERM, "300 documents").status, 0);
    EXPECT_EQ(m_desktop->StoredRecentFiles().size(), 4U);
}

} // namespace
} // namespace desktoptest
