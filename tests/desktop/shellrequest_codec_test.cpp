/*
 * Checks the byte format of shell requests from both ends: what the encoder writes must decode to
 * an equal request, while bad input gives an empty result from the encoder and std::nullopt from
 * the decoder. Bad messages are either a valid one edited at fixed offsets or the output of a raw
 * builder that skips the encoder's checks, and one test ties that builder to the encoder. The
 * remaining tests cover the scan that tells when a received message is whole, and the resolving of
 * paths against a working folder.
 */
#include "instance/shellrequest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using instance::ShellRequest;
using instance::ShellRequestKind;
using Bytes = std::vector<std::uint8_t>;

// Offsets in a message: prefix, header, then the path field.
constexpr std::size_t kMagicAt = 4;
constexpr std::size_t kVersionAt = 8;
constexpr std::size_t kKindAt = 9;
constexpr std::size_t kFlagsAt = 10;
constexpr std::size_t kReservedAt = 11;
// 4 prefix bytes and 8 header bytes come first, so the path's length is at 12 and its text starts
// at 16.
constexpr std::size_t kPathLengthAt = 12;

// Overwrites four existing bytes, highest first, so at + 4 must not pass the end of the vector.
// The shifts run 24, 16, 8, 0: a value of 300 becomes 0, 0, 1, 44.
void PutBigEndian32(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// A message built field by field, to make ones the encoder refuses.
Bytes RawMessage(std::uint8_t kind, const std::vector<std::string>& fields, std::uint8_t flags = 0)
{
    Bytes body = {'C', 'S', 'R', 'Q', 2, kind, flags, 0};
    for (const std::string& field : fields) {
        Bytes length(4);
        PutBigEndian32(length, 0, static_cast<std::uint32_t>(field.size()));
        body.insert(body.end(), length.begin(), length.end());
        body.insert(body.end(), field.begin(), field.end());
    }
    // The prefix counts the body without its own 4 bytes. With "/a.wav" and three empty fields the
    // body is 8 + 4 * 4 + 6 = 30 bytes, the prefix 0, 0, 0, 30 and the message 34 bytes.
    Bytes message(4 + body.size());
    PutBigEndian32(message, 0, static_cast<std::uint32_t>(body.size()));
    std::copy(body.begin(), body.end(), message.begin() + 4);
    return message;
}

const instance::ShellRequest kOpen{instance::ShellRequestKind::Open, "/home/ann/music/drum loop.wav", "", "", "", true};

TEST(ShellRequestCodec, EveryKindSurvivesTheRoundTrip)
{
    // The last path is exactly kMaxShellRequestField bytes, the slash included. PrintTo appears
    // with and without driver and port, since only the printer name is required.
    const std::vector<instance::ShellRequest> requests = {
        kOpen,
        {instance::ShellRequestKind::Open, "/a.wav", "", "", "", false},
        {instance::ShellRequestKind::Print, "/srv/Grüße/ä\nb.wav", "", "", "", true},
        {instance::ShellRequestKind::PrintTo, "/x/y.wav", "Office Laser", "winspool", "USB001", false},
        {instance::ShellRequestKind::PrintTo, "/x/y.wav", "Office Laser", "", "", true},
        {instance::ShellRequestKind::DdeOnly, "", "", "", "", true},
        {instance::ShellRequestKind::Open, "/" + std::string(instance::kMaxShellRequestField - 1, 'p'), "", "", "",
         false},
    };
    for (const instance::ShellRequest& request : requests) {
        const Bytes message = instance::EncodeShellRequest(request);
        ASSERT_FALSE(message.empty()) << request.path;
        EXPECT_LE(message.size(), instance::kMaxShellRequestFrame);
        EXPECT_EQ(instance::DecodeShellRequest(message), request) << request.path;
    }
}

TEST(ShellRequestCodec, EncoderRefusesRequestsNoReceiverWouldTake)
{
    // Each entry breaks one rule. The path with a NUL needs its explicit length of 8, since the
    // bare literal would end after "/a". The long path is the limit plus a slash, one byte too
    // many.
    const std::vector<instance::ShellRequest> refused = {
        {instance::ShellRequestKind::Open, "relative.wav", "", "", "", false},
        {instance::ShellRequestKind::Open, "", "", "", "", false},
        {instance::ShellRequestKind::Open, std::string("/a\0b.wav", 8), "", "", "", false},
        {instance::ShellRequestKind::Open, "/" + std::string(instance::kMaxShellRequestField, 'p'), "", "", "", false},
        {instance::ShellRequestKind::Open, "/a.wav", "Laser", "", "", false},
        {instance::ShellRequestKind::Print, "/a.wav", "", "", "LPT1", false},
        {instance::ShellRequestKind::PrintTo, "/a.wav", "", "driver", "port", false},
        {instance::ShellRequestKind::DdeOnly, "/a.wav", "", "", "", true},
        {static_cast<instance::ShellRequestKind>(9), "/a.wav", "", "", "", false},
    };
    for (const instance::ShellRequest& request : refused)
        EXPECT_TRUE(instance::EncodeShellRequest(request).empty()) << request.path;
}

struct MalformedCase {
    // Also becomes the suffix of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* what;
    std::function<Bytes()> make;
};

// Starts from a valid message, so the edit is the one thing wrong with it. An edit that changes
// the size leaves the prefix as it was, which is what BodyCut and TrailingByte test.
Bytes Edited(const std::function<void(Bytes&)>& edit)
{
    Bytes message = instance::EncodeShellRequest(kOpen);
    edit(message);
    return message;
}

class MalformedMessage : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedMessage, IsRejected)
{
    EXPECT_EQ(instance::DecodeShellRequest(GetParam().make()), std::nullopt);
}

const std::string kPath = "/a.wav";

// PrefixLongerThanData writes m.size(), which counts the prefix too and so claims 4 bytes more
// than the body has. BodyBelowMinimum has a correct prefix of 8 but ends after the header, where
// even four empty fields would need 16 more bytes.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedMessage,
    ::testing::Values(
        MalformedCase{"Empty", [] { return Bytes{}; }},
        MalformedCase{"PrefixCut",
                      [] {
                          return Bytes{0, 0, 0};
                      }},
        MalformedCase{"BodyCut", [] { return Edited([](Bytes& m) { m.pop_back(); }); }},
        MalformedCase{"TrailingByte", [] { return Edited([](Bytes& m) { m.push_back(0); }); }},
        MalformedCase{
            "PrefixLongerThanData",
            [] { return Edited([](Bytes& m) { PutBigEndian32(m, 0, static_cast<std::uint32_t>(m.size())); }); }},
        MalformedCase{"PrefixHuge", [] { return Edited([](Bytes& m) { PutBigEndian32(m, 0, 0xFFFFFFFFu); }); }},
        MalformedCase{"BodyBelowMinimum", [] { return Bytes{0, 0, 0, 8, 'C', 'S', 'R', 'Q', 2, 1, 0, 0}; }},
        MalformedCase{"BadMagic", [] { return Edited([](Bytes& m) { m[kMagicAt] = 'X'; }); }},
        MalformedCase{"UnknownVersion", [] { return Edited([](Bytes& m) { m[kVersionAt] = 1; }); }},
        MalformedCase{"KindZero", [] { return Edited([](Bytes& m) { m[kKindAt] = 0; }); }},
        MalformedCase{"KindUnknown", [] { return Edited([](Bytes& m) { m[kKindAt] = 5; }); }},
        MalformedCase{"UnknownFlag", [] { return Edited([](Bytes& m) { m[kFlagsAt] |= 0x80; }); }},
        MalformedCase{"ReservedSet", [] { return Edited([](Bytes& m) { m[kReservedAt] = 1; }); }},
        MalformedCase{"FieldRunsPastEnd",
                      [] { return Edited([](Bytes& m) { PutBigEndian32(m, kPathLengthAt, 0x7FFFFFFFu); }); }},
        MalformedCase{"FieldCountShort",
                      [] {
                          return RawMessage(1, {kPath, "", ""});
                      }},
        MalformedCase{"FieldCountLong",
                      [] {
                          // Prefix and lengths agree, but the fifth field leaves 4 bytes over
                          // after the fourth, so unread data inside the body must be refused as
                          // well.
                          return RawMessage(1, {kPath, "", "", "", ""});
                      }},
        MalformedCase{"FieldOverLimit",
                      [] {
                          return RawMessage(1, {"/" + std::string(instance::kMaxShellRequestField, 'p'), "", "", ""});
                      }},
        MalformedCase{"RelativePath",
                      [] {
                          return RawMessage(1, {"a.wav", "", "", ""});
                      }},
        MalformedCase{"EmptyPathForOpen",
                      [] {
                          return RawMessage(1, {"", "", "", ""});
                      }},
        MalformedCase{"NulInPath",
                      [] {
                          return RawMessage(1, {std::string("/a\0.wav", 7), "", "", ""});
                      }},
        MalformedCase{"OpenWithPrinter",
                      [] {
                          return RawMessage(1, {kPath, "Laser", "", ""});
                      }},
        MalformedCase{"PrintToWithoutPrinter",
                      [] {
                          return RawMessage(3, {kPath, "", "drv", "port"});
                      }},
        MalformedCase{"DdeOnlyWithPath",
                      [] {
                          return RawMessage(4, {kPath, "", "", ""});
                      }}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.what); });

TEST(ShellRequestCodec, RawBuilderMatchesTheEncoder)
{
    // The table above relies on RawMessage writing what the encoder writes.
    EXPECT_EQ(RawMessage(1, {kPath, "", "", ""}, 1),
              instance::EncodeShellRequest({instance::ShellRequestKind::Open, kPath, "", "", "", true}));
}

TEST(ShellRequestCodec, AnySingleByteChangeIsRejectedOrDecodesToWhatItSays)
{
    const Bytes original =
        instance::EncodeShellRequest({instance::ShellRequestKind::PrintTo, "/m/a.wav", "P", "D", "Q", true});
    for (std::size_t at = 0; at < original.size(); ++at) {
        for (const std::uint8_t flip : {0x01, 0x02, 0x10, 0x80, 0xFF}) {
            Bytes mutated = original;
            mutated[at] ^= flip;
            // Some changes still give a valid message: 0x01 turns the flags byte from 1 to 0,
            // which is the same request with false. Encoding it again must give the changed bytes
            // exactly, which shows that the decoder did not overlook a byte.
            if (const auto decoded = instance::DecodeShellRequest(mutated)) {
                EXPECT_EQ(instance::EncodeShellRequest(*decoded), mutated) << "byte " << at;
            }
        }
    }
    for (std::size_t length = 0; length < original.size(); ++length)
        EXPECT_EQ(instance::DecodeShellRequest(std::span(original).first(length)), std::nullopt) << length;
}

TEST(ShellFrameScan, WaitsForTheWholeMessageAndRejectsOversizeAtOnce)
{
    using State = instance::ShellFrameScan::State;
    const Bytes message = instance::EncodeShellRequest(kOpen);
    // Below 4 bytes the prefix cannot be read yet; after that it announces more than has arrived.
    // Both must be Incomplete, or a message arriving in pieces would be refused.
    for (std::size_t length = 0; length < message.size(); ++length)
        EXPECT_EQ(instance::ScanShellRequestFrame(std::span(message).first(length)).state, State::Incomplete) << length;
    const instance::ShellFrameScan whole = instance::ScanShellRequestFrame(message);
    EXPECT_EQ(whole.state, State::Complete);
    EXPECT_EQ(whole.frameLength, message.size());

    // Bytes past the announced end make the input Malformed; they are not kept as the start of a
    // next message.
    Bytes withMore = message;
    withMore.push_back(0);
    EXPECT_EQ(instance::ScanShellRequestFrame(withMore).state, State::Malformed);

    // The limit is for the whole message, prefix included, so a body of kMaxShellRequestFrame
    // bytes is 4 over it. The scan must see that from the prefix, with no body there.
    Bytes oversizePrefix(4);
    PutBigEndian32(oversizePrefix, 0, static_cast<std::uint32_t>(instance::kMaxShellRequestFrame));
    EXPECT_EQ(instance::ScanShellRequestFrame(oversizePrefix).state, State::Malformed);
}

struct AbsoluteCase {
    const char* path;
    const char* workingDir;
    const char* absolute;
};

TEST(ShellRequestPath, ResolvedAgainstTheSendersWorkingFolder)
{
    // "../b/a.wav" from /home/u/x drops the x, and an absolute path ignores the folder but still
    // loses its "." and ".." parts. An empty path stays empty instead of becoming the folder, as a
    // DdeOnly request is refused when it has a path.
    const AbsoluteCase cases[] = {
        {"a.wav", "/home/u", "/home/u/a.wav"},           {"./a.wav", "/home/u/", "/home/u/a.wav"},
        {"../b/a.wav", "/home/u/x", "/home/u/b/a.wav"},  {"/abs/./dir/../a.wav", "/elsewhere", "/abs/a.wav"},
        {"sub dir/a b.wav", "/w", "/w/sub dir/a b.wav"}, {"", "/w", ""},
    };
    for (const auto& [path, workingDir, absolute] : cases)
        EXPECT_EQ(instance::AbsolutePathFrom(path, workingDir), absolute) << path;
}

} // namespace
