// The 3D model as heard: distance, direction and Doppler, and 3D combined
// with volume and pan, for a listener at the origin facing +z.
#include "tests/dsound/listening.h"

#include <algorithm>

namespace dsoundtest {
namespace {

// A buffer at the listener's own position is centred: each channel at the
// tone's own level.
const double kCentredDb = kToneDb;

// One row of the placement table. A level of kSilent marks a channel, or the whole sound, expected
// to be inaudible, and the test compares totalDb with that constant exactly, so a silent total has
// to be written as kSilent and not as some very low number.
struct SpatialCase {
    const char* name;
    D3DVECTOR position;
    // In hundredths of a decibel, as DirectSound counts volume and pan: -600 takes 6 dB off both
    // channels.
    LONG volume;
    // Negative values turn the right channel down, positive ones the left. Five units ahead with a
    // pan of -600, the left stays at the distance's -13.98 dB and the right falls to -19.98 dB.
    LONG pan;
    // Levels against the same buffer at the origin: each channel, and both
    // channels together.
    double leftDb;
    double rightDb;
    // Counted from the tone's level in one channel, so a centred sound has 3.01 here and not 0.
    // The powers of the channels are added: -16.69 and -9.03 dB are 0.0214 and 0.1250, together
    // 0.1464, which is -8.34 dB.
    double totalDb;
};

class Spatial : public testing::TestWithParam<SpatialCase> {};

// Position, volume and pan are all set before Play, so the sound is in its place from the first
// rendered sample, and the three attenuations are expected to add up in decibels.
TEST_P(Spatial, PlacesTheSound)
{
    const SpatialCase spatial = GetParam();
    const OfflineDevice device;
    const PcmFormat format{1, 48000, 16};
    auto buffer = device.CreateBuffer(format, ToneSamples(format, 1.0, {1000}));
    auto buffer3D = Query3D(buffer.get());
    ASSERT_TRUE(buffer3D);
    // DS3D_IMMEDIATE makes the position count at once. A deferred one would wait for the listener
    // to commit it, which nothing here does, and the sound would be measured at its old place.
    ASSERT_EQ(buffer3D->SetPosition(spatial.position.x, spatial.position.y, spatial.position.z, DS3D_IMMEDIATE), DS_OK);
    ASSERT_EQ(buffer->SetVolume(spatial.volume), DS_OK);
    ASSERT_EQ(buffer->SetPan(spatial.pan), DS_OK);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);

    // Slice takes a start and a length: 0.1 s to 0.4 s is measured, which leaves out the start and
    // stays well inside the 1 s tone.
    const StereoSignal heard = device.RenderSeconds(0.5).Slice(0.1, 0.3);
    ExpectLevel(heard.left, kCentredDb + spatial.leftDb, 0.25, "left");
    ExpectLevel(heard.right, kCentredDb + spatial.rightDb, 0.25, "right");
    // Silence has no level to come near to, so it is checked against an upper limit instead. Only
    // the row where position silences the right channel and pan the left gets here.
    if (spatial.totalDb == kSilent)
        EXPECT_LT(TotalRmsDb(heard), kSilenceDb);
    else
        EXPECT_NEAR(TotalRmsDb(heard), kToneDb + spatial.totalDb, 0.25);
}

// 1/3 is -9.54 dB, 1/5 -13.98 dB; both channels at the tone's level add up
// to 3.01 dB above it; all the way to one side the near channel keeps its
// level and the far one is silent.
INSTANTIATE_TEST_SUITE_P(
    Positions, Spatial,
    testing::Values(SpatialCase{"AtTheListener", {0, 0, 0}, 0, 0, 0, 0, 3.01},
                    SpatialCase{"AtMinimumDistanceAhead", {0, 0, 1}, 0, 0, 0, 0, 3.01},
                    SpatialCase{"InsideMinimumDistance", {0, 0, 0.5f}, 0, 0, 0, 0, 3.01},
                    SpatialCase{"FiveAhead", {0, 0, 5}, 0, 0, -13.98, -13.98, -13.98 + 3.01},
                    SpatialCase{"FiveBehind", {0, 0, -5}, 0, 0, -13.98, -13.98, -13.98 + 3.01},
                    SpatialCase{"FiveAbove", {0, 5, 0}, 0, 0, -13.98, -13.98, -13.98 + 3.01},
                    SpatialCase{"OneLeft", {-1, 0, 0}, 0, 0, 0, kSilent, 0},
                    SpatialCase{"TwoAhead", {0, 0, 2}, 0, 0, -6.02, -6.02, -6.02 + 3.01},
                    SpatialCase{"TwoAbove", {0, 2, 0}, 0, 0, -6.02, -6.02, -6.02 + 3.01},
                    SpatialCase{"ThreeRight", {3, 0, 0}, 0, 0, kSilent, -9.54, -9.54},
                    SpatialCase{"ThreeLeft", {-3, 0, 0}, 0, 0, -9.54, kSilent, -9.54},
                    // 45 degrees to the right: the left channel 7.66 dB below the right.
                    SpatialCase{"DiagonalFrontRight", {2, 0, 2}, 0, 0, -16.69, -9.03, -8.34},
                    SpatialCase{
                        "PanAndPositionEachSilenceASide", {-3, 0, 0}, 0, DSBPAN_RIGHT, kSilent, kSilent, kSilent},
                    SpatialCase{"PanAddsToDistance", {0, 0, 5}, 0, -600, -13.98, -19.98, -13.01},
                    SpatialCase{"VolumeAddsToDirection", {3, 0, 0}, -600, 0, kSilent, -9.54 - 6, -15.54}),
    [](const testing::TestParamInfo<SpatialCase>& info) { return info.param.name; });

// Positions are in units and velocities in units per second. The listener stands still at the
// origin, so the buffer's own velocity is the whole relative motion.
struct DopplerCase {
    const char* name;
    D3DVECTOR position;
    D3DVECTOR velocity;
    // What the 1000 Hz tone is heard as. Off axis only the part of the velocity along the line to
    // the listener counts: at (3, 0, 4) the direction is (0.6, 0, 0.8), (-54, 0, -72) along it
    // gives -90, and 1000 × 360 / 270 is 1333.33.
    double frequency;
};

class Doppler : public testing::TestWithParam<DopplerCase> {};

TEST_P(Doppler, ShiftsTheFrequencyBySpeedAlongTheLineOfSight)
{
    const DopplerCase doppler = GetParam();
    const OfflineDevice device;
    const PcmFormat format{1, 44100, 16};
    // Two seconds of tone, because an approaching source plays faster: at the clamped limit of
    // 2000 Hz the tone lasts only 1 s, still longer than the 0.5 s rendered.
    auto buffer = device.CreateBuffer(format, ToneSamples(format, 2.0, {1000}));
    auto buffer3D = Query3D(buffer.get());
    ASSERT_TRUE(buffer3D);
    ASSERT_EQ(buffer3D->SetPosition(doppler.position.x, doppler.position.y, doppler.position.z, DS3D_IMMEDIATE), DS_OK);
    ASSERT_EQ(buffer3D->SetVelocity(doppler.velocity.x, doppler.velocity.y, doppler.velocity.z, DS3D_IMMEDIATE), DS_OK);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);

    const StereoSignal heard = device.RenderSeconds(0.5).Slice(0.1, 0.3);
    // The off-axis row has its source to the right, so the channels differ in level; the louder
    // one gives the frequency the better signal. At equal levels the right channel is taken.
    const Signal& louder = Rms(heard.left) > Rms(heard.right) ? heard.left : heard.right;
    EXPECT_NEAR(DominantFrequency(louder), doppler.frequency, 1.0);
}

// f × 360 / (360 + v), v the speed away from the listener clamped to ±180.
INSTANTIATE_TEST_SUITE_P(
    Motions, Doppler,
    testing::Values(DopplerCase{"Still", {0, 0, 1}, {0, 0, 0}, 1000},
                    DopplerCase{"Approaching90", {0, 0, 1}, {0, 0, -90}, 1333.33},
                    DopplerCase{"Receding90", {0, 0, 1}, {0, 0, 90}, 800},
                    DopplerCase{"ApproachingFasterThanHalfSoundIsClamped", {0, 0, 1}, {0, 0, -400}, 2000},
                    DopplerCase{"RecedingFasterThanHalfSoundIsClamped", {0, 0, 1}, {0, 0, 400}, 666.67},
                    DopplerCase{"Crossing", {0, 0, 1}, {90, 0, 0}, 1000},
                    DopplerCase{"ApproachingOffAxis", {3, 0, 4}, {-54, 0, -72}, 1333.33},
                    DopplerCase{"AtTheListener", {0, 0, 0}, {0, 0, -90}, 1000}),
    [](const testing::TestParamInfo<DopplerCase>& info) { return info.param.name; });

// A different tone in each channel shows a swap or a mix-down, which levels alone would not. Two
// units straight ahead halves both channels, hence -6.02 dB on each side.
TEST(Spatial3D, StereoBufferKeepsEachChannelOnItsSide)
{
    const OfflineDevice device;
    const PcmFormat format{2, 48000, 16};
    auto buffer = device.CreateBuffer(format, ToneSamples(format, 1.0, {500, 1500}));
    auto buffer3D = Query3D(buffer.get());
    ASSERT_TRUE(buffer3D);
    ASSERT_EQ(buffer3D->SetPosition(0, 0, 2, DS3D_IMMEDIATE), DS_OK);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);

    const StereoSignal heard = device.RenderSeconds(0.5).Slice(0.1, 0.3);
    ExpectLevel(heard.left, kCentredDb - 6.02, 0.25, "left");
    ExpectLevel(heard.right, kCentredDb - 6.02, 0.25, "right");
    EXPECT_NEAR(DominantFrequency(heard.left), 500, 1);
    EXPECT_NEAR(DominantFrequency(heard.right), 1500, 1);
}

TEST(Spatial3D, MovingThePlayingSoundAppliesAtOnce)
{
    const OfflineDevice device;
    const PcmFormat format{1, 48000, 16};
    auto buffer = device.CreateBuffer(format, ToneSamples(format, 1.0, {1000}));
    auto buffer3D = Query3D(buffer.get());
    ASSERT_TRUE(buffer3D);
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    device.RenderSeconds(0.1);

    // Nothing is rendered between these two calls, so the next render starts with both the new
    // position and the new velocity set.
    ASSERT_EQ(buffer3D->SetPosition(-2, 0, 0, DS3D_IMMEDIATE), DS_OK);
    ASSERT_EQ(buffer3D->SetVelocity(-90, 0, 0, DS3D_IMMEDIATE), DS_OK);
    // The first kGlideSeconds after the change are left out, and the length is shortened by as
    // much so that the slice ends with the rendered sound.
    const StereoSignal heard = device.RenderSeconds(0.3).Slice(kGlideSeconds, 0.3 - kGlideSeconds);
    ExpectLevel(heard.left, kToneDb - 6.02, 0.25, "left");
    ExpectLevel(heard.right, kSilent, 0, "right");
    // At (-2, 0, 0) a velocity of -90 along x leads straight away from the listener: 1000 × 360 /
    // 450 is 800 Hz.
    EXPECT_NEAR(DominantFrequency(heard.left), 800, 1);
}

} // namespace
} // namespace dsoundtest
