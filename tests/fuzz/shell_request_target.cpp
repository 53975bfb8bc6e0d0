// Bytes as a message on the single-instance channel. The decoder must take
// any bytes without fault, and whatever it accepts must be a request the
// sender side would have produced: encoding it again gives back exactly the
// bytes received, and the frame scanner agrees that they are one whole
// message.
#include "tests/fuzz/fuzz_target.h"

#include "instance/shellrequest.h"

#include <algorithm>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> message(data, size);
    const std::optional<instance::ShellRequest> request = instance::DecodeShellRequest(message);
    const instance::ShellFrameScan scan = instance::ScanShellRequestFrame(message);

    fuzz::Require(scan.state != instance::ShellFrameScan::State::Complete || scan.frameLength == size,
                  "a complete frame is exactly the bytes received");
    fuzz::Require(scan.frameLength <= instance::kMaxShellRequestFrame, "a frame never exceeds the limit");
    if (!request)
        return 0;

    fuzz::Require(scan.state == instance::ShellFrameScan::State::Complete, "a decoded message is a complete frame");
    fuzz::Require(request->path.empty() || request->path.front() == '/', "a decoded path is absolute");
    const std::vector<std::uint8_t> again = instance::EncodeShellRequest(*request);
    fuzz::Require(std::ranges::equal(again, message), "a decoded request encodes back to the same bytes");
    // Every shorter prefix of a whole message is only a part of one.
    for (std::size_t cut : {std::size_t{0}, std::size_t{3}, std::size_t{4}, size / 2, size - 1})
        fuzz::Require(instance::ScanShellRequestFrame(message.first(std::min(cut, size - 1))).state ==
                          instance::ShellFrameScan::State::Incomplete,
                      "a prefix of a message is incomplete");
    return 0;
}
