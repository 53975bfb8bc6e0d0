// The session ending under the program in each state it can be in: idle,
// showing a message box while it starts, showing one while it runs, and
// holding hundreds of documents. Each of SIGTERM, SIGHUP and SIGINT ends it
// promptly, with no box left waiting for a click, and the recent files it
// had are stored. The time each end took is printed and kept as a test
// property.
#include "tests/desktop/private_desktop.h"
#include "tests/desktop/test_application.h"
#include "tests/desktop/test_files.h"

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

    // The program started with the song under strace, its options first;
    // once it holds the channel, the program's process id (strace's own
    // process is the last start). 0 where there is no strace, or it cannot
    // trace here.
    pid_t StartTraced(const QStringList& straceOptions)
    {
        const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
        if (strace.isEmpty())
            return 0;
        StartOptions traced;
        traced.program = strace;
        // LeakSanitizer cannot look for leaks in a traced process.
        traced.environment = {
            {QStringLiteral("ASAN_OPTIONS"), qEnvironmentVariable("ASAN_OPTIONS") + ":detect_leaks=0"}};
        m_starts.push_back(m_desktop->Start(
            straceOptions + QStringList{QStringLiteral(CORVALE_PROGRAM), QString::fromStdString(m_song.string())},
            m_root, traced));
        if (!m_desktop->WaitUntilAnInstanceListens()) {
            ADD_FAILURE() << "the traced start never took the channel";
            return 0;
        }
        const pid_t program = m_desktop->ListeningProcess();
        return program == static_cast<pid_t>(m_starts.back()->processId()) ? 0 : program;
    }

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
    const pid_t program =
        StartTraced({"-f", "-o", "/dev/null", "-e", "trace=listen", "-e", "inject=listen:delay_exit=1000000"});
    if (program == 0)
        GTEST_SKIP() << "strace cannot trace here";
    QProcess& tracer = *m_starts.back();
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
    const fs::path trace = m_root / "calls.txt";
    const pid_t program = StartTraced({"-f", "-y", "-o", QString::fromStdString(trace.string()), "-e",
                                       "trace=fsync,fdatasync,rename,renameat,renameat2"});
    if (program == 0)
        GTEST_SKIP() << "strace cannot trace here";
    QProcess& tracer = *m_starts.back();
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

namespace desktoptest {
namespace {

std::vector<fs::path> TemporariesBeside(const fs::path& settings)
{
    std::vector<fs::path> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(settings.parent_path(), error))
        if (entry.path().filename().string().starts_with(settings.filename().string() + "."))
            found.push_back(entry.path());
    return found;
}

// The temporaries beside the settings once a start has read them: the
// channel is up before the settings are read, so their going is waited for.
std::vector<fs::path> TemporariesGoneBeside(const fs::path& settings)
{
    QElapsedTimer clock;
    clock.start();
    std::vector<fs::path> found = TemporariesBeside(settings);
    while (!found.empty() && clock.elapsed() < kEndPatienceMs) {
        QThread::msleep(10);
        found = TemporariesBeside(settings);
    }
    return found;
}

bool HasEnded(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    const std::size_t nameEnd = line.rfind(')');
    return nameEnd == std::string::npos || nameEnd + 2 >= line.size() || line[nameEnd + 2] == 'Z';
}

// SIGTERM, and SIGKILL the moment the save's temporary shows (or 0 to 99 ms
// later in every fourth round), again and again, with 2 MB of settings to
// store: a save killed midway leaves its temporary, and the next start
// removes it. The settings stay whole throughout.
TEST_F(SessionEnd, AStartRemovesWhatSavesKilledMidwayLeft)
{
    constexpr int kRounds = 30;
    const fs::path settings = m_desktop->ConfigHome() / "Brackwell" / "Corvale.conf";
    fs::create_directories(settings.parent_path());
    {
        std::ofstream file(settings);
        file << "[Other]\n";
        for (int i = 0; i < 40000; ++i)
            file << "Key" << i << "=value " << i << " of the other settings, kept whole\n";
    }
    const std::string others = ReadText(settings);
    int leftByKills = 0;
    for (int round = 0; round < kRounds; ++round) {
        QProcess& program = Start({QString::fromStdString(m_song.string())});
        ASSERT_TRUE(m_desktop->WaitUntilAnInstanceListens());
        const std::vector<fs::path> before = TemporariesGoneBeside(settings);
        EXPECT_TRUE(before.empty()) << "a start left a killed save's temporary";
        const auto pid = static_cast<pid_t>(program.processId());
        ::kill(pid, SIGTERM);
        if (round % 4 == 3) {
            QThread::msleep(static_cast<unsigned long>(round * 97 % 100));
        } else {
            QElapsedTimer clock;
            clock.start();
            while (TemporariesBeside(settings).empty() && !HasEnded(pid) && clock.elapsed() < kEndPatienceMs)
                QThread::usleep(100);
        }
        program.kill();
        program.waitForFinished(kEndPatienceMs);
        leftByKills += TemporariesBeside(settings).size() > before.size();
        const std::string now = ReadText(settings);
        EXPECT_EQ(now.substr(0, others.size()), others) << "the settings were not whole";
    }
    QProcess& last = Start({});
    ASSERT_TRUE(m_desktop->WaitUntilAnInstanceListens());
    const std::size_t remaining = TemporariesGoneBeside(settings).size();
    EXPECT_EQ(remaining, 0U);
    EXPECT_EQ(EndWith(last, SIGTERM, "after-kills").status, 0);
    RecordProperty("rounds_leaving_a_temporary", std::to_string(leftByKills));
    std::printf("%d of %d killed saves left a temporary; %zu left after the next start\n", leftByKills, kRounds,
                remaining);
}

} // namespace
} // namespace desktoptest

namespace desktoptest {
namespace {

// Two sessions of one user (each with a runtime folder of its own) share
// the settings; each is handed a file of its own, and both end at the same
// moment: both files are in the recent list, whichever stored last.
TEST_F(SessionEnd, TwoSessionsEndingTogetherKeepEachOthersRecentFiles)
{
    constexpr int kRounds = 10;
    std::string otherRuntime = "/tmp/cv-XXXXXX";
    ASSERT_NE(::mkdtemp(otherRuntime.data()), nullptr);
    const StartOptions otherSession{{{"XDG_RUNTIME_DIR", QString::fromStdString(otherRuntime)}}, 0, {}};
    const auto otherChannel = fs::path(otherRuntime) / "corvale.instance";
    const auto startIn = [&](const QStringList& arguments, const StartOptions& options) -> QProcess& {
        m_starts.push_back(m_desktop->Start(arguments, m_root, options));
        return *m_starts.back();
    };
    int bothKept = 0;
    for (int round = 0; round < kRounds; ++round) {
        const fs::path first = WriteTone(m_root / ("first-" + std::to_string(round) + ".wav"));
        const fs::path second = WriteTone(m_root / ("second-" + std::to_string(round) + ".wav"));
        QProcess& one = startIn({}, {});
        QProcess& other = startIn({}, otherSession);
        ASSERT_TRUE(m_desktop->WaitUntilAnInstanceListens());
        QElapsedTimer clock;
        clock.start();
        while (!fs::is_socket(otherChannel) && clock.elapsed() < kEndPatienceMs)
            QThread::msleep(20);
        // A file taken over the channel reaches the recent list even when
        // the session ends right after.
        EXPECT_EQ(ExitStatusOf(startIn({QString::fromStdString(first.string())}, {})), 0);
        EXPECT_EQ(ExitStatusOf(startIn({QString::fromStdString(second.string())}, otherSession)), 0);
        ::kill(static_cast<pid_t>(one.processId()), SIGTERM);
        ::kill(static_cast<pid_t>(other.processId()), SIGTERM);
        EXPECT_EQ(ExitStatusOf(one), 0);
        EXPECT_EQ(ExitStatusOf(other), 0);
        const Strings stored = m_desktop->StoredRecentFiles();
        const bool kept = std::find(stored.begin(), stored.end(), first.string()) != stored.end() &&
                          std::find(stored.begin(), stored.end(), second.string()) != stored.end();
        if (!kept)
            std::printf("round %d stored: %s\n", round, ::testing::PrintToString(stored).c_str());
        bothKept += kept;
    }
    fs::remove_all(otherRuntime);
    RecordProperty("rounds_keeping_both", std::to_string(bothKept));
    std::printf("%d of %d rounds kept both sessions' files\n", bothKept, kRounds);
    EXPECT_EQ(bothKept, kRounds);
}

} // namespace
} // namespace desktoptest
