// Losing the output device while a buffer plays: the calls that reach the
// device report a failure instead of hanging or crashing. The output is a
// private PulseAudio server, stopped under the playing buffer.
#include "listening.h"

#include "sound_server.h"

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
    // The engine notices the loss on its own thread; wait for it, within
    // reason.
    DWORD status = 0;
    HRESULT hr = DS_OK;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (SUCCEEDED(hr = playing->GetStatus(&status)) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));

    EXPECT_EQ(hr, DSERR_NODRIVER);
    EXPECT_EQ(status, 0u);
    EXPECT_TRUE(FAILED(playing->Play(0, 0, 0)));
    EXPECT_TRUE(FAILED(playing->Stop()));
    IDirectSoundBuffer* another = nullptr;
    EXPECT_TRUE(FAILED(device->CreateSoundBuffer(&description, &another, nullptr)));
    EXPECT_EQ(another, nullptr);
}

} // namespace
} // namespace dsoundtest
