// A start that loses the race to another one: no instance took its request
// when it began, but one listens by the time it claims the channel. It
// hands its request over there, carries out nothing itself (not even an
// open that would fail) and ends without running.
#include "corvale_program.h"
#include "test_files.h"

#include "singleinstance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <optional>

namespace desktoptest {
namespace {

namespace fs = std::filesystem;

constexpr int kPatienceMs = 20000;

// One request read off a connection; nothing for a connection that sends
// none (a probe) or something malformed.
std::optional<afx::ShellRequest> ReadRequest(QLocalSocket& sender)
{
    QByteArray bytes;
    for (;;) {
        const std::span<const std::uint8_t> received(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                                     static_cast<std::size_t>(bytes.size()));
        const afx::ShellFrameScan scan = afx::ScanShellRequestFrame(received);
        if (scan.state == afx::ShellFrameScan::State::Complete)
            return afx::DecodeShellRequest(received);
        if (scan.state == afx::ShellFrameScan::State::Malformed || !sender.waitForReadyRead(kPatienceMs))
            return std::nullopt;
        bytes += sender.readAll();
    }
}

// The instance that won the race, still starting up on a thread of its
// own: it turns down the first request it is sent and takes the next.
class LateInstance {
public:
    explicit LateInstance(const std::string& channel)
    {
        std::promise<void> listening;
        // A QThread, since Qt's sockets watch their descriptors only there.
        m_thread.reset(QThread::create([this, channel, &listening] { Serve(channel, listening); }));
        m_thread->start();
        listening.get_future().wait();
    }
    LateInstance(const LateInstance&) = delete;
    LateInstance& operator=(const LateInstance&) = delete;
    ~LateInstance() { m_thread->wait(); }

    // Every request sent, once one was taken (or none came).
    std::vector<afx::ShellRequest> Received()
    {
        m_thread->wait();
        return m_received;
    }

private:
    void Serve(const std::string& channel, std::promise<void>& listening)
    {
        QLocalServer server;
        server.setSocketOptions(QLocalServer::UserAccessOption);
        const bool listens = server.listen(QString::fromStdString(channel));
        listening.set_value();
        bool taken = false;
        while (listens && !taken && server.waitForNewConnection(kPatienceMs)) {
            const std::unique_ptr<QLocalSocket> sender(server.nextPendingConnection());
            const std::optional<afx::ShellRequest> request = ReadRequest(*sender);
            if (!request)
                continue;
            m_received.push_back(*request);
            taken = m_received.size() > 1;
            const char answer = taken ? 1 : 0;
            sender->write(&answer, 1);
            sender->waitForBytesWritten(kPatienceMs);
        }
    }

    std::vector<afx::ShellRequest> m_received;
    std::unique_ptr<QThread> m_thread;
};

TEST(LateInstance, AStartThatFindsItOnlyWhenClaimingTheChannelHandsOverAndCarriesOutNothing)
{
    const fs::path missing = TestFolder() / "missing.wav";
    LateInstance instance(afx::ShellChannelPath("corvale"));
    const testsupport::ProgramRun run = testsupport::RunCorvale({missing.string()}, [] {});
    const std::vector<afx::ShellRequest> received = instance.Received();

    EXPECT_EQ(run.status, 0);
    EXPECT_FALSE(run.scenarioRan) << "the run ended without its message loop";
    EXPECT_EQ(run.messages, std::vector<std::string>{}) << "it did not try to open the file itself";
    const afx::ShellRequest open{afx::ShellRequestKind::Open, missing.string(), "", "", "", false};
    EXPECT_EQ(received, (std::vector<afx::ShellRequest>{open, open}));
}

} // namespace
} // namespace desktoptest
