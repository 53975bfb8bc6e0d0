/*
 * Turns a shell request into one length-prefixed binary message and back, and normalises the paths
 * such a request carries. Encoding and decoding share one acceptance check, so a request the
 * sender could not encode is also turned down when it arrives as bytes. A receiver first scans
 * what it has so far to learn whether a whole frame is there, then decodes it; decoding repeats
 * the scan itself before it reads the header and the four text fields. The functions keep no state
 * between calls, and failure shows as an empty result or a scan state.
 */
#include "instance/shellrequest.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace {

constexpr std::uint8_t kMagic[4] = {'C', 'S', 'R', 'Q'};
// Version 2 added the sender's confirmation.
constexpr std::uint8_t kVersion = 2;
constexpr std::uint8_t kFlagStartedWithDde = 0x01;
constexpr std::size_t kPrefixSize = 4;
constexpr std::size_t kFixedHeaderSize = 8;
constexpr std::size_t kFieldCount = 4;
// Four empty fields still cost their length words, so the smallest body is 8 + 4 * 4 = 24 bytes.
constexpr std::size_t kMinBodySize = kFixedHeaderSize + kFieldCount * 4;

std::uint32_t ReadBigEndian32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    // Each byte is widened before the shift, since a plain byte would become a signed int and
    // overflow at 24 bits. The caller makes sure that four bytes exist from this position.
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
           std::uint32_t{bytes[at + 3]};
}

void AppendBigEndian32(std::vector<std::uint8_t>& out, std::size_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

bool IsKnownKind(std::uint8_t kind)
{
    // The range test holds only while Open has the lowest value, DdeOnly the highest, and no value
    // between them is unused.
    return kind >= static_cast<std::uint8_t>(instance::ShellRequestKind::Open) &&
           kind <= static_cast<std::uint8_t>(instance::ShellRequestKind::DdeOnly);
}

bool IsValidField(const std::string& field)
{
    // The length-prefixed format could carry a NUL, but a C string made from the field would end
    // there.
    return field.size() <= instance::kMaxShellRequestField && field.find('\0') == std::string::npos;
}

bool IsAbsolutePath(const std::string& path)
{
    return !path.empty() && path.front() == '/';
}

// Whether a receiver may act on request: each kind carries exactly the
// fields it needs.
bool IsAcceptable(const instance::ShellRequest& request)
{
    using Kind = instance::ShellRequestKind;
    if (!IsKnownKind(static_cast<std::uint8_t>(request.kind)))
        return false;
    if (!IsValidField(request.path) || !IsValidField(request.printer) || !IsValidField(request.driver) ||
        !IsValidField(request.port))
        return false;
    const bool hasPrinter = !request.printer.empty() || !request.driver.empty() || !request.port.empty();
    switch (request.kind) {
    case Kind::Open:
    case Kind::Print: return IsAbsolutePath(request.path) && !hasPrinter;
    // Driver and port may stay empty here; only the printer's name is required.
    case Kind::PrintTo: return IsAbsolutePath(request.path) && !request.printer.empty();
    case Kind::DdeOnly: return request.path.empty() && !hasPrinter;
    }
    return false;
}

// Reads the message's fields in order, failing on the first one that runs
// past the end or over the size limit.
class FieldReader {
public:
    FieldReader(std::span<const std::uint8_t> bytes, std::size_t at) : m_bytes(bytes), m_at(at) {}

    std::optional<std::string> Next()
    {
        // The position never passes the end, so this subtraction cannot wrap. The length is
        // likewise compared with what is left instead of being added to the position.
        if (m_bytes.size() - m_at < 4)
            return std::nullopt;
        const std::size_t length = ReadBigEndian32(m_bytes, m_at);
        m_at += 4;
        if (length > instance::kMaxShellRequestField || length > m_bytes.size() - m_at)
            return std::nullopt;
        std::string field(reinterpret_cast<const char*>(m_bytes.data() + m_at), length);
        m_at += length;
        return field;
    }
    bool AtEnd() const { return m_at == m_bytes.size(); }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_at;
};

} // namespace

std::string instance::AbsolutePathFrom(const std::string& path, const std::string& workingDir)
{
    if (path.empty())
        return {};
    std::filesystem::path absolute(path);
    if (absolute.is_relative())
        absolute = std::filesystem::path(workingDir) / absolute;
    // Works on the text alone, without resolving symbolic links: "../b.txt" from "/home/u/docs"
    // becomes "/home/u/b.txt". The loop below then strips trailing slashes but keeps a lone "/".
    std::string cleaned = absolute.lexically_normal().string();
    while (cleaned.size() > 1 && cleaned.back() == '/')
        cleaned.pop_back();
    return cleaned;
}

std::vector<std::uint8_t> instance::EncodeShellRequest(const ShellRequest& request)
{
    if (!IsAcceptable(request))
        return {};
    std::vector<std::uint8_t> message;
    const std::string* fields[kFieldCount] = {&request.path, &request.printer, &request.driver, &request.port};
    std::size_t bodySize = kFixedHeaderSize;
    for (const std::string* field : fields)
        bodySize += 4 + field->size();
    message.reserve(kPrefixSize + bodySize);

    // The prefix counts the body without itself: an Open request for "/a" has a body of 8 + 6 + 3
    // * 4 = 26 bytes, in a message of 30.
    AppendBigEndian32(message, bodySize);
    message.insert(message.end(), std::begin(kMagic), std::end(kMagic));
    message.push_back(kVersion);
    message.push_back(static_cast<std::uint8_t>(request.kind));
    message.push_back(request.startedWithDde ? kFlagStartedWithDde : 0);
    message.push_back(0);
    for (const std::string* field : fields) {
        AppendBigEndian32(message, field->size());
        message.insert(message.end(), field->begin(), field->end());
    }
    return message;
}

std::optional<instance::ShellRequest> instance::DecodeShellRequest(std::span<const std::uint8_t> message)
{
    const ShellFrameScan scan = ScanShellRequestFrame(message);
    if (scan.state != ShellFrameScan::State::Complete || scan.frameLength != message.size())
        return std::nullopt;

    const std::span<const std::uint8_t> header = message.subspan(kPrefixSize, kFixedHeaderSize);
    if (!std::equal(std::begin(kMagic), std::end(kMagic), header.begin()))
        return std::nullopt;
    const std::uint8_t version = header[4];
    const std::uint8_t kind = header[5];
    const std::uint8_t flags = header[6];
    const std::uint8_t reserved = header[7];
    if (version != kVersion || !IsKnownKind(kind) || (flags & ~kFlagStartedWithDde) != 0 || reserved != 0)
        return std::nullopt;

    FieldReader reader(message, kPrefixSize + kFixedHeaderSize);
    auto path = reader.Next();
    auto printer = path ? reader.Next() : std::nullopt;
    auto driver = printer ? reader.Next() : std::nullopt;
    auto port = driver ? reader.Next() : std::nullopt;
    // A missing field leaves the later ones empty, so checking the last covers all four. Bytes
    // left inside the body after them are refused too.
    if (!port || !reader.AtEnd())
        return std::nullopt;

    ShellRequest request{static_cast<ShellRequestKind>(kind),
                         std::move(*path),
                         std::move(*printer),
                         std::move(*driver),
                         std::move(*port),
                         (flags & kFlagStartedWithDde) != 0};
    // A well-formed message can still hold a bad combination, such as Print with a relative path.
    if (!IsAcceptable(request))
        return std::nullopt;
    return request;
}

instance::ShellFrameScan instance::ScanShellRequestFrame(std::span<const std::uint8_t> received)
{
    using State = ShellFrameScan::State;
    if (received.size() < kPrefixSize)
        return {State::Incomplete, 0};
    const std::size_t bodySize = ReadBigEndian32(received, 0);
    // With the body capped here, a receiver holding more than kMaxShellRequestFrame bytes gets
    // Malformed, never Incomplete, so it does not wait for more.
    if (bodySize < kMinBodySize || bodySize > kMaxShellRequestFrame - kPrefixSize)
        return {State::Malformed, 0};
    const std::size_t frameLength = kPrefixSize + bodySize;
    if (received.size() < frameLength)
        return {State::Incomplete, frameLength};
    // One message per connection: anything after it is a fault.
    if (received.size() > frameLength)
        return {State::Malformed, frameLength};
    return {State::Complete, frameLength};
}
