// The system's default output, and the entry points' own checks. OpenAL Soft
// reads its choice of backend once per process, so each choice is tried in a
// fresh process of this test program.
#include "tests/dsound/listening.h"

#include "dsound/dsound_offline.h"

#include <cstdlib>

namespace dsoundtest {
namespace {

// Exit codes of the child processes: 0 when every step did what it should,
// otherwise the number of the step that did not.
[[noreturn]] void ExitWith(int failedStep)
{
    std::exit(failedStep);
}

class DefaultDevice : public testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(DefaultDevice, WithoutAnyOutputCreationFails)
{
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "no-such-backend", 1);
            IDirectSound* device = reinterpret_cast<IDirectSound*>(alignof(IDirectSound));
            const HRESULT hr = DirectSoundCreate(nullptr, &device, nullptr);
            ExitWith(hr != DSERR_NODRIVER ? 1 : device != nullptr ? 2 : 0);
        },
        testing::ExitedWithCode(0), "");
}

// OpenAL Soft's null backend is a real-time output that goes nowhere.
TEST_F(DefaultDevice, OnTheNullOutputBuffersPlayAndStop)
{
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "null", 1);
            IDirectSound* device = nullptr;
            if (DirectSoundCreate(nullptr, &device, nullptr) != DS_OK || !device)
                ExitWith(1);
            if (device->SetCooperativeLevel(reinterpret_cast<HWND>(alignof(std::max_align_t)), DSSCL_NORMAL) != DS_OK)
                ExitWith(2);
            PCMWAVEFORMAT format = MakePcmWaveFormat({1, 44100, 16});
            const DSBUFFERDESC description = MakeBufferDescription(format, 10 * 88200);
            IDirectSoundBuffer* buffer = nullptr;
            if (device->CreateSoundBuffer(&description, &buffer, nullptr) != DS_OK)
                ExitWith(3);
            DWORD status = 0;
            if (buffer->Play(0, 0, 0) != DS_OK || buffer->GetStatus(&status) != DS_OK || status != DSBSTATUS_PLAYING)
                ExitWith(4);
            if (buffer->Stop() != DS_OK || buffer->GetStatus(&status) != DS_OK || status != 0)
                ExitWith(5);
            std::int16_t frame[2];
            if (DirectSoundRenderOffline(device, frame, 1) != DSERR_INVALIDCALL)
                ExitWith(6);
            buffer->Release();
            device->Release();
            ExitWith(0);
        },
        testing::ExitedWithCode(0), "");
}

TEST(EntryPoints, RefuseWhatTheyCannotDo)
{
    constexpr GUID kSomeDevice = {0x01234567, 0x89AB, 0xCDEF, {1, 2, 3, 4, 5, 6, 7, 8}};
    IDirectSound* device = nullptr;
    EXPECT_TRUE(FAILED(DirectSoundCreate(nullptr, nullptr, nullptr)));
    EXPECT_TRUE(FAILED(DirectSoundCreate(&kSomeDevice, &device, nullptr)));
    EXPECT_EQ(device, nullptr);
    EXPECT_TRUE(FAILED(DirectSoundCreateOffline(0, &device)));
    EXPECT_EQ(device, nullptr);
    EXPECT_TRUE(FAILED(DirectSoundCreateOffline(48000, nullptr)));

    const OfflineDevice offline;
    EXPECT_TRUE(FAILED(DirectSoundCreate(nullptr, &device, offline.Device())));
    EXPECT_EQ(device, nullptr);
    EXPECT_TRUE(FAILED(DirectSoundRenderOffline(nullptr, nullptr, 0)));
    EXPECT_TRUE(FAILED(DirectSoundRenderOffline(offline.Device(), nullptr, 16)));
    EXPECT_EQ(DirectSoundRenderOffline(offline.Device(), nullptr, 0), DS_OK);
}

} // namespace
} // namespace dsoundtest
