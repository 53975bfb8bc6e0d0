// The single-instance channel under the faults a desktop brings, each on
// real starts of the program on a private desktop: a file manager opening
// hundreds of files at once, a program holding hundreds of connections
// while the instance is short of descriptors, an instance still closing
// when the next start comes, and an instance stopped (SIGSTOP) under it.
// What an instance opened is read from the recent files it stores when its
// session ends.
#include "tests/desktop/private_desktop.h"
#include "tests/desktop/test_application.h"
#include "tests/desktop/test_files.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace desktoptest {
namespace {

namespace fs = std::filesystem;

using Strings = std::vector<std::string>;

bool Contains(const Strings& list, const fs::path& path)
{
    return std::find(list.begin(), list.end(), path.string()) != list.end();
}

class InstanceFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        m_root = TestFolder();
        m_desktop = std::make_unique<PrivateDesktop>(m_root / "desktop");
        m_song = WriteTone(m_root / "b" / "song.wav");
        m_one = WriteTone(m_root / "a" / "one.wav");
    }

    QProcess& Start(const QStringList& arguments, const StartOptions& options = {})
    {
        m_starts.push_back(m_desktop->Start(arguments, m_root, options));
        return *m_starts.back();
    }
    static QString Arg(const fs::path& path) { return QString::fromStdString(path.string()); }

    // Starts one program per file, all at once, and waits for every one to
    // end: how many ended by handing their file over.
    int HandOverAtOnce(const std::vector<fs::path>& files, const StartOptions& options = {})
    {
        std::vector<QProcess*> starts;
        for (const fs::path& file : files)
            starts.push_back(&Start({Arg(file)}, options));
        return static_cast<int>(
            std::count_if(starts.begin(), starts.end(), [](QProcess* start) { return ExitStatusOf(*start) == 0; }));
    }

    // count names for one tone, each a document of its own.
    std::vector<fs::path> ManyFiles(int count)
    {
        const fs::path folder = m_root / "many";
        fs::create_directories(folder);
        std::vector<fs::path> files;
        for (int i = 0; i < count; ++i) {
            files.push_back(folder / ("tone-" + std::to_string(i) + ".wav"));
            fs::create_hard_link(m_one, files.back());
        }
        return files;
    }

    fs::path m_root;
    fs::path m_song;
    fs::path m_one;
    std::unique_ptr<PrivateDesktop> m_desktop;
    std::vector<std::unique_ptr<QProcess>> m_starts;
};

// Each start that only hands a file over does so before it would connect
// to the display: here there is none to connect to at all.
TEST_F(InstanceFaults, StartsThatHandAFileOverNeverNeedTheDisplay)
{
    constexpr int kStarts = 100;
    QProcess& instance = Start({});
    ASSERT_TRUE(m_desktop->WaitUntilAnInstanceListens());
    const StartOptions noDisplay{{{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":97"}}, 0, {}};
    EXPECT_EQ(HandOverAtOnce(ManyFiles(kStarts), noDisplay), kStarts);
    EXPECT_EQ(instance.state(), QProcess::Running);
    EXPECT_EQ(EndSession(instance), 0);
    EXPECT_EQ(m_desktop->StoredRecentFiles().size(), 4U);
}

// A client that holds connections open and sends nothing, against an
// instance that may open only 64 descriptors: the channel stays, and the
// next start still hands its file over.
TEST_F(InstanceFaults, TheChannelSurvivesHeldConnectionsAndFewDescriptors)
{
    constexpr int kHeld = 200;
    QProcess& instance = Start({}, {{}, 64, {}});
    ASSERT_TRUE(m_desktop->WaitUntilAnInstanceListens());
    std::vector<int> held;
    for (int i = 0; i < kHeld; ++i) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = m_desktop->ChannelPath().string();
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        held.push_back(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        ::connect(held.back(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
    QThread::msleep(500);

    EXPECT_TRUE(fs::is_socket(m_desktop->ChannelPath())) << "the socket file went";
    EXPECT_EQ(ExitStatusOf(Start({Arg(m_song)})), 0) << "the start did not hand its file over";
    EXPECT_EQ(EndSession(instance), 0);
    EXPECT_EQ(m_desktop->StoredRecentFiles(), Strings{m_song.string()});
    for (const int fd : held)
        ::close(fd);
}

// The old instance has hundreds of documents to close after SIGTERM; a
// start made meanwhile becomes the instance, and later starts reach it.
TEST_F(InstanceFaults, AStartWhileTheInstanceIsClosingTakesTheChannelOver)
{
    constexpr int kDocuments = 300;
    QProcess& closing = Start({});
    ASSERT_TRUE(m_desktop->WaitUntilAnInstanceListens());
    ASSERT_EQ(HandOverAtOnce(ManyFiles(kDocuments)), kDocuments);

    closing.terminate();
    QThread::msleep(200);
    QProcess& next = Start({});
    EXPECT_EQ(ExitStatusOf(closing), 0);
    ASSERT_TRUE(m_desktop->WaitUntilAnInstanceListens());
    EXPECT_EQ(m_desktop->ListeningProcess(), next.processId());
    EXPECT_EQ(ExitStatusOf(Start({Arg(m_song)})), 0) << "the start did not hand its file over";
    EXPECT_EQ(EndSession(next), 0);
    const Strings stored = m_desktop->StoredRecentFiles();
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored.front(), m_song.string());
}

// A stopped instance is waited for a moment only: the start then runs as
// the instance, and the stopped one, once resumed, never opens the file the
// start gave up handing it.
TEST_F(InstanceFaults, AStartGivesUpOnAStoppedInstanceWhichNeverActsOnTheRequestLater)
{
    QProcess& stopped = Start({});
    ASSERT_TRUE(m_desktop->WaitUntilAnInstanceListens());
    ASSERT_EQ(::kill(static_cast<pid_t>(stopped.processId()), SIGSTOP), 0);

    QElapsedTimer clock;
    clock.start();
    QProcess& next = Start({Arg(m_song)});
    while (m_desktop->ListeningProcess() != next.processId() && clock.elapsed() < 20000)
        QThread::msleep(20);
    const qint64 takeOverMs = clock.elapsed();
    EXPECT_EQ(m_desktop->ListeningProcess(), next.processId()) << "the start did not take the channel over";
    RecordProperty("take_over_ms", std::to_string(takeOverMs));
    std::printf("a start took the channel over from a stopped instance after %lld ms\n",
                static_cast<long long>(takeOverMs));
    EXPECT_EQ(ExitStatusOf(Start({Arg(m_one)})), 0) << "a later start did not reach the new instance";

    ASSERT_EQ(::kill(static_cast<pid_t>(stopped.processId()), SIGCONT), 0);
    QThread::msleep(1500);
    EXPECT_EQ(EndSession(stopped), 0);
    EXPECT_FALSE(Contains(m_desktop->StoredRecentFiles(), m_song)) << "the resumed instance opened the file";
    EXPECT_EQ(EndSession(next), 0);
    const Strings stored = m_desktop->StoredRecentFiles();
    EXPECT_TRUE(Contains(stored, m_song) && Contains(stored, m_one));
}

} // namespace
} // namespace desktoptest

namespace desktoptest {
namespace {

std::vector<std::string> FolderListing(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// How often text holds line.
int TimesSaid(const std::string& text, const std::string& line)
{
    int times = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++times;
    return times;
}

// A session without XDG_RUNTIME_DIR: the channel goes in a private folder
// of the user's own in the temporary folder, the program says so once, and
// nothing is made at the root of the file system, also when TMPDIR names a
// folder that does not exist.
TEST_F(InstanceFaults, WithoutARuntimeFolderTheChannelIsInAPrivateFolderOfTheUsers)
{
    const std::vector<std::string> rootBefore = FolderListing("/");
    const std::string user = ::getpwuid(::geteuid())->pw_name;
    const fs::path errors = m_root / "errors.txt";
    // Each start's standard error appended to errors.
    const auto startTelling = [&](const QStringList& arguments, const fs::path& tmpdir) -> QProcess& {
        const StartOptions options{
            {{"XDG_RUNTIME_DIR", ""}, {"TMPDIR", Arg(tmpdir)}, {"ERRORS", Arg(errors)}}, 0, "/bin/sh"};
        return Start(QStringList{"-c", "exec \"$0\" \"$@\" 2>>\"$ERRORS\"", CORVALE_PROGRAM} + arguments, options);
    };

    // Short enough for a socket address below it.
    std::string shortFolder = "/tmp/cv-XXXXXX";
    ASSERT_NE(::mkdtemp(shortFolder.data()), nullptr);
    const fs::path tmp = shortFolder;
    const fs::path channel = tmp / ("runtime-" + user) / "corvale.instance";
    QProcess& instance = startTelling({}, tmp);
    QElapsedTimer clock;
    clock.start();
    while (!fs::is_socket(channel) && clock.elapsed() < 20000)
        QThread::msleep(20);
    ASSERT_TRUE(fs::is_socket(channel)) << "no channel in the private folder:\n" << ReadText(errors);
    EXPECT_EQ(fs::status(channel.parent_path()).permissions(), fs::perms::owner_all);
    EXPECT_EQ(ExitStatusOf(startTelling({Arg(m_song)}, tmp)), 0) << "the start did not hand its file over";
    EXPECT_EQ(EndSession(instance), 0);
    EXPECT_EQ(m_desktop->StoredRecentFiles(), Strings{m_song.string()});
    const std::string told = ReadText(errors);
    EXPECT_EQ(TimesSaid(told, "XDG_RUNTIME_DIR is not set; using " + channel.parent_path().string() +
                                  " as the runtime folder\n"),
              2)
        << "once by each start:\n"
        << told;
    EXPECT_EQ(FolderListing(tmp), Strings{"runtime-" + user}) << "a folder besides the private one, Qt's included";
    fs::remove_all(tmp);

    // TMPDIR naming no folder: /tmp's private folder, nothing made where
    // TMPDIR points or at the root.
    const fs::path shared = fs::path("/tmp") / ("runtime-" + user);
    const bool sharedExisted = fs::exists(shared);
    const std::vector<fs::path> channelFiles = {shared / "corvale.instance.lock", shared / "corvale.instance.claim"};
    const bool channelFilesExisted = fs::exists(channelFiles.front());
    QProcess& second = startTelling({}, m_root / "missing");
    clock.restart();
    while (TimesSaid(ReadText(errors), shared.string()) == 0 && clock.elapsed() < 20000)
        QThread::msleep(20);
    EXPECT_EQ(TimesSaid(ReadText(errors), "TMPDIR (" + (m_root / "missing").string() +
                                              ") is not a folder, so /tmp is used; using " + shared.string() +
                                              " as the runtime folder\n"),
              1)
        << ReadText(errors);
    EXPECT_EQ(EndSession(second), 0);
    EXPECT_FALSE(fs::exists(m_root / "missing"));
    EXPECT_EQ(FolderListing("/"), rootBefore);
    if (!sharedExisted)
        fs::remove_all(shared);
    else if (!channelFilesExisted)
        for (const fs::path& file : channelFiles)
            fs::remove(file);
}

} // namespace
} // namespace desktoptest

namespace desktoptest {
namespace {

// Clients that crowd the channel, each trickling the start of a request one
// byte every 100 ms and connecting again when it is dropped, on a thread
// of their own.
class TricklingClients {
public:
    TricklingClients(const fs::path& channel, int count) : m_thread([this, channel, count] { Run(channel, count); }) {}
    ~TricklingClients()
    {
        m_stop = true;
        m_thread.join();
    }

private:
    void Run(const fs::path& channel, int count)
    {
        // A length prefix of 4 KB and the message's magic: never whole.
        static constexpr char kTrickle[] = {0, 0, 0x10, 0, 'C', 'S', 'R', 'Q'};
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        channel.string().copy(address.sun_path, sizeof address.sun_path - 1);
        std::vector<std::pair<int, std::size_t>> clients(static_cast<std::size_t>(count), {-1, 0});
        while (!m_stop) {
            for (auto& [fd, sent] : clients) {
                if (fd < 0) {
                    fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
                    sent = 0;
                    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
                        ::close(std::exchange(fd, -1));
                        continue;
                    }
                }
                const char byte = sent < sizeof kTrickle ? kTrickle[sent] : 'x';
                if (::send(fd, &byte, 1, MSG_NOSIGNAL) == 1)
                    ++sent;
                else if (errno != EAGAIN)
                    ::close(std::exchange(fd, -1));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        for (const auto& [fd, sent] : clients)
            if (fd >= 0)
                ::close(fd);
    }

    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

// Three hundred slow clients on the channel: a real start still hands its
// file over, and the channel stays with the instance; a start never takes
// it over because it is slow to answer.
TEST_F(InstanceFaults, SlowClientsNeitherHoldUpAStartNorSplitTheProgram)
{
    QProcess& instance = Start({});
    ASSERT_TRUE(m_desktop->WaitUntilAnInstanceListens());
    const pid_t instancePid = static_cast<pid_t>(instance.processId());
    qint64 handOverMs = 0;
    {
        const TricklingClients crowd(m_desktop->ChannelPath(), 300);
        QThread::msleep(1000);
        QElapsedTimer clock;
        clock.start();
        QProcess& start = Start({Arg(m_song)});
        EXPECT_EQ(ExitStatusOf(start), 0) << "the start did not hand its file over";
        handOverMs = clock.elapsed();
        EXPECT_EQ(m_desktop->ListeningProcess(), instancePid) << "the channel left the instance";
    }
    RecordProperty("hand_over_ms", std::to_string(handOverMs));
    std::printf("a start handed its file over past 300 slow clients in %lld ms\n", static_cast<long long>(handOverMs));
    EXPECT_EQ(EndSession(instance), 0);
    EXPECT_EQ(m_desktop->StoredRecentFiles(), Strings{m_song.string()});
}

} // namespace
} // namespace desktoptest
