// The running instance's end of the single-instance channel
// (singleinstance.h). It lives on the user-interface thread and keeps the
// channel alive for as long as the program runs.
//
// Requests are carried out on that thread one per pass of the event loop,
// in the order they came, and only while the owner's delivery gate allows
// (the framework closes it while a modal loop runs): those that arrive
// meanwhile wait until it opens. A request is acted on only
// once its sender confirmed it. Repeats of a request still waiting are
// carried out once, and at most kMaxWaitingRequests different ones wait:
// the sender of one more is told the instance is busy. At most
// kMaxHeldConnections connections are held at once (fewer when the process
// has few descriptors left); one that has not sent a whole request a moment
// after connecting gives its place up to a newcomer, and one that stalls is
// dropped after kSenderTimeoutMs. When accepting fails for want of
// descriptors the server pauses and tries again instead of closing. Every kUpkeepIntervalMs it checks that the socket
// file is still its own: one removed is made again, one another instance took over is left to it. An instance without
// the channel takes it over once the instance that has it is gone.
#pragma once

#include "instance/shellrequest.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace instance {

class CInstanceChannel;

class CSingleInstanceServer {
public:
    enum class ListenResult {
        Listening,           // this process is the one instance
        AnotherInstanceRuns, // hand the request off instead
        Failed,              // no channel could be made
    };
    using RequestHandler = std::function<void(const ShellRequest&)>;
    // Whether a request may be carried out now; none means always.
    using DeliveryGate = std::function<bool()>;

    explicit CSingleInstanceServer(std::string channelPath, DeliveryGate mayDeliver = {});
    ~CSingleInstanceServer();
    CSingleInstanceServer(const CSingleInstanceServer&) = delete;
    CSingleInstanceServer& operator=(const CSingleInstanceServer&) = delete;

    // Claims the channel now and serves it.
    ListenResult Listen(RequestHandler onRequest);
    // Serves a channel claimed before (JoinRunningInstance), or one another
    // instance has, to take it over when that one goes.
    void Serve(std::unique_ptr<CInstanceChannel> channel, RequestHandler onRequest);
    bool IsListening() const;
    const std::string& ChannelPath() const { return m_strChannelPath; }

    // Lets go of the channel for good, as the program ends: senders waiting
    // are refused (they take the channel over) and requests not yet carried
    // out are dropped.
    void Close();
    // The same as the session ends, carrying out first the requests taken
    // and confirmed (their senders have ended), for budgetMs at most.
    void Finish(int budgetMs);

    static constexpr int kMaxHeldConnections = 16;
    static constexpr std::size_t kMaxWaitingRequests = 1024;
    static constexpr int kSenderTimeoutMs = 2000;
    static constexpr int kUpkeepIntervalMs = 1000;

private:
    struct Impl;
    std::string m_strChannelPath;
    std::unique_ptr<Impl> m_pImpl;
};

} // namespace instance
