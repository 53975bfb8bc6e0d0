/*
 * Runs a real single-instance server on a local socket and sends it requests through the client
 * call, as raw bytes and from separate probe processes. The server lives on the test's own thread,
 * so it makes progress only while that thread runs the event loop; the helpers therefore wait with
 * QTest instead of blocking. What the server delivers is recorded in the fixture and compared in
 * order, often after a marker request that shows the earlier ones have been dealt with.
 */
#include "instance/singleinstance.h"
#include "instance/singleinstanceserver.h"
#include "tests/desktop/test_application.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

using instance::CSingleInstanceServer;
using instance::ShellRequest;
using instance::ShellRequestKind;
using Bytes = std::vector<std::uint8_t>;
using ListenResult = CSingleInstanceServer::ListenResult;

// Long enough for any start here; only reached when something hangs.
constexpr int kPatienceMs = 15000;

// No permission bit may be set for group or others: 0600 & 0077 is 0, while 0660 & 0077 leaves
// 060. The order matters, as info is filled only when stat succeeds.
bool IsPrivateSocket(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && (info.st_mode & 0077) == 0;
}

bool IsSocket(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// Hands a request off from a thread of its own, as another process would,
// while this thread runs the server's event loop.
bool HandOffFromAnotherThread(const ShellRequest& request, const std::string& channel)
{
    // std::launch::async is needed: a deferred call would never become ready in the wait below and
    // would then run on this thread, where the server could not answer it. The captured references
    // stay valid because get() returns before this function does.
    auto sent = std::async(std::launch::async, [&] { return instance::TryHandOff(request, channel); });
    static_cast<void>(QTest::qWaitFor(
        [&] { return sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, kPatienceMs));
    return sent.get();
}

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        // The test's name is part of the path, so tests do not meet on one socket. A very long
        // test name can push the path over the socket address limit, which gives an empty channel
        // and fails the check below.
        m_channel = instance::ShellChannelPath(std::string("corvale-") +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        ASSERT_FALSE(m_channel.empty());
    }

    // Starts a server on the channel that records what it is given.
    std::unique_ptr<CSingleInstanceServer> StartRecordingServer()
    {
        // The callback writes to the fixture, so the server must be gone before the fixture is;
        // holding it in a local of the test body ensures that.
        auto server = std::make_unique<CSingleInstanceServer>(m_channel);
        EXPECT_EQ(server->Listen([this](const ShellRequest& request) {
            m_received.push_back(request);
            m_deliveredOn.push_back(std::this_thread::get_id());
        }),
                  ListenResult::Listening);
        return server;
    }

    // Sends raw bytes in the pieces given (split at the offsets), the event
    // loop running between pieces, and confirms a request taken; the
    // server's one-byte answer, or -1 when it closed without one.
    int SendRaw(const Bytes& bytes, const std::vector<std::size_t>& splits = {})
    {
        QLocalSocket socket;
        socket.connectToServer(QString::fromStdString(m_channel));
        if (!socket.waitForConnected(kPatienceMs))
            return -2;
        std::size_t from = 0;
        // Each split is the end of a piece, and the full size closes the last one: splits {1, 3}
        // of 10 bytes send 1, 2 and 7 bytes.
        std::vector<std::size_t> ends = splits;
        ends.push_back(bytes.size());
        for (const std::size_t to : ends) {
            socket.write(reinterpret_cast<const char*>(bytes.data() + from), static_cast<qint64>(to - from));
            socket.flush();
            // Gives the server, on this same thread, a turn to read this piece before the next is
            // written.
            QTest::qWait(20);
            from = to;
        }
        static_cast<void>(QTest::qWaitFor(
            [&] { return socket.bytesAvailable() > 0 || socket.state() == QLocalSocket::UnconnectedState; },
            kPatienceMs));
        char answer = 0;
        if (socket.read(&answer, 1) != 1)
            return -1;
        if (answer == instance::kShellRequestTaken) {
            const char confirmed = static_cast<char>(instance::kShellRequestConfirmed);
            socket.write(&confirmed, 1);
            // The socket is destroyed on return, so the confirming byte has to be written out
            // first.
            socket.waitForBytesWritten(kPatienceMs);
        }
        return answer;
    }

    // Lets queued deliveries run: a request sent after the others is
    // delivered after them.
    void SendMarkerAndWait()
    {
        // Waiting for nothing to happen has no natural end, so tests that expect a refusal wait
        // for this request instead and then compare the whole list. Use it once per test: a second
        // call could be satisfied by the first marker.
        ASSERT_TRUE(HandOffFromAnotherThread(kMarker, m_channel));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_received.empty() && m_received.back() == kMarker; }, kPatienceMs));
    }

    const ShellRequest kOpen{ShellRequestKind::Open, "/home/ann/a b.wav", "", "", "", true};
    const ShellRequest kMarker{ShellRequestKind::DdeOnly, "", "", "", "", true};
    std::string m_channel;
    // Filled by the server's callback and read without a lock, which relies on deliveries arriving
    // on the test's thread.
    std::vector<ShellRequest> m_received;
    std::vector<std::thread::id> m_deliveredOn;
};

TEST_F(SingleInstanceTest, ChannelIsAShortPathInTheUsersRuntimeFolder)
{
    const std::string runtime = std::getenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(m_channel.rfind(runtime + "/", 0), 0u) << m_channel;
    // A Linux socket address holds 108 bytes, and the path needs one of them for its closing NUL.
    EXPECT_LT(m_channel.size(), 108u);
    // Letters become lower case and the space, slashes and dots become underscores, so "/../"
    // turns into four of them and the name cannot lead out of the runtime folder.
    EXPECT_EQ(instance::ShellChannelPath("Cor Vale/../x"), runtime + "/cor_vale____x.instance");

    // A runtime folder too deep for a socket address gives no channel.
    const std::string deep = runtime + "/" + std::string(100, 'd');
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(deep)));
    ::chmod(deep.c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", deep.c_str(), 1);
    // The folder's 100 characters and "/corvale.instance" alone make 117, over the limit. This is
    // an EXPECT so that a failure still reaches the next line, which restores the variable for the
    // whole process.
    EXPECT_EQ(instance::ShellChannelPath("corvale"), "");
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
}

TEST_F(SingleInstanceTest, OneServerPerChannelOnAPrivateSocket)
{
    EXPECT_FALSE(instance::TryHandOff(kOpen, m_channel));
    {
        auto first = StartRecordingServer();
        EXPECT_TRUE(first->IsListening());
        EXPECT_TRUE(IsPrivateSocket(m_channel));

        CSingleInstanceServer second(m_channel);
        EXPECT_EQ(second.Listen({}), ListenResult::AnotherInstanceRuns);
        EXPECT_FALSE(second.IsListening());
        // The refused second start must not have taken over or removed the first one's socket.
        EXPECT_TRUE(first->IsListening());
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(m_channel)));
    CSingleInstanceServer next(m_channel);
    EXPECT_EQ(next.Listen({}), ListenResult::Listening);
}

TEST_F(SingleInstanceTest, HandedOffRequestArrivesOnTheServersThread)
{
    auto server = StartRecordingServer();
    EXPECT_TRUE(HandOffFromAnotherThread(kOpen, m_channel));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_received.empty(); }, kPatienceMs));
    ASSERT_EQ(m_received, std::vector<ShellRequest>{kOpen});
    EXPECT_EQ(m_deliveredOn.front(), std::this_thread::get_id());
}

TEST_F(SingleInstanceTest, MessageArrivingInPiecesIsAssembled)
{
    auto server = StartRecordingServer();
    const Bytes message = instance::EncodeShellRequest(kOpen);
    // The cuts fall inside the length prefix (1 and 3), right after it (4), inside the header (10)
    // and before the last byte.
    EXPECT_EQ(SendRaw(message, {1, 3, 4, 10, message.size() - 1}), 1);
    SendMarkerAndWait();
    EXPECT_EQ(m_received, (std::vector<ShellRequest>{kOpen, kMarker}));
}

TEST_F(SingleInstanceTest, MalformedAndOversizedMessagesAreRefusedAndNotActedOn)
{
    auto server = StartRecordingServer();
    Bytes wrongMagic = instance::EncodeShellRequest(kOpen);
    wrongMagic[4] = 'X';
    Bytes extraByte = instance::EncodeShellRequest(kOpen);
    extraByte.push_back(0);
    // The encoder refuses a relative path, so a valid one is encoded and its first character
    // overwritten. Byte 16 follows 4 prefix, 8 header and 4 length bytes; the path becomes
    // "rrelative.wav".
    Bytes relative = instance::EncodeShellRequest({ShellRequestKind::Open, "/relative.wav", "", "", "", false});
    relative[16] = 'r';
    // A body larger than any message, announced and then sent in full.
    Bytes oversized(4 + instance::kMaxShellRequestFrame, 'x');
    oversized[0] = 0;
    oversized[1] = 0;
    oversized[2] = static_cast<std::uint8_t>(instance::kMaxShellRequestFrame >> 8);
    oversized[3] = static_cast<std::uint8_t>(instance::kMaxShellRequestFrame);

    EXPECT_EQ(SendRaw(Bytes(40, 0xAB)), 0);
    EXPECT_EQ(SendRaw(wrongMagic), 0);
    EXPECT_EQ(SendRaw(extraByte), 0);
    EXPECT_EQ(SendRaw(relative), 0);
    EXPECT_EQ(SendRaw(oversized), 0);
    // Refused on the length alone, without waiting for the body.
    EXPECT_EQ(SendRaw(Bytes{0, 1, 0, 0}), 0);

    SendMarkerAndWait();
    EXPECT_EQ(m_received, std::vector<ShellRequest>{kMarker});
}

TEST_F(SingleInstanceTest, StalledSenderDoesNotBlockTheNext)
{
    auto server = StartRecordingServer();
    const Bytes message = instance::EncodeShellRequest(kOpen);
    QLocalSocket stalled;
    stalled.connectToServer(QString::fromStdString(m_channel));
    ASSERT_TRUE(stalled.waitForConnected(kPatienceMs));
    // Ten bytes are the prefix, the magic, the version and the kind, so the server is left waiting
    // for the rest. The socket stays open until the test ends.
    stalled.write(reinterpret_cast<const char*>(message.data()), 10);
    stalled.flush();
    QTest::qWait(20);

    SendMarkerAndWait();
    EXPECT_EQ(m_received, std::vector<ShellRequest>{kMarker});
}

// Two real processes, each a start of the probe program.
class SingleInstanceProcessTest : public SingleInstanceTest {
protected:
    // The file name is passed as a relative one, so the path that reaches the other instance shows
    // which probe's folder it was resolved against.
    static std::unique_ptr<QProcess> StartProbe(const std::string& channel, const QString& workingDir,
                                                const QString& goFile = {})
    {
        auto probe = std::make_unique<QProcess>();
        probe->setWorkingDirectory(workingDir);
        QStringList arguments{QString::fromStdString(channel), QStringLiteral("song.wav")};
        if (!goFile.isEmpty())
            arguments << goFile;
        probe->start(QStringLiteral(DESKTOP_INSTANCE_PROBE), arguments);
        EXPECT_TRUE(probe->waitForStarted(kPatienceMs));
        return probe;
    }
    static QString Folder(const QString& name)
    {
        const QString path = QDir::homePath() + u'/' + name;
        QDir().mkpath(path);
        return path;
    }
    static bool WaitForLine(QProcess& probe, const QByteArray& line)
    {
        // Output can arrive in parts, so reading goes on until a full line is there. The wait
        // fails on a timeout or when the process ends.
        while (!probe.canReadLine())
            if (!probe.waitForReadyRead(kPatienceMs))
                return false;
        return probe.readLine().trimmed() == line;
    }
};

TEST_F(SingleInstanceProcessTest, SocketLeftByAKilledInstanceDoesNotBlockTheNextStart)
{
    auto crashed = StartProbe(m_channel, Folder("crashed"));
    ASSERT_TRUE(WaitForLine(*crashed, "primary"));
    // kill() ends the process without any cleanup, which is what leaves the socket file. Waiting
    // for "primary" first makes sure that the probe had become the listening instance.
    crashed->kill();
    crashed->waitForFinished(kPatienceMs);
    ASSERT_TRUE(IsSocket(m_channel)) << "the killed instance should leave its socket behind";

    auto server = StartRecordingServer();
    EXPECT_TRUE(HandOffFromAnotherThread(kOpen, m_channel));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_received.empty(); }, kPatienceMs));
    EXPECT_EQ(m_received, std::vector<ShellRequest>{kOpen});
}

TEST_F(SingleInstanceProcessTest, TwoRacingStartsEndWithOneInstanceThatGetsTheOthersFile)
{
    constexpr int kRounds = 5;
    for (int round = 0; round < kRounds; ++round) {
        // Cuts the 9 characters of ".instance" and puts the round before them, so each round races
        // for a channel that no earlier round has used.
        const std::string channel = m_channel.substr(0, m_channel.size() - 9) + std::to_string(round) + ".instance";
        const QString go = QDir::homePath() + QStringLiteral("/go-%1").arg(round);
        const QString folders[2] = {Folder(QStringLiteral("a%1").arg(round)), Folder(QStringLiteral("b%1").arg(round))};
        std::unique_ptr<QProcess> probes[2] = {StartProbe(channel, folders[0], go),
                                               StartProbe(channel, folders[1], go)};
        // Both probes get time to start up before the file they were both given appears, so that
        // they compete closely instead of in launch order.
        QTest::qWait(100);
        QFile(go).open(QIODevice::WriteOnly);

        QByteArray output[2];
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(probes[i]->waitForFinished(kPatienceMs)) << "round " << round;
            EXPECT_EQ(probes[i]->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(probes[i]->exitCode(), 0) << "round " << round;
            output[i] = probes[i]->readAllStandardOutput();
        }
        // If neither probe printed "primary", this picks the second one and the comparison below
        // fails.
        const int primary = output[0].startsWith("primary") ? 0 : 1;
        const int other = 1 - primary;
        // If the first probe wins round 0, its whole output must be "primary" and one request for
        // song.wav in folder b0. The exact match also rules out a lost or repeated request.
        EXPECT_EQ(output[primary], "primary\nrequest " + folders[other].toUtf8() + "/song.wav\n") << "round " << round;
        EXPECT_EQ(output[other], "handed-off\n") << "round " << round;
    }
}

} // namespace
