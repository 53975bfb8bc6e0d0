// Volume and pan as heard: each output channel's level for a buffer's
// volume and pan, and a stereo buffer's channels kept apart.
#include "tests/dsound/listening.h"

namespace dsoundtest {
namespace {

// Leaves out 3D control, so a channel's level depends on volume and pan alone and not on a
// position.
constexpr DWORD kVolumeAndPan = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN;

// Volume and pan are in hundredths of a decibel, the expected levels in whole decibels: a volume
// of -600 is -6 dB.
struct LevelCase {
    const char* name;
    LONG volume;
    LONG pan;
    // Each channel's level against the buffer at full volume and centre.
    double leftDb;
    double rightDb;
};

class VolumeAndPan : public testing::TestWithParam<LevelCase> {};

TEST_P(VolumeAndPan, SetsEachChannelsLevel)
{
    const LevelCase level = GetParam();
    const OfflineDevice device;
    const PcmFormat format{1, 48000, 16};
    // The tone lasts 1 s and the render 0.5 s, so even a buffer played once is still sounding
    // throughout the measured slice, from 0.1 s to 0.4 s.
    auto buffer = device.CreateBuffer(format, ToneSamples(format, 1.0, {1000}), kVolumeAndPan);
    ASSERT_EQ(buffer->SetVolume(level.volume), DS_OK);
    ASSERT_EQ(buffer->SetPan(level.pan), DS_OK);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);

    const StereoSignal heard = device.RenderSeconds(0.5).Slice(0.1, 0.3);
    // Adding kSilent to the tone's level still gives minus infinity, so ExpectLevel recognises it
    // and checks for silence instead of a number.
    ExpectLevel(heard.left, kToneDb + level.leftDb, 0.2, "left");
    ExpectLevel(heard.right, kToneDb + level.rightDb, 0.2, "right");
}

// Pan lowers the side it moves away from and never raises the other; volume lowers both. With
// volume -600 and pan 600 the left gets -6 - 6 = -12 dB and the right -6 dB. The tone itself is at
// about -9 dB, so the -40 dB case lands near -49 dB, still clear of the -70 dB silence limit.
INSTANTIATE_TEST_SUITE_P(Levels, VolumeAndPan,
                         testing::Values(LevelCase{"Full", 0, 0, 0, 0}, LevelCase{"VolumeDown6dB", -600, 0, -6, -6},
                                         LevelCase{"VolumeDown20dB", -2000, 0, -20, -20},
                                         LevelCase{"VolumeAtMinimumIsSilent", DSBVOLUME_MIN, 0, kSilent, kSilent},
                                         LevelCase{"PanFullRightSilencesLeft", 0, DSBPAN_RIGHT, kSilent, 0},
                                         LevelCase{"PanFullLeftSilencesRight", 0, DSBPAN_LEFT, 0, kSilent},
                                         LevelCase{"PanRightAttenuatesOnlyLeft", 0, 600, -6, 0},
                                         LevelCase{"PanLeftAttenuatesOnlyRight", 0, -1500, 0, -15},
                                         LevelCase{"PanBarelyLeft", 0, -100, 0, -1},
                                         LevelCase{"PanFarRight", 0, 4000, -40, 0},
                                         LevelCase{"VolumeAndPanAdd", -600, 600, -12, -6}),
                         [](const testing::TestParamInfo<LevelCase>& info) { return info.param.name; });

struct StereoCase {
    const char* name;
    LONG pan;
    double leftDb;
    double rightDb;
};

class StereoChannels : public testing::TestWithParam<StereoCase> {};

// The left channel carries 500 Hz and the right 1500 Hz: each output must
// hold its own tone alone, at its own side's gain.
TEST_P(StereoChannels, StayApartEachAtItsSidesGain)
{
    const StereoCase stereo = GetParam();
    const OfflineDevice device;
    const PcmFormat format{2, 44100, 16};
    auto buffer = device.CreateBuffer(format, ToneSamples(format, 1.0, {500, 1500}), kVolumeAndPan);
    ASSERT_EQ(buffer->SetPan(stereo.pan), DS_OK);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);

    const StereoSignal heard = device.RenderSeconds(0.5).Slice(0.1, 0.3);
    // A leak of the other channel would raise the level as well as the
    // frequency's place.
    ExpectLevel(heard.left, kToneDb + stereo.leftDb, 0.2, "left");
    ExpectLevel(heard.right, kToneDb + stereo.rightDb, 0.2, "right");
    // A silenced side has no tone left whose frequency could be measured, so only its level is
    // checked.
    if (stereo.leftDb != kSilent) {
        EXPECT_NEAR(DominantFrequency(heard.left), 500, 1);
    }
    if (stereo.rightDb != kSilent) {
        EXPECT_NEAR(DominantFrequency(heard.right), 1500, 1);
    }
}

// Panning a stereo buffer acts as a balance: at full right the left tone disappears and is not
// moved over to the right output.
INSTANTIATE_TEST_SUITE_P(Pans, StereoChannels,
                         testing::Values(StereoCase{"Centre", 0, 0, 0},
                                         StereoCase{"FullRight", DSBPAN_RIGHT, kSilent, 0},
                                         StereoCase{"FullLeft", DSBPAN_LEFT, 0, kSilent},
                                         StereoCase{"SlightlyLeft", -600, 0, -6}),
                         [](const testing::TestParamInfo<StereoCase>& info) { return info.param.name; });

TEST(LiveChanges, VolumeAndPanChangeThePlayingSoundAtOnce)
{
    const OfflineDevice device;
    const PcmFormat format{1, 48000, 16};
    auto buffer = device.CreateBuffer(format, ToneSamples(format, 1.0, {1000}), kVolumeAndPan);
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    // Rendering moves the sound on, so the changes below reach a buffer that is already playing at
    // its old gains.
    device.RenderSeconds(0.1);

    ASSERT_EQ(buffer->SetPan(DSBPAN_LEFT), DS_OK);
    ASSERT_EQ(buffer->SetVolume(-1200), DS_OK);
    // Skips the glide from the old gains to the new ones; the remaining 55 ms must hold the final
    // levels.
    const StereoSignal heard = device.RenderSeconds(0.1).Slice(kGlideSeconds, 0.1 - kGlideSeconds);
    // Full left pan leaves this side alone, so only the volume of -1200 counts, which is 12 dB
    // down.
    ExpectLevel(heard.left, kToneDb - 12, 0.2, "left");
    ExpectLevel(heard.right, kSilent, 0, "right");
}

} // namespace
} // namespace dsoundtest
