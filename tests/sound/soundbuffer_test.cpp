// What a sound buffer asks of its device: every way loading, playing and
// stopping can fail (the one message each shows, what the object keeps, and
// that it stays usable afterwards), how the samples are copied, and what
// Play, Stop and deletion do to the device's buffer.
#include "sound/soundbuffer.h"
#include "testkit/files/temporary_directory.h"
#include "testkit/sound/wavefile.h"
#include "tests/sound/fakedevice.h"
#include "tests/sound/messagerecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>

namespace soundtest {
namespace {

using Bytes = std::vector<std::uint8_t>;

// DSBCAPS_CTRL3D is the flag that makes loading ask the buffer for its 3D interface;
// WithoutCtrl3DNoInterfaceIsAskedFor loads without it.
constexpr DWORD kDocumentFlags = DSBCAPS_CTRL3D | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
const testkit::WaveFormat kMono16{.channels = 1, .sampleRate = 22050, .blockAlign = 2, .bitsPerSample = 16};

// The values 1, 2, 3 and so on, so that a byte copied to the wrong place shows up. They are
// distinct and nonzero up to 255 bytes; the 256th wraps to 0.
Bytes Counting(std::size_t count)
{
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(i + 1);
    return bytes;
}

// The device owns the fake buffers it makes and keeps them until it is destroyed itself. A pointer
// from LastBuffer() can thus still be read after the sound has been deleted, which is how the
// tests check the final reference counts.
class SoundBufferTest : public ::testing::Test {
protected:
    // A valid mono 16-bit file holding `samples`.
    std::string WriteWave(const Bytes& samples)
    {
        const auto path = m_dir / "sound.wav";
        testkit::WriteWave(path, kMono16, samples);
        return path.string();
    }

    // The calls that load the file happen inside the constructor, so a failure meant for loading
    // has to be set on m_device before this is called.
    std::unique_ptr<CSoundBuffer> Load(const std::string& path, DWORD flags = kDocumentFlags)
    {
        return std::make_unique<CSoundBuffer>(path.c_str(), &m_device, flags);
    }

    testkit::TemporaryDirectory m_dir{"corvale-sound"};
    FakeDirectSound m_device;
    MessageRecorder m_messages;
};

// ---- Files that give no buffer and no message ------------------------------

enum class FileKind { Missing, Bytes };

// bytes is the length the file is cut to; it plays no part when the kind is Missing.
struct UnreadableCase {
    const char* name;
    FileKind kind;
    std::size_t bytes;
};

void PrintTo(const UnreadableCase& c, std::ostream* os)
{
    *os << c.name;
}

class UnreadableFile : public SoundBufferTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableFile, GivesNoBufferNoMessageAndPlayStopDoNothing)
{
    const UnreadableCase& c = GetParam();
    const auto path = m_dir / "sound.wav";
    // For Missing nothing is written, and since the directory is new for each test, the path names
    // no file.
    if (c.kind == FileKind::Bytes) {
        Bytes file = testkit::CanonicalHeader(kMono16, 4);
        // The canonical header is 44 bytes long: 43 leaves it one byte short, and 0 leaves an
        // empty file.
        file.resize(c.bytes);
        testkit::WriteFile(path, file);
    }

    auto sound = Load(path.string());

    EXPECT_EQ(sound->m_pBuffer, nullptr);
    EXPECT_EQ(sound->m_p3DBuffer, nullptr);
    EXPECT_EQ(sound->Play(DSBPLAY_LOOPING), 1);
    EXPECT_EQ(sound->Stop(), 1);
    sound.reset();
    // Checked after the deletion, so it covers loading, Play, Stop and the destructor together:
    // without a buffer none of them may reach the device.
    EXPECT_TRUE(m_device.m_log.empty());
    EXPECT_TRUE(m_messages.Texts().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, UnreadableFile,
                         ::testing::Values(UnreadableCase{"Missing", FileKind::Missing, 0},
                                           UnreadableCase{"Empty", FileKind::Bytes, 0},
                                           UnreadableCase{"HeaderOneByteShort", FileKind::Bytes, 43}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The failure table -----------------------------------------------------

enum class Step { Load, Play, StopWhilePlaying };

// failing is the device call that is made to fail and step is when. The two flags say which of the
// object's pointers are still set after the failure.
struct FailureCase {
    const char* name;
    Call failing;
    Step step;
    const char* message;
    bool keepsBuffer;
    bool keeps3DBuffer;
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class FailurePath : public SoundBufferTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailurePath, ShowsItsMessageOnceAndLeavesTheObjectUsable)
{
    const FailureCase& c = GetParam();
    const std::string path = WriteWave(Counting(16));

    // Set before the load, because the constructor itself makes the failing call.
    if (c.step == Step::Load)
        m_device.m_failing = {c.failing};
    auto sound = Load(path);
    // Stop passes the call on only when the buffer is playing, so the sound is started first. The
    // device still works at this point, since Play asks for the status too and would otherwise
    // fail before Stop is reached.
    if (c.step == Step::StopWhilePlaying) {
        ASSERT_EQ(sound->Play(0), 1);
    }
    if (c.step != Step::Load) {
        ASSERT_TRUE(m_messages.Texts().empty());
        m_device.m_failing = {c.failing};
        EXPECT_EQ(c.step == Step::Play ? sound->Play(0) : sound->Stop(), 0);
    }

    // Comparing the whole list also proves that the message was shown once and that no second one
    // followed.
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{c.message});
    EXPECT_EQ(m_messages.Types(), std::vector<UINT>{MB_OK});
    EXPECT_EQ(sound->m_pBuffer != nullptr, c.keepsBuffer);
    EXPECT_EQ(sound->m_p3DBuffer != nullptr, c.keeps3DBuffer);

    // Once the device behaves again, the object plays and stops as usual.
    m_device.m_failing.clear();
    m_messages.Clear();
    // Null when creating the buffer is what failed, hence the checks on it further down.
    FakeSoundBuffer* buffer = m_device.LastBuffer();
    // This Stop is needed before the looping Play. After a failed Stop the sound is still playing
    // once through, and a loop request would not be passed on, so the looping status expected
    // below would be missing.
    EXPECT_EQ(sound->Stop(), 1);
    EXPECT_EQ(sound->Play(DSBPLAY_LOOPING), 1);
    if (c.keepsBuffer) {
        EXPECT_EQ(buffer->m_dwStatus, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    }
    EXPECT_EQ(sound->Stop(), 1);
    if (c.keepsBuffer) {
        EXPECT_EQ(buffer->m_dwStatus, 0u);
    }
    sound.reset();
    EXPECT_TRUE(m_messages.Texts().empty());
    // The reference counts must reach zero even if loading broke off halfway. The buffer starts at
    // one reference and the 3D interface at none, so a 3D interface that was never handed out has
    // to stay at zero.
    if (buffer) {
        EXPECT_EQ(buffer->m_nRefs, 0u);
        EXPECT_EQ(buffer->m_3DBuffer.m_nRefs, 0u);
    }
}

// Lock and Unlock share one message, as both belong to copying the samples, and both leave the
// buffer without a 3D interface. GetStatus appears twice because Play and Stop each begin by
// asking for the status.
INSTANTIATE_TEST_SUITE_P(
    Calls, FailurePath,
    ::testing::Values(FailureCase{"CreateSoundBuffer", Call::CreateSoundBuffer, Step::Load,
                                  "Error - DS - CreateSoundBuffer", false, false},
                      FailureCase{"Lock", Call::Lock, Step::Load, "Error - DS - Reading Data", true, false},
                      FailureCase{"Unlock", Call::Unlock, Step::Load, "Error - DS - Reading Data", true, false},
                      FailureCase{"QueryInterface", Call::QueryInterface, Step::Load,
                                  "DirectSound3DBuffer not available", true, false},
                      FailureCase{"GetStatusInPlay", Call::GetStatus, Step::Play, "Error - DS - GetStatus", true, true},
                      FailureCase{"GetStatusInStop", Call::GetStatus, Step::StopWhilePlaying, "Error - DS - GetStatus",
                                  true, true},
                      FailureCase{"Play", Call::Play, Step::Play, "Error - DS - Play", true, true},
                      FailureCase{"Stop", Call::Stop, Step::StopWhilePlaying, "Error - DS - Stop", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundBufferTest, ShortReadUnlocksAndNeverAsksForThe3DInterface)
{
    const auto path = m_dir / "truncated.wav";
    // The header claims 16 bytes and only 10 follow. The lock covers all 16, and Unlock is told
    // 10, the number really read. The log is compared whole, so it also shows that no
    // QueryInterface came after.
    Bytes file = testkit::CanonicalHeader(kMono16, 16);
    const Bytes samples = Counting(10);
    file.insert(file.end(), samples.begin(), samples.end());
    testkit::WriteFile(path, file);

    auto sound = Load(path.string());

    EXPECT_EQ(m_device.m_log, (std::vector<std::string>{"CreateSoundBuffer", "Lock(0,16,1)", "Unlock(10,0)"}));
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Error - DS - Reading Data"});
    EXPECT_NE(sound->m_pBuffer, nullptr);
    EXPECT_EQ(sound->m_p3DBuffer, nullptr);
}

TEST_F(SoundBufferTest, WithoutCtrl3DNoInterfaceIsAskedFor)
{
    auto sound = Load(WriteWave(Counting(16)), DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME);

    EXPECT_NE(sound->m_pBuffer, nullptr);
    EXPECT_EQ(sound->m_p3DBuffer, nullptr);
    EXPECT_EQ(std::count(m_device.m_log.begin(), m_device.m_log.end(), "QueryInterface"), 0);
    EXPECT_TRUE(m_messages.Texts().empty());
}

// ---- Copying the samples ---------------------------------------------------

TEST_F(SoundBufferTest, FillsBothLockedPiecesInFileOrder)
{
    const Bytes samples = Counting(16);
    // In a 16-byte buffer a lock from byte 6 has 10 bytes up to the end and wraps for the other 6.
    m_device.m_dwWriteCursor = 6;

    auto sound = Load(WriteWave(samples));

    // The lock starts at the write cursor: bytes 6..15 of the buffer are the
    // first piece, 0..5 the second.
    EXPECT_EQ(m_device.m_log[1], "Lock(0,16,1)");
    EXPECT_EQ(m_device.m_log[2], "Unlock(10,6)");
    // The file's first ten bytes (1 to 10) land at 6..15 and its last six (11 to 16) at 0..5, so
    // the buffer read from its start gives 11 to 16, then 1 to 10.
    Bytes expected(samples.begin() + 10, samples.end());
    expected.insert(expected.end(), samples.begin(), samples.begin() + 10);
    EXPECT_EQ(m_device.LastBuffer()->m_data, expected);
    EXPECT_TRUE(m_messages.Texts().empty());
}

struct LoadDataCase {
    const char* name;
    // -1 means reading on from where the stream stands. Zero and up count from the start of the
    // stream, and any other negative value is refused.
    LONG offset;
    int result;
    std::string copied; // what the buffer holds afterwards
    bool locks;
};

void PrintTo(const LoadDataCase& c, std::ostream* os)
{
    *os << c.name;
}

class LoadDataFrom : public SoundBufferTest, public ::testing::WithParamInterface<LoadDataCase> {};

TEST_P(LoadDataFrom, CopiesFromTheOffsetOrWhereTheFileStands)
{
    const LoadDataCase& c = GetParam();
    // Loading four zero bytes first gives a buffer of the right size with known contents, so a
    // refused copy can be recognised by the zeros still being there.
    auto sound = Load(WriteWave(Bytes(4, 0)));
    // Drops the calls made while loading, so that whatever is logged next comes from LoadData.
    m_device.m_log.clear();
    std::istringstream file("wxyzABCD");
    char skipped[4];
    // Moves the stream to position 4, in front of "ABCD", which is what the case with offset -1
    // must copy.
    file.read(skipped, 4);

    EXPECT_EQ(sound->LoadData(file, 4, c.offset), c.result);

    const Bytes& buffer = m_device.LastBuffer()->m_data;
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), c.copied);
    // A refused offset has to be noticed before the buffer is locked.
    EXPECT_EQ(!m_device.m_log.empty(), c.locks);
}

// Offset 2 takes "yzAB", which runs across the point where the stream stood. Offset 9 is past the
// 8 characters. The zeros are built with a count because a literal of null characters would end at
// its first one.
INSTANTIATE_TEST_SUITE_P(Offsets, LoadDataFrom,
                         ::testing::Values(LoadDataCase{"WhereItStands", -1, 1, "ABCD", true},
                                           LoadDataCase{"Start", 0, 1, "wxyz", true},
                                           LoadDataCase{"Middle", 2, 1, "yzAB", true},
                                           LoadDataCase{"PastTheEnd", 9, 0, std::string(4, '\0'), false},
                                           LoadDataCase{"Negative", -2, 0, std::string(4, '\0'), false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Play, Stop and deletion ----------------------------------------------

TEST_F(SoundBufferTest, PlayAndStopTouchTheBufferOnlyWhenItsStateChanges)
{
    auto sound = Load(WriteWave(Counting(16)));
    FakeSoundBuffer* buffer = m_device.LastBuffer();
    m_device.m_log.clear();

    EXPECT_EQ(sound->Stop(), 1);
    EXPECT_EQ(sound->Play(0), 1);
    // Already playing once through: the loop request is not passed on.
    EXPECT_EQ(sound->Play(DSBPLAY_LOOPING), 1);
    EXPECT_EQ(buffer->m_dwStatus, DSBSTATUS_PLAYING);
    EXPECT_EQ(sound->Stop(), 1);

    // In order: the first Stop asks and finds nothing playing; Play(0) asks and starts; the loop
    // request asks and goes no further; the last Stop asks and stops.
    EXPECT_EQ(m_device.m_log,
              (std::vector<std::string>{"GetStatus", "GetStatus", "Play(0)", "GetStatus", "GetStatus", "Stop"}));
    EXPECT_TRUE(m_messages.Texts().empty());
}

TEST_F(SoundBufferTest, DeletingStopsThenReleasesBufferThen3DInterface)
{
    auto sound = Load(WriteWave(Counting(16)));
    ASSERT_EQ(sound->Play(DSBPLAY_LOOPING), 1);
    // Taken before the deletion; the device goes on owning the buffer, so the checks below read a
    // live object.
    FakeSoundBuffer* buffer = m_device.LastBuffer();
    m_device.m_log.clear();

    sound.reset();

    // The sound is still looping when it is deleted, so Stop has to appear before the first
    // Release.
    EXPECT_EQ(m_device.m_log, (std::vector<std::string>{"GetStatus", "Stop", "Release buffer", "Release 3D"}));
    EXPECT_EQ(buffer->m_dwStatus, 0u);
    EXPECT_EQ(buffer->m_nRefs, 0u);
    EXPECT_EQ(buffer->m_3DBuffer.m_nRefs, 0u);
}

} // namespace
} // namespace soundtest
