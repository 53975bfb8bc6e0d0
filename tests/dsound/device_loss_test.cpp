// Losing the output device while a buffer plays: the calls that reach the
// device report a failure instead of hanging or crashing, and once a sound
// server is back, buffers play again. The output is a private PulseAudio
// server, stopped under the playing buffer.
#include "tests/dsound/listening.h"

#include "testkit/harness/recorder.h"
#include "testkit/harness/recording_measures.h"
#include "testkit/harness/sound_server.h"
#include "tests/support/scratch_files.h"

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

namespace dsoundtest {
namespace {

void UseOnly(const e2e::SoundServer& server)
{
    const auto environment = server.ClientEnvironment().Set("ALSOFT_DRIVERS", "pulse").Apply();
    for (const std::string& entry : environment) {
        const auto equals = entry.find('=');
        setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
    }
}

// Waits, within reason, until the engine has noticed on its own thread that
// the output is gone: the buffer's status then fails.
HRESULT StatusOnceLost(IDirectSoundBuffer* buffer, DWORD& status)
{
    HRESULT hr = DS_OK;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (SUCCEEDED(hr = buffer->GetStatus(&status)) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return hr;
}

TEST(DeviceLoss, StatusPlayAndStopFailOnceTheOutputIsGone)
{
    std::optional<e2e::SoundServer> server(std::in_place, "dsound_loss");
    // OpenAL Soft reads its backend choice at its first use in the process.
    UseOnly(*server);

    IDirectSound* made = nullptr;
    ASSERT_EQ(DirectSoundCreate(nullptr, &made, nullptr), DS_OK);
    const ComRef<IDirectSound> device(made);
    PCMWAVEFORMAT format = MakePcmWaveFormat({1, 44100, 16});
    const DSBUFFERDESC description = MakeBufferDescription(format, 88200);
    IDirectSoundBuffer* buffer = nullptr;
    ASSERT_EQ(device->CreateSoundBuffer(&description, &buffer, nullptr), DS_OK);
    const ComRef<IDirectSoundBuffer> playing(buffer);
    ASSERT_EQ(playing->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    EXPECT_EQ(Status(playing.get()), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);

    server.reset();
    DWORD status = 0;
    const HRESULT hr = StatusOnceLost(playing.get(), status);

    EXPECT_EQ(hr, DSERR_NODRIVER);
    EXPECT_EQ(status, 0u);
    EXPECT_TRUE(FAILED(playing->Play(0, 0, 0)));
    EXPECT_TRUE(FAILED(playing->Stop()));
    IDirectSoundBuffer* another = nullptr;
    EXPECT_TRUE(FAILED(device->CreateSoundBuffer(&description, &another, nullptr)));
    EXPECT_EQ(another, nullptr);
}

// A sound server that ends and is started again, as when the user restarts
// it: the buffer that was playing plays again at its next Play, and new
// buffers play beside it.
TEST(DeviceLoss, OnceAServerIsBackBuffersPlayAgain)
{
    constexpr double kOldHz = 500;
    constexpr double kNewHz = 1250;
    std::optional<e2e::SoundServer> server(std::in_place, "dsound_gone");
    UseOnly(*server);
    IDirectSound* made = nullptr;
    ASSERT_EQ(DirectSoundCreate(nullptr, &made, nullptr), DS_OK);
    const ComRef<IDirectSound> device(made);
    const PcmFormat format{1, 44100, 16};
    const auto old = CreateFilledBuffer(device.get(), format, ToneSamples(format, 2.0, {kOldHz}));
    ASSERT_EQ(old->Play(0, 0, DSBPLAY_LOOPING), DS_OK);

    server.reset();
    DWORD status = 0;
    ASSERT_EQ(StatusOnceLost(old.get(), status), DSERR_NODRIVER);
    EXPECT_TRUE(FAILED(old->Play(0, 0, DSBPLAY_LOOPING))) << "nothing to play to while no server runs";

    server.emplace("dsound_back");
    UseOnly(*server);
    e2e::Recorder recorder(*server, testsupport::ScratchPath("back.wav"));
    EXPECT_EQ(old->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    const auto added = CreateFilledBuffer(device.get(), format, ToneSamples(format, 2.0, {kNewHz}));
    ASSERT_EQ(added->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    EXPECT_EQ(Status(old.get()), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const e2e::Recording heard = recorder.Stop();

    const auto onset = OnsetSeconds(e2e::ChannelSignal(heard, 0));
    ASSERT_TRUE(onset) << "nothing reached the sound server that came back";
    const Signal steady = e2e::ChannelSignal(heard, 0).Slice(*onset + 0.2, 0.8);
    // Both tones centred, each at its own amplitude 0.5.
    EXPECT_NEAR(testkit::ToneAmplitude(steady, kOldHz), 0.5, 0.02);
    EXPECT_NEAR(testkit::ToneAmplitude(steady, kNewHz), 0.5, 0.02);
}

} // namespace
} // namespace dsoundtest
