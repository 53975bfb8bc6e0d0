// One running instance per user, and the shell requests a later start hands
// to it.
//
// The running instance listens on a local socket in the user's runtime
// folder ($XDG_RUNTIME_DIR, mode 0700; never the abstract namespace or a
// shared folder). A later start that carries a shell request (open, print,
// print to, or only the shell's /dde switch) connects, sends the request as
// one length-prefixed message and ends once the running instance accepted
// it. Paths travel absolute, resolved against the sender's working folder.
//
// The message format, big-endian:
//     u32 body length | "CSRQ" | u8 version (1) | u8 kind | u8 flags | u8 0 |
//     four fields, each u32 length + bytes: path, printer, driver, port
// The receiver answers one byte, 1 accepted or 0 rejected, and closes.
// Anything malformed or larger than kMaxShellRequestFrame is rejected
// without being acted on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace afx {

enum class ShellRequestKind : std::uint8_t {
    Open = 1,
    Print = 2,
    PrintTo = 3,
    DdeOnly = 4, // the shell's switch alone, no document
};

struct ShellRequest {
    ShellRequestKind kind = ShellRequestKind::Open;
    std::string path; // absolute; empty for DdeOnly
    std::string printer; // PrintTo only: printer, driver and port
    std::string driver;
    std::string port;
    bool startedWithDde = false; // the sender was started with /dde

    bool operator==(const ShellRequest&) const = default;
};

// Longest field (a path is at most PATH_MAX bytes) and longest message.
constexpr std::size_t kMaxShellRequestField = 4096;
constexpr std::size_t kMaxShellRequestFrame = 4 + 8 + 4 * (4 + kMaxShellRequestField);

// path made absolute against workingDir and cleaned of "." and "..";
// symbolic links are left for the receiver to resolve.
std::string AbsolutePathFrom(const std::string& path, const std::string& workingDir);

// The whole message for request, length prefix included; empty when the
// request is not one a receiver would accept (relative path, a field too
// long or containing a NUL byte, fields its kind does not carry).
std::vector<std::uint8_t> EncodeShellRequest(const ShellRequest& request);

// The request in exactly one whole message, or nothing for anything else.
std::optional<ShellRequest> DecodeShellRequest(std::span<const std::uint8_t> message);

// How much of a message the bytes received so far hold.
struct ShellFrameScan {
    enum class State { Incomplete, Complete, Malformed } state;
    std::size_t frameLength; // whole message, prefix included, once known
};
ShellFrameScan ScanShellRequestFrame(std::span<const std::uint8_t> received);

// The socket path of a program's channel for this user: "<runtime folder>/
// <name>.instance". Empty when there is no usable runtime folder or the
// path would not fit a local socket address (108 bytes).
std::string ShellChannelPath(const std::string& programName);

// Hands request to the instance listening at channelPath; true once that
// instance accepted it. Blocks for at most timeoutMs per step; never
// starts an instance.
bool TryHandOff(const ShellRequest& request, const std::string& channelPath, int timeoutMs = 5000);

// The running instance's end of the channel. Lives on the user-interface
// thread; requests are delivered there, from the event loop, after the
// sender got its answer.
class CSingleInstanceServer {
public:
    enum class ListenResult {
        Listening,          // this process is the one instance
        AnotherInstanceRuns, // hand the request off instead
        Failed,             // no channel could be made
    };
    using RequestHandler = std::function<void(const ShellRequest&)>;

    explicit CSingleInstanceServer(std::string channelPath);
    ~CSingleInstanceServer();
    CSingleInstanceServer(const CSingleInstanceServer&) = delete;
    CSingleInstanceServer& operator=(const CSingleInstanceServer&) = delete;

    // Claims the channel, guarded by a lock file beside it so that of two
    // racing starts exactly one listens. A socket file that no instance
    // answers on (left by a crash) is removed first.
    ListenResult Listen(RequestHandler onRequest);
    bool IsListening() const;
    const std::string& ChannelPath() const { return m_strChannelPath; }

    // How long the probe of an existing socket, and a sender that stalls
    // halfway through its message, are waited for.
    static constexpr int kProbeTimeoutMs = 500;
    static constexpr int kSenderTimeoutMs = 5000;

private:
    struct Impl;
    std::string m_strChannelPath;
    std::unique_ptr<Impl> m_pImpl;
};

} // namespace afx
