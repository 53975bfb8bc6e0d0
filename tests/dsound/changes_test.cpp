// When a change to volume, pan, position or velocity is heard: made while
// the buffer is stopped, from the very first frame of the next Play; made
// while it plays, over one engine update, without a click.
#include "tests/dsound/listening.h"

#include <algorithm>
#include <functional>

namespace dsoundtest {
namespace {

// A buffer at the listener plays at the tone's own level on both sides.
const double kCentredDb = kToneDb;
constexpr double kFirstSeconds = 0.005;
// The engine starts any source about a millisecond after Play (the same
// for a buffer never played before): the first frames are counted from
// the sound's onset.
constexpr double kStartSeconds = 0.002;
constexpr double kOnsetThreshold = 0.001;

struct StoppedChange {
    const char* name;
    std::function<void(IDirectSoundBuffer*, IDirectSound3DBuffer*)> change;
    double leftDb;
    double rightDb;
    double frequency;
};

class ChangeWhileStopped : public testing::TestWithParam<StoppedChange> {};

TEST_P(ChangeWhileStopped, IsWhatTheFirstFramesOfTheNextPlayUse)
{
    const StoppedChange& change = GetParam();
    const OfflineDevice device;
    const PcmFormat format{1, 48000, 16};
    auto buffer = device.CreateBuffer(format, ToneSamples(format, 1.0, {1000}));
    auto buffer3D = Query3D(buffer.get());
    ASSERT_TRUE(buffer3D);
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    device.RenderSeconds(0.2);
    ASSERT_EQ(buffer->Stop(), DS_OK);
    device.RenderSeconds(0.05);

    change.change(buffer.get(), buffer3D.get());
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    const StereoSignal played = device.RenderSeconds(kStartSeconds + kFirstSeconds);
    const Signal& heard = change.leftDb == kSilent ? played.right : played.left;
    const auto onset = OnsetSeconds(heard, kOnsetThreshold);
    ASSERT_TRUE(onset);
    EXPECT_LT(*onset, kStartSeconds);
    const StereoSignal first = played.Slice(*onset, kFirstSeconds);
    ExpectLevel(first.left, change.leftDb, 0.5, "left");
    ExpectLevel(first.right, change.rightDb, 0.5, "right");
    EXPECT_NEAR(DominantFrequency(change.leftDb == kSilent ? first.right : first.left), change.frequency,
                0.05 * change.frequency);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangeWhileStopped,
    testing::Values(
        StoppedChange{"MovedRight",
                      [](IDirectSoundBuffer*, IDirectSound3DBuffer* b3) { b3->SetPosition(3, 0, 0, DS3D_IMMEDIATE); },
                      kSilent, kToneDb - 9.54, 1000},
        StoppedChange{"Quieter", [](IDirectSoundBuffer* b, IDirectSound3DBuffer*) { b->SetVolume(-1200); },
                      kCentredDb - 12, kCentredDb - 12, 1000},
        StoppedChange{"PannedLeft", [](IDirectSoundBuffer* b, IDirectSound3DBuffer*) { b->SetPan(DSBPAN_LEFT); },
                      kCentredDb, kSilent, 1000},
        // One unit ahead, coming closer at half the speed of sound: twice
        // the pitch.
        StoppedChange{"ApproachingFast",
                      [](IDirectSoundBuffer*, IDirectSound3DBuffer* b3) {
                          b3->SetPosition(0, 0, 1, DS3D_IMMEDIATE);
                          b3->SetVelocity(0, 0, -180, DS3D_IMMEDIATE);
                      },
                      kCentredDb, kCentredDb, 2000}),
    [](const testing::TestParamInfo<StoppedChange>& info) { return info.param.name; });

// The largest step from one sample to the next.
double LargestStep(const Signal& signal)
{
    double largest = 0;
    for (std::size_t i = 1; i < signal.samples.size(); ++i)
        largest = std::max(largest, std::abs(signal.samples[i] - signal.samples[i - 1]));
    return largest;
}

TEST(ChangeWhilePlaying, GlidesToTheNewGainsWithoutAClick)
{
    const OfflineDevice device;
    const PcmFormat format{1, 48000, 16};
    auto buffer = device.CreateBuffer(format, ToneSamples(format, 1.0, {1000}));
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    const StereoSignal before = device.RenderSeconds(0.1);
    // A sine's own steepest step, at the level it plays.
    const double sineStep = LargestStep(before.right);

    ASSERT_EQ(buffer->SetPan(DSBPAN_LEFT), DS_OK);
    const StereoSignal gliding = device.RenderSeconds(2 * kGlideSeconds);
    EXPECT_LT(LargestStep(gliding.right), 1.05 * sineStep);
    EXPECT_GT(RmsDb(gliding.right.Slice(0, 0.002)), kCentredDb - 3) << "a change while playing glides";
    EXPECT_TRUE(IsSilent(gliding.right.Slice(kGlideSeconds, kGlideSeconds)));
}

} // namespace
} // namespace dsoundtest
