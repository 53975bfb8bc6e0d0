#include "instance/singleinstance.h"

#include "files/uniquefd.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::milliseconds;

// How often a waiting start looks at the instance's state.
constexpr int kPollSliceMs = 50;
// Between attempts while the lock is held but nobody answers yet.
constexpr auto kRetryPause = Milliseconds(10);
// Starts that take over a silent instance may race one another: a start
// that loses defers to the winner, a few times at most.
constexpr int kMaxTakeovers = 3;

// Waits on the connection to an instance for as long as that instance
// deserves: a while when it runs (it may be starting up under load), only a
// moment when it is stopped.
class InstanceWait {
public:
    enum class Result { Ready, GaveUp, Stopped };

    InstanceWait(pid_t instance, const instance::HandOffPatience& patience) : m_instance(instance), m_patience(patience)
    {
    }

    Result Until(int fd, short events)
    {
        for (;;) {
            pollfd wanted{fd, events, 0};
            const auto before = Clock::now();
            const int ready = ::poll(&wanted, 1, kPollSliceMs);
            if (ready > 0)
                return Result::Ready;
            if ((ready < 0 && errno != EINTR) || (m_patience.stop && m_patience.stop()))
                return Result::GaveUp;
            const auto waited = std::chrono::duration_cast<Milliseconds>(Clock::now() - before).count();
            const bool stopped =
                m_instance > 0 && instance::StateOfProcess(m_instance) == instance::ProcessState::Stopped;
            (stopped ? m_nStoppedMs : m_nSilentMs) += static_cast<int>(waited);
            if (m_nStoppedMs >= m_patience.stoppedMs)
                return Result::Stopped;
            if (m_nSilentMs >= m_patience.silentMs)
                return Result::GaveUp;
        }
    }

private:
    pid_t m_instance;
    instance::HandOffPatience m_patience;
    int m_nStoppedMs = 0;
    int m_nSilentMs = 0;
};

// Connects to the channel; a full backlog is a busy instance, tried again
// within the patience for a silent one.
int Connect(const std::string& channelPath, const instance::HandOffPatience& patience, instance::ChannelPeer& peer)
{
    const auto deadline = Clock::now() + Milliseconds(patience.silentMs);
    for (;;) {
        const int fd = instance::ConnectToChannel(channelPath, peer);
        if (fd >= 0 || peer.state != instance::ChannelPeer::State::Full || Clock::now() > deadline ||
            (patience.stop && patience.stop()))
            return fd;
        std::this_thread::sleep_for(kRetryPause);
    }
}

// Why a wait ended without an answer.
instance::HandOffResult Unanswered(InstanceWait::Result result)
{
    return result == InstanceWait::Result::Stopped ? instance::HandOffResult::Stopped
                                                   : instance::HandOffResult::Unresponsive;
}

bool SendAll(int fd, const std::uint8_t* bytes, std::size_t size, InstanceWait& wait)
{
    while (size > 0) {
        const ssize_t sent = ::send(fd, bytes, size, MSG_NOSIGNAL);
        if (sent > 0) {
            bytes += sent;
            size -= static_cast<std::size_t>(sent);
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else if (sent < 0 && errno == EAGAIN) {
            if (wait.Until(fd, POLLOUT) != InstanceWait::Result::Ready)
                return false;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

instance::HandOffResult instance::SendShellRequest(const ShellRequest& request, const std::string& channelPath,
                                                   const HandOffPatience& patience, pid_t* instance)
{
    const std::vector<std::uint8_t> message = EncodeShellRequest(request);
    if (message.empty())
        return HandOffResult::Refused;
    ChannelPeer peer;
    const files::UniqueFd connection(Connect(channelPath, patience, peer));
    if (instance)
        *instance = peer.pid;
    if (connection.get() < 0)
        return peer.state == ChannelPeer::State::Full ? HandOffResult::Unresponsive : HandOffResult::NoInstance;

    InstanceWait wait(peer.pid, patience);
    if (!SendAll(connection.get(), message.data(), message.size(), wait))
        return HandOffResult::NoInstance;
    if (const InstanceWait::Result answered = wait.Until(connection.get(), POLLIN);
        answered != InstanceWait::Result::Ready)
        return Unanswered(answered);
    std::uint8_t answer = kShellRequestRefused;
    ssize_t received;
    do
        received = ::recv(connection.get(), &answer, 1, 0);
    while (received < 0 && errno == EINTR);
    if (received != 1)
        return HandOffResult::NoInstance;
    if (answer == kShellRequestBusy)
        return HandOffResult::Busy;
    if (answer != kShellRequestTaken)
        return HandOffResult::Refused;
    // Once confirmed the request is the instance's; until then it is not.
    const std::uint8_t confirmed = kShellRequestConfirmed;
    if (::send(connection.get(), &confirmed, 1, MSG_NOSIGNAL) != 1)
        return HandOffResult::NoInstance;
    return HandOffResult::Taken;
}

bool instance::TryHandOff(const ShellRequest& request, const std::string& channelPath)
{
    return SendShellRequest(request, channelPath) == HandOffResult::Taken;
}

instance::InstanceJoin instance::JoinRunningInstance(const std::string& channelPath, const ShellRequest* request,
                                                     const HandOffPatience& patience)
{
    InstanceJoin join;
    if (channelPath.empty())
        return join;
    join.channel = std::make_unique<CInstanceChannel>(channelPath);
    CInstanceChannel& channel = *join.channel;

    // The lock may be held by an instance that is only now starting to
    // listen, or that is ending: nobody answering is waited out this long.
    auto deadline = Clock::now() + Milliseconds(patience.stoppedMs);
    pid_t givenUp = 0;
    int takeovers = 0;
    for (;;) {
        if (patience.stop && patience.stop())
            return join;
        if (channel.TryLock()) {
            const auto listening = channel.Listen();
            if (listening == CInstanceChannel::ListenResult::Listening) {
                join.outcome = InstanceJoin::Outcome::First;
                return join;
            }
            // Another start took over the channel from an instance that has
            // since gone: that start is the instance, and takes the lock.
            channel.Unlock();
            if (listening == CInstanceChannel::ListenResult::Failed)
                return join;
        }
        if (!request)
            return join;

        bool takeOver = false;
        switch (SendShellRequest(*request, channelPath, patience, &givenUp)) {
        case HandOffResult::Taken: join.outcome = InstanceJoin::Outcome::HandedOff; return join;
        case HandOffResult::Busy: join.outcome = InstanceJoin::Outcome::Busy; return join;
        // Only a stopped instance is taken over; one that runs keeps the
        // channel however slow it is to answer.
        case HandOffResult::Stopped: takeOver = true; break;
        case HandOffResult::Unresponsive: return join;
        case HandOffResult::NoInstance:
        case HandOffResult::Refused:
            givenUp = 0;
            takeOver = Clock::now() > deadline;
            if (!takeOver)
                std::this_thread::sleep_for(kRetryPause);
            break;
        }
        if (!takeOver)
            continue;

        switch (channel.Listen(givenUp)) {
        case CInstanceChannel::ListenResult::Listening: join.outcome = InstanceJoin::Outcome::First; return join;
        case CInstanceChannel::ListenResult::AnotherListens:
            if (++takeovers >= kMaxTakeovers)
                return join;
            deadline = Clock::now() + Milliseconds(patience.stoppedMs);
            break;
        case CInstanceChannel::ListenResult::Failed: return join;
        }
    }
}
