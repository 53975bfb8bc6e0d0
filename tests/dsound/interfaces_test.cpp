// The interfaces themselves: what a new buffer reads, what the setters keep
// and refuse, the 3D interface query and reference counting.
#include "tests/dsound/listening.h"

#include "dsound/dsound_offline.h"

#include <cstddef>
#include <limits>

namespace dsoundtest {
namespace {

// Each test starts with a stopped mono buffer holding half a second of tone, and with the 3D
// interface queried from that same buffer. Both references are owned here, so the reference counts
// a test sees include these two.
class Interfaces : public testing::Test {
protected:
    // The members are built in declaration order, since the buffer needs the device and the query
    // needs the buffer; destruction runs backwards, so both interfaces go before the device. A
    // failed query shows up as an empty m_3D, which is why the tests assert it before use.
    Interfaces()
        : m_buffer(m_device.CreateBuffer(kFormat, ToneSamples(kFormat, 0.5, {1000})))
        , m_3D(Query3D(m_buffer.get()))
    {
    }

    static constexpr PcmFormat kFormat{1, 44100, 16};
    OfflineDevice m_device;
    ComRef<IDirectSoundBuffer> m_buffer;
    ComRef<IDirectSound3DBuffer> m_3D;
};

// Compares exactly, without a tolerance, so callers should pass values that a float holds exactly,
// such as 1.5 or 3.25.
void ExpectVector(const D3DVECTOR& actual, float x, float y, float z)
{
    EXPECT_EQ(actual.x, x);
    EXPECT_EQ(actual.y, y);
    EXPECT_EQ(actual.z, z);
}

TEST_F(Interfaces, NewBufferReadsFullVolumeCentreAndOrigin)
{
    ASSERT_TRUE(m_3D);
    // The outputs start at 1, not at the expected 0, so a getter that returns DS_OK without
    // writing anything fails the test.
    LONG volume = 1, pan = 1;
    D3DVECTOR position{1, 1, 1}, velocity{1, 1, 1};
    ASSERT_EQ(m_buffer->GetVolume(&volume), DS_OK);
    ASSERT_EQ(m_buffer->GetPan(&pan), DS_OK);
    ASSERT_EQ(m_3D->GetPosition(&position), DS_OK);
    ASSERT_EQ(m_3D->GetVelocity(&velocity), DS_OK);
    EXPECT_EQ(volume, 0);
    EXPECT_EQ(pan, 0);
    ExpectVector(position, 0, 0, 0);
    ExpectVector(velocity, 0, 0, 0);
    EXPECT_EQ(Status(m_buffer.get()), 0u);
}

TEST_F(Interfaces, SettersReadBackAndRefuseOutOfRangeValues)
{
    ASSERT_TRUE(m_3D);
    ASSERT_EQ(m_buffer->SetVolume(-1234), DS_OK);
    ASSERT_EQ(m_buffer->SetPan(4321), DS_OK);
    ASSERT_EQ(m_3D->SetPosition(1.5f, -2, 3.25f, DS3D_IMMEDIATE), DS_OK);
    ASSERT_EQ(m_3D->SetVelocity(-10, 20, 30.5f, DS3D_IMMEDIATE), DS_OK);

    // A coordinate that is not finite must be refused like an out-of-range number; one bad
    // component is enough to refuse the whole vector.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(FAILED(m_buffer->SetVolume(1)));
    EXPECT_TRUE(FAILED(m_buffer->SetVolume(DSBVOLUME_MIN - 1)));
    EXPECT_TRUE(FAILED(m_buffer->SetPan(DSBPAN_RIGHT + 1)));
    EXPECT_TRUE(FAILED(m_buffer->SetPan(DSBPAN_LEFT - 1)));
    EXPECT_TRUE(FAILED(m_3D->SetPosition(nan, 0, 0, DS3D_IMMEDIATE)));
    EXPECT_TRUE(FAILED(m_3D->SetVelocity(0, infinity, 0, DS3D_IMMEDIATE)));

    // Reading back after the refused calls shows two things at once: the good values were kept,
    // and no refused call overwrote them.
    LONG volume = 0, pan = 0;
    D3DVECTOR position{}, velocity{};
    ASSERT_EQ(m_buffer->GetVolume(&volume), DS_OK);
    ASSERT_EQ(m_buffer->GetPan(&pan), DS_OK);
    ASSERT_EQ(m_3D->GetPosition(&position), DS_OK);
    ASSERT_EQ(m_3D->GetVelocity(&velocity), DS_OK);
    EXPECT_EQ(volume, -1234);
    EXPECT_EQ(pan, 4321);
    ExpectVector(position, 1.5f, -2, 3.25f);
    ExpectVector(velocity, -10, 20, 30.5f);

    EXPECT_TRUE(FAILED(m_buffer->GetVolume(nullptr)));
    EXPECT_TRUE(FAILED(m_3D->GetPosition(nullptr)));
    EXPECT_TRUE(FAILED(m_buffer->GetStatus(nullptr)));
}

struct QueryCase {
    const char* name;
    DWORD flags;
    IID iid;
    bool found;
};

class Query : public testing::TestWithParam<QueryCase> {};

TEST_P(Query, AnswersOnlyForTheInterfacesTheBufferHas)
{
    const QueryCase query = GetParam();
    const OfflineDevice device;
    const PcmFormat format{1, 44100, 16};
    auto buffer = device.CreateBuffer(format, ToneSamples(format, 0.1, {1000}), query.flags);

    // A marker that is neither null nor a real object and is never dereferenced. It shows that
    // QueryInterface wrote its output in both outcomes: an object when found, null when not.
    auto* const untouched = reinterpret_cast<LPVOID>(alignof(IUnknown));
    LPVOID found = untouched;
    const HRESULT hr = buffer->QueryInterface(query.iid, &found);
    if (query.found) {
        ASSERT_EQ(hr, DS_OK);
        ASSERT_NE(found, nullptr);
        ASSERT_NE(found, untouched);
        // The cast holds because the one case with found set asks for the 3D interface; a found
        // case for another interface would need its own cast.
        auto* buffer3D = static_cast<IDirectSound3DBuffer*>(found);
        EXPECT_EQ(buffer3D->SetPosition(1, 2, 3, DS3D_IMMEDIATE), DS_OK);
        // The successful query added a reference that nothing else owns, so it is released here,
        // leaving the one held by the buffer variable.
        EXPECT_EQ(buffer3D->Release(), 1u);
    } else {
        EXPECT_EQ(hr, DSERR_NOINTERFACE);
        EXPECT_EQ(found, nullptr);
    }
}

constexpr IID kUnknownIid = {0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};

// The first two cases ask for the same interface and differ in the creation flags, so the flags
// alone decide the answer. The names become part of the test names and must be unique, with
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Interfaces, Query,
                         testing::Values(QueryCase{"ThreeDOfA3DBuffer", kAllControls, IID_IDirectSound3DBuffer, true},
                                         QueryCase{"ThreeDOfAPlainBuffer", DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN,
                                                   IID_IDirectSound3DBuffer, false},
                                         QueryCase{"UnknownInterface", kAllControls, kUnknownIid, false}),
                         [](const testing::TestParamInfo<QueryCase>& info) { return info.param.name; });

TEST_F(Interfaces, EachReferenceIsCountedAndTheLastOneEndsTheBuffer)
{
    ASSERT_TRUE(m_3D);
    // Ownership leaves the fixture here, so its destructor will not release again and the test
    // must bring the count down to 0 by itself.
    IDirectSoundBuffer* buffer = m_buffer.release();
    IDirectSound3DBuffer* buffer3D = m_3D.release();
    // The buffer's own reference and the 3D interface's.
    EXPECT_EQ(buffer->AddRef(), 3u);
    EXPECT_EQ(buffer->Release(), 2u);
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    // This gives up the last reference held through the buffer pointer, so from here on only
    // buffer3D may be used.
    EXPECT_EQ(buffer->Release(), 1u);

    // The 3D interface alone keeps the buffer playing and placed.
    ASSERT_EQ(buffer3D->SetPosition(3, 0, 0, DS3D_IMMEDIATE), DS_OK);
    // A source at x = 3 lies directly to the right, so the left channel must be silent. The slice
    // skips the first 20 ms of the render.
    const StereoSignal heard = m_device.RenderSeconds(0.1).Slice(0.02, 0.08);
    EXPECT_TRUE(IsSilent(heard.left));
    EXPECT_FALSE(IsSilent(heard.right));

    EXPECT_EQ(buffer3D->Release(), 0u);
    // The buffer was looping and could not have ended by itself, so silence on the right, where it
    // was just heard, comes from the final Release.
    const StereoSignal after = m_device.RenderSeconds(0.1).Slice(0.01, 0.09);
    EXPECT_TRUE(IsSilent(after.right));
}

TEST(DeviceReferences, AreCountedAndBuffersOutliveTheDevice)
{
    IDirectSound* device = nullptr;
    ASSERT_EQ(DirectSoundCreateOffline(48000, &device), DS_OK);
    EXPECT_EQ(device->AddRef(), 2u);
    EXPECT_EQ(device->Release(), 1u);

    PCMWAVEFORMAT format = MakePcmWaveFormat({1, 48000, 16});
    const DSBUFFERDESC description = MakeBufferDescription(format, 4800);
    IDirectSoundBuffer* buffer = nullptr;
    ASSERT_EQ(device->CreateSoundBuffer(&description, &buffer, nullptr), DS_OK);
    // The count reaches 0 although a buffer still exists, so buffers do not show up in the
    // device's count. The device pointer must not be used after this.
    EXPECT_EQ(device->Release(), 0u);

    EXPECT_EQ(buffer->Play(0, 0, 0), DS_OK);
    EXPECT_EQ(buffer->SetVolume(-100), DS_OK);
    EXPECT_EQ(buffer->Release(), 0u);
}

TEST(CooperativeLevel, TakesAWindowAndAKnownLevel)
{
    const OfflineDevice device;
    // Stands in for a window handle: not null and suitably aligned, but no real window, so the
    // call must succeed without needing one.
    auto* const window = reinterpret_cast<HWND>(alignof(std::max_align_t));
    EXPECT_EQ(device.Device()->SetCooperativeLevel(window, DSSCL_NORMAL), DS_OK);
    EXPECT_TRUE(FAILED(device.Device()->SetCooperativeLevel(nullptr, DSSCL_NORMAL)));
    EXPECT_TRUE(FAILED(device.Device()->SetCooperativeLevel(window, 0)));
}

} // namespace
} // namespace dsoundtest
