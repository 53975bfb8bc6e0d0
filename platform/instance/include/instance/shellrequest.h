// The shell requests a later start hands to the running instance, and
// their form on the wire. Only the bytes: the channel that carries them is
// in singleinstance.h.
//
// A request travels as one length-prefixed message, big-endian:
//     u32 body length | "CSRQ" | u8 version (2) | u8 kind | u8 flags | u8 0 |
//     four fields, each u32 length + bytes: path, printer, driver, port
// Paths travel absolute, resolved against the sender's working folder.
// The receiver answers one byte: kShellRequestTaken when it will carry the
// request out once the sender confirms, kShellRequestRefused when it will
// not (malformed, larger than kMaxShellRequestFrame, or the instance is
// ending), kShellRequestBusy when too many requests wait already (the
// instance runs, and a start should not stand in for it). The sender then confirms with kShellRequestConfirmed; a
// request whose sender does not confirm (it gave up waiting) is never acted on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace instance {

enum class ShellRequestKind : std::uint8_t {
    Open = 1,
    Print = 2,
    PrintTo = 3,
    DdeOnly = 4, // the shell's switch alone, no document
};

struct ShellRequest {
    ShellRequestKind kind = ShellRequestKind::Open;
    std::string path;    // absolute; empty for DdeOnly
    std::string printer; // PrintTo only: printer, driver and port
    std::string driver;
    std::string port;
    bool startedWithDde = false; // the sender was started with /dde

    bool operator==(const ShellRequest&) const = default;
};

// Longest field (a path is at most PATH_MAX bytes) and longest message.
constexpr std::size_t kMaxShellRequestField = 4096;
constexpr std::size_t kMaxShellRequestFrame = 4 + 8 + 4 * (4 + kMaxShellRequestField);

// The receiver's answer and the sender's confirmation, one byte each.
constexpr std::uint8_t kShellRequestRefused = 0;
constexpr std::uint8_t kShellRequestTaken = 1;
constexpr std::uint8_t kShellRequestBusy = 2;
constexpr std::uint8_t kShellRequestConfirmed = 'C';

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

} // namespace instance
