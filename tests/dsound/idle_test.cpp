// A real output costs nothing while nothing plays: once the last buffer has
// stopped, or a one-shot has ended by itself, the stream in the sound server
// is corked; the next Play uncorks it and is heard. The output is a private
// PulseAudio server.
#include "tests/dsound/listening.h"

#include "testkit/harness/recorder.h"
#include "testkit/harness/recording_measures.h"
#include "testkit/harness/sound_server.h"
#include "testkit/harness/text_file.h"
#include "tests/support/scratch_files.h"

#include <chrono>
#include <thread>

namespace dsoundtest {
namespace {

// Longer than the engine waits before it pauses an output with nothing
// to play.
constexpr auto kIdleAfter = std::chrono::milliseconds(800);

// Whether the server holds the program's stream, and whether it is corked.
struct StreamState {
    bool present = false;
    bool corked = false;
};

StreamState OnlyStream(const e2e::SoundServer& server)
{
    const std::string listed = e2e::RunChecked({"pactl", "list", "sink-inputs"}, server.ClientEnvironment());
    const std::string corked = e2e::FieldAfter(listed, "Corked: ");
    if (corked != "yes" && corked != "no")
        return {};
    return {true, corked == "yes"};
}

TEST(Idle, TheStreamIsCorkedWhileNothingPlaysAndPlayIsHeardAtOnce)
{
    const e2e::SoundServer server("dsound_idle");
    server.ClientEnvironment().Set("ALSOFT_DRIVERS", "pulse").SetInThisProcess();
    IDirectSound* made = nullptr;
    ASSERT_EQ(DirectSoundCreate(nullptr, &made, nullptr), DS_OK);
    const ComRef<IDirectSound> device(made);
    const PcmFormat format{1, 48000, 16};
    const auto shortTone = CreateFilledBuffer(device.get(), format, ToneSamples(format, 0.2, {1000}));
    const auto longTone = CreateFilledBuffer(device.get(), format, ToneSamples(format, 5.0, {700}));

    ASSERT_EQ(shortTone->Play(0, 0, 0), DS_OK);
    EXPECT_FALSE(OnlyStream(server).corked) << "playing";
    // The first sound of a run takes a while to start flowing.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Status(shortTone.get()) != 0 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(Status(shortTone.get()), 0u) << "the one-shot never ended";
    std::this_thread::sleep_for(kIdleAfter);
    const StreamState afterOneShot = OnlyStream(server);
    EXPECT_TRUE(afterOneShot.present);
    EXPECT_TRUE(afterOneShot.corked) << "a one-shot that ended lets the output idle";

    e2e::Recorder recorder(server, testsupport::ScratchPath("idle.wav"));
    const double pressed = recorder.Elapsed();
    ASSERT_EQ(longTone->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    EXPECT_FALSE(OnlyStream(server).corked) << "Play wakes the output";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_EQ(longTone->Stop(), DS_OK);
    std::this_thread::sleep_for(kIdleAfter);
    EXPECT_TRUE(OnlyStream(server).corked) << "Stop of the last playing buffer lets the output idle";
    const e2e::Recording heard = recorder.Stop();

    const auto onset = OnsetSeconds(e2e::ChannelSignal(heard, 0));
    ASSERT_TRUE(onset) << "Play after idle was not heard";
    EXPECT_LT(*onset - pressed, 0.1);
    EXPECT_NEAR(DominantFrequency(e2e::ChannelSignal(heard, 0).Slice(*onset + 0.05, 0.3)), 700, 2);
}

} // namespace
} // namespace dsoundtest
