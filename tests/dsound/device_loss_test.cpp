// Losing the output device while a buffer plays: the calls that reach the
// device report a failure instead of hanging or crashing, and once a sound
// server is back, buffers play again, the ones that were playing on their
// own. The output is a private PulseAudio server, stopped under the playing
// buffer.
#include "tests/dsound/listening.h"

#include "testkit/harness/recorder.h"
#include "testkit/harness/recording_measures.h"
#include "testkit/harness/sound_server.h"
#include "testkit/harness/sound_stretches.h"
#include "tests/support/scratch_files.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace dsoundtest {
namespace {

void UseOnly(const e2e::SoundServer& server)
{
    server.ClientEnvironment().Set("ALSOFT_DRIVERS", "pulse").SetInThisProcess();
}

// The default device, opened while only `server` is to be reached; empty
// (after a failure) when it could not be opened.
ComRef<IDirectSound> OpenDeviceOn(const e2e::SoundServer& server)
{
    UseOnly(server);
    IDirectSound* made = nullptr;
    EXPECT_EQ(DirectSoundCreate(nullptr, &made, nullptr), DS_OK);
    return ComRef<IDirectSound>(made);
}

// Records until what the recording holds so far is `enough`, within reason.
e2e::Recording RecordUntil(e2e::Recorder& recorder, const std::function<bool(const e2e::Recording&)>& enough)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!enough(recorder.SoFar()) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return recorder.Stop();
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
    const ComRef<IDirectSound> device = OpenDeviceOn(*server);
    ASSERT_TRUE(device);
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

// A sound server that ends and is started again at its address, as when
// the user restarts it: the buffer that was playing plays again, Play
// answers once more, and new buffers play beside it.
TEST(DeviceLoss, OnceAServerIsBackBuffersPlayAgain)
{
    constexpr double kOldHz = 500;
    constexpr double kNewHz = 1250;
    e2e::SoundServer server("dsound_gone");
    const ComRef<IDirectSound> device = OpenDeviceOn(server);
    ASSERT_TRUE(device);
    const PcmFormat format{1, 44100, 16};
    const auto old = CreateFilledBuffer(device.get(), format, ToneSamples(format, 2.0, {kOldHz}));
    ASSERT_EQ(old->Play(0, 0, DSBPLAY_LOOPING), DS_OK);

    server.Kill();
    DWORD status = 0;
    ASSERT_EQ(StatusOnceLost(old.get(), status), DSERR_NODRIVER);
    EXPECT_TRUE(FAILED(old->Play(0, 0, DSBPLAY_LOOPING))) << "nothing to play to while no server runs";

    server.Restart();
    e2e::Recorder recorder(server, testsupport::ScratchPath("back.wav"));
    EXPECT_EQ(old->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    const auto added = CreateFilledBuffer(device.get(), format, ToneSamples(format, 2.0, {kNewHz}));
    ASSERT_EQ(added->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    EXPECT_EQ(Status(old.get()), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    const e2e::Recording heard = RecordUntil(recorder, [](const e2e::Recording& soFar) {
        const auto onset = e2e::OnsetSeconds(soFar, 0);
        return onset && soFar.Duration() > *onset + 1.0;
    });

    const auto onset = OnsetSeconds(e2e::ChannelSignal(heard, 0));
    ASSERT_TRUE(onset) << "nothing reached the sound server that came back";
    const e2e::Recording steady = heard.Slice(*onset + 0.2, *onset + 1.0);
    // Both tones centred, each at its own amplitude 0.5.
    EXPECT_NEAR(e2e::SteadyToneAmplitude(steady, 0, kOldHz), 0.5, 0.02);
    EXPECT_NEAR(e2e::SteadyToneAmplitude(steady, 0, kNewHz), 0.5, 0.02);
}

// Steps of one second each, so that where a sound plays from can be told
// by its pitch and by how long it then plays.
std::vector<std::uint8_t> SteppedTone(const PcmFormat& format, const std::vector<double>& hz)
{
    std::vector<std::uint8_t> samples;
    for (const double step : hz) {
        const std::vector<std::uint8_t> second = ToneSamples(format, 1.0, {step});
        samples.insert(samples.end(), second.begin(), second.end());
    }
    return samples;
}

// The server is restarted under two playing buffers, with no call from the
// program after: the looping one (hard left) and the one-shot (hard right)
// come back on their own within a second of the server answering, fading
// in, and the one-shot plays on from where it was to its end.
TEST(DeviceLoss, PlayingSoundsPlayOnWhereTheyWereOnceTheServerIsBack)
{
    constexpr double kLoopHz = 500;
    const std::vector<double> steps = {600, 900, 1200};
    const double oneShotSeconds = static_cast<double>(steps.size());
    e2e::SoundServer server("dsound_restart");
    const ComRef<IDirectSound> device = OpenDeviceOn(server);
    ASSERT_TRUE(device);
    const PcmFormat format{1, 44100, 16};
    constexpr DWORD kPanned = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN;
    const auto loop = CreateFilledBuffer(device.get(), format, ToneSamples(format, 1.0, {kLoopHz}), kPanned);
    const auto once = CreateFilledBuffer(device.get(), format, SteppedTone(format, steps), kPanned);
    ASSERT_EQ(loop->SetPan(DSBPAN_LEFT), DS_OK);
    ASSERT_EQ(once->SetPan(DSBPAN_RIGHT), DS_OK);

    double playedBeforeLoss = 0;
    {
        e2e::Recorder before(server, testsupport::ScratchPath("before-restart.wav"));
        ASSERT_EQ(loop->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
        ASSERT_EQ(once->Play(0, 0, 0), DS_OK);
        // Into the one-shot's second step.
        const e2e::Recording heard = RecordUntil(before, [](const e2e::Recording& soFar) {
            const auto onset = e2e::OnsetSeconds(soFar, 1);
            return onset && soFar.Duration() > *onset + 1.3;
        });
        const auto onset = e2e::OnsetSeconds(heard, 1);
        ASSERT_TRUE(onset) << "the one-shot was not heard before the restart";
        playedBeforeLoss = before.Elapsed() - *onset;
    }
    std::unique_ptr<e2e::Recorder> recorder;
    server.Restart(
        [&] { recorder = std::make_unique<e2e::Recorder>(server, testsupport::ScratchPath("after-restart.wav")); });
    // Where in the recording the server answered at its address again.
    const double back = recorder->Elapsed();
    const e2e::Recording heard = RecordUntil(*recorder, [&](const e2e::Recording& soFar) {
        const auto onset = e2e::OnsetSeconds(soFar, 1);
        return onset && soFar.Duration() > *onset + oneShotSeconds - playedBeforeLoss + 0.5;
    });
    EXPECT_EQ(Status(loop.get()), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    EXPECT_EQ(Status(once.get()), 0u) << "the one-shot has ended";

    const StereoSignal signal = e2e::StereoSignalOf(heard);
    for (const Signal* side : {&signal.left, &signal.right}) {
        const char* name = side == &signal.left ? "the looping sound (left)" : "the one-shot (right)";
        const auto onset = OnsetSeconds(*side);
        ASSERT_TRUE(onset) << name << " did not come back";
        const double delay = *onset - back;
        std::printf("%s back %.0f ms after the server answered\n", name, delay * 1000);
        EXPECT_LT(delay, 1.0) << name << " came back late";
        // A start at full level steps at once, as does a jump to another frame; a
        // fade-in rises over the engine's first update. (The edges of a gap a
        // loaded server leaves do not count.)
        EXPECT_LT(LargestStepOutsideGaps(side->Slice(*onset - 0.001, 0.05)),
                  1.5 * LargestStep(side->Slice(*onset + 0.1, 0.3)))
            << name << " came back with a click";
    }
    EXPECT_NEAR(DominantFrequency(signal.left.Slice(*OnsetSeconds(signal.left) + 0.1, 0.5)), kLoopHz, 2);
    const auto stretches = e2e::SoundStretches(heard.Channel(1));
    ASSERT_EQ(stretches.size(), 1u);
    // From where it was when the loss was found (a moment after the kill)
    // to its end: not from its start, nor far ahead.
    const double rest = oneShotSeconds - playedBeforeLoss;
    EXPECT_LT(stretches.front().Length(), rest + 0.15);
    EXPECT_GT(stretches.front().Length(), rest - 0.6);
    std::printf("one-shot: %.2f s played before the loss, %.2f s after (%.2f s left)\n", playedBeforeLoss,
                stretches.front().Length(), rest);
}

} // namespace
} // namespace dsoundtest
