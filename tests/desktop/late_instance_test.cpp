// A start that finds the instance not yet ready: the instance holds the
// channel but turns the first request down (it is still starting, or
// ending). The start tries again until it is taken, carries out nothing
// itself (not even an open that would fail) and ends without running.
#include "tests/desktop/test_files.h"
#include "tests/support/program_run.h"

#include "instance/instancechannel.h"
#include "instance/shellrequest.h"

#include <QThread>
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace desktoptest {
namespace {

namespace fs = std::filesystem;

constexpr int kPatienceMs = 20000;

// One request read off a connection; nothing for a connection that sends
// none (a probe) or something malformed.
std::optional<instance::ShellRequest> ReadRequest(int sender)
{
    std::vector<std::uint8_t> bytes;
    for (;;) {
        const instance::ShellFrameScan scan = instance::ScanShellRequestFrame(bytes);
        if (scan.state == instance::ShellFrameScan::State::Complete)
            return instance::DecodeShellRequest(bytes);
        pollfd readable{sender, POLLIN, 0};
        std::uint8_t chunk[512];
        if (scan.state == instance::ShellFrameScan::State::Malformed || ::poll(&readable, 1, kPatienceMs) != 1)
            return std::nullopt;
        const ssize_t count = ::recv(sender, chunk, sizeof chunk, 0);
        if (count <= 0)
            return std::nullopt;
        bytes.insert(bytes.end(), chunk, chunk + count);
    }
}

// The instance, on a thread of its own: it holds the channel, turns down
// the first request it is sent and takes the next once confirmed.
class LateInstance {
public:
    explicit LateInstance(const std::string& channel) : m_channel(channel)
    {
        EXPECT_TRUE(m_channel.TryLock());
        EXPECT_EQ(m_channel.Listen(), instance::CInstanceChannel::ListenResult::Listening);
        m_thread = std::async(std::launch::async, [this] { Serve(); });
    }

    // Every request sent, once one was taken (or none came).
    std::vector<instance::ShellRequest> Received()
    {
        m_thread.wait();
        return m_received;
    }

private:
    void Serve()
    {
        pollfd incoming{m_channel.ListeningDescriptor(), POLLIN, 0};
        bool taken = false;
        while (!taken && ::poll(&incoming, 1, kPatienceMs) == 1) {
            const int sender = ::accept4(m_channel.ListeningDescriptor(), nullptr, nullptr, SOCK_CLOEXEC);
            if (sender < 0)
                continue;
            if (const std::optional<instance::ShellRequest> request = ReadRequest(sender)) {
                m_received.push_back(*request);
                const std::uint8_t answer =
                    m_received.size() > 1 ? instance::kShellRequestTaken : instance::kShellRequestRefused;
                std::uint8_t confirmed = 0;
                pollfd readable{sender, POLLIN, 0};
                taken = ::send(sender, &answer, 1, MSG_NOSIGNAL) == 1 && answer == instance::kShellRequestTaken &&
                        ::poll(&readable, 1, kPatienceMs) == 1 && ::recv(sender, &confirmed, 1, 0) == 1 &&
                        confirmed == instance::kShellRequestConfirmed;
            }
            ::close(sender);
        }
    }

    instance::CInstanceChannel m_channel;
    std::vector<instance::ShellRequest> m_received;
    std::future<void> m_thread;
};

TEST(LateInstance, AStartTurnedDownAtFirstHandsOverOnceTakenAndCarriesOutNothing)
{
    const fs::path missing = TestFolder() / "missing.wav";
    LateInstance instance(instance::ShellChannelPath("corvale"));
    const testkit::ProgramRun run = testsupport::RunCorvale({missing.string()}, [] {});
    const std::vector<instance::ShellRequest> received = instance.Received();

    EXPECT_EQ(run.status, 0);
    EXPECT_FALSE(run.scenarioRan) << "the run ended without its message loop";
    EXPECT_EQ(run.messages, std::vector<std::string>{}) << "it did not try to open the file itself";
    const instance::ShellRequest open{instance::ShellRequestKind::Open, missing.string(), "", "", "", false};
    EXPECT_EQ(received, (std::vector<instance::ShellRequest>{open, open}));
}

} // namespace
} // namespace desktoptest
