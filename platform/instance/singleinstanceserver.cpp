#include "instance/singleinstanceserver.h"

#include "files/uniquefd.h"
#include "instance/instancechannel.h"

#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <filesystem>
#include <list>
#include <optional>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// A connection that has sent nothing this long gives its place up to a
// newcomer when all places are taken (a sender writes its request as soon
// as it connects); with every place taken by a newer one, accepting is
// tried again after as long.
constexpr int kSilentGraceMs = 20;
// How soon accepting is tried again after it failed for want of
// descriptors, and how often stalled senders are looked for.
constexpr int kAcceptRetryMs = 200;
constexpr int kSweepIntervalMs = 250;
// How often a request held back by the delivery gate looks again.
constexpr int kGateRetryMs = 50;

struct NotifierDeleter {
    // A notifier may be let go of inside its own signal: delete it later.
    void operator()(QSocketNotifier* notifier) const
    {
        notifier->setEnabled(false);
        notifier->deleteLater();
    }
};
using NotifierPtr = std::unique_ptr<QSocketNotifier, NotifierDeleter>;

// One sender: what it sent so far and, once answered, its request waiting
// for the sender's confirmation.
struct Connection {
    files::UniqueFd fd;
    NotifierPtr notifier;
    std::vector<std::uint8_t> received;
    std::optional<instance::ShellRequest> taken;
    QElapsedTimer age;
};

// How many connections may be held at once: a quarter of the descriptors
// this process has left, so that opening documents still finds some.
int HeldConnectionLimit(int most)
{
    rlimit descriptors{};
    if (::getrlimit(RLIMIT_NOFILE, &descriptors) != 0 || descriptors.rlim_cur == RLIM_INFINITY)
        return most;
    std::error_code error;
    long open = 0;
    for (std::filesystem::directory_iterator entry("/proc/self/fd", error), end; !error && entry != end;
         entry.increment(error))
        ++open;
    const long left = static_cast<long>(descriptors.rlim_cur) - open;
    return static_cast<int>(std::clamp(left / 4, 2L, static_cast<long>(most)));
}

bool SendByte(int fd, std::uint8_t byte)
{
    return ::send(fd, &byte, 1, MSG_NOSIGNAL) == 1;
}

} // namespace

struct instance::CSingleInstanceServer::Impl {
    std::unique_ptr<CInstanceChannel> channel;
    RequestHandler onRequest;
    DeliveryGate mayDeliver;
    NotifierPtr listening;
    int maxHeld = kMaxHeldConnections;
    std::list<Connection> connections;
    std::deque<ShellRequest> pending;
    QTimer upkeep;
    QTimer acceptRetry;
    QTimer sweep;
    QTimer delivery;

    Impl();
    ~Impl();
    void Start(std::unique_ptr<CInstanceChannel> claimed, RequestHandler handler);
    void WatchListener();
    void StopServing();
    void AcceptPending();
    bool MakeRoom(int graceMs);
    void ResumeAccepting();
    void Read(std::list<Connection>::iterator connection);
    // What the bytes received so far ask for; false when the connection is done.
    bool Handle(Connection& connection);
    void Drop(std::list<Connection>::iterator connection);
    void DropStalled();
    void Deliver();
    // Requests confirmed and not yet carried out, and those taken whose
    // senders have yet to confirm.
    std::size_t WaitingRequests() const;
    void Upkeep();
    void Close();
};

instance::CSingleInstanceServer::Impl::Impl()
{
    upkeep.setInterval(kUpkeepIntervalMs);
    QObject::connect(&upkeep, &QTimer::timeout, [this] { Upkeep(); });
    acceptRetry.setSingleShot(true);
    QObject::connect(&acceptRetry, &QTimer::timeout, [this] { ResumeAccepting(); });
    sweep.setInterval(kSweepIntervalMs);
    QObject::connect(&sweep, &QTimer::timeout, [this] { DropStalled(); });
    delivery.setSingleShot(true);
    QObject::connect(&delivery, &QTimer::timeout, [this] { Deliver(); });
}

instance::CSingleInstanceServer::Impl::~Impl()
{
    Close();
}

void instance::CSingleInstanceServer::Impl::Start(std::unique_ptr<CInstanceChannel> claimed, RequestHandler handler)
{
    channel = std::move(claimed);
    onRequest = std::move(handler);
    maxHeld = HeldConnectionLimit(kMaxHeldConnections);
    if (channel->IsListening())
        WatchListener();
    upkeep.start();
}

void instance::CSingleInstanceServer::Impl::WatchListener()
{
    listening.reset(new QSocketNotifier(channel->ListeningDescriptor(), QSocketNotifier::Read));
    QObject::connect(listening.get(), &QSocketNotifier::activated, [this] { AcceptPending(); });
}

void instance::CSingleInstanceServer::Impl::StopServing()
{
    listening.reset();
    acceptRetry.stop();
    while (!connections.empty()) {
        Connection& connection = connections.front();
        if (!connection.taken)
            SendByte(connection.fd.get(), kShellRequestRefused);
        Drop(connections.begin());
    }
    if (channel)
        channel->StopListening();
}

void instance::CSingleInstanceServer::Impl::AcceptPending()
{
    while (channel && channel->IsListening()) {
        if (static_cast<int>(connections.size()) >= maxHeld && !MakeRoom(kSilentGraceMs)) {
            listening->setEnabled(false);
            acceptRetry.start(kSilentGraceMs);
            return;
        }
        const int fd = ::accept4(channel->ListeningDescriptor(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return;
            // Out of descriptors: a silent connection gives its own up.
            if ((errno == EMFILE || errno == ENFILE) && MakeRoom(0))
                continue;
            // Out of memory or still of descriptors: the listener stays, and
            // accepting resumes once some are free.
            listening->setEnabled(false);
            acceptRetry.start(kAcceptRetryMs);
            return;
        }
        connections.push_back({});
        const auto connection = std::prev(connections.end());
        connection->fd = files::UniqueFd(fd);
        connection->age.start();
        connection->notifier.reset(new QSocketNotifier(fd, QSocketNotifier::Read));
        QObject::connect(connection->notifier.get(), &QSocketNotifier::activated,
                         [this, connection] { Read(connection); });
        if (!sweep.isActive())
            sweep.start();
        // A sender writes its request as soon as it connects.
        Read(connection);
    }
}

// Drops the oldest connection that has not sent a whole request within
// graceMs: a sender writes its request in one piece as soon as it connects,
// so one still short of it after that is not a start's (it trickles bytes,
// or sends nothing) and never keeps a start's place.
bool instance::CSingleInstanceServer::Impl::MakeRoom(int graceMs)
{
    const auto silent = std::find_if(connections.begin(), connections.end(), [graceMs](const Connection& connection) {
        return !connection.taken && connection.age.elapsed() >= graceMs;
    });
    if (silent == connections.end())
        return false;
    Drop(silent);
    return true;
}

// The listener's notifier fires again on the next pass while connections
// wait.
void instance::CSingleInstanceServer::Impl::ResumeAccepting()
{
    if (listening && !acceptRetry.isActive())
        listening->setEnabled(true);
}

void instance::CSingleInstanceServer::Impl::Read(std::list<Connection>::iterator connection)
{
    bool ended = false;
    std::uint8_t bytes[4096];
    for (;;) {
        const ssize_t count = ::recv(connection->fd.get(), bytes, sizeof bytes, 0);
        if (count > 0) {
            connection->received.insert(connection->received.end(), bytes, bytes + count);
            if (connection->received.size() > kMaxShellRequestFrame)
                break;
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        ended = count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        break;
    }
    if (!Handle(*connection) || ended) {
        Drop(connection);
        ResumeAccepting();
    }
}

bool instance::CSingleInstanceServer::Impl::Handle(Connection& connection)
{
    if (connection.taken) {
        if (connection.received.empty())
            return true;
        if (connection.received.front() == kShellRequestConfirmed) {
            // A request already waiting is carried out once.
            if (std::find(pending.begin(), pending.end(), *connection.taken) == pending.end())
                pending.push_back(std::move(*connection.taken));
            if (!delivery.isActive())
                delivery.start(0);
        }
        return false;
    }
    const ShellFrameScan scan = ScanShellRequestFrame(connection.received);
    if (scan.state == ShellFrameScan::State::Incomplete)
        return true;
    std::optional<ShellRequest> request;
    if (scan.state == ShellFrameScan::State::Complete)
        request = DecodeShellRequest(connection.received);
    if (!request) {
        SendByte(connection.fd.get(), kShellRequestRefused);
        return false;
    }
    // However long the wait (a message box left open), at most
    // kMaxWaitingRequests different requests wait; beyond that the sender is
    // told the instance is busy.
    if (WaitingRequests() >= kMaxWaitingRequests &&
        std::find(pending.begin(), pending.end(), *request) == pending.end()) {
        SendByte(connection.fd.get(), kShellRequestBusy);
        return false;
    }
    connection.received.clear();
    connection.received.shrink_to_fit();
    connection.taken = std::move(request);
    return SendByte(connection.fd.get(), kShellRequestTaken);
}

void instance::CSingleInstanceServer::Impl::Drop(std::list<Connection>::iterator connection)
{
    connection->notifier.reset();
    connections.erase(connection);
    if (connections.empty())
        sweep.stop();
}

void instance::CSingleInstanceServer::Impl::DropStalled()
{
    for (auto connection = connections.begin(); connection != connections.end();) {
        const auto next = std::next(connection);
        if (connection->age.elapsed() >= kSenderTimeoutMs)
            Drop(connection);
        connection = next;
    }
    ResumeAccepting();
}

std::size_t instance::CSingleInstanceServer::Impl::WaitingRequests() const
{
    return pending.size() + static_cast<std::size_t>(
                                std::count_if(connections.begin(), connections.end(), [](const Connection& connection) {
                                    return connection.taken.has_value();
                                }));
}

void instance::CSingleInstanceServer::Impl::Deliver()
{
    if (pending.empty())
        return;
    if (mayDeliver && !mayDeliver()) {
        delivery.start(kGateRetryMs);
        return;
    }
    const ShellRequest request = std::move(pending.front());
    pending.pop_front();
    // The next one is due on a later pass, also when this one opens a
    // modal loop.
    if (!pending.empty())
        delivery.start(0);
    if (onRequest)
        onRequest(request);
}

void instance::CSingleInstanceServer::Impl::Upkeep()
{
    if (channel->IsListening()) {
        if (channel->HasSocketFile()) {
            channel->TryLock();
            return;
        }
        // The socket file was removed, or another instance took the
        // channel over while this one did not answer.
        StopServing();
    }
    if (!channel->TryLock())
        return;
    switch (channel->Listen()) {
    case CInstanceChannel::ListenResult::Listening: WatchListener(); break;
    case CInstanceChannel::ListenResult::AnotherListens: channel->Unlock(); break;
    case CInstanceChannel::ListenResult::Failed: break;
    }
}

void instance::CSingleInstanceServer::Impl::Close()
{
    upkeep.stop();
    delivery.stop();
    sweep.stop();
    pending.clear();
    StopServing();
    if (channel)
        channel->Close();
}

instance::CSingleInstanceServer::CSingleInstanceServer(std::string channelPath, DeliveryGate mayDeliver)
    : m_strChannelPath(std::move(channelPath))
    , m_pImpl(std::make_unique<Impl>())
{
    m_pImpl->mayDeliver = std::move(mayDeliver);
}

instance::CSingleInstanceServer::~CSingleInstanceServer() = default;

instance::CSingleInstanceServer::ListenResult instance::CSingleInstanceServer::Listen(RequestHandler onRequest)
{
    if (m_strChannelPath.empty())
        return ListenResult::Failed;
    if (IsListening())
        return ListenResult::Listening;
    auto channel = std::make_unique<CInstanceChannel>(m_strChannelPath);
    if (!channel->TryLock())
        return ListenResult::AnotherInstanceRuns;
    switch (channel->Listen()) {
    case CInstanceChannel::ListenResult::Listening:
        Serve(std::move(channel), std::move(onRequest));
        return ListenResult::Listening;
    case CInstanceChannel::ListenResult::AnotherListens: return ListenResult::AnotherInstanceRuns;
    case CInstanceChannel::ListenResult::Failed: break;
    }
    return ListenResult::Failed;
}

void instance::CSingleInstanceServer::Serve(std::unique_ptr<CInstanceChannel> channel, RequestHandler onRequest)
{
    m_pImpl->Close();
    m_pImpl->Start(std::move(channel), std::move(onRequest));
}

bool instance::CSingleInstanceServer::IsListening() const
{
    return m_pImpl->channel && m_pImpl->channel->IsListening();
}

void instance::CSingleInstanceServer::Close()
{
    m_pImpl->Close();
}

void instance::CSingleInstanceServer::Finish(int budgetMs)
{
    // Confirmations already sent may not have been read yet.
    auto& connections = m_pImpl->connections;
    for (auto connection = connections.begin(); connection != connections.end();) {
        const auto next = std::next(connection);
        if (connection->taken)
            m_pImpl->Read(connection);
        connection = next;
    }
    std::deque<ShellRequest> taken = std::exchange(m_pImpl->pending, {});
    const RequestHandler handler = m_pImpl->onRequest;
    m_pImpl->Close();
    QElapsedTimer clock;
    clock.start();
    for (const ShellRequest& request : taken) {
        if (clock.elapsed() > budgetMs)
            break;
        if (handler)
            handler(request);
    }
}
